/*
 * Tests the table that maps type names to creator functions, and the preview flag that the whole
 * process shares. The registry outlives a single test, so the tests use names of their own or
 * register a shared name with the same creator again. The flag's default depends on where the
 * executable lies, so runProbe() copies this program into a named folder and starts it there.
 * main() recognises such a start by its first argument and reports the flag as the exit code. In a
 * normal run it registers the built-in controls first, which the last test needs.
 */
#include "testcontrol.h"
#include "testdocument.h"

#include "layout/ivelqcontrolbase.h"
#include "layout/velqcontrolregistry_p.h"
#include "layout/velqlayoutloader.h"
#include "resources/velqjson.h"

#include <QListWidget>

#include <QtTest>

#include <cstring>
#include <memory>

using namespace VelQtLib;
using VelQtTest::parse;
using VelQtTest::OtherTestControl;
using VelQtTest::TestControl;
using VelQtTest::TestControlImpl;

namespace {

// Stands for a creator that fails to produce a widget.
QWidget *createNothing()
{
    return nullptr;
}

QWidget *createPlainWidget()
{
    return new QWidget;
}

// Gives null for a widget that is not a library control. The cast is unchecked, so it must be used
// on widgets whose implementation is a TestControlImpl.
TestControlImpl *testImpl(QWidget *widget)
{
    IVelQControlBase *control = asControl(widget);
    return control ? static_cast<TestControlImpl *>(control->impl()) : nullptr;
}

// Shared by runProbe(), which passes it, and main(), which looks for it.
const char kProbeArgument[] = "--preview-probe";

} // namespace

class tst_VelQControlRegistry : public QObject
{
    Q_OBJECT
private slots:
    void namesAreCaseSensitive();
    void registeringAgainReplaces();
    void nullArgumentsAreIgnored();
    void createControlParentsThenLoads();
    void failedConfigurationStaysInTree();
    void nullCreatorResultAndPlainWidgets();
    void previewPath_data();
    void previewPath();
    void executablePathIsThisProgram();
    void previewModeFollowsExecutablePath_data();
    void previewModeFollowsExecutablePath();
    void explicitSwitchWinsOverPath_data();
    void explicitSwitchWinsOverPath();
    // Changes the flag of this very process and leaves it off. The probe tests read the flag of a
    // child process, so they do not depend on it.
    void switchDecidesForControlsBuiltAfterIt();

private:
    // Exit code of a copy of this program run from <folder>/probe.
    int runProbe(const QString &folder, const QString &switchOrder);
};

void tst_VelQControlRegistry::namesAreCaseSensitive()
{
    registerControlType("qtcase", &TestControl::create);
    QVERIFY(isControlTypeRegistered("qtcase"));
    QVERIFY(!isControlTypeRegistered("QtCase"));
    QVERIFY(!isControlTypeRegistered("qtcase "));
    QWidget parent;
    QVERIFY(!createControl("QtCase", Json::Value(), &parent));
    QVERIFY(!createControl("", Json::Value(), &parent));
    // An unknown name yields null and also leaves nothing behind in the parent.
    QVERIFY(parent.children().isEmpty());
}

void tst_VelQControlRegistry::registeringAgainReplaces()
{
    QWidget parent;
    registerControlType("qtswap", &TestControl::create);
    QVERIFY(dynamic_cast<TestControl *>(createControl("qtswap", Json::Value(), &parent)));
    registerControlType("qtswap", &OtherTestControl::create);
    // The dynamic_cast tells the two classes apart, showing that the later registration is the one
    // in use. The widget made before stays in the parent.
    QVERIFY(dynamic_cast<OtherTestControl *>(createControl("qtswap", Json::Value(), &parent)));
}

void tst_VelQControlRegistry::nullArgumentsAreIgnored()
{
    registerControlType(nullptr, &TestControl::create);
    // A null creator is not stored, so the name counts as unregistered.
    registerControlType("qtnullcreator", nullptr);
    QVERIFY(!isControlTypeRegistered("qtnullcreator"));
    QVERIFY(!isControlTypeRegistered(nullptr));

    // A null creator never replaces a working one.
    registerControlType("qtkeep", &TestControl::create);
    registerControlType("qtkeep", nullptr);
    QWidget parent;
    QVERIFY(createControl("qtkeep", Json::Value(), &parent));
    QVERIFY(!createControl(nullptr, Json::Value(), &parent));
}

// Follows the factory's order of work: create the widget, give it its parent, then load the node.
// The implementation records what it saw at loading time, which makes that order visible here.
void tst_VelQControlRegistry::createControlParentsThenLoads()
{
    registerControlType("qttest", &TestControl::create);
    QWidget parent;
    QWidget *widget = createControl("qttest", parse(R"({"name": "made", "w": 5})"), &parent);
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget(), &parent);
    QCOMPARE(widget->objectName(), QStringLiteral("made"));
    TestControlImpl *impl = testImpl(widget);
    QVERIFY(impl);
    QCOMPARE(impl->loadCount, 1);
    QCOMPARE(impl->parentAtLoad, &parent); // the parent is set before loading
    QCOMPARE(impl->finishCount, 0);        // the builder's business, not the factory's
}

void tst_VelQControlRegistry::failedConfigurationStaysInTree()
{
    registerControlType("qttest", &TestControl::create);
    QWidget parent;
    const Json::Value node = parse(R"({"attr": {"fail": true}})");
    // Loads the same node directly first, to prove that it makes loadFromJson() return false.
    // Otherwise the test could pass without any failure having happened.
    TestControl probe;
    QVERIFY(!probe.loadFromJson(node));
    // The factory does not pass the failure on: the caller still gets the widget, already owned by
    // the parent.
    QWidget *widget = createControl("qttest", node, &parent);
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget(), &parent);
}

void tst_VelQControlRegistry::nullCreatorResultAndPlainWidgets()
{
    QWidget parent;
    registerControlType("qtnothing", &createNothing);
    QVERIFY(!createControl("qtnothing", Json::Value(), &parent));

    // A creator may hand out a plain widget; it is parented and not loaded.
    registerControlType("qtplain", &createPlainWidget);
    QWidget *plain = createControl("qtplain", parse(R"({"name": "ignored"})"), &parent);
    QVERIFY(plain);
    QCOMPARE(plain->parentWidget(), &parent);
    // The node has a name, but a widget without the control interface has nothing to load it with.
    QVERIFY(plain->objectName().isEmpty());
    QVERIFY(!asControl(plain));
}

// The two words count anywhere in the path, in the file name as well as in a folder, inside a
// longer word too, and with exactly this upper and lower case.
void tst_VelQControlRegistry::previewPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("preview");
    QTest::newRow("emulator folder") << QStringLiteral("C:/Tools/VelworksQtEmulator/bin/run.exe") << true;
    QTest::newRow("emulator in file name") << QStringLiteral("/opt/x/VelworksQtEmulator.exe") << true;
    QTest::newRow("panel forge") << QStringLiteral("/opt/PanelForge/bin/designer") << true;
    QTest::newRow("panel forge as part of a word") << QStringLiteral("/home/u/MyPanelForgeX/a") << true;
    QTest::newRow("both") << QStringLiteral("/PanelForge/VelworksQtEmulator") << true;
    QTest::newRow("lower case panel forge") << QStringLiteral("/opt/panelforge/bin/designer") << false;
    QTest::newRow("upper case panel forge") << QStringLiteral("/opt/PANELFORGE/designer") << false;
    QTest::newRow("lower case emulator") << QStringLiteral("/opt/velworksqtemulator/run") << false;
    QTest::newRow("split word") << QStringLiteral("/opt/Panel Forge/run") << false;
    QTest::newRow("ordinary program") << QStringLiteral("/usr/bin/netdisk") << false;
    QTest::newRow("empty") << QString() << false;
}

void tst_VelQControlRegistry::previewPath()
{
    QFETCH(QString, path);
    QFETCH(bool, preview);
    QCOMPARE(isPreviewPath(path), preview);
}

void tst_VelQControlRegistry::executablePathIsThisProgram()
{
    const QString path = executablePath();
    // canonicalFilePath() resolves symbolic links, so executablePath() is expected to give the
    // resolved location.
    QCOMPARE(path, QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
}

void tst_VelQControlRegistry::previewModeFollowsExecutablePath_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("preview");
    QTest::newRow("PanelForge") << QStringLiteral("PanelForge") << true;
    QTest::newRow("VelworksQtEmulator") << QStringLiteral("VelworksQtEmulator") << true;
    QTest::newRow("panelforge") << QStringLiteral("panelforge") << false;
    QTest::newRow("ordinary") << QStringLiteral("tools") << false;
}

// Returns the child's exit code, 1 for preview and 0 for not, or -1 if the copy could not be made,
// started or finished properly. As -1 matches neither expected value, such a failure shows up in
// the caller's comparison.
int tst_VelQControlRegistry::runProbe(const QString &folder, const QString &switchOrder)
{
    // The flag is decided once per process, so a copy of this program runs
    // from a folder with the given name and reports it.
    QTemporaryDir dir;
    if (!dir.isValid() || !QDir(dir.path()).mkpath(folder))
        return -1;
    const QString copy = dir.path() + QLatin1Char('/') + folder + QStringLiteral("/probe");
    if (!QFile::copy(QCoreApplication::applicationFilePath(), copy))
        return -1;
    // The copy has to be executable by its owner to be started.
    QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::ExeOwner);

    QStringList arguments{QString::fromLatin1(kProbeArgument)};
    // Without a switch the child gets one argument and its flag is left to the path.
    if (!switchOrder.isEmpty())
        arguments << switchOrder;
    // Declared after the temporary folder and so destroyed before it: a child still running is
    // killed before its folder is removed.
    QProcess probe;
    probe.start(copy, arguments);
    // Also false if the child never started. A crash has no exit code of its own and is sorted out
    // by the exit status.
    if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit)
        return -1;
    return probe.exitCode();
}

void tst_VelQControlRegistry::previewModeFollowsExecutablePath()
{
    QFETCH(QString, folder);
    QFETCH(bool, preview);
    QCOMPARE(runProbe(folder, QString()), preview ? 1 : 0);
}

void tst_VelQControlRegistry::explicitSwitchWinsOverPath_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("switchOrder");
    QTest::addColumn<bool>("preview");
    // "<value>-<before|after>": setPreviewMode(value) called before or after
    // registerBuiltinControls().
    QTest::newRow("off before, tool path") << QStringLiteral("PanelForge") << QStringLiteral("off-before") << false;
    QTest::newRow("off after, tool path") << QStringLiteral("PanelForge") << QStringLiteral("off-after") << false;
    QTest::newRow("on before, plain path") << QStringLiteral("tools") << QStringLiteral("on-before") << true;
    QTest::newRow("on after, plain path") << QStringLiteral("tools") << QStringLiteral("on-after") << true;
    QTest::newRow("on before, tool path") << QStringLiteral("VelworksQtEmulator") << QStringLiteral("on-before")
                                          << true;
    QTest::newRow("off before, plain path") << QStringLiteral("tools") << QStringLiteral("off-before") << false;
}

void tst_VelQControlRegistry::explicitSwitchWinsOverPath()
{
    QFETCH(QString, folder);
    QFETCH(QString, switchOrder);
    QFETCH(bool, preview);
    QCOMPARE(runProbe(folder, switchOrder), preview ? 1 : 0);
}

void tst_VelQControlRegistry::switchDecidesForControlsBuiltAfterIt()
{
    // The list fills itself with sample rows when it finishes loading in
    // preview mode; that is where the flag is read.
    const Json::Value node = parse(R"({"type": "qtlist"})");
    setPreviewMode(true);
    QVERIFY(isPreviewMode());
    // Built without a parent, so the unique_ptr is the owner.
    std::unique_ptr<QWidget> built(buildNode(node, nullptr));
    auto *sampled = qobject_cast<QListWidget *>(built.get());
    QVERIFY(sampled);
    QVERIFY(sampled->count() > 0);
    // Kept to compare with after the flag is switched off.
    const int sampleRows = sampled->count();

    setPreviewMode(false);
    QVERIFY(!isPreviewMode());
    std::unique_ptr<QWidget> plain(buildNode(node, nullptr));
    QVERIFY(qobject_cast<QListWidget *>(plain.get()));
    QCOMPARE(qobject_cast<QListWidget *>(plain.get())->count(), 0);
    // Switching off takes nothing away from what was built before.
    QCOMPARE(sampled->count(), sampleRows);
}

int main(int argc, char **argv)
{
    // Two arguments in argc mean a probe without a switch and three a probe with one. This comes
    // before any test setup, because the child must report its flag and not run the tests.
    if ((argc == 2 || argc == 3) && std::strcmp(argv[1], kProbeArgument) == 0) {
        QApplication app(argc, argv);
        const QString order = argc == 3 ? QString::fromLatin1(argv[2]) : QString();
        // "off-before" does not start with "on" and so gives false. An empty order does too, but
        // then neither call below is made and the path decides.
        const bool value = order.startsWith(QLatin1String("on"));
        if (order.endsWith(QLatin1String("-before")))
            setPreviewMode(value);
        registerBuiltinControls();
        if (order.endsWith(QLatin1String("-after")))
            setPreviewMode(value);
        // runProbe() reads this as the result.
        return isPreviewMode() ? 1 : 0;
    }
    QApplication app(argc, argv);
    // The test program itself is no design tool.
    registerBuiltinControls();
    // Gives up before the first test if the program itself lies under a path that turns preview
    // on. The exit code 2 differs from both probe results.
    if (isPreviewMode())
        return 2;
    tst_VelQControlRegistry test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_velqcontrolregistry.moc"
