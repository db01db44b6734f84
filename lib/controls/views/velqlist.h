#ifndef VELQTLIB_VELQLIST_H
#define VELQTLIB_VELQLIST_H

#include "controls/views/velqscrollareasupport.h"
#include "layout/velqcontrol.h"
#include "resources/velqstyles.h"
#include "skin/velqcontrolbaseimpl.h"
#include "velqtlib_export.h"

#include <QItemDelegate>
#include <QListWidget>

namespace VelQtLib {

class VELQTLIB_EXPORT VelQListImpl : public VelQControlBaseImpl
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

class VELQTLIB_EXPORT VelQListItemDelegate : public QItemDelegate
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
class VELQTLIB_EXPORT VelQList : public VelQControl<QListWidget, VelQListImpl, 0>, public VelQScrollBarOwner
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
