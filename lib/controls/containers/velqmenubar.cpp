#include "controls/containers/velqmenubar.h"

#include <QAction>
#include <QActionEvent>
#include <QMenu>
#include <QPainter>

namespace VelQtLib {

VelQMenuBarImpl::VelQMenuBarImpl(QWidget *owner)
    : VelQControlBaseImpl(owner)
{
}

bool VelQMenuBarImpl::loadStyle(const VelQNode &node)
{
    return beginLoad(&node);
}

void VelQMenuBarImpl::draw(QPainter *painter, const QRect &rect)
{
    Q_UNUSED(rect);
    const auto *bar = qobject_cast<const QMenuBar *>(owner());
    if (!bar)
        return;
    const QList<QAction *> actions = bar->actions();
    for (int i = 0; i < actions.size(); ++i) {
        const QRect item = bar->actionGeometry(actions.at(i));
        const int look = i == pressedIndex ? 2 : i == hoverIndex ? 1 : 0;
        drawSkin(painter, itemSkins[look], item);
        drawStyledText(painter, VelQMenuBar::displayText(actions.at(i)->text()), itemTexts[look], item);
    }
}

void VelQMenuBarImpl::onMousePress(QMouseEvent *event)
{
    const auto *bar = qobject_cast<const VelQMenuBar *>(owner());
    const int index = bar && event ? bar->actionIndexAt(event->pos()) : -1;
    if (index < 0)
        return;
    // The release of a press that opened a popup goes to the popup, so the
    // pressed look ends when the popup closes instead. A press on the title
    // of the open menu has just closed it, and Qt swallows the release of a
    // press that closed a popup: an item with a menu looks pressed only
    // while its menu is open. The connection is ours: we go first when the
    // bar is destroyed, taking it along before the bar's menus are torn
    // down.
    QMenu *menu = bar->actions().at(index)->menu();
    if (menu && !menu->isVisible()) {
        clearPressed();
        return;
    }
    pressedIndex = index;
    if (menu)
        connect(menu, &QMenu::aboutToHide, this, &VelQMenuBarImpl::clearPressed, Qt::UniqueConnection);
}

void VelQMenuBarImpl::onMouseRelease(QMouseEvent *event)
{
    Q_UNUSED(event);
    clearPressed();
}

void VelQMenuBarImpl::onMouseMove(QMouseEvent *event)
{
    const auto *bar = qobject_cast<const VelQMenuBar *>(owner());
    const int index = bar && event ? bar->actionIndexAt(event->pos()) : -1;
    // Over the empty part of the bar the last item stays lit.
    if (index < 0 || index == hoverIndex)
        return;
    hoverIndex = index;
    repaintOwner();
}

void VelQMenuBarImpl::onEnter(QEvent *event)
{
    // The items light up as the pointer moves over them, not on entering.
    Q_UNUSED(event);
}

void VelQMenuBarImpl::onLeave(QEvent *event)
{
    Q_UNUSED(event);
    if (hoverIndex == -1)
        return;
    hoverIndex = -1;
    repaintOwner();
}

void VelQMenuBarImpl::clearPressed()
{
    if (pressedIndex == -1)
        return;
    pressedIndex = -1;
    repaintOwner();
}

VelQMenuBar::VelQMenuBar(QWidget *parent)
    : VelQControl(parent)
{
    setAttribute(Qt::WA_MouseTracking);
    // The skin paints the items, so the bar must stay a widget of ours.
    setNativeMenuBar(false);
}

int VelQMenuBar::actionIndexAt(const QPoint &pos) const
{
    const QList<QAction *> items = actions();
    for (int i = 0; i < items.size(); ++i) {
        if (actionGeometry(items.at(i)).contains(pos))
            return i;
    }
    return -1;
}

QString VelQMenuBar::displayText(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        // "&x" shows x, "&&" one "&"; a lone trailing "&" shows nothing.
        if (text.at(i) == QLatin1Char('&') && ++i == text.size())
            break;
        shown += text.at(i);
    }
    return shown;
}

void VelQMenuBar::actionEvent(QActionEvent *event)
{
    QMenuBar::actionEvent(event);
    VelQMenuBarImpl *impl = d();
    if (!impl)
        return;
    // The indices count actions, so any other list makes them name the
    // wrong item or none at all.
    if (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionRemoved) {
        impl->hoverIndex = -1;
        impl->pressedIndex = -1;
        update();
    }
}

} // namespace VelQtLib
