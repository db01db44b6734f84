#ifndef VELQTLIB_VELQACCESSIBLEITEM_P_H
#define VELQTLIB_VELQACCESSIBLEITEM_P_H

#include <QAccessible>
#include <QPointer>
#include <QWidget>

namespace VelQtLib {

// An accessible part of a control that has no QObject of its own: a tab, a
// cell, a header section. It has no children and no text to set, its
// actions have no key bindings, and it lives in its control's window under
// its control's interface.
class VelQAccessibleItem : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    explicit VelQAccessibleItem(QWidget *control);

    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString &) override {}
    void *interface_cast(QAccessible::InterfaceType type) override;

    QStringList keyBindingsForAction(const QString &) const override { return QStringList(); }

protected:
    // Null once the control is gone.
    QWidget *control() const { return m_control; }

private:
    QPointer<QWidget> m_control;
};

} // namespace VelQtLib

#endif
