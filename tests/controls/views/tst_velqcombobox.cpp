/*
 * Checks a combo box control that is built from JSON nodes. A node's style codes fill arrays of
 * four records, in the order normal, hover, pressed, disabled, for the box, its drop button and
 * the popup rows. Tests either read those arrays through d() or render the widget to an image and
 * sample pixels whose colour tells which record was used. The packaged images and named text
 * styles are loaded once and shared by the tests that follow, while each test builds and owns its
 * own combo.
 */
#include "controls/views/velqcombobox.h"
#include "layout/velqcontrolregistry_p.h"
#include "layout/velqlayoutloader.h"

#include "pointer.h"
#include "viewtestsupport.h"
#include "zipbuilder.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace VelQtLib;
using namespace VelQtTest;

namespace {


// The widget is built without a parent, so the caller owns it and wraps it in a unique_ptr. The
// qobject_cast turns a node that yields another class into null, which is why callers QVERIFY the
// result before using it.
VelQComboBox *buildCombo(const QString &node)
{
    return qobject_cast<VelQComboBox *>(buildNode(parse(node), nullptr));
}

// A new QImage has undefined pixels, so the fill is needed. The 8 x 8 size matters too:
// buttonIcons derives its sample points from it.
QImage solidImage(const QColor &colour)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Delivers the event synchronously, so the widget has handled it by the time this returns and the
// next line can check the state. sendEvent doesn't take ownership, which lets the event live on
// the stack.
void sendEvent(QWidget *widget, QEvent::Type type)
{
    QEvent event(type);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

// QtTest finds the private slots through the meta-object and runs them in declaration order. A
// slot ending in _data supplies the rows for the slot of the same name, which then runs once per
// row.
class tst_VelQComboBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void construction();
    void slotCodes_data();
    void slotCodes();
    void dropButtonGeometry_data();
    void dropButtonGeometry();
    void boxSkinFollowsPointer();
    void boxTextByState();
    void buttonIcons_data();
    void buttonIcons();
    void textAttrAppendsAndSelects();
    void popupRowRecordByState_data();
    void popupRowRecordByState();
    void popupRowHeightIgnoresFont();
    void popupBackground();
    void popupRowUnderPointerOnScreen();
    void lowestRoleTextInPopup();

private:
    // A member, so that the package file stays on disk for as long as the test object lives;
    // QTemporaryDir deletes the directory together with itself.
    QTemporaryDir m_dir;
};

void tst_VelQComboBox::initTestCase()
{
    // Comes before anything is built, since the tests create their controls by the type name in
    // the JSON.
    registerViewControls();
    QVERIFY(m_dir.isValid());
    ZipBuilder zip;
    // The buttonIcons rows refer to these image names. Its "nosuch.png" must stay absent from the
    // package.
    zip.addFile("style.json", R"({"style": []})")
        .addImage("icon.png", solidImage(yellow))
        .addImage("hot.png", solidImage(magenta));
    const QString path = m_dir.filePath(QStringLiteral("pkg.data"));
    QVERIFY(zip.write(path));
    QVERIFY(VelQResourceManager::instance()->loadPackage(path));
    // Bold, so that glyph stems reach their full colour.
    loadColourStyles(R"([
        {"type":2, "name":"boldRed", "clr":"ff0000", "size":16, "bold":true},
        {"type":2, "name":"boldGreen", "clr":"00ff00", "size":16, "bold":true},
        {"type":2, "name":"boldBlue", "clr":"0000ff", "size":16, "bold":true},
        {"type":2, "name":"boldMagenta", "clr":"ff00ff", "size":16, "bold":true}
    ])");
}

// QtTest calls this before each test function and again for each data row, so hover left by one
// case doesn't carry into the next.
void tst_VelQComboBox::init()
{
    VelQtTest::parkCursor();
}

void tst_VelQComboBox::construction()
{
    // Every type name and alias builds this class: see tst_velqcontroltypes.
    std::unique_ptr<VelQComboBox> box(new VelQComboBox);
    QCOMPARE(box->typeName(), QStringLiteral("qtcombobox"));
    QCOMPARE(box->view(), static_cast<QAbstractItemView *>(box->popupList()));
    QVERIFY(qobject_cast<VelQComboItemDelegate *>(box->popupList()->itemDelegate()));
    // Zero means neither a frame shape nor a shadow, so the popup list has no border of its own.
    QCOMPARE(box->popupList()->frameStyle(), 0);
}

// Each string holds one letter per record in state order: w for the default skin, r, g and b for
// the named ones. So "wrgb" is an untouched normal record followed by red hover, green pressed and
// blue disabled. Fonts are told apart by size: 12 is the default, textRed gives 11, textGreen 13
// and textBlue 15.
void tst_VelQComboBox::slotCodes_data()
{
    QTest::addColumn<QString>("styles");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<int>>("boxFonts");
    QTest::addColumn<QString>("popupBackground");
    QTest::addColumn<QString>("popupItems");
    QTest::addColumn<QList<int>>("popupFonts");

    const QList<int> plain{12, 12, 12, 12};
    QTest::newRow("0 fills every box skin") << R"([["red",0,0]])" << "rrrr" << "wwww" << plain << "w" << "wwww"
                                            << plain;
    QTest::newRow("1 only the hover box skin") << R"([["red",0,1]])" << "wrww" << "wwww" << plain << "w" << "wwww"
                                               << plain;
    // Entries apply in the order given. Code 1 first makes the hover record red, then code 0
    // refills all four with green, so a specific code has to follow the general one to last.
    QTest::newRow("a later 0 overwrites hover") << R"([["red",0,1],["green",0,0]])" << "gggg" << "wwww" << plain
                                                << "w" << "wwww" << plain;
    QTest::newRow("2 and 3 are ignored") << R"([["red",0,2],["red",0,3]])" << "wwww" << "wwww" << plain << "w"
                                         << "wwww" << plain;
    QTest::newRow("4 fills every button skin") << R"([["green",0,4]])" << "wwww" << "gggg" << plain << "w"
                                               << "wwww" << plain;
    // The normal button record has no code of its own; only code 4 reaches it, along with the
    // other three. The same holds for fonts and popup rows.
    QTest::newRow("5 to 7 one button skin each") << R"([["red",0,5],["green",0,6],["blue",0,7]])" << "wwww"
                                                 << "wrgb" << plain << "w" << "wwww" << plain;
    QTest::newRow("8 fills every box font") << R"([["textBlue",0,8]])" << "wwww" << "wwww"
                                            << QList<int>{15, 15, 15, 15} << "w" << "wwww" << plain;
    QTest::newRow("9 to 11 one box font each") << R"([["textRed",0,9],["textGreen",0,10],["textBlue",0,11]])"
                                               << "wwww" << "wwww" << QList<int>{12, 11, 13, 15} << "w" << "wwww"
                                               << plain;
    // The popup background is a single skin without states, hence the one-letter string.
    QTest::newRow("12 is the popup background") << R"([["blue",0,12]])" << "wwww" << "wwww" << plain << "b"
                                                << "wwww" << plain;
    QTest::newRow("13 fills every popup row skin") << R"([["red",0,13]])" << "wwww" << "wwww" << plain << "w"
                                                   << "rrrr" << plain;
    QTest::newRow("14 to 16 one popup row skin each") << R"([["red",0,14],["green",0,15],["blue",0,16]])"
                                                      << "wwww" << "wwww" << plain << "w" << "wrgb" << plain;
    QTest::newRow("17 fills every popup font") << R"([["textGreen",0,17]])" << "wwww" << "wwww" << plain << "w"
                                               << "wwww" << QList<int>{13, 13, 13, 13};
    QTest::newRow("18 to 20 one popup font each") << R"([["textRed",0,18],["textGreen",0,19],["textBlue",0,20]])"
                                                  << "wwww" << "wwww" << plain << "w" << "wwww"
                                                  << QList<int>{12, 11, 13, 15};
    // Values just past both ends of the code range must leave every record at its default.
    QTest::newRow("21 and negative are ignored") << R"([["red",0,21],["red",0,-1]])" << "wwww" << "wwww" << plain
                                                 << "w" << "wwww" << plain;
}

void tst_VelQComboBox::slotCodes()
{
    QFETCH(QString, styles);
    QFETCH(QString, box);
    QFETCH(QString, button);
    QFETCH(QList<int>, boxFonts);
    QFETCH(QString, popupBackground);
    QFETCH(QString, popupItems);
    QFETCH(QList<int>, popupFonts);

    // The styles text is itself a JSON array, so it replaces %1 without quotes.
    std::unique_ptr<VelQComboBox> combo(
        buildCombo(QStringLiteral(R"({"type":"qtcombobox","style":%1})").arg(styles)));
    QVERIFY(combo);
    const VelQComboBoxImpl *d = combo->d();
    QCOMPARE(skinLetters(d->boxSkins, 4), box);
    QCOMPARE(skinLetters(d->buttonSkins, 4), button);
    QCOMPARE(fontSizes(d->boxFonts), boxFonts);
    // One skin rather than an array, so its address is passed with a count of 1.
    QCOMPARE(skinLetters(&d->popupBackground, 1), popupBackground);
    QCOMPARE(skinLetters(d->popupItemSkins, 4), popupItems);
    QCOMPARE(fontSizes(d->popupItemFonts), popupFonts);
}

void tst_VelQComboBox::dropButtonGeometry_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("buttonLeft");
    // The left edge is width minus height minus 1: 120 - 30 - 1 = 89, and for the next row 60 - 20
    // - 1 = 39.
    QTest::newRow("120 x 30") << QSize(120, 30) << 89;
    QTest::newRow("60 x 20") << QSize(60, 20) << 39;
}

void tst_VelQComboBox::dropButtonGeometry()
{
    QFETCH(QSize, size);
    QFETCH(int, buttonLeft);
    const int h = size.height();
    // Checks the calculation alone first; the rendering below then shows that painting uses the
    // same rectangle.
    QCOMPARE(VelQComboBoxImpl::buttonRect(QRect(QPoint(0, 0), size)), QRect(buttonLeft, 0, h, h));

    std::unique_ptr<VelQComboBox> combo(
        buildCombo(R"({"type":"qtcombobox","style":[["red",0,0],["blue",0,4]]})"));
    QVERIFY(combo);
    combo->resize(size);
    const QImage image = renderWidget(combo.get());
    // The square of the box's height ends one pixel short of the right edge.
    for (int y : {0, h / 2, h - 1}) {
        // For 120 x 30 the samples are columns 88, 89, 118 and 119, which must be red, blue, blue,
        // red. They straddle both button edges, so a shift of one pixel either way fails.
        QCOMPARE(image.pixelColor(buttonLeft - 1, y), red);
        QCOMPARE(image.pixelColor(buttonLeft, y), blue);
        QCOMPARE(image.pixelColor(buttonLeft + h - 1, y), blue);
        QCOMPARE(image.pixelColor(size.width() - 1, y), red);
    }
}

void tst_VelQComboBox::boxSkinFollowsPointer()
{
    std::unique_ptr<VelQComboBox> combo(
        buildCombo(R"({"type":"qtcombobox","style":[["red",0,0],["green",0,1]]})"));
    QVERIFY(combo);
    combo->resize(120, 30);
    // Column 10 is far left of the button at 89, and the combo has no items, so the sample shows
    // the box skin alone.
    QCOMPARE(renderWidget(combo.get()).pixelColor(10, 15), red);
    sendEvent(combo.get(), QEvent::Enter);
    QCOMPARE(combo->d()->state(), StateHover);
    QCOMPARE(renderWidget(combo.get()).pixelColor(10, 15), green);
    sendEvent(combo.get(), QEvent::Leave);
    QCOMPARE(renderWidget(combo.get()).pixelColor(10, 15), red);
    // Disabled: the record that code 0 also gave the disabled state.
    combo->setEnabled(false);
    QCOMPARE(renderWidget(combo.get()).pixelColor(10, 15), red);
    QCOMPARE(combo->d()->state(), StateDisabled);
}

void tst_VelQComboBox::boxTextByState()
{
    // The current text in the box font of the box's state: red, green,
    // blue, magenta for normal, hover, pressed, disabled.
    std::unique_ptr<VelQComboBox> combo(buildCombo(R"({"type":"qtcombobox","style":[
        ["boldRed",0,8],["boldGreen",0,9],["boldBlue",0,10],["boldMagenta",0,11]],"attr":{"text":"HHH"}})"));
    QVERIFY(combo);
    combo->resize(120, 30);
    const QList<QRgb> colours{red.rgb(), green.rgb(), blue.rgb(), magenta.rgb()};
    const auto textIn = [&combo, &colours](QRgb shown) {
        const QImage image = renderWidget(combo.get());
        for (QRgb colour : colours) {
            const int count = countNear(image, colour);
            // The expected colour needs more than 10 pixels and each other colour must have none.
            // For hover, green must be present while a single red, blue or magenta pixel fails the
            // check, so text drawn twice in different fonts is caught as well.
            if (colour == shown ? count <= 10 : count != 0)
                return false;
        }
        return true;
    };
    QVERIFY(textIn(red.rgb()));
    sendEvent(combo.get(), QEvent::Enter);
    QVERIFY(textIn(green.rgb()));
    // A press would open the popup; the pressed state is set directly.
    combo->d()->setState(StatePressed);
    QVERIFY(textIn(blue.rgb()));
    // Leave must also bring the box back to normal from pressed, not just from hover.
    sendEvent(combo.get(), QEvent::Leave);
    QVERIFY(textIn(red.rgb()));
    combo->setEnabled(false);
    QVERIFY(textIn(magenta.rgb()));
}

void tst_VelQComboBox::buttonIcons_data()
{
    QTest::addColumn<QString>("attr");
    QTest::addColumn<QColor>("normal");
    QTest::addColumn<QColor>("hover");
    QTest::newRow("btnIcon alone") << R"({"btnIcon":"icon.png"})" << yellow << yellow;
    QTest::newRow("with btnHotIcon") << R"({"btnIcon":"icon.png","btnHotIcon":"hot.png"})" << yellow << magenta;
    QTest::newRow("hot icon given first still wins") << R"({"btnHotIcon":"hot.png","btnIcon":"icon.png"})" << yellow
                                                     << magenta;
    // With no icon to paint, the sample point shows the blue button skin in both states.
    QTest::newRow("missing image draws nothing") << R"({"btnIcon":"nosuch.png"})" << blue << blue;
}

void tst_VelQComboBox::buttonIcons()
{
    QFETCH(QString, attr);
    QFETCH(QColor, normal);
    QFETCH(QColor, hover);
    std::unique_ptr<VelQComboBox> combo(buildCombo(
        QStringLiteral(R"({"type":"qtcombobox","style":[["red",0,0],["blue",0,4]],"attr":%1})").arg(attr)));
    QVERIFY(combo);
    combo->resize(120, 30);
    // An 8 x 8 icon centred in the button (89, 0, 30, 30) starts at (100, 11).
    QCOMPARE(renderWidget(combo.get()).pixelColor(103, 14), normal);
    // One pixel left of the icon, so it must still be button skin. The icon covers columns 100 to
    // 107: 89 + (30 - 8) / 2 = 100.
    QCOMPARE(renderWidget(combo.get()).pixelColor(99, 14), blue);
    sendEvent(combo.get(), QEvent::Enter);
    QCOMPARE(renderWidget(combo.get()).pixelColor(103, 14), hover);
}

void tst_VelQComboBox::textAttrAppendsAndSelects()
{
    const Json::Value node = parse(R"({"type":"qtcombobox","attr":{"text":"abc"}})");
    std::unique_ptr<VelQComboBox> combo(qobject_cast<VelQComboBox *>(buildNode(node, nullptr)));
    QVERIFY(combo);
    QCOMPARE(combo->count(), 1);
    QCOMPARE(combo->currentText(), QStringLiteral("abc"));
    // Loading the same node again adds a second "abc" instead of replacing the first, so the text
    // attribute is not idempotent.
    QVERIFY(combo->loadFromJson(node));
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(1), QStringLiteral("abc"));

    // The current text is drawn into the box.
    std::unique_ptr<VelQComboBox> empty(buildCombo(R"({"type":"qtcombobox"})"));
    QVERIFY(empty);
    combo->resize(120, 30);
    empty->resize(120, 30);
    // Both boxes have the same size and default style, so a difference between the images comes
    // from the text.
    QVERIFY(renderWidget(combo.get()) != renderWidget(empty.get()));
}

void tst_VelQComboBox::popupRowRecordByState_data()
{
    addRowStateRows(green);
}

void tst_VelQComboBox::popupRowRecordByState()
{
    QFETCH(int, state);
    QFETCH(QColor, expected);
    // Code 13 makes all four row records red, then 14 to 16 set hover green, pressed blue and
    // disabled red again.
    std::unique_ptr<VelQComboBox> combo(buildCombo(
        R"({"type":"qtcombobox","style":[["red",0,13],["green",0,14],["blue",0,15],["red",0,16]]})"));
    QVERIFY(combo);
    // An empty text keeps glyph pixels away from the sampled point.
    combo->addItem(QString());
    // Paints through the delegate directly, so the row state is set exactly and no popup has to
    // open.
    const QImage row = paintRow(combo->popupList()->itemDelegate(), combo->model()->index(0, 0), QStyle::State(state));
    QCOMPARE(row.pixelColor(40, 10), expected);
}

void tst_VelQComboBox::popupRowHeightIgnoresFont()
{
    std::unique_ptr<VelQComboBox> combo(
        buildCombo(R"({"type":"qtcombobox","style":[["textHuge",0,17]]})"));
    QVERIFY(combo);
    combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 77, 5);
    // The width comes from the option's rectangle, but its height of 5 and the huge font are both
    // ignored in favour of a fixed 25.
    QCOMPARE(combo->popupList()->itemDelegate()->sizeHint(option, combo->model()->index(0, 0)), QSize(77, 25));

    VelQComboList *list = combo->popupList();
    list->resize(100, 100);
    // The list's own layout must agree with the hint: row 0 takes 0 to 24, so row 1 starts at 25.
    QCOMPARE(list->visualRect(combo->model()->index(1, 0)).top(), 25);
}

void tst_VelQComboBox::popupBackground()
{
    std::unique_ptr<VelQComboBox> combo(
        buildCombo(R"({"type":"qtcombobox","style":[["blue",0,12],["red",0,13]]})"));
    QVERIFY(combo);
    combo->addItem(QString());
    combo->resize(120, 30);
    combo->show();
    QVERIFY(QTest::qWaitForWindowExposed(combo.get()));
    combo->showPopup();
    VelQComboList *list = combo->popupList();
    QTRY_VERIFY(list->isVisible());
    // A popup fitted to its single row would show no background, so the window is made taller. The
    // wait for more than 40 pixels covers the lower sample: the row ends at 24, and 24 + 10 = 34.
    list->window()->resize(list->window()->width(), 100);
    QTRY_VERIFY(list->viewport()->height() > 40);

    const QImage image = renderWidget(list->viewport());
    const QRect row = list->visualRect(combo->model()->index(0, 0));
    // Code 13 coloured all the row records, so the result doesn't depend on whether this row is
    // selected or hovered.
    QCOMPARE(image.pixelColor(row.center()), red);
    QCOMPARE(image.pixelColor(row.center().x(), row.bottom() + 10), blue);
    combo->hidePopup();
}

void tst_VelQComboBox::popupRowUnderPointerOnScreen()
{
    std::unique_ptr<VelQComboBox> combo(
        buildCombo(R"({"type":"qtcombobox","style":[["red",0,13],["green",0,14],["blue",0,15]]})"));
    QVERIFY(combo);
    combo->addItems({QString(), QString(), QString()});
    combo->resize(120, 30);
    combo->show();
    QVERIFY(QTest::qWaitForWindowExposed(combo.get()));
    combo->showPopup();
    VelQComboList *list = combo->popupList();
    QTRY_VERIFY(list->isVisible());
    const QRect row0 = list->visualRect(combo->model()->index(0, 0));
    const QRect row1 = list->visualRect(combo->model()->index(1, 0));
    const QRect row2 = list->visualRect(combo->model()->index(2, 0));
    // The first item added to an empty combo becomes current, and the popup opens with it
    // selected. A selected row without the pointer uses the third record, blue.
    QCOMPARE(renderWidget(list->viewport()).pixelColor(row0.center()), blue);

    // The popup selects the row under the pointer: hover and selection meet,
    // and the hover record shows.
    QTest::mouseMove(list->viewport(), row1.center());
    // The move reaches the list through the event loop, so the selection is polled rather than
    // checked at once.
    QTRY_VERIFY(list->selectionModel()->isSelected(combo->model()->index(1, 0)));
    const QImage image = renderWidget(list->viewport());
    QCOMPARE(image.pixelColor(row1.center()), green);
    // Row 0 lost its selection to row 1 and falls back to the normal record.
    QCOMPARE(image.pixelColor(row0.center()), red);
    QCOMPARE(image.pixelColor(row2.center()), red);
    combo->hidePopup();
}

void tst_VelQComboBox::lowestRoleTextInPopup()
{
    // A row whose only data is a check state draws that state's number.
    std::unique_ptr<VelQComboBox> combo(buildCombo(R"({"type":"qtcombobox","style":[["textBlue",0,17]]})"));
    QVERIFY(combo);
    combo->addItems({QString(), QStringLiteral("2")});
    // addItems stored an empty string as the display text. The invalid QVariant clears that entry,
    // leaving the check state as the row's only data.
    combo->setItemData(0, QVariant(), Qt::DisplayRole);
    combo->setItemData(0, int(Qt::Checked), Qt::CheckStateRole);
    const QAbstractItemDelegate *delegate = combo->popupList()->itemDelegate();
    // Qt::Checked has the value 2, so row 0 must paint exactly like row 1, whose display text is
    // "2".
    QCOMPARE(paintRow(delegate, combo->model()->index(0, 0), QStyle::State_None),
             paintRow(delegate, combo->model()->index(1, 0), QStyle::State_None));
}

// Supplies main() with a QApplication, which widgets need. The moc include after it is required
// because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(tst_VelQComboBox)
#include "tst_velqcombobox.moc"
