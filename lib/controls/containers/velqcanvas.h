#ifndef VELQTLIB_VELQCANVAS_H
#define VELQTLIB_VELQCANVAS_H

#include "layout/velqcontrol.h"
#include "skin/velqcontrolbaseimpl.h"
#include "velqtlib_export.h"

#include <QWidget>

namespace VelQtLib {

class VELQTLIB_EXPORT VelQCanvasImpl : public VelQControlBaseImpl
{
    Q_OBJECT
public:
    explicit VelQCanvasImpl(QWidget *owner);

    // Reads no "style": a canvas has nothing to skin.
    bool loadStyle(const VelQNode &node);
};

// An empty area in the layout: it holds children and paints nothing, so
// whatever lies behind it shows through.
class VELQTLIB_EXPORT VelQCanvas : public VelQControl<QWidget, VelQCanvasImpl, ForwardPaint>
{
    Q_OBJECT
public:
    explicit VelQCanvas(QWidget *parent = nullptr);

    QString typeName() const override { return QStringLiteral("canvas"); }
};

} // namespace VelQtLib

#endif
