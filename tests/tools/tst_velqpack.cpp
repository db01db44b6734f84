// velqpack as a process: pack, list and extract give back the same bytes,
// packing is deterministic and lints first, extraction refuses names that
// could escape its folder.

#include "toolrun.h"
#include "zipbuilder.h"

#include <QtTest>

#include <zip.h>

using VelQtTest::runTool;
using VelQtTest::ToolRun;

namespace {

using Files = QMap<QString, QByteArray>;

// VELQPACK_PATH must reach the compiler as a quoted string literal, since QStringLiteral accepts
// nothing else.
const QString kPack = QStringLiteral(VELQPACK_PATH);

// Encodes the picture in memory. Its 3 by 5 pixels match the "w": 3 and "h": 5 of the qtpicture in
// cleanFolder(), so change the two together.
QByteArray pngBytes()
{
    QImage image(3, 5, QImage::Format_ARGB32);
    image.fill(QColor(10, 20, 30, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A small package that lints clean: a document, its style and its image.
Files cleanFolder()
{
    // The files depend on each other: Main.json names the style "bg" from style.json and the path
    // images/dot.png. Tests that add one file to this set count on a total of four entries.
    return Files{
        {QStringLiteral("style.json"), R"({"style": [{"type": 1, "name": "bg", "drawImg": false, "clr": "ff102030"}]})"},
        {QStringLiteral("Main.json"),
         R"({"elements": [{"type": "qtcontainer", "w": 20, "h": 20, "style": [["bg", 0, 0]], "child": [)"
         R"({"type": "qtpicture", "w": 3, "h": 5, "attr": {"path": "images/dot.png"}}]}]})"},
        {QStringLiteral("images/dot.png"), pngBytes()},
    };
}

// A file that can't be opened reads as empty, so an empty result doesn't prove that the file
// exists.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file below `root`, by its path relative to it.
Files filesBelow(const QString &root)
{
    // Hidden files are included, so a stray dot file fails a comparison too. Folders are not
    // recorded, so an empty one goes unnoticed.
    Files files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(root).relativeFilePath(path), readAll(path));
    }
    return files;
}

// The newline that ends the output leaves an empty last piece: "a\nb\n" splits into "a", "b" and
// "". Empty pieces are dropped so that the size equals the number of entries listed.
QStringList listLines(const ToolRun &run)
{
    QStringList lines = QString::fromUtf8(run.out).split(QLatin1Char('\n'));
    lines.removeAll(QString());
    return lines;
}

} // namespace

// Each test runs the packer as a separate process and judges it by exit code, output and the files
// on disk. The test functions share one temporary folder, so each picks its own package name in
// it.
class TestVelQPack : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip();
    void entriesAreDeflatedWithAFixedTime();
    void lintErrorsKeepTheOldPackage();
    void noLintPacksAnyway();
    void caseClashIsRefused();
    // Qt Test doesn't run a slot ending in _data as a test of its own; it fills the table whose
    // rows are then fed to the slot of the same name without the suffix.
    void extractRefusesEscapingNames_data();
    void extractRefusesEscapingNames();
    void commandLine_data();
    void commandLine();

private:
    QString folder(const Files &files);
    QTemporaryDir m_dir;
};

// Writes the files to a fresh folder and returns its path, or an empty string if writing failed.
QString TestVelQPack::folder(const Files &files)
{
    // The counter outlives the call, giving in1, in2 and so on, so inputs of different tests never
    // mix inside m_dir.
    static int serial = 0;
    const QString path = m_dir.filePath(QStringLiteral("in%1").arg(++serial));
    return VelQtTest::writeFiles(path, files) ? path : QString();
}

void TestVelQPack::roundTrip()
{
    // Two folders, one of them nested, and bytes no text tool would keep.
    const Files first = cleanFolder();
    // The explicit length 7 is needed: without it the array would end at the first zero byte and
    // be empty.
    const Files second{{QStringLiteral("data/raw.bin"), QByteArray("\x00\x01\xff\r\n\x00z", 7)},
                       {QStringLiteral("data/deep/empty.txt"), QByteArray()}};
    const QString a = folder(first);
    const QString b = folder(second);
    const QString package = m_dir.filePath(QStringLiteral("round.data"));
    const ToolRun packed = runTool(kPack, {a, b, QStringLiteral("-o"), package});
    QVERIFY2(packed.exitCode == 0, packed.err.constData());
    QVERIFY2(packed.err.isEmpty(), packed.err.constData());
    QVERIFY(!QFile::exists(package + QStringLiteral(".partial")));

    // Sorted by name, whatever order the folders were walked in.
    const ToolRun listed = runTool(kPack, {QStringLiteral("--list"), package});
    QCOMPARE(listed.exitCode, 0);
    // The order ignores case: "images/dot.png" precedes "Main.json", while a plain byte comparison
    // would put the capital M first, even before "data".
    QCOMPARE(listLines(listed), (QStringList{"data/deep/empty.txt", "data/raw.bin", "images/dot.png", "Main.json",
                                             "style.json"}));

    // Neither "out" nor "nested" exists yet, so extraction has to create both levels.
    const QString out = m_dir.filePath(QStringLiteral("out/nested"));
    const ToolRun extracted = runTool(kPack, {QStringLiteral("--extract"), package, out});
    QVERIFY2(extracted.exitCode == 0, extracted.err.constData());
    Files expected = first;
    for (auto it = second.constBegin(); it != second.constEnd(); ++it)
        expected.insert(it.key(), it.value());
    // Comparing whole maps catches missing, changed and surplus files alike. The empty file still
    // counts, because its key must be present.
    QCOMPARE(filesBelow(out), expected);

    // The same inputs give the same bytes.
    const QString again = m_dir.filePath(QStringLiteral("again.data"));
    QCOMPARE(runTool(kPack, {a, b, QStringLiteral("-o"), again}).exitCode, 0);
    QCOMPARE(readAll(again), readAll(package));
}

void TestVelQPack::entriesAreDeflatedWithAFixedTime()
{
    Files files = cleanFolder();
    // One long run of a single byte compresses extremely well, which the size check at the end
    // relies on.
    files.insert(QStringLiteral("notes.txt"), QByteArray(4096, 'a'));
    const QString package = m_dir.filePath(QStringLiteral("deflated.data"));
    QCOMPARE(runTool(kPack, {folder(files), QStringLiteral("-o"), package}).exitCode, 0);

    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(package).constData(), ZIP_RDONLY, &error);
    QVERIFY(archive);
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    QCOMPARE(count, zip_int64_t(4));
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        QCOMPARE(zip_stat_index(archive, zip_uint64_t(i), 0, &stat), 0);
        // Holds for every entry, including the PNG, whose data is already compressed. The cast
        // gives QCOMPARE two operands of the same type.
        QCOMPARE(int(stat.comp_method), ZIP_CM_DEFLATE);
        // 2020-01-01, as a DOS time in the local zone.
        QCOMPARE(QDateTime::fromSecsSinceEpoch(stat.mtime).date(), QDate(2020, 1, 1));
    }
    zip_stat_t text;
    QCOMPARE(zip_stat(archive, "notes.txt", 0, &text), 0);
    // The method field alone doesn't show that data shrank, since deflate can also carry stored
    // blocks. Going from 4096 bytes to under 100 does.
    QVERIFY(text.comp_size < 100);
    zip_discard(archive);
}

void TestVelQPack::lintErrorsKeepTheOldPackage()
{
    Files files = cleanFolder();
    // The line breaks and indentation fix the expected position 3:14: on the third line, four
    // spaces, the brace, "type", the colon and a space fill columns 1 to 13, so the value's
    // opening quote is at column 14.
    files.insert(QStringLiteral("Broken.json"), "{\n  \"elements\": [\n    {\"type\": \"qtbuton\"}\n  ]\n}\n");
    const QString input = folder(files);
    const QString package = m_dir.filePath(QStringLiteral("kept.data"));
    // Puts a file at the output path beforehand, so the test can tell whether a failed run touches
    // it.
    QVERIFY(VelQtTest::writeFiles(m_dir.path(), Files{{QStringLiteral("kept.data"), "the old package"}}));

    const ToolRun run = runTool(kPack, {input, QStringLiteral("-o"), package});
    QCOMPARE(run.exitCode, 1);
    // Reported at the source file, not inside the package.
    QVERIFY2(run.errLines().contains(QDir(input).filePath(QStringLiteral("Broken.json"))
                                     + QStringLiteral(":3:14: error: 'qtbuton' is not a registered control type; the "
                                                      "node and its children are not built; did you mean "
                                                      "'qtbutton'? [unknown-type]")),
             run.err.constData());
    QCOMPARE(readAll(package), QByteArray("the old package"));
    QVERIFY(!QFile::exists(package + QStringLiteral(".partial")));
}

void TestVelQPack::noLintPacksAnyway()
{
    Files files = cleanFolder();
    // The same misspelt type that stops packing in lintErrorsKeepTheOldPackage(); here it must
    // pass without a message.
    files.insert(QStringLiteral("Broken.json"), R"({"elements": [{"type": "qtbuton"}]})");
    const QString package = m_dir.filePath(QStringLiteral("unlinted.data"));
    const ToolRun run = runTool(kPack, {QStringLiteral("--no-lint"), folder(files), QStringLiteral("-o"), package});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.err.isEmpty());
    QCOMPARE(listLines(runTool(kPack, {QStringLiteral("--list"), package})).size(), 4);
}

void TestVelQPack::caseClashIsRefused()
{
    // Lookups ignore case, so one of the two could never be found.
    const QString input = folder(Files{{QStringLiteral("a.json"), "{}"}, {QStringLiteral("A.JSON"), "{}"}});
    const QString package = m_dir.filePath(QStringLiteral("clash.data"));
    // With linting off, exit code 1 can't come from a lint error in these bare documents.
    const ToolRun run = runTool(kPack, {QStringLiteral("--no-lint"), input, QStringLiteral("-o"), package});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("have the same entry name"), run.err.constData());
    QVERIFY(!QFile::exists(package));
}

void TestVelQPack::extractRefusesEscapingNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("parent step") << QByteArray("../evil.txt");
    // Starts inside the folder but ends outside: the first ".." cancels "images", the second
    // leaves the root. Checking only the start of a name would miss it.
    QTest::newRow("parent step inside") << QByteArray("images/../../evil.txt");
    // Resolves to the output folder itself, not to a file in it.
    QTest::newRow("parent step at the end") << QByteArray("images/..");
    QTest::newRow("absolute") << QByteArray("/tmp/evil.txt");
    // On Windows this is relative to the current folder of drive C, so it is not absolute and yet
    // leaves the output folder.
    QTest::newRow("drive letter") << QByteArray("C:evil.txt");
    QTest::newRow("drive and root") << QByteArray("C:/evil.txt");
    // A backslash separates folders only on Windows, but the row expects refusal on every
    // platform.
    QTest::newRow("backslash") << QByteArray("images\\evil.txt");
    QTest::newRow("backslash parent step") << QByteArray("..\\evil.txt");
}

void TestVelQPack::extractRefusesEscapingNames()
{
    QFETCH(QByteArray, name);
    // The hostile entry comes after a harmless one: nothing at all is
    // written, not even the harmless one.
    VelQtTest::ZipBuilder zip;
    zip.addFile("style.json", "{}").addFile(name, "escaped");
    const QString package = m_dir.filePath(QStringLiteral("hostile.data"));
    QVERIFY(zip.write(package));

    QTemporaryDir scratch;
    // Two levels below scratch, so "../evil.txt" would land in scratch/a, where the final check
    // still finds it. For names that leave scratch altogether, such as "/tmp/evil.txt", the exit
    // code and message are the evidence.
    const QString out = QDir(scratch.path()).filePath(QStringLiteral("a/b"));
    const ToolRun run = runTool(kPack, {QStringLiteral("--extract"), package, out}, scratch.path());
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(name), run.err.constData());
    QVERIFY(filesBelow(scratch.path()).isEmpty());
}

// The rows fix the meaning of the exit codes: 2 for a command line that is incomplete or unknown,
// 1 for a well-formed one whose work fails, 0 for success.
void TestVelQPack::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("--help") << QStringList{"--help"} << 0;
    QTest::newRow("no output") << QStringList{"somewhere"} << 2;
    QTest::newRow("no folder") << QStringList{"-o", "x.data"} << 2;
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << 2;
    QTest::newRow("list without a package") << QStringList{"--list"} << 2;
    QTest::newRow("extract without a folder") << QStringList{"--extract", "x.data"} << 2;
    QTest::newRow("unreadable package") << QStringList{"--list", "/nonexistent/x.data"} << 1;
    QTest::newRow("missing folder") << QStringList{"/nonexistent/folder", "-o", "x.data"} << 1;
}

void TestVelQPack::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QTemporaryDir scratch;
    const ToolRun run = runTool(kPack, arguments, scratch.path());
    QCOMPARE(run.exitCode, exitCode);
    // Help is expected on standard output, complaints on standard error.
    if (exitCode == 0)
        QVERIFY(run.out.contains("usage: velqpack"));
    else
        QVERIFY(!run.err.isEmpty());
    // Nothing is left behind by a failure.
    QVERIFY(filesBelow(scratch.path()).isEmpty());
}

QTEST_MAIN(TestVelQPack)
#include "tst_velqpack.moc"
