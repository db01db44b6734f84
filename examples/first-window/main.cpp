// A first window: package/Window.json lays it out, package/style.json skins
// it; the build packs both into first-window.data.

#include "controls/views/velqtableview.h"
#include "layout/velqlayoutloader.h"
#include "resources/velqresourcemanager.h"
#include "velqtlib.h"
#include "window/velqwindow.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>

using namespace VelQtLib;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Once, after the QApplication and before the first window.
    initializeLibrary();
    VelQResourceManager::instance()->loadPackage(QCoreApplication::applicationDirPath()
                                                 + QStringLiteral("/first-window.data"));

    // A frameless window whose size and children come from the document.
    VelQWindow window;
    loadLayoutFile(&window, QStringLiteral("Window.json"));

    // Each node's "name" is its control's objectName().
    auto *greeting = window.findChild<QLabel *>(QStringLiteral("greeting"));
    auto *sayHello = window.findChild<QPushButton *>(QStringLiteral("sayHello"));
    auto *close = window.findChild<QPushButton *>(QStringLiteral("close"));
    auto *files = window.findChild<VelQTableView *>(QStringLiteral("files"));
    // Nothing is reported by default; run with
    // QT_LOGGING_RULES="velqtlib.*=true" to hear what was not built.
    if (!greeting || !sayHello || !close || !files)
        return 1;

    QObject::connect(sayHello, &QPushButton::clicked, greeting,
                     [greeting] { greeting->setText(QStringLiteral("Hello from VelQtLib")); });
    QObject::connect(close, &QPushButton::clicked, &window, &QWidget::close);

    auto *model = new QStandardItemModel(0, 2, &window);
    model->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size")});
    for (const char *name : {"notes.txt", "photo.png", "report.pdf"})
        model->appendRow({new QStandardItem(QString::fromLatin1(name)), new QStandardItem(QStringLiteral("12 KB"))});
    files->setModel(model);
    files->setColumnWidth(0, 260);
    files->horizontalHeader()->setStretchLastSection(true);

    window.show();
    return app.exec();
}
