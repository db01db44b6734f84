/*
 * Drives the check box control from JSON nodes and checks it in two ways: by reading the style
 * slots, image names and text offset it resolved, and by rendering it over the marker colour and
 * examining pixels. One-time setup loads the styles the nodes name, creates the built-in glyphs
 * and makes a temporary directory current, so that relative image names find the files written
 * there. The style registry and the current directory are process-wide, and the cases depend on
 * that setup having run. Cases about state send synthetic enter and leave events or set the check
 * state directly, then render again.
 */
#include "basiccontroltest.h"

#include "controls/basic/velqcheckbox.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace VelQtLib;
using namespace BasicTest;

namespace {

// Opaque, since QImage::pixel reports alpha too. The same two colours fill the image files and
// colour the boldRed and boldBlue text styles.
const QRgb kRed = 0xFFFF0000;
const QRgb kBlue = 0xFF0000FF;

// Gives the caller an unparented, unshown box that is sized before its node is loaded. The default
// height of 20 fixes the numbers used below: a 16 pixel glyph is centred at y = (20 - 16) / 2 = 2,
// a 10 pixel image at y = 5.
std::unique_ptr<VelQCheckBox> loadedBox(const QByteArray &node, const QSize &size = QSize(100, 20))
{
    auto box = std::make_unique<VelQCheckBox>();
    box->resize(size);
    box->loadFromJson(parse(node));
    return box;
}

} // namespace

// Qt Test runs initTestCase() once before the other slots and feeds each row of a slot ending in
// _data to the slot of the same name without that ending.
class tst_VelQCheckBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void styleSlots_data();
    void styleSlots();
    void defaultLook();
    void textOffset_data();
    void textOffset();
    void iconNames_data();
    void iconNames();
    void hoverPaintsHoverImage();
    void attrAbsentKeepsValues();
    void skinsByStateAndCheck();
    void textStyleFollowsCheck();
    void disabledShowsNoBox();
    void gridSetters();
    void drawIntoOtherRectangle();
    void clickAnywhereToggles_data();
    void clickAnywhereToggles();

private:
    // A member, because the directory is deleted with this object and the image files must outlast
    // setup.
    QTemporaryDir m_dir;
};

void tst_VelQCheckBox::initTestCase()
{
    // The glyph comparisons need these: glyphOverMarker() returns the bare marker image for a name
    // it cannot find.
    VelQResourceManager::instance()->createBuiltinGlyphs();
    // Bold, so that glyph stems reach their full colour.
    loadCommonStyles(R"([{"type":2, "name":"boldRed", "clr":"ff0000", "size":16, "bold":true},
                         {"type":2, "name":"boldBlue", "clr":"0000ff", "size":16, "bold":true}])");
    QVERIFY(m_dir.isValid());
    // Names such as box.png are relative, so this directory decides which file they mean. It
    // starts empty, which keeps nowhere.png missing.
    QVERIFY(QDir::setCurrent(m_dir.path()));
    // 10 pixels wide, unlike the 16 pixel built-in glyphs, so a text offset tells which image was
    // measured.
    QVERIFY(blank(QSize(10, 10), kRed).save("box.png"));
    QVERIFY(blank(QSize(10, 10), kBlue).save("hot.png"));
}

// The last number of a style entry picks the slot. 0 fills all four unchecked skins and 4 all four
// checked ones; 1 to 3 and 5 to 7 set a single state, 8 and 9 the two texts. Entries apply in
// order and later ones win: A at 0 then B at 1 gives A B A A, while the reverse order gives A A A
// A.
void tst_VelQCheckBox::styleSlots_data()
{
    QTest::addColumn<QByteArray>("styles");
    // Unchecked skins 0-3, checked skins 0-3, unchecked text, checked text.
    QTest::addColumn<QStringList>("expected");

    using namespace Named;
    const QString &o = off;

    QTest::newRow("no entries") << QByteArray("[]") << QStringList{o, o, o, o, o, o, o, o, none, none};
    QTest::newRow("unchecked fan-out then hover") << QByteArray(R"([["A",0,0],["B",0,1]])")
                                                  << QStringList{a, b, a, a, o, o, o, o, none, none};
    QTest::newRow("fan-out after hover overwrites") << QByteArray(R"([["B",0,1],["A",0,0]])")
                                                    << QStringList{a, a, a, a, o, o, o, o, none, none};
    QTest::newRow("checked fan-out then pressed") << QByteArray(R"([["A",0,4],["C",0,6]])")
                                                  << QStringList{o, o, o, o, a, a, c, a, none, none};
    QTest::newRow("single checked states") << QByteArray(R"([["B",0,5],["C",0,7]])")
                                           << QStringList{o, o, o, o, o, b, o, c, none, none};
    QTest::newRow("texts") << QByteArray(R"([["tA",0,8],["tB",0,9]])") << QStringList{o, o, o, o, o, o, o, o, ta, tb};
    QTest::newRow("checked text alone") << QByteArray(R"([["tB",0,9]])") << QStringList{o, o, o, o, o, o, o, o, none, tb};
    // The name "empty" switches a slot off again, here the disabled one, after the fan-out had
    // filled it.
    QTest::newRow("empty after a style") << QByteArray(R"([["A",0,0],["empty",0,3]])")
                                         << QStringList{a, a, a, o, o, o, o, o, none, none};
    // Code 10 is past the last slot and "nope" names no style; both entries are skipped without
    // disturbing the rest.
    QTest::newRow("unknown code and name") << QByteArray(R"([["A",0,10],["nope",0,0]])")
                                           << QStringList{o, o, o, o, o, o, o, o, none, none};
}

void tst_VelQCheckBox::styleSlots()
{
    QFETCH(QByteArray, styles);
    QFETCH(QStringList, expected);
    const auto box = loadedBox(R"({"style":)" + styles + "}");
    const VelQCheckBoxImpl *d = box->d();
    // Four unchecked skins, four checked skins and two texts make ten strings, in the same order
    // as the expected column.
    QStringList actual;
    describeAll(actual, d->uncheckedSkins);
    describeAll(actual, d->checkedSkins);
    actual << describe(d->uncheckedText) << describe(d->checkedText);
    QCOMPARE(actual, expected);
}

void tst_VelQCheckBox::defaultLook()
{
    VelQCheckBox box;
    box.setText(QStringLiteral("Text"));
    box.resize(100, 20);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    QImage image = render(&box);
    // The grey box at the left edge, vertically centred; no background.
    QCOMPARE(image.copy(0, 2, 16, 16), glyphOverMarker("IDB_UNCHECK"));
    // A point near the top right corner, clear of the glyph, where a background fill would replace
    // the marker.
    QCOMPARE(image.pixel(90, 1), kMarker);
    QCOMPARE(box.d()->textLeft(), 16);
    // Scans from x = 16, where the glyph ends, so the box itself is not taken for text.
    const QRect text = inkBounds(image, kMarker, QRect(16, 0, 84, 20));
    QVERIFY(!text.isNull());
    QVERIFY(text.left() < 20);

    QSignalSpy toggled(&box, &QAbstractButton::toggled);
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
    QCOMPARE(toggled.count(), 1);
    QVERIFY(box.isChecked());
    image = render(&box);
    QCOMPARE(image.copy(0, 2, 16, 16), glyphOverMarker("IDB_CHECKED"));
}

void tst_VelQCheckBox::textOffset_data()
{
    QTest::addColumn<QByteArray>("attr");
    QTest::addColumn<int>("textLeft");
    QTest::newRow("built-in box") << QByteArray("{}") << 16;
    QTest::newRow("own image plus iconX") << QByteArray(R"({"iconPath":"box.png","iconX":4})") << 14;
    QTest::newRow("box at the right") << QByteArray(R"({"iconHor":2})") << 0;
    QTest::newRow("box hidden") << QByteArray(R"({"showIcon":false})") << 0;
    QTest::newRow("missing image") << QByteArray(R"({"iconPath":"nowhere.png"})") << 0;
    QTest::newRow("no image name") << QByteArray(R"({"iconPath":""})") << 0;
}

void tst_VelQCheckBox::textOffset()
{
    QFETCH(QByteArray, attr);
    QFETCH(int, textLeft);
    // Both text slots are black, so the same colour search finds the text before and after
    // checking.
    const QByteArray black = R"("style":[["black",0,8],["black",0,9]])";
    const auto box = loadedBox("{" + black + R"(,"attr":)" + attr + "}");
    box->setText(QStringLiteral("H"));
    QCOMPARE(box->d()->textLeft(), textLeft);

    // The black text is painted at that offset, checked or not (the
    // unchecked image is measured in every state).
    const auto reference = loadedBox("{" + black + R"(,"attr":{"showIcon":false,"text":"H"}})");
    const QRect plain = nearBounds(render(reference.get()), 0xFF000000);
    QVERIFY(!plain.isNull());
    QCOMPARE(nearBounds(render(box.get()), 0xFF000000), plain.translated(textLeft, 0));
    // Where the text starts at 0 the checked image lies over it.
    if (textLeft == 0)
        return;
    // The box.png row replaces just the unchecked image, yet its text must stay at 14 once
    // checked.
    box->setChecked(true);
    QCOMPARE(nearBounds(render(box.get()), 0xFF000000), plain.translated(textLeft, 0));
}

// Normal and hover images have separate names for each check state. An absent hover key leaves the
// built-in hover image, while a key present but empty copies the normal image given beside it.
void tst_VelQCheckBox::iconNames_data()
{
    QTest::addColumn<QByteArray>("attr");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("expected");

    QTest::newRow("built-in unchecked") << QByteArray("{}") << int(StateNormal) << false << "IDB_UNCHECK";
    QTest::newRow("built-in checked, pressed") << QByteArray("{}") << int(StatePressed) << true << "IDB_CHECKED";
    QTest::newRow("iconPath alone keeps built-in hover")
        << QByteArray(R"({"iconPath":"box.png"})") << int(StateHover) << false << "IDB_UNCHECK";
    QTest::newRow("empty hotIconPath copies iconPath")
        << QByteArray(R"({"iconPath":"box.png","hotIconPath":""})") << int(StateHover) << false << "box.png";
    QTest::newRow("empty sHotIconPath copies siconPath")
        << QByteArray(R"({"siconPath":"box.png","sHotIconPath":""})") << int(StateHover) << true << "box.png";
    QTest::newRow("own hover image") << QByteArray(R"({"hotIconPath":"hot.png"})") << int(StateHover) << false
                                     << "hot.png";
    QTest::newRow("pressed uses the normal image") << QByteArray(R"({"iconPath":"box.png","hotIconPath":"hot.png"})")
                                                   << int(StatePressed) << false << "box.png";
    // An empty name means no image is drawn; disabledShowsNoBox() checks the same rule in pixels.
    QTest::newRow("disabled has none") << QByteArray(R"({"iconPath":"box.png"})") << int(StateDisabled) << false << "";
    QTest::newRow("disabled checked has none") << QByteArray("{}") << int(StateDisabled) << true << "";
}

void tst_VelQCheckBox::iconNames()
{
    QFETCH(QByteArray, attr);
    QFETCH(int, state);
    QFETCH(bool, checked);
    QFETCH(QString, expected);
    const auto box = loadedBox(R"({"attr":)" + attr + "}");
    // The table carries the state as a plain int, hence the cast back to the enum.
    QCOMPARE(box->d()->iconFor(VelQControlState(state), checked), expected);
}

void tst_VelQCheckBox::hoverPaintsHoverImage()
{
    const auto box = loadedBox(R"({"attr":{"iconPath":"box.png","hotIconPath":"hot.png"}})");
    QCOMPARE(colorBounds(render(box.get()), kRed), QRect(0, 5, 10, 10));
    // Sent straight to the widget, so hovering needs neither a shown window nor the real cursor.
    sendEvent(box.get(), QEvent::Enter);
    QCOMPARE(colorBounds(render(box.get()), kBlue), QRect(0, 5, 10, 10));
    sendEvent(box.get(), QEvent::Leave);
    // A null rectangle means no blue pixel is left: the hover image is gone.
    QCOMPARE(colorBounds(render(box.get()), kBlue), QRect());
}

// A node without "attr" changes nothing. A node with "attr" updates the keys it has and keeps the
// others, except the text, which becomes empty when its key is absent.
void tst_VelQCheckBox::attrAbsentKeepsValues()
{
    const auto box = loadedBox(R"({"attr":{"text":"Old","iconPath":"box.png","iconHor":1,"showText":false}})");
    box->loadFromJson(parse("{}"));
    QCOMPARE(box->text(), QStringLiteral("Old"));
    box->loadFromJson(parse(R"({"attr":{"iconY":3}})"));
    const VelQCheckBoxImpl *d = box->d();
    QCOMPARE(box->text(), QString());
    QCOMPARE(d->iconPath, QStringLiteral("box.png"));
    QCOMPARE(d->iconPlacement.hor, 1);
    // No node set this one, so 1 is the default, the vertical centring that the other cases
    // measure.
    QCOMPARE(d->iconPlacement.ver, 1);
    QCOMPARE(d->iconPlacement.y, 3);
    QVERIFY(!d->showText);
    QVERIFY(d->showIcon);
}

void tst_VelQCheckBox::skinsByStateAndCheck()
{
    const auto box = loadedBox(R"({"style":[["A",0,0],["B",0,1],["C",0,4],["D",0,5]],"attr":{"showIcon":false}})");
    // Renders anew on each call. With no image and no text, the middle pixel shows nothing but the
    // skin of the current state.
    const auto at = [&box] { return render(box.get()).pixel(50, 10); };
    QCOMPARE(at(), 0xFF0000AA);
    sendEvent(box.get(), QEvent::Enter);
    QCOMPARE(at(), 0xFF0000BB);
    // The pointer is still inside, so this moves from unchecked hover (B) to checked hover (D),
    // not to checked normal (C).
    box->setChecked(true);
    QCOMPARE(at(), 0xFF0000DD);
    sendEvent(box.get(), QEvent::Leave);
    QCOMPARE(at(), 0xFF0000CC);
}

void tst_VelQCheckBox::textStyleFollowsCheck()
{
    // Unchecked text red, checked text blue, in every visual state.
    const auto box = loadedBox(R"({"style":[["boldRed",0,8],["boldBlue",0,9]],"attr":{"text":"HHH"}})", QSize(100, 24));
    // Smoothed glyph edges blend with the marker, so it asks for more than ten pixels near the
    // wanted colour and none near the other.
    const auto textIs = [&box](QRgb shown, QRgb hidden) {
        const QImage image = render(box.get());
        return countNear(image, shown) > 10 && countNear(image, hidden) == 0;
    };
    QVERIFY(textIs(kRed, kBlue));
    box->setChecked(true);
    QVERIFY(textIs(kBlue, kRed));
    sendEvent(box.get(), QEvent::Enter);
    QVERIFY(textIs(kBlue, kRed));
    box->setChecked(false);
    QVERIFY(textIs(kRed, kBlue));
    sendEvent(box.get(), QEvent::Leave);
    box->setChecked(true);
    // Being disabled removes the box image but does not change which text colour applies.
    box->setEnabled(false);
    QVERIFY(textIs(kBlue, kRed));
}

void tst_VelQCheckBox::disabledShowsNoBox()
{
    const auto box = loadedBox(R"({"style":[["A",0,0],["D",0,3],["black",0,8]],"attr":{"text":"H"}})");
    box->setEnabled(false);
    const QImage image = render(box.get());
    // The disabled skin everywhere in the box area: no image over it.
    QCOMPARE(inkBounds(image, 0xFF0000DD, QRect(0, 0, 16, 20)), QRect());
    QVERIFY(!inkBounds(image, 0xFF0000DD, QRect(16, 0, 84, 20)).isNull());
}

// The skin setters take 0 to 3 for one state and 4 for all four, unlike the style codes, where 0
// is the fan-out for the unchecked skins.
void tst_VelQCheckBox::gridSetters()
{
    const auto box = loadedBox(R"({"style":[["A",0,0],["C",0,4],["black",0,8]],"attr":{"text":"H"}})");
    VelQSkinStyle off;
    off.enabled = false;
    box->setUncheckedSkin(4, off);
    box->setCheckedSkin(4, off);
    // Out-of-range indices change nothing.
    VelQSkinStyle red;
    red.fill.color = QColor(kRed);
    box->setUncheckedSkin(5, red);
    box->setCheckedSkin(-1, red);
    QImage image = render(box.get());
    // The marker showing through proves two things: index 4 switched off the normal skin, and
    // index 5 did not paint it red.
    QCOMPARE(image.pixel(90, 1), kMarker);
    QCOMPARE(image.copy(0, 2, 16, 16), glyphOverMarker("IDB_UNCHECK"));
    QVERIFY(!inkBounds(image, kMarker, QRect(16, 0, 84, 20)).isNull());

    box->setShowText(false);
    QVERIFY(inkBounds(render(box.get()), kMarker, QRect(16, 0, 84, 20)).isNull());

    // Index 2 is the pressed skin, so its neighbour stays off. It does not show in the normal
    // state either, which leaves the image as the sole red area measured below.
    box->setUncheckedSkin(2, red);
    QCOMPARE(describe(box->d()->uncheckedSkins[2]), QColor(kRed).name(QColor::HexArgb));
    QCOMPARE(describe(box->d()->uncheckedSkins[1]), QStringLiteral("off"));

    QVERIFY(box->setIconPath(QStringLiteral("box.png")));
    QVERIFY(box->setCheckedIconPath(QStringLiteral("hot.png")));
    QCOMPARE(colorBounds(render(box.get()), kRed), QRect(0, 5, 10, 10));
    box->setChecked(true);
    QCOMPARE(colorBounds(render(box.get()), kBlue), QRect(0, 5, 10, 10));
}

void tst_VelQCheckBox::drawIntoOtherRectangle()
{
    // The grid draws a hidden box into cells: image and text follow the
    // rectangle, not the box's own position.
    const auto box = loadedBox(R"({"style":[["black",0,8]],"attr":{"text":"H"}})", QSize(60, 20));
    QImage image = blank(QSize(200, 100));
    {
        QPainter painter(&image);
        box->d()->draw(&painter, QRect(40, 30, 60, 20));
    }
    // The cell starts at (40, 30), so the glyph lands at y = 30 + 2 = 32 and the text area begins
    // at x = 40 + 16 = 56.
    QCOMPARE(image.copy(40, 32, 16, 16), glyphOverMarker("IDB_UNCHECK"));
    // Scans well beyond the cell, so text spilling above, below or to its right fails the
    // containment check.
    const QRect text = inkBounds(image, kMarker, QRect(56, 0, 144, 100));
    QVERIFY(!text.isNull());
    QVERIFY(QRect(56, 30, 44, 20).contains(text));
}

// The points avoid the usual indicator place at the left. A glyph at the right of a 100 pixel box
// covers x 84 to 99, so 92 hits it; x = 20 is inside the 24 pixel image but past a 16 pixel one.
void tst_VelQCheckBox::clickAnywhereToggles_data()
{
    QTest::addColumn<QByteArray>("attr");
    QTest::addColumn<QPoint>("pos");
    QTest::newRow("box at the right, on the box") << QByteArray(R"({"iconHor":2})") << QPoint(92, 10);
    QTest::newRow("large own image, no text") << QByteArray(R"({"iconPath":"big.png"})") << QPoint(20, 17);
    QTest::newRow("far right of the text") << QByteArray(R"({"text":"H"})") << QPoint(95, 2);
}

void tst_VelQCheckBox::clickAnywhereToggles()
{
    // The painted box and text go where the style says, not where the
    // platform style would put its indicator, so the whole box is the target.
    QFETCH(QByteArray, attr);
    QFETCH(QPoint, pos);
    // Written before the box is loaded, so the name resolves whenever the control looks it up.
    QVERIFY(blank(QSize(24, 24), kRed).save("big.png"));
    const auto box = loadedBox(R"({"attr":)" + attr + "}", QSize(100, 24));
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QSignalSpy clicked(box.get(), &QAbstractButton::clicked);
    QTest::mouseClick(box.get(), Qt::LeftButton, Qt::NoModifier, pos);
    QCOMPARE(clicked.count(), 1);
    QVERIFY(box->isChecked());
}

// Supplies main() with the application object that widgets require. The moc file is included
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_VelQCheckBox)
#include "tst_velqcheckbox.moc"
