/*
 * Checks how a push button reads its JSON document, and what it then paints and emits. Most tests
 * build a button through one helper, which sizes it and feeds it a document, and then look at the
 * records behind d() or at pixels of a rendered image. Hover comes from Enter and Leave events
 * sent by hand, presses from QTest's mouse functions. The style table and the working directory
 * are shared by all tests: both are set once before the first, and the one test that replaces the
 * styles loads the common ones again at its end.
 */
#include "basiccontroltest.h"

#include "controls/basic/velqpushbutton.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace VelQtLib;
using namespace BasicTest;

namespace {

const QRgb kRed = 0xFFFF0000;
const QRgb kBlue = 0xFF0000FF;

// The button has no parent, so the unique_ptr alone owns it. The default size of 40 x 20 is what
// the fixed pixel positions below count on, such as (20, 10) for the centre.
std::unique_ptr<VelQPushButton> loadedButton(const QByteArray &node, const QSize &size = QSize(40, 20))
{
    auto button = std::make_unique<VelQPushButton>();
    button->resize(size);
    button->loadFromJson(parse(node));
    return button;
}

// Building a QColor from a QRgb drops the alpha, so comparisons with the result are about red,
// green and blue only.
QColor centre(QWidget *widget)
{
    return QColor(render(widget).pixel(widget->width() / 2, widget->height() / 2));
}

} // namespace

// A slot with a partner ending in _data runs once for each row that the partner adds; the others
// run once.
class tst_VelQPushButton : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void styleSlots_data();
    void styleSlots();
    void attrKeys_data();
    void attrKeys();
    void builtinLook();
    void paintsByState();
    void disabledPaintsLastRecords();
    void icon_data();
    void icon();
    void iconPlacedFromRight();
    void textOffsetsAndShowText();
    void elidedTextFollowsChanges();
    void clicksStayQts();

private:
    // A member, so that the directory outlives every test; its destructor removes it with the icon
    // files.
    QTemporaryDir m_dir;
};

void tst_VelQPushButton::initTestCase()
{
    loadCommonStyles();
    // Images come from the working directory when no package holds them.
    QVERIFY(m_dir.isValid());
    // The icon paths in the documents are relative, so they are found only while this is the
    // current directory. It has to be set before the two files are saved, or they would land
    // wherever the test was started.
    QVERIFY(QDir::setCurrent(m_dir.path()));
    QVERIFY(blank(QSize(8, 8), kRed).save("icon.png"));
    QVERIFY(blank(QSize(8, 8), kBlue).save("hot.png"));
}

// Each row is a list of style entries and the eight records it must leave behind. An entry's third
// value picks the record: 0 to 3 are skins and 4 to 7 texts, in the order normal, hover, pressed,
// disabled. Codes 0 and 4 write all four records of their half, the others just one. Entries apply
// in sequence, so a later one wins.
void tst_VelQPushButton::styleSlots_data()
{
    QTest::addColumn<QByteArray>("styles");
    // Skins of the four states, then texts of the four states.
    QTest::addColumn<QStringList>("expected");

    // Built-in skin colours for normal, hover and disabled. Pressed looks like normal, hence n, h,
    // n, w for an untouched button.
    const QString n = QStringLiteral("#fff5f5f5");
    const QString h = QStringLiteral("#ffedfbff");
    const QString w = QStringLiteral("#ffffffff");
    using namespace Named;

    QTest::newRow("no entries") << QByteArray("[]") << QStringList{n, h, n, w, none, none, none, none};
    QTest::newRow("code 0 fans out") << QByteArray(R"([["A",0,0]])") << QStringList{a, a, a, a, none, none, none, none};
    QTest::newRow("refinement after fan-out") << QByteArray(R"([["A",0,0],["B",0,1]])")
                                              << QStringList{a, b, a, a, none, none, none, none};
    // The same two entries the other way round: the fan-out comes last and wipes the hover skin,
    // so no trace of B is left.
    QTest::newRow("fan-out after refinement overwrites") << QByteArray(R"([["B",0,1],["A",0,0]])")
                                                         << QStringList{a, a, a, a, none, none, none, none};
    QTest::newRow("single states") << QByteArray(R"([["B",0,2],["C",0,3]])")
                                   << QStringList{n, h, b, c, none, none, none, none};
    QTest::newRow("name only is code 0") << QByteArray(R"([["A"]])") << QStringList{a, a, a, a, none, none, none, none};
    QTest::newRow("unknown name keeps built-in") << QByteArray(R"([["nope",0,0]])")
                                                 << QStringList{n, h, n, w, none, none, none, none};
    // 8 is the first code past the last text slot, so neither a skin name nor a text name may
    // write anything.
    QTest::newRow("code outside the table") << QByteArray(R"([["A",0,8],["tA",0,8]])")
                                            << QStringList{n, h, n, w, none, none, none, none};
    QTest::newRow("text name in a skin slot") << QByteArray(R"([["tA",0,0]])")
                                              << QStringList{n, h, n, w, none, none, none, none};
    // Unlike an unknown name, empty does change the record: hover is off while the other three
    // keep A.
    QTest::newRow("empty switches a surface off") << QByteArray(R"([["A",0,0],["empty",0,1]])")
                                                  << QStringList{a, QStringLiteral("off"), a, a, none, none, none, none};
    // Code 4 sets tA for all four texts, then code 6 replaces the third: ta, ta, tb, ta. The skins
    // stay built in, as the two halves do not affect each other.
    QTest::newRow("text fan-out and refinement") << QByteArray(R"([["tA",0,4],["tB",0,6]])")
                                                 << QStringList{n, h, n, w, ta, ta, tb, ta};
    QTest::newRow("text single states") << QByteArray(R"([["tA",0,5],["tB",0,7]])")
                                        << QStringList{n, h, n, w, none, ta, none, tb};
}

void tst_VelQPushButton::styleSlots()
{
    QFETCH(QByteArray, styles);
    QFETCH(QStringList, expected);
    const auto button = loadedButton(R"({"style":)" + styles + "}");
    QStringList actual;
    describeAll(actual, button->d()->skins);
    describeAll(actual, button->d()->texts);
    QCOMPARE(actual, expected);
}

// Each node is loaded over a button that already has values. That brings out two treatments of a
// missing key: the text is cleared as soon as attr is there, while the icon path stays.
void tst_VelQPushButton::attrKeys_data()
{
    QTest::addColumn<QByteArray>("node");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("iconPath");
    QTest::addColumn<bool>("hasIcon");
    // The rectangle merely carries four numbers; its width and height stand for txtX and txtY.
    QTest::addColumn<QRect>("placementAndOffsets"); // iconX, iconY, txtX, txtY

    // Every button first gets "Old" as text and "first.png" as icon.
    QTest::newRow("no attr keeps everything") << QByteArray("{}") << "Old" << "first.png" << true << QRect(0, 0, 0, 0);
    QTest::newRow("attr without text clears it") << QByteArray(R"({"attr":{}})") << "" << "first.png" << true
                                                 << QRect(0, 0, 0, 0);
    QTest::newRow("all keys") << QByteArray(R"({"attr":{"text":"T","iconPath":"i.png","hasIcon":false,
                                  "iconX":3,"iconY":4,"txtX":5,"txtY":6}})")
                              << "T" << "i.png" << false << QRect(3, 4, 5, 6);
    // C4 E3 BA C3 are two GBK characters of two bytes each. The literal is not a raw string
    // because a raw one would keep the escapes as text.
    QTest::newRow("text is GBK") << QByteArray("{\"attr\":{\"text\":\"\xC4\xE3\xBA\xC3\"}}") << QString::fromUtf8("你好")
                                 << "first.png" << true << QRect(0, 0, 0, 0);
    QTest::newRow("wrong kinds read as absent") << QByteArray(R"({"attr":{"text":7,"iconPath":[1],"iconX":"x"}})")
                                                << "" << "first.png" << true << QRect(0, 0, 0, 0);
}

void tst_VelQPushButton::attrKeys()
{
    QFETCH(QByteArray, node);
    QFETCH(QString, text);
    QFETCH(QString, iconPath);
    QFETCH(bool, hasIcon);
    QFETCH(QRect, placementAndOffsets);

    const auto button = loadedButton(R"({"attr":{"text":"Old","iconPath":"first.png"}})");
    // The second load goes to the same object; on a fresh one a kept value could not be told from
    // a default.
    button->loadFromJson(parse(node));
    const VelQPushButtonImpl *d = button->d();
    QCOMPARE(button->text(), text);
    QCOMPARE(d->iconPath, iconPath);
    QCOMPARE(d->hasIcon, hasIcon);
    QCOMPARE(QRect(d->iconPlacement.x, d->iconPlacement.y, d->txtX, d->txtY), placementAndOffsets);
    // Alignment codes absent from every row stay centred.
    QCOMPARE(d->iconPlacement.hor, 1);
    QCOMPARE(d->iconPlacement.ver, 1);
}

void tst_VelQPushButton::builtinLook()
{
    VelQPushButton button;
    button.resize(40, 20);
    QVERIFY(button.testAttribute(Qt::WA_MouseTracking));
    QImage image = render(&button);
    // (20, 10) lies in the fill; (0, 0) and (39, 19) are opposite corners, so the border is seen
    // at both ends.
    QCOMPARE(image.pixel(20, 10), 0xFFF5F5F5);
    QCOMPARE(image.pixel(0, 0), 0xFFCCCCCC);
    QCOMPARE(image.pixel(39, 19), 0xFFCCCCCC);

    sendEvent(&button, QEvent::Enter);
    image = render(&button);
    QCOMPARE(image.pixel(20, 10), 0xFFEDFBFF);
    QCOMPARE(image.pixel(0, 10), 0xFFCCCCCC);

    // The button is still hovered here, so this also shows that disabled outranks hover. The
    // corner turns white too, with no grey border left.
    button.setEnabled(false);
    image = render(&button);
    QCOMPARE(image.pixel(20, 10), 0xFFFFFFFF);
    QCOMPARE(image.pixel(0, 0), 0xFFFFFFFF);
}

void tst_VelQPushButton::paintsByState()
{
    // A has to come first: code 0 writes all four skins, and B, C and D then replace hover,
    // pressed and disabled. Each style has its own shade at the centre, from aa to dd, which tells
    // the state that was painted.
    const auto button = loadedButton(R"({"style":[["A",0,0],["B",0,1],["C",0,2],["D",0,3]]})");
    button->show();
    QVERIFY(QTest::qWaitForWindowExposed(button.get()));

    QCOMPARE(centre(button.get()), QColor(0, 0, 0xaa));
    sendEvent(button.get(), QEvent::Enter);
    QCOMPARE(centre(button.get()), QColor(0, 0, 0xbb));
    QTest::mousePress(button.get(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    QCOMPARE(centre(button.get()), QColor(0, 0, 0xcc));
    // The release goes back to normal, not hover, until the pointer re-enters.
    QTest::mouseRelease(button.get(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    QCOMPARE(centre(button.get()), QColor(0, 0, 0xaa));
    sendEvent(button.get(), QEvent::Leave);
    QCOMPARE(centre(button.get()), QColor(0, 0, 0xaa));
    button->setEnabled(false);
    QCOMPARE(centre(button.get()), QColor(0, 0, 0xdd));
    // Enabling again shows the normal look on the next paint, with no event.
    button->setEnabled(true);
    QCOMPARE(centre(button.get()), QColor(0, 0, 0xaa));
}

void tst_VelQPushButton::disabledPaintsLastRecords()
{
    // The blue text style fans out to all four states and red then replaces the disabled one. Each
    // colour must be there in one state and absent in the other, so painting both records would
    // fail.
    const auto button = loadedButton(R"({"style":[["emptyRect",0,0],["blue",0,4],["red",0,7]],
                                         "attr":{"text":"MMMM"}})", QSize(80, 30));
    // More than 10 pixels is enough to tell that text was drawn; the exact count depends on the
    // font.
    QVERIFY(countNear(render(button.get()), kBlue) > 10);
    QCOMPARE(countNear(render(button.get()), kRed), 0);
    button->setEnabled(false);
    const QImage image = render(button.get());
    QVERIFY(countNear(image, kRed) > 10);
    QCOMPARE(countNear(image, kBlue), 0);
}

// An 8 x 8 icon centred in 40 x 20 covers x 16 to 23 and y 6 to 13. Pixel (20, 10), read for every
// row, therefore shows the icon if one is painted and the skin if not.
void tst_VelQPushButton::icon_data()
{
    QTest::addColumn<QByteArray>("attr");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<QRgb>("expected");

    const QRgb skin = 0xFFF5F5F5;
    QTest::newRow("icon") << QByteArray(R"({"iconPath":"icon.png","hotIconPath":"hot.png"})") << false << kRed;
    QTest::newRow("hover icon") << QByteArray(R"({"iconPath":"icon.png","hotIconPath":"hot.png"})") << true << kBlue;
    QTest::newRow("icon without hover icon, hovered") << QByteArray(R"({"iconPath":"icon.png"})") << true << kRed;
    // The fallback works one way only: a hovered button without a hover icon shows the normal one,
    // but a normal button does not borrow the hover icon.
    QTest::newRow("hover icon only, not hovered") << QByteArray(R"({"hotIconPath":"hot.png"})") << false << skin;
    QTest::newRow("hover icon only, hovered") << QByteArray(R"({"hotIconPath":"hot.png"})") << true << kBlue;
    QTest::newRow("hasIcon false") << QByteArray(R"({"hasIcon":false,"iconPath":"icon.png"})") << false << skin;
    QTest::newRow("missing image") << QByteArray(R"({"iconPath":"nowhere.png"})") << false << skin;
}

void tst_VelQPushButton::icon()
{
    QFETCH(QByteArray, attr);
    QFETCH(bool, hovered);
    QFETCH(QRgb, expected);
    const auto button = loadedButton(R"({"attr":)" + attr + "}");
    if (hovered)
        sendEvent(button.get(), QEvent::Enter);
    QCOMPARE(render(button.get()).pixel(20, 10), expected);
}

void tst_VelQPushButton::iconPlacedFromRight()
{
    // Right-aligned 8 x 8 icon, 4 pixels in from the right border, centred.
    const auto button = loadedButton(R"({"attr":{"iconPath":"icon.png","iconHor":2,"iconX":-4}})");
    const QImage image = render(button.get());
    // iconX is added to the aligned position, so a negative value moves the icon inwards: 40 - 8 =
    // 32, then 32 - 4 = 28. Vertically (20 - 8) / 2 gives 6.
    QCOMPARE(colorBounds(image, kRed), QRect(40 - 8 - 4, 6, 8, 8));
}

void tst_VelQPushButton::textOffsetsAndShowText()
{
    const QByteArray styles = R"("style":[["emptyRect",0,0],["black",0,4]])";
    const auto plain = loadedButton("{" + styles + R"(,"attr":{"text":"H"}})", QSize(60, 30));
    const auto moved = loadedButton("{" + styles + R"(,"attr":{"text":"H","txtX":10,"txtY":6}})", QSize(60, 30));
    const QRect plainInk = inkBounds(render(plain.get()));
    // Without ink in the first image the comparison of shifted bounds would prove nothing.
    QVERIFY(!plainInk.isNull());
    // Left-aligned at txtX; centred in the 24 pixels below txtY: 3 lower.
    QCOMPARE(inkBounds(render(moved.get())), plainInk.translated(10, 3));

    const auto hidden = loadedButton("{" + styles + R"(,"attr":{"text":"H","showText":false}})", QSize(60, 30));
    QVERIFY(inkBounds(render(hidden.get())).isNull());
}

void tst_VelQPushButton::elidedTextFollowsChanges()
{
    // The elided text a button shows is kept between paints; after a new
    // text, a resize and a restyle it is what eliding afresh gives.
    const QByteArray styles = R"([{"type":2, "name":"long", "clr":"000000", "size":13, "hor":1}])";
    loadCommonStyles(styles);
    const auto button = loadedButton(R"({"style":[["long",0,4]],"attr":{"text":"A rather long name.txt"}})",
                                      QSize(90, 24));
    // Draws the reference picture from the button's current text, size and text record, eliding
    // anew each time. Rendering the button here only supplies an image of the right size and
    // format; the fill then paints over all of it.
    const auto expected = [&] {
        QImage image = render(button.get());
        QPainter painter(&image);
        painter.fillRect(image.rect(), QColor::fromRgba(kMarker));
        const VelQTextStyle &style = button->d()->texts[StateNormal];
        const QFont font = fontFromTextStyle(style);
        VelQSkinPainter::setUpTextPainter(&painter, style, font);
        const QString shown = painter.fontMetrics().elidedText(button->text(), Qt::ElideRight,
                                                               VelQSkinPainter::elideWidth(button->width()));
        VelQSkinPainter::drawElidedText(&painter, shown, style, font, 0, 0, button->width(), button->height());
        return image;
    };
    // Without a skin the button paints only its text.
    button->d()->skins[StateNormal].enabled = false;
    const QImage first = render(button.get());
    QCOMPARE(first, expected());

    button->setText(QStringLiteral("Another long name.txt"));
    QCOMPARE(render(button.get()), expected());
    button->resize(70, 24);
    QCOMPARE(render(button.get()), expected());
    loadCommonStyles(R"([{"type":2, "name":"long", "clr":"000000", "size":17, "hor":1}])");
    VelQControlBaseImpl::restylePendingControls();
    // expected() reads the same record as the button, so both would still agree if the old style
    // were in place. This check makes sure that the new size has arrived.
    QCOMPARE(button->d()->texts[StateNormal].size, 17);
    // Restyling may fill the skin records anew, so the skin is switched off once more.
    button->d()->skins[StateNormal].enabled = false;
    QCOMPARE(render(button.get()), expected());
    // Styles are shared between tests, so the common set goes back for those that follow.
    loadCommonStyles();
}

void tst_VelQPushButton::clicksStayQts()
{
    const auto button = loadedButton(R"({"attr":{"text":"Go"}})");
    button->show();
    QVERIFY(QTest::qWaitForWindowExposed(button.get()));
    QSignalSpy clicked(button.get(), &QAbstractButton::clicked);
    QTest::mouseClick(button.get(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    QCOMPARE(clicked.count(), 1);
    // A release outside gives no click but still the normal look.
    QTest::mousePress(button.get(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    // x 200 is far outside the 40 pixel width. The count must stay at 1, from the click before.
    QTest::mouseRelease(button.get(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 10));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(button->d()->state(), StateNormal);
}

// Supplies main with the application object that widgets need. The .moc file is included because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_VelQPushButton)
#include "tst_velqpushbutton.moc"
