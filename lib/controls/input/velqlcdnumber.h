#ifndef VELQTLIB_VELQLCDNUMBER_H
#define VELQTLIB_VELQLCDNUMBER_H

#include "layout/velqcontrol.h"
#include "resources/velqstyles.h"
#include "skin/velqcontrolbaseimpl.h"
#include "velqtlib_export.h"

#include <QColor>
#include <QLCDNumber>

namespace VelQtLib {

class VELQTLIB_EXPORT VelQLCDNumberImpl : public VelQControlBaseImpl
{
    Q_OBJECT
public:
    explicit VelQLCDNumberImpl(QWidget *owner);

    bool loadStyle(const VelQNode &node);
    // The background, then the digit colour into the palette's active group
    // for the segments QLCDNumber draws next.
    void draw(QPainter *painter, const QRect &rect) override;

    QColor digitColor;
    VelQSkinStyle background;
    // The document's "text", as displayed: QLCDNumber keeps the string it
    // shows to itself, and an accessible name needs it.
    QString displayedText;
};

// Qt's seven-segment display over a skinned background.
class VELQTLIB_EXPORT VelQLCDNumber : public VelQControl<QLCDNumber, VelQLCDNumberImpl, ForwardNone>
{
    Q_OBJECT
public:
    explicit VelQLCDNumber(QWidget *parent = nullptr);

    QString typeName() const override { return QStringLiteral("qtlcdnumber"); }

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace VelQtLib

#endif
