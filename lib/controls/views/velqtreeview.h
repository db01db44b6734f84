#ifndef VELQTLIB_VELQTREEVIEW_H
#define VELQTLIB_VELQTREEVIEW_H

#include "controls/views/velqscrollareasupport.h"
#include "layout/velqcontrol.h"
#include "resources/velqstyles.h"
#include "skin/velqcontrolbaseimpl.h"
#include "velqtlib_export.h"

#include <QHeaderView>
#include <QItemDelegate>
#include <QPointer>
#include <QTreeView>

namespace VelQtLib {

class VelQScrollBar;

class VELQTLIB_EXPORT VelQTreeViewImpl : public VelQControlBaseImpl
{
    Q_OBJECT
public:
    explicit VelQTreeViewImpl(QWidget *owner);
    ~VelQTreeViewImpl() override;

    bool loadStyle(const VelQNode &node);
    // The background over `rect`.
    void draw(QPainter *painter, const QRect &rect) override;
    // Sample rows, in preview mode only.
    void finishLoad() override;

    // The row height used for sizing: 0 counts as 20.
    int effectiveItemHeight() const;

    int barWidth = 23;
    int arrowLength = 23;
    int itemHeight = 0;
    VelQSkinStyle background;
    // 0 normal, 1 hover, 2 selected; the fourth is never drawn.
    VelQSkinStyle itemSkins[4];
    VelQTextStyle itemFonts[4];
};

class VELQTLIB_EXPORT VelQTreeViewItemDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit VelQTreeViewItemDelegate(VelQTreeViewImpl *impl, QObject *parent = nullptr);
    ~VelQTreeViewItemDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    VelQTreeViewImpl *m_impl;
};

// The tree's column header: it exists for QTreeView's sake and stays hidden.
class VELQTLIB_EXPORT VelQTreeHeader : public QHeaderView
{
    Q_OBJECT
public:
    VelQTreeHeader(VelQTreeViewImpl *impl, QWidget *parent = nullptr);
    ~VelQTreeHeader() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<VelQTreeViewImpl> m_impl;
};

// Paints the tree's background over its own area.
class VELQTLIB_EXPORT VelQTreeConerWidget : public QWidget
{
    Q_OBJECT
public:
    VelQTreeConerWidget(QWidget *parent, VelQTreeViewImpl *impl);
    ~VelQTreeConerWidget() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Guarded: the tree deletes its implementation before its Qt children.
    QPointer<VelQTreeViewImpl> m_impl;
};

class VELQTLIB_EXPORT VelQTreeViewport : public VelQTreeConerWidget
{
    Q_OBJECT
public:
    VelQTreeViewport(QWidget *parent, VelQTreeViewImpl *impl);
};

// The skinned QTreeView: background on its viewport and corner, one skin and
// one line of text per item, a hidden header.
class VELQTLIB_EXPORT VelQTreeView : public VelQControl<QTreeView, VelQTreeViewImpl, 0>, public VelQScrollBarOwner
{
    Q_OBJECT
public:
    explicit VelQTreeView(QWidget *parent = nullptr);
    ~VelQTreeView() override;

    QString typeName() const override { return QStringLiteral("qttree"); }

    // Called by the "scrollbar" child nodes; both ignore the flag. The arrow
    // length is only stored; the thickness sets the short sheet on both bars.
    void setScrollButtonSize(bool horizontal, int size) override;
    void setScrollBarWidth(bool horizontal, int width) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    VelQTreeHeader *m_header;
    VelQTreeViewItemDelegate *m_delegate;
    VelQTreeConerWidget *m_corner;
    VelQTreeViewport *m_viewport;
};

} // namespace VelQtLib

#endif
