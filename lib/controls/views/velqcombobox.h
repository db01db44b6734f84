#ifndef VELQTLIB_VELQCOMBOBOX_H
#define VELQTLIB_VELQCOMBOBOX_H

#include "layout/velqcontrol.h"
#include "resources/velqstyles.h"
#include "skin/velqcontrolbaseimpl.h"
#include "velqtlib_export.h"

#include <QComboBox>
#include <QItemDelegate>
#include <QListView>
#include <QPointer>

namespace VelQtLib {

class VELQTLIB_EXPORT VelQComboBoxImpl : public VelQControlBaseImpl
{
    Q_OBJECT
public:
    explicit VelQComboBoxImpl(QWidget *owner);
    ~VelQComboBoxImpl() override;

    bool loadStyle(const VelQNode &node);
    void draw(QPainter *painter, const QRect &rect) override;
    // Sample items, in preview mode only.
    void finishLoad() override;

    // The drop button: the square of the box's height at its right end.
    static QRect buttonRect(const QRect &box);

    // Indexed by VelQControlState.
    QString buttonIcons[4];
    int popupRowHeight = 25;
    VelQSkinStyle boxSkins[4];
    VelQSkinStyle buttonSkins[4];
    VelQTextStyle boxFonts[4];
    VelQSkinStyle popupBackground;
    // 0 normal, 1 under the pointer, 2 selected; the fourth is never drawn.
    VelQSkinStyle popupItemSkins[4];
    VelQTextStyle popupItemFonts[4];
};

class VELQTLIB_EXPORT VelQComboItemDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit VelQComboItemDelegate(VelQComboBoxImpl *impl, QObject *parent = nullptr);
    ~VelQComboItemDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QPointer<VelQComboBoxImpl> m_impl;
};

// The popup list of the combo box: rows and background from the box's records.
class VELQTLIB_EXPORT VelQComboList : public QListView
{
    Q_OBJECT
public:
    explicit VelQComboList(VelQComboBoxImpl *impl, QWidget *parent = nullptr);
    ~VelQComboList() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Guarded: QComboBox owns the list and destroys it after the box's
    // implementation is gone.
    QPointer<VelQComboBoxImpl> m_impl;
    VelQComboItemDelegate m_delegate;
};

// The skinned QComboBox: the closed box with its drop button is drawn from
// skins per pointer state, the popup is a VelQComboList.
class VELQTLIB_EXPORT VelQComboBox : public VelQControl<QComboBox, VelQComboBoxImpl, ForwardPaint | ForwardMouse | ForwardHover>
{
    Q_OBJECT
public:
    explicit VelQComboBox(QWidget *parent = nullptr);
    ~VelQComboBox() override;

    QString typeName() const override { return QStringLiteral("qtcombobox"); }

    VelQComboList *popupList() const { return m_list; }

private:
    VelQComboList *m_list;
};

} // namespace VelQtLib

#endif
