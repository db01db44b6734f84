#ifndef VELQTLIB_VELQTABLEVIEW_H
#define VELQTLIB_VELQTABLEVIEW_H

#include "controls/views/velqscrollareasupport.h"
#include "layout/velqcontrol.h"
#include "resources/velqstyles.h"
#include "skin/velqcontrolbaseimpl.h"
#include "velqtlib_export.h"

#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QItemDelegate>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSize>
#include <QStaticText>
#include <QTableView>
#include <QVector>

#include <map>
#include <unordered_map>

namespace VelQtLib {

class VelQCheckBox;
class VelQScrollBar;
class VelQTableView;

// Item role of the name of the icon drawn left of a cell's text.
constexpr int VelQIconNameRole = Qt::UserRole + 100;

// Skins, hover row, check column and column templates of a data grid.
class VELQTLIB_EXPORT VelQTableViewImpl : public VelQControlBaseImpl
{
    Q_OBJECT
public:
    explicit VelQTableViewImpl(QWidget *owner);
    ~VelQTableViewImpl() override;

    bool loadStyle(const VelQNode &node);
    void draw(QPainter *painter, const QRect &rect) override;
    // Sample columns and rows, in preview mode only.
    void finishLoad() override;

    // Check geometry of a column-0 cell or header section 0: the zone a
    // press toggles in and where the glyph is drawn, and where the text
    // starts. Meaningful while checkStyle is on.
    QRect checkGlyphZone(const QRect &rect) const;
    int checkTextLeft(const QRect &rect) const;
    void drawCheckGlyph(QPainter *painter, const QRect &zone, bool checked) const;
    // "checkedImg" / "uncheckImg": the image's size becomes the check image
    // size when it is found, and again when the styles change; the name
    // reaches the renderer either way.
    void setCheckImage(bool checked, const QString &name);

    void setColumnTemplate(int column, QWidget *root);
    bool hasColumnTemplate(int column) const;
    // Draws the template of `column` into `cell` (viewport coordinates); the
    // control under the pointer is drawn in its hover look.
    void drawColumnTemplate(QPainter *painter, int column, const QRect &cell, const QWidget *viewport);
    // The topmost shown, enabled control of the template of `column` (the
    // root excluded) at `pos` in `cell`, both in viewport coordinates; null
    // when there is none.
    QWidget *columnTemplateControlAt(int column, const QRect &cell, const QPoint &pos);

    VelQTableView *grid() const;

    // A cell's text in the item font of `state`, or a section's in the
    // header font, as drawStyledText draws it. A grid draws the same texts
    // in every paint, so the font is made once per style and the texts are
    // kept as shown, elided.
    void drawCellText(QPainter *painter, const QString &text, int state, const QRect &rect);
    void drawHeaderText(QPainter *painter, const QString &text, const QRect &rect);

    VelQSkinStyle background;
    VelQTextStyle itemFonts[4];
    // Index StatePressed is the selected row's look; StateDisabled is never drawn.
    VelQSkinStyle itemSkins[4];
    VelQSkinStyle headerSkins[4];
    VelQTextStyle headerFonts[4];
    int hoverRow = -1;
    QPersistentModelIndex hoverIndex;
    int barWidth = 23;
    int arrowLength = 23;
    VelQCheckBox *checkRenderer = nullptr;
    bool checkStyle = false;
    QSize checkImageSize = QSize(24, 24);
    bool headerChecked = false;

protected:
    // The check size comes from the check images, which a new package may
    // change.
    void restyled() override;

private:
    // The names setCheckImage() was given last, unticked and ticked, and
    // which of the two came last.
    QString m_checkImages[2];
    bool m_tickedImageLast = false;

    struct ColumnTemplate
    {
        QPointer<QWidget> root;
        // Gathered once when the template is set; the tree does not change.
        QVector<VelQTemplateControl> controls;
        // The cell size the tree was last laid out for.
        QSize laidOutSize;
    };
    // Lays the tree out for a cell of `size`, unless it already is.
    static void placeTemplate(ColumnTemplate &columnTemplate, const QSize &size);

    std::map<int, ColumnTemplate> m_columnTemplates;

    struct CellFont
    {
        bool made = false;
        VelQTextStyle style;
        QFont base;
        QFont font;
    };
    struct ElideKey
    {
        QString text;
        int width;
        int slot;
        bool operator==(const ElideKey &other) const
        {
            return width == other.width && slot == other.slot && text == other.text;
        }
    };
    struct ElideKeyHash
    {
        std::size_t operator()(const ElideKey &key) const
        {
            return qHash(key.text) ^ (uint(key.width) * 31u + uint(key.slot));
        }
    };
    // Slots 0 to 3 are the item fonts by state, 4 the header font.
    static constexpr int HeaderSlot = 4;
    const QFont &cellFont(int slot, const VelQTextStyle &style);
    void drawKeptText(QPainter *painter, const QString &text, int slot, const VelQTextStyle &style, const QRect &rect);
    void forgetCellTexts();
    CellFont m_cellFonts[5];
    // Texts as shown (elided to a width in the font of a slot) and laid out:
    // a grid draws the same texts in every paint.
    struct KeptText
    {
        QString shown;
        // Laid out once the text is drawn a second time: a page scrolled
        // into view shows texts once, a repaint shows them again.
        QStaticText text;
        bool laidOut;
        // What of the style the layout followed; code may change it.
        int hor;
        int x;
        int elideMode;
    };
    std::unordered_map<ElideKey, KeptText, ElideKeyHash> m_keptTexts;
};

// Paints cells by state, icons and check glyphs; toggles the check role on a
// press in the glyph zone and follows the pointer for the hover row.
class VELQTLIB_EXPORT VelQTableViewitemDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit VelQTableViewitemDelegate(VelQTableViewImpl *impl, QObject *parent = nullptr);
    ~VelQTableViewitemDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    VelQTableViewImpl *m_impl;
    // The template control a left press went down on, and its cell.
    QPointer<QWidget> m_pressedControl;
    QPersistentModelIndex m_pressedIndex;
};

// The skinned column header, with the check box of the check column.
class VELQTLIB_EXPORT VelQTableHeader : public QHeaderView
{
    Q_OBJECT
public:
    VelQTableHeader(VelQTableViewImpl *impl, Qt::Orientation orientation, QWidget *parent = nullptr);
    ~VelQTableHeader() override;

    // Section `logicalIndex` in viewport coordinates.
    QRect sectionRect(int logicalIndex) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    VelQTableViewImpl *m_impl;
};

// The corner between the two scroll bars, painted with the grid's background.
class VELQTLIB_EXPORT VelQConerWidget : public QWidget
{
    Q_OBJECT
public:
    explicit VelQConerWidget(VelQTableViewImpl *impl, QWidget *parent = nullptr);
    ~VelQConerWidget() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    VelQTableViewImpl *m_impl;
};

// The grid's viewport; its background comes from the grid's event filter.
class VELQTLIB_EXPORT VelQViewport : public VelQConerWidget
{
    Q_OBJECT
public:
    explicit VelQViewport(VelQTableViewImpl *impl, QWidget *parent = nullptr);
};

// The skinned data grid ("qtdatagrid", "datagrid"). Models, selection,
// scrolling and section sizing are QTableView's; everything that shows is
// drawn from the layout node's styles.
class VELQTLIB_EXPORT VelQTableView : public VelQControl<QTableView, VelQTableViewImpl, 0>, public VelQScrollBarOwner
{
    Q_OBJECT
public:
    explicit VelQTableView(QWidget *parent = nullptr);
    ~VelQTableView() override;

    QString typeName() const override { return QStringLiteral("qtdatagrid"); }

    // Hides `widget` and draws it into every cell of `column`; null removes
    // the column's template. The grid does not own the widget.
    void setColumnWidget(int column, QWidget *widget);

    // The scroll-bar child nodes' operations: both ignore the flag.
    void setScrollBarWidth(bool horizontal, int width) override;
    void setScrollButtonSize(bool horizontal, int size) override;

    VelQTableHeader *skinnedHorizontalHeader() const { return m_hheader; }

    // What a click on the header's check box does: the box flips and
    // headerCheckedChanged() says so. Nothing without the check column.
    void toggleHeaderChecked();

    // "stretchColumn": the column that takes the width the other columns
    // leave in the viewport. The width it is given (setColumnWidth, a drag
    // of its header) stays its least width, so it gives the spare width
    // back when the viewport shrinks. -1 (the default), or a column the
    // model does not have, stretches nothing.
    void setStretchColumn(int column);
    int stretchColumn() const { return m_stretchColumn; }

    // Whether cells may hide the background: while on (the default), the
    // background skin is painted only where no cell is, as long as the row
    // skins of every state are opaque square fills that the grid's own
    // delegate paints without grid lines, left to right. Turn it off when
    // cells leave pixels unpainted that the skins would cover (an item
    // delegate for some rows or columns, say).
    void setCellsHideBackground(bool hide);
    bool cellsHideBackground() const { return m_cellsHideBackground; }

signals:
    void headerCheckedChanged(bool check);
    // A left click (press and release on the same control) on a control of
    // a column template: `index` is the cell, `name` the control's "name".
    void templateControlClicked(const QModelIndex &index, const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void updateGeometries() override;

private:
    void applyStretch();
    void resizeColumnQuietly(int column, int width);
    // The part of the viewport that cells hiding the background take;
    // empty when the background is to be painted everywhere.
    QRect backgroundHidingCells() const;
    void paintViewport();

    VelQTableHeader *m_hheader = nullptr;
    VelQTableHeader *m_vheader = nullptr;
    VelQTableViewitemDelegate *m_delegate = nullptr;
    VelQConerWidget *m_corner = nullptr;
    VelQViewport *m_viewport = nullptr;
    int m_stretchColumn = -1;
    // The stretched column's own width; -1 until the column exists.
    int m_stretchLeastWidth = -1;
    bool m_stretching = false;
    bool m_cellsHideBackground = true;
};

} // namespace VelQtLib

#endif
