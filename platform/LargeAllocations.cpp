#include "platform/LargeAllocations.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void useOwnMappingsForLargeAllocations() {
#if defined(__GLIBC__)
    constexpr int kThreshold = 128 * 1024;  // the library's starting value, now fixed
    mallopt(M_MMAP_THRESHOLD, kThreshold);
#endif
}
