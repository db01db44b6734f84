// Preloaded into the settings example by its test. Once the window is
// exposed it works the window as a user would, with key and mouse events
// sent through the window system interface (QTest's QWindow overloads), and
// reports what it sees; then it clicks "done", so the program prints the
// values it read and ends normally.
//
// Output, one line each, on stdout:
//   controls <the names found>
//   accessible <name>: <accessibleName()> | <what its accessible interface calls it>
//   labelled <name>: <the label that names it by a relation>
//   focus <object names that Tab visits, from the first>
//   typed <the line edit's text>
//   language <the combo box's current text>
//   switch <checked|unchecked> hint <the program's hint label>
//   pages <the visible page> after Right on the strip, then after clicks
//   rows <n>                         of the grid's model
//   slider <value> bar <value>       after dragging the thumb
//   fill <RRGGBB> rest <RRGGBB>      the bar painted left and right of its end
//   close
// With SETTINGS_SHOT set, the General and the Storage page are saved there
// side by side.

#include "exampleshim.h"

#include <QAbstractItemView>
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace {

void report(const QString &line)
{
    ExampleShim::report(line.toUtf8());
}

QString colourAt(const QImage &image, const QPoint &at)
{
    return QString::number(image.pixel(at) & 0xffffff, 16).rightJustified(6, QLatin1Char('0'));
}

using ExampleShim::exampleWindow;

class Driver
{
public:
    explicit Driver(QWidget *window)
        : m_window(window)
        , m_handle(window->windowHandle())
    {
    }

    template<typename T = QWidget>
    T *find(const char *name) const
    {
        return m_window->findChild<T *>(QString::fromLatin1(name));
    }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(m_handle, key, modifiers);
        QApplication::processEvents();
    }

    QPoint inWindow(const QWidget *widget, const QPoint &at) const { return widget->mapTo(m_window, at); }

    void click(const QWidget *widget, const QPoint &at)
    {
        QTest::mouseClick(m_handle, Qt::LeftButton, Qt::NoModifier, inWindow(widget, at));
        QApplication::processEvents();
    }

    QString focusName() const
    {
        const QWidget *focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QStringLiteral("none");
    }

    // The page of "pages" that shows; "none" or several when that is wrong.
    QString visiblePages() const
    {
        QStringList shown;
        for (const char *page : {"generalPage", "storagePage", "foldersPage"}) {
            const QWidget *widget = find(page);
            if (widget && widget->isVisible())
                shown << QString::fromLatin1(page);
        }
        return shown.isEmpty() ? QStringLiteral("none") : shown.join(QLatin1Char(' '));
    }

    // Presses the strip's tab `index` where assistive technology says it is.
    void clickTab(int index)
    {
        auto *tabs = find("tabs");
        QAccessibleInterface *strip = tabs ? QAccessible::queryAccessibleInterface(tabs) : nullptr;
        QAccessibleInterface *tab = strip ? strip->child(index) : nullptr;
        if (!tab)
            return;
        click(tabs, tabs->mapFromGlobal(tab->rect().center()));
    }

    bool isChecked(QWidget *widget) const
    {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
        return face && face->state().checked;
    }

    void run();

private:
    QWidget *m_window;
    QWindow *m_handle;
};

// The thumb where the slider's style puts it, from the slider's public
// state (QSlider::initStyleOption is protected).
QRect thumbRect(const QSlider *slider)
{
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.subControls = QStyle::SC_All;
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    option.upsideDown = slider->invertedAppearance() != (slider->orientation() == Qt::Vertical);
    if (slider->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
}

void Driver::run()
{
    QString found = QStringLiteral("controls");
    const char *names[] = {"tabs", "userName", "language", "notifications", "notificationsHint",
                           "uploadLimit", "uploadShare", "folders", "done", "close"};
    for (const char *name : names) {
        if (find(name))
            found += QLatin1Char(' ') + QString::fromLatin1(name);
    }
    report(found);
    for (const char *name : names) {
        QWidget *widget = find(name);
        QAccessibleInterface *face = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
        if (!face)
            continue;
        report(QStringLiteral("accessible %1: %2 | %3")
                   .arg(QString::fromLatin1(name), widget->accessibleName(), face->text(QAccessible::Name)));
        const auto labels = face->relations(QAccessible::Label);
        for (const auto &label : labels)
            report(QStringLiteral("labelled %1: %2").arg(QString::fromLatin1(name), label.first->text(QAccessible::Name)));
    }

    // Tab from wherever focus starts, round the window once.
    QStringList visited{focusName()};
    for (int step = 0; step < 20; ++step) {
        key(Qt::Key_Tab);
        if (focusName() == visited.first())
            break;
        visited << focusName();
    }
    report(QStringLiteral("focus ") + visited.join(QLatin1Char(' ')));

    // The tab strip has focus again: Tab on to the fields and use them.
    key(Qt::Key_Tab);
    for (char letter : QByteArrayLiteral("Ada Lovelace"))
        QTest::keyClick(m_handle, letter);
    if (auto *userName = find<QLineEdit>("userName"))
        report(QStringLiteral("typed ") + userName->text());
    key(Qt::Key_Tab);
    key(Qt::Key_Down);
    if (auto *language = find<QComboBox>("language"))
        report(QStringLiteral("language ") + language->currentText());
    const QImage general = m_window->grab().toImage();
    key(Qt::Key_Tab);
    QWidget *notifications = find("notifications");
    if (notifications && focusName() == notifications->objectName()) {
        const bool before = isChecked(notifications);
        key(Qt::Key_Space);
        // The knob slides first; the state flips when it arrives.
        if (!QTest::qWaitFor([&] { return isChecked(notifications) != before; }, 3000))
            report(QStringLiteral("switch did not flip"));
        auto *hint = find<QLabel>("notificationsHint");
        report(QStringLiteral("switch %1 hint %2")
                   .arg(isChecked(notifications) ? QStringLiteral("checked") : QStringLiteral("unchecked"),
                        hint ? hint->text() : QString()));
    }

    // Back to the strip by Shift+Tab; Right makes the next tab current.
    for (int step = 0; step < 3; ++step)
        key(Qt::Key_Backtab);
    key(Qt::Key_Right);
    report(QStringLiteral("pages ") + visiblePages());
    clickTab(2);
    report(QStringLiteral("pages ") + visiblePages());
    if (auto *folders = find<QAbstractItemView>("folders"))
        report(QStringLiteral("rows ") + QString::number(folders->model() ? folders->model()->rowCount() : -1));
    clickTab(1);
    report(QStringLiteral("pages ") + visiblePages());

    // Drag the thumb to four fifths of the slider.
    auto *slider = find<QSlider>("uploadLimit");
    auto *bar = find<QProgressBar>("uploadShare");
    if (slider && bar) {
        const QPoint from = thumbRect(slider).center();
        const QPoint to(slider->width() * 4 / 5, from.y());
        QTest::mousePress(m_handle, Qt::LeftButton, Qt::NoModifier, inWindow(slider, from));
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(m_handle, inWindow(slider, from + (to - from) * step / 4));
        QTest::mouseRelease(m_handle, Qt::LeftButton, Qt::NoModifier, inWindow(slider, to));
        QApplication::processEvents();
        report(QStringLiteral("slider %1 bar %2").arg(slider->value()).arg(bar->value()));

        const QImage image = bar->grab().toImage();
        const int end = bar->width() * (bar->value() - bar->minimum()) / qMax(1, bar->maximum() - bar->minimum());
        report(QStringLiteral("fill %1 rest %2")
                   .arg(colourAt(image, QPoint(end - 8, 3)), colourAt(image, QPoint(end + 8, 3))));
    }

    const QByteArray shot = qgetenv("SETTINGS_SHOT");
    if (!shot.isEmpty()) {
        // Side by side in device pixels, whatever the screen's ratio.
        QImage left = general;
        QImage right = m_window->grab().toImage();
        left.setDevicePixelRatio(1);
        right.setDevicePixelRatio(1);
        const int gap = 24;
        QImage both(left.width() + gap + right.width(), qMax(left.height(), right.height()), QImage::Format_ARGB32);
        both.fill(Qt::transparent);
        QPainter painter(&both);
        painter.drawImage(0, 0, left);
        painter.drawImage(left.width() + gap, 0, right);
        painter.end();
        both.save(QString::fromLocal8Bit(shot));
    }

    report(QStringLiteral("close"));
    if (auto *done = find<QAbstractButton>("done"))
        click(done, done->rect().center());
    if (m_window->isVisible())
        m_window->close();
}

void start(QWidget *window)
{
    if (!window) {
        report(QStringLiteral("controls none"));
        QApplication::exit(3);
        return;
    }
    Driver(window).run();
}

void armTimer()
{
    ExampleShim::whenShown(start);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(armTimer)
