/*
 * Installs a handler for one signal that only writes a byte into a nonblocking pipe; a
 * QSocketNotifier on the read end then runs drainAndPost from the main event loop, which empties
 * the pipe and posts the memory-warning notification. The handler and the loop share the static
 * pipe descriptors, and only the first successful installation sets installedSignal.
 */
#include "platform/MemoryWarningSignal.h"

#include "platform/ApplicationNotifications.h"
#include "platform/AutoreleasePool.h"
#include "platform/GLContextGuard.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {
int pipeFds[2] = {-1, -1};  // read end, write end
int installedSignal = 0;

// Runs in the signal's context: only async-signal-safe calls.
extern "C" void onMemoryWarningSignal(int) {
    // write may change errno, and the interrupted code may be about to read it.
    int saved = errno;
    char byte = 1;
    [[maybe_unused]] ssize_t written = write(pipeFds[1], &byte, 1);  // a full pipe already has a wake-up queued
    errno = saved;
}

void drainAndPost() {
    char buffer[64];
    // Reads until the nonblocking pipe is empty, so several signals that arrive before this point
    // make one notification.
    while (read(pipeFds[0], buffer, sizeof buffer) > 0) {
    }
    GLContextGuard guard;  // observers purge textures
    AutoreleasePool pool;
    NotificationCenter::defaultCenter().postNotification(UIApplicationDidReceiveMemoryWarningNotification);
}
}  // namespace

bool installMemoryWarningSignal(int signal) {
    // A later call makes no new pipe and answers true only for the signal already installed.
    if (installedSignal) return installedSignal == signal;
    if (!QCoreApplication::instance()) {
        vxLog("MemoryWarningSignal: the application must exist first");
        return false;
    }
    if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        vxLog("MemoryWarningSignal: cannot make the wake-up pipe");
        return false;
    }
    struct sigaction action = {};
    action.sa_handler = onMemoryWarningSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (sigaction(signal, &action, nullptr) != 0) {
        vxLog("MemoryWarningSignal: cannot handle the signal");
        close(pipeFds[0]);
        close(pipeFds[1]);
        pipeFds[0] = pipeFds[1] = -1;
        return false;
    }
    installedSignal = signal;
    auto* notifier = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { drainAndPost(); });
    return true;
}
