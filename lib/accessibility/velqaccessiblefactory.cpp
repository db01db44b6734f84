/*
 * Gives QAccessible an interface for widgets whose class name is in a fixed table.
 * installAccessibleFactory registers accessibleInterfaceFor as a factory; QAccessible then calls
 * it with a class name and an object, and the first table entry with that name creates the
 * interface. Any other name gets null, which leaves the object to Qt's other factories.
 */
#include "accessibility/velqaccessiblefactory_p.h"

#include "accessibility/velqaccessiblegrid_p.h"
#include "accessibility/velqaccessiblewidgets_p.h"
#include "controls/basic/velqimage.h"
#include "controls/basic/velqlabel.h"
#include "controls/basic/velqlabelex.h"
#include "controls/containers/velqtabwidget.h"
#include "controls/input/velqlcdnumber.h"
#include "controls/input/velqswitch.h"
#include "controls/views/velqtableview.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>

namespace VelQtLib {

namespace {

using Creator = QAccessibleInterface *(*)(QWidget *widget);

struct Entry
{
    const QMetaObject *metaObject;
    Creator create;
};

// Matched by exact class name, so the order of the entries does not matter. The three text
// controls share one interface class and differ in the function that fetches their text.
const Entry kEntries[] = {
    {&VelQSwitch::staticMetaObject, [](QWidget *w) -> QAccessibleInterface * { return new VelQAccessibleSwitch(w); }},
    {&VelQTabWidget::staticMetaObject,
     [](QWidget *w) -> QAccessibleInterface * { return new VelQAccessibleTabStrip(w); }},
    {&VelQTableView::staticMetaObject, [](QWidget *w) -> QAccessibleInterface * { return new VelQAccessibleGrid(w); }},
    {&VelQLabel::staticMetaObject,
     [](QWidget *w) -> QAccessibleInterface * { return new VelQAccessibleText(w, &VelQAccessibleText::labelText); }},
    {&VelQLabelEx::staticMetaObject,
     [](QWidget *w) -> QAccessibleInterface * { return new VelQAccessibleText(w, &VelQAccessibleText::richLabelText); }},
    {&VelQLCDNumber::staticMetaObject,
     [](QWidget *w) -> QAccessibleInterface * { return new VelQAccessibleText(w, &VelQAccessibleText::lcdText); }},
    {&VelQImage::staticMetaObject,
     [](QWidget *w) -> QAccessibleInterface * { return new QAccessibleWidget(w, QAccessible::Graphic); }},
};

} // namespace

QAccessibleInterface *accessibleInterfaceFor(const QString &className, QObject *object)
{
    // This test must stay ahead of the loop: the creators receive a static_cast to QWidget, which
    // holds only for a widget.
    if (!object || !object->isWidgetType())
        return nullptr;
    // QAccessible asks by each class name from the object's own up to
    // QObject's, so a subclass of a control gets its control's interface.
    for (const Entry &entry : kEntries) {
        if (className == QLatin1String(entry.metaObject->className()))
            return entry.create(static_cast<QWidget *>(object));
    }
    return nullptr;
}

void installAccessibleFactory()
{
    // Later calls return at once.
    static bool installed = false;
    if (installed)
        return;
    QAccessible::installFactory(&accessibleInterfaceFor);
    installed = true;
}

} // namespace VelQtLib
