#include "controls/basic/velqlabel.h"

#include "controls/basic/velqbasicshared_p.h"
#include "resources/velqjson.h"
#include "skin/velqstyleslots.h"

#include <QFontMetrics>
#include <QPalette>
#include <QResizeEvent>

namespace VelQtLib {

namespace {

// The application palette with `color` as its window text. A window of
// labels uses a few colours, so the last palette built is kept while the
// application palette it was built on stays the same: each label then
// shares it instead of copying every brush of a palette anew.
QPalette textPalette(const QColor &color)
{
    struct Last
    {
        bool valid = false;
        qint64 base = 0;
        QColor color;
        QPalette palette;
    };
    static thread_local Last last;
    QPalette palette;
    const qint64 base = palette.cacheKey();
    if (last.valid && last.base == base && last.color == color)
        return last.palette;
    palette.setBrush(QPalette::All, QPalette::WindowText, QBrush(color, Qt::SolidPattern));
    last.valid = true;
    last.base = base;
    last.color = color;
    last.palette = palette;
    return palette;
}

} // namespace

VelQLabelImpl::VelQLabelImpl(QWidget *owner)
    : VelQControlBaseImpl(owner)
{
}

bool VelQLabelImpl::loadStyle(const VelQNode &node)
{
    const bool result = beginLoad(&node);
    VelQStyleSlots(this).text(0, {&textStyle}).role("text", "the text's font, colour and alignment").apply(node);

    if (const VelQNode *attr = attrOf(node)) {
        QString text;
        if (VelQAttr::readGbk(*attr,
                              {"text", "the text (GBK), cut short with an ellipsis when the label is too narrow"},
                              text))
            setFullText(text);
    }
    applyTextStyle();
    return result;
}

void VelQLabelImpl::draw(QPainter *painter, const QRect &rect)
{
    if (const QLabel *shown = label())
        drawStyledText(painter, shown->text(), textStyle, rect);
}

void VelQLabelImpl::applyTextStyle()
{
    QLabel *target = label();
    if (!target)
        return;
    target->setFont(fontFromTextStyle(textStyle));
    target->setPalette(textPalette(textStyle.color));
    target->setAlignment(horizontalAlignment(textStyle.hor) | verticalAlignment(textStyle.ver));
    // A new font fits another part of the text into the same width.
    if (m_sized)
        elideToWidth();
}

void VelQLabelImpl::setFullText(const QString &text)
{
    fullText = text;
    // Once the label has a width, a new text is shown elided to it like
    // every resize does; before that it is shown whole.
    if (m_sized)
        elideToWidth();
    else if (QLabel *target = label())
        target->setText(text);
}

void VelQLabelImpl::elideToWidth()
{
    QLabel *target = label();
    if (!target)
        return;
    m_sized = true;
    const int mode = textStyle.elideMode;
    if (mode == Qt::ElideNone) {
        target->setText(fullText);
        return;
    }
    const auto elide = (mode >= Qt::ElideLeft && mode <= Qt::ElideMiddle) ? Qt::TextElideMode(mode) : Qt::ElideRight;
    // In the font QLabel paints with, which then shares its font engine.
    target->setText(target->fontMetrics().elidedText(fullText, elide, target->width()));
}

QLabel *VelQLabelImpl::label() const
{
    return qobject_cast<QLabel *>(owner());
}

VelQLabel::VelQLabel(QWidget *parent)
    : VelQControl(parent)
{
    setText(QStringLiteral("label"));
}

void VelQLabel::setFullText(const QString &text)
{
    if (d())
        d()->setFullText(text);
}

void VelQLabel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (d())
        d()->elideToWidth();
}

} // namespace VelQtLib
