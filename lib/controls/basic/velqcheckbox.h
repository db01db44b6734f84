#ifndef VELQTLIB_VELQCHECKBOX_H
#define VELQTLIB_VELQCHECKBOX_H

#include "layout/velqcontrol.h"
#include "resources/velqstyles.h"
#include "skin/velqcontrolbaseimpl.h"
#include "velqtlib_export.h"

#include <QCheckBox>

namespace VelQtLib {

class VELQTLIB_EXPORT VelQCheckBoxImpl : public VelQControlBaseImpl
{
    Q_OBJECT
public:
    explicit VelQCheckBoxImpl(QWidget *owner);

    bool loadStyle(const VelQNode &node);
    void draw(QPainter *painter, const QRect &rect) override;

    // Index 0-3 sets one state's skin, 4 all four; other indices do nothing.
    void setUncheckedSkin(int index, const VelQSkinStyle &skin);
    void setCheckedSkin(int index, const VelQSkinStyle &skin);
    void setShowText(bool show) { showText = show; }
    bool setIconPath(const QString &path);
    bool setCheckedIconPath(const QString &path);

    // The box image for the state and checked flag (may be empty).
    QString iconFor(VelQControlState state, bool checked) const;
    // Where the text starts: right of the unchecked box image when the box
    // sits at the left; the image's logical size on a device of that ratio.
    int textLeft(qreal pixelRatio = 1.0) const;

    QString iconPath = QStringLiteral("IDB_UNCHECK");
    QString hotIconPath = QStringLiteral("IDB_UNCHECK");
    QString siconPath = QStringLiteral("IDB_CHECKED");
    QString sHotIconPath = QStringLiteral("IDB_CHECKED");
    // Only code sets these; without them a disabled box shows no image.
    QString disabledCheckedIconPath;
    QString disabledIconPath;
    VelQIconPlacement iconPlacement{0, 0, 0, 1};
    VelQTextStyle uncheckedText;
    VelQTextStyle checkedText;
    bool showIcon = true;
    bool showText = true;
    // Indexed by VelQControlState; switched off until a style sets them.
    VelQSkinStyle uncheckedSkins[4];
    VelQSkinStyle checkedSkins[4];
};

// The skinned check box: Qt's checking and signals, an image for the box.
class VELQTLIB_EXPORT VelQCheckBox : public VelQControl<QCheckBox, VelQCheckBoxImpl, ForwardButton>
{
    Q_OBJECT
public:
    explicit VelQCheckBox(QWidget *parent = nullptr);

    QString typeName() const override { return QStringLiteral("qtcheckbox"); }

    // The data grid's renderer configuration; forwarded to the implementation.
    void setUncheckedSkin(int index, const VelQSkinStyle &skin);
    void setCheckedSkin(int index, const VelQSkinStyle &skin);
    void setShowText(bool show);
    bool setIconPath(const QString &path);
    bool setCheckedIconPath(const QString &path);

protected:
    // The box is painted from images anywhere in the widget, so a click
    // anywhere in it counts, not only on the platform style's indicator.
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

} // namespace VelQtLib

#endif
