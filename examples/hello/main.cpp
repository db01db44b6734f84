// Opens the window that Hello.json describes, skinned by style.json; both
// come from Hello.data beside the executable.

#include <VelQtLib/layout/velqlayoutloader.h>
#include <VelQtLib/resources/velqresourcemanager.h>
#include <VelQtLib/velqtlib.h>
#include <VelQtLib/window/velqwindow.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    VelQtLib::initializeLibrary();

    const QString package = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Hello.data"));
    VelQtLib::VelQResourceManager::instance()->loadPackage(package);

    // The document sets the window's size and builds its controls.
    VelQtLib::VelQWindow window;
    VelQtLib::loadLayoutFile(&window, QStringLiteral("Hello.json"));

    // Controls are found by their "name".
    if (auto *close = window.findChild<QAbstractButton *>(QStringLiteral("btnClose")))
        QObject::connect(close, &QAbstractButton::clicked, &window, &QWidget::close);

    window.show();
    return app.exec();
}
