// The application: one window of 480 x 320 points, shown at screen scale 2 by default, showing
// the director's frames driven by the display link (a black frame until the game arrives).
#include "engine/core/EAGLView.h"
#include "engine/core/VXDirector.h"
#include "platform/GLContextGuard.h"
#include "platform/GLViewWidget.h"
#include "platform/Log.h"
#include "platform/Screen.h"

#include <QApplication>
#include <QWidget>

#include <cstdlib>

namespace {
constexpr float kWindowWidth = 480, kWindowHeight = 320;  // points
}

int main(int argc, char** argv) {
    // The screen scale is a setting (APPBOX_SCREEN_SCALE, 1 or 2); Qt lays out in points at it.
    const char* setting = std::getenv("APPBOX_SCREEN_SCALE");
    bool singleScale = setting && *setting == '1';
    qputenv("QT_SCALE_FACTOR", singleScale ? "1" : "2");
    setMainScreenScale(singleScale ? 1.0f : 2.0f);
    // The engine's context and the widget's share render buffers.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle("App Box");
    window.setFixedSize(static_cast<int>(kWindowWidth), static_cast<int>(kWindowHeight));

    VXDirector::setDirectorType(3);
    VXDirectorIOS* director = VXDirector::sharedDirector();
    director->setAnimationInterval(1.0 / 60);
    Ref<EAGLView> view = EAGLView::viewWithFrame(CGRectMake(0, 0, kWindowWidth, kWindowHeight), kEAGLColorFormatRGB565, 0);
    if (!view) {
        vxLog("App Box: OpenGL is not available");
        return EXIT_FAILURE;
    }
    director->setOpenGLView(view);
    director->enableRetinaDisplay(true);
    GLViewWidget* glView = GLViewWidget::widgetForLayer(view->layer(), &window);
    glView->setGeometry(0, 0, window.width(), window.height());

    window.show();
    director->startAnimation();
    int status = app.exec();
    {
        GLContextGuard guard;  // the engine frees its GL objects with its context current
        director->end();
    }
    return status;
}
