#ifndef VELQTLIB_VELQLABEL_H
#define VELQTLIB_VELQLABEL_H

#include "layout/velqcontrol.h"
#include "resources/velqstyles.h"
#include "skin/velqcontrolbaseimpl.h"
#include "velqtlib_export.h"

#include <QLabel>

namespace VelQtLib {

class VELQTLIB_EXPORT VelQLabelImpl : public VelQControlBaseImpl
{
    Q_OBJECT
public:
    explicit VelQLabelImpl(QWidget *owner);

    bool loadStyle(const VelQNode &node);
    // Paints the text as the label shows it, for surfaces other than the
    // label itself (item views draw hidden labels).
    void draw(QPainter *painter, const QRect &rect) override;

    // Font, palette and alignment of textStyle onto the QLabel.
    void applyTextStyle();
    void setFullText(const QString &text);
    // Puts fullText, elided to the label's width, into the QLabel.
    void elideToWidth();

    VelQTextStyle textStyle;
    QString fullText = QStringLiteral("label");

protected:
    void restyled() override { applyTextStyle(); }

private:
    QLabel *label() const;

    bool m_sized = false;
};

// A one-line label drawn by QLabel in a text style, elided to its width.
class VELQTLIB_EXPORT VelQLabel : public VelQControl<QLabel, VelQLabelImpl, ForwardNone>
{
    Q_OBJECT
public:
    explicit VelQLabel(QWidget *parent = nullptr);

    QString typeName() const override { return QStringLiteral("qtlabel"); }

    void setFullText(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;
};

} // namespace VelQtLib

#endif
