// velqlint as a process: one broken document per category with its exact
// position, the demo package, --json, exit codes, severity options and
// --keys.

#include "toolrun.h"
#include "zipbuilder.h"

#include <QRegularExpression>
#include <QtTest>

using VelQtTest::runTool;
using VelQtTest::ToolRun;

namespace {

using Files = QMap<QString, QByteArray>;

// Both styles are used by kDocument, so the pair lints clean.
const QByteArray kStyleHead = "{\n"
                              "  \"style\": [\n"
                              "    {\"type\": 1, \"name\": \"bg\", \"drawImg\": false, \"clr\": \"ff202020\"},\n"
                              "    {\"type\": 2, \"name\": \"txt\", \"clr\": \"ffffffff\", \"size\": 12}";

// A style document whose line 5 (from column 5) is `entry`.
QByteArray styleWith(const QByteArray &entry)
{
    QByteArray text = kStyleHead;
    if (!entry.isEmpty())
        text += ",\n    " + entry;
    return text + "\n  ]\n}\n";
}

// A layout document whose line 5 (from column 7) is `child`.
QByteArray documentWith(const QByteArray &child)
{
    QByteArray text = "{\n"
                      "  \"elements\": [\n"
                      "    {\"type\": \"qtcontainer\", \"name\": \"panel\", \"w\": 200, \"h\": 100, \"style\": [[\"bg\", 0, "
                      "0]], \"child\": [\n"
                      "      {\"type\": \"qtlabel\", \"name\": \"title\", \"w\": 80, \"h\": 20, \"style\": [[\"txt\", 0, "
                      "0]], \"attr\": {\"text\": \"Hi\"}}";
    if (!child.isEmpty())
        text += ",\n      " + child;
    return text + "\n    ]}\n  ]\n}\n";
}

// A real, decodable 4 x 4 PNG, encoded in memory so that the tests need no image file on disk.
QByteArray pngBytes()
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The smallest folder the tests lint. With both arguments empty it gives no finding at all, so
// whatever a test sees comes from the node or the style entry it passed.
Files folderWith(const QByteArray &child, const QByteArray &styleEntry = QByteArray())
{
    return Files{{QStringLiteral("style.json"), styleWith(styleEntry)},
                 {QStringLiteral("doc.json"), documentWith(child)}};
}

} // namespace

// Each test runs the velqlint program as a process and reads its output and exit code. Inputs go
// below m_dir under a separate number or name, so no test depends on what another has left there.
class TestVelQLint : public QObject
{
    Q_OBJECT

private slots:
    void reportsEachCategoryAtItsPosition_data();
    void reportsEachCategoryAtItsPosition();
    void readsPackages();
    void tabStripKeysAreKnown();
    void imagesUsedFromFoldersAndPackages_data();
    void imagesUsedFromFoldersAndPackages();
    void whatCouldNotBeReadComesFirst_data();
    void whatCouldNotBeReadComesFirst();
    void unreadableInputs_data();
    void unreadableInputs();
    void demoPackageIsClean();
    void everySkinIsChecked_data();
    void everySkinIsChecked();
    void jsonOutput();
    void exitCodes_data();
    void exitCodes();
    void severityOptions_data();
    void severityOptions();
    void keysOfTheButton();
    void everyKeyThatKeysPrintsIsKnown();
    void keysReadOnlyBesideOthers();
    void referenceTables();

private:
    // Runs on a folder made from `files`; tests of packages and of options without an input call
    // runTool() directly.
    ToolRun lint(const Files &files, const QStringList &arguments);
    // Removed with everything in it when the test object is destroyed.
    QTemporaryDir m_dir;
};

// Writes `files` into a fresh folder below m_dir and lints it; the folder is
// the last argument but the documents named after it.
ToolRun TestVelQLint::lint(const Files &files, const QStringList &arguments)
{
    // Static, so the numbers run on through all tests and rows: the first call gets folder 1, the
    // next folder 2, and no run sees the files of an earlier one.
    static int serial = 0;
    const QString folder = m_dir.filePath(QString::number(++serial));
    // The default result has the exit code -1, which no test expects, so a failed write does not
    // look like a clean lint where the code is compared.
    if (!VelQtTest::writeFiles(folder, files))
        return ToolRun();
    QStringList args;
    QStringList documents;
    for (const QString &argument : arguments) {
        // Document names go behind the folder and everything else before it: "absent.json" gives
        // "velqlint <folder> absent.json", while "--error", "unknown-key" gives "velqlint --error
        // unknown-key <folder>". The option "--json" has no dot before "json" and so stays with
        // the options.
        if (argument.endsWith(QLatin1String(".json")))
            documents << argument;
        else
            args << argument;
    }
    ToolRun run = runTool(QStringLiteral(VELQLINT_PATH), args + QStringList{folder} + documents);
    // Diagnostics name files by the folder as given; the rows name them
    // relative to it.
    run.err.replace(QFile::encodeName(folder + QLatin1Char('/')), QByteArray());
    // This has to come after the replacement that includes the slash. "/tmp/x/1/doc.json:5:26"
    // becomes "doc.json:5:26", and only a message about the folder itself is left to become
    // "<folder>". The other way round, files would read "<folder>/doc.json". Standard output is
    // not rewritten, so JSON results keep the full path.
    run.err.replace(QFile::encodeName(folder), QByteArray("<folder>"));
    return run;
}

// Each row gives a fixture with one fault and the one line it has to cause, split into location,
// severity and category, plus a part of the message. The location is compared exactly, so a change
// to the fixture helpers or to a row's JSON moves the expected column.
void TestVelQLint::reportsEachCategoryAtItsPosition_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("severity");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("message");

    // Columns are counted by hand: line 5 of a document starts its child at
    // column 7, line 5 of a style document its entry at column 5.
    QTest::newRow("parse") << folderWith(R"({"type": "qtlabel",})") << QStringList() << "doc.json:5:26"
                           << "error"
                           << "parse"
                           << "object member name";
    Files crlf = folderWith(R"({"type": "qtlabel",})");
    crlf[QStringLiteral("doc.json")].replace("\n", "\r\n");
    QTest::newRow("parse, CRLF lines") << crlf << QStringList() << "doc.json:5:26"
                                       << "error"
                                       << "parse"
                                       << "object member name";
    // The position is that of the value, not of the key: the brace is at column 7, "type" begins
    // at 8 and "qtbuton" at 16.
    QTest::newRow("unknown-type") << folderWith(R"({"type": "qtbuton", "name": "b"})") << QStringList()
                                  << "doc.json:5:16"
                                  << "error"
                                  << "unknown-type"
                                  << "did you mean 'qtbutton'?";
    // For an unknown key the position is that of the key itself: the object of "attr" opens at
    // column 54 and "textt" begins at 55.
    QTest::newRow("unknown-key") << folderWith(R"({"type": "qtbutton", "w": 60, "h": 20, "attr": {"textt": "OK"}})")
                                 << QStringList() << "doc.json:5:55"
                                 << "warning"
                                 << "unknown-key"
                                 << "did you mean 'text'?";
    // The key "w" is at column 28, but the finding points at its value "wide" at 33.
    QTest::newRow("wrong-kind") << folderWith(R"({"type": "qtbutton", "w": "wide", "h": 20})") << QStringList()
                                << "doc.json:5:33"
                                << "error"
                                << "wrong-kind"
                                << "'w' is a string, but a number is read";
    QTest::newRow("wrong-kind of a node") << folderWith("5") << QStringList() << "doc.json:5:7"
                                          << "error"
                                          << "wrong-kind"
                                          << "element 1 of 'child' is a number, but an object is read";
    QTest::newRow("out-of-range")
        << folderWith(R"({"type": "qtlcdnumber", "w": 60, "h": 20, "attr": {"digitCount": 500}})") << QStringList()
        << "doc.json:5:72"
        << "warning"
        << "out-of-range"
        << "outside 0..99";
    QTest::newRow("missing-style")
        << folderWith(R"({"type": "qtcontainer", "w": 20, "h": 20, "style": [["nosuch", 0, 0]]})") << QStringList()
        << "doc.json:5:60"
        << "error"
        << "missing-style"
        << "skin style 'nosuch' is not defined";
    // "txt" exists, but as a text style, and the container's slot 0 takes a skin. The message has
    // to say so instead of only calling the name undefined.
    QTest::newRow("missing-style of the other kind")
        << folderWith(R"({"type": "qtcontainer", "w": 20, "h": 20, "style": [["txt", 0, 0]]})") << QStringList()
        << "doc.json:5:60"
        << "error"
        << "missing-style"
        << "there is a text style of that name";
    QTest::newRow("missing-image")
        << folderWith(R"({"type": "qtpicture", "w": 16, "h": 16, "attr": {"path": "images/none.png"}})")
        << QStringList() << "doc.json:5:64"
        << "error"
        << "missing-image"
        << "'images/none.png'";
    // The third element of a style entry is the slot, and the finding points at it: the entry
    // opens at column 56 and 99 stands at 66.
    QTest::newRow("unknown-slot") << folderWith(R"({"type": "qtslider", "w": 60, "h": 20, "style": [["bg", 0, 99]]})")
                                  << QStringList() << "doc.json:5:66"
                                  << "error"
                                  << "unknown-slot"
                                  << "qtslider has no style slot 99, so the entry changes nothing; its slots are 0, "
                                     "2, 4-7";
    QTest::newRow("unknown-slot below a wildcard")
        << folderWith(R"({"type": "qtscrollview", "w": 60, "h": 20, "style": [["bg", 0, -1]]})") << QStringList()
        << "doc.json:5:70"
        << "error"
        << "unknown-slot"
        << "its slots are every code from 0 on";
    // The digits before the first bad character are kept as the low digits of the number: "ff10g0"
    // stops after ff10 and reads as 0000ff10, which makes the alpha part zero.
    QTest::newRow("bad-colour in a document")
        << folderWith(R"({"type": "qtgroupbox", "w": 60, "h": 40, "attr": {"text": "T", "color": "ff10g0"}})")
        << QStringList() << "doc.json:5:79"
        << "error"
        << "bad-colour"
        << "'color' is 'ff10g0': reading stops at 'g', which is no hexadecimal digit, so it reads as 0000ff10";
    // The fault is in a node nested inside the child, so the column counts on through the list's
    // own keys. The two raw strings join into one line of the document.
    QTest::newRow("missing-image of a scroll bar")
        << folderWith(R"({"type": "qtlist", "w": 60, "h": 40, "child": [{"type": "qtscrollbar", "w": 8, )"
                      R"("attr": {"upicon": "images/none.png"}}]})")
        << QStringList() << "doc.json:5:105"
        << "error"
        << "missing-image"
        << "'images/none.png'";
    QTest::newRow("duplicate-name") << folderWith(R"({"type": "qtcontainer", "name": "title", "w": 10, "h": 10})")
                                    << QStringList() << "doc.json:5:39"
                                    << "warning"
                                    << "duplicate-name"
                                    << "named 'title' (line 4)";
    QTest::newRow("missing-pages") << folderWith(R"({"type": "qttab", "w": 60, "h": 20, "attr": {"pages": "book"}})")
                                   << QStringList() << "doc.json:5:61"
                                   << "warning"
                                   << "missing-pages"
                                   << "\"pages\" names 'book'";
    // The style rows pass no child, which leaves the layout clean. The entry begins at column 5,
    // so the value of "type" is at 14.
    QTest::newRow("style-type") << folderWith(QByteArray(), R"({"type": 3, "name": "odd"})") << QStringList()
                                << "style.json:5:14"
                                << "warning"
                                << "style-type"
                                << "has the type 3";
    QTest::newRow("duplicate-style") << folderWith(QByteArray(), R"({"type": 1, "name": "bg", "clr": "ff000000"})")
                                     << QStringList() << "style.json:5:25"
                                     << "warning"
                                     << "duplicate-style"
                                     << "first definition (line 3) wins";
    // "big" is used by nothing, so this row may also cause an unused-style note, as may other rows
    // that add a style. The test accepts notes beside the expected line.
    QTest::newRow("wrong-kind in a style") << folderWith(QByteArray(), R"({"type": 2, "name": "big", "size": "12"})")
                                           << QStringList() << "style.json:5:40"
                                           << "error"
                                           << "wrong-kind"
                                           << "'size' is a string";
    QTest::newRow("unknown-key in a style")
        << folderWith(QByteArray(), R"({"type": 1, "name": "bg2", "colr": "ff000000"})") << QStringList()
        << "style.json:5:32"
        << "warning"
        << "unknown-key"
        << "did you mean 'clr'?";
    QTest::newRow("missing-image of a style")
        << folderWith(QByteArray(), R"({"type": 1, "name": "pic", "img": "images/none.png"})") << QStringList()
        << "style.json:5:39"
        << "error"
        << "missing-image"
        << "'images/none.png'";
    QTest::newRow("bad-colour in a style")
        << folderWith(QByteArray(), R"({"type": 1, "name": "track", "drawImg": false, "clr": "ff2f6bgf"})")
        << QStringList() << "style.json:5:59"
        << "error"
        << "bad-colour"
        << "'clr' is 'ff2f6bgf': reading stops at 'g', which is no hexadecimal digit, so it reads as 00ff2f6b";
    // The first character of "white" is no hexadecimal digit, so nothing is read and the colour is
    // zero. Unlike the row above, the message names no digit at which reading stopped.
    QTest::newRow("bad-colour without digits")
        << folderWith(QByteArray(), R"({"type": 1, "name": "track", "drawImg": false, "clr": "white"})")
        << QStringList() << "style.json:5:59"
        << "error"
        << "bad-colour"
        << "'clr' is 'white', which has no hexadecimal digit; it reads as 00000000";
    // Ten digits are more than the eight of an alpha, red, green and blue colour. The result
    // expected is ffffffff and not the first or last eight digits.
    QTest::newRow("bad-colour too long")
        << folderWith(QByteArray(), R"({"type": 1, "name": "track", "drawImg": false, "clr": "ff2f6b0000"})")
        << QStringList() << "style.json:5:59"
        << "error"
        << "bad-colour"
        << "more than 8 hexadecimal digits; it reads as ffffffff";
    // The colour itself is well formed; what is missing is "drawImg": false, so the finding points
    // at the key "clr" at column 34 and not at its value.
    QTest::newRow("unpainted-fill") << folderWith(QByteArray(), R"({"type": 1, "name": "track", "clr": "ff2f6b00"})")
                                    << QStringList() << "style.json:5:34"
                                    << "warning"
                                    << "unpainted-fill"
                                    << "skin style 'track' paints nothing: without \"drawImg\": false";
    QTest::newRow("unused-style") << folderWith(QByteArray(), R"({"type": 1, "name": "spare", "drawImg": false, "clr": "ff000000"})")
                                  << QStringList() << "style.json:5:25"
                                  << "note"
                                  << "unused-style"
                                  << "skin style 'spare' is not used";
    Files withImage = folderWith(QByteArray());
    // A finding about a whole image has no line or column, so its location is just the file's path
    // below the folder.
    withImage.insert(QStringLiteral("images/extra.png"), pngBytes());
    QTest::newRow("unused-image") << withImage << QStringList() << "images/extra.png"
                                  << "note"
                                  << "unused-image"
                                  << "'images/extra.png' is not used";
    // The name is passed as an argument, which lint() puts behind the folder, asking for one
    // document that the folder does not hold.
    QTest::newRow("missing-document") << folderWith(QByteArray()) << QStringList{"absent.json"} << "absent.json"
                                      << "error"
                                      << "missing-document"
                                      << "no document 'absent.json'";
}

void TestVelQLint::reportsEachCategoryAtItsPosition()
{
    QFETCH(Files, files);
    QFETCH(QStringList, arguments);
    QFETCH(QString, location);
    QFETCH(QString, severity);
    QFETCH(QString, category);
    QFETCH(QString, message);

    const ToolRun run = lint(files, arguments);
    QVERIFY(run.finished);
    // Location and severity are joined into the exact start of the line, so "doc.json:5:2" cannot
    // match a line that says "doc.json:5:26".
    const QString prefix = location + QStringLiteral(": ") + severity + QStringLiteral(": ");
    const QString suffix = QStringLiteral(" [") + category + QLatin1Char(']');
    int found = 0;
    for (const QString &line : run.errLines()) {
        QVERIFY2(VelQtTest::isDiagnosticLine(line), qPrintable(line));
        if (line.startsWith(prefix) && line.endsWith(suffix)) {
            QVERIFY2(line.contains(message), qPrintable(line));
            ++found;
            continue;
        }
        // The fixture is clean but for the fault; notes may come with it.
        QVERIFY2(line.contains(QLatin1String(": note: ")), qPrintable(line));
    }
    // Exactly one match is wanted: none means the fault was missed, two that it was reported
    // twice. The whole error output is shown on failure.
    QVERIFY2(found == 1, run.err.constData());
    // The exit code follows the worst severity found: 2 for an error, 1 for a warning and 0 when
    // there are only notes.
    QCOMPARE(run.exitCode, severity == QLatin1String("error") ? 2 : severity == QLatin1String("warning") ? 1 : 0);
}

void TestVelQLint::tabStripKeysAreKnown()
{
    // Pages named by a control of the document, before or after the strip,
    // and items with their keys: nothing to say.
    for (const QByteArray &book : {QByteArray("panel"), QByteArray("later")}) {
        // The child text holds two nodes, the tab strip and then the container "later". "panel" is
        // the container around both and so comes before the strip, while "later" comes after it,
        // which shows that names are gathered from the whole document first.
        const ToolRun run = lint(folderWith(R"({"type": "qttab", "w": 60, "h": 20, "attr": {"pages": ")" + book
                                            + R"(", "items": [{"text": "General", "icon": ""}]}},)"
                                              R"( {"type": "qtcontainer", "name": "later", "w": 10, "h": 10})"),
                                 QStringList());
        QVERIFY(run.finished);
        QVERIFY2(run.err.isEmpty(), run.err.constData());
        QCOMPARE(run.exitCode, 0);
    }
}

// The same fault as in the folder test, read from a package: the position stays 5:16, and the file
// is given as the package's path with the entry's name in brackets. The full list of lines is
// compared, so nothing else may be reported.
void TestVelQLint::readsPackages()
{
    VelQtTest::ZipBuilder zip;
    zip.addFile("style.json", styleWith(QByteArray()))
        .addFile("doc.json", documentWith(R"({"type": "qtbuton", "name": "b"})"));
    const QString package = m_dir.filePath(QStringLiteral("pkg.data"));
    QVERIFY(zip.write(package));
    const ToolRun run = runTool(QStringLiteral(VELQLINT_PATH), {package});
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.errLines(), QStringList{package + QStringLiteral("(doc.json):5:16: error: 'qtbuton' is not a registered "
                                                                  "control type; the node and its children are not "
                                                                  "built; did you mean 'qtbutton'? [unknown-type]")});
}

// The expected lines depend on both columns: the form of the input decides how files are written,
// and the picture's name decides which second image is left unused.
void TestVelQLint::imagesUsedFromFoldersAndPackages_data()
{
    QTest::addColumn<bool>("packaged");
    QTest::addColumn<QByteArray>("picture"); // the name a qtpicture asks for

    // A style's image below images/, a picture at the root; the bare name
    // of a file below images/ is found there only on disk.
    QTest::newRow("folder") << false << QByteArray("logo.png");
    QTest::newRow("folder, found below images/") << false << QByteArray("icon.png");
    QTest::newRow("package") << true << QByteArray("logo.png");
}

void TestVelQLint::imagesUsedFromFoldersAndPackages()
{
    QFETCH(bool, packaged);
    QFETCH(QByteArray, picture);

    // The container uses the added skin "caption", which in turn names images/caption.png, so that
    // image is reached only through a style. The picture on the next line names its image
    // directly.
    Files files = folderWith(R"({"type": "qtcontainer", "w": 16, "h": 16, "style": [["caption", 0, 0]]},
      {"type": "qtpicture", "w": 4, "h": 4, "attr": {"path": ")" + picture + R"("}})",
                             R"({"type": 1, "name": "caption", "img": "images/caption.png"})");
    files.insert(QStringLiteral("images/caption.png"), pngBytes());
    files.insert(QStringLiteral("logo.png"), pngBytes());
    files.insert(QStringLiteral("images/icon.png"), pngBytes());
    // No node and no style names this one, so it is reported in every row.
    files.insert(QStringLiteral("images/spare.png"), pngBytes());

    ToolRun run;
    if (packaged) {
        VelQtTest::ZipBuilder zip;
        for (auto it = files.constBegin(); it != files.constEnd(); ++it)
            zip.addFile(it.key().toUtf8(), it.value());
        // The row's name is part of the file name, so packaged rows do not share an archive.
        const QString package = m_dir.filePath(QStringLiteral("images-%1.data").arg(QTest::currentDataTag()));
        QVERIFY(zip.write(package));
        run = runTool(QStringLiteral(VELQLINT_PATH), {package});
        // lint() is not used for packages, so the path, which differs from run to run, is replaced
        // here.
        run.err.replace(QFile::encodeName(package), QByteArray("<package>"));
    } else {
        run = lint(files, QStringList());
    }
    QCOMPARE(run.exitCode, 0);
    // Only the images nothing names are unused.
    QStringList unused{QStringLiteral("images/spare.png")};
    // When the picture asks for icon.png, it finds images/icon.png and logo.png is left over; when
    // it asks for logo.png, it is the other way round.
    unused << (picture == "icon.png" ? QStringLiteral("logo.png") : QStringLiteral("images/icon.png"));
    // The lines are compared in order, and findings about images are expected in the order of
    // their names: "images/icon.png" before "images/spare.png", and that before "logo.png".
    unused.sort();
    QStringList expected;
    for (const QString &image : unused) {
        const QString file = packaged ? QStringLiteral("<package>(%1)").arg(image) : image;
        expected << QStringLiteral("%1: note: image '%2' is not used by any document or style (code may still load "
                                   "it) [unused-image]")
                        .arg(file, image);
    }
    QCOMPARE(run.errLines(), expected);
}

// Each row lists the complete output in its order. Findings that rest on something unreadable are
// not given one by one: a single note per category says how many were held back and why.
void TestVelQLint::whatCouldNotBeReadComesFirst_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<QStringList>("lines");

    // kDocument's two styles are used, and only it names the image: what
    // cannot be read is a cause, what it might use is no finding.
    Files layout = folderWith(R"({"type": "qtlabel",})");
    // A second layout that does parse. Its fault still has to be reported, after the broken
    // document and the notes about it. The document is one line, with "qtbuton" at column 24.
    layout.insert(QStringLiteral("other.json"), R"({"elements": [{"type": "qtbuton"}]})");
    layout.insert(QStringLiteral("images/extra.png"), pngBytes());
    QTest::newRow("a layout document does not parse")
        << layout
        << QStringList{"doc.json:5:26: error: Missing '}' or object member name [parse]",
                       "<folder>: note: 2 unused-style findings held back: 'doc.json' could not be read, and it may "
                       "use them [unused-style]",
                       "<folder>: note: 1 unused-image finding held back: 'doc.json' could not be read, and it may "
                       "use them [unused-image]",
                       "other.json:1:24: error: 'qtbuton' is not a registered control type; the node and its "
                       "children are not built; did you mean 'qtbutton'? [unknown-type]"};

    Files style = folderWith(R"({"type": "qtbuton"})");
    style[QStringLiteral("style.json")] = "{\"style\": [\n  {\"type\": 1, \"name\": \"bg\"\n  {\"type\": 2}]}\n";
    style.insert(QStringLiteral("images/extra.png"), pngBytes());
    QTest::newRow("style.json does not parse")
        << style
        << QStringList{"style.json:3:3: error: Missing ',' or '}' in object declaration [parse]",
                       "style.json: note: 2 missing-style findings held back: style.json does not parse, so no style "
                       "is defined [missing-style]",
                       "<folder>: note: 1 unused-image finding held back: 'style.json' could not be read, and it may "
                       "use them [unused-image]",
                       "doc.json:5:16: error: 'qtbuton' is not a registered control type; the node and its children "
                       "are not built; did you mean 'qtbutton'? [unknown-type]"};

    Files noStyle = folderWith(QByteArray());
    // Without the file the error belongs to the folder as a whole. There are no images in this
    // row, so only the missing-style findings are held back.
    noStyle.remove(QStringLiteral("style.json"));
    QTest::newRow("no style.json")
        << noStyle
        << QStringList{"<folder>: error: the folder has no style.json, so every style lookup fails [missing-document]",
                       "<folder>: note: 2 missing-style findings held back: there is no style.json, so no style is "
                       "defined [missing-style]"};
}

void TestVelQLint::whatCouldNotBeReadComesFirst()
{
    QFETCH(Files, files);
    QFETCH(QStringList, lines);

    const ToolRun run = lint(files, QStringList());
    // The whole list is compared, so the order counts: the cause first, then what was held back
    // because of it, then findings in the documents that could be read.
    QCOMPARE(run.errLines(), lines);
    QCOMPARE(run.exitCode, 2);
}

// Empty `bytes` means that no file is written, so the "missing" row names a path that does not
// exist. The other row starts with the letters of a zip signature, but is no archive.
void TestVelQLint::unreadableInputs_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("not a package") << QByteArray("PK but not really") << "neither a folder nor a readable package";
    QTest::newRow("missing") << QByteArray() << "does not exist";
}

void TestVelQLint::unreadableInputs()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const QString input = m_dir.filePath(QStringLiteral("input-%1.data").arg(QTest::currentDataTag()));
    // The file name is taken from `input` again, so the file lands at the very path passed to the
    // tool.
    if (!bytes.isEmpty())
        QVERIFY(VelQtTest::writeFiles(m_dir.path(), Files{{QFileInfo(input).fileName(), bytes}}));
    const ToolRun run = runTool(QStringLiteral(VELQLINT_PATH), {input});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(message.toUtf8()), run.err.constData());
}

// Notes are accepted here, but only unused-image notes for the listed icons, with or without
// "@2x". Any other line fails, so a new icon that only the demo's code loads has to be added to
// the pattern.
void TestVelQLint::demoPackageIsClean()
{
    const ToolRun run = runTool(QStringLiteral(VELQLINT_PATH), {QStringLiteral(VELQ_PACKAGE_FILE)});
    for (const QString &line : run.errLines()) {
        QVERIFY2(VelQtTest::isDiagnosticLine(line), qPrintable(line));
        // The list icons are loaded by the demo's code, not by a document;
        // the 2x variants of the images documents name count as used, and so
        // do the dark skin's images.
        QVERIFY2(line.endsWith(QLatin1String("[unused-image]")), qPrintable(line));
        static const QRegularExpression codeLoaded(
            QStringLiteral("'images/(folder|rar|pic|disk|paused)(@2x)?\\.png'"));
        QVERIFY2(codeLoaded.match(line).hasMatch(), qPrintable(line));
    }
    QCOMPARE(run.exitCode, 0);
}

void TestVelQLint::everySkinIsChecked_data()
{
    QTest::addColumn<QByteArray>("darkSkin"); // style-dark.json
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("exitCode");

    const QByteArray bg = R"({"type": 1, "name": "bg", "drawImg": false, "clr": "ff000000"})";
    const QByteArray txt = R"({"type": 2, "name": "txt", "clr": "ffffffff"})";
    const QByteArray caption = R"({"type": 1, "name": "caption", "img": "images/dark/caption.png"})";
    // With this key, an image that a document names under images/ is also looked for under
    // images/dark, so images/icon.png leads to images/dark/icon.png as well.
    const QByteArray folder = R"("imageFolder": "images/dark", )";
    QTest::newRow("complete") << "{" + folder + R"("style": [)" + bg + ", " + txt + ", " + caption + "]}"
                              << QStringList() << 0;
    QTest::newRow("a style missing") << "{" + folder + R"("style": [)" + bg + ", " + caption + "]}"
                                     << QStringList{"doc.json:4:73: error: text style 'txt' is not defined in "
                                                    "style-dark.json [missing-style]"}
                                     << 2;
    // Without the folder the icon the document names has no dark image, so
    // the dark one is unused.
    QTest::newRow("no image folder")
        << R"({"style": [)" + bg + ", " + txt + ", " + caption + "]}"
        << QStringList{"images/dark/icon.png: note: image 'images/dark/icon.png' is not used by any document or "
                       "style (code may still load it) [unused-image]"}
        << 0;
    // The repeated "bg" begins at column 219 of the only line, and its name stands 20 characters
    // further on, at 239.
    QTest::newRow("its own findings") << "{" + folder + R"("style": [)" + bg + ", " + txt + ", " + caption + ", "
                                             + bg + "]}"
                                      << QStringList{"style-dark.json:1:239: warning: skin style 'bg' is defined "
                                                     "again; the first definition (line 1) wins and this one is "
                                                     "ignored [duplicate-style]"}
                                      << 1;
}

// Each top-level style*.json with a "style" array is a skin: every layout
// is checked against it, and what it names or reaches through its image
// folder is used.
void TestVelQLint::everySkinIsChecked()
{
    QFETCH(QByteArray, darkSkin);
    QFETCH(QStringList, expected);
    QFETCH(int, exitCode);

    // The layout uses "bg", "txt" and "caption", so a complete skin has to define all three. The
    // picture names images/icon.png directly and not through a style.
    Files files = folderWith(R"({"type": "qtcontainer", "w": 16, "h": 16, "style": [["caption", 0, 0]]},
      {"type": "qtpicture", "w": 4, "h": 4, "attr": {"path": "images/icon.png"}})",
                             R"({"type": 1, "name": "caption", "img": "images/caption.png"})");
    files.insert(QStringLiteral("style-dark.json"), darkSkin);
    // Two light images and their dark counterparts. The light ones are named by style.json and by
    // the layout, so only the dark ones can become unused, depending on the row.
    for (const char *image : {"images/caption.png", "images/icon.png", "images/dark/caption.png",
                              "images/dark/icon.png"})
        files.insert(QLatin1String(image), pngBytes());
    const ToolRun run = lint(files, QStringList());
    QCOMPARE(run.errLines(), expected);
    QCOMPARE(run.exitCode, exitCode);
}

// One node with an error and a warning. With --json the findings go to standard output, and
// standard error has to stay empty.
void TestVelQLint::jsonOutput()
{
    const Files files =
        folderWith(R"({"type": "qtbutton", "w": "wide", "h": 20, "attr": {"textt": "OK"}})");
    const ToolRun run = lint(files, {QStringLiteral("--json")});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.isEmpty(), run.err.constData());

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.out, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonObject root = document.object();
    QCOMPARE(root.value(QLatin1String("errors")).toInt(), 1);
    QCOMPARE(root.value(QLatin1String("warnings")).toInt(), 1);
    QCOMPARE(root.value(QLatin1String("notes")).toInt(), 0);
    const QJsonArray diagnostics = root.value(QLatin1String("diagnostics")).toArray();
    // Checked before the entries are taken out. They are expected in document order: "wide" at
    // column 33, then "textt" at 59.
    QCOMPARE(diagnostics.size(), 2);
    const QJsonObject first = diagnostics.at(0).toObject();
    // Only the end of the path is compared, because lint() shortens paths in the error output and
    // not in this one.
    QVERIFY(first.value(QLatin1String("file")).toString().endsWith(QLatin1String("/doc.json")));
    QCOMPARE(first.value(QLatin1String("line")).toInt(), 5);
    QCOMPARE(first.value(QLatin1String("column")).toInt(), 33);
    QCOMPARE(first.value(QLatin1String("severity")).toString(), QStringLiteral("error"));
    QCOMPARE(first.value(QLatin1String("category")).toString(), QStringLiteral("wrong-kind"));
    const QJsonObject second = diagnostics.at(1).toObject();
    QCOMPARE(second.value(QLatin1String("column")).toInt(), 59);
    QCOMPARE(second.value(QLatin1String("category")).toString(), QStringLiteral("unknown-key"));
    QVERIFY(second.value(QLatin1String("message")).toString().contains(QLatin1String("'textt'")));
}

// One row for each outcome. A wrong command line gives 2 just as an error in a document does, so
// the exit code alone does not tell them apart.
void TestVelQLint::exitCodes_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");

    // This skin is used by nothing, which is only a note, and notes leave the exit code at 0.
    Files notesOnly = folderWith(QByteArray(), R"({"type": 1, "name": "spare"})");
    QTest::newRow("clean") << folderWith(QByteArray()) << QStringList() << 0;
    QTest::newRow("notes only") << notesOnly << QStringList() << 0;
    QTest::newRow("warnings only") << folderWith(R"({"type": "qtcontainer", "color": 1})") << QStringList() << 1;
    QTest::newRow("an error") << folderWith(R"({"type": "nothing"})") << QStringList() << 2;
    QTest::newRow("an unknown option") << folderWith(QByteArray()) << QStringList{"--frobnicate"} << 2;
    // lint() puts the folder right behind the options, so here it stands where the list of
    // categories would be.
    QTest::newRow("a missing argument") << folderWith(QByteArray()) << QStringList{"--disable"} << 2;
}

void TestVelQLint::exitCodes()
{
    QFETCH(Files, files);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);

    const ToolRun run = lint(files, arguments);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, exitCode);
}

// An unknown key is a warning by default and a wrong kind an error, so each option is tried on a
// finding whose severity it changes. An empty `severity` means that no diagnostic line is
// expected.
void TestVelQLint::severityOptions_data()
{
    QTest::addColumn<QByteArray>("child");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("severity");

    const QByteArray unknownKey = R"({"type": "qtcontainer", "color": 1})";
    const QByteArray wrongKind = R"({"type": "qtcontainer", "w": "wide"})";
    QTest::newRow("default") << unknownKey << QStringList() << 1 << "warning";
    QTest::newRow("--disable") << unknownKey << QStringList{"--disable", "unknown-key"} << 0 << QString();
    // Categories are separated by commas. "parse" does not occur in this fixture, so the row also
    // shows that naming a category without findings does no harm.
    QTest::newRow("--disable, a list") << wrongKind << QStringList{"--disable", "parse,wrong-kind"} << 0 << QString();
    QTest::newRow("--error") << unknownKey << QStringList{"--error", "unknown-key"} << 2 << "error";
    QTest::newRow("--warning") << wrongKind << QStringList{"--warning", "wrong-kind"} << 1 << "warning";
    // "unknown-keys" is no category; the right name is "unknown-key". The tool is expected to
    // refuse the command line and return 2 without reporting a finding.
    QTest::newRow("an unknown category") << unknownKey << QStringList{"--error", "unknown-keys"} << 2 << QString();
}

void TestVelQLint::severityOptions()
{
    QFETCH(QByteArray, child);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, severity);

    const ToolRun run = lint(folderWith(child), arguments);
    QCOMPARE(run.exitCode, exitCode);
    const QStringList lines = run.errLines();
    if (severity.isEmpty()) {
        // Nothing reported, or only the complaint about the command line.
        for (const QString &line : lines)
            QVERIFY2(!VelQtTest::isDiagnosticLine(line), qPrintable(line));
        return;
    }
    // Each of these fixtures causes a single finding, so changing its severity must neither add a
    // line nor drop it.
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith(QStringLiteral("doc.json:5:") ) && lines.first().contains(QStringLiteral(": %1: ").arg(severity)),
             qPrintable(lines.first()));
}

void TestVelQLint::keysOfTheButton()
{
    const ToolRun run = runTool(QStringLiteral(VELQLINT_PATH), {QStringLiteral("--keys"), QStringLiteral("qtbutton")});
    QCOMPARE(run.exitCode, 0);
    QStringList keys = QString::fromUtf8(run.out).split(QLatin1Char('\n'));
    keys.removeAll(QString());
    // The pattern needs the dot, so the plain key "attr" is left out and only the keys inside it
    // remain.
    QStringList attrKeys = keys.filter(QRegularExpression(QStringLiteral("^attr\\.")));
    // Sorted to match the list below, so the order in which the tool prints its keys does not
    // matter. The comparison is exact: a button that reads a new attribute needs it added there.
    attrKeys.sort();
    // The button's own keys.
    QCOMPARE(attrKeys, (QStringList{"attr.hasIcon", "attr.hotIconPath", "attr.iconHor", "attr.iconPath",
                                    "attr.iconVer", "attr.iconX", "attr.iconY", "attr.showText", "attr.text",
                                    "attr.txtX", "attr.txtY"}));
    // Those of every control and of the builder.
    for (const char *common : {"type", "name", "tooltip", "accessibleName", "accessibleDescription", "visibility",
                               "enable", "layout", "x", "y", "w", "h", "style", "attr", "child", "layout.type",
                               "layout.x", "layout.r", "layout.hor"})
        QVERIFY2(keys.contains(QLatin1String(common)), common);

    // For a type that is not registered the tool returns 2 and prints no keys, so a script reading
    // its output does not get a partial list.
    const ToolRun unknown = runTool(QStringLiteral(VELQLINT_PATH), {QStringLiteral("--keys"), QStringLiteral("qtbuton")});
    QCOMPARE(unknown.exitCode, 2);
    QVERIFY(unknown.out.isEmpty());
}

void TestVelQLint::everyKeyThatKeysPrintsIsKnown()
{
    // --keys and the unknown-key check come from the same reads, so nodes
    // that hold every key --keys prints have no unknown key. The layout
    // object goes into a node of its own: with it, "x" and "y" of the node
    // are rightly unread.
    for (const QString &type : {QStringLiteral("qtbutton"), QStringLiteral("qtdatagrid"), QStringLiteral("qtswitch")}) {
        const ToolRun keys = runTool(QStringLiteral(VELQLINT_PATH), {QStringLiteral("--keys"), type});
        QCOMPARE(keys.exitCode, 0);
        // The type is set here and skipped in the loop below; the placeholder number would
        // otherwise overwrite it and the node would no longer be a control of this type.
        QJsonObject node{{QStringLiteral("type"), type}};
        QJsonObject attr;
        QJsonObject layout;
        // Printed keys carry their object as a prefix, which is cut off again: "attr.text" becomes
        // "text" in `attr` and "layout.r" becomes "r" in `layout`. The plain "attr" and "layout"
        // are skipped because the objects themselves are put into the nodes afterwards.
        for (const QString &key : QString::fromUtf8(keys.out).split(QLatin1Char('\n'))) {
            if (key.startsWith(QLatin1String("attr.")))
                attr.insert(key.mid(5), 1);
            else if (key.startsWith(QLatin1String("layout.")))
                layout.insert(key.mid(7), 0);
            else if (!key.isEmpty() && key != QLatin1String("type") && key != QLatin1String("attr")
                     && key != QLatin1String("layout"))
                node.insert(key, 1);
        }
        // If the tool printed no such keys, the nodes would be almost empty and the check for
        // unknown keys would prove nothing.
        QVERIFY(!attr.isEmpty() && !layout.isEmpty());
        node.insert(QStringLiteral("attr"), attr);
        const QJsonObject placed{{QStringLiteral("type"), type}, {QStringLiteral("layout"), layout}};
        // Two nodes joined by a comma, which folderWith() pastes in as two children of the
        // container.
        const QByteArray children = QJsonDocument(node).toJson(QJsonDocument::Compact) + ",\n"
            + QJsonDocument(placed).toJson(QJsonDocument::Compact);
        // Every key got a number whatever kind it is read as, so findings about the values are
        // expected and switched off. Only unknown-key matters below, so findings of other
        // categories may still appear.
        const ToolRun run = lint(folderWith(children), {QStringLiteral("--disable"),
                                                        QStringLiteral("wrong-kind,out-of-range,missing-image")});
        QVERIFY2(!run.err.contains("[unknown-key]"), run.err.constData());
    }
}

void TestVelQLint::keysReadOnlyBesideOthers()
{
    // A group box reads its other keys only beside a title: the probe
    // gives the title, and finds them.
    const ToolRun run = runTool(QStringLiteral(VELQLINT_PATH), {QStringLiteral("--keys"), QStringLiteral("qtgroupbox")});
    QCOMPARE(run.exitCode, 0);
    const QStringList keys = QString::fromUtf8(run.out).split(QLatin1Char('\n'));
    // Only these keys have to be present; the group box may print others too.
    for (const char *key : {"attr.text", "attr.size", "attr.color", "attr.showText"})
        QVERIFY2(keys.contains(QLatin1String(key)), key);
}

void TestVelQLint::referenceTables()
{
    const ToolRun run = runTool(QStringLiteral(VELQLINT_PATH), {QStringLiteral("--reference")});
    QCOMPARE(run.exitCode, 0);
    const QString text = QString::fromUtf8(run.out);
    // The section of one type: from its heading to the next.
    const auto section = [&text](const QString &type) {
        // The heading holds the type twice, in the anchor and in quotes, and arg() fills in both
        // places. For "qtbutton" it is looked up with the anchor "type-qtbutton", so a mention of
        // the type elsewhere in the text is not taken for its section.
        const QString heading = QStringLiteral("#### <a id=\"type-%1\"></a>\"%1\"").arg(type);
        const int start = text.indexOf(heading);
        if (start < 0)
            return QString();
        // The search starts behind this heading and looks for the next one. The last section has
        // none after it, and the length -1 then makes mid() take the rest of the text.
        const int end = text.indexOf(QStringLiteral("\n#### "), start + heading.size());
        return text.mid(start, end < 0 ? -1 : end - start);
    };

    // Every name a document can use is in the index, aliases under their
    // control.
    for (const char *row : {"| [\"qtbutton\"](#type-qtbutton) | \"button\" | `VelQtLib::VelQPushButton` | `QPushButton` |",
                            "| [\"qtspinbox\"](#type-qtspinbox) | \"dnumedit\", \"spinbox\" |",
                            "| [\"canvas\"](#type-canvas) | — |"})
        QVERIFY2(text.contains(QString::fromUtf8(row)), row);

    const QString button = section(QStringLiteral("qtbutton"));
    // An unknown type gives an empty section, which would satisfy the check further down that the
    // button does not take a scroll bar. This makes sure that there is a text to look at.
    QVERIFY(!button.isEmpty());
    // The four looks of the background and of the text.
    for (const char *row : {"| 0 | skin | background | normal | 1, 2, 3 |", "| 3 | skin | background | disabled | — |",
                            "| 4 | text | text | normal | 5, 6, 7 |"})
        QVERIFY2(button.contains(QString::fromUtf8(row)), row);
    // Defaults the button really has, each shown in its picture.
    for (const char *row : {"| \"hasIcon\" | boolean | `true` |", "| \"txtX\" | number | `0` |"})
        QVERIFY2(button.contains(QString::fromUtf8(row)), row);

    // A check box has an icon without "iconPath": an empty one is no default.
    QVERIFY(section(QStringLiteral("qtcheckbox")).contains(QString::fromUtf8("| \"iconPath\" | string | — |")));
    // The tab strip reads "showText" into a 0 it drops when the key is
    // absent, and shows text by default: 0 must not be given as the default.
    QVERIFY(section(QStringLiteral("qttab")).contains(QString::fromUtf8("| \"showText\" | number | — |")));

    // Scroll-bar children: "h" is read only for a horizontal bar.
    const QString bar = section(QStringLiteral("qtscrollbar"));
    // These are only the beginnings of the rows for the keys, so their later columns are not
    // tested. The slot row is compared in full.
    for (const char *row : {"| \"h\" | number |", "| \"w\" | number |", "| \"hor\" | boolean |",
                            "| 10 | skin | thumb | normal | 11, 12, 13 |"})
        QVERIFY2(bar.contains(QString::fromUtf8(row)), row);
    QVERIFY(section(QStringLiteral("qtlist")).contains(QLatin1String("Takes [\"qtscrollbar\"]")));
    // The counterpart of the check on the list: the sentence about scroll-bar children must not
    // turn up for a control that does not take them.
    QVERIFY(!button.contains(QLatin1String("Takes [\"qtscrollbar\"]")));

    // Style entries come with their defaults.
    for (const char *row : {"| \"borderSize\" | number | `1` |", "| \"ver\" | number | `1` |",
                            "| \"drawImg\" | boolean | `true` |"})
        QVERIFY2(text.contains(QString::fromUtf8(row)), row);
}

QTEST_MAIN(TestVelQLint)
#include "tst_velqlint.moc"
