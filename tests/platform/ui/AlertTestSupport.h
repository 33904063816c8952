#pragma once
// Fixtures for alert and text-input tests: the message box on screen, a check that its texts and
// buttons can be read, the editor a text input embeds, a steady caret and the pixels it darkens,
// and clicks and key presses delivered to a window as the desktop delivers them.
#include "platform/ui/UIView.h"
#include "platform/ui/ViewItem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QGraphicsView>
#include <QMessageBox>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

/// The message box on screen now, or nullptr.
inline QMessageBox* shownBox() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
    }
    return nullptr;
}

/// The colour most pixels of rect have.
inline QRgb commonColour(const QImage& image, const QRect& rect) {
    std::map<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) ++counts[image.pixel(x, y) | 0xff000000u];
    }
    QRgb best = 0;
    int most = -1;
    for (auto [colour, n] : counts) {
        if (n > most) best = colour, most = n;
    }
    return best;
}

/// The pixels of rect whose grey level differs from ground's by at least minDifference.
inline int pixelsApart(const QImage& image, const QRect& rect, QRgb ground, int minDifference) {
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) n += std::abs(qGray(image.pixel(x, y)) - qGray(ground)) >= minDifference;
    }
    return n;
}

/// Checks, on a grab of the box, that it is a light panel whose texts stand out from it and whose
/// buttons stand out from it with titles that stand out from their faces.
inline void expectReadable(QMessageBox* box, const std::string& what) {
    const QImage image = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect all = image.rect();
    const QRgb panel = commonColour(image, all);
    EXPECT_GE(qGray(panel), 180) << what << ": the panel is " << QColor(panel).name().toStdString();
    int texts = 0;
    for (QLabel* label : box->findChildren<QLabel*>()) {
        if (label->text().isEmpty() || !label->isVisible()) continue;
        ++texts;
        const QRect r = label->geometry().intersected(all);  // the labels are the box's own children
        EXPECT_GE(pixelsApart(image, r, panel, 100), 20) << what << ": \"" << label->text().toStdString() << "\" cannot be read";
    }
    EXPECT_GE(texts, 1) << what;
    for (QAbstractButton* button : box->buttons()) {
        const QRect r = QRect(button->mapTo(box, QPoint(0, 0)), button->size()).intersected(all);
        const QRect inside = r.adjusted(3, 3, -3, -3);
        const std::string name = button->text().toStdString();
        EXPECT_GE(pixelsApart(image, inside, commonColour(image, inside), 100), 10) << what << ": button \"" << name << "\" has no readable title";
        EXPECT_GE(pixelsApart(image, r, panel, 40), r.width()) << what << ": button \"" << name << "\" does not stand out from the panel";
    }
}

/// The Qt editor a text input embeds, or nullptr.
inline QWidget* editorOf(UIView* view) {
    for (QGraphicsItem* child : view->item()->childItems()) {
        if (auto* proxy = dynamic_cast<QGraphicsProxyWidget*>(child)) return proxy->widget();
    }
    return nullptr;
}

/// Keeps every caret that is on drawn, without blinking, while it lives, so a drawing of the
/// window shows each caret an editor has on.
class SteadyCaret {
public:
    SteadyCaret() : flashTime_(QGuiApplication::styleHints()->cursorFlashTime()) { QGuiApplication::styleHints()->setCursorFlashTime(0); }
    ~SteadyCaret() { QGuiApplication::styleHints()->setCursorFlashTime(flashTime_); }
    SteadyCaret(const SteadyCaret&) = delete;
    SteadyCaret& operator=(const SteadyCaret&) = delete;

private:
    int flashTime_;
};

/// The pixels of image (a window drawn over white) inside view, less its border and rounded corners,
/// that stand out from white: in an empty text input on a white ground, its caret.
inline int caretPixels(const QImage& image, const UIView* view) {
    const CGRect r = view->convertRectToView(view->bounds(), nullptr);
    const QRect inside = QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height).toRect().adjusted(2, 6, -2, -6);
    return pixelsApart(image, inside, qRgb(255, 255, 255), 100);
}

/// Presses and releases the left button at local (window coordinates), as the desktop delivers a click to a window.
inline void clickWindow(QWindow* window, QPointF local) {
    QMouseEvent press(QEvent::MouseButtonPress, local, window->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, window->mapToGlobal(local), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &release);
    QCoreApplication::processEvents();  // window activation arrives queued
}

/// Clicks the box's button at index, through the window that draws the box.
inline void clickBoxButton(QMessageBox* box, int index) {
    QAbstractButton* button = box->buttons().at(index);
    const QPointF inBox = button->mapTo(box, button->rect().center());
    QGraphicsProxyWidget* proxy = box->graphicsProxyWidget();
    if (!proxy) return clickWindow(box->windowHandle(), inBox);
    QGraphicsView* view = proxy->scene()->views().at(0);
    const QPoint inView = view->mapFromScene(proxy->mapToScene(inBox));
    clickWindow(view->window()->windowHandle(), view->mapTo(view->window(), inView));
}

/// Types text as key presses the desktop delivers to a window.
inline void typeInto(QWindow* window, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(window, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(window, &release);
    }
}
