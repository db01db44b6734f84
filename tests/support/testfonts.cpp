// Linked into every test binary (not through the static library, which would
// drop it): pins the font families the tests paint and measure with.
//
// "Airal" (the records' default family), the GBK name of YaHei, "Arial" or
// "Sans" are not installed under those names; what fontconfig picks for them
// depends on the machine's font set, and with it every text extent and glyph
// pixel. Each such name is substituted by a family the set-up script installs,
// and those families are loaded from their files as well, so that they are
// there even where fontconfig is told not to list them.

#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

namespace {

const char *const kFontFiles[] = {
    "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
    "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf",
    "/usr/share/fonts/truetype/noto/NotoSerif-Regular.ttf",
    "/usr/share/fonts/truetype/noto/NotoSerif-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf",
};

void pinTestFonts()
{
    // A QCoreApplication has no font database.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    for (const char *file : kFontFiles) {
        if (QFile::exists(QLatin1String(file)))
            QFontDatabase::addApplicationFont(QLatin1String(file));
    }

    const QStringList sans{QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans")};
    const QStringList serif{QStringLiteral("Noto Serif"), QStringLiteral("DejaVu Serif")};
    const QStringList sansNames{
        QStringLiteral("Airal"),
        QStringLiteral("Arial"),
        QStringLiteral("Microsoft YaHei"),
        QString::fromUtf8("\u5FAE\u8F6F\u96C5\u9ED1"), // YaHei's own name
        QStringLiteral("Sans"),
        QStringLiteral("sans-serif"),
        // The platform's default family, which the widgets Qt paints use.
        QGuiApplication::font().family(),
    };
    for (const QString &name : sansNames)
        QFont::insertSubstitutions(name, sans);
    for (const QString &name : {QStringLiteral("Serif"), QStringLiteral("serif")})
        QFont::insertSubstitutions(name, serif);

    // The platform's default size, which Qt's own widgets paint and measure
    // with: Qt 5's offscreen platform gives 12 points at 100 dpi, 17 pixels,
    // Qt 6's 9 points at 96 dpi. Both get Qt 5's.
    QFont font = QGuiApplication::font();
    font.setPixelSize(17);
    QGuiApplication::setFont(font);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(pinTestFonts)
