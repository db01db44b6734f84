#ifndef VELQTLIB_VELQIMAGE_H
#define VELQTLIB_VELQIMAGE_H

#include "layout/velqcontrol.h"
#include "skin/velqcontrolbaseimpl.h"
#include "velqtlib_export.h"

#include <QWidget>

class QImage;

namespace VelQtLib {

class VELQTLIB_EXPORT VelQImageImpl : public VelQControlBaseImpl
{
    Q_OBJECT
public:
    explicit VelQImageImpl(QWidget *owner);

    bool loadStyle(const VelQNode &node);
    // A picture looks the same when disabled: no state bookkeeping.
    void onPaint(QPaintEvent *event) override;
    void draw(QPainter *painter, const QRect &rect) override;

    // Where an iw x ih image goes in a w x h control at (x, y).
    QRect targetRect(const QRect &rect, int w, int h, int iw, int ih) const;

    bool fillImage = true;
    // Alignment codes when not stretched: 0 top/left, 1 centre, 2 bottom/right.
    int32_t ver = 1;
    int32_t hor = 1;
    QString path;
    // Used instead of path when set; not owned.
    QImage *image = nullptr;
};

// One image, stretched over the control or centred at its own size.
class VELQTLIB_EXPORT VelQImage : public VelQControl<QWidget, VelQImageImpl, ForwardPaint>
{
    Q_OBJECT
public:
    explicit VelQImage(QWidget *parent = nullptr);

    QString typeName() const override { return QStringLiteral("qtpicture"); }
};

} // namespace VelQtLib

#endif
