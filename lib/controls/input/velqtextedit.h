#ifndef VELQTLIB_VELQTEXTEDIT_H
#define VELQTLIB_VELQTEXTEDIT_H

#include "controls/views/velqscrollareasupport.h"
#include "layout/velqcontrol.h"
#include "resources/velqstyles.h"
#include "skin/velqcontrolbaseimpl.h"
#include "velqtlib_export.h"

#include <QColor>
#include <QMargins>
#include <QPoint>
#include <QString>
#include <QTextEdit>

namespace VelQtLib {

// Skins, text records and the tip of the multi-line text field. The state
// is set by the widget's hover and focus handlers; StatePressed means
// focused.
class VELQTLIB_EXPORT VelQTextEditImpl : public VelQControlBaseImpl
{
    Q_OBJECT
public:
    explicit VelQTextEditImpl(QWidget *owner);
    ~VelQTextEditImpl() override;

    bool loadStyle(const VelQNode &node);
    // Background of the current state, then the tip while the document is
    // empty.
    void draw(QPainter *painter, const QRect &rect) override;
    // The normal-state text record onto the widget.
    void finishLoad() override;

    // The whole control's look through `painter`, whose surface has the
    // control's top-left corner at `origin`; the state is reconciled with the
    // enabled flag first.
    void paintControl(QPainter *painter, const QPoint &origin);
    // The text colour, pixel size and family of `style` onto the widget;
    // nothing happens when they are those applied last.
    void applyTextStyle(const VelQTextStyle &style);

    QString tip;
    VelQTextStyle tipStyle;
    VelQSkinStyle backgrounds[4];
    VelQTextStyle textStyles[4];

protected:
    void restyled() override { applyTextStyle(textStyles[state()]); }

private:
    bool m_hasAppliedText = false;
    QColor m_appliedColor;
    int m_appliedSize = 0;
    QString m_appliedFamily;
};

// QTextEdit with a skinned background per state, a tip shown while the
// document is empty and skinned scroll bars.
class VELQTLIB_EXPORT VelQTextEdit : public VelQControl<QTextEdit, VelQTextEditImpl, ForwardNone>, public VelQScrollBarOwner
{
    Q_OBJECT
public:
    explicit VelQTextEdit(QWidget *parent = nullptr);
    ~VelQTextEdit() override;

    QString typeName() const override { return QStringLiteral("qttext"); }

    // The band between the control's edges and the text area; the skin and
    // the tip cover it, the text stays out of it.
    void setTextMargins(const QMargins &margins);
    QMargins textMargins() const;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void enterEvent(VelQEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showState(VelQControlState state);
};

} // namespace VelQtLib

#endif
