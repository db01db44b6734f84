// The previewer's inspector, driven in-process with the keyboard and the
// pointer on the offscreen platform.

#include "previewhost.h"
#include "previewinspector.h"
#include "previewsession.h"
#include "previewprocess.h"
#include "qtwarningwatch.h"

#include "layout/velqcontrolregistry.h"
#include "velqtlib.h"

#include <QtTest>

using namespace VelQtPreview;

namespace {

// One test shows this document in a preview session and drives the inspector only through the
// cursor position and synthetic key events, then reads back its target, its text, the tool tip and
// grabbed pixels. The steps form one sequence: the target goes from none to the button, to the
// list and back to none, and each step starts from the keys and pointer position the previous one
// left. Qt warnings are collected along the way and judged once the test function has returned.
const QByteArray kDocument = R"({"elements": [
  {"type": "container", "name": "root", "layout": {"type": 1}, "style": [["grey", 0, 0]], "child": [
    {"type": "button", "name": "ok", "layout": {"x": 10, "y": 10}, "w": 80, "h": 30,
     "style": [["grey", 0, 0], ["txt", 0, 4]]},
    {"type": "qtlist", "name": "files", "layout": {"type": 1, "x": 100, "y": 10, "r": 10, "b": 10}}]}]})";

// Opaque AARRGGBB value, compared exactly with grabbed pixels; neither style in the test's
// style.json uses this colour.
const QRgb kOutline = 0xffff2da0;

} // namespace

class tst_VelQPreviewInspector : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void outlinesAndDescribesWhileCtrlShiftHeld();

private:
    QTemporaryDir m_dir;
};

void tst_VelQPreviewInspector::initTestCase()
{
    VelQtTest::watchQtWarnings();
    VelQtLib::setPreviewMode(true);
    VelQtLib::initializeLibrary();
    QVERIFY(m_dir.isValid());
}

void tst_VelQPreviewInspector::cleanup()
{
    // QtTest runs this after the test function, when its local session is already destroyed, so a
    // warning raised during teardown fails the test as well.
    const QString warnings = VelQtTest::takeQtWarnings();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings));
}

void tst_VelQPreviewInspector::outlinesAndDescribesWhileCtrlShiftHeld()
{
    const QString folder = m_dir.filePath(QStringLiteral("f"));
    QVERIFY(VelQtTest::writeTextFile(folder + QStringLiteral("/Doc.json"), kDocument));
    QVERIFY(VelQtTest::writeTextFile(folder + QStringLiteral("/style.json"),
                                     R"({"style": [{"type": 1, "name": "grey", "drawImg": false, "clr": "ff808080"},)"
                                     R"( {"type": 2, "name": "txt", "clr": "ff000000"}]})"));
    PreviewOptions options;
    options.input = folder;
    options.documents = QStringList{QStringLiteral("Doc.json")};
    options.size = QSize(300, 200);
    options.hasPosition = true;
    options.position = QPoint(50, 40);
    PreviewSession session(options);
    QCOMPARE(session.start(), -1);
    PreviewInspector *inspector = session.inspector();
    QVERIFY(inspector);
    QWidget *window = session.hosts().first()->window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *button = window->findChild<QWidget *>(QStringLiteral("ok"));
    auto *list = window->findChild<QAbstractScrollArea *>(QStringLiteral("files"));
    QVERIFY(button && list);

    // Ctrl alone does nothing; Shift on top starts the inspector.
    QCursor::setPos(button->mapToGlobal(QPoint(40, 15)));
    QTest::keyPress(window, Qt::Key_Control, Qt::ControlModifier);
    QVERIFY(!inspector->target());
    // The event carries both modifiers, as a real Shift press under a held Ctrl would. The cursor
    // already rests on the button's centre, so there is something to target as soon as both keys
    // are down.
    QTest::keyPress(window, Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(inspector->target(), button);
    // The document gives the button no layout type, which is reported as type 0, and the third
    // value of each style entry appears in brackets. The button stands on the third line of the
    // raw string, hence Doc.json:3.
    QCOMPARE(inspector->text(), QStringLiteral("name: ok\n"
                                               "type: qtbutton (written \"button\")\n"
                                               "layout: anchor (type 0): hor 0, ver 0, x 10, y 10, w 80, h 30\n"
                                               "geometry: 10,10 80x30\n"
                                               "styles: grey [0], txt [4]\n"
                                               "node: %1/Doc.json:3")
                                    .arg(folder));
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY(QToolTip::text().contains(QStringLiteral("name: ok<br>")));

    // The outline follows the button's edges (10,10 80x30 in the window).
    QImage shot = window->grab().toImage();
    // The button covers columns 10 to 89 and rows 10 to 39. Columns 11 and 88 and row 11 lie one
    // pixel inside its edges, (50, 25) is its middle and column 8 is two pixels outside, so
    // filling the button with the outline colour would fail.
    QCOMPARE(shot.pixel(11, 25), kOutline);
    QCOMPARE(shot.pixel(88, 25), kOutline);
    QCOMPARE(shot.pixel(50, 11), kOutline);
    QVERIFY(shot.pixel(50, 25) != kOutline);
    QVERIFY(shot.pixel(8, 25) != kOutline);

    // Still held, the pointer moves onto the list's viewport: the list is
    // what the document built, so the list is inspected.
    QCursor::setPos(list->viewport()->mapToGlobal(QPoint(30, 30)));
    // The cursor move may need the event loop to arrive, while QTest delivers key events directly,
    // hence the retry here. The cast gives both sides of the comparison one type.
    QTRY_COMPARE(inspector->target(), static_cast<QWidget *>(list));
    // The margins resolve against the 300 by 200 window: 300 - 100 - 10 = 190 wide and 200 - 10 -
    // 10 = 180 high.
    QVERIFY(inspector->text().startsWith(QStringLiteral("name: files\ntype: qtlist\n"
                                                        "layout: margin (type 1): x 100, y 10, r 10, b 10\n"
                                                        "geometry: 100,10 190x180\n"
                                                        "styles: (none)\n")));

    // Letting go of Shift ends it: no target, no outline, no tool tip.
    QTest::keyRelease(window, Qt::Key_Shift, Qt::ControlModifier);
    // Ctrl is still held at this point, so losing Shift alone has to clear the target.
    QVERIFY(!inspector->target());
    QTRY_VERIFY(!QToolTip::isVisible());
    shot = window->grab().toImage();
    QVERIFY(shot.pixel(11, 25) != kOutline);
    QTest::keyRelease(window, Qt::Key_Control, Qt::NoModifier);
}

QTEST_MAIN(tst_VelQPreviewInspector)
#include "tst_velqpreviewinspector.moc"
