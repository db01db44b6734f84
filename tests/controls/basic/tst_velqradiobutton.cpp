/*
 * Tests a radio button whose marks, backgrounds and texts come from JSON and depend on whether it
 * is checked. Tests load a node, drive the button with mouse events or setChecked, and inspect its
 * private records, its signals or a rendered image. The toggling tests put it under a shown
 * parent, since that parent decides which buttons exclude one another. Unlike a plain Qt button,
 * it changes on release without emitting pressed or clicked. The glyphs, styles and mark images
 * set up in initTestCase have to exist before the other tests run.
 */
#include "basiccontroltest.h"

#include "controls/basic/velqradiobutton.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace VelQtLib;
using namespace BasicTest;

namespace {

const QRgb kRed = 0xFFFF0000;
const QRgb kBlue = 0xFF0000FF;
const QRgb kBlack = 0xFF000000;

// With a parent given, both the parent and the returned pointer could delete the button. Callers
// therefore declare the parent first: locals are destroyed in reverse order, so the button goes
// first and removes itself from its parent.
std::unique_ptr<VelQRadioButton> loadedRadio(const QByteArray &node, const QSize &size = QSize(100, 20),
                                             QWidget *parent = nullptr)
{
    auto radio = std::make_unique<VelQRadioButton>(parent);
    radio->resize(size);
    radio->loadFromJson(parse(node));
    return radio;
}

} // namespace

class tst_VelQRadioButton : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void styleSlots_data();
    void styleSlots();
    void alignmentMinusOneIgnored_data();
    void alignmentMinusOneIgnored();
    void releaseToggles();
    void releaseOffTheButtonStillToggles();
    void siblingsAreExclusive();
    void builtinMarks();
    void textLeavesRoomForMark_data();
    void textLeavesRoomForMark();
    void hoverMark();
    void backgroundsByCheckedState();
    void disabledPaintsDisabledRecords();
};

void tst_VelQRadioButton::initTestCase()
{
    // Later tests name IDB_UNSELECT and IDB_SELECTED as icon paths, without any image file for
    // them in the directory below.
    VelQResourceManager::instance()->createBuiltinGlyphs();
    loadCommonStyles();
    // Static so that the directory survives the return of this function. A plain local would
    // delete it, and the marks with it, before the first test loads one.
    static QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir::setCurrent(dir.path()));
    QVERIFY(blank(QSize(10, 10), kRed).save("mark.png"));
    QVERIFY(blank(QSize(10, 10), kBlue).save("hot.png"));
}

void tst_VelQRadioButton::styleSlots_data()
{
    QTest::addColumn<QByteArray>("styles");
    // Unchecked skins 0-3, checked skins 0-3, unchecked text, checked text.
    QTest::addColumn<QStringList>("expected");

    using namespace Named;
    // Built-in look: the unchecked skins are off and the checked ones white, so the two groups can
    // be told apart even with no entries.
    const QString &o = off;
    const QString w = QStringLiteral("#ffffffff");

    QTest::newRow("no entries") << QByteArray("[]") << QStringList{o, o, o, o, w, w, w, w, none, none};
    // Code 0 fills the four unchecked skins and code 3 then replaces the disabled one; the checked
    // group stays white.
    QTest::newRow("unchecked fan-out, then disabled") << QByteArray(R"([["A",0,0],["B",0,3]])")
                                                      << QStringList{a, a, a, b, w, w, w, w, none, none};
    // Codes 4 to 7 repeat the scheme for the checked group. Code 4 comes last here and wipes out
    // the hover skin that code 5 had set.
    QTest::newRow("checked fan-out after hover overwrites") << QByteArray(R"([["B",0,5],["A",0,4]])")
                                                            << QStringList{o, o, o, o, a, a, a, a, none, none};
    QTest::newRow("checked hover after fan-out") << QByteArray(R"([["A",0,4],["B",0,5]])")
                                                 << QStringList{o, o, o, o, a, b, a, a, none, none};
    // There is one text per checked state and none per pointer state. Code 8 sets both and code 9
    // the checked one only, so 8 has to come before 9 if they are to differ.
    QTest::newRow("code 8 fills both texts") << QByteArray(R"([["tA",0,8]])") << QStringList{o, o, o, o, w, w, w, w, ta, ta};
    QTest::newRow("code 9 after 8 differs") << QByteArray(R"([["tA",0,8],["tB",0,9]])")
                                            << QStringList{o, o, o, o, w, w, w, w, ta, tb};
    QTest::newRow("code 8 after 9 overwrites") << QByteArray(R"([["tB",0,9],["tA",0,8]])")
                                               << QStringList{o, o, o, o, w, w, w, w, ta, ta};
    QTest::newRow("empty switches checked off") << QByteArray(R"([["empty",0,4]])")
                                                << QStringList{o, o, o, o, o, o, o, o, none, none};
    // Neither entry changes anything: -1 is no slot, and an unknown name leaves the checked skins
    // white where "empty" would switch them off.
    QTest::newRow("unknown code and name") << QByteArray(R"([["A",0,-1],["nope",0,4]])")
                                           << QStringList{o, o, o, o, w, w, w, w, none, none};
}

void tst_VelQRadioButton::styleSlots()
{
    QFETCH(QByteArray, styles);
    QFETCH(QStringList, expected);
    const auto radio = loadedRadio(R"({"style":)" + styles + "}");
    const VelQRadioButtonImpl *d = radio->d();
    QStringList actual;
    describeAll(actual, d->uncheckedSkins);
    describeAll(actual, d->checkedSkins);
    actual << describe(d->uncheckedText) << describe(d->checkedText);
    QCOMPARE(actual, expected);
}

void tst_VelQRadioButton::alignmentMinusOneIgnored_data()
{
    QTest::addColumn<QByteArray>("attr");
    // The rectangle only carries four integers; its width and height are the alignment codes.
    QTest::addColumn<QRect>("placement"); // x, y, hor, ver
    // The mark starts at the left (0) and vertically centred (1), whereas the push button's icon
    // is centred both ways.
    QTest::newRow("built-in") << QByteArray("{}") << QRect(0, 0, 0, 1);
    QTest::newRow("-1 keeps the codes") << QByteArray(R"({"iconHor":-1,"iconVer":-1})") << QRect(0, 0, 0, 1);
    QTest::newRow("codes set") << QByteArray(R"({"iconHor":2,"iconVer":0})") << QRect(0, 0, 2, 0);
    // For the offsets -1 is an ordinary value, one pixel left or up; only the alignment codes
    // treat it as "keep".
    QTest::newRow("offsets take -1") << QByteArray(R"({"iconX":-1,"iconY":-1})") << QRect(-1, -1, 0, 1);
}

void tst_VelQRadioButton::alignmentMinusOneIgnored()
{
    QFETCH(QByteArray, attr);
    QFETCH(QRect, placement);
    const auto radio = loadedRadio(R"({"attr":)" + attr + "}");
    const VelQIconPlacement &p = radio->d()->iconPlacement;
    QCOMPARE(QRect(p.x, p.y, p.hor, p.ver), placement);
}

void tst_VelQRadioButton::releaseToggles()
{
    QWidget parent;
    // The parent is declared before the button, as the ownership in loadedRadio requires.
    const auto radio = loadedRadio(R"({"attr":{"text":"One"}})", QSize(100, 20), &parent);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QSignalSpy clicked(radio.get(), &QAbstractButton::clicked);
    QSignalSpy pressed(radio.get(), &QAbstractButton::pressed);
    QSignalSpy toggled(radio.get(), &QAbstractButton::toggled);

    QTest::mousePress(radio.get(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 10));
    QCOMPARE(radio->d()->state(), StatePressed);
    // The pressed look comes from the button's own state. Qt's down flag stays unset, which fits
    // the absence of pressed and clicked signals below.
    QVERIFY(!radio->isDown());
    QVERIFY(!radio->isChecked());
    QTest::mouseRelease(radio.get(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 10));
    QVERIFY(radio->isChecked());
    QCOMPARE(radio->d()->state(), StateNormal);
    // The change is reported through toggled alone, so code that listens for clicked hears
    // nothing.
    QCOMPARE(toggled.count(), 1);
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(pressed.count(), 0);

    // Alone it forms no exclusive set (Qt's rule), so the next release
    // unchecks it again.
    QTest::mouseClick(radio.get(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 10));
    QVERIFY(!radio->isChecked());
    QCOMPARE(toggled.count(), 2);
    QCOMPARE(clicked.count(), 0);
}

void tst_VelQRadioButton::releaseOffTheButtonStillToggles()
{
    QWidget parent;
    const auto radio = loadedRadio("{}", QSize(100, 20), &parent);
    parent.resize(300, 100);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    sendMouse(radio.get(), QEvent::MouseButtonPress, QPoint(10, 10));
    // (250, 80) lies inside the 300 x 100 parent but outside the 100 x 20 button. The events are
    // sent straight to the button, and the release toggles it wherever the pointer is.
    sendMouse(radio.get(), QEvent::MouseMove, QPoint(250, 80));
    sendMouse(radio.get(), QEvent::MouseButtonRelease, QPoint(250, 80), Qt::NoButton);
    QVERIFY(radio->isChecked());
}

void tst_VelQRadioButton::siblingsAreExclusive()
{
    QWidget parent;
    const auto first = loadedRadio("{}", QSize(100, 20), &parent);
    const auto second = loadedRadio("{}", QSize(100, 20), &parent);
    // Placed below the first button, which ends at y = 20, so the two do not overlap.
    second->move(0, 30);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    first->setChecked(true);

    QTest::mouseClick(second.get(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QVERIFY(second->isChecked());
    QVERIFY(!first->isChecked());
    // Releasing on the checked one of the set leaves it checked.
    QTest::mouseClick(second.get(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QVERIFY(second->isChecked());
    QVERIFY(!first->isChecked());
}

void tst_VelQRadioButton::builtinMarks()
{
    // Code 4 replaces the white checked skins, which would otherwise cover the marker colour that
    // the expected image has behind the glyph. The unchecked skins are off already.
    const auto radio = loadedRadio(R"({"style":[["emptyRect",0,4]],"attr":{"iconPath":"IDB_UNSELECT","siconPath":"IDB_SELECTED"}})");
    // The 16 x 16 glyph sits at the left edge and at y = (20 - 16) / 2 = 2.
    QCOMPARE(render(radio.get()).copy(0, 2, 16, 16), glyphOverMarker("IDB_UNSELECT"));
    radio->setChecked(true);
    QCOMPARE(render(radio.get()).copy(0, 2, 16, 16), glyphOverMarker("IDB_SELECTED"));
    // If both glyphs looked alike, the two comparisons above could not show that checking the
    // button changes its mark.
    QVERIFY(glyphOverMarker("IDB_SELECTED") != glyphOverMarker("IDB_UNSELECT"));
}

void tst_VelQRadioButton::textLeavesRoomForMark_data()
{
    QTest::addColumn<QByteArray>("attr");
    QTest::addColumn<int>("shift");
    // The shift is the width of the mark plus a gap of 2: 10 + 2 = 12 for the image files and 16 +
    // 2 = 18 for the ring. If no mark is drawn, the gap goes too.
    QTest::newRow("mark at the left") << QByteArray(R"({"iconPath":"mark.png"})") << 12;
    // The text moves by the same 12 pixels even when the mark stands at the other end.
    QTest::newRow("mark at the right") << QByteArray(R"({"iconPath":"mark.png","iconHor":2})") << 12;
    QTest::newRow("built-in ring") << QByteArray(R"({"iconPath":"IDB_UNSELECT"})") << 18;
    QTest::newRow("no mark image found") << QByteArray(R"({"iconPath":"nowhere.png"})") << 0;
    QTest::newRow("marks hidden") << QByteArray(R"({"iconPath":"mark.png","showIcon":false})") << 0;
}

void tst_VelQRadioButton::textLeavesRoomForMark()
{
    QFETCH(QByteArray, attr);
    QFETCH(int, shift);
    const auto reference = loadedRadio(R"({"style":[["black",0,8]],"attr":{"text":"H"}})");
    const QRect plain = nearBounds(render(reference.get()), kBlack);
    QVERIFY(!plain.isNull());
    // Confirms that the reference text starts at the left border, so the shift is measured from
    // there.
    QCOMPARE(plain.left() < 4, true);

    QByteArray node = R"({"style":[["black",0,8]],"attr":)" + attr + "}";
    const auto radio = loadedRadio(node);
    // The attr of the rows holds no text, so the letter is set after loading.
    radio->setText(QStringLiteral("H"));
    QCOMPARE(nearBounds(render(radio.get()), kBlack), plain.translated(shift, 0));
}

void tst_VelQRadioButton::hoverMark()
{
    const auto radio = loadedRadio(R"({"attr":{"iconPath":"mark.png","hotIconPath":"hot.png","siconPath":"mark.png"}})");
    // Centred vertically: (20 - 10) / 2 = 5.
    QCOMPARE(colorBounds(render(radio.get()), kRed), QRect(0, 5, 10, 10));
    sendEvent(radio.get(), QEvent::Enter);
    QCOMPARE(colorBounds(render(radio.get()), kBlue), QRect(0, 5, 10, 10));
    // Checked and hovered without a checked hover mark: the checked mark.
    radio->setChecked(true);
    // The pointer is still inside, yet the blue mark is gone: hotIconPath belongs to the unchecked
    // state and does not stand in for a missing checked hover mark.
    QCOMPARE(colorBounds(render(radio.get()), kRed), QRect(0, 5, 10, 10));
}

void tst_VelQRadioButton::backgroundsByCheckedState()
{
    const auto plain = loadedRadio(R"({"attr":{"text":""}})");
    // Unchecked, with no text and no style, the button paints nothing, so the bounds are a null
    // rectangle.
    QCOMPARE(inkBounds(render(plain.get())), QRect());
    plain->setChecked(true);
    QCOMPARE(colorBounds(render(plain.get()), 0xFFFFFFFF), QRect(0, 0, 100, 20));

    const auto styled = loadedRadio(R"({"style":[["A",0,0],["B",0,1],["C",0,4]]})");
    QCOMPARE(render(styled.get()).pixel(50, 10), 0xFF0000AA);
    sendEvent(styled.get(), QEvent::Enter);
    QCOMPARE(render(styled.get()).pixel(50, 10), 0xFF0000BB);
    styled->setChecked(true);
    // Still hovered, but checked: code 4 had put C into all four checked skins, so the unchecked
    // hover skin B no longer counts.
    QCOMPARE(render(styled.get()).pixel(50, 10), 0xFF0000CC);
}

void tst_VelQRadioButton::disabledPaintsDisabledRecords()
{
    const auto radio = loadedRadio(R"({"style":[["A",0,0],["D",0,3],["black",0,8],["red",0,9]],"attr":{"text":"MM"}})");
    radio->setEnabled(false);
    QImage image = render(radio.get());
    // x = 90 is well to the right of the short left-aligned text, so this pixel shows the
    // background alone.
    QCOMPARE(image.pixel(90, 10), 0xFF0000DD);
    QVERIFY(countNear(image, kBlack) > 5);
    radio->setChecked(true);
    image = render(radio.get());
    // Only unchecked skins were styled, so the disabled checked background is the built-in white.
    QCOMPARE(image.pixel(90, 10), 0xFFFFFFFF);
    // The text follows the checked state even while disabled: black from code 8 before, red from
    // code 9 now.
    QVERIFY(countNear(image, kRed) > 5);
    QCOMPARE(countNear(image, kBlack), 0);
}

QTEST_MAIN(tst_VelQRadioButton)
#include "tst_velqradiobutton.moc"
