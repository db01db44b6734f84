#ifndef VELQTLIB_VELQCONTROLBASEIMPL_H
#define VELQTLIB_VELQCONTROLBASEIMPL_H

#include "resources/velqstyles.h"
#include "skin/velqskinpainter.h"
#include "skin/velqstyleslots.h"
#include "velqtlib_export.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

#include "resources/velqdocument.h"

#include <json/value.h>

#include <cstddef>
#include <cstdint>

class QEvent;
class QFont;
class QImage;
class QMouseEvent;
class QPaintEvent;
class QPainter;
class QWidget;

namespace VelQtLib {

enum VelQControlState : int32_t {
    StateNormal = 0,
    StateHover = 1,
    StatePressed = 2,
    StateDisabled = 3,
};

// The implementation object behind every control: visual state, event
// handling and style loading; it paints with VelQSkinPainter.
class VELQTLIB_EXPORT VelQControlBaseImpl : public QObject
{
    Q_OBJECT
public:
    explicit VelQControlBaseImpl(QWidget *owner);
    ~VelQControlBaseImpl() override;

    virtual void onPaint(QPaintEvent *event);
    virtual void draw(QPainter *painter, const QRect &rect);
    virtual void finishLoad();
    virtual void onMousePress(QMouseEvent *event);
    virtual void onMouseRelease(QMouseEvent *event);
    virtual void onEnter(QEvent *event);
    virtual void onLeave(QEvent *event);
    virtual void onMouseMove(QMouseEvent *event);
    virtual void onMouseDoubleClick(QMouseEvent *event);

    // The first step of every loadStyle: false when there is no node.
    bool beginLoad(const VelQNode *node);
    // The same for an implementation that reads JsonCpp values itself.
    bool beginLoad(const Json::Value *node) { return beginLoad(node ? &VelQNode::null() : nullptr); }
    bool beginLoad(std::nullptr_t) { return beginLoad(static_cast<const VelQNode *>(nullptr)); }
    // The node's "attr" object, where a control reads its own keys; null
    // when absent or of another kind.
    static const VelQNode *attrOf(const VelQNode &node);

    // The "style" entries the control's slot tables applied
    // (VelQStyleSlots(this)), kept to apply them again.
    VelQStyleMemory &styleMemory() { return m_styleMemory; }
    // Follows a change of the styles: applies the kept entries again against
    // VelQResourceManager::instance() (a record code has set since keeps
    // what code gave it), lets a control that was loaded from a node derive
    // again what it made of its records and images (restyled()), and
    // schedules a repaint, which looks images up anew. Texts, values,
    // geometry, the visual state and running animations stay as they are.
    // The library calls it for every control when the styles change.
    void restyle();
    // Restyles every control now when a change of the styles is still
    // waiting for the next turn of the event loop, which otherwise does it;
    // for code that paints right after loading styles.
    static void restylePendingControls();

    // Keyboard focus is shown once it came from the keyboard (Tab, Backtab,
    // a shortcut), as platform styles show it, and until the control loses
    // it to anything but another window or a pop-up: by the document's focus
    // frame where the control's slot table has one and the document gives
    // it, else by a ring in the control's own colours. Both are drawn over
    // the whole control, its children included.
    bool isFocusShown() const;
    // The record of a control's "focus frame" slot: an image drawn by its
    // nine pieces over the control (give it a transparent centre), or a fill
    // of which only the border is drawn. "empty" shows no focus at all.
    VelQSkinStyle *focusFrame() { return &m_focusFrame; }
    // Whether a document has set focusFrame(); the ring is drawn otherwise.
    bool hasFocusFrame() const;
    // The text style whose colour the ring takes (the control's main text);
    // without one, or while its colour is unset, the owner's palette text.
    void setFocusColourSource(const VelQTextStyle *text) { m_focusText = text; }
    // The focus frame or ring over `rect`.
    void drawFocus(QPainter *painter, const QRect &rect) const;

    VelQControlState state() const { return m_state; }
    void setState(VelQControlState state) { m_state = state; }
    QWidget *owner() const { return m_owner; }

    // The painting primitives of VelQSkinPainter, under the names the
    // controls and their delegates call them by (velqskinpainter.h says
    // what each does).
    static void drawSkin(QPainter *painter, const VelQSkinStyle &skin, const QRect &rect);
    static void drawSkin(QPainter *painter, const VelQSkinStyle &skin, int x, int y, int w, int h);
    static void drawFill(QPainter *painter, const VelQFillStyle &fill, int x, int y, int w, int h);
    static bool paintsOpaquely(const VelQSkinStyle &skin);
    static void drawNinePatch(QPainter *painter, const QString &name, const VelQImageSlices &slices,
                              int x, int y, int w, int h);
    static void drawNinePatch(QPainter *painter, const VelQNinePatch &patch, int x, int y, int w, int h);
    static void drawIcon(QPainter *painter, const QString &name, const VelQIconPlacement &placement,
                         int x, int y, int w, int h);
    static void drawIcon(QPainter *painter, const QString &name, const VelQIconPlacement &placement,
                         const QRect &rect);
    static void drawStyledText(QPainter *painter, const QString &text, const VelQTextStyle &style,
                               int x, int y, int w, int h, bool horizontal);
    static void drawStyledText(QPainter *painter, const QString &text, const VelQTextStyle &style,
                               const QRect &rect);
    static QSize textExtent(const VelQTextStyle &style, const QString &text);
    static int elideWidth(int w);
    static void drawElidedText(QPainter *painter, const QString &shown, const VelQTextStyle &style,
                               const QFont &font, int x, int y, int w, int h);
    static void setUpTextPainter(QPainter *painter, const VelQTextStyle &style, const QFont &font);
    static qreal devicePixelRatio(const QPainter *painter);
    static const QImage *imageFor(const QPainter *painter, const QString &name);
    static Qt::Alignment horizontalAlignment(int code);
    static Qt::Alignment verticalAlignment(int code);

    // The role of every control's focus frame slot in its slot table.
    static constexpr const char *FocusFrameRole = "focus frame (keyboard focus)";
    static constexpr const char *FocusFrameMeaning =
        "drawn over the control while keyboard focus is shown: an image by its nine pieces, of a fill only its "
        "border; \"empty\" shows no focus; without it, a ring in the control's text colour";

protected:
    void repaintOwner();
    // What a control derived at load time from its records or from images,
    // made again after restyle() has applied the new styles: fonts and
    // palettes set on the widget, sizes taken from images. Nothing by
    // default.
    virtual void restyled();
    // Follows the owner's focus and size for the focus look; never consumes.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showFocus(bool shown);

    VelQControlState m_state = StateNormal;
    QWidget *m_owner;
    bool m_loaded = false;
    VelQStyleMemory m_styleMemory;
    // Constructed switched off and not fill-only, which no style lookup
    // yields ("empty" is fill-only): so hasFocusFrame() can tell.
    VelQSkinStyle m_focusFrame;
    const VelQTextStyle *m_focusText = nullptr;
    bool m_focusFromKeyboard = false;
    // Created on the first keyboard focus; a child of the owner.
    QPointer<QWidget> m_focusOverlay;
};

} // namespace VelQtLib

#endif
