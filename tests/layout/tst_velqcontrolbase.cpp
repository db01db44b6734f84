/*
 * Checks how a control's layout values, loaded from JSON or given to a setter, become a widget
 * rectangle. The table tests load a node into a TestControl under a parent of known size, call
 * relayout() and compare the geometry; geometryForExtremes() feeds raw numbers to the arithmetic
 * without a widget. Other tests cover shared keys such as name and tooltip, the walk over child
 * controls, and controls without a parent. Margin and anchor setters record values that take
 * effect at the next relayout(), while setFixedLayout() moves the widget at once. Parents sit on
 * the stack and own the controls made with new.
 */
#include "testcontrol.h"
#include "testdocument.h"

#include "layout/ivelqcontrolbase.h"
#include "layout/velqcontrolbase.h"

#include <QtTest>

#include <climits>
#include <functional>

using namespace VelQtLib;
using VelQtTest::parse;
using VelQtTest::TestControl;

namespace {

// Where every control starts, so "not moved" is visible.
const QRect kUntouched(11, 12, 13, 14);

// A test control that runs `onResize` when Qt resizes it (only a shown
// widget gets its resize events at once).
class ResizeHook : public TestControl
{
public:
    using TestControl::TestControl;
    // Set by a test after the control has been created and placed, so the resizes of its setup
    // pass without running it.
    std::function<void()> onResize;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        TestControl::resizeEvent(event);
        // Calling an empty std::function throws, and a shown control is already resized during
        // setup, before a hook is assigned. The hook runs last, once the base class has dealt with
        // the event.
        if (onResize)
            onResize();
    }
};

// The interface on a plain widget, without the control template.
class BareControl : public QWidget, public IVelQControlBase
{
    Q_OBJECT
    Q_INTERFACES(VelQtLib::IVelQControlBase)

public:
    // The one member with real content; the other overrides are stubs that satisfy the interface.
    // Q_INTERFACES above makes the interface known to qobject_cast, which a plain C++ base class
    // would not be.
    VelQControlBase *controlBase() override { return &m_base; }
    bool loadFromJson(const Json::Value &) override { return true; }
    void setMarginLayout(const VelQMarginLayout &) override {}
    void setReservedLayout(const VelQReservedLayout &) override {}
    void setFixedLayout(const VelQFixedLayout &) override {}
    void setAnchorLayout(const VelQAnchorLayout &) override {}
    // Leaves the caller's pointer as it was, in line with layoutMode() reporting no layout.
    void layoutData(VelQLayoutBlock *&) override {}
    VelQLayoutMode layoutMode() const override { return VelQLayoutNone; }
    QString typeName() const override { return QStringLiteral("bare"); }
    VelQControlBaseImpl *impl() const override { return nullptr; }
    void finishLoad() override {}

private:
    // Built after the QWidget part and destroyed before it, so the widget pointer it is given
    // stays valid for its whole life.
    VelQControlBase m_base{this};
};

// How a widget was left before a relayout that places it at the same
// rectangle as a plain setGeometry: each step is done to the control and to
// a plain twin widget beside it.
enum class BeforeRelayout {
    // No earlier placement: control and twin are still as constructed.
    Nothing,
    // Placed once and then left alone, so the second relayout finds the control already at its
    // target.
    PlacedTwice,
    MovedAway,
    ResizedAway,
    // The geometry still matches the target but Qt::WA_Resized is off, so comparing rectangles
    // alone would miss the difference.
    ResizedMarkCleared,
    MovedMarkCleared,
    // The maximum size is set below the target after the first placement, so the target can no
    // longer be reached.
    MaximumBelow
};

} // namespace

// Lets the enum travel through a test table column. The macro specialises a Qt template, so it has
// to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(BeforeRelayout)

class tst_VelQControlBase : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs these private slots in the order written here. A slot ending in _data is no test
    // of its own: it fills the table for the slot of the same name without the suffix, which then
    // runs once per row.
    void relayoutPlacesByMode_data();
    void relayoutPlacesByMode();
    void fixedGeometryPinsTheSize();
    void marginFollowsParentResize();
    void anchorKeepsUnlistedValues();
    void geometryForExtremes_data();
    void geometryForExtremes();
    void relayoutSurvivesExtremes_data();
    void relayoutSurvivesExtremes();
    void commonKeys();
    void commonKeysOfWrongKind();
    void relayoutWalksLibraryChildren();
    void relayoutWithoutParentDoesNothing();
    void relayoutSurvivesChildrenChangingOnTheWay();
    void relayoutInPlaceActsAsSetGeometry_data();
    void relayoutInPlaceActsAsSetGeometry();
    void asControlKnowsEveryImplementation();
    void settersAndLayoutData();
    void layoutDataLeavesOutAloneForOtherModes_data();
    void layoutDataLeavesOutAloneForOtherModes();
};

// Each row gives a node, the parent's size and the rectangle expected after relayout(). The column
// names must match the QFETCH names in relayoutPlacesByMode(), since QtTest looks them up by text
// at run time.
void tst_VelQControlBase::relayoutPlacesByMode_data()
{
    QTest::addColumn<QByteArray>("node");
    QTest::addColumn<QSize>("parentSize");
    QTest::addColumn<QRect>("expected");

    // Anchor
    QTest::newRow("x 5 r 10 stretches")
        << QByteArray(R"({"h": 20, "layout": {"x": 5, "r": 10}})") << QSize(300, 100) << QRect(5, 0, 285, 20);
    // (301 - 100) / 2 is 100.5, and integer division drops the half.
    QTest::newRow("hor 1 halving truncates")
        << QByteArray(R"({"w": 100, "h": 10, "layout": {"hor": 1, "x": 0}})") << QSize(301, 100) << QRect(100, 0, 100, 10);
    // (100 - 101) / 2 is -0.5 and gives 0. Rounding down instead would put the left edge at -1.
    QTest::newRow("hor 1 negative halving truncates toward zero")
        << QByteArray(R"({"w": 101, "h": 10, "layout": {"hor": 1}})") << QSize(100, 100) << QRect(0, 0, 101, 10);
    // Centring gives (300 - 100) / 2 = 100, and x then shifts that by 7.
    QTest::newRow("hor 1 moved by x")
        << QByteArray(R"({"w": 100, "h": 10, "layout": {"hor": 1, "x": 7}})") << QSize(300, 100) << QRect(107, 0, 100, 10);
    // With hor 2, x counts inward from the right edge: 400 - 50 - 8 = 342.
    QTest::newRow("hor 2 right edge")
        << QByteArray(R"({"w": 50, "h": 10, "layout": {"hor": 2, "x": 8}})") << QSize(400, 100) << QRect(342, 0, 50, 10);
    // r makes the width 300 - 0 - 20 = 280, and centring that leaves (300 - 280) / 2 = 10 on both
    // sides, so r ends up split between them.
    QTest::newRow("hor 1 with r centres between equal margins")
        << QByteArray(R"({"h": 10, "layout": {"hor": 1, "r": 20}})") << QSize(300, 100) << QRect(10, 0, 280, 10);
    QTest::newRow("unknown hor puts the left edge at 0")
        << QByteArray(R"({"w": 30, "h": 10, "layout": {"hor": 5, "x": 9}})") << QSize(300, 100) << QRect(0, 0, 30, 10);
    // (101 - 20) / 2 truncates to 40, and y adds 3.
    QTest::newRow("ver 1 centres vertically")
        << QByteArray(R"({"w": 30, "h": 20, "layout": {"ver": 1, "y": 3}})") << QSize(300, 101) << QRect(0, 43, 30, 20);
    // The vertical counterpart of hor 2: 100 - 20 - 6 = 74.
    QTest::newRow("ver 2 bottom edge")
        << QByteArray(R"({"w": 30, "h": 20, "layout": {"ver": 2, "y": 6}})") << QSize(300, 100) << QRect(0, 74, 30, 20);
    // b does for the height what r does for the width: 100 - 5 - 15 = 80.
    QTest::newRow("y 5 b 15 stretches down")
        << QByteArray(R"({"w": 30, "layout": {"y": 5, "b": 15}})") << QSize(300, 100) << QRect(0, 5, 30, 80);
    // r replaces the node's w of 50 and switches the width to stretching. The explicit wType 0
    // switches it back, so the stored 10 is then read as a plain width.
    QTest::newRow("explicit wType 0 after r keeps r as width")
        << QByteArray(R"({"w": 50, "h": 10, "layout": {"r": 10, "wType": 0}})") << QSize(300, 100) << QRect(0, 0, 10, 10);
    // Size types 4 and -1 give 0 x 0, while x is still honoured.
    QTest::newRow("unknown wType and hType give no size")
        << QByteArray(R"({"w": 50, "h": 10, "layout": {"x": 3, "wType": 4, "hType": -1}})") << QSize(300, 100) << QRect(3, 0, 0, 0);
    // The w and h of 99 inside the layout object are ignored; an anchor size comes from the node
    // itself.
    QTest::newRow("type 0 reads w and h from the node")
        << QByteArray(R"({"w": 40, "h": 30, "layout": {"type": 0, "x": 1, "y": 2, "w": 99, "h": 99}})") << QSize(300, 100) << QRect(1, 2, 40, 30);
    QTest::newRow("wrong-kind layout keys read as absent")
        << QByteArray(R"({"w": 40, "h": 30, "layout": {"x": "5", "r": [1], "hor": {}}})") << QSize(300, 100) << QRect(0, 0, 40, 30);
    // 300 - 200 - 200 is -100. The width becomes 0 and the left edge stays at 200.
    QTest::newRow("stretch larger than parent empties the widget")
        << QByteArray(R"({"h": 10, "layout": {"x": 200, "r": 200}})") << QSize(300, 100) << QRect(200, 0, 0, 10);

    // Margin
    QTest::newRow("margin 4 on every side")
        << QByteArray(R"({"layout": {"type": 1, "x": 4, "y": 4, "r": 4, "b": 4}})") << QSize(200, 100) << QRect(4, 4, 192, 92);
    QTest::newRow("margin keys default to 0")
        << QByteArray(R"({"x": 9, "w": 9, "layout": {"type": 1}})") << QSize(200, 100) << QRect(0, 0, 200, 100);
    // A boolean converts to 1, the margin type, whereas the string "1" further down does not
    // convert.
    QTest::newRow("type true converts to margin")
        << QByteArray(R"({"layout": {"type": true, "x": 2}})") << QSize(200, 100) << QRect(2, 0, 198, 100);

    // Fixed
    QTest::newRow("no layout: node x y w h")
        << QByteArray(R"({"x": 3, "y": 4, "w": 50, "h": 60})") << QSize(200, 100) << QRect(3, 4, 50, 60);
    QTest::newRow("layout not an object: node x y w h")
        << QByteArray(R"({"x": 3, "y": 4, "w": 50, "h": 60, "layout": 5})") << QSize(200, 100) << QRect(3, 4, 50, 60);
    QTest::newRow("layout a string: node x y w h")
        << QByteArray(R"({"x": 3, "y": 4, "w": 50, "h": 60, "layout": "margin"})") << QSize(200, 100) << QRect(3, 4, 50, 60);
    // The layout object selects fixed mode by itself, and the node's x, y, w and h are not read in
    // that case. The block of a new control holds zeros, hence the empty rectangle.
    QTest::newRow("type 3 on a new control: 0 x 0 at the origin")
        << QByteArray(R"({"x": 3, "y": 4, "w": 50, "h": 60, "layout": {"type": 3}})") << QSize(200, 100) << QRect(0, 0, 0, 0);

    // Modes that do not move the widget
    QTest::newRow("type 2 reserved") << QByteArray(R"({"layout": {"type": 2, "x": 1}})") << QSize(200, 100) << kUntouched;
    QTest::newRow("type 7") << QByteArray(R"({"layout": {"type": 7}})") << QSize(200, 100) << kUntouched;
    QTest::newRow("type -1") << QByteArray(R"({"layout": {"type": -1}})") << QSize(200, 100) << kUntouched;
    QTest::newRow("type -3") << QByteArray(R"({"layout": {"type": -3}})") << QSize(200, 100) << kUntouched;
    // A type of the wrong kind is not treated as a missing type: a missing one means anchor, while
    // a string, object or array leaves the widget where it was.
    QTest::newRow("type string") << QByteArray(R"({"layout": {"type": "1"}})") << QSize(200, 100) << kUntouched;
    QTest::newRow("type object") << QByteArray(R"({"layout": {"type": {}}})") << QSize(200, 100) << kUntouched;
    QTest::newRow("type array") << QByteArray(R"({"layout": {"type": [0]}})") << QSize(200, 100) << kUntouched;
}

void tst_VelQControlBase::relayoutPlacesByMode()
{
    QFETCH(QByteArray, node);
    QFETCH(QSize, parentSize);
    QFETCH(QRect, expected);

    QWidget parent;
    parent.resize(parentSize);
    auto *control = new TestControl(&parent);
    // Moves the control away from its initial geometry, so that a mode which places nothing can be
    // told from one which places at the origin.
    control->setGeometry(kUntouched);
    QVERIFY(control->loadFromJson(parse(node)));
    control->controlBase()->relayout();
    QCOMPARE(control->geometry(), expected);
}

void tst_VelQControlBase::fixedGeometryPinsTheSize()
{
    QWidget parent;
    parent.resize(200, 100);
    auto *control = new TestControl(&parent);
    control->loadFromJson(parse(R"({"x": 3, "y": 4, "w": 50, "h": 60})"));
    QCOMPARE(control->layoutMode(), VelQLayoutFixed);
    control->controlBase()->relayout();
    // Equal minimum and maximum sizes are what pins the size; checking the geometry alone would
    // not show it.
    QCOMPARE(control->minimumSize(), QSize(50, 60));
    QCOMPARE(control->maximumSize(), QSize(50, 60));

    // A negative fixed size is pinned at 0 rather than handed to Qt.
    auto *negative = new TestControl(&parent);
    // The values are x, y, w and h. No relayout() follows, because this setter places the widget
    // itself.
    negative->setFixedLayout({5, 6, -10, -20});
    QCOMPARE(negative->geometry(), QRect(5, 6, 0, 0));
    QCOMPARE(negative->maximumSize(), QSize(0, 0));
}

void tst_VelQControlBase::marginFollowsParentResize()
{
    QWidget parent;
    parent.resize(200, 100);
    auto *control = new TestControl(&parent);
    control->loadFromJson(parse(R"({"layout": {"type": 1, "x": 4, "y": 4, "r": 4, "b": 4}})"));
    control->controlBase()->relayout();
    QCOMPARE(control->geometry(), QRect(4, 4, 192, 92));
    parent.resize(321, 57);
    // The block holds distances to the parent's edges, so the new size follows from the same
    // values: 321 - 4 - 4 = 313 and 57 - 4 - 4 = 49.
    control->controlBase()->relayout();
    QCOMPARE(control->geometry(), QRect(4, 4, 313, 49));
}

void tst_VelQControlBase::anchorKeepsUnlistedValues()
{
    // x, y, hor and ver stay from an earlier load when a later layout lacks
    // them; w, h and the size types are reset from the node.
    QWidget parent;
    parent.resize(400, 100);
    auto *control = new TestControl(&parent);
    control->loadFromJson(parse(R"({"w": 50, "h": 10, "layout": {"hor": 2, "x": 8, "r": 3}})"));
    control->loadFromJson(parse(R"({"w": 60, "h": 10, "layout": {}})"));
    control->controlBase()->relayout();
    // hor 2 and x 8 come from the first load and w 60 from the second: 400 - 60 - 8 = 332. The r
    // of the first load no longer stretches the width.
    QCOMPARE(control->geometry(), QRect(332, 0, 60, 10));
}

// Rows of raw block values, in the field order noted above each group. Results beyond the int
// range are expected to stop at INT_MIN or INT_MAX instead of wrapping round.
void tst_VelQControlBase::geometryForExtremes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QVector<int>>("block");
    QTest::addColumn<QSize>("parentSize");
    QTest::addColumn<bool>("moves");
    // Four plain numbers and not a QRect, because QRect stores its right edge as left + width - 1,
    // which would itself overflow with these values.
    QTest::addColumn<QVector<int>>("expected"); // left, top, width, height

    const int mn = INT_MIN;
    const int mx = INT_MAX;
    auto r = [](int l, int t, int w, int h) { return QVector<int>{l, t, w, h}; };
    // Anchor block: hor, ver, wType, hType, x, y, w, h
    QTest::newRow("anchor stretch from INT_MIN")
        << 0 << QVector<int>{0, 0, 1, 1, mn, mn, mx, mx} << QSize(mx, mx) << true << r(mn, mn, mx, mx);
    // INT_MIN - INT_MAX - INT_MAX lies far below the int range, so the size stops at INT_MIN.
    // Negative sizes are still allowed at this stage; relayout() is where they become 0.
    QTest::newRow("anchor stretch below INT_MIN")
        << 0 << QVector<int>{0, 0, 1, 1, mx, mx, mx, mx} << QSize(mn, mn) << true << r(mx, mx, mn, mn);
    QTest::newRow("anchor centred, huge offset")
        << 0 << QVector<int>{1, 1, 0, 0, mx, mx, mn, mn} << QSize(mx, mx) << true << r(mx, mx, mn, mn);
    QTest::newRow("anchor centred, stretched width clamped first")
        << 0 << QVector<int>{1, 1, 1, 1, mn, mn, mn, mn} << QSize(mx, mx) << true << r(mn, mn, mx, mx);
    // 400 - 50 - INT_MIN exceeds INT_MAX, so left and top stop there.
    QTest::newRow("anchor far edge from INT_MIN")
        << 0 << QVector<int>{2, 2, 0, 0, mn, mn, 50, 50} << QSize(400, 400) << true << r(mx, mx, 50, 50);
    QTest::newRow("anchor far edge below INT_MIN")
        << 0 << QVector<int>{2, 2, 0, 0, mx, mx, mx, mx} << QSize(mn, mn) << true << r(mn, mn, mx, mx);
    // None of the codes is a known one, so position and size are 0 and the extreme x, y, w and h
    // have no influence.
    QTest::newRow("anchor unknown codes keep extremes out")
        << 0 << QVector<int>{mn, mx, mn, mx, mx, mn, mx, mn} << QSize(mx, mn) << true << r(0, 0, 0, 0);
    // Margin block: x, y, r, b
    QTest::newRow("margin grows past INT_MAX")
        << 1 << QVector<int>{mn, mn, mn, mn} << QSize(mx, mx) << true << r(mn, mn, mx, mx);
    QTest::newRow("margin shrinks past INT_MIN")
        << 1 << QVector<int>{mx, mx, mx, mx} << QSize(mn, mn) << true << r(mx, mx, mn, mn);
    // Fixed block: x, y, w, h (no arithmetic)
    QTest::newRow("fixed extremes pass through")
        << 3 << QVector<int>{mn, mx, mx, mn} << QSize(mx, mx) << true << r(mn, mx, mx, mn);
    QTest::newRow("reserved does not move") << 2 << QVector<int>{mx, mx, mx, mx, mx, mx} << QSize(mn, mn) << false << QVector<int>{1, 2, 3, 4};
    QTest::newRow("none does not move") << -1 << QVector<int>{} << QSize(mx, mx) << false << QVector<int>{1, 2, 3, 4};
}

void tst_VelQControlBase::geometryForExtremes()
{
    QFETCH(int, mode);
    QFETCH(QVector<int>, block);
    QFETCH(QSize, parentSize);
    QFETCH(bool, moves);
    QFETCH(QVector<int>, expected);

    // No widget is needed, since geometryFor() works from the block, the mode and the parent size
    // passed in.
    VelQControlBase base(nullptr);
    // Fills the block as a run of ints, so one column can serve all modes. This relies on the
    // block's layouts being made of consecutive int fields in the order the rows use, and a row
    // must not hold more values than the block has room for.
    int *values = reinterpret_cast<int *>(&base.block());
    for (int i = 0; i < block.size(); ++i)
        values[i] = block.at(i);
    base.setMode(static_cast<VelQLayoutMode>(mode));

    // Recognisable starting values: the rows that do not move the widget expect 1, 2, 3, 4 back.
    int left = 1, top = 2, width = 3, height = 4;
    QCOMPARE(base.geometryFor(parentSize.width(), parentSize.height(), left, top, width, height), moves);
    // Untouched outputs when the mode does not move the widget.
    QCOMPARE(QVector<int>({left, top, width, height}), expected);
}

void tst_VelQControlBase::relayoutSurvivesExtremes_data()
{
    // The limits are spliced into JSON text, so they pass through parsing and loading as well as
    // through the layout arithmetic.
    QTest::addColumn<QByteArray>("node");
    const QByteArray mn = QByteArray::number(INT_MIN);
    const QByteArray mx = QByteArray::number(INT_MAX);
    // With a parent width of 300, 300 - INT_MIN - INT_MIN is far above INT_MAX, so the sum needs
    // more than an int before it is limited.
    QTest::newRow("anchor stretch") << QByteArray(R"({"layout": {"x": )" + mn + R"(, "r": )" + mn + R"(, "y": )" + mx + R"(, "b": )" + mn + "}}");
    QTest::newRow("anchor centred") << QByteArray(R"({"w": )" + mn + R"(, "h": )" + mx + R"(, "layout": {"hor": 1, "ver": 1, "x": )" + mx + R"(, "y": )" + mn + "}}");
    QTest::newRow("anchor far edge") << QByteArray(R"({"w": )" + mx + R"(, "h": )" + mx + R"(, "layout": {"hor": 2, "ver": 2, "x": )" + mn + R"(, "y": )" + mn + "}}");
    QTest::newRow("margin") << QByteArray(R"({"layout": {"type": 1, "x": )" + mx + R"(, "y": )" + mn + R"(, "r": )" + mn + R"(, "b": )" + mx + "}}");
    QTest::newRow("fixed") << QByteArray(R"({"x": )" + mx + R"(, "y": )" + mn + R"(, "w": )" + mx + R"(, "h": )" + mn + "}");
    // None of these four numbers fits an int, so reading them from the node is put to the test
    // too.
    QTest::newRow("beyond the int range") << QByteArray(R"({"x": 1e300, "y": -1e300, "w": 99999999999, "h": -99999999999})");
}

void tst_VelQControlBase::relayoutSurvivesExtremes()
{
    QFETCH(QByteArray, node);
    QWidget parent;
    parent.resize(300, 200);
    auto *control = new TestControl(&parent);
    // Made and loaded before its parent is placed; its margins of 1 later show which size the
    // parent ended up with.
    auto *child = new TestControl(control);
    child->loadFromJson(parse(R"({"layout": {"type": 1, "x": 1, "y": 1, "r": 1, "b": 1}})"));
    control->loadFromJson(parse(node));
    control->controlBase()->relayout();
    // Sizes stay within what Qt accepts, and the subtree is still walked.
    const QRect g = control->geometry();
    QVERIFY(g.width() >= 0 && g.width() <= QWIDGETSIZE_MAX);
    QVERIFY(g.height() >= 0 && g.height() <= QWIDGETSIZE_MAX);
    // The child is 2 smaller than the control in both directions. For a control of width 0 that
    // would be -2, hence the lower bound of 0.
    QCOMPARE(child->geometry(), QRect(1, 1, qMax(0, g.width() - 2), qMax(0, g.height() - 2)));
}

void tst_VelQControlBase::commonKeys()
{
    QWidget parent;
    auto *control = new TestControl(&parent);
    // Hidden first, so that the later check shows that loading a node without a visibility key
    // makes the control visible.
    control->setVisible(false);
    Json::Value node(Json::objectValue);
    node["name"] = "名前";
    // These bytes are not valid UTF-8, while the name above is, so the two strings exercise
    // different decoding paths.
    node["tooltip"] = std::string("\xc4\xe3\xba\xc3"); // GBK bytes
    control->loadFromJson(node);
    QCOMPARE(control->objectName(), QString::fromUtf8("名前"));
    QCOMPARE(control->toolTip(), QString::fromUtf8("你好"));
    // isHidden() is asked and not isVisible(), which would be false here whatever was loaded,
    // because the parent is not shown.
    QVERIFY(!control->isHidden()); // shown even though it was hidden before
    QVERIFY(control->isEnabled());

    auto *hidden = new TestControl(&parent);
    hidden->loadFromJson(parse(R"({"visibility": false, "enable": false})"));
    QVERIFY(hidden->isHidden());
    QVERIFY(!hidden->isEnabled());

    // Numbers convert to booleans, as the converting accessors do.
    auto *numeric = new TestControl(&parent);
    numeric->loadFromJson(parse(R"({"visibility": 0, "enable": 1})"));
    QVERIFY(numeric->isHidden());
    QVERIFY(numeric->isEnabled());
}

void tst_VelQControlBase::commonKeysOfWrongKind()
{
    QWidget parent;
    auto *control = new TestControl(&parent);
    control->setObjectName(QStringLiteral("kept"));
    control->setToolTip(QStringLiteral("tip"));
    control->setGeometry(kUntouched);
    // Wrong kinds count as absent. The name and tooltip keep their earlier values, the two
    // switches fall back to shown and enabled, and the coordinates read as 0, even "1", which
    // looks like a number.
    control->loadFromJson(parse(R"({"name": 5, "tooltip": ["x"], "visibility": "false", "enable": {},
                                    "x": "1", "y": [2], "w": {}, "h": null})"));
    QCOMPARE(control->objectName(), QStringLiteral("kept"));
    QCOMPARE(control->toolTip(), QStringLiteral("tip"));
    QVERIFY(!control->isHidden());
    QVERIFY(control->isEnabled());
    control->controlBase()->relayout();
    QCOMPARE(control->geometry(), QRect(0, 0, 0, 0));

    // A node that is not even an object reads as an empty one.
    auto *other = new TestControl(&parent);
    other->loadFromJson(parse("[1, 2, 3]"));
    QCOMPARE(other->layoutMode(), VelQLayoutFixed);
}

void tst_VelQControlBase::relayoutWalksLibraryChildren()
{
    QWidget parent;
    parent.resize(300, 200);
    auto *outer = new TestControl(&parent);
    outer->loadFromJson(parse(R"({"layout": {"type": 1, "x": 10, "y": 10, "r": 10, "b": 10}})"));
    auto *inner = new TestControl(outer);
    inner->loadFromJson(parse(R"({"h": 5, "layout": {"r": 0}})"));
    auto *plain = new QWidget(outer); // not a library control: skipped
    plain->setGeometry(kUntouched);

    // One call on the outer control places it first and then its children. The inner width is
    // therefore 280, taken from the new outer size.
    outer->controlBase()->relayout();
    QCOMPARE(outer->geometry(), QRect(10, 10, 280, 180));
    QCOMPARE(inner->geometry(), QRect(0, 0, 280, 5)); // sees the parent's new size
    QCOMPARE(plain->geometry(), kUntouched);
}

// A child's relayout (here its resize handling) deletes a later sibling and
// adds a new one: the walk never touches the deleted child, still places
// the others it began with, and leaves the newcomer to the next walk.
void tst_VelQControlBase::relayoutSurvivesChildrenChangingOnTheWay()
{
    QWidget parent;
    parent.resize(300, 200);
    // The parent has to be visible for the children to get their resize events during the walk and
    // not later.
    parent.show();
    // Loading shows the child, as the node has no visibility key. Setting kUntouched afterwards
    // makes sure that the first walk really resizes it and so triggers the hook.
    const auto control = [&parent](const char *node) {
        auto *child = new ResizeHook(&parent);
        child->loadFromJson(parse(node));
        child->setGeometry(kUntouched);
        return child;
    };
    ResizeHook *first = control(R"({"layout": {"type": 1, "x": 1, "y": 1, "r": 1, "b": 1}})");
    ResizeHook *second = control(R"({"layout": {"type": 1, "x": 2, "y": 2, "r": 2, "b": 2}})");
    QPointer<ResizeHook> doomed = control(R"({"layout": {"type": 1, "x": 3, "y": 3, "r": 3, "b": 3}})");
    ResizeHook *last = control(R"({"layout": {"type": 1, "x": 4, "y": 4, "r": 4, "b": 4}})");
    ResizeHook *newcomer = nullptr;
    // The check on newcomer makes the hook act once. A second resize of the first child would
    // otherwise create another newcomer.
    first->onResize = [&] {
        if (newcomer)
            return;
        // Deleting a child takes it out of the parent's child list while relayoutChildren() is
        // still working through the children. The QPointer turns null by itself.
        delete doomed.data();
        newcomer = control(R"({"layout": {"type": 1, "x": 5, "y": 5, "r": 5, "b": 5}})");
        newcomer->show();
    };

    VelQControlBase::relayoutChildren(&parent);
    QVERIFY(doomed.isNull());
    QCOMPARE(first->geometry(), QRect(1, 1, 298, 198));
    QCOMPARE(second->geometry(), QRect(2, 2, 296, 196));
    QCOMPARE(last->geometry(), QRect(4, 4, 292, 192));
    QVERIFY(newcomer);
    // Its margins of 5 would have given 5, 5, 290 x 190 had the first walk included it.
    QCOMPARE(newcomer->geometry(), kUntouched);

    VelQControlBase::relayoutChildren(&parent);
    QCOMPARE(newcomer->geometry(), QRect(5, 5, 290, 190));
}

void tst_VelQControlBase::relayoutInPlaceActsAsSetGeometry_data()
{
    QTest::addColumn<QByteArray>("node");
    QTest::addColumn<QRect>("target");
    QTest::addColumn<BeforeRelayout>("before");

    const QByteArray margin(R"({"layout": {"type": 1, "x": 4, "y": 4, "r": 4, "b": 4}})");
    // The result of margin 4 in the 200 x 100 parent of the test: 200 - 8 = 192 and 100 - 8 = 92.
    // It has to change together with that parent size.
    const QRect placed(4, 4, 192, 92);
    // A new child widget starts at 0,0 100 x 30: the target, but neither
    // resized nor moved yet.
    QTest::newRow("new widget already at the target")
        << QByteArray(R"({"w": 100, "h": 30, "layout": {}})") << QRect(0, 0, 100, 30) << BeforeRelayout::Nothing;
    QTest::newRow("placed twice") << margin << placed << BeforeRelayout::PlacedTwice;
    QTest::newRow("moved away in between") << margin << placed << BeforeRelayout::MovedAway;
    QTest::newRow("resized in between") << margin << placed << BeforeRelayout::ResizedAway;
    QTest::newRow("resized mark cleared in between") << margin << placed << BeforeRelayout::ResizedMarkCleared;
    QTest::newRow("moved mark cleared in between") << margin << placed << BeforeRelayout::MovedMarkCleared;
    QTest::newRow("maximum size below the target") << margin << placed << BeforeRelayout::MaximumBelow;
}

// Compares relayout() with QWidget::setGeometry() by doing the same steps to the control and its
// twin. A relayout that finds the rectangle unchanged must still leave the same geometry and the
// same attributes behind.
void tst_VelQControlBase::relayoutInPlaceActsAsSetGeometry()
{
    QFETCH(QByteArray, node);
    QFETCH(QRect, target);
    QFETCH(BeforeRelayout, before);

    QWidget parent;
    parent.resize(200, 100);
    auto *control = new TestControl(&parent);
    auto *twin = new QWidget(&parent);
    QVERIFY(control->loadFromJson(parse(node)));
    const auto both = [&](const std::function<void(QWidget *)> &step) {
        step(control);
        step(twin);
    };
    if (before != BeforeRelayout::Nothing) {
        control->controlBase()->relayout();
        twin->setGeometry(target);
    }
    switch (before) {
    case BeforeRelayout::MovedAway:
        both([](QWidget *widget) { widget->move(kUntouched.topLeft()); });
        break;
    case BeforeRelayout::ResizedAway:
        both([](QWidget *widget) { widget->resize(kUntouched.size()); });
        break;
    case BeforeRelayout::ResizedMarkCleared:
        both([](QWidget *widget) { widget->setAttribute(Qt::WA_Resized, false); });
        break;
    case BeforeRelayout::MovedMarkCleared:
        both([](QWidget *widget) { widget->setAttribute(Qt::WA_Moved, false); });
        break;
    case BeforeRelayout::MaximumBelow:
        // The target of 192 x 92 exceeds this limit, so setGeometry() leaves the twin at 150 x 50
        // and the control has to match it.
        both([](QWidget *widget) { widget->setMaximumSize(150, 50); });
        break;
    // Nothing and PlacedTwice need no step in between.
    default:
        break;
    }

    control->controlBase()->relayout();
    twin->setGeometry(target);
    QCOMPARE(control->geometry(), twin->geometry());
    // Equal rectangles are not enough. Qt consults WA_Resized when it shows a widget, and the
    // pending marks record move and resize events still to be delivered.
    for (const Qt::WidgetAttribute attribute :
         {Qt::WA_Resized, Qt::WA_Moved, Qt::WA_PendingMoveEvent, Qt::WA_PendingResizeEvent})
        QCOMPARE(control->testAttribute(attribute), twin->testAttribute(attribute));
    // Shown, a child that was never resized takes its size hint.
    parent.show();
    QCOMPARE(control->geometry(), twin->geometry());
}

void tst_VelQControlBase::asControlKnowsEveryImplementation()
{
    TestControl control;
    BareControl bare;
    QWidget plain;
    QObject object;
    // The cast picks out the interface part of the object, whose address can differ from that of
    // its QObject part.
    QCOMPARE(asControl(&control), static_cast<IVelQControlBase *>(&control));
    QCOMPARE(asControl(&bare), static_cast<IVelQControlBase *>(&bare));
    QCOMPARE(asControl(&plain), nullptr);
    QCOMPARE(asControl(&object), nullptr);
    QCOMPARE(asControl(nullptr), nullptr);
}

// Without a parent there is no size to lay out against. The child has zero margins, so it would
// fill the orphan at 0, 0, 13 x 14 if the walk went on to it.
void tst_VelQControlBase::relayoutWithoutParentDoesNothing()
{
    TestControl orphan;
    orphan.loadFromJson(parse(R"({"layout": {"type": 1}})"));
    orphan.setGeometry(kUntouched);
    auto *child = new TestControl(&orphan);
    child->loadFromJson(parse(R"({"layout": {"type": 1}})"));
    child->setGeometry(kUntouched);
    orphan.controlBase()->relayout();
    QCOMPARE(orphan.geometry(), kUntouched);
    QCOMPARE(child->geometry(), kUntouched); // not even the children

    // Neither call below may touch the missing widget. Nothing is compared afterwards; reaching
    // the end is the test.
    VelQControlBase noWidget(nullptr);
    noWidget.setMode(VelQLayoutMargin);
    noWidget.relayout();
    noWidget.loadAttributes(VelQtTest::node(R"({"name": "x"})"));
}

void tst_VelQControlBase::settersAndLayoutData()
{
    QWidget parent;
    parent.resize(300, 200);
    auto *control = new TestControl(&parent);
    control->setGeometry(kUntouched);

    control->setMarginLayout({1, 2, 3, 4});
    QCOMPARE(control->layoutMode(), VelQLayoutMargin);
    QCOMPARE(control->geometry(), kUntouched); // moves at the next relayout
    control->controlBase()->relayout();
    // The margins are x, y, r and b: 300 - 1 - 3 = 296 and 200 - 2 - 4 = 194.
    QCOMPARE(control->geometry(), QRect(1, 2, 296, 194));

    control->setAnchorLayout({0, 0, 0, 0, 5, 6, 70, 80});
    QCOMPARE(control->layoutMode(), VelQLayoutAnchor);
    VelQLayoutBlock *block = nullptr;
    control->layoutData(block);
    // The pointer leads to the control's own block and not to a copy, which is why the change to x
    // below takes effect.
    QVERIFY(block == &control->controlBase()->block());
    block->anchor.x = 50; // changed in place, as containers do
    control->controlBase()->relayout();
    QCOMPARE(control->geometry(), QRect(50, 6, 70, 80));

    control->setFixedLayout({7, 8, 9, 10}); // applied at once
    QCOMPARE(control->layoutMode(), VelQLayoutFixed);
    QCOMPARE(control->geometry(), QRect(7, 8, 9, 10));
    QCOMPARE(control->maximumSize(), QSize(9, 10));

    control->setReservedLayout({1, 2, 3, 4, 5, 6});
    QCOMPARE(control->layoutMode(), VelQLayoutReserved);
    control->controlBase()->relayout();
    // Reserved mode records its values but leaves the widget where the fixed layout put it.
    QCOMPARE(control->geometry(), QRect(7, 8, 9, 10));
    block = nullptr;
    control->layoutData(block);
    QCOMPARE(block->reserved.v5, 6);
}

// The modes 0 to 3 have a layout in the block; these three values fall outside that range.
void tst_VelQControlBase::layoutDataLeavesOutAloneForOtherModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("none") << -1;
    QTest::newRow("4") << 4;
    QTest::newRow("-2") << -2;
}

void tst_VelQControlBase::layoutDataLeavesOutAloneForOtherModes()
{
    QFETCH(int, mode);
    TestControl control;
    control.controlBase()->setMode(static_cast<VelQLayoutMode>(mode));
    VelQLayoutBlock other;
    // Points at a local block beforehand, so that any write to the pointer would show.
    VelQLayoutBlock *out = &other;
    control.layoutData(out);
    QVERIFY(out == &other);
}

QTEST_MAIN(tst_VelQControlBase)
#include "tst_velqcontrolbase.moc"
