#include "velqtnetdisk.h"

#include "resources/velqresourcemanager.h"
#include "velqtlib.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    VelQtLib::initializeLibrary();
    // Relative: the package is looked for in the working directory. Without
    // it the documents and images are read as plain files.
    VelQtLib::VelQResourceManager::instance()->loadPackage(QStringLiteral("VizOdov.data"));
    VelQtNetDisk window;
    window.show();
    return app.exec();
}
