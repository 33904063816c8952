#pragma once
// The desktop's memory warning: a signal sent to the running application (kill -USR1 <pid>)
// posts UIApplicationDidReceiveMemoryWarningNotification on the main thread. The signal handler
// only writes a byte into a pipe; the main event loop reads it and posts, so observers run as
// from any other event. Signals arriving before the loop reads the pipe make one notification.
#include <csignal>

/// Routes `signal` (SIGUSR1 by default) to the memory-warning notification. Call on the main
/// thread once the application exists; answers false (after one log line) when the pipe or the
/// handler cannot be set up, or when it is already installed for another signal.
bool installMemoryWarningSignal(int signal = SIGUSR1);
