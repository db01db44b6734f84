// The previewer's session in-process with --auto-reload: a change of
// style.json alone restyles the trees on screen in place, so what the user
// did with them stays; a change of a document builds its tree again.

#include "previewhost.h"
#include "previewprocess.h"
#include "previewsession.h"
#include "qtwarningwatch.h"

#include "layout/velqcontrolregistry.h"
#include "velqtlib.h"

#include <QtTest>

#include <QCheckBox>
#include <QScrollBar>
#include <QAbstractScrollArea>

using namespace VelQtPreview;

namespace {

// The test puts state into the widgets that no file holds, a checked box and a scrolled list, then
// rewrites the two input files in turn and waits for the session to react. QPointers tell the two
// kinds of reload apart: they must survive the style change and turn null after the document
// change. The window has to outlive both, since it is looked up once and searched again at the
// end.
const QByteArray kDocument = R"({"elements": [
  {"type": "container", "name": "root", "layout": {"type": 1}, "style": [["page", 0, 0]], "child": [
    {"type": "qtcheckbox", "name": "box", "layout": {"x": 10, "y": 10}, "w": 80, "h": 20,
     "attr": {"text": "Box"}},
    {"type": "qtlist", "name": "files", "layout": {"type": 1, "x": 100, "y": 10, "r": 10, "b": 10}}]}]})";

// The colour is eight hex digits in AARRGGBB order, so "ff2040a0" is seen in a grab as 0xff2040a0.
QByteArray styleWithPage(const char *colour)
{
    return QByteArray(R"({"style": [{"type": 1, "name": "page", "drawImg": false, "clr": ")") + colour
        + R"("}]})";
}

} // namespace

class tst_VelQPreviewSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void styleChangeRestylesInPlace();

private:
    QTemporaryDir m_dir;
    QString m_previousDir;
};

void tst_VelQPreviewSession::initTestCase()
{
    VelQtTest::watchQtWarnings();
    VelQtLib::setPreviewMode(true);
    VelQtLib::initializeLibrary();
    QVERIFY(m_dir.isValid());
    // Must be read before a session starts, since cleanup() returns to it.
    m_previousDir = QDir::currentPath();
}

void tst_VelQPreviewSession::cleanup()
{
    // The session works in the input's folder.
    QDir::setCurrent(m_previousDir);
    // The folder is restored first because a failing QVERIFY2 returns from the function at once.
    const QString warnings = VelQtTest::takeQtWarnings();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings));
}

void tst_VelQPreviewSession::styleChangeRestylesInPlace()
{
    const QString folder = m_dir.filePath(QStringLiteral("f"));
    QVERIFY(VelQtTest::writeTextFile(folder + QStringLiteral("/Doc.json"), kDocument));
    QVERIFY(VelQtTest::writeTextFile(folder + QStringLiteral("/style.json"), styleWithPage("ff808080")));
    PreviewOptions options;
    options.input = folder;
    options.documents = QStringList{QStringLiteral("Doc.json")};
    options.size = QSize(300, 200);
    // Nothing below asks for a reload; the file writes alone must trigger it.
    options.autoReload = true;
    PreviewSession session(options);
    QCOMPARE(session.start(), -1);
    QWidget *window = session.hosts().first()->window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QPointer<QCheckBox> box = window->findChild<QCheckBox *>(QStringLiteral("box"));
    QPointer<QAbstractScrollArea> list = window->findChild<QAbstractScrollArea *>(QStringLiteral("files"));
    QPointer<QWidget> root = window->findChild<QWidget *>(QStringLiteral("root"));
    QVERIFY(box && list && root);
    // Left of the list, which starts at x 100, and below the box, which ends at y 29, so the
    // root's own background shows here.
    const QPoint page(50, 150);
    QCOMPARE(root->grab().toImage().pixel(page), 0xff808080);

    // What the user did: the box checked, the sample list scrolled.
    box->setChecked(true);
    QScrollBar *bar = list->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    // Halfway down, for example 20 of 40, so a list reset to the top would be noticed.
    bar->setValue(bar->maximum() / 2);
    const int scrolled = bar->value();

    QVERIFY(VelQtTest::writeTextFile(folder + QStringLiteral("/style.json"), styleWithPage("ff2040a0")));
    // The expression is evaluated again on each retry. Had the root been rebuilt, its QPointer
    // would be null, and the 0 makes the comparison fail instead of crashing.
    QTRY_COMPARE(root ? root->grab().toImage().pixel(page) : 0u, 0xff2040a0);
    QVERIFY(box && list);
    QVERIFY(box->isChecked());
    QCOMPARE(list->verticalScrollBar()->value(), scrolled);

    // A changed document is built anew: a fresh, unchecked box.
    QByteArray changed = kDocument;
    // The quotes and the capital B limit the match to the text value; the name "box" stays, so the
    // later lookup still works.
    changed.replace("\"Box\"", "\"Box 2\"");
    QVERIFY(VelQtTest::writeTextFile(folder + QStringLiteral("/Doc.json"), changed));
    QTRY_VERIFY(!box);
    // Looked up without a retry: the new box must be in place once the old one is gone.
    auto *rebuilt = window->findChild<QCheckBox *>(QStringLiteral("box"));
    QVERIFY(rebuilt);
    QVERIFY(!rebuilt->isChecked());
}

QTEST_MAIN(tst_VelQPreviewSession)
#include "tst_velqpreviewsession.moc"
