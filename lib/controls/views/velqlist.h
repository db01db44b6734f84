#ifndef VELQTLIB_VELQLIST_H
#define VELQTLIB_VELQLIST_H

#include "controls/views/velqscrollareasupport.h"
#include "layout/velqcontrol.h"
#include "resources/velqstyles.h"
#include "skin/velqcontrolbaseimpl.h"

#include <QItemDelegate>
#include <QListWidget>
#include <QStyle>

class QModelIndex;

namespace VelQtLib {

// Row painting shared by the plain item views (list, tree, combo popup).

// The value of the lowest role an item holds, as text: the display text of an
// ordinary item, the number of the check state of an item holding only that.
// Empty for an invalid index or one without a model.
QString lowestRoleText(const QModelIndex &index);
// Record index of a row in the list and the combo popup: the row under the
// pointer (1) wins over the selected row (2); otherwise 0.
int hoverFirstRowState(QStyle::State state);
// One skin over `rect`, then `text` with `font` into it.
void paintSkinnedRow(QPainter *painter, const QRect &rect, const VelQSkinStyle &skin, const VelQTextStyle &font,
                     const QString &text);

class VelQListImpl : public VelQControlBaseImpl
{
    Q_OBJECT
public:
    explicit VelQListImpl(QWidget *owner);
    ~VelQListImpl() override;

    bool loadStyle(const VelQNode &node);
    void draw(QPainter *painter, const QRect &rect) override;
    // Sample rows, in preview mode only.
    void finishLoad() override;

    // The row height used for sizing: 0 counts as 20.
    int effectiveItemHeight() const;

    int itemHeight = 20;
    VelQSkinStyle background;
    // 0 normal, 1 under the pointer, 2 selected; the fourth is never drawn.
    VelQSkinStyle itemSkins[4];
    VelQTextStyle itemFonts[4];
};

class VelQListItemDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit VelQListItemDelegate(VelQListImpl *impl, QObject *parent = nullptr);
    ~VelQListItemDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    VelQListImpl *m_impl;
};

// The skinned QListWidget: a background skin on the viewport and one skin and
// one line of text per row.
class VelQList : public VelQControl<QListWidget, VelQListImpl, 0>, public VelQScrollBarOwner
{
    Q_OBJECT
public:
    explicit VelQList(QWidget *parent = nullptr);
    ~VelQList() override;

    QString typeName() const override { return QStringLiteral("qtlist"); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    VelQListItemDelegate *m_delegate;
};

} // namespace VelQtLib

#endif
