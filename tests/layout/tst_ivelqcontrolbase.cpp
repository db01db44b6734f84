#include "testcontrol.h"

#include "controls/basic/velqpushbutton.h"
#include "layout/ivelqcontrolbase.h"
#include "layout/velqcontrolregistry.h"
#include "velqtlib.h"
#include "window/velqwindow.h"

#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace VelQtLib;
using VelQtTest::TestControl;

namespace {

QStringList g_warnings;
QtMessageHandler g_previousHandler = nullptr;

void recordWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg || type == QtCriticalMsg)
        g_warnings << message;
    else
        g_previousHandler(type, context, message);
}

// A control class of a library user: its own meta object on top of one of
// ours, so moc's qt_metacast passes through two generated ones.
class DerivedButton : public VelQPushButton
{
    Q_OBJECT
public:
    using VelQPushButton::VelQPushButton;
};

// The three ways of asking an object whether it is a library control.
struct Answers
{
    IVelQControlBase *byDynamicCast;
    IVelQControlBase *byQObjectCast;
    void *byMetaCast;
    IVelQControlBase *byAsControl;
};

Answers askEveryWay(QObject *object)
{
    return {dynamic_cast<IVelQControlBase *>(object), qobject_cast<IVelQControlBase *>(object),
            object->qt_metacast("IVelQControlBase"), asControl(object)};
}

} // namespace

class tst_IVelQControlBase : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void everyRegisteredTypeAnswers_data();
    void everyRegisteredTypeAnswers();
    void subclassesAnswer();
    void otherObjectsDoNot();
};

void tst_IVelQControlBase::initTestCase()
{
    g_previousHandler = qInstallMessageHandler(recordWarnings);
    initializeLibrary();
}

void tst_IVelQControlBase::cleanup()
{
    const QStringList warnings = g_warnings;
    g_warnings.clear();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
}

void tst_IVelQControlBase::cleanupTestCase()
{
    qInstallMessageHandler(g_previousHandler);
}

void tst_IVelQControlBase::everyRegisteredTypeAnswers_data()
{
    QTest::addColumn<QByteArray>("type");
    const QStringList types = registeredControlTypes();
    QVERIFY(types.contains(QStringLiteral("qtcontainer")));
    for (const QString &type : types)
        QTest::newRow(qPrintable(type)) << type.toLatin1();
}

// The interface pointer, not the widget's address: IVelQControlBase is the
// second base of every control, so a cast that skipped the adjustment would
// be caught by the comparison with dynamic_cast.
void tst_IVelQControlBase::everyRegisteredTypeAnswers()
{
    QFETCH(QByteArray, type);
    QWidget parent;
    QWidget *widget = createControl(type.constData(), Json::Value(Json::objectValue), &parent);
    QVERIFY(widget);
    const Answers answers = askEveryWay(widget);
    QVERIFY(answers.byDynamicCast);
    QVERIFY(static_cast<void *>(answers.byDynamicCast) != static_cast<void *>(widget));
    QCOMPARE(answers.byQObjectCast, answers.byDynamicCast);
    QCOMPARE(answers.byMetaCast, static_cast<void *>(answers.byDynamicCast));
    QCOMPARE(answers.byAsControl, answers.byDynamicCast);

    // Names other than the interface's still go down the whole chain.
    QCOMPARE(widget->qt_metacast(widget->metaObject()->className()), static_cast<void *>(widget));
    QCOMPARE(widget->qt_metacast("QWidget"), static_cast<void *>(widget));
    QVERIFY(!widget->qt_metacast("VelQtLib::IVelQControlBase"));
    QVERIFY(!widget->qt_metacast(nullptr));
}

void tst_IVelQControlBase::subclassesAnswer()
{
    // Without a meta object of its own.
    TestControl plain;
    Answers answers = askEveryWay(&plain);
    QVERIFY(answers.byDynamicCast);
    QCOMPARE(answers.byQObjectCast, answers.byDynamicCast);
    QCOMPARE(answers.byMetaCast, static_cast<void *>(answers.byDynamicCast));
    QCOMPARE(answers.byAsControl, answers.byDynamicCast);

    // With one, above a library control.
    DerivedButton derived;
    answers = askEveryWay(&derived);
    QVERIFY(answers.byDynamicCast);
    QCOMPARE(answers.byQObjectCast, answers.byDynamicCast);
    QCOMPARE(answers.byMetaCast, static_cast<void *>(answers.byDynamicCast));
    QCOMPARE(answers.byAsControl, answers.byDynamicCast);
    QCOMPARE(qobject_cast<VelQPushButton *>(&derived), &derived);
}

void tst_IVelQControlBase::otherObjectsDoNot()
{
    QWidget widget;
    QPushButton button;
    QObject object;
    VelQWindow window; // the parent of documents, not a control
    for (QObject *other : std::initializer_list<QObject *>{&widget, &button, &object, &window}) {
        const Answers answers = askEveryWay(other);
        QVERIFY2(!answers.byDynamicCast, other->metaObject()->className());
        QVERIFY2(!answers.byQObjectCast, other->metaObject()->className());
        QVERIFY2(!answers.byMetaCast, other->metaObject()->className());
        QVERIFY2(!answers.byAsControl, other->metaObject()->className());
    }
    QVERIFY(!asControl(nullptr));
    QVERIFY(!qobject_cast<IVelQControlBase *>(static_cast<QObject *>(nullptr)));
}

QTEST_MAIN(tst_IVelQControlBase)
#include "tst_ivelqcontrolbase.moc"
