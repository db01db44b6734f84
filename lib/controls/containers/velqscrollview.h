#ifndef VELQTLIB_VELQSCROLLVIEW_H
#define VELQTLIB_VELQSCROLLVIEW_H

#include "controls/basic/velqcontainer.h"
#include "controls/views/velqscrollareasupport.h"
#include "layout/velqcontrol.h"
#include "resources/velqstyles.h"
#include "skin/velqcontrolbaseimpl.h"
#include "velqtlib_export.h"

#include <QPointer>
#include <QScrollArea>

namespace VelQtLib {

class VELQTLIB_EXPORT VelQScrollViewImpl : public VelQControlBaseImpl
{
    Q_OBJECT
public:
    explicit VelQScrollViewImpl(QWidget *owner);
    ~VelQScrollViewImpl() override;

    bool loadStyle(const VelQNode &node);
    // Adopts the first container child as the scrolled content, unless a
    // content is held already.
    void finishLoad() override;

    // Held as a plain widget: events reach the filter while the content is
    // being destroyed, when it is no longer a container.
    QPointer<QWidget> content;
    VelQSkinStyle background;
};

// A QScrollArea over one container of its layout node, with a skinned
// background and skinned bars. The content's size follows its own layout
// inside the viewport; its position is the scroll position.
class VELQTLIB_EXPORT VelQScrollView : public VelQControl<QScrollArea, VelQScrollViewImpl, ForwardNone>, public VelQScrollBarOwner
{
    Q_OBJECT
public:
    explicit VelQScrollView(QWidget *parent = nullptr);
    ~VelQScrollView() override;

    QString typeName() const override { return QStringLiteral("qtscrollview"); }

    // The arrow sheets on the bar `horizontal` selects.
    void setScrollButtonSize(bool horizontal, int size) override;

    // The adopted container while it is scrolled here; null when there is
    // none, it was deleted or taken back.
    VelQContainer *content() const;

signals:
    // After every scroll, with the pixel deltas the content moved by. A
    // scroll by one of the view's bars is told once the scroll area has
    // done with the bar's new value, so a listener may delete the view.
    void scrollPosChanged(int dx, int dy);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // The adopted content while the scroll area still holds it.
    QWidget *scrolledWidget() const;
    void emitPendingScroll();

    // What the bars scrolled by and is not told yet.
    QPoint m_pendingScroll;
    bool m_hasPendingScroll = false;
};

} // namespace VelQtLib

#endif
