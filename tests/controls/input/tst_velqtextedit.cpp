/*
 * Tests VelQTextEdit, the control built from "qttext" JSON nodes, by loading small nodes and
 * checking the widget's properties, its inner data and the pixels it paints. Colour styles are
 * registered once at the start, and the nodes refer to them by name. Tests that need hover, focus
 * or disabled states drive the control through EditWindow. The others build a single edit with
 * buildEdit and grab it, often without showing it. Qt warnings are collected throughout, and one
 * that turns up in a test makes that test fail in cleanup().
 */
#include "controls/input/velqscrollbar.h"
#include "controls/input/velqtextedit.h"
#include "controls/views/velqscrollareasupport.h"
#include "layout/velqcontrolregistry.h"
#include "layout/velqlayoutloader.h"
#include "resources/velqresourcemanager.h"
#include "velqtlib.h"

#include "paintcounter.h"
#include "qtwarningwatch.h"
#include "../views/viewtestsupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStyle>
#include <QtTest>

#include <memory>

// QTest::addColumn and QFETCH need a metatype for QMargins in attrKeys. The macro has to stand at
// global scope and before the first use.
Q_DECLARE_METATYPE(QMargins)

using namespace VelQtLib;
using namespace VelQtTest;

namespace {

// The node is built without a parent, so the returned pointer is the sole owner. It is null when
// the node gives some other widget, which is why callers check it before use.
std::unique_ptr<VelQTextEdit> buildEdit(const QString &node)
{
    return std::unique_ptr<VelQTextEdit>(qobject_cast<VelQTextEdit *>(buildNode(parse(node), nullptr)));
}

// Hands the bytes over without passing through QString. textIsUtf8AndTipIsGbk needs this, because
// its node mixes two encodings that no single conversion would keep intact.
std::unique_ptr<VelQTextEdit> buildEdit(const QByteArray &node)
{
    return std::unique_ptr<VelQTextEdit>(qobject_cast<VelQTextEdit *>(buildNode(parse(node.constData()), nullptr)));
}

// Pixels close to `colour` (each channel within 70): the cores of glyphs
// drawn in it, not their antialiased rims.
int pixelsNear(const QImage &image, const QColor &colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The bound is strict. Against pure red, (186,69,0) counts, as its channels are 69, 69
            // and 0 away, but (185,0,0) is 70 away and does not. Pure red, green and blue differ
            // by 255 in two channels, so one is never counted as another.
            if (qAbs(c.red() - colour.red()) < 70 && qAbs(c.green() - colour.green()) < 70
                && qAbs(c.blue() - colour.blue()) < 70)
                ++count;
        }
    }
    return count;
}

// Only the event is sent; the real pointer stays where it is. sendEvent delivers before it
// returns, so a grab straight afterwards sees the new state.
void sendEnterOrLeave(QWidget *widget, QEvent::Type type)
{
    QEvent event(type);
    QApplication::sendEvent(widget, &event);
}

// A window with the edit and a line edit that takes the focus from it, so
// that the edit starts unfocused when the window becomes active.
struct EditWindow
{
    // The window must be declared before the line edit, whose initialiser takes it as parent. It
    // owns both children, so the two raw pointers must not be deleted.
    QWidget window;
    QLineEdit *other = new QLineEdit(&window);
    VelQTextEdit *edit = nullptr;

    bool build(const QString &node, const QSize &size)
    {
        // False means the node was not a VelQTextEdit, the window did not become active, or the
        // edit still has the focus. A test cannot go on in any of these cases.
        edit = qobject_cast<VelQTextEdit *>(buildNode(parse(node), &window));
        if (!edit)
            return false;
        edit->setGeometry(QRect(QPoint(0, 0), size));
        // The line edit sits in a 20-pixel strip below the edit, so it covers none of the pixels
        // the tests look at.
        other->setGeometry(0, size.height(), size.width(), 20);
        window.resize(size.width(), size.height() + 20);
        window.show();
        QApplication::setActiveWindow(&window);
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        // Moved only after the window is active, because a widget has the keyboard focus only
        // inside the active window.
        other->setFocus();
        return !edit->hasFocus();
    }

    // Space-separated steps: enter, leave, focus, blur (the focus goes to
    // the line edit), disable, enable.
    void run(const QString &steps)
    {
        // Skipping empty parts lets "" mean no steps, which the rows for the normal state use. An
        // unknown word records a failure and ends run(), but QFAIL returns from this function
        // alone, so the calling test carries on.
        for (const QString &step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (step == QLatin1String("enter"))
                sendEnterOrLeave(edit, QEvent::Enter);
            else if (step == QLatin1String("leave"))
                sendEnterOrLeave(edit, QEvent::Leave);
            else if (step == QLatin1String("focus"))
                edit->setFocus(Qt::OtherFocusReason);
            else if (step == QLatin1String("blur"))
                other->setFocus(Qt::OtherFocusReason);
            else if (step == QLatin1String("disable"))
                edit->setEnabled(false);
            else if (step == QLatin1String("enable"))
                edit->setEnabled(true);
            else
                QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }
};


} // namespace

// The test class keeps no state of its own: each test builds its own control, so tests can be run
// singly. A function ending in _data supplies the rows for the test of the same name, which then
// runs once per row.
class tst_VelQTextEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void createdByTypeName();
    void slotCodes_data();
    void slotCodes();
    void skinOfEachState_data();
    void skinOfEachState();
    void skinCoversTheMarginBand();
    void tipCoversTheWholeField();
    void tipOnlyWhileDocumentEmpty_data();
    void tipOnlyWhileDocumentEmpty();
    void tipGoesWithTheFirstTypedCharacter();
    void textRecordOfTheState();
    void finishLoadAppliesTheNormalRecord();
    void textRecordTakesColourSizeAndFamilyOnly();
    void sizeBelowOneKeepsTheInheritedSize_data();
    void sizeBelowOneKeepsTheInheritedSize();
    void paintingSettles();
    void attrKeys_data();
    void attrKeys();
    void marginsAreBounded();
    void textIsUtf8AndTipIsGbk();
    void wrongKindsLoadTheRest();
    void scrollBarThickness_data();
    void scrollBarThickness();
    void scrollBarSizeHasNoEffect();
    void skinnedBarCanBeUsed();

private:
};

void tst_VelQTextEdit::initTestCase()
{
    initializeLibrary();
    // Type 1 records are skins and type 2 records are text styles. Eight-digit colours have alpha
    // first, so "ff0000ff" is opaque blue. The three "big" styles differ in colour alone, which
    // lets a test tell the state from the glyph colour, and size 30 gives glyph cores large enough
    // to count.
    loadColourStyles(R"([
        {"type":1, "name":"framed", "drawImg":false, "clr":"ffff0000", "border":true,
         "borderSize":1, "borderclr":"ff0000ff"},
        {"type":2, "name":"tipRed", "clr":"ff0000", "size":30},
        {"type":2, "name":"bigRed", "clr":"ff0000", "size":30, "family":"Sans"},
        {"type":2, "name":"bigGreen", "clr":"00ff00", "size":30, "family":"Sans"},
        {"type":2, "name":"bigBlue", "clr":"0000ff", "size":30, "family":"Sans"},
        {"type":2, "name":"styled", "clr":"123456", "size":17, "family":"Serif",
         "bold":true, "italic":true, "underline":true},
        {"type":2, "name":"sizeZero", "clr":"ff0000", "size":0, "family":"Serif"},
        {"type":2, "name":"sizeNegative", "clr":"ff0000", "size":-4, "family":"Serif"}
    ])");
    // Started last, so the watch covers the tests and not the loading above.
    VelQtTest::watchQtWarnings();
}

void tst_VelQTextEdit::cleanup()
{
    // QTest calls this after each test function and each data row, so a warning is reported
    // against the row that caused it. Tests that only load or grab odd input rely on this check.
    const QString warnings = VelQtTest::takeQtWarnings();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings));
}

void tst_VelQTextEdit::createdByTypeName()
{
    std::unique_ptr<QWidget> widget(createControl("qttext", Json::Value(), nullptr));
    auto *edit = qobject_cast<VelQTextEdit *>(widget.get());
    QVERIFY(edit);
    QCOMPARE(edit->typeName(), QStringLiteral("qttext"));
    QCOMPARE(edit->frameStyle(), 0);
    // The scroll area must use the control's own bars, not the ones QTextEdit would create. The
    // casts give both sides of QCOMPARE the same pointer type.
    QCOMPARE(edit->verticalScrollBar(), static_cast<QScrollBar *>(edit->verticalBar()));
    QCOMPARE(edit->horizontalScrollBar(), static_cast<QScrollBar *>(edit->horizontalBar()));
    QCOMPARE(edit->verticalBar()->orientation(), Qt::Vertical);
    QCOMPARE(edit->horizontalBar()->orientation(), Qt::Horizontal);
    QVERIFY(!isControlTypeRegistered("text"));
}

// Each style entry is name, 0, slot code, and entries apply in the order listed. Backgrounds and
// texts are both ordered normal, hovered, focused, disabled. Codes 0 to 3 address backgrounds, 4
// to 7 texts and 8 the tip, where 0 and 4 fill their whole group and 4 also sets the tip.
void tst_VelQTextEdit::slotCodes_data()
{
    QTest::addColumn<QString>("styles");
    QTest::addColumn<QString>("backgrounds");
    QTest::addColumn<QList<int>>("texts");
    QTest::addColumn<int>("tip");

    // Text records are recognised by size: 12 is an untouched slot, while textRed is 11, textGreen
    // 13 and textBlue 15. Codes 5 to 7 therefore give 12, 11, 13, 15, with the normal slot left
    // alone.
    const QList<int> plain{12, 12, 12, 12};
    QTest::newRow("code 0 fills all four backgrounds") << R"([["red",0,0]])" << "rrrr" << plain << 12;
    QTest::newRow("codes 1 to 3 hover, focused, disabled")
        << R"([["red",0,1],["green",0,2],["blue",0,3]])" << "wrgb" << plain << 12;
    QTest::newRow("a later code 0 overwrites hover") << R"([["red",0,1],["blue",0,0]])" << "bbbb" << plain << 12;
    QTest::newRow("code 4 fills the texts and the tip")
        << R"([["textGreen",0,4]])" << "wwww" << QList<int>{13, 13, 13, 13} << 13;
    QTest::newRow("codes 5 to 7 one text each") << R"([["textRed",0,5],["textGreen",0,6],["textBlue",0,7]])"
                                                << "wwww" << QList<int>{12, 11, 13, 15} << 12;
    QTest::newRow("code 8 the tip only") << R"([["textBlue",0,8]])" << "wwww" << plain << 15;
    QTest::newRow("code 4 after code 8 replaces the tip")
        << R"([["textBlue",0,8],["textRed",0,4]])" << "wwww" << QList<int>{11, 11, 11, 11} << 11;
    // Code 0 first makes all four red, then code 2 clears the focused one, hence "rrxr". The
    // letter x stands for a switched-off slot, as distinct from w for one never set.
    QTest::newRow("empty switches a background off") << R"([["red",0,0],["empty",0,2]])" << "rrxr" << plain << 12;
    QTest::newRow("code 9 and negative codes are ignored")
        << R"([["red",0,9],["red",0,-1],["textRed",0,9],["textRed",0,-4]])" << "wwww" << plain << 12;
    QTest::newRow("a text name on a skin code changes nothing") << R"([["textRed",0,0]])" << "wwww" << plain << 12;
    QTest::newRow("a skin name on a text code changes nothing") << R"([["red",0,4]])" << "wwww" << plain << 12;
}

void tst_VelQTextEdit::slotCodes()
{
    QFETCH(QString, styles);
    QFETCH(QString, backgrounds);
    QFETCH(QList<int>, texts);
    QFETCH(int, tip);

    auto edit = buildEdit(QStringLiteral(R"({"type":"qttext","style":%1})").arg(styles));
    QVERIFY(edit);
    // Reads the stored slots directly, so a failure here points at loading and not at painting.
    QCOMPARE(skinLetters(edit->d()->backgrounds, 4), backgrounds);
    QCOMPARE(fontSizes(edit->d()->textStyles), texts);
    QCOMPARE(edit->d()->tipStyle.size, tip);
}

// The rows fix the precedence: disabled over focused, focused over hovered, hovered over normal.
void tst_VelQTextEdit::skinOfEachState_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("normal") << "" << red;
    QTest::newRow("hovered") << "enter" << green;
    QTest::newRow("hovered and left") << "enter leave" << red;
    QTest::newRow("focused") << "focus" << blue;
    QTest::newRow("focused, the pointer passing over") << "focus enter leave enter" << blue;
    // Losing the focus drops the hover too, although no leave event came. The next row shows that
    // a fresh enter is needed to get it back.
    QTest::newRow("focus out while hovering shows normal") << "enter focus blur" << red;
    QTest::newRow("hover comes back on the next enter") << "enter focus blur leave enter" << green;
    QTest::newRow("disabled") << "disable" << yellow;
    QTest::newRow("disabled while hovered") << "enter disable" << yellow;
    QTest::newRow("enabled again") << "disable enable" << red;
}

// Grabbed from the widget, so the pixels are what a paint event puts on
// the viewport.
void tst_VelQTextEdit::skinOfEachState()
{
    QFETCH(QString, steps);
    QFETCH(QColor, expected);
    EditWindow w;
    QVERIFY(w.build(QStringLiteral(
                        R"({"type":"qttext","style":[["red",0,0],["green",0,1],["blue",0,2],["yellow",0,3]]})"),
                    QSize(200, 100)));
    w.run(steps);

    const QImage image = w.edit->grab().toImage();
    // The centre and two opposite corners, each 2 pixels in, show that the skin fills the whole
    // 200 by 100 control.
    QCOMPARE(image.pixelColor(100, 50), expected);
    QCOMPARE(image.pixelColor(2, 2), expected);
    QCOMPARE(image.pixelColor(197, 97), expected);
}

void tst_VelQTextEdit::skinCoversTheMarginBand()
{
    // A skin with a 1-pixel blue border: it runs along the control's edges,
    // not along the text area's, and the band between them is filled.
    auto edit = buildEdit(QStringLiteral(R"({"type":"qttext","style":[["framed",0,0],["tipRed",0,8]],
        "attr":{"leftMargin":10,"topMargin":8,"rightMargin":6,"bottomMargin":4}})"));
    QVERIFY(edit);
    edit->resize(120, 60);
    // Grabbing comes before the geometry check on purpose. A widget that was never shown gets its
    // pending resize event only when it is shown or grabbed, and the viewport is laid out then.
    const QImage image = edit->grab().toImage();
    // 120 less 10 and 6 leaves 104, and 60 less 8 and 4 leaves 48. The text area thus spans x 10
    // to 113 and y 8 to 55.
    QCOMPARE(edit->viewport()->geometry(), QRect(10, 8, 104, 48));

    QCOMPARE(image.pixelColor(0, 30), blue);
    QCOMPARE(image.pixelColor(119, 30), blue);
    QCOMPARE(image.pixelColor(60, 0), blue);
    QCOMPARE(image.pixelColor(60, 59), blue);
    // Inside the band and on both sides of the text area's edge.
    QCOMPARE(image.pixelColor(5, 30), red);
    // x 9 is the last column of the band and x 10 the first of the text area; equal colours mean
    // there is no seam between them.
    QCOMPARE(image.pixelColor(9, 30), red);
    QCOMPARE(image.pixelColor(10, 30), red);
    QCOMPARE(image.pixelColor(60, 4), red);
    // Lies in the right and the bottom band at once, beyond x 113 and y 55.
    QCOMPARE(image.pixelColor(116, 56), red);
    QCOMPARE(image.pixelColor(60, 30), red);
}

void tst_VelQTextEdit::tipCoversTheWholeField()
{
    // A left-aligned tip starts at the control's left edge, inside the band.
    auto edit = buildEdit(QStringLiteral(R"({"type":"qttext","style":[["green",0,0],["tipRed",0,8]],
        "attr":{"tip":"MMMM","leftMargin":40}})"));
    QVERIFY(edit);
    edit->resize(200, 60);
    const QImage image = edit->grab().toImage();
    // The image is split at x 40, the left margin. A tip confined to the text area would leave the
    // first part without red, and one cut off at the margin would leave the second part without
    // it.
    QVERIFY(pixelsNear(image.copy(0, 0, 40, 60), red) > 20);
    QVERIFY(pixelsNear(image.copy(40, 0, 160, 60), red) > 20);
}

// What counts is whether the resulting document has characters, not whether a text key is given.
// "<b></b>" leaves it empty and the tip stays, while a single blank hides it.
void tst_VelQTextEdit::tipOnlyWhileDocumentEmpty_data()
{
    QTest::addColumn<QString>("attr");
    QTest::addColumn<bool>("tipShown");
    QTest::newRow("no text") << R"({"tip":"Tip"})" << true;
    QTest::newRow("empty text") << R"({"tip":"Tip","text":""})" << true;
    QTest::newRow("formatting only") << R"({"tip":"Tip","text":"<b></b>"})" << true;
    QTest::newRow("plain text") << R"({"tip":"Tip","text":"abc"})" << false;
    QTest::newRow("rich text with text") << R"({"tip":"Tip","text":"<b>x</b>"})" << false;
    QTest::newRow("a blank counts as text") << R"({"tip":"Tip","text":" "})" << false;
    QTest::newRow("an empty tip") << R"({"tip":""})" << false;
}

void tst_VelQTextEdit::tipOnlyWhileDocumentEmpty()
{
    QFETCH(QString, attr);
    QFETCH(bool, tipShown);
    // Document text is blue and the skin green, so red pixels can come from the tip alone.
    auto edit = buildEdit(QStringLiteral(R"({"type":"qttext","style":[["green",0,0],["textBlue",0,4],
        ["tipRed",0,8]],"attr":%1})").arg(attr));
    QVERIFY(edit);
    edit->resize(200, 80);
    const int tipPixels = pixelsNear(edit->grab().toImage(), red);
    QCOMPARE(tipPixels > 20, tipShown);
    // The comparison above would also accept 1 to 20 stray pixels as hidden; this demands that
    // none are left.
    if (!tipShown)
        QCOMPARE(tipPixels, 0);
}

void tst_VelQTextEdit::tipGoesWithTheFirstTypedCharacter()
{
    EditWindow w;
    QVERIFY(w.build(QStringLiteral(R"({"type":"qttext","style":[["green",0,0],["textBlue",0,4],
        ["tipRed",0,8]],"attr":{"tip":"Tip"}})"),
                    QSize(200, 80)));
    // Focus alone must not hide the tip; the check that follows still finds it.
    w.run(QStringLiteral("focus"));
    QVERIFY(pixelsNear(w.edit->grab().toImage(), red) > 20);

    QTest::keyClick(w.edit, Qt::Key_A);
    QCOMPARE(w.edit->toPlainText(), QStringLiteral("a"));
    QCOMPARE(pixelsNear(w.edit->grab().toImage(), red), 0);

    // Emptying the document by hand brings the tip back, even while the edit has the focus.
    QTest::keyClick(w.edit, Qt::Key_Backspace);
    QVERIFY(w.edit->toPlainText().isEmpty());
    QVERIFY(pixelsNear(w.edit->grab().toImage(), red) > 20);
}

// The document text takes the colour and size of the current state's
// record, both on the widget and in the painted text.
void tst_VelQTextEdit::textRecordOfTheState()
{
    EditWindow w;
    // Code 4 fills every state with red, then 5 and 6 replace hovered and focused. That leaves red
    // for normal and disabled.
    QVERIFY(w.build(QStringLiteral(R"({"type":"qttext",
        "style":[["bigRed",0,4],["bigGreen",0,5],["bigBlue",0,6]],"attr":{"text":"WWWW"}})"),
                    QSize(300, 100)));
    QImage image = w.edit->grab().toImage();
    QVERIFY(pixelsNear(image, red) > 20);
    QCOMPARE(pixelsNear(image, green), 0);

    w.run(QStringLiteral("enter"));
    image = w.edit->grab().toImage();
    // Checked after the grab, since painting is what applies the state's record. All three groups
    // must carry the colour, or the text would change with the window's activation.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        QCOMPARE(w.edit->palette().color(group, QPalette::Text), green);
    QVERIFY(pixelsNear(image, green) > 20);
    QCOMPARE(pixelsNear(image, red), 0);

    // The pointer has not left, so this also shows the focused record winning over the hovered
    // one.
    w.run(QStringLiteral("focus"));
    image = w.edit->grab().toImage();
    QVERIFY(pixelsNear(image, blue) > 20);
    QCOMPARE(pixelsNear(image, green), 0);

    w.run(QStringLiteral("blur leave"));
    image = w.edit->grab().toImage();
    QVERIFY(pixelsNear(image, red) > 20);
    QCOMPARE(pixelsNear(image, blue), 0);
}

// Before any paint, the loaded control shows the normal record.
void tst_VelQTextEdit::finishLoadAppliesTheNormalRecord()
{
    // No grab here: colour and size must already be in place when loading ends. The green hover
    // record is present to show that the normal one is chosen.
    auto edit = buildEdit(QStringLiteral(R"({"type":"qttext","style":[["bigRed",0,4],["bigGreen",0,5]]})"));
    QVERIFY(edit);
    QCOMPARE(edit->palette().color(QPalette::Text), red);
    QCOMPARE(edit->font().pixelSize(), 30);
}

void tst_VelQTextEdit::textRecordTakesColourSizeAndFamilyOnly()
{
    // The record asks for bold, italic and underline as well, and none of them may reach the font.
    // Colour "123456" splits into 0x12, 0x34 and 0x56.
    auto edit = buildEdit(QStringLiteral(R"({"type":"qttext","style":[["styled",0,4]]})"));
    QVERIFY(edit);
    const QFont font = edit->font();
    QCOMPARE(font.pixelSize(), 17);
    QCOMPARE(font.family(), QStringLiteral("Serif"));
    QVERIFY(!font.bold());
    QVERIFY(!font.italic());
    QVERIFY(!font.underline());
    QCOMPARE(edit->palette().color(QPalette::Text), QColor(0x12, 0x34, 0x56));
}

void tst_VelQTextEdit::sizeBelowOneKeepsTheInheritedSize_data()
{
    QTest::addColumn<QString>("style");
    QTest::newRow("0") << "sizeZero";
    QTest::newRow("negative") << "sizeNegative";
}

void tst_VelQTextEdit::sizeBelowOneKeepsTheInheritedSize()
{
    QFETCH(QString, style);
    // A plain QTextEdit gives the font the control would have without a style. Pixel and point
    // size are both compared because QFont reports -1 for whichever one was not set.
    const QFont inherited = QTextEdit().font();
    auto edit = buildEdit(QStringLiteral(R"({"type":"qttext","style":[["%1",0,4]],"attr":{"text":"abc"}})").arg(style));
    QVERIFY(edit);
    edit->resize(100, 50);
    edit->grab();
    QCOMPARE(edit->font().pixelSize(), inherited.pixelSize());
    QCOMPARE(edit->font().pointSizeF(), inherited.pointSizeF());
    // Only the size is skipped; the family of the same record still applies.
    QCOMPARE(edit->font().family(), QStringLiteral("Serif"));
    // cleanup() fails on the warning a pixel size below 1 would give.
}

// Applying the state's text record on each paint must not ask for the
// next paint: once shown, the viewport falls quiet, also after a state
// change.
void tst_VelQTextEdit::paintingSettles()
{
    EditWindow w;
    // Declared after the window so that it is destroyed first, while the viewport it counts on
    // still exists.
    std::unique_ptr<VelQtTest::PaintCounter> counter;
    QVERIFY(w.build(QStringLiteral(R"({"type":"qttext",
        "style":[["red",0,0],["bigRed",0,4],["bigGreen",0,5]],"attr":{"text":"abc","tip":"Tip"}})"),
                    QSize(200, 100)));
    counter = std::make_unique<VelQtTest::PaintCounter>(w.edit->viewport());
    // Forces one paint to prove that the counter works; without that, the zeros expected below
    // would mean nothing.
    w.edit->viewport()->update();
    QTRY_VERIFY(counter->count > 0);

    // The empty first entry tests the control as first shown. No step focuses the edit, as a
    // blinking caret would cause repaints of its own.
    for (const char *steps : {"", "enter", "leave", "enter"}) {
        w.run(QString::fromLatin1(steps));
        // The 50 ms let the repaint due to the state change happen. The counter is then reset, and
        // the next 100 ms must bring no paint at all.
        QTest::qWait(50);
        counter->count = 0;
        QTest::qWait(100);
        QCOMPARE(counter->count, 0);
    }
}

// Each string is spliced in right after the type, hence the leading comma. Having an attr object
// at all rewrites the four margins, with 0 for a key that is absent or not a number; without attr
// they are left alone.
void tst_VelQTextEdit::attrKeys_data()
{
    QTest::addColumn<QString>("attr");
    QTest::addColumn<QMargins>("margins");
    QTest::newRow("no attr keeps the margins") << "" << QMargins(5, 5, 5, 5);
    QTest::newRow("attr without margins sets 0") << R"(,"attr":{})" << QMargins(0, 0, 0, 0);
    QTest::newRow("attr with other keys only sets 0") << R"(,"attr":{"tip":"t"})" << QMargins(0, 0, 0, 0);
    QTest::newRow("all four") << R"(,"attr":{"leftMargin":1,"topMargin":2,"rightMargin":3,"bottomMargin":4})"
                              << QMargins(1, 2, 3, 4);
    QTest::newRow("one of them") << R"(,"attr":{"rightMargin":7})" << QMargins(0, 0, 7, 0);
    QTest::newRow("a margin of the wrong kind is 0") << R"(,"attr":{"leftMargin":"7","topMargin":3})"
                                                     << QMargins(0, 3, 0, 0);
}

// The margins inset the text area; the control's own contents margins
// stay 0 (a scroll area resets them to its frame widths anyway).
void tst_VelQTextEdit::attrKeys()
{
    QFETCH(QString, attr);
    QFETCH(QMargins, margins);
    QWidget host;
    VelQTextEdit *edit = new VelQTextEdit(&host);
    // Starts from 5 on every side so that "left alone" and "set to 0" give different results.
    edit->setTextMargins(QMargins(5, 5, 5, 5));
    QVERIFY(edit->loadFromJson(parse(QStringLiteral(R"({"type":"qttext"%1})").arg(attr))));
    QCOMPARE(edit->textMargins(), margins);
    edit->resize(100, 60);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCOMPARE(edit->contentsMargins(), QMargins(0, 0, 0, 0));
    // With margins 1, 2, 3, 4 the expected viewport is at (1, 2) and measures 96 by 54.
    QCOMPARE(edit->viewport()->geometry(), QRect(0, 0, 100, 60).marginsRemoved(margins));
}

// The inputs are the limits of int, where negating one value or adding two could overflow. Each
// margin is clamped to QWIDGETSIZE_MAX in either direction, which leaves room for such sums.
void tst_VelQTextEdit::marginsAreBounded()
{
    auto edit = buildEdit(QStringLiteral(R"({"type":"qttext","attr":{"leftMargin":2147483647,
        "topMargin":-2147483648,"rightMargin":2147483647,"bottomMargin":-2147483648,"tip":"t"}})"));
    QVERIFY(edit);
    QCOMPARE(edit->textMargins(),
             QMargins(QWIDGETSIZE_MAX, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX, -QWIDGETSIZE_MAX));
    edit->resize(100, 60);
    // No result is compared: layout and painting just have to get through with these margins and
    // without a Qt warning.
    edit->grab();
}

void tst_VelQTextEdit::textIsUtf8AndTipIsGbk()
{
    // "中文" in UTF-8 for the text and in GBK for the tip.
    const QByteArray node = QByteArrayLiteral("{\"type\":\"qttext\",\"attr\":{\"text\":\"\xe4\xb8\xad\xe6\x96\x87\","
                                              "\"tip\":\"\xd6\xd0\xce\xc4\"}}");
    auto edit = buildEdit(node);
    QVERIFY(edit);
    const QString chinese = QString::fromUtf8("\xe4\xb8\xad\xe6\x96\x87");
    QCOMPARE(edit->toPlainText(), chinese);
    // Both encodings must end as the same string, so reading either key with the other's decoder
    // would show up here.
    QCOMPARE(edit->d()->tip, chinese);
}

void tst_VelQTextEdit::wrongKindsLoadTheRest()
{
    // An attr that is a number must not stop style and child from loading. The single vertical
    // child also sets the thickness of both bars.
    auto edit = buildEdit(QStringLiteral(R"({"type":"qttext","attr":5,"style":[["red",0,0]],
        "child":[{"type":"scrollbar","w":9}]})"));
    QVERIFY(edit);
    QCOMPARE(skinLetters(edit->d()->backgrounds, 4), QStringLiteral("rrrr"));
    QCOMPARE(barThickness(edit->verticalBar()), 9);
    QCOMPARE(barThickness(edit->horizontalBar()), 9);

    // The wrong kinds now sit inside attr and in style and child. Text and tip stay empty, the
    // valid topMargin next to them is still read, and the backgrounds keep their defaults.
    edit = buildEdit(QStringLiteral(R"({"type":"qttext","attr":{"text":5,"tip":[1],"topMargin":2},
        "style":5,"child":5})"));
    QVERIFY(edit);
    QVERIFY(edit->toPlainText().isEmpty());
    QVERIFY(edit->d()->tip.isEmpty());
    QCOMPARE(edit->textMargins(), QMargins(0, 2, 0, 0));
    QCOMPARE(skinLetters(edit->d()->backgrounds, 4), QStringLiteral("wwww"));
}

// A vertical child gives the thickness by w and a horizontal one by h, so the w of 30 in the
// second row plays no part. Of several children the later one counts: 20, then 14, gives 14.
void tst_VelQTextEdit::scrollBarThickness_data()
{
    QTest::addColumn<QString>("child");
    QTest::addColumn<int>("thickness");
    QTest::newRow("vertical child w 12") << R"({"type":"scrollbar","w":12})" << 12;
    QTest::newRow("horizontal child h 9") << R"({"type":"qtscrollbar","h":9,"w":30,"attr":{"hor":true}})" << 9;
    QTest::newRow("the last child wins") << R"({"type":"scrollbar","w":20},{"type":"scrollbar","w":14})" << 14;
}

// The thickness sheet sizes both bars alike: the vertical bar's width and
// the horizontal bar's height after the scroll area has laid them out.
void tst_VelQTextEdit::scrollBarThickness()
{
    QFETCH(QString, child);
    QFETCH(int, thickness);
    auto edit = buildEdit(QStringLiteral(R"({"type":"qttext","child":[%1]})").arg(child));
    QVERIFY(edit);

    // The document is empty, so under the default policy neither bar would appear and have a
    // laid-out size.
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->resize(200, 150);
    edit->show();
    QVERIFY(QTest::qWaitForWindowExposed(edit.get()));
    QCOMPARE(edit->verticalBar()->width(), thickness);
    QCOMPARE(edit->horizontalBar()->height(), thickness);
    // Each bar takes its thickness from the viewport: at 12, 200 by 150 becomes 188 by 138.
    QCOMPARE(edit->viewport()->size(), QSize(200 - thickness, 150 - thickness));
}

void tst_VelQTextEdit::scrollBarSizeHasNoEffect()
{
    // The two edits differ only in the size keys of their bars, so a difference in sheets or arrow
    // rectangles could come from nothing else.
    auto withSize = buildEdit(QStringLiteral(R"({"type":"qttext","child":[
        {"type":"scrollbar","w":12,"attr":{"size":30}},{"type":"scrollbar","h":12,"attr":{"hor":true,"size":25}}]})"));
    auto without = buildEdit(QStringLiteral(R"({"type":"qttext","child":[
        {"type":"scrollbar","w":12},{"type":"scrollbar","h":12,"attr":{"hor":true}}]})"));
    QVERIFY(withSize && without);
    for (VelQTextEdit *edit : {withSize.get(), without.get()}) {
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        edit->resize(200, 150);
        edit->show();
        QVERIFY(QTest::qWaitForWindowExposed(edit));
    }
    QCOMPARE(withSize->verticalBar()->styleSheet(), without->verticalBar()->styleSheet());
    QCOMPARE(withSize->horizontalBar()->styleSheet(), without->horizontalBar()->styleSheet());
    for (QStyle::SubControl arrow : {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine}) {
        QCOMPARE(withSize->verticalBar()->subControlRect(arrow), without->verticalBar()->subControlRect(arrow));
        QCOMPARE(withSize->horizontalBar()->subControlRect(arrow), without->horizontalBar()->subControlRect(arrow));
    }
}

// A bar configured the documented way: arrows at the ends with the
// document's size, the thumb between them, each part where it is drawn and
// doing what it shows.
void tst_VelQTextEdit::skinnedBarCanBeUsed()
{
    // The pixel checks below show what the bar's codes mean: 0 is the groove, 10 the thumb, 2 the
    // arrow that adds a line and 6 the arrow that goes back one.
    auto edit = buildEdit(QStringLiteral(R"({"type":"qttext","child":[{"type":"qtscrollbar","w":12,
        "style":[["red",0,0],["green",0,10],["yellow",0,2],["cyan",0,6]]}]})"));
    QVERIFY(edit);
    QStringList lines;
    // Sixty lines are far more than 100 pixels can hold, so the vertical bar appears and has a
    // range to scroll.
    for (int i = 0; i < 60; ++i)
        lines << QStringLiteral("line %1").arg(i);
    edit->setPlainText(lines.join(QLatin1Char('\n')));
    edit->resize(200, 100);
    edit->show();
    QVERIFY(QTest::qWaitForWindowExposed(edit.get()));

    VelQScrollBar *bar = edit->verticalBar();
    QTRY_VERIFY(bar->isVisible() && bar->maximum() > 0);
    // The bar is 12 wide and the arrows are 12 by 12 squares. The lower one therefore starts at
    // 100 - 12 = 88, and 76 pixels remain between them for the thumb.
    QCOMPARE(bar->size(), QSize(12, 100));
    const QRect sub = bar->subControlRect(QStyle::SC_ScrollBarSubLine);
    const QRect add = bar->subControlRect(QStyle::SC_ScrollBarAddLine);
    QCOMPARE(sub, QRect(0, 0, 12, 12));
    QCOMPARE(add, QRect(0, 88, 12, 12));
    QRect thumb = bar->subControlRect(QStyle::SC_ScrollBarSlider);
    QVERIFY(QRect(0, 12, 12, 76).contains(thumb) && thumb.height() < 76);

    const QImage image = renderWidget(bar);
    QCOMPARE(image.pixel(sub.center()), cyan.rgb());
    QCOMPARE(image.pixel(add.center()), yellow.rgb());
    QCOMPARE(image.pixel(thumb.center()), green.rgb());
    // Halfway between the thumb and the lower arrow lies bare groove, because at value 0 the thumb
    // is at the top.
    QCOMPARE(image.pixel(6, (thumb.bottom() + add.top()) / 2), red.rgb());

    QCOMPARE(bar->value(), 0);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, add.center());
    QCOMPARE(bar->value(), bar->singleStep());
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, sub.center());
    QCOMPARE(bar->value(), 0);
    // The thumb rectangle read earlier still holds, since the click before this one brought the
    // value back to 0.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(6, (thumb.bottom() + add.top()) / 2));
    QCOMPARE(bar->value(), bar->pageStep());

    // Dragged by its middle, the thumb follows the pointer.
    thumb = bar->subControlRect(QStyle::SC_ScrollBarSlider);
    // sliderMoved is emitted only while the slider is held down, so a recorded signal proves a
    // real drag and not a mere change of value.
    QSignalSpy moved(bar, &QAbstractSlider::sliderMoved);
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, thumb.center());
    QVERIFY(bar->isSliderDown());
    const QPoint to = thumb.center() + QPoint(0, 10);
    // Built by hand so that it reports the left button as held; QScrollBar ignores moves without
    // it. The button that caused the event is NoButton, as is usual for moves.
    QMouseEvent move(QEvent::MouseMove, to, bar->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, to);
    QVERIFY(!moved.isEmpty());
    // One pixel of tolerance, because the position goes from pixels to a scroll value and back,
    // rounding on the way.
    QVERIFY(qAbs(bar->subControlRect(QStyle::SC_ScrollBarSlider).center().y() - to.y()) <= 1);
}

// Supplies main() with the QApplication that widgets need. The moc file is included below because
// the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(tst_VelQTextEdit)
#include "tst_velqtextedit.moc"
