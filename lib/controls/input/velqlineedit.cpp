#include "controls/input/velqlineedit.h"

#include "controls/input/velqrangefill_p.h"
#include "resources/velqjson.h"
#include "skin/velqstyleslots.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QStringList>

#include <string>

namespace VelQtLib {

namespace {

VelQControlState clampedState(VelQControlState state)
{
    return (state >= StateNormal && state <= StateDisabled) ? state : StateNormal;
}

} // namespace

VelQLineEditImpl::VelQLineEditImpl(QWidget *owner)
    : VelQControlBaseImpl(owner)
{
}

bool VelQLineEditImpl::loadStyle(const VelQNode &node)
{
    const bool result = beginLoad(&node);
    VelQStyleSlots(this)
        .skinStates(0, backgrounds)
        .role("background", "painted over the whole field; the pressed look shows while it has the focus")
        .text(4, {&texts[0], &texts[1], &texts[2], &texts[3], &tipText})
        .role("text, all four looks and the tip", "the typed text in every look, and the tip")
        .text(5, {&texts[1]})
        .role("text, hover", "the typed text under the pointer")
        .text(6, {&texts[2]})
        .role("text, pressed", "the typed text while the field has the focus")
        .text(7, {&texts[3]})
        .role("text, disabled", "the typed text while disabled")
        .text(8, {&tipText})
        .role("tip (shown while empty)", "the tip, drawn over the whole field while it is empty")
        .apply(node);

    const VelQNode *attr = attrOf(node);
    QLineEdit *field = lineEdit();
    if (!attr || !field)
        return result;

    std::string bytes;
    if (VelQJson::readString(*attr, {"text", "the field's text (UTF-8, not GBK)"}, bytes))
        field->setText(QString::fromUtf8(bytes.data(), int(bytes.size())));
    if (VelQJson::boolOr(
            *attr, {"ispassord", "true: the text shows as dots and cannot be copied; the key is spelt so"}, false)) {
        field->setEchoMode(QLineEdit::Password);
        field->setContextMenuPolicy(Qt::NoContextMenu);
    }
    bytes.clear();
    if (VelQJson::readString(*attr, {"tip", "the hint shown while the field is empty (GBK)"}, bytes))
        tip = fromGbk(bytes);
    VelQJson::readBool(*attr, {"shortcut", "true: the field records a key combination (CTRL+S, F5) instead of text"},
                       shortcutMode);
    if (shortcutMode) {
        // A recorder takes key presses only; the event handlers refuse the
        // other ways in as well, these keep the platform from offering them.
        field->setContextMenuPolicy(Qt::NoContextMenu);
        field->setAcceptDrops(false);
        field->setAttribute(Qt::WA_InputMethodEnabled, false);
    }
    // QLineEdit adds the margins into its size hint without bounds.
    const auto margin = [attr](VelQJson::Key key) { return boundedMargin(VelQJson::intOr(*attr, key, 0)); };
    field->setTextMargins(margin({"leftMargin", "pixels between the left edge and the text"}),
                          margin({"topMargin", "pixels between the top edge and the text"}),
                          margin({"rightMargin", "pixels between the text and the right edge"}),
                          margin({"bottomMargin", "pixels between the text and the bottom edge"}));
    return result;
}

void VelQLineEditImpl::draw(QPainter *painter, const QRect &rect)
{
    drawSkin(painter, backgrounds[clampedState(state())], rect);
    // The tip covers the whole field, text margins or not.
    const QLineEdit *field = lineEdit();
    if (field && field->text().isEmpty() && !tip.isEmpty())
        drawStyledText(painter, tip, tipText, rect);
}

void VelQLineEditImpl::finishLoad()
{
    applyTextStyle(texts[StateNormal]);
}

void VelQLineEditImpl::restyled()
{
    applyTextStyle(texts[clampedState(state())]);
}

void VelQLineEditImpl::applyTextStyle(const VelQTextStyle &style)
{
    QLineEdit *field = lineEdit();
    if (!field)
        return;

    // This runs from paintEvent, where a new palette or font schedules the
    // next paint: what the field already shows is not set again.
    const QBrush brush(style.color, Qt::SolidPattern);
    const QPalette &shown = field->palette();
    if (shown.brush(QPalette::Active, QPalette::Text) != brush
        || shown.brush(QPalette::Inactive, QPalette::Text) != brush
        || shown.brush(QPalette::Disabled, QPalette::Text) != brush) {
        QPalette palette;
        palette.setBrush(QPalette::All, QPalette::Text, brush);
        field->setPalette(palette);
    }

    QFont font;
    // QFont refuses (with a warning) sizes below 1; such a record leaves the
    // size to the widget's inherited font.
    if (style.size > 0)
        font.setPixelSize(style.size);
    font.setFamily(style.family);
    // The request is remembered as well as what the widget made of it, so an
    // unchanged record costs nothing while a font set by someone else is
    // still replaced.
    if (!m_fontApplied || !(m_requestedFont == font) || !(field->font() == m_appliedFont)) {
        field->setFont(font);
        m_requestedFont = font;
        m_appliedFont = field->font();
        m_fontApplied = true;
    }
}

bool VelQLineEditImpl::shortcutText(const QKeyEvent *event, QString &text)
{
    const int key = event->key();
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        text.clear();
        return true;
    }

    QString name;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        name = QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
    else if (key >= Qt::Key_A && key <= Qt::Key_Z)
        name = QChar(ushort(key)); // the key codes of letters are their capitals
    else
        return false;

    QStringList parts;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers & Qt::ControlModifier)
        parts << QStringLiteral("CTRL");
    if (modifiers & Qt::AltModifier)
        parts << QStringLiteral("ALT");
    if (modifiers & Qt::ShiftModifier)
        parts << QStringLiteral("SHIFT");
    parts << name;
    text = parts.join(QLatin1Char('+'));
    return true;
}

QLineEdit *VelQLineEditImpl::lineEdit() const
{
    return qobject_cast<QLineEdit *>(owner());
}

VelQLineEdit::VelQLineEdit(QWidget *parent)
    : VelQControl(parent)
{
    // The skin is painted first and shows through QLineEdit's own painting.
    setFrame(false);
    setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 0);"));
}

bool VelQLineEdit::event(QEvent *event)
{
    // Recording a combination that is also an application shortcut must not
    // trigger the shortcut instead.
    if (event->type() == QEvent::ShortcutOverride && isShortcutMode()) {
        QString recorded;
        if (VelQLineEditImpl::shortcutText(static_cast<QKeyEvent *>(event), recorded)) {
            event->accept();
            return true;
        }
    }
    return VelQControl::event(event);
}

void VelQLineEdit::paintEvent(QPaintEvent *event)
{
    if (VelQLineEditImpl *impl = d()) {
        impl->onPaint(event);
        impl->applyTextStyle(impl->texts[clampedState(impl->state())]);
    }
    QLineEdit::paintEvent(event);
}

void VelQLineEdit::enterEvent(VelQEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (d() && d()->state() != StatePressed)
        setStateAndRepaint(StateHover);
}

void VelQLineEdit::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (d() && d()->state() != StatePressed)
        setStateAndRepaint(StateNormal);
}

void VelQLineEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    setStateAndRepaint(StatePressed);
}

void VelQLineEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Normal even under the pointer: hover shows again only after the
    // pointer has left and come back.
    setStateAndRepaint(StateNormal);
}

void VelQLineEdit::keyPressEvent(QKeyEvent *event)
{
    // Password text stays in the field: no copy, no select-all to copy
    // from, no paste into it. (QLineEdit itself refuses to copy or cut out
    // of a password field.)
    if (echoMode() != QLineEdit::Normal
        && (event->matches(QKeySequence::SelectAll) || event->matches(QKeySequence::Paste)
            || event->matches(QKeySequence::Copy))) {
        return;
    }
    if (!isShortcutMode()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QString recorded;
    if (VelQLineEditImpl::shortcutText(event, recorded))
        setText(recorded);
}

// On X11 a middle click pastes the selection, past the key handling.
bool VelQLineEdit::isSelectionPaste(const QMouseEvent *event) const
{
    return event->button() == Qt::MiddleButton && isGuarded();
}

void VelQLineEdit::mousePressEvent(QMouseEvent *event)
{
    if (isSelectionPaste(event)) {
        event->accept();
        return;
    }
    VelQControl::mousePressEvent(event);
}

void VelQLineEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (isSelectionPaste(event)) {
        event->accept();
        return;
    }
    VelQControl::mouseReleaseEvent(event);
}

void VelQLineEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (isShortcutMode()) {
        event->ignore();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void VelQLineEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu offers Paste (and Select All); a guarded field has none.
    if (isGuarded()) {
        event->ignore();
        return;
    }
    QLineEdit::contextMenuEvent(event);
}

// A drag the field does not take is never dropped on it.
void VelQLineEdit::dragEnterEvent(QDragEnterEvent *event)
{
    if (isGuarded()) {
        event->ignore();
        return;
    }
    QLineEdit::dragEnterEvent(event);
}

void VelQLineEdit::dragMoveEvent(QDragMoveEvent *event)
{
    if (isGuarded()) {
        event->ignore();
        return;
    }
    QLineEdit::dragMoveEvent(event);
}

bool VelQLineEdit::isGuarded() const
{
    return isShortcutMode() || echoMode() != QLineEdit::Normal;
}

void VelQLineEdit::setStateAndRepaint(VelQControlState state)
{
    if (!d())
        return;
    d()->setState(state);
    repaint();
}

} // namespace VelQtLib
