// Preloaded into the first-window example by its test. Once the event loop
// runs and the window is exposed, it reports what the window shows, clicks
// "sayHello" and then "close", so the test sees a normal exit.
//
// Output, one line each, on stdout:
//   controls <the names found among greeting sayHello close files>
//   size <width> <height>          of the window
//   button <RRGGBB>                 the painted "sayHello", left of its text
//   rows <n>                        of the grid's model
//   greeting <text>                 of the label after the click
//   close

#include "exampleshim.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

namespace {

using ExampleShim::exampleWindow;
using ExampleShim::report;

void reportAndClose(QWidget *window)
{
    if (!window) {
        report("controls none");
        QApplication::exit(3);
        return;
    }
    QByteArray names = "controls";
    for (const char *name : {"greeting", "sayHello", "close", "files"}) {
        if (window->findChild<QWidget *>(QString::fromLatin1(name)))
            names += QByteArray(" ") + name;
    }
    report(names);
    report("size " + QByteArray::number(window->width()) + ' ' + QByteArray::number(window->height()));

    const QImage image = window->grab().toImage();
    const QByteArray shot = qgetenv("FIRST_WINDOW_SHOT");
    if (!shot.isEmpty())
        image.save(QString::fromLocal8Bit(shot));
    auto *sayHello = window->findChild<QAbstractButton *>(QStringLiteral("sayHello"));
    if (sayHello) {
        const QPoint probe = sayHello->mapTo(window, QPoint(8, sayHello->height() / 2));
        report("button " + QByteArray::number(image.pixel(probe) & 0xffffff, 16).rightJustified(6, '0'));
    }
    if (auto *files = window->findChild<QAbstractItemView *>(QStringLiteral("files")))
        report("rows " + QByteArray::number(files->model() ? files->model()->rowCount() : -1));
    if (sayHello)
        sayHello->click();
    if (auto *greeting = window->findChild<QLabel *>(QStringLiteral("greeting")))
        report("greeting " + greeting->text().toUtf8());

    report("close");
    if (auto *close = window->findChild<QAbstractButton *>(QStringLiteral("close")))
        close->click();
    else
        window->close();
}

void armTimer()
{
    ExampleShim::whenShown(reportAndClose);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(armTimer)
