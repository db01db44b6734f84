#ifndef VELQTLIB_VELQLABELEX_H
#define VELQTLIB_VELQLABELEX_H

#include "layout/velqcontrol.h"
#include "resources/velqstyles.h"
#include "skin/velqcontrolbaseimpl.h"
#include "velqtlib_export.h"

#include <QLabel>
#include <QTextDocument>
#include <QVector>

class QTextLayout;

namespace VelQtLib {

// A place in the rich label's text; -1 in a field means "no position".
struct VelQTextPosition
{
    int32_t block = -1;
    int32_t line = -1;  // line of the block's layout
    int32_t cursor = -1; // document cursor position

    bool isComplete() const { return block != -1 && line != -1 && cursor != -1; }
    bool operator==(const VelQTextPosition &other) const
    {
        return block == other.block && line == other.line && cursor == other.cursor;
    }
    bool operator!=(const VelQTextPosition &other) const { return !(*this == other); }
};

class VELQTLIB_EXPORT VelQLabelExImpl : public VelQControlBaseImpl
{
    Q_OBJECT
public:
    explicit VelQLabelExImpl(QWidget *owner);

    bool loadStyle(const VelQNode &node);
    void draw(QPainter *painter, const QRect &rect) override;

    // The mouse moves the highlight only; the visual state stays as it is.
    void onMousePress(QMouseEvent *event) override;
    void onMouseRelease(QMouseEvent *event) override;
    void onMouseMove(QMouseEvent *event) override;
    void onMouseDoubleClick(QMouseEvent *event) override;

    VelQTextPosition documentStart() const;
    VelQTextPosition documentEnd();
    // The position under a point of the owner, or none.
    VelQTextPosition positionAt(const QPoint &point);

    // Replaces the text; a highlight of the old text goes with it.
    void setText(const QString &text);
    // The highlight's rectangles, relative to the rectangle draw paints in.
    QVector<QRect> highlightRects();
    // A label whose text is selectable by mouse (the I-beam cursor's case).
    bool isSelectableText() const;

    VelQTextStyle textStyle;
    VelQTextPosition selectionStart;
    VelQTextPosition selectionEnd;
    QTextDocument document;

protected:
    void restyled() override;

private:
    // Lays the document out for a w x h area and returns the first block's
    // layout (null when there is none).
    QTextLayout *layoutFor(int w, int h);
    QTextLayout *layoutForOwner();
};

// A label that wraps its text in a document of its own, with a
// mouse-driven highlight behind the first paragraph.
class VELQTLIB_EXPORT VelQLabelEx : public VelQControl<QLabel, VelQLabelExImpl, ForwardPaint>
{
    Q_OBJECT
public:
    explicit VelQLabelEx(QWidget *parent = nullptr);

    QString typeName() const override { return QStringLiteral("qtlabelex"); }

protected:
    // QLabel's handlers never run; the implementation's only while the
    // label allows any text interaction.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool acceptsMouse() const;
};

} // namespace VelQtLib

#endif
