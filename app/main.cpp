// The application: one window of 480 x 320 points, shown at screen scale 2 by default, that
// opens on the app box's home screen (or straight into the game when the launch test says so).
// An argument that is one of the application's own URLs ("nimboloanimalpark:...", as the
// desktop's URL handler passes it) opens the game. Losing focus, minimising and restoring the
// window drive the game's pause and resume; `kill -USR1 <pid>` sends a memory warning.
#include "platform/ApplicationLifecycle.h"
#include "platform/GLContextGuard.h"
#include "platform/MemoryWarningSignal.h"
#include "platform/Screen.h"
#include "platform/ui/UIWindow.h"
#include "shell/AppDelegate.h"

#include <QApplication>
#include <QWidget>

#include <cstdlib>

#include <malloc.h>

namespace {
/// Heap settings made before anything allocates (a constructor runs before the libraries' own
/// static set-up and main). By default the C library raises its mmap threshold to the size of the
/// largest block freed, up to 32 MB: after the first picture buffer or texture is let go, every
/// later one of a few MB is carved out of the heap instead of a mapping of its own, and what is
/// freed there stays resident behind whatever was allocated above it. A fixed threshold gives
/// every block of 128 KB or more its own mapping, returned whole when it is freed. Fixing it also
/// fixes the trim threshold, whose 128 KB default would shrink and regrow the heap's top several
/// times a frame (each regrowth page faults): the top is given back above 2 MB free.
__attribute__((constructor(101))) void setHeapLimits() {
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 2 * 1024 * 1024);
}

/// The screen scale is a setting (APPBOX_SCREEN_SCALE, 1 or 2); Qt lays out in points at it.
void applyScreenScale() {
    const char* setting = std::getenv("APPBOX_SCREEN_SCALE");
    bool singleScale = setting && *setting == '1';
    qputenv("QT_SCALE_FACTOR", singleScale ? "1" : "2");
    setMainScreenScale(singleScale ? 1.0f : 2.0f);
}

/// Hands the application's own URLs among the arguments to the delegate.
void openURLArguments(AppDelegate& delegate, const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        std::string argument = arguments[i].toStdString();
        if (AppDelegate::isOwnURL(argument)) delegate.handleOpenURL(argument);
    }
}
}  // namespace

int main(int argc, char** argv) {
    // The audio library would otherwise take SIGINT and SIGTERM for its own event queue, which
    // nothing reads, and the application could no longer be stopped by them.
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 0);
    // Without a GPU, Mesa's software rasteriser starts a thread per core. Two keep this window at
    // 60 frames a second; each one more costs more CPU in hand-offs than it takes off the frame.
    // A value set by the user is kept.
    setenv("LP_NUM_THREADS", "2", 0);
    applyScreenScale();
    // Engine contexts made without a sharegroup share their objects through Qt's global share
    // context (platform/EAGLContext).
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);

    int status;
    {
        Ref<AppDelegate> delegate = makeRef<AppDelegate>();
        delegate->applicationDidFinishLaunching();
        QWidget* window = delegate->window()->hostWidget();
        window->setWindowTitle("App Box");
        ApplicationLifecycle::watch(window);
        installMemoryWarningSignal(SIGUSR1);
        openURLArguments(*delegate, app.arguments());

        status = app.exec();
        GLContextGuard guard;  // the engine frees its GL objects with its context current
        delegate = nullptr;    // ends the engine
    }
    return status;
}
