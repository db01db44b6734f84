#include "velqtnetdisk.h"

#include "resources/velqresourcemanager.h"
#include "velqtlib.h"

#include <QApplication>

#include <cstdio>

namespace {

enum class ThemeOption { Saved, Dark, Light, Invalid };

// "--theme dark|light" or "--theme=dark|light"; the last one counts. Other
// arguments are left alone, as before.
ThemeOption themeOption(const QStringList &arguments)
{
    ThemeOption option = ThemeOption::Saved;
    for (int i = 1; i < arguments.size(); ++i) {
        QString value;
        if (arguments.at(i) == QLatin1String("--theme")) {
            if (++i == arguments.size())
                return ThemeOption::Invalid;
            value = arguments.at(i);
        } else if (arguments.at(i).startsWith(QLatin1String("--theme="))) {
            value = arguments.at(i).mid(8);
        } else {
            continue;
        }
        if (value == QLatin1String("dark"))
            option = ThemeOption::Dark;
        else if (value == QLatin1String("light"))
            option = ThemeOption::Light;
        else
            return ThemeOption::Invalid;
    }
    return option;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Where the chosen skin is kept between runs.
    QApplication::setOrganizationName(QStringLiteral("VelQtLib"));
    QApplication::setApplicationName(QStringLiteral("VelQtNetDisk"));
    const ThemeOption option = themeOption(QApplication::arguments());
    if (option == ThemeOption::Invalid) {
        std::fprintf(stderr, "usage: VelQtNetDisk [--theme dark|light]\n");
        return 2;
    }
    VelQtLib::initializeLibrary();
    // Relative: the package is looked for in the working directory. Without
    // it the documents and images are read as plain files.
    VelQtLib::VelQResourceManager::instance()->loadPackage(QStringLiteral("VizOdov.data"));
    VelQtNetDisk window;
    // The light skin is in force already.
    const bool dark = option == ThemeOption::Saved ? VelQtNetDisk::savedDarkMode() : option == ThemeOption::Dark;
    if (dark)
        window.setDarkMode(true);
    window.show();
    return app.exec();
}
