#ifndef VELQTLIB_VELQSPLITTER_H
#define VELQTLIB_VELQSPLITTER_H

#include "layout/velqcontrol.h"
#include "resources/velqstyles.h"
#include "skin/velqcontrolbaseimpl.h"
#include "velqtlib_export.h"

#include <QWidget>

namespace VelQtLib {

class VELQTLIB_EXPORT VelQSplitterImpl : public VelQControlBaseImpl
{
    Q_OBJECT
public:
    explicit VelQSplitterImpl(QWidget *owner);

    bool loadStyle(const VelQNode &node);
    void draw(QPainter *painter, const QRect &rect) override;

    VelQSkinStyle background;
};

// A skinned divider. It keeps the mouse to itself, so nothing beneath it
// reacts; it moves no neighbours, placement is the layout's.
class VELQTLIB_EXPORT VelQSplitter : public VelQControl<QWidget, VelQSplitterImpl, ForwardPaint>
{
    Q_OBJECT
public:
    explicit VelQSplitter(QWidget *parent = nullptr);

    QString typeName() const override { return QStringLiteral("qtsplitter"); }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
};

} // namespace VelQtLib

#endif
