#pragma once
// Where the C library puts large allocations (decoded pictures, texture storage, frame buffers).
// By default its threshold for giving a large block a mapping of its own rises to the size of
// the first such block freed, so later pictures land in the heap, and the holes they leave when
// freed stay resident: the application's peak memory then grows with every page of pictures
// loaded and dropped.

/// Keeps blocks of 128 KB and more in mappings of their own that go back to the system when
/// freed. Call once at the start of main, before anything large is allocated; does nothing
/// with a C library that has no such setting.
void useOwnMappingsForLargeAllocations();
