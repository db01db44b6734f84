/*
 * Compares standard Qt widgets under the application's style with twins under a bare platform
 * style, in geometry, painting and input. makePair() builds both through makeWidget() and restyles
 * the twin. partsOf() then asks a widget's style for its part rectangles, which describe() turns
 * into comparable text and partRect() into a place to press, while stateOf() reads what a gesture
 * did. The plain style is created once in initTestCase() and serves all rows; the two widgets are
 * replaced for each row. cleanup() destroys them before it collects the Qt warnings, so a
 * complaint from any stage fails the row.
 */
#include "controls/input/cscrollbarstyle_p.h"
#include "velqtlib.h"

#include "qtwarningwatch.h"
#include "render.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QStyleOptionSlider>
#include <QStyleOptionSpinBox>
#include <QtTest>

#include <memory>

using namespace VelQtLib;

// Widgets of the application's own under the library's style. Each is set
// beside a twin under a fresh instance of the platform style alone; the two
// must answer the same rectangles, paint the same pixels and take the same
// input, without a word from the painter.

namespace {

// The widgets with their style options within reach.
class OptionSlider : public QSlider
{
public:
    using QSlider::initStyleOption;
    using QSlider::QSlider;
};

// The using declaration makes the protected initStyleOption() callable from partsOf(). The
// constructors are inherited because makeWidget() passes an orientation. Without Q_OBJECT the
// class can be recognised only by dynamic_cast, not by qobject_cast.
class OptionScrollBar : public QScrollBar
{
public:
    using QScrollBar::initStyleOption;
    using QScrollBar::QScrollBar;
};

class OptionSpinBox : public QSpinBox
{
public:
    using QSpinBox::initStyleOption;
};

class OptionComboBox : public QComboBox
{
public:
    using QComboBox::initStyleOption;
};

// Kinds are matched by their wording: "vertical scroll bar" ends with "scroll bar" and starts with
// "vertical". An unknown kind gives null, which makePair() reports as failure. Both widgets of a
// pair come from here, so they start with equal size, range and value.
std::unique_ptr<QWidget> makeWidget(const QString &kind)
{
    std::unique_ptr<QWidget> widget;
    if (kind.endsWith(QLatin1String("slider")) || kind.endsWith(QLatin1String("scroll bar"))) {
        const bool vertical = kind.startsWith(QLatin1String("vertical"));
        const Qt::Orientation orientation = vertical ? Qt::Vertical : Qt::Horizontal;
        QAbstractSlider *slider = nullptr;
        if (kind.endsWith(QLatin1String("slider")))
            slider = new OptionSlider(orientation);
        else
            slider = new OptionScrollBar(orientation);
        slider->setRange(0, 100);
        slider->setPageStep(20);
        // Away from both ends of the range, so that a drag, an arrow or a page press has room to
        // change it.
        slider->setValue(30);
        slider->resize(vertical ? QSize(30, 200) : QSize(200, 30));
        widget.reset(slider);
    } else if (kind == QLatin1String("spin box")) {
        auto *box = new OptionSpinBox;
        box->setValue(5);
        box->resize(90, 26);
        widget.reset(box);
    } else if (kind == QLatin1String("combo box")) {
        auto *box = new OptionComboBox;
        box->addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
        box->view(); // the popup exists from here on, so it takes the twin's style too
        box->resize(120, 26);
        widget.reset(box);
    } else if (kind == QLatin1String("line edit")) {
        auto *edit = new QLineEdit(QStringLiteral("text"));
        edit->resize(120, 26);
        widget.reset(edit);
    } else if (kind == QLatin1String("progress bar")) {
        auto *bar = new QProgressBar;
        bar->setValue(40);
        bar->resize(200, 24);
        widget.reset(bar);
    }
    return widget;
}

// A style set on a widget is not inherited by its children.
void useStyle(QWidget *widget, QStyle *style)
{
    widget->setStyle(style);
    // The search is recursive, so it also reaches nested children such as a spin box's line edit
    // and the parts of a combo box's popup.
    for (QWidget *child : widget->findChildren<QWidget *>())
        child->setStyle(style);
}

// One sub-control as the widget's style sees it: where it lies, and which sub-control the style
// finds there.
struct Part
{
    QStyle::SubControl subControl;
    QRect rect;
    QStyle::SubControl hit; // what a press at the rectangle's centre hits
};

// The option must already be filled from this widget, because the style computes the rectangles
// from it.
template <class Option>
QVector<Part> partsOf(const QWidget *widget, QStyle::ComplexControl control, const Option &option,
                      std::initializer_list<QStyle::SubControl> subControls)
{
    QVector<Part> parts;
    const QStyle *style = widget->style();
    for (QStyle::SubControl subControl : subControls) {
        const QRect rect = style->subControlRect(control, &option, subControl, widget);
        // A part with an empty rectangle is still hit-tested and kept in the list. The point comes
        // from the same formula for both widgets, so equal styles still give equal entries.
        parts.append({subControl, rect, style->hitTestComplexControl(control, &option, rect.center(), widget)});
    }
    return parts;
}

// Fills the option that fits the widget's class and lists the parts of that control. Line edits
// and progress bars match no branch and give an empty list, so they can't be used in tests that
// need parts.
QVector<Part> partsOf(QWidget *widget)
{
    if (auto *slider = dynamic_cast<OptionSlider *>(widget)) {
        QStyleOptionSlider option;
        slider->initStyleOption(&option);
        return partsOf(widget, QStyle::CC_Slider, option, {QStyle::SC_SliderGroove, QStyle::SC_SliderHandle});
    }
    if (auto *bar = dynamic_cast<OptionScrollBar *>(widget)) {
        QStyleOptionSlider option;
        bar->initStyleOption(&option);
        return partsOf(widget, QStyle::CC_ScrollBar, option,
                       {QStyle::SC_ScrollBarGroove, QStyle::SC_ScrollBarSlider, QStyle::SC_ScrollBarSubLine,
                        QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubPage, QStyle::SC_ScrollBarAddPage});
    }
    if (auto *box = dynamic_cast<OptionSpinBox *>(widget)) {
        QStyleOptionSpinBox option;
        box->initStyleOption(&option);
        return partsOf(widget, QStyle::CC_SpinBox, option,
                       {QStyle::SC_SpinBoxEditField, QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown,
                        QStyle::SC_SpinBoxFrame});
    }
    if (auto *box = dynamic_cast<OptionComboBox *>(widget)) {
        QStyleOptionComboBox option;
        box->initStyleOption(&option);
        return partsOf(widget, QStyle::CC_ComboBox, option,
                       {QStyle::SC_ComboBoxFrame, QStyle::SC_ComboBoxEditField, QStyle::SC_ComboBoxArrow,
                        QStyle::SC_ComboBoxListBoxPopup});
    }
    return {};
}

// Text makes a failed comparison show which part differs. A slider handle at (55,3), 11 wide and
// 20 high, that is hit at its centre reads "part 00000002: (55,3 11x20) hits 00000002".
QString describe(const QVector<Part> &parts)
{
    QStringList lines;
    for (const Part &part : parts) {
        lines << QStringLiteral("part %1: (%2,%3 %4x%5) hits %6")
                     .arg(int(part.subControl), 8, 16, QLatin1Char('0'))
                     .arg(part.rect.x())
                     .arg(part.rect.y())
                     .arg(part.rect.width())
                     .arg(part.rect.height())
                     .arg(int(part.hit), 8, 16, QLatin1Char('0'));
    }
    return lines.join(QLatin1Char('\n'));
}

// Gives a null rectangle when the widget has no such part, so callers must check isValid() before
// they press at its centre.
QRect partRect(QWidget *widget, QStyle::SubControl subControl)
{
    for (const Part &part : partsOf(widget)) {
        if (part.subControl == subControl)
            return part.rect;
    }
    return QRect();
}

// A move is triggered by no button, hence NoButton, but the held left button must be listed in the
// button state: QScrollBar ignores a move without it.
void moveWithButton(QWidget *widget, const QPoint &pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

// What a gesture changed: a range's value, a spin box's value, whether a
// combo box shows its list.
int stateOf(QWidget *widget)
{
    // Covers sliders and scroll bars alike, since both derive from QAbstractSlider.
    if (auto *slider = qobject_cast<QAbstractSlider *>(widget))
        return slider->value();
    if (auto *box = qobject_cast<QSpinBox *>(widget))
        return box->value();
    // Reads 1 only while the list is open, so it has to be called before closePopups().
    if (auto *box = qobject_cast<QComboBox *>(widget))
        return box->view()->isVisible() ? 1 : 0;
    return -1;
}

// Popups can be stacked, so the topmost is closed again and again until none is active.
void closePopups()
{
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}

} // namespace

class tst_CScrollBarStyle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void foreignGeometryIsTheBaseStyles_data();
    void foreignGeometryIsTheBaseStyles();
    void foreignWidgetsPaintAsUnderBaseStyle_data();
    void foreignWidgetsPaintAsUnderBaseStyle();
    void foreignWidgetsTakeInputAsUnderBaseStyle_data();
    void foreignWidgetsTakeInputAsUnderBaseStyle();

private:
    // The widget under the application's style and its twin under the
    // plain platform style, both shown.
    bool makePair(const QString &kind);

    // Widgets don't own a style set on them. Declared before the widgets, this one is destroyed
    // after them, so the twin never outlives its style.
    std::unique_ptr<QStyle> m_plain;
    std::unique_ptr<QWidget> m_widget;
    std::unique_ptr<QWidget> m_twin;
};

void tst_CScrollBarStyle::initTestCase()
{
    VelQtTest::watchQtWarnings();
    initializeLibrary();
    auto *proxy = qobject_cast<CScrollBarStyle *>(QApplication::style());
    QVERIFY(proxy);
    // The base style's object name is the key the factory knows it by. A new instance is needed
    // because QProxyStyle makes itself the proxy of its base: the existing base would send its
    // inner calls back through the library's style, and the twin would no longer be independent.
    m_plain.reset(QStyleFactory::create(proxy->baseStyle()->objectName()));
    QVERIFY(m_plain);
    QVERIFY(!qobject_cast<QProxyStyle *>(m_plain.get()));
}

void tst_CScrollBarStyle::cleanup()
{
    // Popups go first, while their owners still exist. The warnings are taken last, so those
    // raised during destruction count too.
    closePopups();
    m_widget.reset();
    m_twin.reset();
    const QString warnings = VelQtTest::takeQtWarnings();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings));
}

// Returns false for an unknown kind, for a window that is not exposed in time, or when both
// widgets ended up with the same style. Callers must stop then, since the pair may be missing or
// half set up.
bool tst_CScrollBarStyle::makePair(const QString &kind)
{
    m_widget = makeWidget(kind);
    m_twin = makeWidget(kind);
    if (!m_widget || !m_twin)
        return false;
    // Done before the windows are shown, so that the twin is first laid out and painted under the
    // plain style.
    useStyle(m_twin.get(), m_plain.get());
    for (QWidget *widget : {m_widget.get(), m_twin.get()}) {
        // A blinking cursor would tell the two apart.
        widget->setFocusPolicy(Qt::NoFocus);
        for (QWidget *child : widget->findChildren<QWidget *>())
            child->setFocusPolicy(Qt::NoFocus);
        widget->show();
        if (!QTest::qWaitForWindowExposed(widget))
            return false;
    }
    // With one style on both sides the comparisons would hold without proving anything.
    return m_widget->style() != m_twin->style();
}

void tst_CScrollBarStyle::foreignGeometryIsTheBaseStyles_data()
{
    QTest::addColumn<QString>("kind");
    // Only kinds for which partsOf() has a branch; the line edit and the progress bar are left to
    // the painting test.
    for (const char *kind : {"slider", "vertical slider", "scroll bar", "vertical scroll bar", "spin box", "combo box"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void tst_CScrollBarStyle::foreignGeometryIsTheBaseStyles()
{
    QFETCH(QString, kind);
    QVERIFY(makePair(kind));
    const QVector<Part> parts = partsOf(m_widget.get());
    // Two empty lists would compare equal, so a kind without parts has to fail here.
    QVERIFY(!parts.isEmpty());
    QCOMPARE(describe(parts), describe(partsOf(m_twin.get())));
}

void tst_CScrollBarStyle::foreignWidgetsPaintAsUnderBaseStyle_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"slider", "vertical slider", "scroll bar", "vertical scroll bar", "spin box",
                             "combo box", "line edit", "progress bar"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

// cleanup() hears the painter's complaints (a handle of no height gives
// "Paint device returned engine == 0").
void tst_CScrollBarStyle::foreignWidgetsPaintAsUnderBaseStyle()
{
    QFETCH(QString, kind);
    QVERIFY(makePair(kind));
    const QImage painted = VelQtTest::renderWidget(m_widget.get());
    QVERIFY(painted == VelQtTest::renderWidget(m_twin.get()));
    // Something was painted at all.
    QVERIFY(VelQtTest::countNear(painted, 0xff000000, 1) < painted.width() * painted.height());
}

void tst_CScrollBarStyle::foreignWidgetsTakeInputAsUnderBaseStyle_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("part");
    // The offset from the press to the release. A null point means a press and release on the same
    // spot, without a move.
    QTest::addColumn<QPoint>("drag");

    // Stored as int because the column is declared int and test data must match the column's type
    // exactly; the test casts it back to a sub-control.
    const int handle = QStyle::SC_SliderHandle;
    const int thumb = QStyle::SC_ScrollBarSlider;
    QTest::newRow("slider: drag the handle") << "slider" << handle << QPoint(60, 0);
    // Upwards, because a vertical slider has its maximum at the top, while a vertical scroll bar
    // grows downwards and is dragged by +50.
    QTest::newRow("vertical slider: drag the handle") << "vertical slider" << handle << QPoint(0, -60);
    // At value 30 of 100 the handle lies left of the groove's centre, so the press there meets the
    // bare groove.
    QTest::newRow("slider: press the groove") << "slider" << int(QStyle::SC_SliderGroove) << QPoint();
    QTest::newRow("scroll bar: drag the thumb") << "scroll bar" << thumb << QPoint(50, 0);
    QTest::newRow("vertical scroll bar: drag the thumb") << "vertical scroll bar" << thumb << QPoint(0, 50);
    QTest::newRow("scroll bar: press the arrow") << "scroll bar" << int(QStyle::SC_ScrollBarAddLine) << QPoint();
    QTest::newRow("scroll bar: press the page") << "scroll bar" << int(QStyle::SC_ScrollBarAddPage) << QPoint();
    QTest::newRow("spin box: press the up arrow") << "spin box" << int(QStyle::SC_SpinBoxUp) << QPoint();
    QTest::newRow("combo box: press opens the list") << "combo box" << int(QStyle::SC_ComboBoxArrow) << QPoint();
}

// The same gesture at the part the platform style shows, on both widgets:
// the same outcome, and an outcome at all.
void tst_CScrollBarStyle::foreignWidgetsTakeInputAsUnderBaseStyle()
{
    QFETCH(QString, kind);
    QFETCH(int, part);
    QFETCH(QPoint, drag);
    QVERIFY(makePair(kind));
    const QRect target = partRect(m_twin.get(), QStyle::SubControl(part));
    // Without this check a missing part would lead to a press at a meaningless point.
    QVERIFY(target.isValid());
    const QPoint from = target.center();

    int before = 0;
    QVector<int> after;
    for (QWidget *widget : {m_widget.get(), m_twin.get()}) {
        // Overwritten by the second pass, so the twin's starting state remains. Both widgets start
        // alike, so it stands for either.
        before = stateOf(widget);
        QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
        if (!drag.isNull())
            moveWithButton(widget, from + drag);
        // For press-only rows the drag is null and this is the point of the press.
        QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, from + drag);
        // Read before the popups are closed; afterwards a combo box would report 0 even if the
        // press had opened its list.
        after << stateOf(widget);
        // An open list would otherwise take the mouse input meant for the twin.
        closePopups();
    }
    QCOMPARE(after.at(0), after.at(1));
    // Equal results could also mean that neither widget reacted. A spin box that starts at 5, for
    // instance, must no longer show 5 after its up arrow is pressed.
    QVERIFY2(after.at(1) != before, qPrintable(QString::number(before)));
}

QTEST_MAIN(tst_CScrollBarStyle)
#include "tst_cscrollbarstyle.moc"
