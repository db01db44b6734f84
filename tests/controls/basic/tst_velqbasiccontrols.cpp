#include "basiccontroltest.h"

#include "layout/ivelqcontrolbase.h"
#include "layout/velqcontrolregistry.h"

#include <QtTest>

#include <memory>

using namespace VelQtLib;
using namespace BasicTest;

// Every type name and alias of the basic controls, created from a node.
class tst_VelQBasicControls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void createdByEveryTypeName_data();
    void createdByEveryTypeName();
};

void tst_VelQBasicControls::initTestCase()
{
    registerBasicControls();
}

void tst_VelQBasicControls::createdByEveryTypeName_data()
{
    QTest::addColumn<QByteArray>("typeName");
    QTest::addColumn<QByteArray>("className"); // empty: not registered
    QTest::addColumn<QString>("reported");

    const struct
    {
        const char *name;
        const char *className;
        const char *reported;
    } rows[] = {
        {"qtbutton", "VelQtLib::VelQPushButton", "qtbutton"},
        {"button", "VelQtLib::VelQPushButton", "qtbutton"},
        {"qtlabel", "VelQtLib::VelQLabel", "qtlabel"},
        {"label", "VelQtLib::VelQLabel", "qtlabel"},
        {"qtcheckbox", "VelQtLib::VelQCheckBox", "qtcheckbox"},
        {"checkbox", "VelQtLib::VelQCheckBox", "qtcheckbox"},
        {"qtradiobox", "VelQtLib::VelQRadioButton", "qtradiobox"},
        {"radio", "VelQtLib::VelQRadioButton", "qtradiobox"},
        {"radiobox", "VelQtLib::VelQRadioButton", "qtradiobox"},
        {"qtpicture", "VelQtLib::VelQImage", "qtpicture"},
        {"picture", "VelQtLib::VelQImage", "qtpicture"},
        {"image", "VelQtLib::VelQImage", "qtpicture"},
        {"qtlabelex", "VelQtLib::VelQLabelEx", "qtlabelex"},
        // Type names are case-sensitive; the rich label has no alias.
        {"Button", "", ""},
        {"labelex", "", ""},
    };
    for (const auto &row : rows)
        QTest::newRow(row.name) << QByteArray(row.name) << QByteArray(row.className) << QString::fromLatin1(row.reported);
}

void tst_VelQBasicControls::createdByEveryTypeName()
{
    QFETCH(QByteArray, typeName);
    QFETCH(QByteArray, className);
    QFETCH(QString, reported);

    QWidget parent;
    QWidget *widget = createControl(typeName.constData(), parse(R"({"name":"probe","attr":{"text":"Go"}})"), &parent);
    if (className.isEmpty()) {
        QVERIFY(!widget);
        return;
    }
    QVERIFY(widget);
    QCOMPARE(QByteArray(widget->metaObject()->className()), className);
    QCOMPARE(widget->parentWidget(), &parent);
    IVelQControlBase *control = asControl(widget);
    QVERIFY(control);
    QCOMPARE(control->typeName(), reported);
    QVERIFY(control->impl());
    // The node reached the control: common keys and its own "attr".
    QCOMPARE(widget->objectName(), QStringLiteral("probe"));
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        QCOMPARE(button->text(), QStringLiteral("Go"));
}

QTEST_MAIN(tst_VelQBasicControls)
#include "tst_velqbasiccontrols.moc"
