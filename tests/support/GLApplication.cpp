#include "tests/support/GLApplication.h"

#include <QApplication>

bool ensureGLWidgetApplication() {
    if (QCoreApplication::instance()) return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    static int argc = 1;
    static char arg0[] = "gltests";
    static char* argv[] = {arg0, nullptr};
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Kept for the life of the process: Mesa tears itself down at exit.
    new QApplication(argc, argv);
    return true;
}
