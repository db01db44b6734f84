/*
 * Checks VelQLabelEx, which draws its text from a QTextDocument and lets the mouse select part of
 * it. A selection is a start and an end position, each made of block, line and cursor;
 * highlightRects turns the pair into one rectangle per selected line, and draw paints them behind
 * the glyphs. The tests set the positions directly or through mouse events, then compare the
 * rectangles and the painted pixels with the document's own layout. That layout has to match the
 * label's size before lines are read from it, so the helpers draw the label first.
 */
#include "basiccontroltest.h"

#include "controls/basic/velqlabelex.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QtTest>

#include <climits>
#include <memory>

using namespace VelQtLib;
using namespace BasicTest;

namespace {

// Compared exactly when looking for the highlight, so only flat, opaque highlight pixels count;
// pixels blended with the edge of a glyph do not match.
const QRgb kHighlight = qRgb(155, 202, 239);
const QRgb kWhite = 0xFFFFFFFF;
// Many short words, so that narrow labels wrap it into several lines; the tests that need a
// certain number check it first.
const QByteArray kWrapping = "one two three four five six seven eight nine ten eleven twelve";

// The text goes into the JSON string as it is, so it has to be escaped already: a line break is
// written "\\n" in C++ and reaches the parser as the two characters \n.
std::unique_ptr<VelQLabelEx> loadedLabel(const QByteArray &text, const QSize &size)
{
    auto label = std::make_unique<VelQLabelEx>();
    label->resize(size);
    label->loadFromJson(parse(R"({"attr":{"text":")" + text + R"("}})"));
    return label;
}

// The label is drawn at the page's top left corner, so pixel positions on the page equal positions
// in the label. A 60 x 200 label gets a page of 100 x 220.
QImage drawn(VelQLabelEx *label)
{
    // Lines may run past the label: the page is 20 pixels wider.
    QImage image = blank(label->size() + QSize(40, 20), kWhite);
    QPainter painter(&image);
    label->d()->draw(&painter, label->rect());
    return image;
}

// The returned layout belongs to the document, so it stays valid only while that paragraph exists;
// fetch it again after loading a new text.
const QTextLayout *firstLayout(VelQLabelEx *label)
{
    drawn(label); // lays the document out for the label's size
    return label->d()->document.firstBlock().layout();
}

// A point of the owner inside line `line` of the first block at cursor `cursor`.
QPoint pointAt(VelQLabelEx *label, int line, int cursor)
{
    // The cursor counts from the start of the paragraph, not of the line. One pixel to the right
    // of the cursor's edge keeps the point nearer to this cursor than to the next, and the middle
    // of the line's height keeps it clear of the neighbouring lines.
    const QTextLayout *layout = firstLayout(label);
    const QTextLine textLine = layout->lineAt(line);
    const QPointF origin = layout->position();
    return QPointF(origin.x() + textLine.cursorToX(cursor) + 1, origin.y() + textLine.y() + textLine.height() / 2)
        .toPoint();
}

// Checks the highlight as drawn against the glyphs it should lie behind:
// the characters from `from` to `to` (positions in the document) are
// painted red for the check. On each line of the first paragraph (its inner
// rows, where the layout draws it) the highlight covers the red ink, reaches
// at most `slack` pixels past it, and has no black (unselected) glyph core
// under it; a line without red ink has no highlight. Returns what is wrong,
// or nothing.
QString highlightMismatch(VelQLabelEx *label, int from, int to, int slack = 8)
{
    // Colour does not change the width of glyphs, so painting the characters red leaves the line
    // breaks as they were and the layout below still fits the image.
    QTextCursor cursor(&label->d()->document);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    QTextCharFormat red;
    red.setForeground(QColor(Qt::red));
    cursor.mergeCharFormat(red);
    const QImage image = drawn(label);
    // Takes the red back once the image is made, so that the label can be drawn or checked again.
    cursor.setCharFormat(QTextCharFormat());

    const QTextLayout *layout = label->d()->document.firstBlock().layout();
    const QPointF origin = layout->position();
    int linesWithInk = 0;
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        // Two rows are left out at the top and the bottom, which keeps rounding and parts of
        // glyphs from the neighbouring lines out of the result. With the paragraph at 5, a line at
        // 15 and a height of 15, rows 22 to 33 are read.
        const int top = int(origin.y() + line.y()) + 2;
        const int bottom = int(origin.y() + line.y() + line.height()) - 2;
        QRect band, ink;
        QVector<int> black;
        for (int y = top; y <= bottom; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // The highlight is one flat colour and is matched exactly; glyphs have smoothed
                // edges, so red and black are matched with a tolerance that catches their cores.
                // One column can enter the black list several times, once for each row.
                const QRgb p = image.pixel(x, y);
                if (p == kHighlight)
                    band |= QRect(x, y, 1, 1);
                else if (isNear(p, 0xFFFF0000, 90))
                    ink |= QRect(x, y, 1, 1);
                else if (isNear(p, 0xFF000000, 60))
                    black << x;
            }
        }
        // Built before the checks so that every message carries the numbers; an empty rectangle
        // prints as 0 to -1.
        const QString where = QStringLiteral("line %1: highlight %2-%3, selected ink %4-%5: ")
                                  .arg(i).arg(band.left()).arg(band.right()).arg(ink.left()).arg(ink.right());
        // A line without selected characters passes only if it has no highlight either, and it
        // does not count as checked.
        if (ink.isNull()) {
            if (!band.isNull())
                return where + QStringLiteral("highlight without selected text");
            continue;
        }
        ++linesWithInk;
        if (band.isNull())
            return where + QStringLiteral("selected text without highlight");
        // One pixel of overhang is allowed on each side for smoothed glyph edges.
        if (ink.left() < band.left() - 1 || ink.right() > band.right() + 1)
            return where + QStringLiteral("selected text outside the highlight");
        // With selected ink from 20 to 50 and the default slack of 8, a highlight from 12 to 58
        // passes and one that starts at 11 does not.
        if (band.left() < ink.left() - slack || band.right() > ink.right() + slack)
            return where + QStringLiteral("highlight well past the selected text");
        // Unselected glyphs may touch the outermost columns of the highlight: for 12 to 58, black
        // ink fails the check only from 14 to 56.
        for (int x : qAsConst(black)) {
            if (x > band.left() + 1 && x < band.right() - 1)
                return where + QStringLiteral("unselected text at x %1 under the highlight").arg(x);
        }
    }
    // Without this a selection that draws no red at all would pass, because no line would have
    // been compared.
    return linesWithInk > 0 ? QString() : QStringLiteral("no selected text drawn");
}

// The rows that show the highlight colour.
int highlightedRows(const QImage &image)
{
    int rows = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == kHighlight) {
                ++rows;
                // One matching pixel is enough, so each row is counted once however wide the
                // highlight is.
                break;
            }
        }
    }
    return rows;
}

} // namespace

class tst_VelQLabelEx : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void defaults();
    void styleAndText();
    void oneLineHighlight();
    void multiLineHighlight();
    void highlightNeedsCompletePositions();
    void doubleClickSelectsFirstParagraph();
    void dragAfterDoubleClick();
    void pressStartsSelection();
    void backwardDragMatchesForward();
    void pointerBelowFirstParagraph();
    void noTextInteractionIgnoresMouse();
    void newTextDropsHighlight();
    void selectableTextForCursor();
    void drawKeepsCallersTransform();
};

void tst_VelQLabelEx::initTestCase()
{
    loadStyles(R"([
        {"type":2, "name":"big", "clr":"ff0000", "size":20, "bold":true}
    ])");
}

void tst_VelQLabelEx::defaults()
{
    VelQLabelEx label;
    label.resize(80, 30);
    QCOMPARE(label.d()->document.toPlainText(), QStringLiteral("label"));
    // The text lives in the document only; QLabel's own text stays empty, so nothing can be drawn
    // twice.
    QCOMPARE(label.text(), QString());
    QVERIFY(!label.testAttribute(Qt::WA_MouseTracking));
    QVERIFY(!inkBounds(render(&label)).isNull());
    QVERIFY(!label.d()->selectionStart.isComplete());
    QVERIFY(label.d()->highlightRects().isEmpty());
}

void tst_VelQLabelEx::styleAndText()
{
    VelQLabelEx label;
    label.resize(200, 60);
    // The text bytes are GBK, so the style and the decoding of the text are covered by the same
    // node.
    label.loadFromJson(parse("{\"style\":[[\"big\",0,0]],\"attr\":{\"text\":\"\xC4\xE3\xBA\xC3\"}}"));
    QCOMPARE(label.d()->document.toPlainText(), QString::fromUtf8("你好"));
    QCOMPARE(label.d()->document.defaultFont().pixelSize(), 20);
    QVERIFY(label.d()->document.defaultFont().bold());
    // The style's colour is the text colour.
    QVERIFY(countNear(render(&label), 0xFFFF0000) > 5);

    // A style in another slot is ignored; the constructed style draws black.
    VelQLabelEx other;
    other.resize(200, 60);
    other.loadFromJson(parse(R"({"style":[["big",0,1]],"attr":{"text":"MMM"}})"));
    QCOMPARE(other.d()->document.defaultFont().pixelSize(), 12);
    // Wide letters are used because their strokes leave enough solid pixels to count; smoothed
    // edges alone would miss the colour.
    QVERIFY(countNear(render(&other), 0xFF000000) > 5);
    QCOMPARE(countNear(render(&other), 0xFFFF0000), 0);
}

void tst_VelQLabelEx::oneLineHighlight()
{
    const auto label = loadedLabel("Hello world", QSize(200, 30));
    // Cursors lie between characters: from 1 to 7 selects the six characters at index 1 to 6.
    label->d()->selectionStart = {0, 0, 1};
    label->d()->selectionEnd = {0, 0, 7};
    QCOMPARE(label->d()->highlightRects().size(), 1);
    // Behind "ello w", clear of "H" and "orld".
    const QString mismatch = highlightMismatch(label.get(), 1, 7);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    // One band as high as the line.
    const QTextLine line = firstLayout(label.get())->lineAt(0);
    // Counting rows over the whole page also shows that no second band was painted elsewhere.
    QCOMPARE(highlightedRows(drawn(label.get())), int(line.height()));
}

void tst_VelQLabelEx::multiLineHighlight()
{
    const auto label = loadedLabel(kWrapping, QSize(60, 120));
    const QTextLayout *layout = firstLayout(label.get());
    QVERIFY(layout->lineCount() >= 4);
    const QTextLine l0 = layout->lineAt(0);
    const QTextLine l2 = layout->lineAt(2);
    // Cursors count from the start of the paragraph, and in the first paragraph that equals the
    // position in the document. The same two numbers can therefore be used for the selection and
    // for highlightMismatch.
    const int from = l0.textStart() + 1;
    const int to = l2.textStart() + 2;
    label->d()->selectionStart = {0, 0, from};
    label->d()->selectionEnd = {0, 2, to};
    // The first line from its second character, the line between in full,
    // the third line up to its third character; nothing on the fourth.
    QCOMPARE(label->d()->highlightRects().size(), 3);
    const QString mismatch = highlightMismatch(label.get(), from, to);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    const QImage image = drawn(label.get());
    const QTextLine l3 = layout->lineAt(3);
    // Reads only the inner rows of the fourth line: 5 for the offset of the text in the label plus
    // 2 to skip the edge, and 4 rows fewer than the line is high. The band above may touch the
    // edge rows.
    QCOMPARE(colorBounds(image.copy(0, int(l3.y()) + 7, image.width(), int(l3.height()) - 4), kHighlight), QRect());
    // The text stays readable over the highlight.
    const QRect band = label->d()->highlightRects().at(1);
    QVERIFY(countNear(image.copy(band), 0xFF000000, 100) > 5);
}

void tst_VelQLabelEx::highlightNeedsCompletePositions()
{
    const auto label = loadedLabel("Hello world", QSize(200, 30));
    label->d()->selectionStart = {0, 0, 1};
    // Block and cursor are set but the line is -1, and one such field is enough to make the
    // position incomplete.
    label->d()->selectionEnd = {0, -1, 5};
    QVERIFY(label->d()->highlightRects().isEmpty());
    // Lines the layout does not have are no highlight either.
    label->d()->selectionEnd = {0, 9, 5};
    QVERIFY(label->d()->highlightRects().isEmpty());
    QCOMPARE(colorBounds(drawn(label.get()), kHighlight), QRect());
}

void tst_VelQLabelEx::doubleClickSelectsFirstParagraph()
{
    const auto label = loadedLabel(kWrapping + "\\nsecond paragraph", QSize(60, 200));
    const QTextLayout *layout = firstLayout(label.get());
    const int lines = layout->lineCount();
    QVERIFY(lines >= 2);
    sendMouse(label.get(), QEvent::MouseButtonDblClick, QPoint(10, 10));

    QCOMPARE(label->d()->selectionStart, (VelQTextPosition{0, 0, 0}));
    const VelQTextPosition end = label->d()->selectionEnd;
    // For two paragraphs the end holds block 2, the number of paragraphs, and a cursor at the end
    // of the whole document. Its line is the last of the first paragraph, and that is where the
    // highlight has to stop.
    QCOMPARE(end.block, 2);
    QCOMPARE(end.line, lines - 1);
    QCOMPARE(end.cursor, label->d()->document.characterCount() - 1);

    QCOMPARE(label->d()->highlightRects().size(), lines);
    // Behind the whole first paragraph.
    const QString mismatch = highlightMismatch(label.get(), 0, end.cursor);
    // The red reaches into the second paragraph here, but highlightMismatch looks only at the
    // lines of the first.
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    const QTextLine last = layout->lineAt(lines - 1);
    // Nothing of the second paragraph is highlighted.
    const QRect painted = colorBounds(drawn(label.get()), kHighlight);
    // The last highlighted row is the line's top, moved by the text's offset of 5, plus its
    // height, less one: a line at 30 with a height of 15 ends at row 49.
    QCOMPARE(painted.bottom(), int(last.y()) + 5 + int(last.height()) - 1);
    QVERIFY(painted.bottom() < layout->position().y() + layout->boundingRect().height() + 5);
}

void tst_VelQLabelEx::dragAfterDoubleClick()
{
    const auto label = loadedLabel(kWrapping, QSize(60, 200));
    sendMouse(label.get(), QEvent::MouseButtonDblClick, QPoint(10, 10));
    const QPoint onLine1 = pointAt(label.get(), 1, firstLayout(label.get())->lineAt(1).textStart() + 2);
    sendMouse(label.get(), QEvent::MouseMove, onLine1);
    QCOMPARE(label->d()->selectionStart, (VelQTextPosition{0, 0, 0}));
    QCOMPARE(label->d()->selectionEnd.line, 1);
    // The drag pulls the end back from the last line to the second while the start stays at 0, so
    // two rectangles remain.
    QCOMPARE(label->d()->highlightRects().size(), 2);

    // Off the text the end goes, and the highlight with it.
    sendMouse(label.get(), QEvent::MouseMove, QPoint(30, 190));
    // The end becomes an incomplete position, and highlightRects gives nothing without two
    // complete ones.
    QCOMPARE(label->d()->selectionEnd, VelQTextPosition());
    QCOMPARE(colorBounds(drawn(label.get()), kHighlight), QRect());
    sendMouse(label.get(), QEvent::MouseButtonRelease, QPoint(30, 190), Qt::NoButton);
    QVERIFY(!label->testAttribute(Qt::WA_MouseTracking));
    QCOMPARE(label->d()->state(), StateNormal);
}

void tst_VelQLabelEx::pressStartsSelection()
{
    const auto label = loadedLabel(kWrapping, QSize(60, 200));
    const QTextLayout *layout = firstLayout(label.get());
    const int start = layout->lineAt(0).textStart() + 2;
    sendMouse(label.get(), QEvent::MouseButtonPress, pointAt(label.get(), 0, start));
    QCOMPARE(label->d()->selectionStart, (VelQTextPosition{0, 0, start}));
    // A press sets both ends to the same place, which is a complete selection of no characters and
    // so has no rectangle.
    QCOMPARE(label->d()->selectionEnd, label->d()->selectionStart);
    QVERIFY(label->d()->highlightRects().isEmpty());
    // Pressing does not change the visual state.
    QCOMPARE(label->d()->state(), StateNormal);

    const int end = layout->lineAt(1).textStart() + 3;
    sendMouse(label.get(), QEvent::MouseMove, pointAt(label.get(), 1, end));
    // The cursor is not reset for the second line; it still counts from the start of the
    // paragraph.
    QCOMPARE(label->d()->selectionEnd, (VelQTextPosition{0, 1, end}));
    QCOMPARE(label->d()->highlightRects().size(), 2);
    const QString mismatch = highlightMismatch(label.get(), start, end);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

    // A press off the text clears the highlight.
    sendMouse(label.get(), QEvent::MouseButtonRelease, QPoint(5, 5), Qt::NoButton);
    sendMouse(label.get(), QEvent::MouseButtonPress, QPoint(30, 190));
    // The button was released first, so this press begins a new selection and does not continue
    // the old drag.
    QVERIFY(label->d()->highlightRects().isEmpty());
}

void tst_VelQLabelEx::backwardDragMatchesForward()
{
    const auto label = loadedLabel(kWrapping, QSize(60, 200));
    const QTextLayout *layout = firstLayout(label.get());
    const VelQTextPosition early{0, 0, layout->lineAt(0).textStart() + 1};
    const VelQTextPosition late{0, 2, layout->lineAt(2).textStart() + 2};
    label->d()->selectionStart = early;
    label->d()->selectionEnd = late;
    // Kept as a copy, so it can be compared after the two ends have been swapped.
    const QVector<QRect> forward = label->d()->highlightRects();
    label->d()->selectionStart = late;
    label->d()->selectionEnd = early;
    QCOMPARE(label->d()->highlightRects(), forward);

    // Within one line as well.
    label->d()->selectionStart = {0, 0, 4};
    label->d()->selectionEnd = {0, 0, 1};
    QCOMPARE(label->d()->highlightRects().size(), 1);
    // The range is given in rising order although the selection runs from 4 to 1, because both
    // have to cover the same three characters.
    const QString mismatch = highlightMismatch(label.get(), 1, 4);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void tst_VelQLabelEx::pointerBelowFirstParagraph()
{
    const auto label = loadedLabel("first\\nsecond", QSize(200, 100));
    // Called for its effect only: it draws the label, so that the second paragraph has a position
    // and lines to read.
    firstLayout(label.get());
    const QTextBlock second = label->d()->document.firstBlock().next();
    const QTextLayout *layout = second.layout();
    const QPoint onSecond = (layout->position() + layout->lineAt(0).rect().center()).toPoint();
    const VelQTextPosition p = label->d()->positionAt(onSecond);
    // Reaches the end of the first paragraph, on its last line.
    QCOMPARE(p.block, 1);
    QCOMPARE(p.line, 0);
    // "first" has five characters, so the cursor stands behind the last one.
    QCOMPARE(p.cursor, 5);

    sendMouse(label.get(), QEvent::MouseButtonPress, pointAt(label.get(), 0, 1));
    sendMouse(label.get(), QEvent::MouseMove, onSecond);
    const QTextLine first = label->d()->document.firstBlock().layout()->lineAt(0);
    // The drag ends on the second paragraph, yet only "irst", from cursor 1 to 5, is highlighted.
    QCOMPARE(label->d()->highlightRects().size(), 1);
    const QString mismatch = highlightMismatch(label.get(), 1, 5);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    // The hit test follows the text as drawn: the line's own rectangle,
    // moved by the document margin.
    const QPoint justInside = (label->d()->document.firstBlock().layout()->position()
                               + QPointF(1, first.height() - 1)).toPoint();
    QCOMPARE(label->d()->positionAt(justInside).line, 0);
    // This point lies in the margin above and to the left of the text, so it gives the default,
    // incomplete position.
    QCOMPARE(label->d()->positionAt(QPoint(1, 1)), VelQTextPosition());
}

void tst_VelQLabelEx::noTextInteractionIgnoresMouse()
{
    const auto label = loadedLabel("Hello world", QSize(200, 30));
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    sendMouse(label.get(), QEvent::MouseButtonDblClick, QPoint(10, 10));
    QVERIFY(!label->d()->selectionStart.isComplete());
    sendMouse(label.get(), QEvent::MouseButtonPress, pointAt(label.get(), 0, 1));
    // Both ways of starting a selection are tried, since the double click and the press are
    // separate events.
    QVERIFY(!label->d()->selectionStart.isComplete());
    QCOMPARE(colorBounds(drawn(label.get()), kHighlight), QRect());

    // The QLabel default lets the mouse through.
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    sendMouse(label.get(), QEvent::MouseButtonDblClick, QPoint(10, 10));
    // The same double click as before now selects, so it was the interaction flags that held it
    // back.
    QVERIFY(label->d()->selectionStart.isComplete());
}

void tst_VelQLabelEx::newTextDropsHighlight()
{
    const auto label = loadedLabel(kWrapping, QSize(60, 200));
    sendMouse(label.get(), QEvent::MouseButtonDblClick, QPoint(10, 10));
    QVERIFY(!label->d()->highlightRects().isEmpty());
    label->loadFromJson(parse(R"({"attr":{"text":"short"}})"));
    // The old end may lie beyond the five characters of the new text, so the selection must not
    // outlive the text it was made on.
    QVERIFY(label->d()->highlightRects().isEmpty());
    QCOMPARE(colorBounds(drawn(label.get()), kHighlight), QRect());
}

void tst_VelQLabelEx::selectableTextForCursor()
{
    VelQLabelEx label;
    QVERIFY(!label.d()->isSelectableText());
    label.setTextInteractionFlags(Qt::TextSelectableByMouse);
    QVERIFY(label.d()->isSelectableText());
    label.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The flags have to be exactly TextSelectableByMouse; adding the keyboard flag already turns
    // the answer to false.
    QVERIFY(!label.d()->isSelectableText());
}

void tst_VelQLabelEx::drawKeepsCallersTransform()
{
    const auto label = loadedLabel("Hello", QSize(100, 30));
    QImage plain = blank(QSize(300, 200), kWhite);
    {
        QPainter painter(&plain);
        label->d()->draw(&painter, QRect(50, 40, 100, 30));
    }
    QImage shifted = blank(QSize(300, 200), kWhite);
    {
        QPainter painter(&shifted);
        painter.translate(20, 30);
        label->d()->draw(&painter, QRect(50, 40, 100, 30));
        // The painter comes back as it was given.
        QCOMPARE(painter.transform(), QTransform::fromTranslate(20, 30));
    }
    const QRect ink = inkBounds(plain, kWhite);
    QVERIFY(!ink.isNull());
    QVERIFY(QRect(50, 40, 100, 30).contains(ink));
    // The same rectangle on a painter moved by (20, 30) has to give the same ink moved by (20,
    // 30), so draw has to add to the caller's transform and not replace it.
    QCOMPARE(inkBounds(shifted, kWhite), ink.translated(20, 30));
}

QTEST_MAIN(tst_VelQLabelEx)
#include "tst_velqlabelex.moc"
