// The net-disk window built from the real resource package: what shows at
// start, how the top buttons switch views and slide the indicator, the
// header check box, the demo rows and their icons, maximise and restore, and
// the package's own consistency (names, styles, images).

#include "velqtnetdisk.h"

#include "controls/views/velqtableview.h"
#include "layout/ivelqcontrolbase.h"
#include "resources/velqjson.h"
#include "resources/velqresourcemanager.h"
#include "velqtlib.h"

#include <QtTest>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QVariantAnimation>

#include <cstdlib>
#include <numeric>

using namespace VelQtLib;

namespace {

// The documents whose nodes are scanned for style and image names. A new layout document has to be
// added here to be covered; style.json is read separately because its structure differs.
const char *const Documents[] = {"Mainframe.json", "MyDiskMenu.json", "TansferMenu.json", "MyDisk.json",
                                 "Transfer.json"};

// Finds a descendant by object name and type. The result is null when the name is unknown or the
// object is not a T, so a wrong T looks the same as a missing control.
template <class T = QWidget>
T *named(const QWidget &window, const char *name)
{
    return window.findChild<T *>(QString::fromLatin1(name));
}

// The file type an icon area shows, told apart by the hue of its coloured
// pixels: folder yellow, archive violet, picture green, disk blue.
QString iconKind(const QImage &image, const QRect &area)
{
    // Sums of the red, green and blue of the pixels that count, averaged below to give one hue for
    // the area.
    long long r = 0, g = 0, b = 0, count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Drops white, grey and pale pixels, so the background, row tint and dark text do not
            // pull the average away from the icon's colour.
            if (c.saturation() < 120)
                continue;
            r += c.red();
            g += c.green();
            b += c.blue();
            ++count;
        }
    }
    // Too few coloured pixels means no file type at all. The empty result is a real answer:
    // transferRowButtonsAct() expects it for the grey paused icon.
    if (count < 40)
        return QString();
    // For example, an average of (250, 200, 50) has hue 45. That is 5 away from folder and 105
    // away from pic, so the answer is "folder".
    const int hue = QColor(int(r / count), int(g / count), int(b / count)).hue();
    // Reference hues in degrees. The distance is a plain difference that does not wrap at 360,
    // which is enough for these four well separated values.
    const struct
    {
        int hue;
        const char *kind;
    } kinds[] = {{40, "folder"}, {150, "pic"}, {220, "disk"}, {262, "rar"}};
    int best = 0;
    // Starts from entry 0 and moves on a strictly smaller distance, so a tie keeps the earlier
    // entry: hue 95 is 55 from both folder and pic and gives "folder". The bound 4 must follow the
    // table's length.
    for (int i = 1; i < 4; ++i) {
        if (std::abs(kinds[i].hue - hue) < std::abs(kinds[best].hue - hue))
            best = i;
    }
    return QString::fromLatin1(kinds[best].kind);
}

QString kindOfIconName(const QString &name)
{
    // "images/rar.png" becomes "rar", the same word iconKind() returns, so the model's icon name
    // and the drawn pixels can be compared directly.
    return QFileInfo(name).baseName();
}

// The area where the grid draws a column-0 icon: right of the check glyph
// (16-pixel image + 10), as wide as the image + 10.
QRect iconArea(const QRect &cell)
{
    // For a cell starting at x 0 this covers x 26 to 59, which is 34 pixels, over the full row
    // height.
    return QRect(cell.left() + 26, cell.top(), 34, cell.height());
}

// Visits a node before its children and goes down through each "child" array. Anything that is not
// an array ends the recursion, and an element that cannot be read is skipped together with its
// subtree.
void walkNodes(const VelQNode &nodes, const std::function<void(const VelQNode &)> &visit)
{
    if (!nodes.isArray())
        return;
    for (uint32_t i = 0; i < nodes.size(); ++i) {
        const VelQNode *node = VelQJson::element(nodes, i);
        if (!node)
            continue;
        visit(*node);
        if (const VelQNode *children = VelQJson::arrayMember(*node, "child"))
            walkNodes(*children, visit);
    }
}

} // namespace

// Each test builds a fresh window from the package loaded once in initTestCase(). Most show it and
// wait for exposure first, because visibility, layout and drawn pixels are only meaningful then.
class TestVelQtNetDisk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void packageDefinesNamedControls_data();
    void packageDefinesNamedControls();
    void packageNamesOnlyKnownStylesAndImages();

    void startState();
    void viewSwitching_data();
    void viewSwitching();
    void indicatorSlides_data();
    void indicatorSlides();
    void indicatorRestartsFromWhereItIs();
    void indicatorKeepsItsPlaceOnRelayout();

    void headerCheckBoxChecksEveryMyDiskRow();
    void demoColumns_data();
    void demoColumns();
    void demoGridsFillTheirCards_data();
    void demoGridsFillTheirCards();
    void rowSevenShowsTextsAndFolderIcon_data();
    void rowSevenShowsTextsAndFolderIcon();
    void laterRowsFollowUnseededRand();
    void laterRowsDrawTheirIcons();
    void transferColumnThreeDrawsTemplate();
    void transferRowButtonsAct();

    void checkBoxMaximisesAndRestores();
    void captionDoubleClickRestoresAndUnchecks();
    void maximiseSlotIgnoresOtherSenders();
    void minimiseKeepsMaximisedState();

    void noUnstyledContainer_data();
    void noUnstyledContainer();
};

void TestVelQtNetDisk::initTestCase()
{
    // The library and the package must be ready before a window is built. If the load fails, Qt
    // Test runs none of the tests below.
    initializeLibrary();
    QVERIFY2(VelQResourceManager::instance()->loadPackage(QStringLiteral(VELQ_PACKAGE_FILE)), VELQ_PACKAGE_FILE);
}

void TestVelQtNetDisk::packageDefinesNamedControls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typeName");
    const struct
    {
        const char *name;
        const char *type;
    } controls[] = {
        {"leftMenu", "qtcontainer"},    {"mainContainer", "qtcontainer"}, {"hoverBtn", "qtcontainer"},
        {"radRecent", "qtradiobox"},    {"radDownload", "qtradiobox"},    {"MyDiskMenu", "qtcontainer"},
        {"TansferMenu", "qtcontainer"}, {"MyDiskMain", "qtcontainer"},    {"TransferMain", "qtcontainer"},
        {"myDiskData", "qtdatagrid"},   {"tansferData", "qtdatagrid"},    {"btnMyDisk", "qtbutton"},
        {"btnTransfer", "qtbutton"},    {"btnShare", "qtbutton"},         {"btnApp", "qtbutton"},
        {"btnClose", "qtbutton"},       {"btnMin", "qtbutton"},           {"cbkMax", "qtcheckbox"},
        {"colTemp", "qtcontainer"},
    };
    // The control's name is also the row's tag, so a failure says which control is missing or has
    // the wrong type.
    for (const auto &control : controls)
        QTest::newRow(control.name) << QString::fromLatin1(control.name) << QString::fromLatin1(control.type);
}

void TestVelQtNetDisk::packageDefinesNamedControls()
{
    QFETCH(QString, name);
    QFETCH(QString, typeName);
    VelQtNetDisk window;
    // Collects all matches where findChild() would stop at the first. Two controls with one name
    // would leave the other tests' lookups depending on tree order.
    const QList<QWidget *> found = window.findChildren<QWidget *>(name);
    QCOMPARE(found.size(), 1);
    IVelQControlBase *control = asControl(found.first());
    QVERIFY(control);
    QCOMPARE(control->typeName(), typeName);
}

// Every style a node names is in style.json and every image a node or a
// style names is in the package: a typo would silently leave a surface
// unpainted. Each image also has its "@2x" variant, of twice the pixels.
void TestVelQtNetDisk::packageNamesOnlyKnownStylesAndImages()
{
    VelQResourceManager *resources = VelQResourceManager::instance();
    // Problems are gathered here and reported together at the end, so one run lists all the bad
    // names instead of stopping at the first.
    QStringList missing;
    // A key that is absent, unreadable or empty counts as "no image wanted" and passes. Only a
    // name that is given has to resolve.
    const auto needImage = [&](const VelQNode &object, const char *key) {
        std::string text;
        if (!VelQJson::readString(object, key, text) || text.empty())
            return;
        const QString name = QString::fromStdString(text);
        const QImage *image = resources->findImage(name);
        const QImage *variant = resources->findImage(name, 2.0);
        if (!image)
            missing << QStringLiteral("image %1").arg(name);
        else if (!variant || variant->devicePixelRatio() != 2.0 || variant->size() != image->size() * 2)
            missing << QStringLiteral("image %1 at 2x").arg(name);
    };
    // The attribute keys that are looked up for image names. An image named under another key goes
    // unchecked until the key is added here.
    const char *const imageKeys[] = {"iconPath", "hotIconPath", "siconPath", "sHotIconPath", "path",
                                     "checkedImg", "uncheckImg", "upicon", "downicon", "thumbicon"};

    int nodes = 0;
    for (const char *document : Documents) {
        QByteArray bytes;
        // A document that is missing or cannot be parsed fails at once, since nothing below could
        // be read from it.
        QVERIFY2(resources->documentBytes(QString::fromLatin1(document), bytes), document);
        VelQDocument root;
        QVERIFY2(VelQJson::parseDocument(bytes.constData(), std::size_t(bytes.size()), root), document);
        const VelQNode *elements = VelQJson::arrayMember(*root.root(), "elements");
        QVERIFY2(elements && elements->size() > 0, document);
        walkNodes(*elements, [&](const VelQNode &node) {
            ++nodes;
            if (const VelQNode *styles = VelQJson::arrayMember(node, "style")) {
                for (uint32_t i = 0; i < styles->size(); ++i) {
                    const VelQNode *entry = VelQJson::element(*styles, i);
                    // A style entry is itself an array whose first element is the style's name. An
                    // entry without a readable name is passed over, not reported.
                    const VelQNode *first = entry ? VelQJson::element(*entry, 0) : nullptr;
                    std::string name;
                    if (!first || !VelQJson::toString(*first, name))
                        continue;
                    const QString style = QString::fromStdString(name);
                    VelQSkinStyle skin;
                    VelQTextStyle text;
                    // The name may belong to either family, skin or text, so it is missing only
                    // when both lookups fail.
                    if (!resources->findSkinStyle(style, skin) && !resources->findTextStyle(style, text))
                        missing << QStringLiteral("style %1 in %2").arg(style, QLatin1String(document));
                }
            }
            if (const VelQNode *attr = VelQJson::objectMember(node, "attr")) {
                for (const char *key : imageKeys)
                    needImage(*attr, key);
            }
        });
    }
    // Shows that the walk really reached the nodes; with a renamed "elements" or "child" key the
    // name checks could otherwise pass on very little.
    QVERIFY(nodes > 50);

    QByteArray styleBytes;
    QVERIFY(resources->documentBytes(QStringLiteral("style.json"), styleBytes));
    VelQDocument styleRoot;
    QVERIFY(VelQJson::parseDocument(styleBytes.constData(), std::size_t(styleBytes.size()), styleRoot));
    const VelQNode *styles = VelQJson::arrayMember(*styleRoot.root(), "style");
    QVERIFY(styles);
    // Styles name their image under "img", unlike the node attributes above, so they get a pass of
    // their own with the same check.
    for (uint32_t i = 0; i < styles->size(); ++i) {
        if (const VelQNode *entry = VelQJson::element(*styles, i))
            needImage(*entry, "img");
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1String(", "))));
}

void TestVelQtNetDisk::startState()
{
    VelQtNetDisk window;
    window.show();
    // isVisible() and the laid-out size are read below, so the window has to be on the screen
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QVERIFY(named(window, "MyDiskMain")->isVisible());
    QVERIFY(named(window, "MyDiskMenu")->isVisible());
    QVERIFY(!named(window, "TransferMain")->isVisible());
    QVERIFY(!named(window, "TansferMenu")->isVisible());
    QVERIFY(named<QRadioButton>(window, "radRecent")->isChecked());
    QVERIFY(named<QRadioButton>(window, "radDownload")->isChecked());
    QVERIFY(!named<QCheckBox>(window, "cbkMax")->isChecked());
    // isHidden() rather than !isVisible(): the control must be hidden in its own right. It would
    // also be invisible merely because the Transfer page around it is hidden.
    QVERIFY(named(window, "colTemp")->isHidden());
    // The window keys of Mainframe.json.
    QCOMPARE(window.size(), QSize(1260, 760));
    QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(window.isResizable());
}

void TestVelQtNetDisk::viewSwitching_data()
{
    // Menu and page are separate expectations because they can differ: after btnShare alone the My
    // Disk menu gives way while the My Disk page stays.
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<bool>("myDiskMenu");
    QTest::addColumn<bool>("myDiskPage");

    QTest::newRow("transfer") << QStringList{"btnTransfer"} << false << false;
    QTest::newRow("transfer, my disk") << QStringList{"btnTransfer", "btnMyDisk"} << true << true;
    QTest::newRow("share keeps my disk page") << QStringList{"btnShare"} << false << true;
    QTest::newRow("share keeps transfer page") << QStringList{"btnTransfer", "btnShare"} << false << false;
    QTest::newRow("apps keeps the page") << QStringList{"btnTransfer", "btnApp"} << false << false;
    QTest::newRow("apps, my disk") << QStringList{"btnApp", "btnMyDisk"} << true << true;
    // A repeated click must leave the view as it is, not toggle it.
    QTest::newRow("my disk twice") << QStringList{"btnMyDisk", "btnMyDisk"} << true << true;
}

void TestVelQtNetDisk::viewSwitching()
{
    QFETCH(QStringList, clicks);
    QFETCH(bool, myDiskMenu);
    QFETCH(bool, myDiskPage);

    VelQtNetDisk window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The clicks are replayed in order on one window, so later ones start from the state the
    // earlier ones left.
    for (const QString &name : qAsConst(clicks)) {
        auto *button = window.findChild<QPushButton *>(name);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Each pair is checked both ways: of the two menus, and of the two pages, exactly one may
    // show.
    QCOMPARE(named(window, "MyDiskMenu")->isVisible(), myDiskMenu);
    QCOMPARE(named(window, "TansferMenu")->isVisible(), !myDiskMenu);
    QCOMPARE(named(window, "MyDiskMain")->isVisible(), myDiskPage);
    QCOMPARE(named(window, "TransferMain")->isVisible(), !myDiskPage);
}

void TestVelQtNetDisk::indicatorSlides_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("transfer") << QStringLiteral("btnTransfer");
    QTest::newRow("share") << QStringLiteral("btnShare");
    QTest::newRow("apps") << QStringLiteral("btnApp");
    // The button that is active from the start, so here the indicator has to end up where the
    // formula puts it for its first button.
    QTest::newRow("my disk") << QStringLiteral("btnMyDisk");
}

void TestVelQtNetDisk::indicatorSlides()
{
    QFETCH(QString, button);
    VelQtNetDisk window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget *indicator = named(window, "hoverBtn");
    auto *target = window.findChild<QPushButton *>(button);
    QVERIFY(indicator && target);
    // geometry() is relative to the parent, so the positions compared below mean the same thing
    // only when both widgets share one.
    QCOMPARE(indicator->parentWidget(), target->parentWidget());
    // Taken before the click: the slide moves the left edge and must leave the right one alone, so
    // the indicator changes width as it goes.
    const int right = indicator->geometry().right();

    QTest::mouseClick(target, Qt::LeftButton);
    QCOMPARE(window.hoverAnimation()->duration(), 200);
    // The target is 10 pixels left of the button: a button at x 200 puts the indicator's left edge
    // at 190.
    QTRY_COMPARE(indicator->geometry().left(), target->geometry().left() - 10);
    QTRY_COMPARE(window.hoverAnimation()->state(), QAbstractAnimation::Stopped);
    // Repeated after the animation has stopped, because the retrying check above would also accept
    // an indicator that merely passed through the right place.
    QCOMPARE(indicator->geometry().left(), target->geometry().left() - 10);
    QCOMPARE(indicator->geometry().right(), right);
}

// A second click while the indicator still moves takes it from where it is
// to the new button, not back to where the first slide began.
void TestVelQtNetDisk::indicatorRestartsFromWhereItIs()
{
    VelQtNetDisk window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget *indicator = named(window, "hoverBtn");
    auto *transfer = named<QPushButton>(window, "btnTransfer");
    auto *apps = named<QPushButton>(window, "btnApp");

    QTest::mouseClick(apps, Qt::LeftButton);
    // Waits until the left edge is past 0, so the second click comes in mid-slide rather than
    // before the first movement.
    QTRY_VERIFY(indicator->geometry().left() > 0);
    // If the 200 ms slide had already ended, the rest would test an ordinary start instead of an
    // interrupted one.
    QVERIFY(window.hoverAnimation()->state() == QAbstractAnimation::Running);
    // Read directly before the click. The click is delivered synchronously and no timer tick comes
    // in between, so the new start value has to match this exactly.
    const int reached = indicator->geometry().left();
    QTest::mouseClick(transfer, Qt::LeftButton);
    // Time 0 shows the animation was started anew, not just given a new end value while running
    // on.
    QCOMPARE(window.hoverAnimation()->currentTime(), 0);
    QCOMPARE(window.hoverAnimation()->startValue().toInt(), reached);
    QCOMPARE(window.hoverAnimation()->endValue().toInt(), transfer->geometry().left() - 10);
    QTRY_COMPARE(window.hoverAnimation()->state(), QAbstractAnimation::Stopped);
    QCOMPARE(indicator->geometry().left(), transfer->geometry().left() - 10);
}

// A resize relays out every control from its layout block; the indicator
// must stay under the active button rather than jump back to its document
// position.
void TestVelQtNetDisk::indicatorKeepsItsPlaceOnRelayout()
{
    VelQtNetDisk window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget *indicator = named(window, "hoverBtn");
    auto *share = named<QPushButton>(window, "btnShare");
    QTest::mouseClick(share, Qt::LeftButton);
    // The slide must be over before the position is recorded, or the later comparison would fail
    // on the indicator's own movement.
    QTRY_COMPARE(window.hoverAnimation()->state(), QAbstractAnimation::Stopped);
    const QRect placed = indicator->geometry();

    IVelQControlBase *frame = asControl(named(window, "frame"));
    QVERIFY(frame && frame->controlBase());
    // Runs the layout directly instead of resizing the window, so the buttons keep their places
    // and the whole rectangle can be compared unchanged.
    frame->controlBase()->relayout();
    QCOMPARE(indicator->geometry(), placed);
}

void TestVelQtNetDisk::headerCheckBoxChecksEveryMyDiskRow()
{
    VelQtNetDisk window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *grid = named<VelQTableView>(window, "myDiskData");
    QVERIFY(grid);
    // Attached before the first click, so the count includes each emission the clicks cause.
    QSignalSpy spy(grid, &VelQTableView::headerCheckedChanged);
    VelQTableHeader *header = grid->skinnedHorizontalHeader();
    // The click has to land on the check glyph of section 0. Asking the grid for the zone keeps
    // the test independent of the glyph's size and place.
    const QPoint glyph = grid->d()->checkGlyphZone(header->sectionRect(0)).center();

    QStandardItemModel *myDisk = window.myDiskModel();
    QStandardItemModel *transfer = window.transferModel();
    // One click checks and the next unchecks. The spy keeps counting over both rounds, so exactly
    // one signal per click gives 1 and then 2.
    for (bool expected : {true, false}) {
        // Sent to the viewport, because that is the widget of a scrolling view that receives mouse
        // events.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, glyph);
        QCOMPARE(spy.size(), expected ? 1 : 2);
        QCOMPARE(spy.last().first().toBool(), expected);
        QCOMPARE(myDisk->rowCount(), 100);
        for (int row = 0; row < myDisk->rowCount(); ++row)
            QCOMPARE(myDisk->index(row, 0).data(Qt::CheckStateRole), QVariant(expected));
        // The Transfer rows must have no check state at all. An invalid value differs from false,
        // which would mean an unchecked box.
        for (int row = 0; row < transfer->rowCount(); ++row)
            QVERIFY(!transfer->index(row, 0).data(Qt::CheckStateRole).isValid());
    }
}

void TestVelQtNetDisk::demoColumns_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<QByteArray>("pageButton");
    QTest::newRow("my disk") << QStringLiteral("myDiskData")
                             << QStringList{"file name", "modify time", "file size"} << QList<int>{450, 170, 170}
                             << QByteArray("btnMyDisk");
    QTest::newRow("transfer") << QStringLiteral("tansferData")
                              << QStringList{"file name", "download time", "file size", "operate"}
                              << QList<int>{450, 170, 170, 200} << QByteArray("btnTransfer");
}

void TestVelQtNetDisk::demoColumns()
{
    QFETCH(QString, grid);
    QFETCH(QStringList, headers);
    QFETCH(QList<int>, widths);
    QFETCH(QByteArray, pageButton);
    VelQtNetDisk window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Brings up the grid's page, so that the grid is laid out before its widths are read.
    QTest::mouseClick(named<QPushButton>(window, pageButton.constData()), Qt::LeftButton);
    auto *view = window.findChild<VelQTableView *>(grid);
    QVERIFY(view);
    auto *model = qobject_cast<QStandardItemModel *>(view->model());
    QVERIFY(model);
    // The window owns the model as its parent, so the model lives as long as the window and not
    // just as long as the view.
    QCOMPARE(model->parent(), &window);
    QCOMPARE(model->columnCount(), headers.size());
    QCOMPARE(model->rowCount(), 100);
    // The name column stretches: the width the demo gives it is its least,
    // and it takes what the other columns leave.
    QCOMPARE(view->stretchColumn(), 0);
    // Sum of the fixed columns: 170 + 170 = 340 for My Disk and 170 + 170 + 200 = 540 for
    // Transfer.
    int others = 0;
    for (int c = 0; c < headers.size(); ++c) {
        QCOMPARE(model->headerData(c, Qt::Horizontal).toString(), headers.at(c));
        if (c > 0) {
            QCOMPARE(view->columnWidth(c), widths.at(c));
            others += widths.at(c);
        }
    }
    // With a viewport 1000 wide, the My Disk name column gets max(450, 1000 - 340) = 660.
    QCOMPARE(view->columnWidth(0), qMax(widths.at(0), view->viewport()->width() - others));
    // Leaves at most 200 pixels for the name column, less than its 450, so the column must stop at
    // its least width instead of shrinking further.
    view->resize(others + 200, view->height());
    QCOMPARE(view->columnWidth(0), widths.at(0));
    // Column 3 of the Transfer list is drawn from the template only.
    if (headers.size() == 4) {
        // No item at all, not an empty one: the cell's look must not come from model data.
        for (int row = 0; row < model->rowCount(); ++row)
            QVERIFY(!model->item(row, 3));
    }
}

void TestVelQtNetDisk::demoGridsFillTheirCards_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QByteArray>("pageButton");
    QTest::addColumn<QByteArray>("otherPageButton");
    QTest::newRow("my disk") << QStringLiteral("myDiskData") << QByteArray("btnMyDisk") << QByteArray("btnTransfer");
    QTest::newRow("transfer") << QStringLiteral("tansferData") << QByteArray("btnTransfer") << QByteArray("btnMyDisk");
}

// Wider and narrower than its document size, and back, the window's grids
// keep their columns across the whole viewport, the selected row's look
// included; only the name column changes, never below its 450 pixels
// (narrow, the Transfer list scrolls instead). Also a grid whose page was
// hidden while the window changed size.
void TestVelQtNetDisk::demoGridsFillTheirCards()
{
    QFETCH(QString, grid);
    QFETCH(QByteArray, pageButton);
    QFETCH(QByteArray, otherPageButton);
    VelQtNetDisk window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(named<QPushButton>(window, pageButton.constData()), Qt::LeftButton);
    auto *view = window.findChild<VelQTableView *>(grid);
    QVERIFY(view && view->isVisible());
    // The selection gives row 1 a colour of its own, which the pixel checks below look for at both
    // ends of the row.
    view->selectRow(1);
    // Widths before the first resize, starting with column 1, so column c is found at index c - 1.
    QList<int> others;
    for (int c = 1; c < view->model()->columnCount(); ++c)
        others << view->columnWidth(c);

    const QRgb selected = 0xffe6eeff; // "grid.row.sel"
    // The order matters: it grows, shrinks, returns to the start size and ends with the size
    // applied while the page is hidden.
    const QSize sizes[] = {QSize(1260, 760), QSize(1900, 1050), QSize(1100, 640), QSize(1260, 760), QSize(1700, 900)};
    for (const QSize &size : sizes) {
        // Compared by value, so the last size must not appear earlier in the list, or the hidden
        // case would run for that entry too.
        const bool resizedWhileHidden = size == sizes[4];
        if (resizedWhileHidden)
            QTest::mouseClick(named<QPushButton>(window, otherPageButton.constData()), Qt::LeftButton);
        // As the window's edge resizing does.
        window.setFixedSize(size);
        QTRY_COMPARE(window.size(), size);
        if (resizedWhileHidden) {
            QVERIFY(!view->isVisible());
            // Showing the page again has to bring the grid to the size the window took in the
            // meantime.
            QTest::mouseClick(named<QPushButton>(window, pageButton.constData()), Qt::LeftButton);
            QVERIFY(view->isVisible());
        }
        // The width expected below, worked out for a window 1260 wide: 1260 - 201 - 1 - 24 - 20 =
        // 1014. At 1100 it is 854.
        const int viewportWidth = view->viewport()->width();
        // The grid follows the window: the card's margins and the grid's.
        QCOMPARE(view->width(), size.width() - 201 - 1 - 2 * 12 - 2 * 10);
        int total = 0;
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            if (c > 0)
                QCOMPARE(view->columnWidth(c), others.at(c - 1));
            total += view->columnWidth(c);
        }
        // The narrowest the columns can get: 450 + 340 = 790 for My Disk and 450 + 540 = 990 for
        // Transfer.
        const int least = 450 + std::accumulate(others.begin(), others.end(), 0);
        QCOMPARE(total, qMax(viewportWidth, least));
        // Retried because the scroll bar's range may be updated later than the size. In the 1100
        // window the Transfer grid is 854 wide, less than 990, so a range above 0 is expected
        // there.
        QTRY_COMPARE(view->horizontalScrollBar()->maximum(), qMax(0, least - viewportWidth));
        const QImage shot = view->viewport()->grab().toImage();
        // The vertical middle of row 1. On that line, one pixel near the left edge and the very
        // last one must show the selection colour, so no bare strip is left on the right.
        const int y = view->rowViewportPosition(1) + view->rowHeight(1) / 2;
        QCOMPARE(shot.pixel(2, y), selected);
        QCOMPARE(shot.pixel(viewportWidth - 1, y), selected);
    }
}

void TestVelQtNetDisk::rowSevenShowsTextsAndFolderIcon_data()
{
    QTest::addColumn<QString>("grid");
    // The offset comes from the check column: 26 is the same shift iconArea() uses, and 0 means
    // the icon starts at the cell's edge.
    QTest::addColumn<int>("iconOffset");
    // The My Disk grid has the check column before the icon, Transfer not.
    QTest::newRow("my disk") << QStringLiteral("myDiskData") << 26;
    QTest::newRow("transfer") << QStringLiteral("tansferData") << 0;
}

void TestVelQtNetDisk::rowSevenShowsTextsAndFolderIcon()
{
    QFETCH(QString, grid);
    QFETCH(int, iconOffset);
    VelQtNetDisk window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // My Disk is the page shown at start, so only the Transfer grid needs a switch before it can
    // be grabbed.
    if (grid == QLatin1String("tansferData"))
        QTest::mouseClick(named<QPushButton>(window, "btnTransfer"), Qt::LeftButton);
    auto *view = window.findChild<VelQTableView *>(grid);
    QVERIFY(view && view->isVisible());
    const QAbstractItemModel *model = view->model();
    for (int column = 0; column < 3; ++column)
        QCOMPARE(model->index(7, column).data().toString(), QStringLiteral("item 7 %1").arg(column));
    QCOMPARE(model->index(7, 0).data(VelQIconNameRole).toString(), QStringLiteral("images/folder.png"));
    // The icon name belongs to column 0; the other columns must return no value for the role
    // rather than an empty string.
    QVERIFY(!model->index(7, 1).data(VelQIconNameRole).isValid());

    const QRect cell = view->visualRect(model->index(7, 0));
    const QImage shot = view->viewport()->grab().toImage();
    const QRect area(cell.left() + iconOffset, cell.top(), 34, cell.height());
    QCOMPARE(iconKind(shot, area), QStringLiteral("folder"));
}

// Rows from 20 on draw from the unseeded rand(): the My Disk list takes the
// first 80 draws, the Transfer list the next 80. srand(1) is the state of a
// generator that was never seeded.
void TestVelQtNetDisk::laterRowsFollowUnseededRand()
{
    // The order is part of the test: a draw modulo 3 picks from it, so 0 is rar, 1 is pic and 2 is
    // disk.
    const char *const names[] = {"images/rar.png", "images/pic.png", "images/disk.png"};
    QStringList expected;
    std::srand(1);
    // Two lists of 80 rows each, rows 20 to 99, in a single sequence. The modulo must match the
    // one behind the rows.
    for (int i = 0; i < 160; ++i)
        expected << QLatin1String(names[std::rand() % 3]);

    // Rewinds the generator after the expected list used it up. No other rand() call may come
    // between this and the building of the window, or all the icons would shift.
    std::srand(1);
    VelQtNetDisk window;
    QStringList drawn;
    // My Disk first, then Transfer, the order in which the draws are shared out. Swapping them
    // would compare the wrong halves.
    for (QStandardItemModel *model : {window.myDiskModel(), window.transferModel()}) {
        for (int row = 0; row < 100; ++row) {
            const QString icon = model->index(row, 0).data(VelQIconNameRole).toString();
            if (row < 20)
                QCOMPARE(icon, QStringLiteral("images/folder.png"));
            else
                drawn << icon;
        }
    }
    QCOMPARE(drawn, expected);
    // All three kinds come up, so the rows really differ.
    QCOMPARE(QSet<QString>(drawn.cbegin(), drawn.cend()).size(), 3);
}

void TestVelQtNetDisk::laterRowsDrawTheirIcons()
{
    VelQtNetDisk window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *view = named<VelQTableView>(window, "myDiskData");
    const QAbstractItemModel *model = view->model();
    int checked = 0;
    // Stops spread over rows 20 to 99, because a grab shows only the rows now in the viewport.
    // Near the end the view cannot scroll row 90 to the top, but the loop still begins at that
    // row.
    for (int top : {20, 45, 70, 90}) {
        view->scrollTo(model->index(top, 0), QAbstractItemView::PositionAtTop);
        const QImage shot = view->viewport()->grab().toImage();
        for (int row = top; row < model->rowCount(); ++row) {
            const QRect cell = view->visualRect(model->index(row, 0));
            // A row cut off at the viewport's edge would show part of its icon and skew the hue,
            // so the pass ends at the first row that does not fit.
            if (!view->viewport()->rect().contains(cell))
                break;
            const QString name = model->index(row, 0).data(VelQIconNameRole).toString();
            QCOMPARE(iconKind(shot, iconArea(cell)), kindOfIconName(name));
            ++checked;
        }
    }
    // Counts looks, not distinct rows: neighbouring stops may overlap. The limit makes sure the
    // early break did not leave most rows out.
    QVERIFY(checked >= 40);
}

void TestVelQtNetDisk::transferColumnThreeDrawsTemplate()
{
    VelQtNetDisk window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(named<QPushButton>(window, "btnTransfer"), Qt::LeftButton);
    auto *view = named<VelQTableView>(window, "tansferData");
    // The template stays hidden itself while the cells of column 3 show its content.
    QVERIFY(named(window, "colTemp")->isHidden());
    const QImage shot = view->viewport()->grab().toImage();

    // Dark pixels of the operation icons in every cell of column 3, and
    // none in the cells of column 2 right of their text.
    const auto darkPixels = [&shot](const QRect &area) {
        int dark = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            // The comparison adds 1 for each pixel with a grey value below 150.
            for (int x = area.left(); x <= area.right(); ++x)
                dark += qGray(shot.pixel(x, y)) < 150;
        }
        return dark;
    };
    for (int row = 0; row < 5; ++row) {
        const QRect operate = view->visualRect(view->model()->index(row, 3));
        QVERIFY(operate.isValid());
        // Clipped to the grab, because column 3 may reach past the viewport and reading a pixel
        // outside the image is invalid. The row number is the failure message.
        QVERIFY2(darkPixels(operate.intersected(shot.rect())) > 20, qPrintable(QString::number(row)));
        const QRect size = view->visualRect(view->model()->index(row, 2));
        // Moves the left edge to the middle of the cell: of 170 pixels, the right 85 have to be
        // free of dark ones. This shows that the icons stay in their own column.
        QCOMPARE(darkPixels(size.adjusted(size.width() / 2, 0, 0, 0)), 0);
    }
}

void TestVelQtNetDisk::transferRowButtonsAct()
{
    VelQtNetDisk window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(named<QPushButton>(window, "btnTransfer"), Qt::LeftButton);
    auto *view = named<VelQTableView>(window, "tansferData");
    QStandardItemModel *model = window.transferModel();
    QVERIFY(view && model);
    // Transfer.json: the buttons of "colTemp" are 28 wide at x 16 (pause),
    // 52 (open) and 88 (delete), centred on the row.
    const auto click = [view, model](int row, int buttonX) {
        // Looked up afresh for each click, since removing a row moves the ones below it.
        const QRect cell = view->visualRect(model->index(row, 3));
        // Adding 14, half of the 28-pixel button, aims at its middle: 16 gives 30 for pause and 88
        // gives 102 for delete.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(cell.left() + buttonX + 14, cell.center().y()));
    };
    // Reads the icon from a new grab instead of from the model, so it also shows that the view
    // repainted. The area has no offset, as this grid has no check column.
    const auto iconShown = [view, model](int row) {
        const QRect cell = view->visualRect(model->index(row, 0));
        return iconKind(view->viewport()->grab().toImage(), QRect(cell.left(), cell.top(), 34, cell.height()));
    };

    click(2, 88);
    QCOMPARE(model->rowCount(), 99);
    // With row 2 gone, the former row 3 moves up into its place while row 1 keeps its own.
    QCOMPARE(model->index(2, 0).data().toString(), QStringLiteral("item 3 0"));
    QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("item 1 0"));

    QCOMPARE(iconShown(0), QStringLiteral("folder"));
    // Pause acts on the clicked row alone: the icon changes in row 0, and row 1 must still show
    // its folder.
    click(0, 16);
    QCOMPARE(model->index(0, 0).data(VelQIconNameRole).toString(), QStringLiteral("images/paused.png"));
    // The paused tile is grey: no file type colour left.
    QCOMPARE(iconShown(0), QString());
    QCOMPARE(iconShown(1), QStringLiteral("folder"));
    // The same button resumes, and the row's earlier icon must come back in both the model and the
    // drawing.
    click(0, 16);
    QCOMPARE(model->index(0, 0).data(VelQIconNameRole).toString(), QStringLiteral("images/folder.png"));
    QCOMPARE(iconShown(0), QStringLiteral("folder"));

    // Between pause (16-44) and open (52-80) nothing happens.
    click(0, 34);
    // The click landed at x 34 + 14 = 48, inside the gap. The row count shows that nothing was
    // deleted and the visible page that nothing was opened.
    QCOMPARE(model->rowCount(), 99);
    QVERIFY(named(window, "TransferMain")->isVisible());

    // Open leads to the My Disk page and menu and leaves the transfer row in the list.
    click(0, 52);
    QVERIFY(named(window, "MyDiskMain")->isVisible());
    QVERIFY(!named(window, "TransferMain")->isVisible());
    QVERIFY(named(window, "MyDiskMenu")->isVisible());
    QCOMPARE(model->rowCount(), 99);
}

void TestVelQtNetDisk::checkBoxMaximisesAndRestores()
{
    VelQtNetDisk window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Gives the window a known place, so the geometry after restoring can be compared exactly.
    // Waiting matters because the window system may apply the move later.
    window.move(30, 20);
    QTRY_COMPARE(window.pos(), QPoint(30, 20));
    auto *box = named<QCheckBox>(window, "cbkMax");
    const QSize available = window.screen()->availableGeometry().size();

    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    QVERIFY(box->isChecked());
    QTRY_VERIFY(window.isMaximized());
    // The size is retried as well, since the maximised state can be reported before the new size
    // arrives.
    QTRY_COMPARE(window.size(), available);
    // The caption buttons follow the right edge.
    QCOMPARE(named(window, "btnClose")->mapTo(&window, QPoint()).x() + 46, available.width());

    // The second click has to bring back both the position and the size from before, not just
    // clear the maximised state.
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    QVERIFY(!box->isChecked());
    QTRY_VERIFY(!window.isMaximized());
    QTRY_COMPARE(window.geometry(), QRect(30, 20, 1260, 760));
}

void TestVelQtNetDisk::captionDoubleClickRestoresAndUnchecks()
{
    VelQtNetDisk window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.move(30, 20);
    QTRY_COMPARE(window.pos(), QPoint(30, 20));
    auto *box = named<QCheckBox>(window, "cbkMax");
    QWidget *caption = named(window, "captionBar");

    // The caption bar passes the double click on to the window.
    QTest::mouseDClick(caption, Qt::LeftButton, {}, QPoint(720, 10));
    QTRY_VERIFY(window.isMaximized());
    // The reverse direction of the previous test: here the window's state changes first and the
    // check box has to follow it.
    QTRY_VERIFY(box->isChecked());
    QTest::mouseDClick(caption, Qt::LeftButton, {}, QPoint(720, 10));
    QTRY_VERIFY(!window.isMaximized());
    QTRY_VERIFY(!box->isChecked());
    QTRY_COMPARE(window.geometry(), QRect(30, 20, 1260, 760));
}

void TestVelQtNetDisk::maximiseSlotIgnoresOtherSenders()
{
    VelQtNetDisk window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *box = named<QCheckBox>(window, "cbkMax");
    {
        // Keeps the box's own signal from maximising the window. The scope ends before the slot is
        // called, so the box is checked but nothing has reacted to it.
        const QSignalBlocker blocker(box);
        box->setChecked(true);
    }
    // A direct call has no sending object. Although the argument is true and the box is checked,
    // the window must stay as it is.
    window.CbkToggled(true);
    QVERIFY(!window.isMaximized());
}

void TestVelQtNetDisk::minimiseKeepsMaximisedState()
{
    VelQtNetDisk window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *box = named<QCheckBox>(window, "cbkMax");
    // Changing the state from code emits the box's toggled signal, so the window maximises without
    // a click.
    box->setChecked(true);
    QTRY_VERIFY(window.isMaximized());
    QTest::mouseClick(named<QPushButton>(window, "btnMin"), Qt::LeftButton);
    QTRY_VERIFY(window.isMinimized());
    // Qt's window states are flags, so minimised and maximised can be set together. Keeping the
    // second lets the window return maximised, with the box still matching.
    QVERIFY(window.windowState() & Qt::WindowMaximized);
    QVERIFY(box->isChecked());
}

void TestVelQtNetDisk::noUnstyledContainer_data()
{
    QTest::addColumn<QString>("view");
    QTest::newRow("my disk") << QStringLiteral("btnMyDisk");
    QTest::newRow("transfer") << QStringLiteral("btnTransfer");
}

// A container without a style paints the built-in mid-grey; the package
// gives every container a look of its own.
void TestVelQtNetDisk::noUnstyledContainer()
{
    QFETCH(QString, view);
    VelQtNetDisk window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.findChild<QPushButton *>(view), Qt::LeftButton);
    // The indicator has to be at rest, so that the grab shows the settled view and not a frame of
    // the slide.
    QTRY_COMPARE(window.hoverAnimation()->state(), QAbstractAnimation::Stopped);
    // RGB32 stores each pixel as one 32-bit value, which is what allows a scan line to be read as
    // an array of QRgb below.
    const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shot.size(), QSize(1260, 760));
    // Counts the pixels of exactly 0x808080. The mask drops the top byte, which is 0xff in this
    // format and would otherwise prevent a match. One such pixel is enough to fail.
    int grey = 0;
    for (int y = 0; y < shot.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); ++x)
            grey += (line[x] & 0xffffff) == 0x808080;
    }
    QCOMPARE(grey, 0);
}

QTEST_MAIN(TestVelQtNetDisk)
#include "tst_velqtnetdisk.moc"
