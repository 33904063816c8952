// The application: one window of 480 x 320 points, shown at screen scale 2 by default.
#include <QApplication>
#include <QWidget>

#include <cstdlib>

int main(int argc, char** argv) {
    // The screen scale is a setting (APPBOX_SCREEN_SCALE, 1 or 2); Qt lays out in points at it.
    const char* scale = std::getenv("APPBOX_SCREEN_SCALE");
    qputenv("QT_SCALE_FACTOR", (scale && *scale == '1') ? "1" : "2");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("App Box");
    window.setFixedSize(480, 320);
    window.show();
    return app.exec();
}
