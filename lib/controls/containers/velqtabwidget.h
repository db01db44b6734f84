#ifndef VELQTLIB_VELQTABWIDGET_H
#define VELQTLIB_VELQTABWIDGET_H

#include "layout/velqcontrol.h"
#include "resources/velqstyles.h"
#include "skin/velqcontrolbaseimpl.h"

#include <QString>
#include <QVector>
#include <QWidget>

namespace VelQtLib {

struct VelQTabItem
{
    QString icon; // stored for the owner; the strip never draws it
    QString text;
};

class VelQTabWidgetImpl : public VelQControlBaseImpl
{
    Q_OBJECT
public:
    explicit VelQTabWidgetImpl(QWidget *owner);

    bool loadStyle(const Json::Value &node);
    void draw(QPainter *painter, const QRect &rect) override;
    void finishLoad() override;
    void onMouseMove(QMouseEvent *event) override;
    void onLeave(QEvent *event) override;

    void addItem(const QString &icon, const QString &text);
    // The item whose rectangle holds `pos` (owner coordinates), or -1.
    int itemAt(const QPoint &pos) const;

    bool hasIcon = true;
    bool showText = true;
    // Stays 0 on an empty strip; it names an item only when one exists.
    int currentIndex = 0;
    int hoverIndex = -1;
    int itemSpace = 0;
    bool vertical = false;
    int itemSize = 50;
    QVector<VelQTabItem> items;
    VelQSkinStyle background;
    // 0 normal, 1 hover, 2 current, 3 selected by no state.
    VelQSkinStyle itemSkins[4];
    VelQTextStyle itemTexts[4];
};

// A skinned strip of tab items in a row or a column. It reports presses on
// items and leaves switching pages to whoever listens.
class VelQTabWidget : public VelQControl<QWidget, VelQTabWidgetImpl, ForwardPaint>
{
    Q_OBJECT
public:
    explicit VelQTabWidget(QWidget *parent = nullptr);

    QString typeName() const override { return QStringLiteral("qttab"); }

signals:
    // Every press on an item, also on the current one.
    void currentChanged(int index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
};

} // namespace VelQtLib

#endif
