#ifndef VELQTLIB_VELQGROUPBOX_H
#define VELQTLIB_VELQGROUPBOX_H

#include "layout/velqcontrol.h"
#include "resources/velqstyles.h"
#include "skin/velqcontrolbaseimpl.h"
#include "velqtlib_export.h"

#include <QColor>
#include <QString>
#include <QWidget>

namespace VelQtLib {

class VELQTLIB_EXPORT VelQGroupBoxImpl : public VelQControlBaseImpl
{
    Q_OBJECT
public:
    explicit VelQGroupBoxImpl(QWidget *owner);

    bool loadStyle(const VelQNode &node);
    void draw(QPainter *painter, const QRect &rect) override;

    // The title's width (0 while the title is hidden) and font height.
    QSize titleExtent() const;

    bool showTitle = true;
    // Read from the document; nothing paints it.
    VelQSkinStyle background;
    QString title;
    VelQTextStyle titleText;
    QColor borderColor = QColor(0, 0, 0);
    // Distance of the bottom line from the bottom edge: 1 inside, 0 outside.
    int bottomInset = 1;
};

// A one-pixel frame with a title set into its top edge.
class VELQTLIB_EXPORT VelQGroupBox : public VelQControl<QWidget, VelQGroupBoxImpl, ForwardPaint>
{
    Q_OBJECT
public:
    explicit VelQGroupBox(QWidget *parent = nullptr);

    QString typeName() const override { return QStringLiteral("qtgroupbox"); }
};

} // namespace VelQtLib

#endif
