/*
 * Checks a text label that takes its font, colour and alignment from JSON styles and shortens its
 * text to its width. The label keeps the full text beside the shown one, and several functions
 * resize it or change its font to see that the shown text is always worked out from the full one.
 * Others compare palettes or look for the painted pixels in an image. The styles are loaded once
 * for all functions, and one function changes the application palette for a while, so neither may
 * be left altered for those that follow.
 */
#include "basiccontroltest.h"

#include "controls/basic/velqlabel.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QtTest>

#include <memory>

using namespace VelQtLib;
using namespace BasicTest;

namespace {

// Plain ASCII without quotes, so it survives toLatin1() and can be spliced into JSON unescaped.
const QString kLong = QStringLiteral("The quick brown fox jumps over the lazy dog");
// The ellipsis is a single character, so cutting one character off an elided text leaves just the
// kept part.
const QChar kEllipsis(0x2026);

// The order matters: Qt holds back the resize event of a hidden widget until it is shown, so
// show() is what lets the label react to its size before the caller reads the text.
std::unique_ptr<VelQLabel> shownLabel(const QByteArray &node, const QSize &size)
{
    auto label = std::make_unique<VelQLabel>();
    label->loadFromJson(parse(node));
    label->resize(size);
    label->show();
    return label;
}

// The brushes a palette sets itself rather than inherits (its resolve
// mask, which Qt 5 and Qt 6 spell differently).
QVector<bool> brushesSet(const QPalette &palette)
{
    // One flag for each pair of group and role, in a fixed order, so that two palettes can be
    // compared with a single QCOMPARE.
    QVector<bool> set;
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        for (int role = 0; role < QPalette::NColorRoles; ++role)
            set.append(palette.isBrushSet(QPalette::ColorGroup(group), QPalette::ColorRole(role)));
    return set;
}

} // namespace

class tst_VelQLabel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void defaults();
    void styleSlots_data();
    void styleSlots();
    void textStyleAppliedToQLabel();
    void paletteFollowsColourAndApplication();
    void alignmentOnPixels_data();
    void alignmentOnPixels();
    void elidesAndReexpands();
    void newTextFollowsWidth();
    void noElisionWithElideNone();
    void elidesInTheFontItPaints();
    void drawPaintsShownTextIntoOtherSurface();
};

void tst_VelQLabel::initTestCase()
{
    // "big" differs from the defaults in every property, "plain" leaves the alignment open, and
    // "black" aligns to the top left. The colours have no alpha digits and come out opaque.
    loadStyles(R"([
        {"type":2, "name":"big", "clr":"ff0000", "size":20, "bold":true, "italic":true, "hor":2, "ver":2},
        {"type":2, "name":"plain", "clr":"0000ff", "size":12},
        {"type":2, "name":"black", "clr":"000000", "size":14, "hor":0, "ver":0}
    ])");
}

void tst_VelQLabel::defaults()
{
    VelQLabel label;
    QCOMPARE(label.text(), QStringLiteral("label"));
    QCOMPARE(label.d()->fullText, QStringLiteral("label"));
    QVERIFY(!label.testAttribute(Qt::WA_MouseTracking));
    // A node without "text" keeps it; "attr" of another kind is no "attr".
    label.loadFromJson(parse(R"({"attr":{"other":1}})"));
    QCOMPARE(label.text(), QStringLiteral("label"));
    // Here "attr" is a string and not an object; it must be passed over without touching the text.
    label.loadFromJson(parse(R"({"attr":"text"})"));
    QCOMPARE(label.text(), QStringLiteral("label"));
    // The four bytes are the two expected characters in GBK, not in UTF-8, so the label has to
    // decode them. Hex escapes are not processed in a raw string, hence the ordinary literal.
    label.loadFromJson(parse("{\"attr\":{\"text\":\"\xC4\xE3\xBA\xC3\"}}"));
    QCOMPARE(label.text(), QString::fromUtf8("你好"));
}

void tst_VelQLabel::styleSlots_data()
{
    QTest::addColumn<QByteArray>("styles");
    QTest::addColumn<QString>("expected");
    // The expected text is the colour with alpha first, or "-" when no entry was taken.
    QTest::newRow("code 0") << QByteArray(R"([["plain",0,0]])") << "#ff0000ff";
    QTest::newRow("code 1 is ignored") << QByteArray(R"([["plain",0,1]])") << "-";
    QTest::newRow("later entry wins") << QByteArray(R"([["plain",0,0],["big",0,0]])") << "#ffff0000";
    QTest::newRow("unknown name keeps the earlier") << QByteArray(R"([["plain",0,0],["nope",0,0]])") << "#ff0000ff";
}

void tst_VelQLabel::styleSlots()
{
    QFETCH(QByteArray, styles);
    QFETCH(QString, expected);
    VelQLabel label;
    label.loadFromJson(parse(R"({"style":)" + styles + "}"));
    QCOMPARE(describe(label.d()->textStyle), expected);
}

void tst_VelQLabel::textStyleAppliedToQLabel()
{
    VelQLabel label;
    label.loadFromJson(parse(R"({"style":[["big",0,0]]})"));
    QCOMPARE(label.font().pixelSize(), 20);
    QVERIFY(label.font().bold());
    QVERIFY(label.font().italic());
    QCOMPARE(label.palette().color(QPalette::Active, QPalette::WindowText), QColor(255, 0, 0));
    // A disabled label keeps the style's colour and is not greyed, so the colour must be set for
    // this group as well.
    QCOMPARE(label.palette().color(QPalette::Disabled, QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(label.alignment(), Qt::AlignRight | Qt::AlignBottom);

    // Without styles the constructed record applies: left, centred.
    VelQLabel plain;
    // Even an empty node has to be loaded here, because loading is what applies the record to the
    // QLabel.
    plain.loadFromJson(parse("{}"));
    QCOMPARE(plain.alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    QCOMPARE(plain.font().pixelSize(), 12);
}

void tst_VelQLabel::paletteFollowsColourAndApplication()
{
    // Each label's palette is what a palette built for it alone gives: for
    // colours in turn, again after the same colour, and once the
    // application palette changed between two labels of one colour.
    const auto expectedFor = [](const QColor &color) {
        // The reference goes through a real QLabel, so the roles left unset are filled from the
        // current application palette just as they are for the label under test.
        QPalette palette;
        palette.setBrush(QPalette::All, QPalette::WindowText, QBrush(color, Qt::SolidPattern));
        QLabel reference;
        reference.setPalette(palette);
        return reference.palette();
    };
    const QPalette original = QApplication::palette();
    // A failing QCOMPARE returns only from this lambda, so the checks after it still run.
    const auto check = [&](const char *style, const QColor &color) {
        VelQLabel label;
        label.loadFromJson(parse(QByteArray(R"({"style":[[")") + style + "\",0,0]]}"));
        const QPalette expected = expectedFor(color);
        QCOMPARE(label.palette(), expected);
        // Comparing palettes looks at the brushes only; which of them were set explicitly needs
        // this second comparison.
        QCOMPARE(brushesSet(label.palette()), brushesSet(expected));
    };
    check("big", QColor(255, 0, 0));
    check("big", QColor(255, 0, 0));
    check("plain", QColor(0, 0, 255));
    check("big", QColor(255, 0, 0));
    QPalette changed = original;
    changed.setColor(QPalette::Window, QColor(1, 2, 3));
    changed.setColor(QPalette::WindowText, QColor(4, 5, 6));
    QApplication::setPalette(changed);
    // The same colour as in the check before the change, so a palette reused from then would still
    // carry the old window colour.
    check("big", QColor(255, 0, 0));
    VelQLabel label;
    label.loadFromJson(parse(R"({"style":[["big",0,0]]})"));
    // Stated as a plain number too, independent of the reference label: only the text colour comes
    // from the style, the rest from the application.
    QCOMPARE(label.palette().color(QPalette::Window), QColor(1, 2, 3));
    QApplication::setPalette(original);
    check("big", QColor(255, 0, 0));
}

void tst_VelQLabel::alignmentOnPixels_data()
{
    QTest::addColumn<QByteArray>("style");
    QTest::addColumn<bool>("right");
    QTest::addColumn<bool>("bottom");
    QTest::newRow("bottom right") << QByteArray("big") << true << true;
    QTest::newRow("top left") << QByteArray("black") << false << false;
}

void tst_VelQLabel::alignmentOnPixels()
{
    QFETCH(QByteArray, style);
    QFETCH(bool, right);
    QFETCH(bool, bottom);
    const auto label = shownLabel(R"({"style":[[")" + style + R"(",0,0]],"attr":{"text":"X"}})", QSize(200, 80));
    // The label paints through QLabel over its window background.
    const QRect ink = inkBounds(label->grab().toImage(), label->palette().color(QPalette::Window).rgba());
    QVERIFY(!ink.isNull());
    // Each edge is tested against a quarter of the width or half of the height. For "big" the X
    // must start beyond x = 150 and below y = 40; for "black" it must end before 50 and above 40.
    QCOMPARE(ink.left() > 150, right);
    QCOMPARE(ink.right() < 50, !right);
    QCOMPARE(ink.top() > 40, bottom);
    QCOMPARE(ink.bottom() < 40, !bottom);
}

void tst_VelQLabel::elidesAndReexpands()
{
    const auto label = shownLabel("{\"attr\":{\"text\":\"" + kLong.toLatin1() + "\"}}", QSize(60, 20));
    const QString narrow = label->text();
    QVERIFY(narrow.endsWith(kEllipsis));
    QVERIFY(kLong.startsWith(narrow.left(narrow.size() - 1)));

    label->resize(120, 20);
    const QString wider = label->text();
    QVERIFY(wider.endsWith(kEllipsis));
    // More letters can return only if the label shortens the full text again and not the text it
    // already shows.
    QVERIFY(wider.size() > narrow.size());
    QVERIFY(kLong.startsWith(wider.left(wider.size() - 1)));

    label->resize(1000, 20);
    QCOMPARE(label->text(), kLong);
    QCOMPARE(label->d()->fullText, kLong);

    label->resize(60, 20);
    // Back at the first width the result must be identical, whatever widths came between.
    QCOMPARE(label->text(), narrow);
}

void tst_VelQLabel::newTextFollowsWidth()
{
    // Before any resize a new text is shown whole.
    VelQLabel fresh;
    fresh.setFullText(kLong);
    QCOMPARE(fresh.text(), kLong);

    const auto label = shownLabel("{}", QSize(60, 20));
    // The label already has its width, so the new text is shortened at once, without a resize.
    label->setFullText(kLong);
    QVERIFY(label->text().endsWith(kEllipsis));
    label->resize(1000, 20);
    QCOMPARE(label->text(), kLong);

    // A larger font restyled in later fits less into the same width.
    label->resize(150, 20);
    const QString small = label->text();
    // No resize follows: loading the style alone must shorten the text again. The node has no
    // "text", so the full text stays.
    label->loadFromJson(parse(R"({"style":[["big",0,0]]})"));
    QVERIFY(label->text().endsWith(kEllipsis));
    QVERIFY(label->text().size() < small.size());
    QCOMPARE(label->d()->fullText, kLong);
}

void tst_VelQLabel::noElisionWithElideNone()
{
    const auto label = shownLabel("{\"attr\":{\"text\":\"" + kLong.toLatin1() + "\"}}", QSize(60, 20));
    label->d()->textStyle.elideMode = Qt::ElideNone;
    // A width different from the present 60 is needed, as resizing to the same size would send no
    // event.
    label->resize(50, 20);
    QCOMPARE(label->text(), kLong);
}

void tst_VelQLabel::elidesInTheFontItPaints()
{
    // What a style leaves open the label's font takes from its parent, as
    // it paints: here letters set wide apart, so less of the text fits.
    QWidget parent;
    QFont spaced = parent.font();
    spaced.setLetterSpacing(QFont::PercentageSpacing, 160);
    parent.setFont(spaced);
    auto *label = new VelQLabel(&parent);
    label->loadFromJson(parse("{\"attr\":{\"text\":\"" + kLong.toLatin1() + "\"}}"));
    label->resize(150, 20);
    parent.show();
    // Makes sure the spacing really reached the label; otherwise the next comparison would hold in
    // an ordinary font too.
    QCOMPARE(label->font().letterSpacing(), 160.0);
    // The whole width of 150 counts as room for text, with nothing taken off for margins.
    QCOMPARE(label->text(), label->fontMetrics().elidedText(kLong, Qt::ElideRight, 150));
}

void tst_VelQLabel::drawPaintsShownTextIntoOtherSurface()
{
    // A template label is never shown; its draw paints the text it holds
    // into the given rectangle, with no background.
    VelQLabel label;
    label.loadFromJson(parse(R"({"style":[["black",0,0]],"attr":{"text":"Label"}})"));
    label.resize(80, 20);
    QImage image = blank(QSize(200, 100));
    {
        // The inner scope ends the painter before the image is examined.
        QPainter painter(&image);
        // The rectangle lies away from the origin, so a draw that ignored its position would leave
        // ink outside it.
        label.d()->draw(&painter, QRect(50, 40, 80, 20));
    }
    const QRect ink = inkBounds(image);
    QVERIFY(!ink.isNull());
    QVERIFY(QRect(50, 40, 80, 20).contains(ink));
    // Top-left aligned in its rectangle.
    QVERIFY(ink.left() < 55);
    // A few pixels of slack allow for the space a font leaves above and beside its letters.
    QVERIFY(ink.top() < 46);
}

QTEST_MAIN(tst_VelQLabel)
#include "tst_velqlabel.moc"
