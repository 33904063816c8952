// The application: one window of 480 x 320 points, shown at screen scale 2 by default, that
// opens straight into the game. Losing focus, minimising and restoring the window drive the
// game's pause and resume; `kill -USR1 <pid>` sends it a memory warning.
#include "engine/core/EAGLView.h"
#include "game/GameController.h"
#include "platform/ApplicationLifecycle.h"
#include "platform/GLContextGuard.h"
#include "platform/GLViewWidget.h"
#include "platform/Log.h"
#include "platform/MemoryWarningSignal.h"
#include "platform/Screen.h"
#include "shell/ClientHelper.h"
#include "shell/ShellServicesInstall.h"

#include <QApplication>
#include <QWidget>

#include <cstdlib>

namespace {
constexpr int kWindowWidth = 480, kWindowHeight = 320;  // points

/// The screen scale is a setting (APPBOX_SCREEN_SCALE, 1 or 2); Qt lays out in points at it.
void applyScreenScale() {
    const char* setting = std::getenv("APPBOX_SCREEN_SCALE");
    bool singleScale = setting && *setting == '1';
    qputenv("QT_SCALE_FACTOR", singleScale ? "1" : "2");
    setMainScreenScale(singleScale ? 1.0f : 2.0f);
}
}  // namespace

int main(int argc, char** argv) {
    // The audio library would otherwise take SIGINT and SIGTERM for its own event queue, which
    // nothing reads, and the application could no longer be stopped by them.
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 0);
    applyScreenScale();
    // The engine's context and the widget's share render buffers.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle("App Box");
    window.setFixedSize(kWindowWidth, kWindowHeight);

    // The catalogue is read from the title scene (update badge), so its seed is unpacked first.
    ClientHelper::copyDefaultResourcesToDocuments();
    installShellServices();
    Ref<GameController> game = create<GameController>(&GameController::init);
    game->setViewFrame(CGRectMake(0, 0, kWindowWidth, kWindowHeight));
    // Until the app box hosts the game, going back to the box closes the application.
    game->setPopHandler([](bool) { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); });
    EAGLView* view = game->view();
    if (!view) {
        vxLog("App Box: OpenGL is not available");
        return EXIT_FAILURE;
    }
    GLViewWidget* glView = GLViewWidget::widgetForLayer(view->layer(), &window);
    glView->setGeometry(0, 0, window.width(), window.height());
    ApplicationLifecycle::watch(&window);
    installMemoryWarningSignal(SIGUSR1);

    window.show();
    int status = app.exec();
    {
        GLContextGuard guard;  // the engine frees its GL objects with its context current
        game = nullptr;        // ends the engine
    }
    return status;
}
