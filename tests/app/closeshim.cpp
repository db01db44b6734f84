// Preloaded into the real client by tst_velqtnetdisk_process. Once the
// event loop runs and the window is exposed, it paints the window, reports
// what it shows and then clicks "btnClose" (or closes the window when there
// is none), so the test can see the event loop reached and the exit code of
// a normal close.
//
// Output, one line each, on stdout:
//   loop                      the event loop delivered our timer
//   window <visible> <myDiskMainVisible> <modelRows...>
//   size <width> <height>     of the window
//   icons <names of rows 20-99 of the first model, comma separated>
//   close <button|window>

#include <QAbstractButton>
#include <QApplication>
#include <QStandardItemModel>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace {

constexpr int IconRole = Qt::UserRole + 100;

void report(const QByteArray &line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QWidget *clientWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("VelQtNetDisk"))
            return widget;
    }
    return nullptr;
}

// A window never exposed is reported as it is after some 5 s.
constexpr int MaxExposeWaits = 100;
int g_exposeWaits = 0;

void reportAndClose()
{
    if (g_exposeWaits == 0)
        report("loop");
    QWidget *window = clientWindow();
    if (!window) {
        report("window none");
        return;
    }
    // However long the build took, the window has been shown on the screen
    // and painted in full before it closes.
    QWindow *handle = window->windowHandle();
    if (handle && !handle->isExposed() && ++g_exposeWaits < MaxExposeWaits) {
        QTimer::singleShot(50, reportAndClose);
        return;
    }
    window->repaint();
    const QWidget *page = window->findChild<QWidget *>(QStringLiteral("MyDiskMain"));
    QByteArray line = "window " + QByteArray::number(window->isVisible()) + ' '
        + QByteArray::number(page && page->isVisible());
    const QList<QStandardItemModel *> models = window->findChildren<QStandardItemModel *>(QString(), Qt::FindDirectChildrenOnly);
    for (const QStandardItemModel *model : models)
        line += ' ' + QByteArray::number(model->rowCount());
    report(line);
    report("size " + QByteArray::number(window->width()) + ' ' + QByteArray::number(window->height()));
    if (!models.isEmpty()) {
        QStringList icons;
        for (int row = 20; row < models.first()->rowCount(); ++row)
            icons << models.first()->index(row, 0).data(IconRole).toString();
        report("icons " + icons.join(',').toUtf8());
    }
    if (auto *close = window->findChild<QAbstractButton *>(QStringLiteral("btnClose"))) {
        report("close button");
        close->click();
    } else {
        report("close window");
        window->close();
    }
}

void armTimer()
{
    // Runs once the client's exec() processes events, never before.
    QTimer::singleShot(200, reportAndClose);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(armTimer)
