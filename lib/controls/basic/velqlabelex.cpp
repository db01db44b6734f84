/*
 * Shows wrapped text from a QTextDocument and lets the mouse highlight part of its first
 * paragraph. The mouse handlers turn points into a start and an end position and ask for a
 * repaint; draw then lays the document out for its rectangle, fills the highlight and paints the
 * text over it. Positions name lines by index, so they fit only the layout they were measured in
 * and are checked against the present one before use. Drawing and hit testing share the one
 * document, and each sets the page size it needs first.
 */
#include "controls/basic/velqlabelex.h"

#include "controls/basic/velqbasicshared_p.h"
#include "resources/velqjson.h"
#include "skin/velqstyleslots.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <utility>

namespace VelQtLib {

namespace {

// The highlight is drawn this far right and down of the line geometry.
constexpr int kHighlightInset = 5;
const QColor kHighlightColor(155, 202, 239);

} // namespace

VelQLabelExImpl::VelQLabelExImpl(QWidget *owner)
    : VelQControlBaseImpl(owner)
{
    document.setPlainText(QStringLiteral("label"));
}

bool VelQLabelExImpl::loadStyle(const VelQNode &node)
{
    const bool result = beginLoad(&node);
    VelQStyleSlots(this)
        .text(0, {&textStyle})
        .role("text", "the text's font and colour; its alignment is not used")
        .apply(node);

    if (const VelQNode *attr = attrOf(node)) {
        QString text;
        // When no text is read, the document keeps its present text and selection.
        if (VelQAttr::readGbk(*attr, {"text", "the text (GBK), wrapped inside the control"},
                              text))
            setText(text);
    }
    // Has to come after apply, which fills textStyle. The colour is not stored in the document;
    // draw takes it from textStyle each time.
    document.setDefaultFont(fontFromTextStyle(textStyle));
    return result;
}

void VelQLabelExImpl::restyled()
{
    document.setDefaultFont(fontFromTextStyle(textStyle));
}

void VelQLabelExImpl::setText(const QString &text)
{
    // The old positions refer to the replaced text, so both ends go back to the default, which
    // stands for no position.
    document.setPlainText(text);
    selectionStart = VelQTextPosition();
    selectionEnd = VelQTextPosition();
}

// Brings the document's line breaks up to date for a w x h control and returns the layout of the
// first paragraph only, or null if there is none. A 200 x 50 control gets a 220 x 60 page.
QTextLayout *VelQLabelExImpl::layoutFor(int w, int h)
{
    // Setting the page size lays the whole document out again, even when
    // it does not change.
    const QSizeF page(w + 20, h + 10);
    if (document.pageSize() != page)
        document.setPageSize(page);
    // Lines exist only once the document layout has run.
    document.documentLayout()->documentSize();
    const QTextBlock first = document.firstBlock();
    return first.isValid() ? first.layout() : nullptr;
}

QTextLayout *VelQLabelExImpl::layoutForOwner()
{
    const QWidget *widget = owner();
    return widget ? layoutFor(widget->width(), widget->height()) : nullptr;
}

VelQTextPosition VelQLabelExImpl::documentStart() const
{
    return VelQTextPosition{0, 0, 0};
}

VelQTextPosition VelQLabelExImpl::documentEnd()
{
    const QTextLayout *layout = layoutForOwner();
    const int32_t blocks = document.blockCount();
    // The -1 values make highlightRects return no rectangles.
    if (!layout || layout->lineCount() == 0)
        return VelQTextPosition{blocks, -1, -1};
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    return VelQTextPosition{blocks, layout->lineCount() - 1, cursor.position()};
}

VelQTextPosition VelQLabelExImpl::positionAt(const QPoint &point)
{
    // Called for its effect as well: the line rectangles tested below must belong to the widget's
    // present size.
    const QTextLayout *firstLayout = layoutForOwner();
    if (!firstLayout)
        return VelQTextPosition();
    int32_t blockIndex = 0;
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next(), ++blockIndex) {
        const QTextLayout *layout = block.layout();
        if (!layout)
            continue;
        // Line rectangles are relative to their block's layout, which the
        // document places below the previous block and inside its margin.
        const QPointF origin = layout->position();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            if (!line.rect().translated(origin).contains(point))
                continue;
            // xToCursor expects an x within the block's layout, hence the subtraction. The first
            // block starts at position 0, so its cursors are document positions too.
            if (blockIndex == 0)
                return VelQTextPosition{0, i, line.xToCursor(point.x() - origin.x())};
            // Only the first paragraph can be highlighted: a point further
            // down reaches as far as its end.
            const QTextBlock first = document.firstBlock();
            // A block's length includes its separator, so the 1 taken off leaves the cursor behind
            // the last character: for "ab" followed by another paragraph, 0 + 3 - 1 = 2.
            return VelQTextPosition{blockIndex, firstLayout->lineCount() - 1, first.position() + first.length() - 1};
        }
    }
    return VelQTextPosition();
}

// Turns the two selection ends into one rectangle per line: from the start cursor to the end of
// the first line, whole lines between, and the last line up to the end cursor. Coordinates are
// relative to the document's origin, which draw has already moved to its rectangle.
QVector<QRect> VelQLabelExImpl::highlightRects()
{
    QVector<QRect> rects;
    if (!selectionStart.isComplete() || !selectionEnd.isComplete())
        return rects;
    // Sets no page size, so the lines are those of the last layoutFor call.
    document.documentLayout()->documentSize();
    const QTextBlock block = document.firstBlock();
    const QTextLayout *layout = block.isValid() ? block.layout() : nullptr;
    if (!layout)
        return rects;
    VelQTextPosition from = selectionStart;
    VelQTextPosition to = selectionEnd;
    // A drag may end before where it started.
    if (to.line < from.line || (to.line == from.line && to.cursor < from.cursor))
        std::swap(from, to);
    // Positions from an older layout of the text may name lines it no
    // longer has.
    if (from.line < 0 || to.line >= layout->lineCount())
        return rects;

    // Drops empty rectangles, such as the one a press without a drag would give.
    const auto add = [&rects](int x, const QTextLine &line, int w) {
        const QRect rect(x + kHighlightInset, int(line.y()) + kHighlightInset, w, int(line.height()));
        if (!rect.isEmpty())
            rects.append(rect);
    };
    const QTextLine first = layout->lineAt(from.line);
    const int x1 = int(first.cursorToX(from.cursor));
    if (from.line == to.line) {
        // With the cursors at x = 12 and x = 40 the rectangle starts at 17 and is 28 wide; the
        // inset moves it without widening it.
        add(x1, first, int(first.cursorToX(to.cursor)) - x1);
        return rects;
    }
    add(x1, first, int(first.horizontalAdvance()) - x1);
    for (int i = from.line + 1; i < to.line; ++i) {
        const QTextLine line = layout->lineAt(i);
        add(0, line, int(line.horizontalAdvance()));
    }
    const QTextLine last = layout->lineAt(to.line);
    add(0, last, int(last.cursorToX(to.cursor)));
    return rects;
}

void VelQLabelExImpl::draw(QPainter *painter, const QRect &rect)
{
    painter->save();
    painter->setRenderHint(QPainter::TextAntialiasing);
    // Relative to the painter's own transform, so a caller's translation
    // or scale still applies.
    painter->translate(rect.topLeft());
    // Has to run before highlightRects, which relies on the page size set here.
    layoutFor(rect.width(), rect.height());

    // Filled before the text is drawn, so the highlight lies behind the letters.
    for (const QRect &highlight : highlightRects())
        painter->fillRect(highlight, kHighlightColor);

    QAbstractTextDocumentLayout::PaintContext context;
    // No caret is drawn.
    context.cursorPosition = -1;
    // Plain text carries no colour of its own and is painted in the palette's text colour.
    context.palette.setBrush(QPalette::All, QPalette::Text, QBrush(textStyle.color));
    document.documentLayout()->draw(painter, context);
    painter->restore();
}

void VelQLabelExImpl::onMousePress(QMouseEvent *event)
{
    // A press starts a new selection where it lands; pressing off the text
    // clears the highlight.
    selectionStart = positionAt(event->pos());
    // Both ends are equal, so nothing is highlighted until the mouse moves.
    selectionEnd = selectionStart;
    repaintOwner();
}

void VelQLabelExImpl::onMouseRelease(QMouseEvent *event)
{
    Q_UNUSED(event);
    // Without tracking, Qt sends moves only while a button is held, so hovering after the release
    // does not stretch the selection.
    if (QWidget *widget = owner())
        widget->setAttribute(Qt::WA_MouseTracking, false);
    repaintOwner();
}

void VelQLabelExImpl::onMouseMove(QMouseEvent *event)
{
    const VelQTextPosition position = positionAt(event->pos());
    // Moves that stay at the same text position cost no repaint.
    if (position == selectionEnd)
        return;
    selectionEnd = position;
    repaintOwner();
}

void VelQLabelExImpl::onMouseDoubleClick(QMouseEvent *event)
{
    Q_UNUSED(event);
    // Qt delivers a press before the double click, so this replaces the empty selection that press
    // left.
    selectionStart = documentStart();
    selectionEnd = documentEnd();
    repaintOwner();
}

bool VelQLabelExImpl::isSelectableText() const
{
    const auto *label = qobject_cast<const QLabel *>(owner());
    // An exact match: keyboard selection added to the flags makes this false, whereas acceptsMouse
    // takes any flag.
    return label && label->textInteractionFlags() == Qt::TextSelectableByMouse;
}

VelQLabelEx::VelQLabelEx(QWidget *parent)
    : VelQControl(parent)
{
}

// The four mouse handlers below use d() without a check of their own and depend on the test made
// here.
bool VelQLabelEx::acceptsMouse() const
{
    return d() && textInteractionFlags() != Qt::NoTextInteraction;
}

// As in the other three handlers, the base class is not called, so QLabel's own text selection
// does not run beside this one.
void VelQLabelEx::mousePressEvent(QMouseEvent *event)
{
    if (acceptsMouse())
        d()->onMousePress(event);
}

void VelQLabelEx::mouseReleaseEvent(QMouseEvent *event)
{
    if (acceptsMouse())
        d()->onMouseRelease(event);
}

void VelQLabelEx::mouseMoveEvent(QMouseEvent *event)
{
    if (acceptsMouse())
        d()->onMouseMove(event);
}

void VelQLabelEx::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (acceptsMouse())
        d()->onMouseDoubleClick(event);
}

} // namespace VelQtLib
