#include "controls/views/velqcombobox.h"

#include "controls/views/velqlist.h"
#include "controls/views/velqrowpainting_p.h"
#include "controls/views/velqscrollareasupport.h"
#include "layout/velqcontrolregistry.h"
#include "resources/velqjson.h"
#include "skin/velqstyleslots.h"

#include <QIcon>
#include <QPainter>

#include <string>

namespace VelQtLib {

VelQComboBoxImpl::VelQComboBoxImpl(QWidget *owner)
    : VelQControlBaseImpl(owner)
{
    setFocusColourSource(&boxFonts[StateNormal]);
}

VelQComboBoxImpl::~VelQComboBoxImpl() = default;

bool VelQComboBoxImpl::loadStyle(const VelQNode &node)
{
    const bool result = beginLoad(&node);
    // The pressed and disabled box skins have no code of their own.
    VelQStyleSlots(this)
        .skin(0, {&boxSkins[0], &boxSkins[1], &boxSkins[2], &boxSkins[3]})
        .role("box, all four looks", "the closed box in every look, the only code for pressed and disabled")
        .skin(1, {&boxSkins[1]})
        .role("box, hover", "the closed box under the pointer")
        .skinStates(4, buttonSkins)
        .role("drop-down button", "the square at the right end of the box, under its icon")
        .textStates(8, boxFonts)
        .role("box text", "the current item's text in the box")
        .skin(12, {&popupBackground})
        .role("pop-up list background", "behind the rows of the open list")
        .skinStates(13, popupItemSkins)
        .role("pop-up row", "a row of the open list: hover under the pointer, pressed selected, disabled unused")
        .textStates(17, popupItemFonts)
        .role("pop-up row text", "a row's text in the open list, by the same looks")
        .skin(21, {focusFrame()})
        .role(FocusFrameRole, FocusFrameMeaning)
        .apply(node);

    if (const VelQNode *attr = attrOf(node)) {
        std::string value;
        QComboBox *box = qobject_cast<QComboBox *>(owner());
        if (box
            && VelQJson::readString(*attr, {"text", "adds an item of this text (GBK) and makes it current"}, value)) {
            const QString text = fromGbk(value);
            box->insertItem(box->count(), text);
            box->setCurrentText(text);
        }
        if (VelQJson::readString(*attr, {"btnIcon", "the drop-down button's icon in every look"}, value)) {
            const QString icon = QString::fromUtf8(value.data(), int(value.size()));
            for (QString &name : buttonIcons)
                name = icon;
        }
        // After "btnIcon", so that the hover state can have an icon of its own.
        if (VelQJson::readString(*attr, {"btnHotIcon", "the drop-down button's icon under the pointer"}, value))
            buttonIcons[StateHover] = QString::fromUtf8(value.data(), int(value.size()));
    }
    return result;
}

QRect VelQComboBoxImpl::buttonRect(const QRect &box)
{
    // QRect::right() is the last column inside the box, not the one after it. A box at x 0, 100
    // wide and 24 high, gives a 24 pixel square starting at 99 - 24 = 75.
    return QRect(box.right() - box.height(), box.top(), box.height(), box.height());
}

void VelQComboBoxImpl::draw(QPainter *painter, const QRect &rect)
{
    // The state indexes arrays of four, so a value outside them draws nothing. Skin, button, icon
    // and text follow in that order because each is painted over the one before.
    const int s = state();
    if (s < StateNormal || s > StateDisabled)
        return;
    drawSkin(painter, boxSkins[s], rect);
    const QRect button = buttonRect(rect);
    drawSkin(painter, buttonSkins[s], button);
    VelQIconPlacement centred;
    centred.hor = 1;
    centred.ver = 1;
    drawIcon(painter, buttonIcons[s], centred, button);
    const QComboBox *box = qobject_cast<QComboBox *>(owner());
    const QString text = box ? box->currentText() : QString();
    // Over the whole box: the text style's offsets and alignment place it.
    drawStyledText(painter, text, boxFonts[s], rect.left(), rect.top(), rect.width(), rect.height(), true);
}

void VelQComboBoxImpl::finishLoad()
{
    QComboBox *box = qobject_cast<QComboBox *>(owner());
    if (!box || !isPreviewMode())
        return;
    // The samples are appended, so an item that loadStyle added earlier stays at index 0 and is
    // the one selected below.
    for (const char *text : {"Item1", "Item2", "Item3"})
        box->addItem(QIcon(), QString::fromLatin1(text), QVariant());
    box->setCurrentIndex(0);
}

VelQComboItemDelegate::VelQComboItemDelegate(VelQComboBoxImpl *impl, QObject *parent)
    : QItemDelegate(parent)
    , m_impl(impl)
{
}

VelQComboItemDelegate::~VelQComboItemDelegate() = default;

void VelQComboItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    if (!index.isValid() || !m_impl)
        return;
    // The result is 0, 1 or 2, so the index stays inside the four popup records.
    const int state = hoverFirstRowState(option.state);
    paintSkinnedRow(painter, option.rect, m_impl->popupItemSkins[state], m_impl->popupItemFonts[state],
                    lowestRoleText(index));
}

QSize VelQComboItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    Q_UNUSED(index);
    // The width is the one the view offers; the height comes from the impl, or is 25, the default
    // of popupRowHeight, once the impl is gone.
    return QSize(option.rect.width(), m_impl ? m_impl->popupRowHeight : 25);
}

// The delegate is a member without a QObject parent, so it dies with the list and nothing else
// deletes it.
VelQComboList::VelQComboList(VelQComboBoxImpl *impl, QWidget *parent)
    : QListView(parent)
    , m_impl(impl)
    , m_delegate(impl)
{
    setItemDelegate(&m_delegate);
    viewport()->installEventFilter(this);
    setFrameStyle(0);
    viewport()->setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 0);"));
}

// QAbstractItemView guards its delegate pointer, so the member may go first.
VelQComboList::~VelQComboList() = default;

bool VelQComboList::eventFilter(QObject *watched, QEvent *event)
{
    // Returning false lets the paint event travel on to the view, which draws the rows over the
    // background; true would swallow it and leave the popup without rows.
    if (m_impl && paintViewportBackground(viewport(), watched, event, m_impl->popupBackground))
        return false;
    return QListView::eventFilter(watched, event);
}

VelQComboBox::VelQComboBox(QWidget *parent)
    : VelQControl(parent)
    , m_list(new VelQComboList(d()))
{
    // QComboBox takes the list over and destroys it with its popup.
    setView(m_list);
}

VelQComboBox::~VelQComboBox() = default;

} // namespace VelQtLib
