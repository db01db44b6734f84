/*
 * Tests the looks of menu bar items and the two indices behind them, hoverIndex and pressedIndex.
 * A fixture gives each state its own colour, mouse events take the bar through its states, and the
 * rendered bar is boiled down to a string with one letter per item. Clicks that meet an open popup
 * go through the window, since the popup gets them first; other input is sent straight to the bar.
 * A Qt warning during a test makes that test fail in cleanup.
 */
#include "controls/containers/velqmenubar.h"
#include "layout/velqcontrolregistry.h"
#include "layout/velqlayoutloader.h"

#include "striptestsupport.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QtTest>

#include <memory>

using namespace VelQtLib;
using namespace StripTest;

namespace {

VelQSkinStyle fillOf(const QColor &colour)
{
    VelQSkinStyle skin;
    skin.fill.color = colour;
    return skin;
}

// A shown window holding a bar with red normal, green hover and blue
// pressed items. Documents never set the records, so the test does.
struct BarFixture
{
    // The skins are set before show(), so the first paint already uses them. Each text becomes one
    // plain action, and its place in the list is the index used by item() and by the bar's own
    // indices. Tests wait for the window to be exposed themselves.
    explicit BarFixture(const QStringList &texts)
    {
        window.resize(400, 40);
        bar = new VelQMenuBar(&window);
        bar->setGeometry(0, 0, 400, 30);
        for (const QString &text : texts)
            bar->addAction(text);
        bar->d()->itemSkins[StateNormal] = fillOf(red);
        bar->d()->itemSkins[StateHover] = fillOf(green);
        bar->d()->itemSkins[StatePressed] = fillOf(blue);
        window.show();
    }

    // The index must lie within the action list, as at() has no fallback.
    QRect item(int index) const { return bar->actionGeometry(bar->actions().at(index)); }
    // A pixel of each item that its text does not reach.
    QList<QPoint> probes() const
    {
        QList<QPoint> points;
        // For an item of 50 x 30 at (0, 0), topRight() is (49, 0) and the probe is (48, 1), close
        // to the corner.
        for (int i = 0; i < bar->actions().size(); ++i)
            points << item(i).topRight() + QPoint(-1, 1);
        return points;
    }
    // Letters come in action order, so rgr means that the second of three items is hovered. An m
    // would mean that nothing was painted at the probe, as magenta is the colour behind the bar.
    QString looks() const { return lettersAt(renderWidget(bar, magenta), probes()); }

    QWidget window;
    // A child of window, which deletes it, so the fixture needs no cleanup of its own.
    VelQMenuBar *bar = nullptr;
};

} // namespace

class tst_VelQMenuBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void documentBarIsEmptyAndPaintsNothing();
    void itemLooks_data();
    void itemLooks();
    void dismissedPopupClearsPressed();
    void clickClosingThePopupLeavesNothingPressed_data();
    void clickClosingThePopupLeavesNothingPressed();
    void leaveReachesQMenuBar();
    void mnemonicMarkersAreNotDrawn_data();
    void mnemonicMarkersAreNotDrawn();
    void actionListChangesResetIndices_data();
    void actionListChangesResetIndices();
};

void tst_VelQMenuBar::initTestCase()
{
    watchWarnings();
    registerBuiltinControls();
    loadColourStyles();
}

// Runs after every test and every data row. Taking the warnings empties the list, so a warning
// counts against the row that caused it and not the next one.
void tst_VelQMenuBar::cleanup()
{
    const QStringList seen = takeWarnings();
    QVERIFY2(seen.isEmpty(), qPrintable(seen.join(QLatin1Char('\n'))));
}

void tst_VelQMenuBar::documentBarIsEmptyAndPaintsNothing()
{
    // Style entries and keys are not read.
    std::unique_ptr<QWidget> built(buildNode(
        parse(R"({"type":"menubar","w":200,"h":30,"style":[["red",0,0],["red",0,1]],"attr":{"text":"x"}})"),
        nullptr));
    auto *bar = qobject_cast<VelQMenuBar *>(built.get());
    QVERIFY(bar);
    // The document asks for menubar, yet the control reports qtmenubar: two names lead to one
    // type.
    QCOMPARE(bar->typeName(), QStringLiteral("qtmenubar"));
    QVERIFY(bar->actions().isEmpty());
    // A native menu bar is drawn by the platform, and the item skins would not show.
    QVERIFY(!bar->isNativeMenuBar());
    QVERIFY(bar->testAttribute(Qt::WA_MouseTracking));
    QCOMPARE(skinLetters(bar->d()->itemSkins, 4), QStringLiteral("wwww"));
    bar->resize(200, 30);
    const QImage image = renderWidget(bar, magenta);
    QCOMPARE(foreignPixels(image, image.rect(), {magenta}), 0);
}

void tst_VelQMenuBar::itemLooks_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("expected");

    // Steps act at the centre of item 0-2 or at the bar's empty right end
    // ("e"); letters: red normal, green hover, blue pressed.
    QTest::newRow("nothing") << QStringList() << "rrr";
    QTest::newRow("hover the second") << QStringList{"move 1"} << "rgr";
    QTest::newRow("press held on the second") << QStringList{"move 1", "press 1"} << "rbr";
    QTest::newRow("release over it shows hover") << QStringList{"move 1", "press 1", "release 1"} << "rgr";
    QTest::newRow("empty part keeps the hover") << QStringList{"move 1", "move e"} << "rgr";
    QTest::newRow("another item takes the hover") << QStringList{"move 1", "move e", "move 2"} << "rrg";
    QTest::newRow("leave clears the hover") << QStringList{"move 1", "leave"} << "rrr";
    // Item 0 stays blue although the pointer has moved on, and item 2 is green: the pressed and
    // the hovered item are tracked apart and can both show at once.
    QTest::newRow("pressed beats hover elsewhere") << QStringList{"move 0", "press 0", "move 2"} << "brg";
    // A press beside the items presses nothing and does not take the hover off item 1 either.
    QTest::newRow("press on the empty part") << QStringList{"move 1", "press e"} << "rgr";
}

void tst_VelQMenuBar::itemLooks()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, expected);

    BarFixture f({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    const QPoint emptyPart(f.bar->width() - 5, f.item(0).center().y());
    // Guards the rows that use "e": a point 5 pixels from the right end must not hit an item.
    QVERIFY(f.bar->actionIndexAt(emptyPart) < 0);
    // Carries the button state from step to step, so that a move after a press arrives with the
    // left button down.
    Qt::MouseButtons held;
    for (const QString &step : steps) {
        const QStringList parts = step.split(QLatin1Char(' '));
        // "leave" has no second word, and value() then gives an empty string where at() would
        // assert. toInt() turns that into item 0, a position the leave step does not use.
        const QString where = parts.value(1);
        const QPoint pos = where == QLatin1String("e") ? emptyPart : f.item(where.toInt()).center();
        if (parts.at(0) == QLatin1String("move")) {
            sendMouse(f.bar, QEvent::MouseMove, pos, held);
        } else if (parts.at(0) == QLatin1String("press")) {
            sendMouse(f.bar, QEvent::MouseButtonPress, pos);
            held = Qt::LeftButton;
        } else if (parts.at(0) == QLatin1String("release")) {
            sendMouse(f.bar, QEvent::MouseButtonRelease, pos);
            held = Qt::NoButton;
        } else {
            sendLeave(f.bar);
        }
    }
    QCOMPARE(f.looks(), expected);
}

void tst_VelQMenuBar::dismissedPopupClearsPressed()
{
    BarFixture f({QStringLiteral("Two")});
    QMenu *menu = f.bar->addMenu(QStringLiteral("&File"));
    menu->addAction(QStringLiteral("Open"));
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));

    sendMouse(f.bar, QEvent::MouseButtonPress, f.item(1).center());
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(f.bar->d()->pressedIndex, 1);
    QCOMPARE(f.looks(), QStringLiteral("rb"));

    // The popup takes the release; closing it ends the pressed look.
    menu->hide();
    // Read right after hide(), with no event processing in between, so the index has to be cleared
    // by the closing itself.
    QCOMPARE(f.bar->d()->pressedIndex, -1);
    QCOMPARE(f.looks(), QStringLiteral("rr"));
}

// The column is the bar index of the second click: the plain action is 0, the File menu 1 and the
// Edit menu 2. The first click always opens File.
void tst_VelQMenuBar::clickClosingThePopupLeavesNothingPressed_data()
{
    QTest::addColumn<int>("second");
    QTest::newRow("on the open menu's title") << 1;
    QTest::newRow("on another menu's title") << 2;
    QTest::newRow("on a plain action") << 0;
}

// Pressed looks belong to open menus: a click that closes the popup leaves
// no item pressed, whatever Qt makes of the click on the bar.
void tst_VelQMenuBar::clickClosingThePopupLeavesNothingPressed()
{
    QFETCH(int, second);

    BarFixture f({QStringLiteral("Two")});
    const QList<QMenu *> menus{f.bar->addMenu(QStringLiteral("File")), f.bar->addMenu(QStringLiteral("Edit"))};
    for (QMenu *menu : menus)
        menu->addAction(QStringLiteral("Open"));
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    // Through the window system, as a real click goes: the open popup takes
    // it first.
    QWindow *window = f.window.windowHandle();
    // The position is mapped from the bar to the window because the events go to the QWindow.
    const auto click = [&](int index) {
        const QPoint at = f.bar->mapTo(&f.window, f.item(index).center());
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
    };

    click(1);
    QTRY_VERIFY(menus.at(0)->isVisible());
    QCOMPARE(f.bar->d()->pressedIndex, 1);

    click(second);
    QVERIFY(!menus.at(0)->isVisible());
    const int pressed = f.bar->d()->pressedIndex;
    QMenu *open = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    // The second click may leave no popup or open one again, and the index has to agree with
    // either. Menus start at index 1 on the bar, hence the + 1: Edit is entry 1 in the list and
    // item 2 on the bar. Without a popup the index must be -1.
    QCOMPARE(pressed, open ? menus.indexOf(open) + 1 : -1);
    if (open)
        open->hide();
    else
        QVERIFY(!f.looks().contains(QLatin1Char('b')));
}

// QMenuBar's own leave handler lets go of the item it has lit.
void tst_VelQMenuBar::leaveReachesQMenuBar()
{
    BarFixture f({QStringLiteral("One"), QStringLiteral("Two")});
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    sendMouse(f.bar, QEvent::MouseMove, f.item(1).center());
    // QMenuBar's active action and the bar's hoverIndex are separate records of the same item.
    // Both are checked before and after the leave, since a handler that kept the event to itself
    // would clear only one.
    QCOMPARE(f.bar->activeAction(), f.bar->actions().at(1));
    QCOMPARE(f.bar->d()->hoverIndex, 1);
    sendLeave(f.bar);
    // The cast gives both sides of QCOMPARE the same pointer type.
    QCOMPARE(f.bar->activeAction(), static_cast<QAction *>(nullptr));
    QCOMPARE(f.bar->d()->hoverIndex, -1);
}

void tst_VelQMenuBar::mnemonicMarkersAreNotDrawn_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("&File") << "&File" << "File";
    QTest::newRow("marker inside") << "Sa&ve" << "Save";
    QTest::newRow("&& is one &") << "Save && Quit" << "Save & Quit";
    // The first two & make one literal &, and the third marks the x and vanishes, which leaves &x.
    QTest::newRow("&&& then a marker") << "&&&x" << "&x";
    QTest::newRow("trailing &") << "End&" << "End";
    QTest::newRow("no marker") << "Plain" << "Plain";
}

void tst_VelQMenuBar::mnemonicMarkersAreNotDrawn()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);

    BarFixture f({text});
    VelQTextStyle font;
    font.size = 16;
    font.color = QColor(Qt::black);
    // Every state gets the same record, so the text looks alike whichever state the item is in.
    for (VelQTextStyle &record : f.bar->d()->itemTexts)
        record = font;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));

    // Paints a label as it stands over the same marker colour and red skin as the bar. Size and
    // format have to match along with the pixels for two images to compare equal.
    const auto drawn = [&](const QString &label) {
        QImage image(f.bar->size(), QImage::Format_ARGB32);
        image.fill(magenta);
        QPainter painter(&image);
        VelQControlBaseImpl::drawSkin(&painter, fillOf(red), f.item(0));
        VelQControlBaseImpl::drawStyledText(&painter, label, font, f.item(0));
        return image;
    };
    const QImage image = renderWidget(f.bar, magenta);
    QCOMPARE(image, drawn(shown));
    // The raw text must look different when drawn. Otherwise the match above could come from
    // drawStyledText dropping the markers, which would say nothing about the bar. The row without
    // a marker is left out, as both texts are the same there.
    if (text != shown)
        QVERIFY(image != drawn(text));
}

// Both indices are positions in the action list, so they go stale when it changes: after an insert
// in front, index 1 would mean One and no longer Two. A new text moves nothing, so that row keeps
// 2 and 1.
void tst_VelQMenuBar::actionListChangesResetIndices_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("hover");
    QTest::addColumn<int>("pressed");

    QTest::newRow("action added") << "add" << -1 << -1;
    QTest::newRow("action inserted in front") << "insert" << -1 << -1;
    QTest::newRow("menu added") << "menu" << -1 << -1;
    QTest::newRow("action removed") << "remove" << -1 << -1;
    QTest::newRow("action deleted") << "delete" << -1 << -1;
    QTest::newRow("bar cleared") << "clear" << -1 << -1;
    QTest::newRow("text changed keeps the indices") << "rename" << 2 << 1;
}

void tst_VelQMenuBar::actionListChangesResetIndices()
{
    QFETCH(QString, change);
    QFETCH(int, hover);
    QFETCH(int, pressed);

    BarFixture f({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    sendMouse(f.bar, QEvent::MouseButtonPress, f.item(1).center());
    // Moving on with the button down makes the two indices differ, so a change that reset only one
    // of them would be noticed.
    sendMouse(f.bar, QEvent::MouseMove, f.item(2).center(), Qt::LeftButton);
    QCOMPARE(f.bar->d()->pressedIndex, 1);
    QCOMPARE(f.bar->d()->hoverIndex, 2);

    // Fetched before the change, because position 1 may hold another action afterwards.
    QAction *second = f.bar->actions().at(1);
    if (change == QLatin1String("add"))
        f.bar->addAction(QStringLiteral("Four"));
    else if (change == QLatin1String("insert"))
        f.bar->insertAction(f.bar->actions().at(0), new QAction(QStringLiteral("Zero"), f.bar));
    else if (change == QLatin1String("menu"))
        f.bar->addMenu(QStringLiteral("Menu"));
    else if (change == QLatin1String("remove"))
        f.bar->removeAction(second);
    else if (change == QLatin1String("delete"))
        delete second;
    else if (change == QLatin1String("clear"))
        f.bar->clear();
    else
        second->setText(QStringLiteral("Deux"));

    QCOMPARE(f.bar->d()->hoverIndex, hover);
    QCOMPARE(f.bar->d()->pressedIndex, pressed);
    // Painting after the change is safe whatever the list now holds.
    const QImage image = renderWidget(f.bar, magenta);
    QVERIFY(!image.isNull());
}

QTEST_MAIN(tst_VelQMenuBar)
#include "tst_velqmenubar.moc"
