#ifndef VELQTLIB_VELQSPINBOX_H
#define VELQTLIB_VELQSPINBOX_H

#include "layout/velqcontrol.h"
#include "skin/velqcontrolbaseimpl.h"
#include "velqtlib_export.h"

#include <QSpinBox>

namespace VelQtLib {

// Nothing of the spin box is skinned; the implementation only loads.
class VELQTLIB_EXPORT VelQSpinBoxImpl : public VelQControlBaseImpl
{
    Q_OBJECT
public:
    explicit VelQSpinBoxImpl(QWidget *owner);

    // Reads no "style" and no "attr": range, step and value stay QSpinBox's.
    bool loadStyle(const VelQNode &node);
};

// Qt's integer spin box placed by the layout engine and drawn by the
// application style.
class VELQTLIB_EXPORT VelQSpinBox : public VelQControl<QSpinBox, VelQSpinBoxImpl, ForwardNone>
{
    Q_OBJECT
public:
    explicit VelQSpinBox(QWidget *parent = nullptr);

    QString typeName() const override { return QStringLiteral("qtspinbox"); }

protected:
    // QAbstractSpinBox's painting, except for sizes no screen shows.
    void paintEvent(QPaintEvent *event) override;
};

} // namespace VelQtLib

#endif
