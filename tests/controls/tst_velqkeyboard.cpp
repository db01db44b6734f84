// Keyboard operation across the controls: which take focus by Tab, the order
// Tab walks a built document in, the keys that act, and the focus look
// (the document's focus frame, else the ring), checked on pixels.

#include "controls/basic/velqpushbutton.h"
#include "controls/containers/velqtabwidget.h"
#include "layout/ivelqcontrolbase.h"
#include "layout/velqcontrolregistry.h"
#include "layout/velqlayoutloader.h"
#include "velqtlib.h"

#include "qtwarningwatch.h"
#include "skinpackage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QSignalSpy>
#include <QSlider>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <memory>

using namespace VelQtLib;
using namespace VelQtTest;

namespace {

// Drives real key presses into small documents built from JSON and reads back who holds focus and
// what was painted. One skin package, loaded before the first test, gives red bodies, blue or
// white text and green frame outlines, so a sampled pixel tells which layer painted it. Host
// builds each test's window and turns a key press into the name of the control that ends up
// focused; node() writes the JSON of one control. The colours are opaque ARGB values because they
// are compared with QImage::pixel() results exactly.
const QRgb kRed = 0xffff0000;
const QRgb kBlue = 0xff0000ff;
const QRgb kGreen = 0xff00ff00;
const QRgb kWhite = 0xffffffff;
const QRgb kBlack = 0xff000000;

// The library control that `widget` is or belongs to (a spin box's line
// edit is the spin box's), by its name.
QString controlName(QWidget *widget)
{
    // A null widget skips the loop, so losing the focus altogether gives "(none)" and a readable
    // mismatch in QCOMPARE instead of a crash.
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (asControl(w))
            return w->objectName();
    }
    return QStringLiteral("(none)");
}

// A shown, active window holding what `elements` builds.
struct Host
{
    QWidget window;

    // Takes one JSON object or several joined by commas, without the enclosing brackets. Returns
    // false if the window does not become active, so callers wrap it in QVERIFY.
    bool build(const QByteArray &elements, const QSize &size = QSize(400, 600))
    {
        window.resize(size);
        buildElements(parse(QByteArray(R"({"elements":[)") + elements + "]}"), &window);
        window.show();
        // Key focus exists only in the active window: until this has taken effect
        // QApplication::focusWidget() does not report a control of this window, and after() would
        // have nowhere to send its key.
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }

    // Finds a widget by object name at any depth, so controls in nested containers are reached
    // too. The result is null when the name is missing or the widget is not a T; callers that need
    // a specific type check it.
    template <class T = QWidget>
    T *named(const char *name) const
    {
        return window.findChild<T *>(QLatin1String(name));
    }

    // The name of the control focus is in after `key` is typed where it is.
    QString after(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *focused = QApplication::focusWidget();
        if (!focused)
            return QStringLiteral("(nothing focused)");
        // The key goes to the widget that really has the focus, which may be an inner one such as
        // a spin box's line edit. The focus is read again afterwards because the key may have
        // moved it.
        QTest::keyClick(focused, key, modifiers);
        return controlName(QApplication::focusWidget());
    }
};

// Writes one control as JSON, 120 by 24 at x 10. `more` is pasted in before the closing brace, so
// it must start with a comma. When it repeats a member, as R"(,"h":60)" does after "h":24, the
// test counts on the parser keeping the later one. Names are not escaped.
QByteArray node(const char *type, const char *name, int y, const char *more = "")
{
    return QByteArray(R"({"type":")") + type + R"(","name":")" + name + R"(","x":10,"y":)" + QByteArray::number(y)
        + R"(,"w":120,"h":24)" + more + "}";
}

} // namespace

// Each test builds a Host of its own, so neither focus nor widgets carry over from one data row to
// the next; the skin package and the warning list are what the tests share.
class tst_VelQKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void whatTakesFocusByTab_data();
    void whatTakesFocusByTab();
    void tabWalksTheDocumentInOrder();
    void tabLeavesTheTextEdit();
    void spaceActsOnButtons_data();
    void spaceActsOnButtons();
    void sliderKeys_data();
    void sliderKeys();
    void focusRing_data();
    void focusRing();
    void focusRingOnlyAfterKeyboardFocus_data();
    void focusRingOnlyAfterKeyboardFocus();
    void focusRingComesBackWithTheWindow();
    void focusFrameFromTheDocument_data();
    void focusFrameFromTheDocument();

private:
    // QTemporaryDir removes its directory when destroyed, so as a member it keeps the package file
    // on disk for the whole run.
    QTemporaryDir m_dir;
};

void tst_VelQKeyboard::initTestCase()
{
    watchQtWarnings();
    initializeLibrary();
    // A failure here or below stops Qt Test from running the test functions at all, so none of
    // them runs without its skins.
    QVERIFY(m_dir.isValid());
    // A frame image: a green outline, transparent inside.
    QImage frame(6, 6, QImage::Format_ARGB32);
    // A QImage made from a size starts with undefined pixels, so the centre has to be cleared
    // before the outline is drawn.
    frame.fill(Qt::transparent);
    // Walks the four sides at once: i = 2 sets (2,0), (2,5), (0,2) and (5,2). The corners are set
    // twice, and the inner 4 by 4 pixels stay transparent.
    for (int i = 0; i < 6; ++i) {
        for (const QPoint &p : {QPoint(i, 0), QPoint(i, 5), QPoint(0, i), QPoint(5, i)})
            frame.setPixel(p, kGreen);
    }
    // The last argument is pasted into the style array after the two fills, so it holds bare
    // objects separated by commas. The margin of 1 on each side of frameImage matches the
    // one-pixel outline, and "img" has to equal the name the image is added under.
    QVERIFY(loadSkinPackage(m_dir.filePath(QStringLiteral("keys.data")), {{"red", kRed}, {"green", kGreen}},
                            {{"frame.png", frame}}, QStringLiteral(R"(
        {"type":2, "name":"textBlue", "clr":"0000ff", "size":12},
        {"type":2, "name":"textWhite", "clr":"ffffff", "size":12},
        {"type":1, "name":"frameImage", "drawImg":true, "img":"frame.png",
         "margin":[1,1,1,1]},
        {"type":1, "name":"frameBorder", "drawImg":false, "clr":"ff0000ff", "border":true, "borderSize":1,
         "borderclr":"ff00ff00"})")));
}

void tst_VelQKeyboard::cleanup()
{
    const QStringList seen = recordedQtWarnings();
    // The list is emptied before the check because QVERIFY2 returns on failure; in the other order
    // one test's warnings would fail the following tests as well.
    recordedQtWarnings().clear();
    QVERIFY2(seen.isEmpty(), qPrintable(seen.join(QLatin1Char('\n'))));
}

void tst_VelQKeyboard::whatTakesFocusByTab_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("takesFocus");

    // The type doubles as the row name, so a failure names the control. The two lists hold the two
    // expected answers, and a new control type belongs in one of them.
    for (const char *type : {"qtbutton", "qtcheckbox", "qtradiobox", "qtslider", "qtdedit", "qttext", "qtspinbox",
                             "qttab", "qtdatagrid", "qtlistview", "qtlist", "qttree", "qtcombobox"})
        QTest::newRow(type) << type << true;
    for (const char *type : {"qtcontainer", "qtlabel", "qtlabelex", "qtpicture", "qtprogressbar", "qtlcdnumber",
                             "qtgroupbox", "qtsplitter", "canvas", "qtmenubar"})
        QTest::newRow(type) << type << false;
}

void tst_VelQKeyboard::whatTakesFocusByTab()
{
    QFETCH(QString, type);
    QFETCH(bool, takesFocus);

    // Built without a parent, so the unique_ptr is the sole owner and deletes the control at the
    // end of the row.
    std::unique_ptr<QWidget> control(buildNode(parse(QStringLiteral(R"({"type":"%1"})").arg(type)), nullptr));
    QVERIFY(control);
    // TabFocus is one bit of the policy: Qt::StrongFocus contains it and passes, Qt::ClickFocus
    // does not. The cast gives both sides of QCOMPARE the same type.
    QCOMPARE(bool(control->focusPolicy() & Qt::TabFocus), takesFocus);
}

// Records where each Tab press lands and compares the whole list at once, so a failure shows which
// control is out of place. Controls that take no focus are simply absent from the expected list.
void tst_VelQKeyboard::tabWalksTheDocumentInOrder()
{
    Host host;
    // Nested containers, controls that take no focus between those that do,
    // and a grid (whose Tab must leave it, not walk its cells).
    const QByteArray elements = node("qtbutton", "first", 0) + ","
        + R"({"type":"qtcontainer","name":"box","x":0,"y":30,"w":400,"h":200,"child":[)"
        + node("qtlabel", "label", 0) + "," + node("qtcheckbox", "check", 30) + ","
        + R"({"type":"qtcontainer","name":"inner","x":0,"y":60,"w":400,"h":60,"child":[)"
        + node("qtradiobox", "radio", 0) + "," + node("qtslider", "slider", 30) + "]},"
        + node("qtdedit", "edit", 130) + "]}," + node("qtspinbox", "spin", 240) + ","
        + node("qttab", "tab", 270, R"(,"attr":{"items":[{"text":"a"}]})") + ","
        + node("qtdatagrid", "grid", 300, R"(,"h":60)") + "," + node("qtlistview", "listview", 370) + ","
        + node("qtlist", "list", 400) + "," + node("qttree", "tree", 430) + "," + node("qtcombobox", "combo", 460)
        + "," + node("qtpicture", "picture", 490) + "," + node("qtbutton", "last", 520);
    QVERIFY(host.build(elements));
    // Rows with a current cell, which Qt's grid would walk on Tab.
    auto *grid = host.named<QTableView>("grid");
    QVERIFY(grid);
    // A view does not own its model, so the grid is made its parent and deletes it.
    auto *rows = new QStandardItemModel(3, 3, grid);
    grid->setModel(rows);
    // Has to follow setModel(), since the index belongs to that model and a new model starts the
    // view without a current cell.
    grid->setCurrentIndex(rows->index(0, 0));
    host.named("first")->setFocus(Qt::OtherFocusReason);
    // Checks the starting point first; a walk begun elsewhere would shift all the names after it.
    QCOMPARE(controlName(QApplication::focusWidget()), QStringLiteral("first"));

    const QStringList order{"check", "radio", "slider", "edit", "spin", "tab", "grid",
                            "listview", "list", "tree", "combo", "last"};
    QStringList forward;
    // One press for each expected name: the twelfth lands on "last", so the walk stops before it
    // would wrap round to "first".
    for (int i = 0; i < order.size(); ++i)
        forward << host.after(Qt::Key_Tab);
    QCOMPARE(forward, order);
    // And back again: Shift+Tab walks the same order the other way.
    QStringList backward;
    for (int i = 0; i < order.size(); ++i)
        backward << host.after(Qt::Key_Backtab);
    // Going back from "last", the names are those of `order` without "last", with "first" put in
    // front, then reversed: "combo", "tree" and so on to "check" and "first". That makes twelve
    // again, one for each press.
    QStringList reversed = QStringList{"first"} + order.mid(0, order.size() - 1);
    std::reverse(reversed.begin(), reversed.end());
    QCOMPARE(backward, reversed);
}

void tst_VelQKeyboard::tabLeavesTheTextEdit()
{
    Host host;
    QVERIFY(host.build(node("qtbutton", "first", 0) + "," + node("qttext", "text", 30, R"(,"h":60)") + ","
                       + node("qtbutton", "last", 100)));
    host.named("first")->setFocus(Qt::OtherFocusReason);
    QCOMPARE(host.after(Qt::Key_Tab), QStringLiteral("text"));
    // Tab leaves the text edit (Qt's would type a tab and keep the focus).
    QCOMPARE(host.after(Qt::Key_Tab), QStringLiteral("last"));
    // Shift+Tab arrives as Key_Backtab, which the text edit also has to pass on instead of
    // handling itself.
    QCOMPARE(host.after(Qt::Key_Backtab), QStringLiteral("text"));
    QCOMPARE(host.after(Qt::Key_Backtab), QStringLiteral("first"));
    // The focus could move on and a tab character still be typed, so the text is checked
    // separately.
    QVERIFY(host.named<QTextEdit>("text")->toPlainText().isEmpty());
}

void tst_VelQKeyboard::spaceActsOnButtons_data()
{
    // The row gives the control type and the checked state expected after one press of Space from
    // the unchecked state.
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("checkedAfter");

    // A plain push button is not checkable and stays unchecked, so for this row the click count
    // alone shows that Space acted.
    QTest::newRow("button clicks") << "qtbutton" << false;
    QTest::newRow("check box ticks") << "qtcheckbox" << true;
    QTest::newRow("radio button checks") << "qtradiobox" << true;
}

void tst_VelQKeyboard::spaceActsOnButtons()
{
    QFETCH(QString, type);
    QFETCH(bool, checkedAfter);

    Host host;
    // The bytes from toLatin1() live until the end of the full expression, which is long enough
    // because node() copies them.
    QVERIFY(host.build(node(type.toLatin1().constData(), "button", 0)));
    auto *button = host.named<QAbstractButton>("button");
    QVERIFY(button);
    button->setFocus(Qt::TabFocusReason);
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    // keyClick() sends a press and a release. Both are needed, as QAbstractButton emits clicked()
    // when Space is released.
    QTest::keyClick(button, Qt::Key_Space);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(button->isChecked(), checkedAfter);
}

void tst_VelQKeyboard::sliderKeys_data()
{
    QTest::addColumn<bool>("vertical");
    // The key is stored as a plain int and cast back to Qt::Key where it is sent.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("value");

    // From 50 of 0..100, steps of 1 and pages of 10, as QSlider has them.
    QTest::newRow("Right") << false << int(Qt::Key_Right) << 51;
    QTest::newRow("Left") << false << int(Qt::Key_Left) << 49;
    QTest::newRow("Up") << false << int(Qt::Key_Up) << 51;
    QTest::newRow("PageUp") << false << int(Qt::Key_PageUp) << 60;
    QTest::newRow("PageDown") << false << int(Qt::Key_PageDown) << 40;
    QTest::newRow("Home") << false << int(Qt::Key_Home) << 0;
    QTest::newRow("End") << false << int(Qt::Key_End) << 100;
    // Up raises the value in both orientations, 50 to 51, and on the vertical slider Down lowers
    // it to 49.
    QTest::newRow("vertical Up") << true << int(Qt::Key_Up) << 51;
    QTest::newRow("vertical Down") << true << int(Qt::Key_Down) << 49;
}

void tst_VelQKeyboard::sliderKeys()
{
    QFETCH(bool, vertical);
    QFETCH(int, key);
    QFETCH(int, value);

    Host host;
    // The vertical slider gets a height of 120 to run along. The horizontal one leaves "isHor" out
    // and relies on the default.
    QVERIFY(host.build(node("qtslider", "slider", 0,
                            vertical ? R"(,"h":120,"attr":{"isHor":false,"min":0,"max":100,"val":50})"
                                     : R"(,"attr":{"min":0,"max":100,"val":50})")));
    auto *slider = host.named<QSlider>("slider");
    QVERIFY(slider);
    slider->setFocus(Qt::TabFocusReason);
    // Created after the document has set the value to 50, so that change is not counted.
    QSignalSpy changed(slider, &QSlider::valueChanged);
    QTest::keyClick(slider, Qt::Key(key));
    QCOMPARE(slider->value(), value);
    // Long jumps count as one change too: Home goes from 50 to 0 with a single signal, not one for
    // each step.
    QCOMPARE(changed.count(), 1);
}

void tst_VelQKeyboard::focusRing_data()
{
    // The whole JSON node is the column, because the style slots differ from control to control.
    // All are named "it", which is how the test finds them.
    QTest::addColumn<QByteArray>("control");
    // The colour of the ring's outer line; the inner one is black or white
    // against it.
    QTest::addColumn<QRgb>("outer");
    QTest::addColumn<QRgb>("inner");
    // Whether focus leaves the rest of the control as it was.
    QTest::addColumn<bool>("onlyTheRing");

    // Red controls whose text is blue: a blue ring with a white line inside.
    QTest::newRow("button") << node("qtbutton", "it", 30, R"(,"style":[["red",0,0],["textBlue",0,4]])") << kBlue
                            << kWhite << true;
    QTest::newRow("check box") << node("qtcheckbox", "it", 30, R"(,"style":[["red",0,0],["red",0,4],["textBlue",0,8]])")
                               << kBlue << kWhite << true;
    QTest::newRow("radio button")
        << node("qtradiobox", "it", 30, R"(,"style":[["red",0,0],["red",0,4],["textBlue",0,8]])") << kBlue << kWhite
        << true;
    QTest::newRow("tab strip, its current item's text")
        << node("qttab", "it", 30,
                R"(,"style":[["red",0,0],["red",0,1],["textWhite",0,5]],"attr":{"items":[{"text":""}]})")
        << kWhite << kBlack << true;
    QTest::newRow("combo box") << node("qtcombobox", "it", 30, R"(,"style":[["red",0,0],["red",0,4],["textBlue",0,8]])")
                               << kBlue << kWhite << true;
    QTest::newRow("data grid") << node("qtdatagrid", "it", 30, R"(,"h":60,"style":[["red",0,0],["textBlue",0,6]])")
                               << kBlue << kWhite << true;
    QTest::newRow("list") << node("qtlist", "it", 30, R"(,"h":60,"style":[["red",0,0],["textBlue",0,6]])") << kBlue
                          << kWhite << true;
    QTest::newRow("tree") << node("qttree", "it", 30, R"(,"h":60,"style":[["red",0,0],["textBlue",0,6]])") << kBlue
                          << kWhite << true;
    // Without a text of its own, the palette's text colour.
    QTest::newRow("template list") << node("qtlistview", "it", 30, R"(,"h":60,"style":[["red",0,0]])") << kBlack
                                   << kWhite << true;
    QTest::newRow("slider") << node("qtslider", "it", 30, R"(,"style":[["red",0,0]])") << kBlack << kWhite << true;
    QTest::newRow("line edit") << node("qtdedit", "it", 30, R"(,"style":[["red",0,0],["textBlue",0,1]])") << kBlack
                               << kWhite << true;
    // Its focused look is its pressed one, ring or not.
    QTest::newRow("text edit") << node("qttext", "it", 30, R"(,"h":60,"style":[["red",0,0]])") << kBlack << kWhite
                               << false;
    // Painted by the platform style, which outlines it in its own colour
    // as well.
    QTest::newRow("spin box") << node("qtspinbox", "it", 30) << kBlack << kWhite << false;
}

// Compares three pictures of one control: before it has the focus, with focus from Tab, and after
// Shift+Tab has taken the focus away again.
void tst_VelQKeyboard::focusRing()
{
    QFETCH(QByteArray, control);
    QFETCH(QRgb, outer);
    QFETCH(QRgb, inner);
    QFETCH(bool, onlyTheRing);

    Host host;
    // "before" stands first in the document, so that a single Tab from it reaches the control
    // under test.
    QVERIFY(host.build(node("qtbutton", "before", 0) + "," + control));
    QWidget *it = host.named("it");
    QVERIFY(it);
    host.named("before")->setFocus(Qt::OtherFocusReason);
    // Taken while "before" has the focus, this is the reference for the untouched pixels and for
    // the last check.
    const QImage unfocused = renderWidget(it);
    QCOMPARE(host.after(Qt::Key_Tab), QStringLiteral("it"));

    const QImage focused = renderWidget(it);
    // For a control of 120 by 24 the outer line is sampled at (1,12), (118,12), (60,1) and
    // (60,22), the inner one at (2,12), (117,12), (60,2) and (60,21). Middles of sides keep clear
    // of the corners.
    const int w = it->width();
    const int h = it->height();
    // The ring: one pixel in from the edge, and a line inside it, all round.
    for (const QPoint &p : {QPoint(1, h / 2), QPoint(w - 2, h / 2), QPoint(w / 2, 1), QPoint(w / 2, h - 2)})
        QCOMPARE(QColor(focused.pixel(p)), QColor(outer));
    // QColor made from a QRgb drops the alpha, so these checks compare red, green and blue only.
    for (const QPoint &p : {QPoint(2, h / 2), QPoint(w - 3, h / 2), QPoint(w / 2, 2), QPoint(w / 2, h - 3)})
        QCOMPARE(QColor(focused.pixel(p)), QColor(inner));
    // The edge and the middle are the control's own.
    if (onlyTheRing) {
        // The samples are the outermost pixels at the left and top and the first pixel inside the
        // ring's two lines.
        for (const QPoint &p : {QPoint(0, h / 2), QPoint(w / 2, 0), QPoint(3, h / 2)})
            QCOMPARE(QColor(focused.pixel(p)), QColor(unfocused.pixel(p)));
    }
    // Guards the checks above: if the unfocused control already had both colours at these places,
    // they would pass without a ring.
    QVERIFY(unfocused.pixel(1, h / 2) != outer || unfocused.pixel(2, h / 2) != inner);

    // Gone with the focus.
    QCOMPARE(host.after(Qt::Key_Backtab), QStringLiteral("before"));
    // Compares whole images, so a trace of the ring anywhere fails, not just at the sampled
    // points.
    QCOMPARE(renderWidget(it), unfocused);
}

void tst_VelQKeyboard::focusRingOnlyAfterKeyboardFocus_data()
{
    // Steps separated by spaces and run in order; "tab click" first gains the ring by keyboard and
    // then has to lose it.
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("ring");

    QTest::newRow("Tab") << "tab" << true;
    QTest::newRow("Shift+Tab") << "backtab" << true;
    QTest::newRow("a click") << "click" << false;
    QTest::newRow("by code") << "code" << false;
    QTest::newRow("Tab, then a click elsewhere and back") << "tab click" << false;
}

// Checks the outcome twice, by the control's own flag and by a pixel, since the flag could be
// right while the painting is not.
void tst_VelQKeyboard::focusRingOnlyAfterKeyboardFocus()
{
    QFETCH(QString, how);
    QFETCH(bool, ring);

    Host host;
    const char *style = R"(,"style":[["red",0,0],["textBlue",0,4]])";
    QVERIFY(host.build(node("qtbutton", "before", 0, style) + "," + node("qtbutton", "it", 30, style) + ","
                       + node("qtbutton", "after", 60, style)));
    auto *it = host.named<VelQPushButton>("it");
    // Rendered before any step gives the control focus, for comparison with the rows that expect
    // no ring.
    const QImage plain = renderWidget(it);
    for (const QString &step : how.split(QLatin1Char(' '))) {
        if (step == QLatin1String("tab")) {
            host.named("before")->setFocus(Qt::OtherFocusReason);
            QCOMPARE(host.after(Qt::Key_Tab), QStringLiteral("it"));
        } else if (step == QLatin1String("backtab")) {
            host.named("after")->setFocus(Qt::OtherFocusReason);
            QCOMPARE(host.after(Qt::Key_Backtab), QStringLiteral("it"));
        } else if (step == QLatin1String("click")) {
            // Clicking "after" first takes the focus away, so that the second click is what gives
            // it to the control, even when it was focused by Tab before.
            QTest::mouseClick(host.named("after"), Qt::LeftButton);
            QTest::mouseClick(it, Qt::LeftButton);
        } else {
            // Reached by "code", but also by any step not named above, so a new kind of step needs
            // its own branch.
            it->setFocus(Qt::OtherFocusReason);
        }
    }
    QVERIFY(it->hasFocus());
    QCOMPARE(it->d()->isFocusShown(), ring);
    const QImage image = renderWidget(it);
    // The button's text is blue, so its ring's outer line is blue, while the body at that place is
    // red.
    QCOMPARE(image.pixel(1, it->height() / 2) == kBlue, ring);
    if (!ring)
        QCOMPARE(image, plain);
}

// Qt hands the focus back with ActiveWindowFocusReason, not with a Tab reason, so the control has
// to remember that its focus came from the keyboard.
void tst_VelQKeyboard::focusRingComesBackWithTheWindow()
{
    Host host;
    QVERIFY(host.build(node("qtbutton", "before", 0) + "," + node("qtbutton", "it", 30)));
    auto *it = host.named<VelQPushButton>("it");
    host.named("before")->setFocus(Qt::OtherFocusReason);
    QCOMPARE(host.after(Qt::Key_Tab), QStringLiteral("it"));
    QVERIFY(it->d()->isFocusShown());

    // Another window takes the focus and gives it back.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // While the other window is active the control is still its own window's focus widget, but it
    // must not show the ring.
    QVERIFY(!it->d()->isFocusShown());
    QApplication::setActiveWindow(&host.window);
    QVERIFY(QTest::qWaitForWindowActive(&host.window));
    QVERIFY(it->hasFocus());
    QVERIFY(it->d()->isFocusShown());
}

void tst_VelQKeyboard::focusFrameFromTheDocument_data()
{
    QTest::addColumn<QString>("frame");
    // Colours at the edge, one and two pixels in, and the middle.
    QTest::addColumn<QList<QRgb>>("colours");

    // A nine-patch image over the control: its green outline at the edge,
    // the red control through its transparent centre.
    QTest::newRow("image") << "frameImage" << QList<QRgb>{kGreen, kRed, kRed, kRed};
    // A fill's green border, and not its blue fill.
    QTest::newRow("fill: its border only") << "frameBorder" << QList<QRgb>{kGreen, kRed, kRed, kRed};
    // "empty" shows no focus at all, not even the ring.
    QTest::newRow("empty") << "empty" << QList<QRgb>{kRed, kRed, kRed, kRed};
    // A name the registry lacks leaves the ring.
    QTest::newRow("unknown name: the ring") << "nosuch" << QList<QRgb>{kRed, kBlue, kWhite, kRed};
}

void tst_VelQKeyboard::focusFrameFromTheDocument()
{
    QFETCH(QString, frame);
    QFETCH(QList<QRgb>, colours);

    Host host;
    // The frame's name goes into style slot 0,8. The text is switched off so that its letters
    // cannot cover the sample in the middle, while its blue still decides the ring's colour.
    const QByteArray style = QByteArray(R"(,"style":[["red",0,0],["textBlue",0,4],[")") + frame.toLatin1()
        + R"(",0,8]],"attr":{"showText":false})";
    QVERIFY(host.build(node("qtbutton", "before", 0) + "," + node("qtbutton", "it", 30, style.constData())));
    auto *it = host.named<VelQPushButton>("it");
    // "empty" counts as having a frame, although nothing is drawn for it; that is what keeps the
    // ring away. Only the name missing from the package leaves the control without a frame.
    QCOMPARE(it->d()->hasFocusFrame(), frame != QLatin1String("nosuch"));
    host.named("before")->setFocus(Qt::OtherFocusReason);
    QCOMPARE(host.after(Qt::Key_Tab), QStringLiteral("it"));

    const QImage image = renderWidget(it);
    const int y = it->height() / 2;
    // Sampled along the middle row in the order of the data column: x = 0, 1, 2 and the centre.
    // The ring would show at 1 and 2, a frame at 0.
    const QList<QRgb> seen{image.pixel(0, y), image.pixel(1, y), image.pixel(2, y), image.pixel(it->width() / 2, y)};
    QCOMPARE(seen, colours);
}

QTEST_MAIN(tst_VelQKeyboard)
#include "tst_velqkeyboard.moc"
