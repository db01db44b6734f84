// The previewer as a process: screenshots, --check, the command line, and
// auto-reload followed through its --report lines.

#include "previewprocess.h"
#include "zipbuilder.h"

#include <QtTest>

using namespace VelQtTest;

namespace {

// Documents refer to these styles by name. The tests lean on both the count and the colours: "3
// unused-style findings" below is this array's length, and the two clr values are the same numbers
// as kBlue and kRed. The style "pic" paints images/dot.png, which writeFolder() creates.
const QByteArray kStyle = R"({"style": [
    {"type": 1, "name": "blue", "drawImg": false, "clr": "ff2040c0"},
    {"type": 1, "name": "red", "drawImg": false, "clr": "ffe02020"},
    {"type": 1, "name": "pic", "img": "images/dot.png"}
]})";

// A 120 x 90 host: "box" at 10,20 30x40; "pic" 20x10 anchored 5 px from the
// bottom-right corner, painted with an image from images/.
const QByteArray kPlainDocument = R"({"elements": [
  {"type": "container", "name": "root", "layout": {"type": 1}, "style": [["blue", 0, 0]], "child": [
    {"type": "qtcontainer", "name": "box", "x": 10, "y": 20, "w": 30, "h": 40, "style": [["red", 0, 0]]},
    {"type": "qtcontainer", "name": "pic", "layout": {"hor": 2, "ver": 2, "x": 5, "y": 5}, "w": 20, "h": 10,
     "style": [["pic", 0, 0]]}]}]})";

// The same tree as kPlainDocument, with window keys on top. Its own w and h win over --size: run
// with 120x90 it still comes out at 150 x 100, and the anchored "pic" moves with the corner.
const QByteArray kWindowDocument = R"({"w": 150, "h": 100, "drag": false, "elements": [
  {"type": "container", "name": "root", "layout": {"type": 1}, "style": [["blue", 0, 0]], "child": [
    {"type": "qtcontainer", "name": "box", "x": 10, "y": 20, "w": 30, "h": 40, "style": [["red", 0, 0]]},
    {"type": "qtcontainer", "name": "pic", "layout": {"hor": 2, "ver": 2, "x": 5, "y": 5}, "w": 20, "h": 10,
     "style": [["pic", 0, 0]]}]}]})";

// Written as alpha, red, green, blue, like the clr strings in style.json, so a screenshot pixel
// compares with them directly. Green occurs in no style's clr; in a screenshot it shows that
// images/dot.png was found and painted.
const QRgb kBlue = 0xff2040c0;
const QRgb kRed = 0xffe02020;
const QRgb kGreen = 0xff10c040;

// A new QImage holds undefined pixels until fill() has run.
QImage solid(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The PNG is made in memory, so the same bytes can go to a folder file or into a package. The
// format has to be named because a buffer has no file suffix to derive it from.
QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Every stderr line of the previewer is a diagnostic in compiler form; a
// Qt warning or anything else is a fault.
QStringList strayErrorLines(const QByteArray &err)
{
    // The position is optional, since a finding about a whole file has none, but the code in
    // square brackets is required. "f/Doc.json:2:23: error: ... [parse]" matches; a usage error
    // such as "velqpreview: error: no package or folder given" has no code and would count as
    // stray. The leading path may hold no white space.
    static const QRegularExpression diagnostic(
        QStringLiteral("^\\S+?(:\\d+:\\d+)?: (error|warning|note): .+ \\[[a-z-]+\\]$"));
    QStringList stray;
    // Skipping empty parts drops the empty piece after the last newline, which would otherwise be
    // reported as stray.
    for (const QString &line : QString::fromUtf8(err).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!diagnostic.match(line).hasMatch())
            stray << line;
    }
    return stray;
}

// One "reloaded" line of --report.
struct Pass
{
    // Stays -1 when no line was parsed. Real passes count from 0, so a test can tell a timeout
    // from a pass by the sign.
    int pass = -1;
    QString document;
    QString status;
    QString geometry;
    QString tree;
};

// Splits a line such as "reloaded 1 Doc.json ok geometry=40,30,420x300 tree=qtlabel#fixed" into
// its fields. The tree comes last and takes the rest of the line, even if that is empty. A line in
// another form, the empty one included, gives a default Pass with pass -1.
Pass parsePass(const QString &line)
{
    static const QRegularExpression form(
        QStringLiteral("^reloaded (\\d+) (\\S+) (ok|restyled|kept|failed) geometry=(\\S+) tree=(.*)$"));
    Pass pass;
    const QRegularExpressionMatch match = form.match(line);
    if (!match.hasMatch())
        return pass;
    pass.pass = match.captured(1).toInt();
    pass.document = match.captured(2);
    pass.status = match.captured(3);
    pass.geometry = match.captured(4);
    pass.tree = match.captured(5);
    return pass;
}

// A previewer left running, read line by line.
class LivePreview
{
public:
    // Also runs when a failed QVERIFY leaves the test early, so no previewer outlives its test
    // function. It asks politely first and kills after 5 seconds; the second wait reaps the
    // process before QProcess itself is destroyed.
    ~LivePreview()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000)) {
                m_process.kill();
                m_process.waitForFinished();
            }
        }
    }

    // The working directory is the test folder, so an input given as "f" resolves there and
    // diagnostics read "f/Doc.json" whatever the temporary path is. It does not wait for the
    // start: a program that cannot be started shows up as an empty result from next().
    void start(const QStringList &arguments, const QString &dir, const QProcessEnvironment &environment)
    {
        m_process.setProcessEnvironment(environment);
        m_process.setWorkingDirectory(dir);
        m_process.start(QStringLiteral(VELQ_PREVIEW_BINARY), arguments);
    }

    // The next stdout line (after those already taken) for which `accept`
    // holds; lines before it are passed over. Empty after a timeout.
    template <class Accept>
    QString next(Accept accept, int timeoutMs = 15000)
    {
        // Lines already read are offered first, and the clock is looked at after they run out. A
        // line that accept turns down is passed for good as far as next() goes, but it stays in
        // m_lines, where banner() still finds it.
        QElapsedTimer timer;
        timer.start();
        while (true) {
            while (m_taken < m_lines.size()) {
                const QString line = m_lines.at(m_taken++);
                if (accept(line))
                    return line;
            }
            // An ended process also gives up here, so a crash fails the test at once instead of
            // after the full timeout.
            if (timer.elapsed() > timeoutMs || m_process.state() == QProcess::NotRunning)
                return QString();
            // Waits in slices of at most 100 ms so that the checks above run often. The call
            // drives the process by itself, with no event loop running in the test.
            m_process.waitForReadyRead(100);
            m_pending += m_process.readAllStandardOutput();
            // A read may stop in the middle of a line; the tail stays in m_pending until its
            // newline arrives. Cutting at newlines before decoding also keeps a UTF-8 character
            // whole when it is split between two reads.
            int end;
            while ((end = m_pending.indexOf('\n')) >= 0) {
                m_lines << QString::fromUtf8(m_pending.left(end));
                m_pending.remove(0, end + 1);
            }
        }
    }

    // A timeout makes next() return an empty string, which parsePass() turns into pass -1. Banner
    // lines met on the way are skipped here but kept for banner().
    Pass nextPass(int timeoutMs = 15000)
    {
        return parsePass(next([](const QString &line) { return line.startsWith(QLatin1String("reloaded ")); },
                              timeoutMs));
    }

    // The banner lines of one pass, among the lines read so far.
    QStringList banner(int pass) const
    {
        // The trailing space belongs to the match: without it, asking for pass 1 would also
        // collect the lines of passes 10 to 19. What is returned starts after the prefix, with the
        // document's name.
        const QString prefix = QStringLiteral("banner %1 ").arg(pass);
        QStringList lines;
        for (const QString &line : m_lines) {
            if (line.startsWith(prefix))
                lines << line.mid(prefix.size());
        }
        return lines;
    }

    // Reading empties the process's own buffer, so the text is gathered in m_err. Each call
    // returns everything since the start, and a test may call it several times.
    QByteArray stderrText() { return m_err += m_process.readAllStandardError(); }
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
    // Bytes after the last newline, the start of a line not yet complete.
    QByteArray m_pending;
    QByteArray m_err;
    QStringList m_lines;
    // Index in m_lines of the first line next() has not looked at; it moves forward and never
    // back.
    int m_taken = 0;
};

// Replaces a file the way many editors save: a new file renamed over it.
bool replaceFile(const QString &path, const QByteArray &bytes)
{
    // The temporary file lies in the same folder, so the rename stays within one file system and
    // swaps the name over in one step. std::rename is used because QFile::rename refuses to
    // replace an existing file. The result is false if either the write or the rename fails, and a
    // failed write leaves the target untouched.
    const QString temporary = path + QStringLiteral(".swp~");
    return writeTextFile(temporary, bytes) && std::rename(QFile::encodeName(temporary).constData(),
                                                          QFile::encodeName(path).constData()) == 0;
}

} // namespace

// Each test writes an input folder "f" into its temporary directory, packs it into f.data if the
// row asks for that, and runs the previewer there as a child process. One-shot runs go through
// runPreview() and are judged by exit code, stderr and screenshot pixels; auto-reload tests keep a
// LivePreview and wait for its passes while they change files. A slot ending in _data supplies the
// rows of the slot with the same name before it.
class tst_VelQPreview : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // files left by another.
    void init();

    void screenshotPixels_data();
    void screenshotPixels();
    void screenshotStacksDocuments();
    void previewModeIsTheToolsOwn_data();
    void previewModeIsTheToolsOwn();
    void exitCodesAndDiagnostics_data();
    void exitCodesAndDiagnostics();
    void showRevealsHiddenControls_data();
    void showRevealsHiddenControls();
    void autoReloadBannerTellsWhatVanished();
    void runTimeMessagesSayWhere_data();
    void runTimeMessagesSayWhere();
    void autoReloadRebuildsAndKeepsLastGoodTree();
    void autoReloadRereadsThePackage();
    void autoReloadRestylesWhenOnlyStylesChange_data();
    void otherSkinsAreNoLayouts_data();
    void otherSkinsAreNoLayouts();
    void autoReloadRestylesWhenOnlyStylesChange();
    void autoReloadKeepsWhereTheUserPutTheWindow();

private:
    void writeFolder(const QString &folder, const QByteArray &document);
    QString packFolder(const QString &folder);

    // Working directory of the previewer and root of every path the tests use.
    QScopedPointer<QTemporaryDir> m_dir;
};

void tst_VelQPreview::init()
{
    // Replacing the old QTemporaryDir deletes its folder with all its contents. By then the last
    // test's LivePreview, a local there, has already gone.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

// Returns void because QVERIFY leaves its function with a plain return. packFolder() has a result
// to give and reports failure by an empty string instead. Calling this again for the same folder
// overwrites all three files, so a test that wants another style.json must write it afterwards.
void tst_VelQPreview::writeFolder(const QString &folder, const QByteArray &document)
{
    const QDir dir(m_dir->filePath(folder));
    QVERIFY(writeTextFile(dir.filePath(QStringLiteral("style.json")), kStyle));
    QVERIFY(writeTextFile(dir.filePath(QStringLiteral("Doc.json")), document));
    // One solid colour, so scaling the 2 x 2 image up to the 20 x 10 "pic" leaves the pixels
    // inside exactly green.
    QVERIFY(writeTextFile(dir.filePath(QStringLiteral("images/dot.png")), png(solid(2, 2, kGreen))));
}

// Packs the folder's present state into a package of the same name beside it, "f" into "f.data".
// The package lies outside the folder, so it does not end up inside itself. Files changed later
// need another call.
QString tst_VelQPreview::packFolder(const QString &folder)
{
    ZipBuilder zip;
    QDirIterator it(m_dir->filePath(folder), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        // Entries are named relative to the folder, "images/dot.png" and not "f/images/dot.png",
        // so a lookup uses the same name in a folder and in a package.
        zip.addFile(QDir(m_dir->filePath(folder)).relativeFilePath(path).toUtf8(), file.readAll());
    }
    const QString package = m_dir->filePath(folder + QStringLiteral(".data"));
    return zip.write(package) ? package : QString();
}

// Folder and package must give identical pixels, so each document appears in both forms with the
// same expectations. For the window the anchored picture is at 150-5-20 = 125 and 100-5-10 = 85.
void tst_VelQPreview::screenshotPixels_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("packaged");
    QTest::addColumn<QSize>("imageSize");
    QTest::addColumn<QPoint>("pictureCorner"); // top-left of "pic"

    // Plain host: 120 x 90 from --size; "pic" at 120-5-20, 90-5-10.
    QTest::newRow("folder, plain host") << kPlainDocument << false << QSize(120, 90) << QPoint(95, 75);
    QTest::newRow("package, plain host") << kPlainDocument << true << QSize(120, 90) << QPoint(95, 75);
    // Window keys: a frameless window whose size the document fixes.
    QTest::newRow("folder, window") << kWindowDocument << false << QSize(150, 100) << QPoint(125, 85);
    QTest::newRow("package, window") << kWindowDocument << true << QSize(150, 100) << QPoint(125, 85);
}

void tst_VelQPreview::screenshotPixels()
{
    QFETCH(QByteArray, document);
    QFETCH(bool, packaged);
    QFETCH(QSize, imageSize);
    QFETCH(QPoint, pictureCorner);

    writeFolder(QStringLiteral("f"), document);
    QString input = QStringLiteral("f");
    if (packaged) {
        input = packFolder(QStringLiteral("f"));
        QVERIFY(!input.isEmpty());
        // With the folder gone, everything the previewer shows must have come out of the package,
        // the image included.
        QVERIFY(QDir(m_dir->filePath(QStringLiteral("f"))).removeRecursively());
    }
    // No platform given: the previewer picks offscreen itself.
    const PreviewRun run = runPreview({QStringLiteral("--screenshot"), QStringLiteral("shot.png"),
                                       QStringLiteral("--size"), QStringLiteral("120x90"), input},
                                      m_dir->path(), QString());
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    // A Qt warning on stderr fails the test too, not just the previewer's own diagnostics.
    QVERIFY2(run.err.isEmpty(), run.err.constData());

    const QImage shot(m_dir->filePath(QStringLiteral("shot.png")));
    // Must come before the pixel checks: a screenshot that could not be loaded has size 0 x 0 and
    // stops here, so the coordinates below are sure to lie inside the image.
    QCOMPARE(shot.size(), imageSize);
    const int w = imageSize.width();
    const int h = imageSize.height();
    // The box covers x 10 to 39 (10+30-1) and y 20 to 59 (20+40-1). Two opposite corners must be
    // red and their neighbours at 9, 19, 40 and 60 blue, which catches an error of one pixel in
    // position or size. The picture is probed one pixel inside two of its corners and just outside
    // its left, right and bottom edges.
    const struct
    {
        QPoint at;
        QRgb colour;
    } expected[] = {
        {{0, 0}, kBlue},           {{w - 1, h - 1}, kBlue},   {{10, 20}, kRed},          {{39, 59}, kRed},
        {{9, 20}, kBlue},          {{10, 19}, kBlue},         {{40, 59}, kBlue},         {{39, 60}, kBlue},
        {pictureCorner + QPoint(1, 1), kGreen},               {pictureCorner + QPoint(18, 8), kGreen},
        {pictureCorner + QPoint(-1, 5), kBlue},               {pictureCorner + QPoint(20, 5), kBlue},
        {pictureCorner + QPoint(10, 10), kBlue},
    };
    for (const auto &pixel : expected) {
        // The message prints the pixel as eight hexadecimal digits with leading zeros, the form in
        // which the colour constants are written.
        QVERIFY2(shot.pixel(pixel.at) == pixel.colour,
                 qPrintable(QStringLiteral("pixel %1,%2 is %3").arg(pixel.at.x()).arg(pixel.at.y())
                                .arg(shot.pixel(pixel.at), 8, 16, QLatin1Char('0'))));
    }
}

void tst_VelQPreview::screenshotStacksDocuments()
{
    writeFolder(QStringLiteral("f"), kWindowDocument);
    // Red against the blue window, so that the seam between the two documents can be seen in the
    // pixels.
    QVERIFY(writeTextFile(m_dir->filePath(QStringLiteral("f/Second.json")),
                          R"({"elements": [{"type": "container", "layout": {"type": 1}, "style": [["red", 0, 0]]}]})"));
    const PreviewRun run = runPreview({QStringLiteral("--screenshot"), QStringLiteral("shot.png"),
                                       QStringLiteral("--size"), QStringLiteral("60x30"), QStringLiteral("f"),
                                       QStringLiteral("Doc.json"), QStringLiteral("Second.json")},
                                      m_dir->path());
    QCOMPARE(run.exitCode, 0);
    const QImage shot(m_dir->filePath(QStringLiteral("shot.png")));
    // 150 x 100 window above the 60 x 30 host; right of the host is empty.
    QCOMPARE(shot.size(), QSize(150, 130));
    // Rows 99 and 100 lie on either side of the seam: the window's last row and the host's first.
    // The host ends at x 59 and y 129, so one pixel further right must be fully transparent.
    QCOMPARE(shot.pixel(0, 99), kBlue);
    QCOMPARE(shot.pixel(0, 100), kRed);
    QCOMPARE(shot.pixel(59, 129), kRed);
    QCOMPARE(qAlpha(shot.pixel(60, 129)), 0);
}

void tst_VelQPreview::previewModeIsTheToolsOwn_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("sampleRows");
    QTest::newRow("preview mode") << QStringList() << true;
    QTest::newRow("--no-preview") << QStringList{QStringLiteral("--no-preview")} << false;
}

void tst_VelQPreview::previewModeIsTheToolsOwn()
{
    QFETCH(QStringList, options);
    QFETCH(bool, sampleRows);

    // A list fills itself with sample rows in preview mode only, and the
    // previewer's file name is none of the host tools' names.
    writeFolder(QStringLiteral("f"), R"({"elements": [
      {"type": "qtlist", "layout": {"type": 1}, "style": [["blue", 0, 0], ["red", 0, 2], ["red", 0, 3]]}]})");
    const PreviewRun run = runPreview(options + QStringList{QStringLiteral("--screenshot"), QStringLiteral("shot.png"),
                                                            QStringLiteral("--size"), QStringLiteral("100x80"),
                                                            QStringLiteral("f")},
                                      m_dir->path());
    QCOMPARE(run.exitCode, 0);
    const QImage shot(m_dir->filePath(QStringLiteral("shot.png")));
    // Needed for the --no-preview row: an image that failed to load has no red pixel either, and
    // would pass the comparison below as "no sample rows".
    QVERIFY(!shot.isNull());
    // The first row's skin, in the top-left corner inside the frame.
    QCOMPARE(shot.pixel(4, 4) == kRed, sampleRows);
}

// The rows fix the meaning of the exit codes: 0 when the documents load, even with warnings; 1 for
// errors in or about documents and styles; 2 when the command line or the input itself cannot be
// used; 3 when the screenshot cannot be written. stderr is compared as a whole, so a change of
// wording, order or position in a diagnostic must be made here as well.
void tst_VelQPreview::exitCodesAndDiagnostics_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("packaged");     // f/ is packed into f.data first
    QTest::addColumn<QByteArray>("document"); // Doc.json's text
    QTest::addColumn<QByteArray>("style");    // style.json's text; "-" for none
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");         // exact stderr; $DIR is the test folder

    const QStringList check{QStringLiteral("--check")};
    const QByteArray good = kPlainDocument;
    // kPlainDocument with one more child after "box", on line 4 from column 5.
    const auto goodWith = [](const QByteArray &child) {
        return QByteArray(kPlainDocument).replace(R"("style": [["red", 0, 0]]},)",
                                                  R"("style": [["red", 0, 0]]},)" "\n    " + child + ",");
    };
    // The fault is the second comma: two spaces, then the brace at column 3, "type" from 4 to 9,
    // "qtbutton" from 12 to 21, the first comma at 22 and the second at 23. The rows below expect
    // 2:23.
    const QByteArray brokenObject = "{\"elements\": [\n  {\"type\": \"qtbutton\",, }\n]}";
    const QByteArray brokenArray = "// a comment first\n{\"elements\": [1 2]}";

    QTest::newRow("loads") << check + QStringList{"f"} << false << good << kStyle << 0 << QString();
    QTest::newRow("named document") << check + QStringList{"f", "Doc.json"} << false << good << kStyle << 0
                                    << QString();
    QTest::newRow("document as a path") << check + QStringList{"f", "f/Doc.json"} << false << good << kStyle << 0
                                        << QString();
    // One missing document is enough for exit code 1, although Doc.json beside it loads. With no
    // text to point into, the diagnostic has no line or column.
    QTest::newRow("missing document")
        << check + QStringList{"f", "Doc.json", "Nope.json"} << false << good << kStyle << 1
        << "f/Nope.json: error: there is no document 'Nope.json' (or its file is empty) [missing-document]\n";
    // All three styles would look unused because the one document that might use them was not
    // read. They are summed up in a note instead of three findings.
    QTest::newRow("empty document")
        << check + QStringList{"f"} << false << QByteArray() << kStyle << 1
        << "f/Doc.json: error: there is no document 'Doc.json' (or its file is empty) [missing-document]\n"
           "f: note: 3 unused-style findings held back: 'Doc.json' could not be read, and it may use them "
           "[unused-style]\n";
    // With the document named on the command line no unused-style note is expected, unlike in the
    // rows that give just the folder or the package.
    QTest::newRow("object error") << check + QStringList{"f", "Doc.json"} << false << brokenObject << kStyle << 1
                                  << "f/Doc.json:2:23: error: Missing '}' or object member name [parse]\n";
    QTest::newRow("array error after a comment")
        << check + QStringList{"f", "Doc.json"} << false << brokenArray << kStyle << 1
        << "f/Doc.json:2:17: error: Missing ',' or ']' in array declaration [parse]\n";
    // The length of 24 is given because the text holds a zero byte: 16 characters of JSON, the
    // zero and 7 of garbage. Without it the array would end at the zero and the garbage would
    // never reach the file.
    QTest::newRow("text ends at a zero byte")
        << check + QStringList{"f", "Doc.json"} << false << QByteArray("{\"elements\": []}\0garbage", 24) << kStyle
        << 0 << QString();
    QTest::newRow("style document does not parse")
        << check + QStringList{"f"} << false << good << QByteArray("{\"style\": [\n  {\"type\": 1,]}") << 1
        << "f/style.json:2:14: error: Missing '}' or object member name [parse]\n"
           "f/style.json: note: 3 missing-style findings held back: style.json does not parse, so no style is "
           "defined [missing-style]\n"
           "f: note: 1 unused-image finding held back: 'style.json' could not be read, and it may use them "
           "[unused-image]\n";
    // The "-" makes the test delete style.json before the run. The error is then about the folder,
    // as there is no file to name.
    QTest::newRow("no style document")
        << check + QStringList{"f", "Doc.json"} << false << good << QByteArray("-") << 1
        << "f: error: the folder has no style.json, so every style lookup fails [missing-document]\n"
           "f: note: 3 missing-style findings held back: there is no style.json, so no style is defined "
           "[missing-style]\n";

    // What would vanish silently is an error as well, as velqlint says it.
    QTest::newRow("unknown type")
        << check + QStringList{"f"} << false << goodWith(R"({"type": "qtbuton", "name": "go"})") << kStyle << 1
        << "f/Doc.json:4:14: error: 'qtbuton' is not a registered control type; the node and its children are not "
           "built; did you mean 'qtbutton'? [unknown-type]\n";
    // The position is that of the style's name inside the entry: the child starts at column 5 and
    // "green" at column 56.
    QTest::newRow("missing style")
        << check + QStringList{"f"} << false
        << goodWith(R"({"type": "qtcontainer", "w": 5, "h": 5, "style": [["green", 0, 0]]})") << kStyle << 1
        << "f/Doc.json:4:56: error: skin style 'green' is not defined in style.json [missing-style]\n";
    // Shared by the folder and the package row. Both must report 4:60, where the path's value
    // starts; just the prefix differs, f/Doc.json against f.data(Doc.json).
    const QByteArray missingImage = goodWith(R"({"type": "qtpicture", "w": 5, "h": 5, "attr": {"path": "images/knob2.png"}})");
    QTest::newRow("missing image")
        << check + QStringList{"f"} << false << missingImage << kStyle << 1
        << "f/Doc.json:4:60: error: image 'images/knob2.png' is missing or is not a readable image [missing-image]\n";
    QTest::newRow("package, missing image")
        << check + QStringList{"f.data"} << true << missingImage << kStyle << 1
        << "f.data(Doc.json):4:60: error: image 'images/knob2.png' is missing or is not a readable image "
           "[missing-image]\n";
    // Points at the key itself, column 29, since the key and not its value is what is unknown. A
    // warning leaves the exit code at 0.
    QTest::newRow("warnings only")
        << check + QStringList{"f"} << false << goodWith(R"({"type": "qtcontainer", "colour": 1})") << kStyle << 0
        << "f/Doc.json:4:29: warning: unknown key 'colour' in qtcontainer; nothing reads it [unknown-key]\n";

    QTest::newRow("package loads") << check + QStringList{"f.data"} << true << good << kStyle << 0 << QString();
    QTest::newRow("package, missing document")
        << check + QStringList{"f.data", "Nope.json"} << true << good << kStyle << 1
        << "f.data(Nope.json): error: there is no document 'Nope.json' in the package [missing-document]\n";
    QTest::newRow("package, parse error")
        << check + QStringList{"f.data"} << true << brokenObject << kStyle << 1
        << "f.data(Doc.json):2:23: error: Missing '}' or object member name [parse]\n"
           "f.data: note: 3 unused-style findings held back: 'Doc.json' could not be read, and it may use them "
           "[unused-style]\n";
    // An input that exists but is no folder is taken for a package, so a JSON file fails as an
    // unreadable ZIP archive and not as a missing input.
    QTest::newRow("not a package") << check + QStringList{"f/Doc.json"} << false << good << kStyle << 2
                                   << "f/Doc.json: error: cannot read the package as a ZIP archive [package]\n";
    QTest::newRow("no such input") << check + QStringList{"nothing"} << false << good << kStyle << 2
                                   << "nothing: error: no such package or folder [input]\n";

    // Follows each error in the command line itself. Those errors begin with the program's name
    // instead of a path and carry no code in brackets.
    const QString tryHelp = QStringLiteral("Try 'velqpreview --help'.\n");
    QTest::newRow("no arguments") << QStringList() << false << good << kStyle << 2
                                  << "velqpreview: error: no package or folder given\n" + tryHelp;
    QTest::newRow("unknown option") << QStringList{"--frobnicate", "f"} << false << good << kStyle << 2
                                    << "velqpreview: error: Unknown option 'frobnicate'.\n" + tryHelp;
    QTest::newRow("bad size") << check + QStringList{"--size", "12", "f"} << false << good << kStyle << 2
                              << "velqpreview: error: --size wants WxH, e.g. 800x600, not '12'\n" + tryHelp;
    QTest::newRow("check and screenshot")
        << check + QStringList{"--screenshot", "x.png", "f"} << false << good << kStyle << 2
        << "velqpreview: error: --check and --screenshot do not go together\n" + tryHelp;
    // The one row with exit code 3. The message has the absolute path even though the argument was
    // relative, hence $DIR.
    QTest::newRow("screenshot cannot be written")
        << QStringList{"--screenshot", "no/such/folder/x.png", "f"} << false << good << kStyle << 3
        << "$DIR/no/such/folder/x.png: error: cannot write the screenshot [screenshot]\n";
    // Nothing may be written when a document is broken; the test checks at its end that x.png does
    // not exist.
    QTest::newRow("screenshot of a broken document")
        << QStringList{"--screenshot", "x.png", "f", "Doc.json"} << false << brokenObject << kStyle << 1
        << "f/Doc.json:2:23: error: Missing '}' or object member name [parse]\n";
    QTest::newRow("--show without a name") << QStringList{"--show", "", "f"} << false << good << kStyle << 2
                                           << "velqpreview: error: --show wants a control's name\n" + tryHelp;
}

void tst_VelQPreview::exitCodesAndDiagnostics()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, packaged);
    QFETCH(QByteArray, document);
    QFETCH(QByteArray, style);
    QFETCH(int, exitCode);
    QFETCH(QString, err);

    writeFolder(QStringLiteral("f"), document);
    // writeFolder() has just written kStyle, so it is removed or overwritten here. This must
    // happen before packing, or the package would carry the wrong style.json.
    if (style == "-")
        QVERIFY(QFile::remove(m_dir->filePath(QStringLiteral("f/style.json"))));
    else
        QVERIFY(writeTextFile(m_dir->filePath(QStringLiteral("f/style.json")), style));
    if (packaged)
        QVERIFY(!packFolder(QStringLiteral("f")).isEmpty());

    const PreviewRun run = runPreview(arguments, m_dir->path());
    QVERIFY(run.finished);
    // $DIR is filled in here because the temporary directory is new for every row. The text is
    // compared before the exit code, so a failing row shows the diagnostics first.
    QCOMPARE(QString::fromUtf8(run.err), QString(err).replace(QStringLiteral("$DIR"), m_dir->path()));
    QCOMPARE(run.exitCode, exitCode);
    // --check writes nothing but its diagnostics.
    QVERIFY(run.out.isEmpty());
    // Covers the rows that name x.png and must fail before a screenshot is saved.
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("x.png"))));
}

void tst_VelQPreview::showRevealsHiddenControls_data()
{
    QTest::addColumn<QStringList>("show");
    QTest::addColumn<bool>("pageShown");
    QTest::addColumn<QString>("err");

    QTest::newRow("hidden, as the document says") << QStringList() << false << QString();
    QTest::newRow("--show") << QStringList{"--show", "page"} << true << QString();
    // Names are separated by commas. An unknown one gives a warning and exit code 0, and the
    // others still take effect.
    QTest::newRow("--show, a list with a name no document has")
        << QStringList{"--show", "nope,page"} << true
        << "f: warning: no document has a control named 'nope' to show [show]\n";
}

// Naming the page alone has to reveal the hidden frame around it too, or nothing of the page could
// be seen. The frame is as blue as the root, so red in the screenshot can come from the page
// alone.
void tst_VelQPreview::showRevealsHiddenControls()
{
    QFETCH(QStringList, show);
    QFETCH(bool, pageShown);
    QFETCH(QString, err);

    // The page (red, 10,20 30x40) is hidden, and so is the frame around it.
    writeFolder(QStringLiteral("f"), R"({"elements": [
  {"type": "container", "name": "root", "layout": {"type": 1}, "style": [["blue", 0, 0]], "child": [
    {"type": "container", "name": "frame", "layout": {"type": 1}, "visibility": false, "style": [["blue", 0, 0]],
     "child": [{"type": "qtcontainer", "name": "page", "x": 10, "y": 20, "w": 30, "h": 40, "visibility": false,
                "style": [["red", 0, 0]]}]}]}]})");
    const PreviewRun run = runPreview(show + QStringList{QStringLiteral("--screenshot"), QStringLiteral("shot.png"),
                                                         QStringLiteral("--size"), QStringLiteral("80x80"),
                                                         QStringLiteral("f"), QStringLiteral("Doc.json")},
                                      m_dir->path());
    QCOMPARE(QString::fromUtf8(run.err), err);
    QCOMPARE(run.exitCode, 0);
    const QImage shot(m_dir->filePath(QStringLiteral("shot.png")));
    QCOMPARE(shot.size(), QSize(80, 80));
    // The point 20,30 lies inside the page (x 10 to 39, y 20 to 59). The next check, at 60,30,
    // lies outside it and must stay blue in all rows.
    QCOMPARE(shot.pixel(20, 30), pageShown ? kRed : kBlue);
    QCOMPARE(shot.pixel(60, 30), kBlue);
}

void tst_VelQPreview::autoReloadBannerTellsWhatVanished()
{
    // The picture names an image that is not there: the tree builds, and
    // the picture paints nothing.
    writeFolder(QStringLiteral("f"), R"({"elements": [
  {"type": "container", "name": "root", "layout": {"type": 1}, "style": [["blue", 0, 0]], "child": [
    {"type": "qtpicture", "name": "knob", "w": 5, "h": 5, "attr": {"path": "images/knob2.png"}}]}]})");
    LivePreview preview;
    preview.start({QStringLiteral("--auto-reload"), QStringLiteral("--report"), QStringLiteral("f"),
                   QStringLiteral("Doc.json")},
                  m_dir->path(), previewEnvironment(m_dir->filePath(QStringLiteral(".runtime"))));
    const Pass first = preview.nextPass();
    QCOMPARE(first.status, QStringLiteral("ok"));
    // A tree is written as type#name with the children in square brackets, separated by commas.
    // The document's "container" appears under the type that was built, qtcontainer.
    QCOMPARE(first.tree, QStringLiteral("qtcontainer#root[qtpicture#knob]"));
    // Column 76 is where the path's value starts. The same node without a name has it at column
    // 60, and the text for the name adds 16 characters.
    const QString missing = QStringLiteral("f/Doc.json:3:76: error: image 'images/knob2.png' is missing or is not a "
                                           "readable image [missing-image]");
    QCOMPARE(preview.banner(0), QStringList{QStringLiteral("Doc.json ") + missing});

    // The image arrives: nothing to tell any more.
    QVERIFY(writeTextFile(m_dir->filePath(QStringLiteral("f/images/knob2.png")), png(solid(5, 5, kRed))));
    const Pass fixed = preview.nextPass();
    QCOMPARE(fixed.status, QStringLiteral("ok"));
    // Asks for the pass just reported, because the lines of pass 0 remain among those already
    // read.
    QVERIFY(preview.banner(fixed.pass).isEmpty());

    // stderr has what the banner had, in the same words.
    QVERIFY(preview.stderrText().contains(missing.toUtf8() + '\n'));
    const QStringList stray = strayErrorLines(preview.stderrText());
    QVERIFY2(stray.isEmpty(), qPrintable(stray.join(QLatin1Char('\n'))));
}

void tst_VelQPreview::runTimeMessagesSayWhere_data()
{
    QTest::addColumn<bool>("packaged");
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QByteArray>("style");
    QTest::addColumn<QStringList>("lines"); // of the velqtlib categories, in order

    // A picture's image and a skin's are missing.
    const QByteArray images = R"({"elements": [
  {"type": "container", "name": "root", "layout": {"type": 1}, "style": [["blue", 0, 0]], "child": [
    {"type": "qtpicture", "name": "knob", "w": 5, "h": 5, "attr": {"path": "images/knob2.png"}},
    {"type": "qtcontainer", "name": "box", "w": 5, "h": 5, "style": [["knob", 0, 0]]}]}]})";
    const QByteArray imageStyle = R"({"style": [
  {"type": 1, "name": "blue", "drawImg": false, "clr": "ff2040c0"},
  {"type": 1, "name": "knob", "img": "images/knob3.png"}]})";
    // Both %1 are filled by a single arg() call, which replaces every occurrence of the
    // lowest-numbered place marker.
    const QString why = QStringLiteral(": not in the package, and neither \"images/%1\" nor \"images/images/%1\" is a "
                                       "file that decodes within the size limit");
    const QStringList imageLines{
        "velqtlib.images: Doc.json:3:76: in qtpicture \"knob\", no image \"images/knob2.png\""
            + why.arg(QStringLiteral("knob2.png")),
        "velqtlib.images: style.json:3:38: in skin style \"knob\", no image \"images/knob3.png\""
            + why.arg(QStringLiteral("knob3.png"))};
    // The messages name the document and not the input, so folder and package share one list of
    // lines.
    QTest::newRow("missing images, folder") << false << images << imageStyle << imageLines;
    QTest::newRow("missing images, package") << true << images << imageStyle << imageLines;

    // Reading "ff2040g0" stops after six digits, which end up at the low end of the number:
    // 00ff2040, with alpha 0 instead of ff. The slot message points at the slot number itself,
    // column 81. The style message is expected first, ahead of those about the layout.
    QTest::newRow("slot codes and colours")
        << false << QByteArray(R"({"elements": [
  {"type": "container", "name": "root", "layout": {"type": 1}, "style": [["blue", 0, 0]], "child": [
    {"type": "qtslider", "name": "vol", "w": 50, "h": 10, "style": [["blue", 0, 99]]},
    {"type": "qtgroupbox", "name": "g", "w": 50, "h": 40, "attr": {"text": "T", "color": "-1"}}]}]})")
        << QByteArray(R"({"style": [
  {"type": 1, "name": "blue", "drawImg": false, "clr": "ff2040g0"}]})")
        << QStringList{"velqtlib.styles: style.json:2:56: \"style[0].clr\" is \"ff2040g0\": reading stops at \"g\", "
                       "which is no hexadecimal digit, so it reads as 00ff2040",
                       "velqtlib.layout: Doc.json:3:81: in qtslider \"vol\", the control has no style slot 99; the "
                       "entry (style \"blue\") changes nothing",
                       "velqtlib.layout: Doc.json:4:90: in qtgroupbox \"g\", \"attr.color\" is \"-1\", a negative "
                       "number; it reads as ffffffff"};
}

void tst_VelQPreview::runTimeMessagesSayWhere()
{
    QFETCH(bool, packaged);
    QFETCH(QByteArray, document);
    QFETCH(QByteArray, style);
    QFETCH(QStringList, lines);

    // The library's own messages, as a program with the categories on
    // prints them.
    writeFolder(QStringLiteral("f"), document);
    QVERIFY(writeTextFile(m_dir->filePath(QStringLiteral("f/style.json")), style));
    const QString input = packaged ? packFolder(QStringLiteral("f")) : QStringLiteral("f");
    // An empty input means that packing failed; it would otherwise reach the previewer as an empty
    // argument.
    QVERIFY(!input.isEmpty());

    // Started by hand and not through runPreview() because the environment needs one more
    // variable. The logging rule switches on all categories whose names begin with "velqtlib.".
    QProcess process;
    QProcessEnvironment environment = previewEnvironment(m_dir->filePath(QStringLiteral(".runtime")));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("velqtlib.*=true"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(m_dir->path());
    process.start(QStringLiteral(VELQ_PREVIEW_BINARY),
                  {QStringLiteral("--screenshot"), QStringLiteral("shot.png"), input, QStringLiteral("Doc.json")});
    QVERIFY(process.waitForFinished(60000));
    QStringList logged;
    for (const QString &line : QString::fromUtf8(process.readAllStandardError()).split(QLatin1Char('\n'))) {
        // Picks out the library's lines. The previewer's own diagnostics about the same images go
        // to stderr as well and are passed over.
        if (line.startsWith(QLatin1String("velqtlib.")))
            logged << line;
    }
    // Compares the lists as they are, so a repeated message or another order fails.
    QCOMPARE(logged, lines);
}

void tst_VelQPreview::autoReloadRebuildsAndKeepsLastGoodTree()
{
    writeFolder(QStringLiteral("f"), R"({"resize": true, "elements": [
  {"type": "container", "name": "root", "layout": {"type": 1}, "style": [["blue", 0, 0]], "child": [
    {"type": "qtcontainer", "name": "box", "x": 10, "y": 20, "w": 30, "h": 40, "style": [["pic", 0, 0]]}]}]})");
    const QString document = m_dir->filePath(QStringLiteral("f/Doc.json"));

    LivePreview preview;
    preview.start({QStringLiteral("--auto-reload"), QStringLiteral("--report"), QStringLiteral("--position"),
                   QStringLiteral("40,30"), QStringLiteral("--size"), QStringLiteral("420x300"),
                   QStringLiteral("f"), QStringLiteral("Doc.json")},
                  m_dir->path(), previewEnvironment(m_dir->filePath(QStringLiteral(".runtime"))));

    const Pass first = preview.nextPass();
    QCOMPARE(first.pass, 0);
    QCOMPARE(first.status, QStringLiteral("ok"));
    // Position and size as given on the command line. The later passes are compared with this
    // value to show that a reload does not move or resize the window.
    QCOMPARE(first.geometry, QStringLiteral("40,30,420x300"));
    QCOMPARE(first.tree, QStringLiteral("qtcontainer#root[qtcontainer#box]"));

    // A changed document saved by rename: the tree follows, the window stays.
    QVERIFY(replaceFile(document, R"({"resize": true, "elements": [
  {"type": "container", "name": "root", "layout": {"type": 1}, "style": [["blue", 0, 0]], "child": [
    {"type": "qtcontainer", "name": "box2", "x": 10, "y": 20, "w": 30, "h": 40},
    {"type": "button", "name": "ok"}]}]})"));
    const Pass changed = preview.nextPass();
    QCOMPARE(changed.pass, 1);
    QCOMPARE(changed.status, QStringLiteral("ok"));
    QCOMPARE(changed.geometry, first.geometry);
    QCOMPARE(changed.tree, QStringLiteral("qtcontainer#root[qtcontainer#box2,qtbutton#ok]"));

    // A broken save, written in place: the old tree stays under the banner.
    QVERIFY(writeTextFile(document, "{\"elements\": [\n  {\"type\": \"qtbutton\",, }\n]}"));
    const Pass broken = preview.nextPass();
    QCOMPARE(broken.pass, 2);
    QCOMPARE(broken.status, QStringLiteral("kept"));
    // The status "kept" goes with the tree of the last good load, box2 and the button, and not
    // with anything read from the broken text.
    QCOMPARE(broken.tree, changed.tree);
    QCOMPARE(broken.geometry, first.geometry);
    const QStringList banner = preview.banner(2);
    QVERIFY(!banner.isEmpty());
    // A banner line is the document's name followed by the diagnostic as stderr has it, here with
    // the second comma at 2:23.
    QCOMPARE(banner.first(), QStringLiteral("Doc.json f/Doc.json:2:23: error: Missing '}' or object member name [parse]"));

    // The style document changes while the document is still broken.
    QVERIFY(writeTextFile(m_dir->filePath(QStringLiteral("f/style.json")), kStyle + "\n"));
    const Pass stillBroken = preview.nextPass();
    QCOMPARE(stillBroken.status, QStringLiteral("kept"));
    QCOMPARE(stillBroken.tree, changed.tree);

    // Deleted and written anew: whatever passes the gap takes, the fixed
    // document loads in the end.
    QVERIFY(QFile::remove(document));
    // Leaves a gap in which the previewer may or may not notice that the file is gone. The number
    // of passes is therefore open, and the loop below skips those that end in another status than
    // "ok".
    QTest::qWait(20);
    QVERIFY(writeTextFile(document, R"({"resize": true, "elements": [{"type": "qtlabel", "name": "fixed"}]})"));
    Pass fixed;
    do {
        fixed = preview.nextPass();
        // Ends the loop on a timeout, when nextPass() gives -1; without it the loop would go on
        // for ever.
        QVERIFY(fixed.pass > 0);
    } while (fixed.status != QLatin1String("ok"));
    QCOMPARE(fixed.tree, QStringLiteral("qtlabel#fixed"));
    QCOMPARE(fixed.geometry, first.geometry);
    QVERIFY(preview.banner(fixed.pass).isEmpty());

    // An image changes: another pass.
    QVERIFY(writeTextFile(m_dir->filePath(QStringLiteral("f/images/dot.png")), png(solid(2, 2, kRed))));
    const Pass image = preview.nextPass();
    QCOMPARE(image.pass, fixed.pass + 1);
    QCOMPARE(image.status, QStringLiteral("ok"));

    // A file the load does not read (an editor's swap file) is no change.
    QVERIFY(writeTextFile(m_dir->filePath(QStringLiteral("f/.Doc.json.swp")), "x"));
    // Here the timeout is the expected result: no pass within 1.5 seconds. A previewer that had
    // ended would give -1 as well, so the check that it is still running belongs to this one.
    QCOMPARE(preview.nextPass(1500).pass, -1);

    QVERIFY(preview.process().state() == QProcess::Running);
    const QStringList stray = strayErrorLines(preview.stderrText());
    QVERIFY2(stray.isEmpty(), qPrintable(stray.join(QLatin1Char('\n'))));
}

void tst_VelQPreview::autoReloadRestylesWhenOnlyStylesChange_data()
{
    QTest::addColumn<bool>("packaged");
    QTest::newRow("folder") << false;
    QTest::newRow("package") << true;
}

// Only style.json changed: the tree on screen restyles ("restyled"), as long
// as it loaded; anything else that changes builds it again ("ok").
void tst_VelQPreview::autoReloadRestylesWhenOnlyStylesChange()
{
    QFETCH(bool, packaged);
    writeFolder(QStringLiteral("f"), R"({"elements": [{"type": "qtcontainer", "name": "one", "style": [["blue", 0, 0]]}]})");
    QString input = QStringLiteral("f");
    if (packaged) {
        input = packFolder(QStringLiteral("f"));
        QVERIFY(!input.isEmpty());
    }
    // Writes the folder's files (and, for a package, packs them over it).
    const auto save = [&](const char *file, const QByteArray &bytes) {
        if (!writeTextFile(m_dir->filePath(QStringLiteral("f/") + QLatin1String(file)), bytes))
            return false;
        if (!packaged)
            return true;
        const QString rebuilt = packFolder(QStringLiteral("f"));
        QFile packed(rebuilt);
        // The packed bytes are read in full before replaceFile() renames a new file over input, so
        // the previewer sees the package replaced as a build would replace it.
        return !rebuilt.isEmpty() && packed.open(QIODevice::ReadOnly) && replaceFile(input, packed.readAll());
    };

    LivePreview preview;
    preview.start({QStringLiteral("--auto-reload"), QStringLiteral("--report"), input, QStringLiteral("Doc.json")},
                  m_dir->path(), previewEnvironment(m_dir->filePath(QStringLiteral(".runtime"))));
    const Pass first = preview.nextPass();
    QCOMPARE(first.status, QStringLiteral("ok"));

    QByteArray recoloured = kStyle;
    // Changes one colour and nothing else in the copy, which leaves the document and the image as
    // they were; "restyled" is expected for just this case.
    recoloured.replace("ff2040c0", "ff40c020");
    QVERIFY(save("style.json", recoloured));
    const Pass restyled = preview.nextPass();
    QCOMPARE(restyled.pass, first.pass + 1);
    QCOMPARE(restyled.status, QStringLiteral("restyled"));
    // Restyling works on the tree already built, so its description must not change.
    QCOMPARE(restyled.tree, first.tree);

    QVERIFY(save("Doc.json", R"({"elements": [{"type": "qtcontainer", "name": "two"}]})"));
    const Pass rebuilt = preview.nextPass();
    QCOMPARE(rebuilt.status, QStringLiteral("ok"));
    QVERIFY2(rebuilt.tree.contains(QLatin1String("#two")), qPrintable(rebuilt.tree));

    // Styles and a document at once: built again.
    QVERIFY(save("style.json", kStyle));
    QVERIFY(save("Doc.json", R"({"elements": [{"type": "qtcontainer", "name": "three"}]})"));
    Pass both;
    do {
        both = preview.nextPass();
        QVERIFY(both.pass > 0);
    } while (!both.tree.contains(QLatin1String("#three")));
    QCOMPARE(both.status, QStringLiteral("ok"));
    const QStringList stray = strayErrorLines(preview.stderrText());
    QVERIFY2(stray.isEmpty(), qPrintable(stray.join(QLatin1Char('\n'))));
}

void tst_VelQPreview::otherSkinsAreNoLayouts_data()
{
    QTest::addColumn<bool>("packaged");
    QTest::newRow("folder") << false;
    QTest::newRow("package") << true;
}

// Without DOCUMENT every layout is shown; a second skin's style document
// is none, a style-named document without a "style" array is.
void tst_VelQPreview::otherSkinsAreNoLayouts()
{
    QFETCH(bool, packaged);
    writeFolder(QStringLiteral("f"), R"({"elements": [{"type": "qtcontainer", "name": "one"}]})");
    QVERIFY(writeTextFile(m_dir->filePath(QStringLiteral("f/style-dark.json")), kStyle));
    QVERIFY(writeTextFile(m_dir->filePath(QStringLiteral("f/stylebook.json")),
                          R"({"elements": [{"type": "qtcontainer", "name": "two"}]})"));
    QString input = QStringLiteral("f");
    if (packaged) {
        input = packFolder(QStringLiteral("f"));
        QVERIFY(!input.isEmpty());
    }
    const PreviewRun run = runPreview({QStringLiteral("--check"), QStringLiteral("--report"), input}, m_dir->path());
    QVERIFY(run.finished);
    QStringList shown;
    for (const QString &line : QString::fromUtf8(run.out).split(QLatin1Char('\n'))) {
        // Lines in another form, the empty one after the last newline among them, come back with
        // pass -1 and are skipped.
        const Pass pass = parsePass(line);
        if (pass.pass >= 0)
            shown << pass.document;
    }
    // Fixes the order as well, and that neither style.json nor style-dark.json is listed.
    QCOMPARE(shown, QStringList({QStringLiteral("Doc.json"), QStringLiteral("stylebook.json")}));
}

void tst_VelQPreview::autoReloadRereadsThePackage()
{
    writeFolder(QStringLiteral("f"), R"({"elements": [{"type": "qtcontainer", "name": "before"}]})");
    const QString package = packFolder(QStringLiteral("f"));
    QVERIFY(!package.isEmpty());

    LivePreview preview;
    // The package is given by its relative name, which is why the banner at the end reads "f.data"
    // and not the full path.
    preview.start({QStringLiteral("--auto-reload"), QStringLiteral("--report"), QStringLiteral("f.data")},
                  m_dir->path(), previewEnvironment(m_dir->filePath(QStringLiteral(".runtime"))));
    const Pass first = preview.nextPass();
    QCOMPARE(first.status, QStringLiteral("ok"));
    QCOMPARE(first.tree, QStringLiteral("qtcontainer#before"));

    // The package is built anew beside it and renamed over it.
    QVERIFY(writeTextFile(m_dir->filePath(QStringLiteral("f/Doc.json")),
                          R"({"elements": [{"type": "qtcontainer", "name": "after"}]})"));
    const QString rebuilt = packFolder(QStringLiteral("f"));
    QVERIFY(!rebuilt.isEmpty());
    // The lambda is called on the spot, so the new package is read completely before replaceFile()
    // touches the path.
    QVERIFY(replaceFile(package, [&rebuilt] {
        QFile file(rebuilt);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }()));
    const Pass changed = preview.nextPass();
    QCOMPARE(changed.status, QStringLiteral("ok"));
    QCOMPARE(changed.tree, QStringLiteral("qtcontainer#after"));

    // A package that cannot be read leaves every tree as it was.
    QVERIFY(writeTextFile(package, "not a zip archive"));
    const Pass unreadable = preview.nextPass();
    QCOMPARE(unreadable.status, QStringLiteral("kept"));
    QCOMPARE(unreadable.tree, QStringLiteral("qtcontainer#after"));
    // The fault lies in the package, but the banner line still begins with the document it is
    // shown over. value(0) gives an empty string if there is no banner, so the comparison fails
    // cleanly instead of reading past the end.
    QCOMPARE(preview.banner(unreadable.pass).value(0),
             QStringLiteral("Doc.json f.data: error: cannot read the package as a ZIP archive [package]"));
}

void tst_VelQPreview::autoReloadKeepsWhereTheUserPutTheWindow()
{
    // A real X display, where the window can be moved and resized from
    // outside as a user would.
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("needs Xvfb and xdotool");

    QProcess xvfb;
    xvfb.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With -displayfd 1 Xvfb chooses the display number and writes it to file descriptor 1, its
    // stdout.
    xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                        QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                                        QStringLiteral("tcp")});
    QVERIFY(xvfb.waitForStarted());
    // Stops the server on every way out of the test, failed checks included. The previewer is
    // declared further down and so destroyed first: it is gone before its display disappears.
    auto stopXvfb = qScopeGuard([&xvfb] {
        xvfb.terminate();
        xvfb.waitForFinished(5000);
    });
    // Xvfb picks a free display itself and writes its number to stdout.
    QVERIFY(xvfb.waitForReadyRead(10000));
    // The number comes with a newline, so "7\n" becomes ":7".
    const QString display = QLatin1Char(':') + QString::fromLatin1(xvfb.readLine()).trimmed();

    writeFolder(QStringLiteral("f"), R"({"resize": true, "minW": 100, "minH": 100, "elements": [
  {"type": "container", "name": "root", "layout": {"type": 1}, "style": [["blue", 0, 0]]}]})");
    QProcessEnvironment environment = previewEnvironment(m_dir->filePath(QStringLiteral(".runtime")),
                                                         QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), display);
    LivePreview preview;
    preview.start({QStringLiteral("--auto-reload"), QStringLiteral("--report"), QStringLiteral("--position"),
                   QStringLiteral("40,30"), QStringLiteral("--size"), QStringLiteral("420x300"),
                   QStringLiteral("f"), QStringLiteral("Doc.json")},
                  m_dir->path(), environment);
    const Pass first = preview.nextPass();
    QCOMPARE(first.status, QStringLiteral("ok"));

    // Runs one command in the previewer's environment, so that it reaches the same display, and
    // returns what it printed. Where nothing is printed the result is empty.
    const auto xdotool = [&environment](const QStringList &arguments) {
        QProcess tool;
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral("xdotool"), arguments);
        tool.waitForFinished(10000);
        return QString::fromLatin1(tool.readAllStandardOutput()).trimmed();
    };
    // With --sync the search waits until a window of that title exists. It may print several ids,
    // one to a line, and the first is taken.
    const QString window = xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"),
                                    QStringLiteral("velqpreview - Doc.json")})
                               .section(QLatin1Char('\n'), 0, 0);
    QVERIFY(!window.isEmpty());
    xdotool({QStringLiteral("windowmove"), QStringLiteral("--sync"), window, QStringLiteral("200"),
             QStringLiteral("150")});
    xdotool({QStringLiteral("windowsize"), QStringLiteral("--sync"), window, QStringLiteral("500"),
             QStringLiteral("340")});
    // The window has changed on the X server by now, but the previewer is another process and
    // needs a moment to receive the events.
    QTest::qWait(200);

    QVERIFY(writeTextFile(m_dir->filePath(QStringLiteral("f/Doc.json")),
                          R"({"resize": true, "minW": 100, "minH": 100, "elements": [
  {"type": "container", "name": "root2", "layout": {"type": 1}, "style": [["red", 0, 0]]}]})"));
    const Pass moved = preview.nextPass();
    QCOMPARE(moved.status, QStringLiteral("ok"));
    QCOMPARE(moved.tree, QStringLiteral("qtcontainer#root2"));
    // The place and size set through xdotool, not the 40,30 and 420x300 from the command line. No
    // window manager is started on this display, so there is no frame to shift the numbers.
    QCOMPARE(moved.geometry, QStringLiteral("200,150,500x340"));
}

// Creates a QCoreApplication and so needs no display of its own; the windows belong to the child
// processes.
QTEST_GUILESS_MAIN(tst_VelQPreview)
#include "tst_velqpreview.moc"
