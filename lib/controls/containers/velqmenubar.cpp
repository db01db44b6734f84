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

bool VelQMenuBarImpl::loadStyle(const Json::Value &node)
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

void VelQMenuBar::mousePressEvent(QMouseEvent *event)
{
    QMenuBar::mousePressEvent(event);
    VelQMenuBarImpl *impl = d();
    if (!impl)
        return;
    const int index = actionIndexAt(event->pos());
    if (index < 0)
        return;
    impl->pressedIndex = index;
    // The release of a press that opened a popup goes to the popup, so the
    // pressed look ends when the popup closes instead. The implementation
    // receives it: it goes first when the bar is destroyed, taking the
    // connection along before the bar's menus are torn down.
    if (QMenu *menu = actions().at(index)->menu())
        connect(menu, &QMenu::aboutToHide, impl, &VelQMenuBarImpl::clearPressed, Qt::UniqueConnection);
}

void VelQMenuBar::mouseReleaseEvent(QMouseEvent *event)
{
    QMenuBar::mouseReleaseEvent(event);
    if (d())
        d()->clearPressed();
}

void VelQMenuBar::mouseMoveEvent(QMouseEvent *event)
{
    QMenuBar::mouseMoveEvent(event);
    VelQMenuBarImpl *impl = d();
    if (!impl)
        return;
    const int index = actionIndexAt(event->pos());
    // Over the empty part of the bar the last item stays lit.
    if (index < 0 || index == impl->hoverIndex)
        return;
    impl->hoverIndex = index;
    repaint();
}

void VelQMenuBar::leaveEvent(QEvent *event)
{
    QMenuBar::leaveEvent(event);
    VelQMenuBarImpl *impl = d();
    if (!impl || impl->hoverIndex == -1)
        return;
    impl->hoverIndex = -1;
    repaint();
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
