#include "controls/input/velqtextedit.h"

#include "controls/input/velqrangefill_p.h"
#include "resources/velqjson.h"
#include "skin/velqstyleslots.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QMargins>
#include <QPainter>
#include <QPalette>
#include <QRegion>
#include <QTextDocument>

#include <string>

namespace VelQtLib {

VelQTextEditImpl::VelQTextEditImpl(QWidget *owner)
    : VelQControlBaseImpl(owner)
{
}

VelQTextEditImpl::~VelQTextEditImpl() = default;

bool VelQTextEditImpl::loadStyle(const VelQNode &node)
{
    const bool result = beginLoad(&node);
    VelQStyleSlots(this)
        .skinStates(0, backgrounds)
        .role("background", "painted over the whole field; the pressed look shows while it has the focus")
        .text(4, {&textStyles[0], &textStyles[1], &textStyles[2], &textStyles[3], &tipStyle})
        .role("text, all four looks and the tip", "the typed text in every look, and the tip")
        .text(5, {&textStyles[1]})
        .role("text, hover", "the typed text under the pointer")
        .text(6, {&textStyles[2]})
        .role("text, pressed", "the typed text while the field has the focus")
        .text(7, {&textStyles[3]})
        .role("text, disabled", "the typed text while disabled")
        .text(8, {&tipStyle})
        .role("tip (shown while empty)", "the tip, drawn over the whole field while it is empty")
        .apply(node);

    VelQTextEdit *edit = qobject_cast<VelQTextEdit *>(owner());
    if (const VelQNode *attr = attrOf(node)) {
        std::string text;
        // Unlike the other display texts, the field's own text is UTF-8.
        if (edit
            && VelQJson::readString(*attr, {"text", "the field's text (UTF-8, not GBK); rich text is recognised"},
                                    text))
            edit->setText(QString::fromUtf8(text.data(), int(text.size())));
        if (VelQJson::readString(*attr, {"tip", "the hint shown while the field is empty (GBK)"}, text))
            tip = fromGbk(text);
        // A scroll area's contents margins are reset to its frame widths on
        // every layout, so the text margins inset the viewport instead.
        if (edit) {
            edit->setTextMargins(
                QMargins(VelQJson::intOr(*attr, {"leftMargin", "pixels between the left edge and the text"}, 0),
                         VelQJson::intOr(*attr, {"topMargin", "pixels between the top edge and the text"}, 0),
                         VelQJson::intOr(*attr, {"rightMargin", "pixels between the text and the right edge"}, 0),
                         VelQJson::intOr(*attr, {"bottomMargin", "pixels between the text and the bottom edge"}, 0)));
        }
    }
    if (edit)
        edit->applyScrollBarNodes(node);
    return result;
}

void VelQTextEditImpl::draw(QPainter *painter, const QRect &rect)
{
    drawSkin(painter, backgrounds[state()], rect);
    const QTextEdit *edit = qobject_cast<const QTextEdit *>(owner());
    // An empty document is one empty block, whatever formatting it holds:
    // exactly when its plain text is empty, without building that text on
    // every paint.
    if (!tip.isEmpty() && edit && edit->document()->isEmpty())
        drawStyledText(painter, tip, tipStyle, rect);
}

void VelQTextEditImpl::finishLoad()
{
    applyTextStyle(textStyles[StateNormal]);
}

void VelQTextEditImpl::paintControl(QPainter *painter, const QPoint &origin)
{
    QWidget *edit = owner();
    if (!edit)
        return;
    if (!edit->isEnabled())
        setState(StateDisabled);
    else if (state() == StateDisabled)
        setState(StateNormal);
    draw(painter, QRect(origin, edit->size()));
}

void VelQTextEditImpl::applyTextStyle(const VelQTextStyle &style)
{
    QWidget *edit = owner();
    if (!edit)
        return;
    // This runs on every paint, but the record changes only with the state:
    // the palette and font are built and set only then.
    if (m_hasAppliedText && m_appliedColor == style.color && m_appliedSize == style.size
        && m_appliedFamily == style.family)
        return;
    m_hasAppliedText = true;
    m_appliedColor = style.color;
    m_appliedSize = style.size;
    m_appliedFamily = style.family;

    QPalette palette = edit->palette();
    palette.setBrush(QPalette::All, QPalette::Text, QBrush(style.color, Qt::SolidPattern));
    edit->setPalette(palette);

    // Only colour, size and family come from the record; a size below 1 is
    // none, so the widget keeps the size it inherits.
    QFont font;
    if (style.size > 0)
        font.setPixelSize(style.size);
    font.setFamily(style.family);
    edit->setFont(font);
}

VelQTextEdit::VelQTextEdit(QWidget *parent)
    : VelQControl(parent)
{
    const QString transparent = QStringLiteral("background-color: rgba(0, 0, 0, 0);");
    viewport()->setStyleSheet(transparent);
    setStyleSheet(transparent);
    installScrollBars(this);
    setFrameStyle(0);
    viewport()->installEventFilter(this);
    // Tab walks on to the next control instead of typing a tab.
    setTabChangesFocus(true);
}

VelQTextEdit::~VelQTextEdit()
{
    viewport()->removeEventFilter(this);
}

void VelQTextEdit::setTextMargins(const QMargins &margins)
{
    // Bounded so that the scroll area's rectangle arithmetic cannot overflow.
    setViewportMargins(boundedMargin(margins.left()), boundedMargin(margins.top()), boundedMargin(margins.right()),
                       boundedMargin(margins.bottom()));
}

QMargins VelQTextEdit::textMargins() const
{
    return viewportMargins();
}

bool VelQTextEdit::event(QEvent *event)
{
    // The text edit's own surface shows only around the viewport (the text
    // margins, the corner between the bars); the skin covers it there,
    // clipped so that a translucent skin is not laid twice under the viewport.
    if (event->type() == QEvent::Paint && d()) {
        QPainter painter(this);
        painter.setClipRegion(QRegion(rect()).subtracted(QRegion(viewport()->geometry())));
        d()->paintControl(&painter, QPoint(0, 0));
    }
    return QTextEdit::event(event);
}

bool VelQTextEdit::eventFilter(QObject *watched, QEvent *event)
{
    // A scroll area hands its viewport's paint event to its own paintEvent,
    // where no painter may be opened on the area; the skin and the tip are
    // painted on the viewport here, and QTextEdit paints the text over them.
    if (d() && watched == viewport() && event->type() == QEvent::Paint) {
        {
            QPainter painter(viewport());
            d()->paintControl(&painter, -viewport()->pos());
        }
        d()->applyTextStyle(d()->textStyles[d()->state()]);
    }
    return QTextEdit::eventFilter(watched, event);
}

void VelQTextEdit::enterEvent(VelQEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (!hasFocus())
        showState(StateHover);
}

void VelQTextEdit::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (!hasFocus())
        showState(StateNormal);
}

void VelQTextEdit::focusInEvent(QFocusEvent *event)
{
    QTextEdit::focusInEvent(event);
    showState(StatePressed);
}

void VelQTextEdit::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    showState(StateNormal);
}

void VelQTextEdit::showState(VelQControlState state)
{
    if (!d())
        return;
    d()->setState(state);
    repaint();
}

} // namespace VelQtLib
