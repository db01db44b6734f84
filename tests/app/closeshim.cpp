// Preloaded into the real client by tst_velqtnetdisk_process. Once the
// event loop runs, it reports what the window shows and then clicks
// "btnClose" (or closes the window when there is none), so the test can see
// the event loop reached and the exit code of a normal close.
//
// Output, one line each, on stdout:
//   loop                      the event loop delivered our timer
//   window <visible> <myDiskMainVisible> <modelRows...>
//   icons <names of rows 20-99 of the first model, comma separated>
//   close <button|window>

#include <QAbstractButton>
#include <QApplication>
#include <QStandardItemModel>
#include <QStringList>
#include <QTimer>
#include <QWidget>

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

void reportAndClose()
{
    report("loop");
    QWidget *window = clientWindow();
    if (!window) {
        report("window none");
        return;
    }
    const QWidget *page = window->findChild<QWidget *>(QStringLiteral("MyDiskMain"));
    QByteArray line = "window " + QByteArray::number(window->isVisible()) + ' '
        + QByteArray::number(page && page->isVisible());
    const QList<QStandardItemModel *> models = window->findChildren<QStandardItemModel *>(QString(), Qt::FindDirectChildrenOnly);
    for (const QStandardItemModel *model : models)
        line += ' ' + QByteArray::number(model->rowCount());
    report(line);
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
