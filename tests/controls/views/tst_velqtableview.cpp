/*
 * Exercises the skinned data grid from the outside by building a small grid from a JSON node,
 * driving it with synthetic mouse events and comparing rendered pixels, model values and emitted
 * signals with what they should be. One skin package, loaded before the tests, gives each look its
 * own flat colour, so a single pixel tells which skin or font was drawn. Most tests build their
 * own grid and model through a shared helper, convert cell positions to image positions and render
 * the grid offscreen. Several reach into the implementation object to read hover state or to
 * change a skin or font directly. The looks are checked first, then check boxes, header and scroll
 * bars, and finally the column templates whose controls are drawn in the cells and clicked there.
 */
#include "controls/basic/velqcheckbox.h"
#include "controls/basic/velqcontainer.h"
#include "controls/input/velqscrollbar.h"
#include "controls/views/velqscrollareasupport.h"
#include "controls/views/velqtableview.h"
#include "layout/velqcontrolregistry.h"
#include "resources/velqjson.h"
#include "resources/velqresourcemanager.h"
#include "velqtlib.h"

#include "../skinpackage.h"
#include "pointer.h"
#include "qtwarningwatch.h"
#include "swatch.h"
#include "viewtestsupport.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <memory>

using namespace VelQtLib;
using VelQtTest::parse;
using VelQtTest::renderWidget;
using VelQtTest::Swatch;
using VelQtTest::anchoredSwatch;

namespace {

// The colours are opaque and differ from one another, because the tests compare whole QRgb values:
// a blend of two looks, or the wrong look, matches none of them.
const QRgb kBackground = 0xff203040;
const QRgb kItemNormal = 0xff2060a0;
const QRgb kItemHover = 0xff40a040;
const QRgb kItemSelected = 0xffa04040;
const QRgb kHeader = 0xff606060;
const QRgb kIcon = 0xfff0c000;
const QRgb kTemplate = 0xff102010;
const QRgb kTextNormal = 0xffff0000;
const QRgb kTextHover = 0xff00ff00;
const QRgb kTextSelected = 0xff0000ff;
// The colour of the font in slot 9. It is searched for just to prove that it does not appear in
// any cell.
const QRgb kTextUnused = 0xffff00ff;
const QRgb kHeaderText = 0xffffff00;
const QRgb kSwatch = VelQtTest::SwatchImpl::normalColour;
const QRgb kSwatchHover = VelQtTest::SwatchImpl::hoverColour;

// Item fonts by state (slot 9, the disabled one, is never drawn) and a
// header font, over the item and header skins.
const char kTextGrid[] = R"({"style":[["gbg",0,0],["itemN",0,2],["itemH",0,3],["itemS",0,4],["hdr",0,10],
    ["tN",0,6],["tH",0,7],["tS",0,8],["tX",0,9],["tHdr",0,14]],"attr":{"checkstyle":true}})";

// Each style entry ends in the slot it fills: 0 background, 2 to 4 the normal, hover and selected
// item, 10 the header. The normal item has to come before the other two, since slot 2 fills all
// item states, as styleSlots shows.
const char kSkinnedGrid[] = R"({"style":[["gbg",0,0],["itemN",0,2],["itemH",0,3],["itemS",0,4],["hdr",0,10]],
    "attr":{"checkstyle":true}})";

// Whether `image` shows `glyph` drawn over `background` at `topLeft`.
bool showsGlyph(const QImage &image, const QPoint &topLeft, const QImage &glyph, QRgb background)
{
    // The expected picture is composed in memory and compared as a whole. QImage equality also
    // needs equal formats, so `image` has to be ARGB32 too; a rectangle reaching outside `image`
    // is filled with transparent pixels by copy() and does not match.
    QImage expected(glyph.size(), QImage::Format_ARGB32);
    expected.fill(background);
    QPainter painter(&expected);
    painter.drawImage(0, 0, glyph);
    // Painting has to be finished before the picture is read for the comparison.
    painter.end();
    return image.copy(QRect(topLeft, glyph.size())) == expected;
}

// A template of named 10 x 10 swatches, centred on the row's height, at
// these x in a 120-pixel cell: "left" 4, "hidden" 30, "off" (disabled) 50,
// "under" 70 (20 wide) with "top" over its right half at 80, and "right"
// 4 from the right edge (106). The root's own size is not the cell's.
VelQContainer *clickableTemplate(QWidget *holder)
{
    // The holder owns the root and, through it, the swatches, so a test just keeps the holder
    // alive for as long as it clicks in the grid.
    auto *root = new VelQContainer(holder);
    root->setObjectName(QStringLiteral("root"));
    root->setFixedLayout(VelQFixedLayout{0, 0, 60, 60});
    const struct
    {
        // `hor` 0 measures x from the left edge and 2 from the right. In a 120-pixel cell "right"
        // thus covers 120 - 4 - 10 = 106 to 115. "top" has to follow "under", because the later
        // sibling is the one that lies above.
        const char *name;
        int hor, x, w;
    } swatches[] = {{"left", 0, 4, 10},  {"hidden", 0, 30, 10}, {"off", 0, 50, 10},
                    {"under", 0, 70, 20}, {"top", 0, 80, 10},    {"right", 2, 4, 10}};
    for (const auto &s : swatches)
        VelQtTest::anchoredSwatch(root, s.hor, 1, s.x, 0, s.w, 10)->setObjectName(QString::fromLatin1(s.name));
    root->findChild<QWidget *>(QStringLiteral("hidden"))->setVisible(false);
    root->findChild<QWidget *>(QStringLiteral("off"))->setEnabled(false);
    return root;
}

// "row,column:name" of each templateControlClicked the spy heard.
QStringList clicksHeard(const QSignalSpy &spy)
{
    // The indexes were stored when the signal came and are not persistent, so this suits tests
    // whose model keeps its rows until the spy is read.
    QStringList heard;
    for (const QList<QVariant> &arguments : spy) {
        const QModelIndex index = arguments.at(0).value<QModelIndex>();
        heard << QStringLiteral("%1,%2:%3").arg(index.row()).arg(index.column()).arg(arguments.at(1).toString());
    }
    return heard;
}

} // namespace

// Qt Test runs the private slots in the order they are declared and feeds each test from the
// `_data` slot of the same name, if there is one. The tests share the skin package and its
// directory but no grid, so they can be run singly or in another order.
class tst_VelQTableView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void construction();
    void styleSlots();
    void cellsPaintByState();
    void selectedBeatsHover();
    void hoverFollowsPointerAndClearsOnLeave();
    void noItemStyleDrawsOnlyTheBackground();
    void backgroundUnderCells_data();
    void backgroundUnderCells();
    void cellsHideBackgroundIsTheGridsChoice_data();
    void cellsHideBackgroundIsTheGridsChoice();
    void cellTextsFollowFontAndWidth();
    void cellTextsAsStyledText_data();
    void cellTextsAsStyledText();
    void cellTextsFollowAlignmentAndManyTexts();
    void iconLeftOfText();
    void cellTextByState_data();
    void cellTextByState();
    void hoverRowTextAndHeaderTexts();

    void pressTogglesCheckRole_data();
    void pressTogglesCheckRole();
    void doubleClickTogglesOnce();
    void userCheckableItemTogglesOnce();
    void checkGlyphsFollowTheRole();
    void checkImagesSetTheGlyphZone();
    void headerCheckBox_data();
    void headerCheckBox();
    void headerSignalDrivesRows();

    void itemHeightFixesOnlyTheHeader();
    void scrollBarChildrenSizeBothBars();

    void gatherTemplateControlsDepthFirst();
    void columnTemplateDrawsEveryCell();
    void columnTemplateHoverUnderPointer();
    void templateControlClicked_data();
    void templateControlClicked();
    void templateDoubleClickIsOneClick();
    void templateClickMayRemoveTheRow();

private:
    // A shown grid from `node` over `rows` rows of three 120-pixel columns.
    std::unique_ptr<VelQTableView> makeGrid(const char *node, int rows = 100);
    static QPoint cellPoint(VelQTableView &grid, int row, int column, int dx, int dy);
    static QPoint inGrid(VelQTableView &grid, const QPoint &viewportPoint);
    static void moveTo(VelQTableView &grid, const QPoint &viewportPoint);
    static void pressAt(QWidget *widget, const QPoint &pos);

    // Holds the package file; the directory is removed with the test object, after the last test
    // has run.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Runs once before the tests. If a check fails here, Qt Test runs none of the test functions, so a
// missing package shows as one failure and not as many wrong colours.
void tst_VelQTableView::initTestCase()
{
    initializeLibrary();
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    // The names given here are the ones the JSON nodes refer to. The two images differ in size on
    // purpose: the 8 x 8 icon fits into a row, while the 20 x 30 one changes the size of the check
    // glyph's zone.
    QVERIFY(VelQtTest::loadSkinPackage(m_dir->filePath("grid.data"),
                                       {{"gbg", kBackground},
                                        {"itemN", kItemNormal},
                                        {"itemH", kItemHover},
                                        {"itemS", kItemSelected},
                                        {"hdr", kHeader}},
                                       {{"icon.png", VelQtTest::solidImage(8, 8, kIcon)},
                                        {"tall.png", VelQtTest::solidImage(20, 30, kIcon)}},
                                       // Bold, so that glyph stems reach their full colour.
                                       QStringLiteral(R"(
        {"type":2, "name":"tN", "clr":"ff0000", "size":16, "bold":true},
        {"type":2, "name":"tH", "clr":"00ff00", "size":16, "bold":true},
        {"type":2, "name":"tS", "clr":"0000ff", "size":16, "bold":true},
        {"type":2, "name":"tX", "clr":"ff00ff", "size":16, "bold":true},
        {"type":2, "name":"tHdr", "clr":"ffff00", "size":16, "bold":true})")));
}

// Runs before every data row as well. A real cursor left over the place where the next grid opens,
// as columnTemplateHoverUnderPointer leaves it, could give a row the hover look and upset the
// pixel checks.
void tst_VelQTableView::init()
{
    VelQtTest::parkCursor();
}

// The grid owns its model, so the returned pointer is all a test has to keep. With 100 rows the
// vertical bar is needed; the three columns cover 360 of the 400 pixels, which leaves a strip of
// bare background at the right.
std::unique_ptr<VelQTableView> tst_VelQTableView::makeGrid(const char *node, int rows)
{
    std::unique_ptr<VelQTableView> grid(new VelQTableView);
    grid->loadFromJson(parse(node));
    auto *model = new QStandardItemModel(rows, 3, grid.get());
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < 3; ++column)
            model->setItem(row, column, new QStandardItem(QStringLiteral("r%1").arg(row)));
    }
    // The model has to be set before the widths: a header ignores a width for a section it does
    // not have yet.
    grid->setModel(model);
    for (int column = 0; column < 3; ++column)
        grid->setColumnWidth(column, 120);
    grid->resize(400, 300);
    grid->show();
    // QVERIFY returns without a value and cannot be used in a function that returns one, so
    // failure is reported as null and the callers check the grid themselves.
    if (!QTest::qWaitForWindowExposed(grid.get()))
        return nullptr;
    return grid;
}

// Gives a point in viewport coordinates, counted from the cell's left and top, or from its right
// and bottom when negative. -1 is the last pixel inside the cell: in a 120-pixel column, dx -5 is
// the cell's x 115, well clear of the short text at the left.
QPoint tst_VelQTableView::cellPoint(VelQTableView &grid, int row, int column, int dx, int dy)
{
    const QRect cell = grid.visualRect(grid.model()->index(row, column));
    return QPoint(dx >= 0 ? cell.left() + dx : cell.right() + 1 + dx, dy >= 0 ? cell.top() + dy : cell.bottom() + 1 + dy);
}

// Images from renderWidget cover the whole grid, header included, while cellPoint counts from the
// viewport. Without this shift the samples would land too high by the header's height.
QPoint tst_VelQTableView::inGrid(VelQTableView &grid, const QPoint &viewportPoint)
{
    return grid.viewport()->mapTo(&grid, viewportPoint);
}

// Sends the move straight to the viewport and leaves the real cursor where it is. The event is
// handled before this returns, so the hover state can be read at once.
void tst_VelQTableView::moveTo(VelQTableView &grid, const QPoint &viewportPoint)
{
    QWidget *viewport = grid.viewport();
    QMouseEvent move(QEvent::MouseMove, viewportPoint, viewport->mapToGlobal(viewportPoint), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
}

// A press and its release, never a double click: two calls at the same place are two separate
// clicks, which several tests rely on.
void tst_VelQTableView::pressAt(QWidget *widget, const QPoint &pos)
{
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, pos);
}

// Pins down what a grid is before any JSON is loaded, apart from the selection mode, which is then
// switched both ways.
void tst_VelQTableView::construction()
{
    VelQTableView grid;
    QCOMPARE(grid.typeName(), QStringLiteral("qtdatagrid"));
    // The casts are needed because QCOMPARE wants both sides to have the same type.
    QCOMPARE(grid.horizontalScrollBar(), static_cast<QScrollBar *>(grid.horizontalBar()));
    QCOMPARE(grid.verticalScrollBar(), static_cast<QScrollBar *>(grid.verticalBar()));
    QCOMPARE(grid.horizontalHeader(), static_cast<QHeaderView *>(grid.skinnedHorizontalHeader()));
    QVERIFY(qobject_cast<VelQTableHeader *>(grid.verticalHeader()));
    QVERIFY(grid.verticalHeader()->isHidden());
    QVERIFY(qobject_cast<VelQViewport *>(grid.viewport()));
    QVERIFY(qobject_cast<VelQTableViewitemDelegate *>(grid.itemDelegate()));
    QVERIFY(!grid.showGrid());
    QCOMPARE(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(grid.selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(grid.selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(grid.frameStyle(), 0);
    // Qt discards moves without a pressed button for a widget that does not track the mouse, also
    // those sent by moveTo, so the hover depends on this.
    QVERIFY(grid.viewport()->hasMouseTracking());
    QCOMPARE(grid.verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
    QCOMPARE(grid.d()->hoverRow, -1);
    // The size used as long as no check image is named. It makes the clickable zone 24 pixels
    // wide, from x 5 to 28.
    QCOMPARE(grid.d()->checkImageSize, QSize(24, 24));
    // The check renderer is a hidden child that is never shown with the grid.
    grid.show();
    // Looked at after show(), because showing a parent also shows the children that were not
    // hidden explicitly.
    QVERIFY(grid.d()->checkRenderer);
    QVERIFY(!grid.d()->checkRenderer->isVisible());

    // A second loadFromJson on the same grid changes the setting in place, and false has to bring
    // single selection back.
    grid.loadFromJson(parse(R"({"attr":{"multiselect":true}})"));
    QCOMPARE(grid.selectionMode(), QAbstractItemView::ExtendedSelection);
    grid.loadFromJson(parse(R"({"attr":{"multiselect":false}})"));
    QCOMPARE(grid.selectionMode(), QAbstractItemView::SingleSelection);
}

void tst_VelQTableView::styleSlots()
{
    VelQTableView grid;
    // The hover skin is set first and the normal one after it, so that the normal skin in slot 2
    // is seen to overwrite the states set before. A node that wants its own hover or selected look
    // has to list it after slot 2.
    grid.loadFromJson(parse(R"({"style":[["itemH",0,3],["itemN",0,2],["hdr",0,14],["itemS",0,18],["itemS",0,1]]})"));
    for (const VelQSkinStyle &skin : grid.d()->itemSkins)
        QCOMPARE(skin.fill.color.rgb(), kItemNormal);
    // A skin name in a text slot, and codes outside the table, change nothing.
    QCOMPARE(grid.d()->headerFonts[0].size, VelQTextStyle().size);
    // Slot 1, last in the node, must not spill over into the background in slot 0, which keeps its
    // default colour.
    QCOMPARE(grid.d()->background.fill.color.rgb(), VelQSkinStyle().fill.color.rgb());
}

// Shows the three looks in one image: row 2 selected, row 5 under the pointer, and a plain row
// further down. The looks belong to whole rows, so all three columns are sampled although the
// pointer is in column 1.
void tst_VelQTableView::cellsPaintByState()
{
    auto grid = makeGrid(kSkinnedGrid);
    QVERIFY(grid);
    grid->selectRow(2);
    moveTo(*grid, cellPoint(*grid, 5, 1, 10, 5));
    QCOMPARE(grid->d()->hoverRow, 5);

    const QImage image = renderWidget(grid.get());
    // The last row fully shown, whatever the font makes the row height.
    const int plainRow = grid->rowAt(grid->viewport()->height() - 1) - 1;
    // Keeps the plain row clear of the selected and hovered ones. It also fails when the rows do
    // not reach the viewport's bottom, as rowAt then gives -1 and the row becomes -2.
    QVERIFY(plainRow > 5);
    for (int column = 0; column < 3; ++column) {
        QCOMPARE(image.pixel(inGrid(*grid, cellPoint(*grid, 2, column, -5, 3))), kItemSelected);
        QCOMPARE(image.pixel(inGrid(*grid, cellPoint(*grid, 5, column, -5, 3))), kItemHover);
        QCOMPARE(image.pixel(inGrid(*grid, cellPoint(*grid, plainRow, column, -5, 3))), kItemNormal);
    }
    // Right of the last column only the background shows.
    QCOMPARE(image.pixel(inGrid(*grid, cellPoint(*grid, plainRow, 2, 20, 3) + QPoint(120, 0))), kBackground);
    // The sections end at x 360. The header skin has to cover the rest of the strip too, so the
    // sample lies two pixels from its right end.
    QCOMPARE(image.pixel(grid->horizontalHeader()->width() - 2, 2), kHeader);
}

// The pointer is in column 2 and the sample in column 0, so this covers the rule for the row and
// not just for the cell under the pointer.
void tst_VelQTableView::selectedBeatsHover()
{
    auto grid = makeGrid(kSkinnedGrid);
    QVERIFY(grid);
    grid->selectRow(4);
    moveTo(*grid, cellPoint(*grid, 4, 2, 10, 5));
    const QImage image = renderWidget(grid.get());
    QCOMPARE(image.pixel(inGrid(*grid, cellPoint(*grid, 4, 0, -5, 3))), kItemSelected);
}

// Two moves are made so that the row the pointer left, row 3, is seen to go back to the normal
// look when row 4 takes the hover.
void tst_VelQTableView::hoverFollowsPointerAndClearsOnLeave()
{
    auto grid = makeGrid(kSkinnedGrid);
    QVERIFY(grid);
    moveTo(*grid, cellPoint(*grid, 3, 0, 60, 5));
    moveTo(*grid, cellPoint(*grid, 4, 1, 60, 5));
    QCOMPARE(grid->d()->hoverRow, 4);
    QCOMPARE(QModelIndex(grid->d()->hoverIndex), grid->model()->index(4, 1));
    QImage image = renderWidget(grid.get());
    for (int column = 0; column < 3; ++column) {
        QCOMPARE(image.pixel(inGrid(*grid, cellPoint(*grid, 4, column, -5, 3))), kItemHover);
        QCOMPARE(image.pixel(inGrid(*grid, cellPoint(*grid, 3, column, -5, 3))), kItemNormal);
    }

    // The pointer leaves the viewport and with it the grid.
    QEvent leave(QEvent::Leave);
    // sendEvent reaches just the widget it names, so the viewport and the grid each get a leave,
    // as when a real pointer leaves both.
    QCoreApplication::sendEvent(grid->viewport(), &leave);
    QCoreApplication::sendEvent(grid.get(), &leave);
    QCOMPARE(grid->d()->hoverRow, -1);
    image = renderWidget(grid.get());
    QCOMPARE(image.pixel(inGrid(*grid, cellPoint(*grid, 4, 1, -5, 3))), kItemNormal);
}

// Row 0 is plain, row 1 selected and row 2 under the pointer. Without item skins none of these
// states may bring in a colour of its own, and the background must not be left out under such
// cells.
void tst_VelQTableView::noItemStyleDrawsOnlyTheBackground()
{
    auto grid = makeGrid(R"({"style":[["gbg",0,0]]})");
    QVERIFY(grid);
    grid->selectRow(1);
    moveTo(*grid, cellPoint(*grid, 2, 0, 60, 5));
    const QImage image = renderWidget(grid.get());
    for (int row : {0, 1, 2})
        QCOMPARE(image.pixel(inGrid(*grid, cellPoint(*grid, row, 1, -5, 3))), kBackground);
}

// The opaque skin is tried with all six layouts, since that is where leaving out the background
// matters. The five other skins need just the wide layout, because there the question is whether
// the background shows through a cell.
void tst_VelQTableView::backgroundUnderCells_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("skin");
    QTest::addColumn<QString>("layout");

    const char *const layouts[] = {"wide", "narrow", "few rows", "grid lines", "hidden and moved", "span"};
    for (const char *layout : layouts)
        QTest::newRow(qPrintable(QStringLiteral("opaque, %1").arg(QLatin1String(layout))))
            << int(StateNormal) << QStringLiteral("opaque") << QString::fromLatin1(layout);
    const struct
    {
        // The state whose skin is replaced. The test has a selected row, a row under the pointer
        // and plain rows in view, so the replaced skin is in the picture.
        int state;
        const char *skin;
    } translucent[] = {{StateNormal, "translucent"}, {StateHover, "rounded"},     {StatePressed, "fading gradient"},
                       {StateNormal, "image"},       {StateHover, "switched off"}};
    for (const auto &item : translucent)
        QTest::newRow(qPrintable(QStringLiteral("%1, wide").arg(QLatin1String(item.skin))))
            << item.state << QString::fromLatin1(item.skin) << QStringLiteral("wide");
}

// The background is left out only under cells that hide it: the grid
// looks as it does with the background painted everywhere.
void tst_VelQTableView::backgroundUnderCells()
{
    QFETCH(int, state);
    QFETCH(QString, skin);
    QFETCH(QString, layout);

    // Three rows leave room below the last one, where nothing but the background can be seen; 100
    // rows fill the height.
    auto grid = makeGrid(kSkinnedGrid, layout == QLatin1String("few rows") ? 3 : 100);
    QVERIFY(grid);
    grid->selectRow(1);
    moveTo(*grid, cellPoint(*grid, 2, 0, 10, 5));
    QCOMPARE(grid->d()->hoverRow, 2);
    // The columns then take 120 + 120 + 600 = 840 pixels and overflow the viewport. In the
    // "narrow" layout they stay at 360 and leave a strip at the right.
    if (layout != QLatin1String("narrow"))
        grid->setColumnWidth(2, 600);
    if (layout == QLatin1String("grid lines"))
        grid->setShowGrid(true);
    if (layout == QLatin1String("hidden and moved")) {
        grid->hideColumn(1);
        grid->hideRow(3);
        // Moves the wide column to the front while column 1 is hidden, so that the order on screen
        // differs from the model's and sections of no width lie in between.
        grid->horizontalHeader()->moveSection(2, 0);
    }
    // Merges rows 4 and 5 over columns 0 and 1 into one cell, so that cells no longer match single
    // rows and columns.
    if (layout == QLatin1String("span"))
        grid->setSpan(4, 0, 2, 2);

    // A reference into the live grid: the change applies to the next rendering without loading the
    // JSON again. For "opaque" no branch below applies and the loaded skin stays.
    VelQSkinStyle &item = grid->d()->itemSkins[state];
    if (skin == QLatin1String("translucent")) {
        item.fill.color.setAlpha(128);
    } else if (skin == QLatin1String("rounded")) {
        item.fill.round = 6;
    } else if (skin == QLatin1String("fading gradient")) {
        item.fill.gradient = true;
        item.fill.gradientColor = QColor(255, 255, 255, 0);
    } else if (skin == QLatin1String("image")) {
        item.fillOnly = false;
        item.img = QStringLiteral("icon.png");
        item.slices = VelQImageSlices();
    } else if (skin == QLatin1String("switched off")) {
        item.enabled = false;
    }
    // The scroll bar the wide column brings comes with the next layout.
    QCoreApplication::processEvents();
    const QImage image = renderWidget(grid.get());

    // Without this check the comparison could pass for nothing: if the setting were off from the
    // start, both images would be painted the same way.
    QVERIFY(grid->cellsHideBackground());
    grid->setCellsHideBackground(false);
    const QImage expected = renderWidget(grid.get());
    grid->setCellsHideBackground(true);
    QCOMPARE(image, expected);
}

namespace {

// Paints nothing of its cells.
class BlankDelegate : public QItemDelegate
{
public:
    using QItemDelegate::QItemDelegate;
    void paint(QPainter *, const QStyleOptionViewItem &, const QModelIndex &) const override {}
};

} // namespace

void tst_VelQTableView::cellsHideBackgroundIsTheGridsChoice_data()
{
    // `underBlankColumn` is the pixel expected in cell (1, 1), whose delegate paints nothing.
    // Black there means that neither cell nor background was painted, and relies on the image
    // having been filled with opaque black beforehand.
    QTest::addColumn<bool>("hide");
    QTest::addColumn<bool>("ownDelegate");
    QTest::addColumn<QRgb>("underBlankColumn");

    // Unpainted pixels keep the colour the image was filled with.
    QTest::newRow("hidden, a column delegate") << true << false << QRgb(0xff000000);
    QTest::newRow("painted, a column delegate") << false << false << kBackground;
    QTest::newRow("hidden, another delegate for every cell") << true << true << kBackground;
}

// Whether the cells hide the background is the grid's setting, not a
// guess at what each cell paints: a column whose delegate paints nothing
// shows no background while the setting is on, unless the grid's own
// delegate is replaced altogether.
void tst_VelQTableView::cellsHideBackgroundIsTheGridsChoice()
{
    QFETCH(bool, hide);
    QFETCH(bool, ownDelegate);
    QFETCH(QRgb, underBlankColumn);

    // Declared before the grid so that it is destroyed after it: a view does not take ownership of
    // the delegates it is given.
    BlankDelegate blank;
    auto grid = makeGrid(kSkinnedGrid, 3);
    QVERIFY(grid);
    if (ownDelegate)
        grid->setItemDelegate(&blank);
    else
        grid->setItemDelegateForColumn(1, &blank);
    // Set after the delegate, and read back below: the setting itself stays as given even when
    // another delegate for all cells makes it ineffective.
    grid->setCellsHideBackground(hide);
    QCOMPARE(grid->cellsHideBackground(), hide);
    const QImage image = renderWidget(grid.get());
    QCOMPARE(image.pixel(inGrid(*grid, cellPoint(*grid, 1, 1, 10, 3))), underBlankColumn);
    // Below the last row there are no cells to hide it.
    QCOMPARE(image.pixel(inGrid(*grid, cellPoint(*grid, 2, 1, 10, 3) + QPoint(0, 60))), kBackground);
}

// Cells drawn once and then with another item font or column width show
// what a grid drawn that way from the start shows.
void tst_VelQTableView::cellTextsFollowFontAndWidth()
{
    // Gives column 1 texts that do not fit, so that both the font size and the width decide where
    // a text is elided. A text kept from an earlier size or width would then show up as a
    // difference.
    const auto grid = [this](int fontSize, int width) {
        auto made = makeGrid(kSkinnedGrid, 12);
        for (int row = 0; row < 12; ++row)
            made->model()->setData(made->model()->index(row, 1),
                                   QStringLiteral("row %1 holds a text wider than its column").arg(row));
        made->d()->itemFonts[StateNormal].size = fontSize;
        made->setColumnWidth(1, width);
        return made;
    };
    auto changed = grid(12, 120);
    QVERIFY(changed);
    const QImage before = renderWidget(changed.get());
    // The same grid goes from size 12 at 120 pixels to size 17 at 120 and then to size 17 at 90.
    // Each later picture is compared with that of a new grid which had those values before its
    // first painting.
    changed->d()->itemFonts[StateNormal].size = 17;
    changed->viewport()->update();
    const QImage biggerFont = renderWidget(changed.get());
    changed->setColumnWidth(1, 90);
    const QImage narrower = renderWidget(changed.get());

    auto fresh = grid(17, 120);
    QVERIFY(fresh);
    // Guards the comparisons below: if the font size had no effect, equal pictures would prove
    // nothing.
    QVERIFY(biggerFont != before);
    QCOMPARE(biggerFont, renderWidget(fresh.get()));
    auto freshNarrow = grid(17, 90);
    QVERIFY(freshNarrow);
    QCOMPARE(narrower, renderWidget(freshNarrow.get()));
}

namespace {

// One cell text drawn by the grid, or by drawStyledText, into a fresh image
// of `dpi` (0: the default resolution).
QImage cellTextImage(VelQTableViewImpl *impl, const QString &text, const QRect &rect, bool byGrid, int dpi)
{
    // The image is larger than `rect`, so text that spills over the cell's edge takes part in the
    // comparison as well. With the rect at (5, 3) there are 5 pixels left of it and 15 right, 3
    // above and 7 below.
    QImage image(rect.width() + 20, rect.height() + 10, QImage::Format_ARGB32);
    image.fill(kBackground);
    if (dpi > 0) {
        // An inch is 0.0254 metres, so 192 dpi becomes 7559 dots per metre and 48 dpi becomes
        // 1890. This has to happen before the painter is opened, since a painter takes its
        // resolution from the device then.
        image.setDotsPerMeterX(qRound(dpi / 0.0254));
        image.setDotsPerMeterY(qRound(dpi / 0.0254));
    }
    QPainter painter(&image);
    if (byGrid)
        impl->drawCellText(&painter, text, StateNormal, rect);
    else
        VelQControlBaseImpl::drawStyledText(&painter, text, impl->itemFonts[StateNormal], rect);
    return image;
}

} // namespace

void tst_VelQTableView::cellTextsAsStyledText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("dpi");

    const QString hebrew = QString::fromUtf8("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xd7\xa2\xd7\x95\xd7\x9c\xd7\x9d");
    const struct
    {
        const char *name;
        QString text;
    } texts[] = {
        {"file name", QStringLiteral("document 42 of the archive.pdf")},
        {"date", QStringLiteral("2024-3-15 10:42")},
        {"short", QStringLiteral("abc")},
        {"trailing space", QStringLiteral("trailing space ")},
        {"accented", QString::fromUtf8("na\xc3\xafve caf\xc3\xa9 r\xc3\xa9sum\xc3\xa9")},
        {"right to left", hebrew},
        {"line break", QStringLiteral("two\nlines")},
    };
    // Three rows for each text, 21 in all. Size 0 is what gives a font in points; the two
    // resolutions lie on either side of the usual one, so that scaling up and scaling down are
    // both covered.
    for (const auto &text : texts) {
        QTest::addRow("%s", text.name) << text.text << 16 << 0;
        // A font in points on a device of another resolution: the painter's
        // font is not the one the text is measured in.
        QTest::addRow("%s, points at 192 dpi", text.name) << text.text << 0 << 192;
        QTest::addRow("%s, points at 48 dpi", text.name) << text.text << 0 << 48;
    }
}

// Around the width where a text starts to be elided, the grid shows what
// drawStyledText shows, from the first paint and from its kept texts.
void tst_VelQTableView::cellTextsAsStyledText()
{
    QFETCH(QString, text);
    QFETCH(int, size);
    QFETCH(int, dpi);

    auto grid = makeGrid(R"({"style":[["tN",0,6],["tH",0,7],["tS",0,8],["tX",0,9]]})");
    QVERIFY(grid);
    VelQTableViewImpl *impl = grid->d();
    // Set in the implementation before the font is derived, so that the measuring below and both
    // ways of drawing start from the same style.
    impl->itemFonts[StateNormal].size = size;
    const QFont font = fontFromTextStyle(impl->itemFonts[StateNormal]);
    // Elided to two pixels short of the cell.
    const int fits = qCeil(QFontMetricsF(font).horizontalAdvance(text)) + 2;
    // Tries four widths around the limit. For a text 83.4 pixels wide, `fits` is 84 + 2 = 86 and
    // the loop runs from 84 to 87; the text gets two pixels less, 82 to 85, so it is elided at the
    // first two widths and whole at the last two.
    for (int width = fits - 2; width <= fits + 1; ++width) {
        const QRect rect(5, 3, width, 30);
        const QImage expected = cellTextImage(impl, text, rect, false, dpi);
        QVERIFY2(cellTextImage(impl, text, rect, true, dpi) == expected, qPrintable(QString::number(width)));
        // The same call again on purpose: the first may lay the text out anew, while this one can
        // take it from the kept texts and must give the same picture.
        QVERIFY2(cellTextImage(impl, text, rect, true, dpi) == expected, qPrintable(QString::number(width)));
    }
}

// A text kept for one alignment is drawn again for another; past the
// bound of kept texts, texts are still drawn as they should be.
void tst_VelQTableView::cellTextsFollowAlignmentAndManyTexts()
{
    auto grid = makeGrid(R"({"style":[["tN",0,6],["tH",0,7],["tS",0,8],["tX",0,9]]})");
    QVERIFY(grid);
    VelQTableViewImpl *impl = grid->d();
    const QString text = QStringLiteral("aligned text");
    const QRect rect(0, 0, 200, 40);
    // Text, font size and rect stay the same, so the alignment is all that tells a kept text from
    // the one wanted now.
    for (int hor : {0, 2, 1}) {
        impl->itemFonts[StateNormal].hor = hor;
        QVERIFY2(cellTextImage(impl, text, rect, true, 0) == cellTextImage(impl, text, rect, false, 0),
                 qPrintable(QString::number(hor)));
    }
    // This image is not looked at; the loop is there to put 5000 different texts through the
    // grid's store of kept texts.
    QImage image(200, 40, QImage::Format_ARGB32);
    {
        QPainter painter(&image);
        for (int i = 0; i < 5000; ++i)
            impl->drawCellText(&painter, QStringLiteral("text %1").arg(i), StateNormal, rect);
    }
    // The first text was drawn before all the others and the last one after them, so one is likely
    // to have been dropped again and the other to be still kept. Both must look like a fresh
    // drawing.
    for (int i : {0, 4999}) {
        const QString numbered = QStringLiteral("text %1").arg(i);
        QVERIFY2(cellTextImage(impl, numbered, rect, true, 0) == cellTextImage(impl, numbered, rect, false, 0),
                 qPrintable(numbered));
    }
}

void tst_VelQTableView::iconLeftOfText()
{
    auto grid = makeGrid(kSkinnedGrid);
    QVERIFY(grid);
    auto *model = static_cast<QStandardItemModel *>(grid->model());
    // Column 1 shows the icon by itself, column 0 next to the check glyph, and row 1 has a name
    // the package does not contain.
    model->setData(model->index(0, 1), QStringLiteral("icon.png"), VelQIconNameRole);
    model->setData(model->index(0, 0), QStringLiteral("icon.png"), VelQIconNameRole);
    model->setData(model->index(1, 1), QStringLiteral("missing.png"), VelQIconNameRole);
    // With the text left in place, its own pixels could lie at the point sampled for the missing
    // image.
    model->setData(model->index(1, 1), QString(), Qt::DisplayRole);
    const QImage image = renderWidget(grid.get());
    // The icon is centred in the row's height, so the middle line crosses it whatever height the
    // font gives the row.
    const int middle = grid->rowHeight(0) / 2;
    // An 8-pixel icon centred in 18 pixels: columns 5 to 12.
    QCOMPARE(image.pixel(inGrid(*grid, cellPoint(*grid, 0, 1, 5, middle))), kIcon);
    QCOMPARE(image.pixel(inGrid(*grid, cellPoint(*grid, 0, 1, 12, middle))), kIcon);
    QCOMPARE(image.pixel(inGrid(*grid, cellPoint(*grid, 0, 1, 4, middle))), kItemNormal);
    QCOMPARE(image.pixel(inGrid(*grid, cellPoint(*grid, 0, 1, 13, middle))), kItemNormal);
    // In the check column the icon follows the glyph: 24 + 10 + 5.
    QCOMPARE(image.pixel(inGrid(*grid, cellPoint(*grid, 0, 0, 39, middle))), kIcon);
    QCOMPARE(image.pixel(inGrid(*grid, cellPoint(*grid, 0, 0, 38, middle))), kItemNormal);
    // A missing image draws nothing.
    QCOMPARE(image.pixel(inGrid(*grid, cellPoint(*grid, 1, 1, 8, middle))), kItemNormal);
}

void tst_VelQTableView::cellTextByState_data()
{
    // The state is handed straight to the delegate, so neither pointer nor selection is involved;
    // hoverRowTextAndHeaderTexts covers the way through the grid.
    QTest::addColumn<int>("state");
    QTest::addColumn<QRgb>("expected");
    QTest::newRow("normal") << int(QStyle::State_None) << kTextNormal;
    QTest::newRow("under the pointer") << int(QStyle::State_MouseOver) << kTextHover;
    QTest::newRow("selected") << int(QStyle::State_Selected) << kTextSelected;
    QTest::newRow("selected under the pointer") << int(QStyle::State_Selected | QStyle::State_MouseOver)
                                                << kTextSelected;
}

void tst_VelQTableView::cellTextByState()
{
    QFETCH(int, state);
    QFETCH(QRgb, expected);
    auto grid = makeGrid(R"({"style":[["tN",0,6],["tH",0,7],["tS",0,8],["tX",0,9]]})");
    QVERIFY(grid);
    const QModelIndex index = grid->model()->index(0, 1);
    // Bold capitals with upright stems give plenty of pixels in the full font colour, which the
    // count below needs.
    grid->model()->setData(index, QStringLiteral("HHH"));
    // No item skins: the text alone over black.
    const QImage cell = VelQtTest::paintRow(grid->itemDelegate(), index, QStyle::State(state), QSize(120, 30));
    // All the font colours are counted, not just the expected one, so a text drawn twice in two
    // fonts fails as well.
    for (QRgb colour : {kTextNormal, kTextHover, kTextSelected, kTextUnused}) {
        if (colour == expected)
            QVERIFY2(VelQtTest::countNear(cell, colour) > 10, qPrintable(QString::number(colour, 16)));
        else
            QVERIFY2(VelQtTest::countNear(cell, colour) == 0, qPrintable(QString::number(colour, 16)));
    }
}

void tst_VelQTableView::hoverRowTextAndHeaderTexts()
{
    auto grid = makeGrid(kTextGrid);
    QVERIFY(grid);
    auto *model = static_cast<QStandardItemModel *>(grid->model());
    // The third label is empty, to show that a section without text stays without header-font
    // pixels.
    model->setHorizontalHeaderLabels({QStringLiteral("HH"), QStringLiteral("HH"), QString()});
    grid->selectRow(2);
    moveTo(*grid, cellPoint(*grid, 5, 1, 60, 5));
    QCOMPARE(grid->d()->hoverRow, 5);

    const QImage image = renderWidget(grid.get());
    // visualRect counts from the viewport, the image from the grid's corner, hence the shift by
    // the viewport's position.
    const auto cellImage = [&](int row, int column) {
        return image.copy(grid->visualRect(model->index(row, column)).translated(grid->viewport()->pos()));
    };
    // Every cell of the row under the pointer takes the hover font, not
    // only the one the pointer is over.
    const struct
    {
        int row;
        QRgb text;
    } rows[] = {{0, kTextNormal}, {2, kTextSelected}, {5, kTextHover}};
    for (const auto &row : rows) {
        for (int column = 0; column < 3; ++column) {
            const QImage cell = cellImage(row.row, column);
            for (QRgb colour : {kTextNormal, kTextHover, kTextSelected, kTextUnused, kHeaderText}) {
                const int count = VelQtTest::countNear(cell, colour);
                const QString where = QStringLiteral("row %1 column %2 colour %3").arg(row.row).arg(column).arg(colour, 0, 16);
                // Exactly one font colour may occur in a cell. A few pixels suffice as proof here,
                // because the texts are short, such as "r0".
                QVERIFY2(colour == row.text ? count > 5 : count == 0, qPrintable(where));
            }
        }
    }

    // The header draws each section's header text in the header font; in
    // the check column it starts right of the 24-pixel glyph and its gap,
    // at 5 + 24 + 5 = 34.
    QHeaderView *header = grid->horizontalHeader();
    // The grid has no frame, so the header strip starts at the image's top left corner.
    const QImage strip = image.copy(0, 0, grid->width(), header->height());
    // The strip is cut at the section's left edge first, so the bounds count from the section and
    // not from the header. A null rect means that no pixel came near the colour.
    const auto sectionText = [&](int section) {
        return VelQtTest::nearBounds(strip.copy(header->sectionViewportPosition(section), 0,
                                                header->sectionSize(section), header->height()),
                                     kHeaderText);
    };
    // Section 0 makes room for the check glyph and its text starts at 34 or shortly after. Section
    // 1 has no glyph, so its text starts at the plain margin.
    const QRect first = sectionText(0);
    const QRect second = sectionText(1);
    QVERIFY(!first.isNull() && !second.isNull());
    QVERIFY2(first.left() >= 34 && first.left() < 40, qPrintable(QString::number(first.left())));
    QVERIFY2(second.left() < 6, qPrintable(QString::number(second.left())));
    QVERIFY(sectionText(2).isNull()); // an empty header text draws nothing
    // The header must not fall back to one of the item fonts.
    for (QRgb colour : {kTextNormal, kTextHover, kTextSelected})
        QCOMPARE(VelQtTest::countNear(strip, colour), 0);
}

void tst_VelQTableView::pressTogglesCheckRole_data()
{
    QTest::addColumn<QByteArray>("node");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("dx");
    // QVariants and not bools, because a cell with no value at all is a case of its own, and
    // because a toggle writes a bool even where an integer check state stood before.
    QTest::addColumn<QVariant>("before");
    QTest::addColumn<QVariant>("after");

    const QByteArray check = kSkinnedGrid;
    // The zone is the 24 pixels from x 5 to 28. These two rows take its first and last pixel, the
    // next two the pixels just outside it, 4 and 29.
    QTest::newRow("zone start") << check << 0 << 5 << QVariant(false) << QVariant(true);
    QTest::newRow("zone end") << check << 0 << 28 << QVariant(true) << QVariant(false);
    QTest::newRow("just left of the zone") << check << 0 << 4 << QVariant(false) << QVariant(false);
    QTest::newRow("just right of the zone") << check << 0 << 29 << QVariant(false) << QVariant(false);
    QTest::newRow("other column") << check << 1 << 10 << QVariant(false) << QVariant(false);
    QTest::newRow("Qt::Checked becomes false") << check << 0 << 10 << QVariant(int(Qt::Checked)) << QVariant(false);
    QTest::newRow("no value becomes true") << check << 0 << 10 << QVariant() << QVariant(true);
    QTest::newRow("without checkstyle") << QByteArray("{}") << 0 << 10 << QVariant(false) << QVariant(false);
}

void tst_VelQTableView::pressTogglesCheckRole()
{
    QFETCH(QByteArray, node);
    QFETCH(int, column);
    QFETCH(int, dx);
    QFETCH(QVariant, before);
    QFETCH(QVariant, after);

    auto grid = makeGrid(node.constData());
    QVERIFY(grid);
    QAbstractItemModel *model = grid->model();
    // Row 3 lies clear of the edges, so it has a neighbour on either side.
    const QModelIndex target = model->index(3, column);
    model->setData(target, before, Qt::CheckStateRole);
    // Any height within the row counts.
    pressAt(grid->viewport(), cellPoint(*grid, 3, column, dx, grid->rowHeight(3) - 1));
    QCOMPARE(model->data(target, Qt::CheckStateRole), after);
    // The press was on the last pixel line of row 3, so a hit test that is off by one would have
    // changed row 4, which must still have no value.
    QCOMPARE(model->data(model->index(4, column), Qt::CheckStateRole), QVariant());
}

// The cell starts without a value, so one toggle leaves true; if the double click toggled again,
// the result would be false.
void tst_VelQTableView::doubleClickTogglesOnce()
{
    auto grid = makeGrid(kSkinnedGrid);
    QVERIFY(grid);
    const QPoint zone = cellPoint(*grid, 6, 0, 12, 4);
    QTest::mousePress(grid->viewport(), Qt::LeftButton, Qt::NoModifier, zone);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, zone);
    // For a widget mouseDClick sends the double-click event alone, so the first press and both
    // releases are sent separately to give the sequence a window system produces.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, zone);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, zone);
    QCOMPARE(grid->model()->data(grid->model()->index(6, 0), Qt::CheckStateRole), QVariant(true));
}

// Qt's item delegates toggle a user-checkable item by themselves. Together with the grid's own
// toggle, one click would change the item twice and leave it as it was.
void tst_VelQTableView::userCheckableItemTogglesOnce()
{
    auto grid = makeGrid(kSkinnedGrid);
    QVERIFY(grid);
    auto *model = static_cast<QStandardItemModel *>(grid->model());
    QStandardItem *item = model->item(2, 0);
    item->setCheckable(true);
    item->setCheckState(Qt::Unchecked);
    pressAt(grid->viewport(), cellPoint(*grid, 2, 0, 8, 5));
    // The role may hold a bool or a Qt::CheckState; toBool() reads both, as Qt::Checked is not
    // zero.
    QVERIFY(item->data(Qt::CheckStateRole).toBool());
    pressAt(grid->viewport(), cellPoint(*grid, 2, 0, 8, 5));
    QVERIFY(!item->data(Qt::CheckStateRole).toBool());
    // The press also selects the row, as anywhere else in the grid.
    QVERIFY(grid->selectionModel()->isRowSelected(2, QModelIndex()));
}

void tst_VelQTableView::checkGlyphsFollowTheRole()
{
    auto grid = makeGrid(kSkinnedGrid);
    QVERIFY(grid);
    QAbstractItemModel *model = grid->model();
    model->setData(model->index(0, 0), true, Qt::CheckStateRole);
    model->setData(model->index(1, 0), false, Qt::CheckStateRole);
    // Models that use Qt's own check states must look the same as those that store a bool. Row 3
    // gets no value at all and is checked further down.
    model->setData(model->index(2, 0), int(Qt::Checked), Qt::CheckStateRole);

    QImage *checked = VelQResourceManager::instance()->findImage(QStringLiteral("IDB_CHECKED"));
    QImage *unchecked = VelQResourceManager::instance()->findImage(QStringLiteral("IDB_UNCHECK"));
    QVERIFY(checked && unchecked);
    const QImage image = renderWidget(grid.get());
    // The glyph is centred in the row's height and starts 5 pixels from the cell's left edge,
    // where the clickable zone starts too.
    const int top = (grid->rowHeight(0) - checked->height()) / 2;
    const auto glyphAt = [&](int row) { return inGrid(*grid, cellPoint(*grid, row, 0, 5, top)); };
    QVERIFY(showsGlyph(image, glyphAt(0), *checked, kItemNormal));
    QVERIFY(showsGlyph(image, glyphAt(1), *unchecked, kItemNormal));
    // Shows that the two images really differ; otherwise the checks for the other rows could not
    // tell checked from unchecked.
    QVERIFY(!showsGlyph(image, glyphAt(1), *checked, kItemNormal));
    QVERIFY(showsGlyph(image, glyphAt(2), *checked, kItemNormal));
    QVERIFY(showsGlyph(image, glyphAt(3), *unchecked, kItemNormal)); // no value: unchecked

    // The header section 0 carries the header's own box, unchecked at first.
    const int headerTop = (grid->horizontalHeader()->height() - checked->height()) / 2;
    QVERIFY(showsGlyph(image, QPoint(5, headerTop), *unchecked, kHeader));
    QVERIFY(!showsGlyph(image, QPoint(5, headerTop), *checked, kHeader));
    // Without checkstyle no glyph is drawn.
    auto plain = makeGrid(R"({"style":[["itemN",0,2]]})");
    QVERIFY(plain);
    plain->model()->setData(plain->model()->index(0, 0), true, Qt::CheckStateRole);
    QVERIFY(!showsGlyph(renderWidget(plain.get()), inGrid(*plain, cellPoint(*plain, 0, 0, 5, top)), *checked,
                       kItemNormal));
}

void tst_VelQTableView::checkImagesSetTheGlyphZone()
{
    // tall.png is 20 x 30: the zone is 30 wide (the image's height).
    auto grid = makeGrid(R"({"attr":{"checkstyle":true,"checkedImg":"tall.png","uncheckImg":"nosuch.png"}})");
    QVERIFY(grid);
    // The size comes from the checked image; the name that finds no image does not reset it.
    QCOMPARE(grid->d()->checkImageSize, QSize(20, 30));
    // Both names reach the hidden check renderer as given, including the one for which there is no
    // image.
    QCOMPARE(grid->d()->checkRenderer->d()->siconPath, QStringLiteral("tall.png"));
    QCOMPARE(grid->d()->checkRenderer->d()->iconPath, QStringLiteral("nosuch.png"));
    QAbstractItemModel *model = grid->model();
    // The zone runs from 5 to 5 + 30 - 1 = 34, so this press just hits it and the one at 35 in the
    // next row just misses.
    pressAt(grid->viewport(), cellPoint(*grid, 0, 0, 34, 2));
    QCOMPARE(model->data(model->index(0, 0), Qt::CheckStateRole), QVariant(true));
    pressAt(grid->viewport(), cellPoint(*grid, 1, 0, 35, 2));
    QCOMPARE(model->data(model->index(1, 0), Qt::CheckStateRole), QVariant());
}

void tst_VelQTableView::headerCheckBox_data()
{
    QTest::addColumn<QByteArray>("node");
    QTest::addColumn<int>("dx");
    QTest::addColumn<QList<bool>>("emitted");

    // Two clicks are made in each row, so the box goes on and off again and the signal carries
    // true, then false.
    QTest::newRow("glyph zone") << QByteArray(kSkinnedGrid) << 10 << QList<bool>{true, false};
    QTest::newRow("right of the zone") << QByteArray(kSkinnedGrid) << 29 << QList<bool>{};
    QTest::newRow("without checkstyle") << QByteArray("{}") << 10 << QList<bool>{};
}

void tst_VelQTableView::headerCheckBox()
{
    QFETCH(QByteArray, node);
    QFETCH(int, dx);
    QFETCH(QList<bool>, emitted);

    auto grid = makeGrid(node.constData());
    QVERIFY(grid);
    QSignalSpy spy(grid.get(), &VelQTableView::headerCheckedChanged);
    // A header is a scroll area, so its mouse events go to its viewport and positions are counted
    // there.
    QWidget *header = grid->horizontalHeader()->viewport();
    const QPoint zone(dx, header->height() / 2);
    QTest::mouseClick(header, Qt::LeftButton, Qt::NoModifier, zone);
    QTest::mouseClick(header, Qt::LeftButton, Qt::NoModifier, zone);
    QList<bool> seen;
    for (const QList<QVariant> &arguments : qAsConst(spy))
        seen << arguments.at(0).toBool();
    QCOMPARE(seen, emitted);
    // Holds for all the rows: the box was either toggled twice or not at all.
    QVERIFY(!grid->d()->headerChecked);
}

void tst_VelQTableView::headerSignalDrivesRows()
{
    // The demo window's use: the header box writes every row's check role.
    auto grid = makeGrid(kSkinnedGrid, 5);
    QVERIFY(grid);
    QAbstractItemModel *model = grid->model();
    // The grid is the context object, so the connection ends with it. The lambda captures the
    // model, which the grid owns, and so does not outlive it.
    connect(grid.get(), &VelQTableView::headerCheckedChanged, grid.get(), [model](bool check) {
        for (int row = 0; row < model->rowCount(); ++row)
            model->setData(model->index(row, 0), check, Qt::CheckStateRole);
    });
    // One click emits the signal and runs the lambda before mouseClick returns, so the image
    // rendered next already shows the new values.
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 5));

    QImage *checked = VelQResourceManager::instance()->findImage(QStringLiteral("IDB_CHECKED"));
    const QImage image = renderWidget(grid.get());
    const int top = (grid->rowHeight(0) - checked->height()) / 2;
    for (int row = 0; row < 5; ++row)
        QVERIFY(showsGlyph(image, inGrid(*grid, cellPoint(*grid, row, 0, 5, top)), *checked, kItemNormal));
    const int headerTop = (grid->horizontalHeader()->height() - checked->height()) / 2;
    // The header's own box is drawn from the grid's state and not from the rows, so it is checked
    // separately.
    QVERIFY(showsGlyph(image, QPoint(5, headerTop), *checked, kHeader));
}

void tst_VelQTableView::itemHeightFixesOnlyTheHeader()
{
    // The grid without the key supplies the row height to compare with, since that follows the
    // font and cannot be written down as a number.
    auto plain = makeGrid("{}");
    auto fixed = makeGrid(R"({"attr":{"itemHeight":36}})");
    QVERIFY(plain && fixed);
    QCOMPARE(fixed->horizontalHeader()->height(), 36);
    QCOMPARE(fixed->rowHeight(0), plain->rowHeight(0));
    QCOMPARE(fixed->viewport()->y(), 36);
}

void tst_VelQTableView::scrollBarChildrenSizeBothBars()
{
    // The upright bar gives its thickness as "w", 12, and the horizontal one as "h", 7. The second
    // child is loaded last, so 7 replaces 12 for both bars, while the arrow length of 9 stays
    // because the second child names none.
    auto grid = makeGrid(R"({"child":[{"type":"qtscrollbar","w":12,"attr":{"size":9}},
                                      {"type":"scrollbar","h":7,"attr":{"hor":true}}]})");
    QVERIFY(grid);
    // The last child's thickness sets both bars; the arrow length is kept.
    QCOMPARE(grid->d()->barWidth, 7);
    QCOMPARE(grid->d()->arrowLength, 9);
    QCOMPARE(VelQtTest::barThickness(grid->verticalBar()), 7);
    QCOMPARE(VelQtTest::barThickness(grid->horizontalBar()), 7);
    // The visible width follows with the next layout, hence the waiting comparison.
    QTRY_COMPARE(grid->verticalScrollBar()->width(), 7);
}

void tst_VelQTableView::gatherTemplateControlsDepthFirst()
{
    VelQContainer root;
    auto *a = new Swatch(&root);
    auto *a1 = new Swatch(a);
    auto *plain = new QWidget(&root);
    new Swatch(plain); // under a non-control: skipped with it
    auto *b = new Swatch(&root);
    // The root comes first and each control stands before its own children. With siblings in the
    // order they were made, later entries lie above earlier ones.
    const QVector<VelQTemplateControl> gathered = gatherTemplateControls(&root);
    QVector<QWidget *> order;
    for (const VelQTemplateControl &control : gathered)
        order << control.widget;
    QCOMPARE(order, (QVector<QWidget *>{&root, a, a1, b}));

    QWidget notAControl;
    // A root that is no control, or no root at all, gives an empty list, so callers need no check
    // of their own.
    QVERIFY(gatherTemplateControls(&notAControl).isEmpty());
    QVERIFY(gatherTemplateControls(nullptr).isEmpty());

    a->move(10, 20);
    a1->setGeometry(3, 4, 5, 6);
    // Adds up the offsets from the control to the root and then the origin given: 100 + 10 + 3 =
    // 113 and 200 + 20 + 4 = 224. The size stays as it is.
    QCOMPARE(templateControlRect(a1, &root, QPoint(100, 200)), QRect(113, 224, 5, 6));
}

void tst_VelQTableView::columnTemplateDrawsEveryCell()
{
    auto grid = makeGrid(kSkinnedGrid);
    QVERIFY(grid);
    QWidget holder;
    auto *root = new VelQContainer(&holder);
    VelQSkinStyle rootSkin;
    rootSkin.fill.color = QColor(kTemplate);
    root->setSkin(rootSkin);
    root->setFixedLayout(VelQFixedLayout{0, 0, 60, 60}); // not the cell's size
    anchoredSwatch(root, 2, 1, 4, 0, 10, 10);            // right edge, centred
    anchoredSwatch(root, 0, 0, 2, 2, 6, 6)->setVisible(false);
    // The one template serves all rows of the column. It is itself hidden afterwards, so it does
    // not show up as a widget while its picture is drawn into the cells.
    grid->setColumnWidget(1, root);
    QVERIFY(root->isHidden());

    const QImage image = renderWidget(grid.get());
    const int rowHeight = grid->rowHeight(0);
    // Whole rows only, as the division drops a row that is cut off at the bottom and whose middle
    // might not be visible.
    const int visibleRows = grid->viewport()->height() / rowHeight;
    QVERIFY(visibleRows > 3);
    for (int row = 0; row < visibleRows; ++row) {
        // The swatch covers x 106 to 115 of the cell and the sample is at 111. Laid out for the
        // root's own 60 pixels it would lie at 46 to 55, and the sample would show the template's
        // skin.
        QCOMPARE(image.pixel(inGrid(*grid, cellPoint(*grid, row, 1, -9, rowHeight / 2))), kSwatch);
        QCOMPARE(image.pixel(inGrid(*grid, cellPoint(*grid, row, 1, -3, rowHeight / 2))), kTemplate);
        // The hidden control stays hidden; no icon or glyph in this column.
        QCOMPARE(image.pixel(inGrid(*grid, cellPoint(*grid, row, 1, 4, 4))), kTemplate);
        // The neighbouring column keeps the item skin, so the template stays inside its own
        // column.
        QCOMPARE(image.pixel(inGrid(*grid, cellPoint(*grid, row, 2, -3, 3))), kItemNormal);
    }

    // Passing null takes the template away, and the cells are drawn by the item skin again.
    grid->setColumnWidget(1, nullptr);
    QCOMPARE(renderWidget(grid.get()).pixel(inGrid(*grid, cellPoint(*grid, 0, 1, -9, rowHeight / 2))), kItemNormal);
}

void tst_VelQTableView::columnTemplateHoverUnderPointer()
{
    auto grid = makeGrid(kSkinnedGrid);
    QVERIFY(grid);
    // The holder is declared after the grid and so is destroyed first, taking the template with it
    // while the grid still has the column set.
    QWidget holder;
    auto *root = new VelQContainer(&holder);
    root->setFixedLayout(VelQFixedLayout{0, 0, 120, 30});
    auto *swatch = anchoredSwatch(root, 2, 1, 4, 0, 10, 10);
    grid->setColumnWidget(1, root);

    const int middle = grid->rowHeight(0) / 2;
    const QPoint onSwatch = cellPoint(*grid, 2, 1, -9, middle);
    // Moves the real cursor, unlike moveTo. A window system may carry this out later, so the test
    // waits until the cursor has arrived before it renders.
    QCursor::setPos(grid->viewport()->mapToGlobal(onSwatch));
    QTRY_COMPARE(QCursor::pos(), grid->viewport()->mapToGlobal(onSwatch));
    const QImage image = renderWidget(grid.get());
    QCOMPARE(image.pixel(inGrid(*grid, onSwatch)), kSwatchHover);
    // One swatch widget is drawn for all the rows, so a hover state that was not taken back after
    // row 2 would show in row 3.
    QCOMPARE(image.pixel(inGrid(*grid, cellPoint(*grid, 3, 1, -9, middle))), kSwatch);
    QCOMPARE(image.pixel(inGrid(*grid, cellPoint(*grid, 1, 1, -9, middle))), kSwatch);
    // The hover look is lent for the drawing only.
    QCOMPARE(swatch->d()->state(), StateNormal);
}

void tst_VelQTableView::templateControlClicked_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("pressRow");
    QTest::addColumn<int>("pressX");
    QTest::addColumn<int>("releaseRow");
    QTest::addColumn<int>("releaseX");
    QTest::addColumn<int>("button");
    QTest::addColumn<QStringList>("expected");

    const int left = Qt::LeftButton;
    // The left swatch covers x 4 to 13, so 8 lies inside. Equal row and x for press and release
    // make a plain click.
    QTest::newRow("on a control") << 1 << 0 << 8 << 0 << 8 << left << QStringList{"0,1:left"};
    // Laid out for the cell, not for the root's own 60 pixels.
    QTest::newRow("on the right edge's control") << 1 << 3 << 111 << 3 << 111 << left << QStringList{"3,1:right"};
    QTest::newRow("the later control over the earlier")
        << 1 << 2 << 85 << 2 << 85 << left << QStringList{"2,1:top"};
    QTest::newRow("the earlier where nothing covers it")
        << 1 << 2 << 74 << 2 << 74 << left << QStringList{"2,1:under"};
    // x 20 lies in the gap between "left", which ends at 13, and "hidden", which starts at 30. The
    // root is a control too, but a click on it is not reported.
    QTest::newRow("between controls (the root)") << 1 << 0 << 20 << 0 << 20 << left << QStringList();
    QTest::newRow("a hidden control") << 1 << 0 << 34 << 0 << 34 << left << QStringList();
    QTest::newRow("a disabled control") << 1 << 0 << 54 << 0 << 54 << left << QStringList();
    // Press and release must meet on the same control in the same cell; this row changes the
    // control, the next one the row.
    QTest::newRow("released on another control") << 1 << 0 << 8 << 0 << 111 << left << QStringList();
    QTest::newRow("released in another row") << 1 << 0 << 8 << 1 << 8 << left << QStringList();
    QTest::newRow("the right button") << 1 << 0 << 8 << 0 << 8 << int(Qt::RightButton) << QStringList();
    QTest::newRow("a column without the template") << 2 << 0 << 8 << 0 << 8 << left << QStringList();
}

void tst_VelQTableView::templateControlClicked()
{
    QFETCH(int, column);
    QFETCH(int, pressRow);
    QFETCH(int, pressX);
    QFETCH(int, releaseRow);
    QFETCH(int, releaseX);
    QFETCH(int, button);
    QFETCH(QStringList, expected);

    auto grid = makeGrid(kSkinnedGrid);
    QVERIFY(grid);
    QWidget holder;
    // Set after the grid is shown and left with its 60-pixel size, so that hits can be right only
    // if the template is laid out for the cell.
    grid->setColumnWidget(1, clickableTemplate(&holder));
    QSignalSpy spy(grid.get(), &VelQTableView::templateControlClicked);
    const int middle = grid->rowHeight(0) / 2;
    QWidget *viewport = grid->viewport();
    QTest::mousePress(viewport, Qt::MouseButton(button), Qt::NoModifier,
                      cellPoint(*grid, pressRow, column, pressX, middle));
    QTest::mouseRelease(viewport, Qt::MouseButton(button), Qt::NoModifier,
                        cellPoint(*grid, releaseRow, column, releaseX, middle));
    QCOMPARE(clicksHeard(spy), expected);
    // Receivers use the index on the model they set, so it has to belong to that very model. Where
    // no click is expected the loop has nothing to do.
    for (const QList<QVariant> &arguments : spy)
        QCOMPARE(arguments.at(0).value<QModelIndex>().model(), grid->model());
}

void tst_VelQTableView::templateDoubleClickIsOneClick()
{
    auto grid = makeGrid(kSkinnedGrid);
    QVERIFY(grid);
    QWidget holder;
    grid->setColumnWidget(1, clickableTemplate(&holder));
    QSignalSpy spy(grid.get(), &VelQTableView::templateControlClicked);
    const QPoint onLeft = cellPoint(*grid, 4, 1, 8, grid->rowHeight(0) / 2);
    QWidget *viewport = grid->viewport();
    // As a window system delivers it: the second press is the double click.
    // A delete button must not take two rows for one double click.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, onLeft);
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, onLeft);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, onLeft);
    QCOMPARE(clicksHeard(spy), QStringList{"4,1:left"});
    // The next press starts a click again.
    pressAt(viewport, onLeft);
    // The click before was a double click, and nothing of it may be left that swallows or doubles
    // this one.
    QCOMPARE(spy.count(), 2);
}

void tst_VelQTableView::templateClickMayRemoveTheRow()
{
    // Collects Qt's warnings from here on, so that the use of an index or row that is already gone
    // shows up at the end.
    VelQtTest::watchQtWarnings();
    auto grid = makeGrid(kSkinnedGrid);
    QVERIFY(grid);
    QWidget holder;
    grid->setColumnWidget(1, clickableTemplate(&holder));
    QAbstractItemModel *model = grid->model();
    // The row goes while the grid is still handling the release that emitted the signal, so the
    // grid must not use the clicked index afterwards as if it were still valid.
    connect(grid.get(), &VelQTableView::templateControlClicked, model,
            [model](const QModelIndex &index, const QString &) { model->removeRow(index.row()); });
    // Worked out once and used for both clicks: removing row 2 brings the next row to the same
    // place, so the second click hits what was "r3" and leaves "r4" there.
    const QPoint onRight = cellPoint(*grid, 2, 1, 111, grid->rowHeight(0) / 2);
    QWidget *viewport = grid->viewport();
    pressAt(viewport, onRight);
    QCOMPARE(model->rowCount(), 99);
    QCOMPARE(model->index(2, 0).data().toString(), QStringLiteral("r3"));
    // The row moved up under the pointer is the next one clicked.
    pressAt(viewport, onRight);
    QCOMPARE(model->rowCount(), 98);
    QCOMPARE(model->index(2, 0).data().toString(), QStringLiteral("r4"));
    // Painting once more makes the grid go through its rows after the removals, so that a leftover
    // reference would be reported before the warnings are taken.
    renderWidget(grid.get());
    const QString warnings = VelQtTest::takeQtWarnings();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings));
}

QTEST_MAIN(tst_VelQTableView)
#include "tst_velqtableview.moc"
