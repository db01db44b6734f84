#ifndef VELQTLIB_VELQPROGRESSBAR_H
#define VELQTLIB_VELQPROGRESSBAR_H

#include "layout/velqcontrol.h"
#include "resources/velqstyles.h"
#include "skin/velqcontrolbaseimpl.h"
#include "velqtlib_export.h"

#include <QProgressBar>

namespace VelQtLib {

// Background, filled part and percentage text of a progress bar. The same
// records are drawn in every state: a disabled bar looks like an enabled one.
class VELQTLIB_EXPORT VelQProgressBarImpl : public VelQControlBaseImpl
{
    Q_OBJECT
public:
    explicit VelQProgressBarImpl(QWidget *owner);
    ~VelQProgressBarImpl() override;

    bool loadStyle(const VelQNode &node);

    void onPaint(QPaintEvent *event) override;

    // The filled part of a W x H bar for its value, from its minimum end.
    QRect fillRect(int width, int height) const;
    // "42%": how much of the range the value has reached; empty while the
    // bar has no value (after QProgressBar::reset()).
    QString percentText() const;

    bool showText = false;
    VelQTextStyle textStyle;
    VelQSkinStyle backgroundSkin;
    VelQSkinStyle fillSkin;

private:
    QProgressBar *bar() const;
};

// The skinned progress bar: QProgressBar's value and range, painted from
// skins. It has no pointer interaction.
class VELQTLIB_EXPORT VelQProgressBar : public VelQControl<QProgressBar, VelQProgressBarImpl, ForwardPaint>
{
    Q_OBJECT
public:
    explicit VelQProgressBar(QWidget *parent = nullptr);

    QString typeName() const override { return QStringLiteral("qtprogressbar"); }
};

} // namespace VelQtLib

#endif
