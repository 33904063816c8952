#pragma once
// Registers what the shell gives the game (sound service, music switch, back-to-box badge,
// update prompt) in
// the game's service hooks. The application calls it once at start-up, before the game starts.
// Main thread only.

/// Registers every shell service built so far.
void installShellServices();
