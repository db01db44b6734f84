#ifndef VELQTLIB_VELQSCROLLBAR_H
#define VELQTLIB_VELQSCROLLBAR_H

#include "layout/velqcontrol.h"
#include "resources/velqjson.h"
#include "resources/velqstyles.h"
#include "skin/velqcontrolbaseimpl.h"
#include "velqtlib_export.h"

#include <QScrollBar>
#include <QStyle>

namespace VelQtLib {

class VelQScrollBar;

// The icon keys of a bar's "attr", read by the bar and by the scroll areas
// that configure their bars from "scrollbar" child nodes.
struct VelQScrollBarKeys
{
    static constexpr VelQJson::Key upIcon{"upicon", "the image on the up or left arrow"};
    static constexpr VelQJson::Key downIcon{"downicon", "the image on the down or right arrow"};
    static constexpr VelQJson::Key thumbIcon{"thumbicon", "the image on the thumb, centred"};
};

// Skins and pointer states of a scroll bar's three sub-controls. The thumb,
// the sub-line arrow (up / left) and the add-line arrow (down / right) each
// track the pointer on their own; the base `state` is not used for painting.
class VELQTLIB_EXPORT VelQScrollBarImpl : public VelQControlBaseImpl
{
    Q_OBJECT
public:
    explicit VelQScrollBarImpl(QWidget *owner);
    ~VelQScrollBarImpl() override;

    bool loadStyle(const VelQNode &node);

    void onPaint(QPaintEvent *event) override;
    void draw(QPainter *painter, const QRect &rect) override;
    void onMousePress(QMouseEvent *event) override;
    void onMouseRelease(QMouseEvent *event) override;
    void onMouseMove(QMouseEvent *event) override;
    void onLeave(QEvent *event) override;

    VelQSkinStyle background;
    int thumbState = StateNormal;
    VelQSkinStyle subLineSkins[4];
    int subLineState = StateNormal;
    VelQSkinStyle addLineSkins[4];
    int addLineState = StateNormal;
    VelQSkinStyle thumbSkins[4];
    QString upIcon;
    QString downIcon;
    QString thumbIcon;
    VelQIconPlacement upIconPlacement;
    VelQIconPlacement downIconPlacement;
    int fixedThickness = -1;

private:
    VelQScrollBar *bar() const;
    // Gives each sub-control nextState(current, pointer inside, is thumb)
    // and repaints the ones that change.
    template <class NextState>
    void updateSubControls(QMouseEvent *event, NextState nextState);
};

// The skinned scroll bar every scroll-area control installs as its two bars.
// Stepping, paging and dragging are QScrollBar's; the pointer states of the
// sub-controls are updated before QScrollBar sees each mouse event.
class VELQTLIB_EXPORT VelQScrollBar : public VelQControl<QScrollBar, VelQScrollBarImpl, ForwardPaint>
{
    Q_OBJECT
public:
    explicit VelQScrollBar(QWidget *parent = nullptr);
    VelQScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr);

    QString typeName() const override { return QStringLiteral("qtscrollbar"); }

    void setBackgroundStyle(const VelQSkinStyle &skin);
    // `up` true: the icon of the sub-line arrow, false: of the add-line arrow.
    void setArrowIcon(bool up, const QString &name);
    void setThumbIcon(const QString &name);
    // `state` 0 to 3 replaces one record, 4 all four; other values nothing.
    void setSubLineStyle(int state, const VelQSkinStyle &skin);
    void setAddLineStyle(int state, const VelQSkinStyle &skin);
    void setThumbStyle(int state, const VelQSkinStyle &skin);

    // The rectangle of SC_ScrollBarSlider, SC_ScrollBarSubLine or
    // SC_ScrollBarAddLine, asked afresh from the bar's current style (style
    // sheet included).
    QRect subControlRect(QStyle::SubControl subControl) const;

    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
};

} // namespace VelQtLib

#endif
