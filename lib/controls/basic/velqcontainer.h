#ifndef VELQTLIB_VELQCONTAINER_H
#define VELQTLIB_VELQCONTAINER_H

#include "layout/velqcontrol.h"
#include "resources/velqstyles.h"
#include "skin/velqcontrolbaseimpl.h"
#include "velqtlib_export.h"

#include <QWidget>

namespace VelQtLib {

// How a container arranges its library children on every resize.
enum VelQChildLayout : int32_t {
    ChildLayoutRow = 0,
    ChildLayoutColumn = 1,
    ChildLayoutWrapRows = 2,
    ChildLayoutWrapColumns = 3,
    ChildLayoutNone = 4,
};

class VELQTLIB_EXPORT VelQContainerImpl : public VelQControlBaseImpl
{
    Q_OBJECT
public:
    explicit VelQContainerImpl(QWidget *owner);

    bool loadStyle(const VelQNode &node);
    void draw(QPainter *painter, const QRect &rect) override;

    // Writes each taking-part child's x and/or y for the arrangement.
    void layoutChildren();

    VelQSkinStyle normalSkin;
    VelQSkinStyle disabledSkin;
    int32_t childLayout = ChildLayoutNone;
    int32_t space = 0;
};

// The plain panel: one skin over its area, children placed by their own
// geometry and optionally arranged in rows or columns.
class VELQTLIB_EXPORT VelQContainer : public VelQControl<QWidget, VelQContainerImpl, ForwardPaint>
{
    Q_OBJECT
public:
    explicit VelQContainer(QWidget *parent = nullptr);

    QString typeName() const override { return QStringLiteral("qtcontainer"); }

    void relayout();
    void setSkin(const VelQSkinStyle &skin);

protected:
    void resizeEvent(QResizeEvent *event) override;
};

} // namespace VelQtLib

#endif
