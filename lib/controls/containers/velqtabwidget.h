#ifndef VELQTLIB_VELQTABWIDGET_H
#define VELQTLIB_VELQTABWIDGET_H

#include "layout/velqcontrol.h"
#include "resources/velqstyles.h"
#include "skin/velqcontrolbaseimpl.h"
#include "velqtlib_export.h"

#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>

namespace VelQtLib {

struct VelQTabItem
{
    QString icon; // stored for the owner; the strip never draws it
    QString text;
};

class VELQTLIB_EXPORT VelQTabWidgetImpl : public VelQControlBaseImpl
{
    Q_OBJECT
public:
    explicit VelQTabWidgetImpl(QWidget *owner);

    bool loadStyle(const VelQNode &node);
    void draw(QPainter *painter, const QRect &rect) override;
    void finishLoad() override;
    void onMouseMove(QMouseEvent *event) override;
    void onLeave(QEvent *event) override;

    void addItem(const QString &icon, const QString &text);
    // The item whose rectangle holds `pos` (owner coordinates), or -1.
    int itemAt(const QPoint &pos) const;

    bool hasIcon = true;
    bool showText = true;
    // 0 on a new strip, items or not; -1 once its last item is removed, until
    // one is added. It names an item only when one exists.
    int currentIndex = 0;
    int hoverIndex = -1;
    int itemSpace = 0;
    bool vertical = false;
    int itemSize = 50;
    QVector<VelQTabItem> items;
    VelQSkinStyle background;
    // 0 normal, 1 hover, 2 current, 3 selected by no state.
    VelQSkinStyle itemSkins[4];
    VelQTextStyle itemTexts[4];
    // "pages": the object name of the control whose child controls are the
    // strip's pages, found in the strip's window once its build is done.
    QString pagesName;
    QPointer<QWidget> pages;
    // Whether the document gave "items" (then preview mode adds none).
    bool hasDocumentItems = false;
};

// A skinned strip of tab items in a row or a column. It reports presses on
// items, takes focus by Tab and moves its current item by the arrow keys,
// Home and End. A document's "pages" names the control whose child controls
// it switches: the one at the current index is shown, the others hidden.
class VELQTLIB_EXPORT VelQTabWidget : public VelQControl<QWidget, VelQTabWidgetImpl, ForwardPaint>
{
    Q_OBJECT
public:
    explicit VelQTabWidget(QWidget *parent = nullptr);

    QString typeName() const override { return QStringLiteral("qttab"); }

    int count() const;
    // -1 when the strip has lost its last item (a new strip says 0).
    int currentIndex() const;
    // Emits currentChanged when the index changes; an index that names no
    // item is ignored.
    void setCurrentIndex(int index);
    // Appends an item and returns its index. The first item after the strip
    // was emptied becomes current.
    int addItem(const QString &icon, const QString &text);
    // Removing the current item makes its right neighbour current (else the
    // left one, else none: -1), and says so by currentChanged; so does a
    // removal that moves the current item to a lower index.
    void removeItem(int index);
    // Removes every item; the current index becomes -1.
    void clear();
    QString itemText(int index) const;
    QString itemIcon(int index) const;

signals:
    // Every press on an item, also on the current one; every change of the
    // current index by keyboard or code.
    void currentChanged(int index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend class VelQTabWidgetImpl;
    // The current index became `index` (or was pressed again): pages,
    // assistive technology, listeners and the look follow.
    void makeCurrent(int index);
    void showCurrentPage();
    void announceCurrent();
};

} // namespace VelQtLib

#endif
