#ifndef VELQTLIB_VELQWINDOW_H
#define VELQTLIB_VELQWINDOW_H

#include "skin/velqcontrolbaseimpl.h"
#include "velqtlib_export.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

class QEventLoop;

namespace VelQtLib {

// Resize zones of the frameless window: the edge or corner being dragged.
enum VelQResizeZone : int32_t {
    ResizeNone = -1,
    ResizeLeft = 0,
    ResizeRight = 1,
    ResizeTop = 2,
    ResizeBottom = 3,
    ResizeBottomRight = 4,
    ResizeTopRight = 5,
    ResizeTopLeft = 6,
    ResizeBottomLeft = 7,
};

// The frame's work of a window without a platform frame: caption dragging,
// edge resizing with hover cursors and the maximise toggle.
class VELQTLIB_EXPORT VelQWindowImpl : public VelQControlBaseImpl
{
    Q_OBJECT
public:
    explicit VelQWindowImpl(QWidget *owner);
    ~VelQWindowImpl() override;

    void press(QMouseEvent *event);
    // False when a single-edge resize took the event; it is then not passed on.
    bool move(QMouseEvent *event);
    void release(QMouseEvent *event);
    void doubleClick(QMouseEvent *event);

    // The zone a press at p (window coordinates) starts, or ResizeNone.
    int zoneAt(const QPoint &p) const;

    int resizeZone() const { return m_resizeZone; }
    bool isResizable() const { return m_resizable; }
    void setResizable(bool resizable) { m_resizable = resizable; }
    bool isDraggable() const { return m_draggable; }
    void setDraggable(bool draggable) { m_draggable = draggable; }
    int borderWidth() const { return m_borderWidth; }
    bool isDragging() const { return m_dragging; }
    QPoint lastGlobalPos() const { return m_lastGlobalPos; }
    bool isCursorOverridden() const { return m_cursorOverridden; }
    int minWidth() const { return m_minWidth; }
    void setMinWidth(int width) { m_minWidth = width; }
    int minHeight() const { return m_minHeight; }
    void setMinHeight(int height) { m_minHeight = height; }
    bool onlyDragCaption() const { return m_onlyDragCaption; }
    void setOnlyDragCaption(bool only) { m_onlyDragCaption = only; }
    int captionHeight() const { return m_captionHeight; }
    bool isDoubleClickMaximize() const { return m_doubleClickMaximize; }
    QEventLoop *eventLoop() const { return m_eventLoop; }
    void setEventLoop(QEventLoop *loop) { m_eventLoop = loop; }

private:
    void updateHoverCursor(const QPoint &p);
    // Returns true when the zone is a single edge (the event stops there).
    bool resizeBy(const QPoint &g);

    int32_t m_resizeZone = ResizeNone;
    bool m_resizable = false;
    bool m_draggable = true;
    int32_t m_borderWidth = 4;
    bool m_dragging = false;
    QPoint m_lastGlobalPos;
    bool m_cursorOverridden = false;
    int32_t m_minWidth = 400;
    int32_t m_minHeight = 400;
    bool m_onlyDragCaption = false;
    int32_t m_captionHeight = 40;
    bool m_doubleClickMaximize = true;
    QEventLoop *m_eventLoop = nullptr;
};

// The library's top-level window, into which layout documents are loaded.
class VELQTLIB_EXPORT VelQWindow : public QWidget
{
    Q_OBJECT
public:
    // The largest width and height the window takes from a document or an
    // edge resize: an 8192 x 8192 backing store of 32-bit pixels is 256 MiB.
    static constexpr int MaxSide = 8192;

    explicit VelQWindow(QWidget *parent = nullptr);
    ~VelQWindow() override;

    void setDraggable(bool draggable) { m_impl->setDraggable(draggable); }
    // Also switches mouse tracking, so hover cursors follow the pointer.
    void setResizable(bool resizable);
    void setMinWidth(int width) { m_impl->setMinWidth(width); }
    void setMinHeight(int height) { m_impl->setMinHeight(height); }
    void setOnlyDragCaption(bool only) { m_impl->setOnlyDragCaption(only); }

    bool isDraggable() const { return m_impl->isDraggable(); }
    bool isResizable() const { return m_impl->isResizable(); }
    int minWidth() const { return m_impl->minWidth(); }
    int minHeight() const { return m_impl->minHeight(); }
    bool onlyDragCaption() const { return m_impl->onlyDragCaption(); }
    int resizeZone() const { return m_impl->resizeZone(); }
    bool isDragging() const { return m_impl->isDragging(); }
    QEventLoop *eventLoop() const;

    VelQWindowImpl *impl() const { return m_impl; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // True when a pin was lifted.
    bool liftSizeConstraints();
    void restoreSizeConstraints();
    void repeatStateRequest();

    VelQWindowImpl *m_impl;
    // The minimum and maximum sizes and the normal geometry in force before
    // the window was maximised, put back when it returns to normal.
    bool m_constraintsLifted = false;
    QSize m_savedMinimumSize;
    QSize m_savedMaximumSize;
    QRect m_savedNormalGeometry;
};

} // namespace VelQtLib

#endif
