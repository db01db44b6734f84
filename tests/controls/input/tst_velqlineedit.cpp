/*
 * Runs Qt Test cases against VelQLineEdit, a line edit set up from JSON nodes whose attributes
 * make it a plain field, a password field or a recorder of key combinations. Many cases build the
 * field with loadedEdit, send it key, pointer, drag or input method events, and read the outcome
 * from rendered pixels, widget properties or the record arrays behind d(). The cases share the
 * style records loaded by initTestCase, whose colours equal the constants at the top, so a colour
 * tells which record was applied. Cases that depend on real focus place the field in a FocusHost
 * window.
 */
#include "controls/input/velqlineedit.h"
#include "layout/velqcontrolregistry.h"
#include "layout/velqlayoutloader.h"
#include "resources/velqresourcemanager.h"
#include "velqtlib.h"

#include "inputtestsupport.h"
#include "paintcounter.h"
#include "qtwarningwatch.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace VelQtLib;
using namespace InputTest;

// addColumn and QFETCH in the margins test carry QMargins inside a QVariant, which needs the type
// declared as a metatype. The macro has to stay at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(QMargins)

namespace {

// These values must stay equal to the "clr" entries loaded in initTestCase and distinct from each
// other, because skinLetter switches on them. Skin colours are written there with alpha, as in
// "ff800000".
const QRgb kNormalBg = 0xff800000;
const QRgb kHoverBg = 0xff008000;
const QRgb kFocusBg = 0xff000080;
const QRgb kDisabledBg = 0xff808000;
// Text colours are written without alpha in initTestCase, so "ffff00" there corresponds to
// 0xffffff00 here.
const QRgb kNormalText = 0xffffffff;
const QRgb kHoverText = 0xffffff00;
const QRgb kFocusText = 0xff00ffff;
const QRgb kDisabledText = 0xff808080;
const QRgb kTip = 0xffff8000;
// The family of text styles that name none.
const QString kDocumentFamily = QString::fromUtf8("\xe5\xbe\xae\xe8\xbd\xaf\xe9\x9b\x85\xe9\xbb\x91");

// Every state with its own background and text record, the tip in orange.
const char kAllStates[] = R"([["bgN",0,0],["bgH",0,1],["bgF",0,2],["bgD",0,3],
    ["tN",0,4],["tH",0,5],["tF",0,6],["tD",0,7],["tip",0,8]])";

// Builds a field the way a layout document does. The result is null when the node does not yield a
// VelQLineEdit, so callers check it before use. The caller owns the field, which has no parent.
std::unique_ptr<VelQLineEdit> loadedEdit(const QByteArray &attr, const QByteArray &styles = kAllStates,
                                         const QSize &size = QSize(200, 30))
{
    // The node is joined as text, so both arguments must already be valid JSON. An empty attr
    // leaves the key out altogether, which is not the same as "{}": the margins test shows that
    // the two load differently. With attr {"tip":"x"} the node ends in ,"attr":{"tip":"x"}}.
    const QByteArray node = "{\"type\":\"qtdedit\",\"style\":" + styles + (attr.isEmpty() ? "" : ",\"attr\":" + attr) + "}";
    std::unique_ptr<VelQLineEdit> edit(qobject_cast<VelQLineEdit *>(buildNode(parse(node), nullptr)));
    // A fixed size gives the pixel checks known coordinates, for example the 200 pixel width used
    // by tipCoversWholeField.
    if (edit)
        edit->resize(size);
    return edit;
}

// A window holding the field and a button that can take the focus from it.
struct FocusHost
{
    // Parent of both widgets below, which it deletes when the host goes out of scope.
    QWidget window;
    // Null until show() runs; afterwards owned by the window and only borrowed here.
    VelQLineEdit *edit = nullptr;
    QPushButton *other = nullptr;

    // Takes over the field, which must not be null, and shows it with the button. Returns true
    // only when the window became active and the button really holds the focus, so callers wrap it
    // in QVERIFY.
    bool show(std::unique_ptr<VelQLineEdit> field)
    {
        window.resize(260, 80);
        edit = field.release();
        // The parent is set before the window is shown, because a child added to a visible window
        // stays hidden until it is shown itself.
        edit->setParent(&window);
        edit->move(10, 10);
        other = new QPushButton(QStringLiteral("other"), &window);
        other->setGeometry(10, 45, 80, 25);
        window.show();
        // hasFocus() is true only inside the active window, so activation has to succeed before
        // any focus step means something.
        QApplication::setActiveWindow(&window);
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        // Activation focuses the field; tests start with it unfocused.
        other->setFocus();
        return other->hasFocus();
    }
};

// Letters for the records of the style table below ('-' for anything else).
QString skinLetter(const VelQSkinStyle &skin)
{
    // Tested before the colour, since a record that is switched off has to read "x" whatever fill
    // it holds.
    if (!skin.enabled)
        return QStringLiteral("x");
    switch (skin.fill.color.rgba()) {
    case kNormalBg: return QStringLiteral("N");
    case kHoverBg: return QStringLiteral("H");
    case kFocusBg: return QStringLiteral("F");
    case kDisabledBg: return QStringLiteral("D");
    // White is the fill of a background that no style entry has touched, as the "no entries" row
    // of styleSlots expects.
    case 0xffffffff: return QStringLiteral("w");
    default: return QStringLiteral("?");
    }
}

QString textLetter(const VelQTextStyle &text)
{
    // A text record that was never set has an invalid colour. Without this check its rgba() value
    // would reach the switch and come out as "?".
    if (!text.color.isValid())
        return QStringLiteral("-");
    switch (text.color.rgba()) {
    case kNormalText: return QStringLiteral("N");
    case kHoverText: return QStringLiteral("H");
    case kFocusText: return QStringLiteral("F");
    case kDisabledText: return QStringLiteral("D");
    case kTip: return QStringLiteral("T");
    default: return QStringLiteral("?");
    }
}

QString describe(const VelQLineEditImpl &impl)
{
    // Gives four background letters, four text letters and the tip letter, split by bars. The
    // indices run normal, hover, focus, disabled, so a field with only its backgrounds set apart
    // reads "NHFD|----|-".
    QString skins;
    QString texts;
    for (int i = 0; i < 4; ++i) {
        skins += skinLetter(impl.backgrounds[i]);
        texts += textLetter(impl.texts[i]);
    }
    return skins + QLatin1Char('|') + texts + QLatin1Char('|') + textLetter(impl.tipText);
}

// Paint events the widget receives.

} // namespace

class tst_VelQLineEdit : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds these two by name: initTestCase runs once before the cases, cleanup after each
    // case and after each data row. Under another name either would run as an ordinary test.
    void initTestCase();
    void cleanup();

    void createdByTypeNames_data();
    void createdByTypeNames();
    void styleSlots_data();
    void styleSlots();

    void tipOnlyWhileEmpty();
    void tipCoversWholeField_data();
    void tipCoversWholeField();
    void recordsFollowPointerFocusAndEnabled_data();
    void recordsFollowPointerFocusAndEnabled();
    void textRecordCausesNoRepaintLoop_data();
    void textRecordCausesNoRepaintLoop();
    void finishLoadAppliesNormalRecord_data();
    void finishLoadAppliesNormalRecord();

    void shortcutKeys_data();
    void shortcutKeys();
    void shortcutBeatsApplicationShortcut_data();
    void shortcutBeatsApplicationShortcut();
    void foreignTextRefused_data();
    void foreignTextRefused();
    void contextMenuRefused_data();
    void contextMenuRefused();

    void passwordKeepsTextInField_data();
    void passwordKeepsTextInField();
    void passwordTypingWorks();
    void normalFieldCopiesAndPastes();
    void selectionPasteRefused_data();
    void selectionPasteRefused();

    void textIsUtf8TipIsGbk();
    void passwordFlag_data();
    void passwordFlag();
    void margins_data();
    void margins();
    void hugeMarginsAreBounded();
    void attrOfWrongKind();
};

void tst_VelQLineEdit::initTestCase()
{
    initializeLibrary();
    // The sizes 14 to 17 differ by state so that the font, like the colour, shows which text
    // record is in use. tZero and tNegative hold sizes that QFont does not accept. The names
    // "nosuch" and "empty" used in styleSlots are deliberately absent from this list.
    VelQResourceManager::instance()->loadStyles(parse(R"([
        {"type":1, "name":"bgN", "drawImg":false, "clr":"ff800000"},
        {"type":1, "name":"bgH", "drawImg":false, "clr":"ff008000"},
        {"type":1, "name":"bgF", "drawImg":false, "clr":"ff000080"},
        {"type":1, "name":"bgD", "drawImg":false, "clr":"ff808000"},
        {"type":2, "name":"tN", "clr":"ffffff", "size":14},
        {"type":2, "name":"tH", "clr":"ffff00", "size":15},
        {"type":2, "name":"tF", "clr":"00ffff", "size":16},
        {"type":2, "name":"tD", "clr":"808080", "size":17},
        {"type":2, "name":"tip", "clr":"ff8000", "size":14, "hor":0, "ver":1},
        {"type":2, "name":"tipRight", "clr":"ff8000", "size":14, "hor":2, "ver":1},
        {"type":2, "name":"tZero", "clr":"ffffff", "size":0},
        {"type":2, "name":"tNegative", "clr":"ffff00", "size":-4}
    ])"));
    VelQtTest::watchQtWarnings();
}

void tst_VelQLineEdit::cleanup()
{
    // Closing one popup can leave another active, so this repeats until none is left.
    // contextMenuRefused starts by requiring that no popup is open, and its plain row leaves a
    // menu behind.
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    // A line edit's context menu deletes itself on close through a deferred delete. Running those
    // deletes now keeps the old menu from living on into the next row.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A warning collected during a case fails that case, even when its own checks passed. Taking
    // the warnings here also ties them to the row that has just run.
    const QString warnings = VelQtTest::takeQtWarnings();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings));
}

void tst_VelQLineEdit::createdByTypeNames_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::newRow("qtdedit") << QByteArray("qtdedit");
    QTest::newRow("dedit") << QByteArray("dedit");
}

// Both type names must give the same class, and typeName() reports "qtdedit" for either of them.
void tst_VelQLineEdit::createdByTypeNames()
{
    QFETCH(QByteArray, type);
    // Created from an empty JSON object, so the checks below see the control's defaults. The
    // missing frame is one of them, as a bare QLineEdit has a frame.
    std::unique_ptr<QWidget> widget(createControl(type.constData(), Json::Value(Json::objectValue), nullptr));
    auto *edit = qobject_cast<VelQLineEdit *>(widget.get());
    QVERIFY(edit);
    QCOMPARE(edit->typeName(), QStringLiteral("qtdedit"));
    QVERIFY(!edit->hasFrame());
    QVERIFY(!edit->isShortcutMode());
    QCOMPARE(edit->echoMode(), QLineEdit::Normal);
}

void tst_VelQLineEdit::styleSlots_data()
{
    QTest::addColumn<QByteArray>("styles");
    // Backgrounds by state | text records by state | tip record.
    QTest::addColumn<QString>("expected");

    // The third element of an entry is its slot: 0 to 3 backgrounds, 4 to 7 texts, 8 the tip.
    // Entries apply in document order, and 0 and 4 are bulk slots: 0 fills all four backgrounds, 4
    // all four texts and the tip. A 0 after a 1 therefore wipes the hover record.
    QTest::newRow("no entries") << QByteArray("[]") << "wwww|----|-";
    QTest::newRow("0 fills every background") << QByteArray(R"([["bgN",0,0]])") << "NNNN|----|-";
    QTest::newRow("1 to 3 one state each")
        << QByteArray(R"([["bgN",0,0],["bgH",0,1],["bgF",0,2],["bgD",0,3]])") << "NHFD|----|-";
    QTest::newRow("0 after 1 overwrites hover") << QByteArray(R"([["bgH",0,1],["bgN",0,0]])") << "NNNN|----|-";
    QTest::newRow("4 fills every text and the tip") << QByteArray(R"([["tN",0,4]])") << "wwww|NNNN|N";
    QTest::newRow("5 to 7 one state each")
        << QByteArray(R"([["tN",0,4],["tH",0,5],["tF",0,6],["tD",0,7]])") << "wwww|NHFD|N";
    QTest::newRow("8 only the tip") << QByteArray(R"([["tip",0,8]])") << "wwww|----|T";
    QTest::newRow("4 after 8 replaces the tip") << QByteArray(R"([["tip",0,8],["tN",0,4]])") << "wwww|NNNN|N";
    QTest::newRow("8 after 4 keeps the texts") << QByteArray(R"([["tN",0,4],["tip",0,8]])") << "wwww|NNNN|T";
    QTest::newRow("codes outside the table")
        << QByteArray(R"([["bgN",0,9],["bgN",0,-1],["tN",0,9],["tN",0,100]])") << "wwww|----|-";
    // The second entry finds no record and must leave the four set by the first as they were,
    // rather than resetting them.
    QTest::newRow("unknown name keeps the record") << QByteArray(R"([["bgN",0,0],["nosuch",0,0]])")
                                                   << "NNNN|----|-";
    // Skins and texts are looked up by kind: "bgN" exists as a skin, yet a text slot does not find
    // it and stays unset.
    QTest::newRow("skin name in a text slot") << QByteArray(R"([["bgN",0,4]])") << "wwww|----|-";
    // "empty" is not an unknown name: it disables the one state it is given for, so focus reads
    // "x" while the other three keep bgN.
    QTest::newRow("empty switches one state off") << QByteArray(R"([["bgN",0,0],["empty",0,2]])")
                                                  << "NNxN|----|-";
    // Elements left out of an entry count as 0, so a lone name fills every background.
    QTest::newRow("name only is code 0") << QByteArray(R"([["bgH"]])") << "HHHH|----|-";
}

void tst_VelQLineEdit::styleSlots()
{
    QFETCH(QByteArray, styles);
    QFETCH(QString, expected);
    // Loaded without attr, so the records can come only from the style array.
    auto edit = loadedEdit(QByteArray(), styles);
    QVERIFY(edit);
    QCOMPARE(describe(*edit->d()), expected);
}

// Follows the tip from empty to typed to empty again, so it must react to editing and not only to
// the loaded text.
void tst_VelQLineEdit::tipOnlyWhileEmpty()
{
    auto edit = loadedEdit(R"({"tip":"Search"})");
    QVERIFY(edit);
    // Glyph edges are blended with the background, so the check asks for a handful of near matches
    // instead of an exact count.
    QVERIFY(countNear(render(edit.get()), kTip) > 10);

    QTest::keyClick(edit.get(), Qt::Key_W);
    QCOMPARE(edit->text(), QStringLiteral("w"));
    QImage image = render(edit.get());
    QCOMPARE(countNear(image, kTip), 0);
    QVERIFY(countNear(image, kNormalText) > 0);

    QTest::keyClick(edit.get(), Qt::Key_Backspace);
    QVERIFY(edit->text().isEmpty());
    QVERIFY(countNear(render(edit.get()), kTip) > 10);

    // A field with text from the document shows no tip at all.
    auto filled = loadedEdit(R"({"tip":"Search","text":"x"})");
    QCOMPARE(countNear(render(filled.get()), kTip), 0);
}

void tst_VelQLineEdit::tipCoversWholeField_data()
{
    QTest::addColumn<QByteArray>("styles");
    // Each value is a bare JSON member without braces, because the test splices it in after the
    // tip.
    QTest::addColumn<QByteArray>("margins");
    QTest::addColumn<bool>("rightAligned");

    const QByteArray left = R"([["bgN",0,0],["tN",0,4],["tip",0,8]])";
    const QByteArray right = R"([["bgN",0,0],["tN",0,4],["tipRight",0,8]])";
    QTest::newRow("left tip, left margin") << left << QByteArray(R"("leftMargin":80)") << false;
    QTest::newRow("right tip, right margin") << right << QByteArray(R"("rightMargin":80)") << true;
}

// The text margins move the typed text, not the tip: 80 pixels of margin
// leave the typed text at x >= 80 (or ending at x <= 120) while the tip
// still starts within a glyph's bearing of the field's edge.
void tst_VelQLineEdit::tipCoversWholeField()
{
    QFETCH(QByteArray, styles);
    QFETCH(QByteArray, margins);
    QFETCH(bool, rightAligned);
    auto edit = loadedEdit("{\"tip\":\"Tip\"," + margins + "}", styles);
    QVERIFY(edit);
    // The alignment in tipRight belongs to the tip alone. Typed text follows the widget's own
    // alignment, which has to be right for the right margin to push against it.
    if (rightAligned)
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Measured while the field is empty. At a width of 200 the right tip must reach x = 194 or
    // beyond and the left one must start at 5 or before, so an 80 pixel margin applied to the tip
    // would fail clearly.
    const QRect tip = nearBounds(render(edit.get()), kTip);
    QVERIFY(!tip.isNull());
    const int width = edit->width();
    if (rightAligned)
        QVERIFY2(tip.right() >= width - 6, qPrintable(QString::number(tip.right())));
    else
        QVERIFY2(tip.left() <= 5, qPrintable(QString::number(tip.left())));

    // Setting text hides the tip, and the same margins now have to act: the right-aligned text
    // must end below x = 120, the left-aligned one start at 80 or later.
    edit->setText(QStringLiteral("WWW"));
    const QRect typed = nearBounds(render(edit.get()), kNormalText);
    QVERIFY(!typed.isNull());
    if (rightAligned)
        QVERIFY2(typed.right() < width - 80, qPrintable(QString::number(typed.right())));
    else
        QVERIFY2(typed.left() >= 80, qPrintable(QString::number(typed.left())));
}

void tst_VelQLineEdit::recordsFollowPointerFocusAndEnabled_data()
{
    // Steps, space-separated: enter, leave, focus (to the field), blur
    // (focus to the other button), disable, enable, paint.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QRgb>("background");
    QTest::addColumn<QRgb>("text");
    QTest::addColumn<int>("pixelSize");

    // The rows set an order of precedence: disabled beats hover, and focus beats hover whichever
    // came first. Each state has its own background, text colour and font size, so a mixed-up
    // record shows in at least one column.
    QTest::newRow("normal") << "" << kNormalBg << kNormalText << 14;
    QTest::newRow("hover") << "enter" << kHoverBg << kHoverText << 15;
    QTest::newRow("hover ends") << "enter leave" << kNormalBg << kNormalText << 14;
    QTest::newRow("focused") << "focus" << kFocusBg << kFocusText << 16;
    QTest::newRow("focused under the pointer") << "enter focus" << kFocusBg << kFocusText << 16;
    QTest::newRow("focused, pointer comes") << "focus enter" << kFocusBg << kFocusText << 16;
    QTest::newRow("focused, pointer goes") << "enter focus leave" << kFocusBg << kFocusText << 16;
    // Losing the focus returns to the normal record even though no Leave has arrived; only a fresh
    // Enter brings hover back, as the next row shows.
    QTest::newRow("focus out under the pointer") << "enter focus blur" << kNormalBg << kNormalText << 14;
    QTest::newRow("pointer back after focus out")
        << "enter focus blur leave enter" << kHoverBg << kHoverText << 15;
    QTest::newRow("disabled") << "disable" << kDisabledBg << kDisabledText << 17;
    QTest::newRow("disabled under the pointer") << "disable enter" << kDisabledBg << kDisabledText << 17;
    // The paint in the middle lets the disabled record take hold first. Enabling must then replace
    // it without help from a pointer or focus event.
    QTest::newRow("enabled again, no event") << "disable paint enable" << kNormalBg << kNormalText << 14;
}

void tst_VelQLineEdit::recordsFollowPointerFocusAndEnabled()
{
    QFETCH(QString, steps);
    QFETCH(QRgb, background);
    QFETCH(QRgb, text);
    QFETCH(int, pixelSize);

    FocusHost host;
    QVERIFY(host.show(loadedEdit(R"({"text":"WWW"})")));
    VelQLineEdit *edit = host.edit;
    // Skipping empty parts makes the "normal" row, whose steps are an empty string, run no step at
    // all.
    for (const QString &step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Enter and Leave are sent straight to the field, so the steps need no real pointer
        // movement.
        if (step == QLatin1String("enter"))
            sendPlainEvent(edit, QEvent::Enter);
        else if (step == QLatin1String("leave"))
            sendPlainEvent(edit, QEvent::Leave);
        else if (step == QLatin1String("focus"))
            edit->setFocus();
        else if (step == QLatin1String("blur"))
            host.other->setFocus();
        else if (step == QLatin1String("disable"))
            edit->setEnabled(false);
        else if (step == QLatin1String("enable"))
            edit->setEnabled(true);
        else if (step == QLatin1String("paint"))
            render(edit);
    }

    // Rendering comes before the palette and font checks, because painting is what applies the
    // text record of the current state.
    const QImage image = render(edit);
    // Two pixels in from the bottom right corner, (198, 28) at the default size, lies clear of the
    // left-aligned "WWW" and shows pure background.
    QCOMPARE(image.pixel(edit->width() - 2, edit->height() - 2), background);
    QVERIFY(countNear(image, text, 40) > 10);
    QCOMPARE(edit->palette().color(QPalette::Text).rgba(), text);
    QCOMPARE(edit->font().pixelSize(), pixelSize);
}

void tst_VelQLineEdit::textRecordCausesNoRepaintLoop_data()
{
    QTest::addColumn<QByteArray>("styles");
    // The pixel size expected in the normal state. The row with -1 has no usable size in its
    // record, and the test then checks the family instead.
    QTest::addColumn<int>("normalSize");

    QTest::newRow("sized records") << QByteArray(kAllStates) << 14;
    // QFont refuses sizes below 1; such records must not reach it.
    QTest::newRow("size 0 and negative")
        << QByteArray(R"([["bgN",0,0],["tZero",0,4],["tNegative",0,5]])") << -1;
}

// The text record is applied from paintEvent, where a palette or font that
// changes schedules another paint: once settled, nothing paints again.
void tst_VelQLineEdit::textRecordCausesNoRepaintLoop()
{
    QFETCH(QByteArray, styles);
    QFETCH(int, normalSize);

    FocusHost host;
    QVERIFY(host.show(loadedEdit(R"({"text":"WWW"})", styles)));
    VelQLineEdit *edit = host.edit;
    VelQtTest::PaintCounter paints(edit);
    // The first paint has to happen and the window has to settle before counting, or paints from
    // showing the window would be taken for a loop.
    QTRY_VERIFY(paints.count > 0);
    QTest::qWait(50);

    // None stands for the state as shown, without an event. Leave comes last, so the field ends in
    // its normal state, which the font checks after the loop rely on.
    for (const QEvent::Type step : {QEvent::None, QEvent::Enter, QEvent::Leave}) {
        if (step != QEvent::None)
            sendPlainEvent(edit, step);
        // Forces one paint in the new state. The 30 ms wait lets it and any paint caused by the
        // changed record pass; the counter is then cleared, and a single paint in the next 200 ms
        // fails the case.
        edit->update();
        QTest::qWait(30);
        paints.count = 0;
        QTest::qWait(200);
        QCOMPARE(paints.count, 0);
    }
    // After a refused size the font keeps whichever unit it inherited. QFont reports -1 for the
    // unit that is not in use, so either one being positive is enough.
    if (normalSize > 0) {
        QCOMPARE(edit->font().pixelSize(), normalSize);
    } else {
        // The size stays the inherited one; the family is the record's.
        QVERIFY(edit->font().pixelSize() > 0 || edit->font().pointSizeF() > 0);
        QCOMPARE(edit->font().family(), kDocumentFamily);
    }
}

void tst_VelQLineEdit::finishLoadAppliesNormalRecord_data()
{
    QTest::addColumn<QByteArray>("attr");
    // The same record must arrive in all three modes of the field.
    QTest::newRow("plain") << QByteArray("{}");
    QTest::newRow("password") << QByteArray(R"({"ispassord":true})");
    QTest::newRow("shortcut") << QByteArray(R"({"shortcut":true})");
}

void tst_VelQLineEdit::finishLoadAppliesNormalRecord()
{
    QFETCH(QByteArray, attr);
    // Loaded, never painted: the record reaches the widget with finishLoad.
    VelQLineEdit field;
    VelQLineEdit *edit = &field;
    // Loads the field directly rather than through loadedEdit, so that the state between
    // loadFromJson and finishLoad can be observed.
    QVERIFY(edit->loadFromJson(parse("{\"style\":" + QByteArray(kAllStates) + ",\"attr\":" + attr + "}")));
    // Shows that loading alone does not apply the colour; without this the checks after finishLoad
    // could pass for the wrong reason.
    QVERIFY(edit->palette().color(QPalette::Active, QPalette::Text).rgba() != kNormalText);
    edit->finishLoad();
    QCOMPARE(edit->palette().color(QPalette::Active, QPalette::Text).rgba(), kNormalText);
    // The normal record fills the Disabled group as well: the look of a state comes from its
    // record, not from the palette's own disabled colour.
    QCOMPARE(edit->palette().color(QPalette::Disabled, QPalette::Text).rgba(), kNormalText);
    QCOMPARE(edit->font().pixelSize(), 14);
    QCOMPARE(edit->font().family(), kDocumentFamily);
}

void tst_VelQLineEdit::shortcutKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("expected");

    const QString unchanged = QStringLiteral("old");
    // A recorded combination is upper case, with modifiers in the order CTRL, ALT, SHIFT whatever
    // order they are given in. Ctrl+Shift+S gives "CTRL+SHIFT+S".
    QTest::newRow("Ctrl+A") << int(Qt::Key_A) << int(Qt::ControlModifier) << "CTRL+A";
    QTest::newRow("Ctrl+Shift+S") << int(Qt::Key_S) << int(Qt::ControlModifier | Qt::ShiftModifier) << "CTRL+SHIFT+S";
    QTest::newRow("Shift+Alt+Ctrl+Z in fixed order")
        << int(Qt::Key_Z) << int(Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier) << "CTRL+ALT+SHIFT+Z";
    QTest::newRow("Alt+X") << int(Qt::Key_X) << int(Qt::AltModifier) << "ALT+X";
    QTest::newRow("S") << int(Qt::Key_S) << int(Qt::NoModifier) << "S";
    // Meta is dropped, not refused: the key itself is still recorded.
    QTest::newRow("Meta adds nothing") << int(Qt::Key_K) << int(Qt::MetaModifier) << "K";
    QTest::newRow("F12") << int(Qt::Key_F12) << int(Qt::NoModifier) << "F12";
    QTest::newRow("F1") << int(Qt::Key_F1) << int(Qt::NoModifier) << "F1";
    QTest::newRow("Ctrl+F5") << int(Qt::Key_F5) << int(Qt::ControlModifier) << "CTRL+F5";
    // F35 is the highest function key Qt defines, so this row marks the top of the range.
    QTest::newRow("Alt+Shift+F35") << int(Qt::Key_F35) << int(Qt::AltModifier | Qt::ShiftModifier) << "ALT+SHIFT+F35";
    // These two clear the field instead of being recorded by name.
    QTest::newRow("Backspace empties") << int(Qt::Key_Backspace) << int(Qt::NoModifier) << "";
    QTest::newRow("Delete empties") << int(Qt::Key_Delete) << int(Qt::NoModifier) << "";
    // From here on the keys are ignored and the old text must survive. The last row matters while
    // a combination is being pressed: Ctrl going down on its own must not leave a half-finished
    // entry.
    QTest::newRow("1") << int(Qt::Key_1) << int(Qt::NoModifier) << unchanged;
    QTest::newRow("Ctrl+1") << int(Qt::Key_1) << int(Qt::ControlModifier) << unchanged;
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << unchanged;
    QTest::newRow("Left arrow") << int(Qt::Key_Left) << int(Qt::NoModifier) << unchanged;
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << unchanged;
    QTest::newRow("Ctrl alone") << int(Qt::Key_Control) << int(Qt::ControlModifier) << unchanged;
}

void tst_VelQLineEdit::shortcutKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, expected);

    // Starting from "old" separates the three outcomes: replaced, emptied and untouched. It also
    // shows that a combination replaces the text instead of being added to it.
    auto edit = loadedEdit(R"({"shortcut":true,"text":"old"})");
    QVERIFY(edit);
    QVERIFY(edit->isShortcutMode());
    QTest::keyClick(edit.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(edit->text(), expected);
}

void tst_VelQLineEdit::shortcutBeatsApplicationShortcut_data()
{
    QTest::addColumn<bool>("shortcutMode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("activations");

    QTest::newRow("recorder takes the combination") << true << "CTRL+S" << 0;
    QTest::newRow("plain field leaves it to the shortcut") << false << "old" << 1;
}

// Qt sends a ShortcutOverride to the focused widget before it matches shortcuts. Accepting it
// turns the combination into an ordinary key press for that widget, which is how the recorder can
// take Ctrl+S from the window's shortcut.
void tst_VelQLineEdit::shortcutBeatsApplicationShortcut()
{
    QFETCH(bool, shortcutMode);
    QFETCH(QString, text);
    QFETCH(int, activations);

    FocusHost host;
    QVERIFY(host.show(loadedEdit(shortcutMode ? R"({"shortcut":true,"text":"old"})" : R"({"text":"old"})")));
    auto *shortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+S")), &host.window);
    QSignalSpy activated(shortcut, &QShortcut::activated);
    host.edit->setFocus();
    QVERIFY(host.edit->hasFocus());

    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_S, Qt::ControlModifier);
    // Key events are created accepted. Clearing the flag first means that an accepted event
    // afterwards can only be the field's answer.
    override.ignore();
    QCoreApplication::sendEvent(host.edit, &override);
    QCOMPARE(override.isAccepted(), shortcutMode);

    // Now the full route: the recorder ends with "CTRL+S" and no activation, the plain field with
    // its old text and one activation.
    QTest::keyClick(host.edit, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(host.edit->text(), text);
    QCOMPARE(activated.count(), activations);
}

void tst_VelQLineEdit::foreignTextRefused_data()
{
    QTest::addColumn<QByteArray>("attr");
    QTest::addColumn<bool>("viaInputMethod");
    // True when the foreign text is expected to arrive; for drops it is also the expected answer
    // to the enter and move events.
    QTest::addColumn<bool>("inserted");

    const QByteArray plain = R"({"text":"old"})";
    const QByteArray shortcut = R"({"shortcut":true,"text":"old"})";
    const QByteArray password = R"({"ispassord":true,"text":"old"})";
    QTest::newRow("input method, plain field") << plain << true << true;
    QTest::newRow("input method, shortcut mode") << shortcut << true << false;
    // Composing is typing, which a password field takes.
    QTest::newRow("input method, password") << password << true << true;
    QTest::newRow("drop, plain field") << plain << false << true;
    QTest::newRow("drop, shortcut mode") << shortcut << false << false;
    QTest::newRow("drop, password") << password << false << false;
}

void tst_VelQLineEdit::foreignTextRefused()
{
    QFETCH(QByteArray, attr);
    QFETCH(bool, viaInputMethod);
    QFETCH(bool, inserted);

    auto edit = loadedEdit(attr);
    QVERIFY(edit);
    if (viaInputMethod) {
        // Carries only a commit string and no preedit text, like the final step of composing a
        // word.
        QInputMethodEvent event;
        event.setCommitString(QStringLiteral("new"));
        QCoreApplication::sendEvent(edit.get(), &event);
    } else {
        QMimeData mime;
        mime.setText(QStringLiteral("new"));
        // Near the right edge, past the end of "old", so an accepted drop adds to the text.
        // Landing between its letters would split "old" and fail the last check.
        const QPoint at(edit->width() - 5, edit->height() / 2);
        // Enter, move and drop follow the order of a real drag, in which a target has to accept
        // the enter before the later events count. Drop events start out ignored, so acceptance
        // has to come from the field.
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(edit.get(), &enter);
        QCOMPARE(enter.isAccepted(), inserted);
        QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(edit.get(), &move);
        QCOMPARE(move.isAccepted(), inserted);
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(edit.get(), &drop);
    }
    QCOMPARE(edit->text().contains(QLatin1String("new")), inserted);
    QVERIFY(edit->text().contains(QLatin1String("old")));
}

void tst_VelQLineEdit::contextMenuRefused_data()
{
    QTest::addColumn<QByteArray>("attr");
    QTest::addColumn<bool>("menu");

    QTest::newRow("plain field") << QByteArray(R"({"text":"old"})") << true;
    QTest::newRow("shortcut mode") << QByteArray(R"({"shortcut":true,"text":"old"})") << false;
    QTest::newRow("password") << QByteArray(R"({"ispassord":true,"text":"old"})") << false;
}

// The line edit opens its menu without blocking, so the active popup can be checked as soon as the
// event returns. cleanup closes the menu of the plain row.
void tst_VelQLineEdit::contextMenuRefused()
{
    QFETCH(QByteArray, attr);
    QFETCH(bool, menu);

    FocusHost host;
    QVERIFY(host.show(loadedEdit(attr)));
    QVERIFY(!QApplication::activePopupWidget());
    const QPoint at(20, 10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, host.edit->mapToGlobal(at));
    QCoreApplication::sendEvent(host.edit, &event);
    QCOMPARE(QApplication::activePopupWidget() != nullptr, menu);
}

void tst_VelQLineEdit::passwordKeepsTextInField_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // Copy and cut rows need a selection to act on. The other rows start without one, and the test
    // then also requires that none appears.
    QTest::addColumn<bool>("selectFirst");
    QTest::addColumn<bool>("textKept");

    QTest::newRow("Ctrl+A selects nothing") << int(Qt::Key_A) << int(Qt::ControlModifier) << false << true;
    QTest::newRow("Ctrl+C copies nothing") << int(Qt::Key_C) << int(Qt::ControlModifier) << true << true;
    QTest::newRow("Ctrl+Insert copies nothing") << int(Qt::Key_Insert) << int(Qt::ControlModifier) << true << true;
    QTest::newRow("Ctrl+V pastes nothing") << int(Qt::Key_V) << int(Qt::ControlModifier) << false << true;
    QTest::newRow("Shift+Insert pastes nothing") << int(Qt::Key_Insert) << int(Qt::ShiftModifier) << false << true;
    // Cutting may remove the selection, but nothing reaches the clipboard.
    QTest::newRow("Ctrl+X copies nothing") << int(Qt::Key_X) << int(Qt::ControlModifier) << true << false;
}

void tst_VelQLineEdit::passwordKeepsTextInField()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, selectFirst);
    QFETCH(bool, textKept);

    auto edit = loadedEdit(R"({"ispassord":true,"text":"secret"})");
    QVERIFY(edit);
    QCOMPARE(edit->echoMode(), QLineEdit::Password);
    QClipboard *clipboard = QGuiApplication::clipboard();
    // A known clipboard text exposes both directions: a copy would replace "clip", and a paste
    // would bring it into the field.
    clipboard->setText(QStringLiteral("clip"));
    // Selects all six characters of "secret" from code, which does not depend on the select-all
    // key that the field blocks.
    if (selectFirst)
        edit->setSelection(0, 6);

    QTest::keyClick(edit.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(clipboard->text(), QStringLiteral("clip"));
    if (textKept)
        QCOMPARE(edit->text(), QStringLiteral("secret"));
    if (!selectFirst)
        QVERIFY(!edit->hasSelectedText());
}

// The limits of password mode must not get in the way of editing: typing, both delete keys and
// cursor movement still work. Loading leaves the cursor at the end, so "ab" gives "secretab".
void tst_VelQLineEdit::passwordTypingWorks()
{
    auto edit = loadedEdit(R"({"ispassord":true,"text":"secret"})");
    QVERIFY(edit);
    QTest::keyClicks(edit.get(), QStringLiteral("ab"));
    QCOMPARE(edit->text(), QStringLiteral("secretab"));
    QTest::keyClick(edit.get(), Qt::Key_Backspace);
    QCOMPARE(edit->text(), QStringLiteral("secreta"));
    // Home moves the cursor to 0, so Delete takes the "s" and "secreta" becomes "ecreta".
    QTest::keyClick(edit.get(), Qt::Key_Home);
    QTest::keyClick(edit.get(), Qt::Key_Delete);
    QCOMPARE(edit->text(), QStringLiteral("ecreta"));
    // Selecting by keyboard still works; only select-all is blocked.
    QTest::keyClick(edit.get(), Qt::Key_End, Qt::ShiftModifier);
    QVERIFY(edit->hasSelectedText());
}

// The blocks belong to password mode only.
void tst_VelQLineEdit::normalFieldCopiesAndPastes()
{
    auto edit = loadedEdit(R"({"text":"plain"})");
    QVERIFY(edit);
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Differs from the field's text, so the later comparison with "plain" proves that Ctrl+C wrote
    // to the clipboard.
    clipboard->setText(QStringLiteral("clip"));

    QTest::keyClick(edit.get(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(edit->selectedText(), QStringLiteral("plain"));
    QTest::keyClick(edit.get(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QStringLiteral("plain"));
    clipboard->setText(QStringLiteral("pasted"));
    // The selection made by Ctrl+A is still there, so the paste replaces "plain" as a whole
    // instead of adding to it.
    QTest::keyClick(edit.get(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), QStringLiteral("pasted"));
}

void tst_VelQLineEdit::selectionPasteRefused_data()
{
    QTest::addColumn<QByteArray>("attr");
    QTest::addColumn<QString>("text");

    // The middle click lands after the second character of the field.
    QTest::newRow("plain field") << QByteArray(R"({"text":"plain"})") << "plPASTEDain";
    QTest::newRow("password") << QByteArray(R"({"ispassord":true,"text":"secret"})") << "secret";
    QTest::newRow("shortcut mode") << QByteArray(R"({"shortcut":true,"text":"CTRL+A"})") << "CTRL+A";
}

// Only X11 has the selection that a middle click pastes; the offscreen run
// skips this and a second run under Xvfb takes it.
void tst_VelQLineEdit::selectionPasteRefused()
{
    QFETCH(QByteArray, attr);
    QFETCH(QString, text);
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection())
        QSKIP("no selection clipboard on this platform");

    auto edit = loadedEdit(attr);
    QVERIFY(edit);
    edit->show();
    QVERIFY(QTest::qWaitForWindowExposed(edit.get()));
    clipboard->setText(QStringLiteral("PASTED"), QClipboard::Selection);
    // The selection goes through the window system and may not be readable at once, so this
    // retries until it is.
    QTRY_COMPARE(clipboard->text(QClipboard::Selection), QStringLiteral("PASTED"));
    // Walks right one pixel at a time until the cursor position becomes 2, since the x coordinate
    // depends on the font and on the password mask. The loop stops at the field's width, and the
    // comparison after it catches a search that found nothing.
    QPoint between(0, edit->height() / 2);
    while (between.x() < edit->width() && edit->cursorPositionAt(between) < 2)
        between.rx() += 1;
    QCOMPARE(edit->cursorPositionAt(between), 2);
    QTest::mouseClick(edit.get(), Qt::MiddleButton, Qt::NoModifier, between);
    QCOMPARE(edit->text(), text);
}

void tst_VelQLineEdit::textIsUtf8TipIsGbk()
{
    // "café" in UTF-8; the tip is the GBK bytes of 你好.
    auto edit = loadedEdit("{\"text\":\"caf\xC3\xA9\",\"tip\":\"\xC4\xE3\xBA\xC3\"}");
    QVERIFY(edit);
    QCOMPARE(edit->text(), QString::fromUtf8("caf\xC3\xA9"));
    QCOMPARE(edit->d()->tip, QString::fromUtf8("\xE4\xBD\xA0\xE5\xA5\xBD"));
}

void tst_VelQLineEdit::passwordFlag_data()
{
    QTest::addColumn<QByteArray>("attr");
    QTest::addColumn<bool>("password");

    QTest::newRow("true") << QByteArray(R"({"ispassord":true})") << true;
    QTest::newRow("false") << QByteArray(R"({"ispassord":false})") << false;
    QTest::newRow("absent") << QByteArray("{}") << false;
    // Only a JSON boolean sets the flag; the text "true" is not converted.
    QTest::newRow("a string is no flag") << QByteArray(R"({"ispassord":"true"})") << false;
}

void tst_VelQLineEdit::passwordFlag()
{
    QFETCH(QByteArray, attr);
    QFETCH(bool, password);
    auto edit = loadedEdit(attr);
    QVERIFY(edit);
    QCOMPARE(edit->echoMode(), password ? QLineEdit::Password : QLineEdit::Normal);
    // The flag also sets the context menu policy, so both properties have to change together.
    QCOMPARE(edit->contextMenuPolicy(), password ? Qt::NoContextMenu : Qt::DefaultContextMenu);
}

void tst_VelQLineEdit::margins_data()
{
    QTest::addColumn<QByteArray>("node");
    QTest::addColumn<QMargins>("expected");

    // Four different values, so that swapped sides would be noticed. They match the margins that
    // the test sets before loading.
    const QMargins preset(3, 4, 5, 6);
    // Without attr the existing margins stay. Once attr is an object all four sides are written,
    // and a side that is absent or not a number becomes 0.
    QTest::newRow("no attr keeps them") << QByteArray(R"({"type":"qtdedit"})") << preset;
    QTest::newRow("attr without margins zeroes them") << QByteArray(R"({"type":"qtdedit","attr":{}})") << QMargins();
    QTest::newRow("each key its side")
        << QByteArray(R"({"type":"qtdedit","attr":{"leftMargin":7,"topMargin":8,"rightMargin":9,"bottomMargin":10}})")
        << QMargins(7, 8, 9, 10);
    QTest::newRow("missing sides are 0")
        << QByteArray(R"({"type":"qtdedit","attr":{"rightMargin":9}})") << QMargins(0, 0, 9, 0);
    QTest::newRow("a string is no number")
        << QByteArray(R"({"type":"qtdedit","attr":{"leftMargin":"7"}})") << QMargins();
}

void tst_VelQLineEdit::margins()
{
    QFETCH(QByteArray, node);
    QFETCH(QMargins, expected);
    VelQLineEdit edit;
    edit.setTextMargins(3, 4, 5, 6);
    QVERIFY(edit.loadFromJson(parse(node)));
    QCOMPARE(edit.textMargins(), expected);
}

// Margins the widget could not add up are bounded as the text edit bounds
// its own: the field then asks for more room than one without, not less.
void tst_VelQLineEdit::hugeMarginsAreBounded()
{
    VelQLineEdit plain;
    QVERIFY(plain.loadFromJson(parse(R"({"type":"qtdedit","attr":{}})")));
    VelQLineEdit huge;
    QVERIFY(huge.loadFromJson(parse(R"({"type":"qtdedit","attr":{"leftMargin":2147483647,"topMargin":2147483647,
        "rightMargin":2147483647,"bottomMargin":2147483647}})")));
    // Each side is cut to QWIDGETSIZE_MAX, 16777215. Two such sides add up to 33554430, which fits
    // an int, whereas 2147483647 twice would overflow and could make the size hint smaller than
    // that of the plain field.
    QCOMPARE(huge.textMargins(), QMargins(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    QVERIFY(huge.sizeHint().width() > plain.sizeHint().width());
    QVERIFY(huge.sizeHint().height() > plain.sizeHint().height());
    QVERIFY(huge.minimumSizeHint().height() > plain.minimumSizeHint().height());

    VelQLineEdit negative;
    QVERIFY(negative.loadFromJson(parse(R"({"type":"qtdedit","attr":{"leftMargin":-2147483648,"topMargin":-5}})")));
    // The lower bound mirrors the upper one. A small negative value such as -5 lies within the
    // range and is kept as it is.
    QCOMPARE(negative.textMargins(), QMargins(-QWIDGETSIZE_MAX, -5, 0, 0));
}

void tst_VelQLineEdit::attrOfWrongKind()
{
    VelQLineEdit edit;
    edit.setText(QStringLiteral("kept"));
    edit.setTextMargins(1, 1, 1, 1);
    // An attr that is not an object counts as absent: text and margins stay, and loading still
    // succeeds and goes on to the style array.
    QVERIFY(edit.loadFromJson(parse(R"({"type":"qtdedit","attr":5,"style":[["bgN",0,0]]})")));
    // Slot 0 fills every background, so finding bgN under hover proves that the style was applied
    // despite the bad attr.
    QCOMPARE(skinLetter(edit.d()->backgrounds[StateHover]), QStringLiteral("N"));
    QCOMPARE(edit.text(), QStringLiteral("kept"));
    QCOMPARE(edit.textMargins(), QMargins(1, 1, 1, 1));

    VelQLineEdit wrong;
    // Here attr is a proper object but each value has the wrong kind. Each key falls back to its
    // default on its own, and the load as a whole still reports success.
    QVERIFY(wrong.loadFromJson(
        parse(R"({"type":"qtdedit","attr":{"text":5,"tip":[1],"shortcut":"on","ispassord":{}}})")));
    QVERIFY(wrong.text().isEmpty());
    QVERIFY(wrong.d()->tip.isEmpty());
    QVERIFY(!wrong.isShortcutMode());
    QCOMPARE(wrong.echoMode(), QLineEdit::Normal);
}

// Supplies main() with a QApplication, which widgets require. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_VelQLineEdit)
#include "tst_velqlineedit.moc"
