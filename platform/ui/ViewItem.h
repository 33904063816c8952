#pragma once
// Qt side of the view layer: the Graphics View item that shows one UIView. Only platform/ui
// sources and their tests include this header.
#include <QGraphicsItem>
#include <QPainterPath>

class UIView;

class ViewItem : public QGraphicsItem {
public:
    explicit ViewItem(UIView* view) : view_(view) {}

    UIView* view() const { return view_; }
    /// Takes the new bounds rectangle (presentation values) and corner radius.
    void setGeometry(const QRectF& bounds, qreal cornerRadius);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    UIView* view_;         // the view shown (owns this item)
    QRectF bounds_;        // in the view's bounds coordinates
    qreal cornerRadius_ = 0;
};

/// The Qt colour of a UIColor.
QColor qColor(const struct UIColor& color);
/// The Qt font of a UIFont, sized in points of the view tree.
QFont qFont(const struct UIFont& font);
/// Sends target a left-button mouse event of type (press, move or release) at local.
void sendMouseEvent(class QWidget* target, const QPointF& local, int type);
/// Draws image stretched over rect.
void drawImage(QPainter& painter, const class UIImage* image, const QRectF& rect);
