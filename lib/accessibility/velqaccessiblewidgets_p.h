#ifndef VELQTLIB_VELQACCESSIBLEWIDGETS_P_H
#define VELQTLIB_VELQACCESSIBLEWIDGETS_P_H

#include "accessibility/velqaccessibleitem_p.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>

namespace VelQtLib {

class VelQSwitch;
class VelQTabWidget;

// A control that shows one text, read as a label: its accessible name, or
// else what `shownText` says it shows.
class VelQAccessibleText : public QAccessibleWidget
{
public:
    using TextOf = QString (*)(const QWidget *widget);
    VelQAccessibleText(QWidget *widget, TextOf shownText);

    QString text(QAccessible::Text t) const override;

    // The whole text of a label, not the part its width leaves.
    static QString labelText(const QWidget *widget);
    static QString richLabelText(const QWidget *widget);
    static QString lcdText(const QWidget *widget);

private:
    TextOf m_shownText;
};

// The switch as a check box: checked while it is on; toggling it starts the
// knob towards the other end, as a press does.
class VelQAccessibleSwitch : public QAccessibleWidget
{
public:
    explicit VelQAccessibleSwitch(QWidget *widget);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    VelQSwitch *control() const;
};

// The tab strip as a page tab list with one page tab a child per item.
class VelQAccessibleTabStrip : public QAccessibleWidget
{
public:
    explicit VelQAccessibleTabStrip(QWidget *widget);
    ~VelQAccessibleTabStrip() override;

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

    VelQTabWidget *strip() const;

private:
    // Made on first request and kept, so an assistive tool sees one object
    // per item for as long as the item exists.
    mutable QHash<int, QAccessible::Id> m_items;
};

// One item of a tab strip.
class VelQAccessibleTabItem : public VelQAccessibleItem
{
public:
    VelQAccessibleTabItem(VelQTabWidget *strip, int index);

    bool isValid() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

    int index() const { return m_index; }
    VelQTabWidget *strip() const;

private:
    // The item's rectangle in strip coordinates, as the strip draws it.
    QRect itemRect() const;

    int m_index;
};

} // namespace VelQtLib

#endif
