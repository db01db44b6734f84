#include "basiccontroltest.h"

#include "layout/ivelqcontrolbase.h"
#include "layout/velqcontrolregistry_p.h"
#include "skin/velqcontrolbaseimpl.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace VelQtLib;
using namespace BasicTest;

// Every type name and alias of the basic controls, created from a node, and
// what the buttons hand to Qt.
class tst_VelQBasicControls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void createdByEveryTypeName_data();
    void createdByEveryTypeName();
    void doubleClickReachesQt_data();
    void doubleClickReachesQt();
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

void tst_VelQBasicControls::doubleClickReachesQt_data()
{
    QTest::addColumn<QByteArray>("typeName");
    QTest::addColumn<int>("pressed"); // pressed() signals for press, release, double click, release
    QTest::addColumn<int>("clicked");
    QTest::addColumn<int>("toggled");
    // Qt turns the double click into a second press: two clicks.
    QTest::newRow("push button") << QByteArray("qtbutton") << 2 << 2 << 0;
    QTest::newRow("check box") << QByteArray("qtcheckbox") << 2 << 2 << 2;
    // The radio button takes presses itself (no pressed(), no clicked()) and
    // toggles on every release, the one after the double click included.
    QTest::newRow("radio button") << QByteArray("qtradiobox") << 0 << 0 << 2;
}

void tst_VelQBasicControls::doubleClickReachesQt()
{
    QFETCH(QByteArray, typeName);
    QFETCH(int, pressed);
    QFETCH(int, clicked);
    QFETCH(int, toggled);

    std::unique_ptr<QWidget> widget(createControl(typeName.constData(), parse(R"({"attr":{"text":"Go"}})"), nullptr));
    auto *button = qobject_cast<QAbstractButton *>(widget.get());
    QVERIFY(button);
    button->setCheckable(typeName != "qtbutton");
    button->setAutoExclusive(false); // a lone radio button may be unchecked again
    button->resize(80, 24);
    QSignalSpy pressedSpy(button, &QAbstractButton::pressed);
    QSignalSpy clickedSpy(button, &QAbstractButton::clicked);
    QSignalSpy toggledSpy(button, &QAbstractButton::toggled);
    const QPoint inside(40, 12);
    VelQControlBaseImpl *impl = asControl(button)->impl();

    sendMouse(button, QEvent::MouseButtonPress, inside);
    sendMouse(button, QEvent::MouseButtonRelease, inside, Qt::NoButton);
    QCOMPARE(impl->state(), StateNormal);
    sendMouse(button, QEvent::MouseButtonDblClick, inside);
    // The double click is a press to the control as well.
    QCOMPARE(impl->state(), StatePressed);
    sendMouse(button, QEvent::MouseButtonRelease, inside, Qt::NoButton);
    QCOMPARE(impl->state(), StateNormal);

    QCOMPARE(pressedSpy.count(), pressed);
    QCOMPARE(clickedSpy.count(), clicked);
    QCOMPARE(toggledSpy.count(), toggled);
    QVERIFY(!button->isChecked());
}

QTEST_MAIN(tst_VelQBasicControls)
#include "tst_velqbasiccontrols.moc"
