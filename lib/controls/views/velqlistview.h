#ifndef VELQTLIB_VELQLISTVIEW_H
#define VELQTLIB_VELQLISTVIEW_H

#include "controls/views/velqscrollareasupport.h"
#include "layout/velqcontrol.h"
#include "resources/velqstyles.h"
#include "skin/velqcontrolbaseimpl.h"
#include "velqtlib_export.h"

#include <QItemDelegate>
#include <QListView>
#include <QModelIndex>
#include <QPointer>
#include <QRect>
#include <QVector>

#include <map>

namespace VelQtLib {

class VelQContainer;
class VelQListView;
class VelQScrollBar;

class VELQTLIB_EXPORT VelQListViewImpl : public VelQControlBaseImpl
{
    Q_OBJECT
public:
    explicit VelQListViewImpl(QWidget *owner);
    ~VelQListViewImpl() override;

    bool loadStyle(const VelQNode &node);
    // Draws nothing: items come from the template, the background from the
    // viewport filter.
    void draw(QPainter *painter, const QRect &rect) override;
    // Adopts the first container child as the item template (every run).
    void finishLoad() override;

    VelQListView *view() const;
    // The item size the delegate reports; 0 counts as 20.
    QSize itemSize(int optionWidth) const;

    using ControlRects = std::map<const VelQControlBaseImpl *, QRect>;

    int itemHeight = 20;
    int itemWidth = 20;
    QPointer<VelQContainer> templateRoot;
    VelQSkinStyle background;
    // 0 normal, 1 hover, 2 selected; the fourth is stored and never drawn.
    VelQSkinStyle itemSkins[4];
    // Where each template control was last drawn in each row (viewport
    // coordinates); emptied on resize.
    std::map<int, ControlRects> controlRects;
};

// Draws every item from the template, sizes items and hit-tests presses and
// pointer moves against the rectangles recorded while painting.
class VELQTLIB_EXPORT VelQListViewItemDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit VelQListViewItemDelegate(VelQListViewImpl *impl, QObject *parent = nullptr);
    ~VelQListViewItemDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    // Clears the template controls and gathers them afresh from `root`.
    void setTemplateRoot(QWidget *root);
    const QVector<VelQTemplateControl> &templateControls() const { return m_controls; }

private:
    // The topmost template control (the root excluded) whose rectangle
    // recorded for `row` contains `pos`; null when none does.
    const VelQTemplateControl *hitTest(int row, const QPoint &pos) const;
    void handleMove(const QPoint &pos, const QRect &itemRect, int row);

    const VelQControlBaseImpl *m_hoverControl = nullptr;
    VelQListViewImpl *m_impl;
    // The root first, then its library controls depth-first.
    QVector<VelQTemplateControl> m_controls;
    bool m_hasSetIBeam = false;
};

// The template list view ("qtlistview", "listview", "templateList"): a
// QListView whose items are drawn from a hidden container of library
// controls, one template serving every row.
class VELQTLIB_EXPORT VelQListView : public VelQControl<QListView, VelQListViewImpl, 0>, public VelQScrollBarOwner
{
    Q_OBJECT
public:
    explicit VelQListView(QWidget *parent = nullptr);
    ~VelQListView() override;

    QString typeName() const override { return QStringLiteral("qtlistview"); }

    // Called by the "scrollbar" child nodes: the arrow size sets the arrow
    // sheets on the element's bar; only a vertical element sets the short
    // thickness sheet on both bars.
    void setScrollButtonSize(bool horizontal, int size) override;
    void setScrollBarWidth(bool horizontal, int width) override;

    VelQListViewItemDelegate *listDelegate() const { return m_delegate; }

signals:
    // A mouse button was pressed on template control `pWidget` (the hidden
    // template widget, the same for every row) within item `index`.
    void pressCtrl(QWidget *pWidget, QModelIndex index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    VelQListViewItemDelegate *m_delegate;
};

} // namespace VelQtLib

#endif
