/*
 * Presents labels, LCD numbers, switches and tab strips to assistive tools. Text and state are
 * read from the control at each call instead of being copied, and actions go back through the
 * control's own toggle() or setCurrentIndex(). Only the tab strip makes children: one item per
 * index on request, registered with QAccessible and kept by id until the strip's interface is
 * destroyed. An item holds just its index and a guarded pointer to the strip, so its validity is
 * worked out anew each time.
 */
#include "accessibility/velqaccessiblewidgets_p.h"

#include "controls/basic/velqlabel.h"
#include "controls/basic/velqlabelex.h"
#include "controls/containers/velqtabwidget.h"
#include "controls/input/velqlcdnumber.h"
#include "controls/input/velqswitch.h"

#include <QWidget>

#include <algorithm>
#include <climits>

namespace VelQtLib {

namespace {

// What the switch and the tab strip offer of their state, in one place
// each.
bool isOn(const VelQSwitch *control)
{
    return control && control->isOn();
}

// As a click does: the knob slides and toggled() follows at its end.
void toggle(VelQSwitch *control)
{
    if (control && control->d())
        control->d()->toggle();
}

int itemCount(const VelQTabWidget *strip)
{
    return strip ? strip->count() : 0;
}

int currentItem(const VelQTabWidget *strip)
{
    // -1 matches no item, since child() makes items only for indexes from 0 up.
    return strip ? strip->currentIndex() : -1;
}

QString itemText(const VelQTabWidget *strip, int index)
{
    return strip ? strip->itemText(index) : QString();
}

// The item becomes current, with its page, and the strip says so.
void makeCurrent(VelQTabWidget *strip, int index)
{
    if (strip)
        strip->setCurrentIndex(index);
}

} // namespace

// ---------------------------------------------------------------------------
// Labels
// ---------------------------------------------------------------------------

VelQAccessibleText::VelQAccessibleText(QWidget *widget, TextOf shownText)
    : QAccessibleWidget(widget, QAccessible::StaticText)
    , m_shownText(shownText)
{
}

QString VelQAccessibleText::text(QAccessible::Text t) const
{
    // An accessible name set on the widget wins over the shown text; every other kind of text
    // comes from QAccessibleWidget.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty() && m_shownText)
        return m_shownText(widget());
    return QAccessibleWidget::text(t);
}

QString VelQAccessibleText::labelText(const QWidget *widget)
{
    const auto *label = qobject_cast<const VelQLabel *>(widget);
    return label && label->d() ? label->d()->fullText : QString();
}

QString VelQAccessibleText::richLabelText(const QWidget *widget)
{
    const auto *label = qobject_cast<const VelQLabelEx *>(widget);
    return label && label->d() ? label->d()->document.toPlainText() : QString();
}

QString VelQAccessibleText::lcdText(const QWidget *widget)
{
    const auto *lcd = qobject_cast<const VelQLCDNumber *>(widget);
    if (!lcd)
        return QString();
    // QLCDNumber keeps the string it shows to itself. The document's text
    // is what it shows until a number is displayed over it, which the value
    // tells (a text that is no number has the value 0).
    if (const VelQLCDNumberImpl *impl = lcd->d()) {
        bool isNumber = false;
        const double textValue = impl->displayedText.toDouble(&isNumber);
        // With the text "12.5" and the value 12.5 the text itself is returned; once 7 is displayed
        // the two differ and the number below is used. A null text is excluded first, or it would
        // pass for 0.
        if (!impl->displayedText.isNull() && (isNumber ? textValue : 0.0) == lcd->value())
            return impl->displayedText;
    }
    return lcd->digitCount() ? QString::number(lcd->value()) : QString::number(lcd->intValue());
}

// ---------------------------------------------------------------------------
// Switch
// ---------------------------------------------------------------------------

VelQAccessibleSwitch::VelQAccessibleSwitch(QWidget *widget)
    : QAccessibleWidget(widget, QAccessible::CheckBox)
{
}

VelQSwitch *VelQAccessibleSwitch::control() const
{
    return qobject_cast<VelQSwitch *>(widget());
}

QString VelQAccessibleSwitch::text(QAccessible::Text t) const
{
    const VelQSwitch *control = this->control();
    if (t != QAccessible::Name || !control || !control->d() || !widget()->accessibleName().isEmpty())
        return QAccessibleWidget::text(t);
    // The label the switch shows, that of its state.
    return isOn(control) ? control->d()->leftText : control->d()->rightText;
}

QAccessible::State VelQAccessibleSwitch::state() const
{
    // The base supplies the general widget state, such as disabled or focused; only the check box
    // part is added.
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = isOn(control());
    return state;
}

QStringList VelQAccessibleSwitch::actionNames() const
{
    QStringList names;
    if (widget()->isEnabled())
        names << toggleAction();
    return names + QAccessibleWidget::actionNames();
}

void VelQAccessibleSwitch::doAction(const QString &actionName)
{
    VelQSwitch *control = this->control();
    // Enabled is tested again because the action may arrive long after actionNames() was read.
    if (actionName == toggleAction() && control && control->isEnabled())
        toggle(control);
    else
        QAccessibleWidget::doAction(actionName);
}

// ---------------------------------------------------------------------------
// Tab strip
// ---------------------------------------------------------------------------

VelQAccessibleTabStrip::VelQAccessibleTabStrip(QWidget *widget)
    : QAccessibleWidget(widget, QAccessible::PageTabList)
{
}

VelQAccessibleTabStrip::~VelQAccessibleTabStrip()
{
    // The items have no QObject whose destruction would make Qt drop them, so their registrations
    // have to be removed here.
    for (const QAccessible::Id id : qAsConst(m_items))
        QAccessible::deleteAccessibleInterface(id);
}

VelQTabWidget *VelQAccessibleTabStrip::strip() const
{
    return qobject_cast<VelQTabWidget *>(widget());
}

int VelQAccessibleTabStrip::childCount() const
{
    return itemCount(strip());
}

QAccessibleInterface *VelQAccessibleTabStrip::child(int index) const
{
    // The count is asked first, so an item kept for an index the strip no longer has is not handed
    // out; it serves again if the strip grows back.
    if (index < 0 || index >= childCount())
        return nullptr;
    const auto found = m_items.constFind(index);
    if (found != m_items.constEnd())
        return QAccessible::accessibleInterface(found.value());
    auto *item = new VelQAccessibleTabItem(strip(), index);
    // Registering hands the item to QAccessible, which owns it from then on; the hash keeps only
    // the id.
    m_items.insert(index, QAccessible::registerAccessibleInterface(item));
    return item;
}

int VelQAccessibleTabStrip::indexOfChild(const QAccessibleInterface *child) const
{
    const auto *item = dynamic_cast<const VelQAccessibleTabItem *>(child);
    // An item of another strip, or one past the current count, gives -1.
    return item && item->isValid() && item->strip() == strip() ? item->index() : -1;
}

QAccessibleInterface *VelQAccessibleTabStrip::childAt(int x, int y) const
{
    const VelQTabWidget *strip = this->strip();
    if (!strip || !strip->d())
        return nullptr;
    // An index outside the strip's items, such as a negative one, becomes null in child().
    return child(strip->d()->itemAt(strip->mapFromGlobal(QPoint(x, y))));
}

VelQAccessibleTabItem::VelQAccessibleTabItem(VelQTabWidget *strip, int index)
    : VelQAccessibleItem(strip)
    , m_index(index)
{
}

VelQTabWidget *VelQAccessibleTabItem::strip() const
{
    // The constructor accepts nothing but a VelQTabWidget, so the static cast holds; a null
    // control stays null.
    return static_cast<VelQTabWidget *>(control());
}

bool VelQAccessibleTabItem::isValid() const
{
    // Once the strip is gone the count is 0, so the item turns invalid without a separate null
    // check.
    return m_index < itemCount(strip());
}

QString VelQAccessibleTabItem::text(QAccessible::Text t) const
{
    return t == QAccessible::Name ? itemText(strip(), m_index) : QString();
}

QRect VelQAccessibleTabItem::itemRect() const
{
    // The strip is used unchecked here, so callers must have seen isValid() return true.
    const VelQTabWidget *strip = this->strip();
    const VelQTabWidgetImpl *impl = strip->d();
    const qint64 size = std::max(impl->itemSize, 0);
    // Item 2 with size 80 and space 5 starts at 2 * 85 = 170. The product is taken in 64 bits and
    // capped at INT_MAX, so a large size or index cannot overflow; negative sizes and spaces count
    // as 0.
    const qint64 along = qint64(m_index) * (size + std::max(impl->itemSpace, 0));
    const int start = int(std::min<qint64>(along, INT_MAX));
    return impl->vertical ? QRect(0, start, strip->width(), int(size)) : QRect(start, 0, int(size), strip->height());
}

QRect VelQAccessibleTabItem::rect() const
{
    if (!isValid())
        return QRect();
    const QRect item = itemRect();
    return QRect(strip()->mapToGlobal(item.topLeft()), item.size());
}

QAccessible::State VelQAccessibleTabItem::state() const
{
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    // Starting from the strip's state lets an item inherit conditions such as disabled. Focus is
    // then cleared, as it belongs to the strip and not to its items.
    if (const QAccessibleInterface *strip = parent())
        state = strip->state();
    state.focused = false;
    state.focusable = false;
    state.selectable = true;
    state.selected = m_index == currentItem(strip());
    // The strip draws only the items that start inside it.
    if (!strip()->rect().intersects(itemRect()))
        state.invisible = true;
    return state;
}

QStringList VelQAccessibleTabItem::actionNames() const
{
    if (!isValid() || !strip()->isEnabled())
        return QStringList();
    return QStringList{pressAction()};
}

void VelQAccessibleTabItem::doAction(const QString &actionName)
{
    if (actionName == pressAction() && isValid() && strip()->isEnabled())
        makeCurrent(strip(), m_index);
}

} // namespace VelQtLib
