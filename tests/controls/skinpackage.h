#ifndef VELQTEST_SKINPACKAGE_H
#define VELQTEST_SKINPACKAGE_H

// Small fixtures for the skinned control tests: a resource package of plain
// fill styles and solid images.

#include "resources/velqresourcemanager.h"
#include "render.h"
#include "testdocument.h"
#include "zipbuilder.h"

#include <QImage>
#include <QPair>
#include <QString>
#include <QVector>
#include <QWidget>


namespace VelQtTest {

using FillStyle = QPair<const char *, QRgb>;
using PackageImage = QPair<const char *, QImage>;

inline QImage solidImage(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Writes a package to `path` with one fill skin style per entry, then the
// style entries `more` (a JSON array's members, comma-separated), and the
// images, and loads it into the process-wide resource manager.
inline bool loadSkinPackage(const QString &path, const QVector<FillStyle> &fills,
                            const QVector<PackageImage> &images = {}, const QString &more = QString())
{
    QStringList entries;
    for (const FillStyle &fill : fills) {
        entries << QStringLiteral(R"({"type":1,"name":"%1","drawImg":false,"clr":"%2"})")
                       .arg(QLatin1String(fill.first))
                       .arg(fill.second, 8, 16, QLatin1Char('0'));
    }
    if (!more.isEmpty())
        entries << more;
    ZipBuilder zip;
    zip.addFile("style.json", QStringLiteral(R"({"style":[%1]})").arg(entries.join(QLatin1Char(','))).toUtf8());
    for (const PackageImage &image : images)
        zip.addImage(image.first, image.second);
    return zip.write(path) && VelQtLib::VelQResourceManager::instance()->loadPackage(path);
}

} // namespace VelQtTest

#endif
