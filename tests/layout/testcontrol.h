#ifndef VELQTEST_TESTCONTROL_H
#define VELQTEST_TESTCONTROL_H

#include "layout/velqcontrol.h"
#include "resources/velqjson.h"
#include "skin/velqcontrolbaseimpl.h"

#include <QWidget>

#include <json/value.h>

namespace VelQtTest {

// A minimal control for the layout engine's tests: it records what the
// builder did to it, so the tests need no real control.
class TestControlImpl : public VelQtLib::VelQControlBaseImpl
{
public:
    explicit TestControlImpl(QWidget *owner)
        : VelQControlBaseImpl(owner)
    {
    }

    bool loadStyle(const VelQtLib::VelQNode &node)
    {
        const bool ok = beginLoad(&node);
        ++loadCount;
        parentAtLoad = owner()->parentWidget();
        childrenAtLoad = owner()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size();
        // "attr": {"fail": true} makes the control's own configuration fail.
        if (const VelQtLib::VelQNode *attr = VelQtLib::VelQJson::objectMember(node, "attr"))
            return ok && !VelQtLib::VelQJson::boolOr(*attr, "fail", false);
        return ok;
    }

    void finishLoad() override
    {
        ++finishCount;
        childrenAtFinish = owner()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size();
    }

    int loadCount = 0;
    int finishCount = 0;
    QWidget *parentAtLoad = nullptr;
    int childrenAtLoad = -1;
    int childrenAtFinish = -1;
};

class TestControl : public VelQtLib::VelQControl<QWidget, TestControlImpl>
{
public:
    explicit TestControl(QWidget *parent = nullptr)
        : VelQControl(parent)
    {
    }
    QString typeName() const override { return QStringLiteral("qttest"); }

    static QWidget *create() { return new TestControl; }
};

// The same plumbing under another class, to tell creators apart.
class OtherTestControl : public VelQtLib::VelQControl<QWidget, TestControlImpl>
{
public:
    QString typeName() const override { return QStringLiteral("qtother"); }

    static QWidget *create() { return new OtherTestControl; }
};

} // namespace VelQtTest

#endif
