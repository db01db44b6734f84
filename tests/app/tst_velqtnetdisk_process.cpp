// The real client binary, run by QProcess on the offscreen platform in a
// working folder of the test's choosing. A preloaded helper (closeshim.cpp)
// reports from inside the event loop what the window shows and then closes
// it, so the exit code is that of a normal close.

#include <QtTest>

#include <cstdlib>
#include <functional>

namespace {

// Drives the client from outside, as a child process in a temporary folder made anew for each data
// row. A test fills that folder, may rewrite a layout document in it, and passes its path to
// run(), which returns the exit state, the error output and the parsed report as a Run. The folder
// is shared between test and client: it is the working directory and the place of the settings, so
// tests also look at what is left in it afterwards.
const char *const Documents[] = {"Mainframe.json", "MyDiskMenu.json", "TansferMenu.json", "MyDisk.json",
                                 "Transfer.json", "style.json"};

// The initial values stand for failure. A client that did not start, or was killed for taking too
// long, yields them unchanged, so the checks for NormalExit or exit code 0 fail.
struct Run
{
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QMap<QByteArray, QByteArray> report; // first word of a line -> the rest
    QByteArray errors;
};

// Keeps the file name. QFile::copy does not overwrite, so a file of that name already in the
// folder makes this false.
bool copyInto(const QString &source, const QDir &folder)
{
    return QFile::copy(source, folder.filePath(QFileInfo(source).fileName()));
}

// Rewrites the document `name` in `folder` through `change`.
bool editDocument(const QDir &folder, const char *name, const std::function<void(QJsonObject &)> &change)
{
    QFile file(folder.filePath(QLatin1String(name)));
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    // Malformed JSON, or a root that is not an object, also arrives here as an empty object; the
    // file is still untouched then.
    if (root.isEmpty())
        return false;
    change(root);
    const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Compact);
    // readAll() left the position at the end; resize(0) moves it back to the start as well as
    // dropping the old text, whose tail would otherwise remain after a shorter document.
    return file.resize(0) && file.write(bytes) == bytes.size();
}

// 30,000 buttons more in the My Disk page, all at one place.
void addButtons(QJsonObject &root)
{
    // Qt's JSON values are copies, so each level changed has to be put back into its parent: the
    // children into the page, the page into the elements, those into the root. The page is taken
    // to be the first element.
    QJsonArray elements = root.value(QStringLiteral("elements")).toArray();
    QJsonObject page = elements.at(0).toObject();
    QJsonArray children = page.value(QStringLiteral("child")).toArray();
    for (int i = 0; i < 30000; ++i) {
        children.append(QJsonObject{{"type", "qtbutton"}, {"name", QStringLiteral("extra%1").arg(i)},
                                    {"x", 10}, {"y", 10}, {"w", 80}, {"h", 24}});
    }
    page.insert(QStringLiteral("child"), children);
    elements.replace(0, page);
    root.insert(QStringLiteral("elements"), elements);
}

void hugeWindow(QJsonObject &root)
{
    root.insert(QStringLiteral("w"), 33000);
    root.insert(QStringLiteral("h"), 33000);
}

} // namespace

class TestVelQtNetDiskProcess : public QObject
{
    Q_OBJECT

private slots:
    void closesWithExitCodeZero_data();
    void closesWithExitCodeZero();
    void iconsRepeatFromRunToRun();
    void themeOption_data();
    void themeOption();

private:
    Run run(const QString &folder, const QStringList &arguments = QStringList());
};

Run TestVelQtNetDiskProcess::run(const QString &folder, const QStringList &arguments)
{
    Run result;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VELQ_CLOSE_PRELOAD));
    // The saved skin is looked for in the settings: never the user's own.
    const QString settings = QDir(folder).filePath(QStringLiteral(".config"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settings);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QStringLiteral(VELQ_CLIENT_BINARY), arguments);
    if (!process.waitForStarted(10000))
        return result;
    // A hanging client costs 30 seconds, not the whole test run. The second wait lets the killed
    // process end before QProcess is destroyed.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitCode();
    result.exitStatus = process.exitStatus();
    result.errors = process.readAllStandardError();
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    for (const QByteArray &line : lines) {
        const int space = line.indexOf(' ');
        // "window 1 1 100 100" is stored as "window" -> "1 1 100 100". A line of one word gets an
        // empty value, so its presence is tested with contains(). Of two lines with the same first
        // word the later one stays.
        result.report.insert(space < 0 ? line : line.left(space), space < 0 ? QByteArray() : line.mid(space + 1));
    }
    return result;
}

void TestVelQtNetDiskProcess::closesWithExitCodeZero_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QByteArray>("window");
    QTest::addColumn<QByteArray>("close");
    QTest::addColumn<QByteArray>("size"); // empty: not compared

    // "window <visible> <My Disk page visible> <rows of each list>"
    QTest::newRow("package") << QStringLiteral("package") << QByteArray("1 1 100 100") << QByteArray("button")
                             << QByteArray("1260 760");
    QTest::newRow("plain files, no package") << QStringLiteral("files") << QByteArray("1 1 100 100")
                                             << QByteArray("button") << QByteArray("1260 760");
    // Without documents the lists still have their 100 rows, but the page is not visible and the
    // helper reports closing by "window" instead of "button".
    QTest::newRow("nothing at all") << QStringLiteral("empty") << QByteArray("1 0 100 100") << QByteArray("window")
                                    << QByteArray();
    // Documents a hostile author wrote: the client still opens and closes.
    QTest::newRow("30,000 more buttons on My Disk") << QStringLiteral("buttons") << QByteArray("1 1 100 100")
                                                    << QByteArray("button") << QByteArray("1260 760");
    // Of the 33000 asked for in each direction, 8192 is expected to remain.
    QTest::newRow("a 33000 x 33000 window") << QStringLiteral("window") << QByteArray("1 1 100 100")
                                            << QByteArray("button") << QByteArray("8192 8192");
}

void TestVelQtNetDiskProcess::closesWithExitCodeZero()
{
    QFETCH(QString, setup);
    QFETCH(QByteArray, window);
    QFETCH(QByteArray, close);
    QFETCH(QByteArray, size);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QDir dir(folder.path());
    // True for "files", "buttons" and "window": the last two start from the same six documents and
    // then edit one of the copies, not the source.
    const bool plainFiles = setup != QLatin1String("package") && setup != QLatin1String("empty");
    if (setup == QLatin1String("package")) {
        QVERIFY(copyInto(QStringLiteral(VELQ_PACKAGE_FILE), dir));
    } else if (plainFiles) {
        for (const char *document : Documents)
            QVERIFY(copyInto(QStringLiteral(VELQ_PACKAGE_SOURCE_DIR "/") + QLatin1String(document), dir));
        QVERIFY(!dir.exists(QStringLiteral("VizOdov.data")));
    }
    if (setup == QLatin1String("buttons"))
        QVERIFY(editDocument(dir, "MyDisk.json", addButtons));
    else if (setup == QLatin1String("window"))
        QVERIFY(editDocument(dir, "Mainframe.json", hugeWindow));

    const Run result = run(folder.path());
    // Checked ahead of the exit code, which means nothing after a crash.
    QCOMPARE(result.exitStatus, QProcess::NormalExit);
    QVERIFY2(result.report.contains("loop"), "the event loop was never reached");
    QCOMPARE(result.report.value("window"), window);
    if (!size.isEmpty())
        QCOMPARE(result.report.value("size"), size);
    QCOMPARE(result.report.value("close"), close);
    QCOMPARE(result.exitCode, 0);
    // The client writes nothing into its working folder.
    const int expectedEntries = setup == QLatin1String("package") ? 1 : plainFiles ? 6 : 0;
    QCOMPARE(dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), expectedEntries);
}

void TestVelQtNetDiskProcess::iconsRepeatFromRunToRun()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(copyInto(QStringLiteral(VELQ_PACKAGE_FILE), QDir(folder.path())));

    const Run first = run(folder.path());
    const Run second = run(folder.path());
    QCOMPARE(first.exitCode, 0);
    QCOMPARE(second.exitCode, 0);
    const QByteArray icons = first.report.value("icons");
    // 80 names are joined by 79 commas. A missing report counts as 1 and fails here, before two
    // empty reports could pass as equal.
    QCOMPARE(icons.count(',') + 1, 80);
    QCOMPARE(second.report.value("icons"), icons);

    // The sequence of a generator that was never seeded.
    const char *const names[] = {"images/rar.png", "images/pic.png", "images/disk.png"};
    QByteArrayList expected;
    // The C standard gives rand() without a seed the sequence of srand(1). The order of names
    // matters: remainder 0 picks rar, 1 pic, 2 disk.
    std::srand(1);
    for (int i = 0; i < 80; ++i)
        expected << names[std::rand() % 3];
    QCOMPARE(icons, expected.join(','));
}

void TestVelQtNetDiskProcess::themeOption_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("dark") << QStringList{"--theme", "dark"} << 0;
    QTest::newRow("light") << QStringList{"--theme", "light"} << 0;
    QTest::newRow("joined") << QStringList{"--theme=dark"} << 0;
    QTest::newRow("unknown value") << QStringList{"--theme", "blue"} << 2;
    QTest::newRow("no value") << QStringList{"--theme"} << 2;
    // An equals sign with nothing after it is to be refused like a missing value, not taken as the
    // default skin.
    QTest::newRow("empty joined value") << QStringList{"--theme="} << 2;
}

void TestVelQtNetDiskProcess::themeOption()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(copyInto(QStringLiteral(VELQ_PACKAGE_FILE), QDir(folder.path())));
    const Run result = run(folder.path(), arguments);
    QCOMPARE(result.exitStatus, QProcess::NormalExit);
    QCOMPARE(result.exitCode, exitCode);
    if (exitCode == 2) {
        QVERIFY2(result.errors.contains("usage: VelQtNetDisk [--theme dark|light]"), result.errors.constData());
        // The refusal has to come before the event loop starts, not after a window was shown.
        QVERIFY(!result.report.contains("loop"));
    } else {
        QVERIFY2(result.report.contains("loop"), "the event loop was never reached");
    }
    // A choice given on the command line is not saved.
    QVERIFY(!QDir(folder.path()).exists(QStringLiteral(".config")));
}

// The window lives in the child process, so the test itself needs no GUI application or display.
QTEST_GUILESS_MAIN(TestVelQtNetDiskProcess)
#include "tst_velqtnetdisk_process.moc"
