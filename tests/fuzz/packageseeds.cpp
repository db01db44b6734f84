// Writes the seed packages of the package fuzz target into the folder given
// as the only argument: small archives with deflated, stored, directory and
// encrypted entries, names in other cases and spellings, images a reader
// decodes and images it refuses, and the end record alone.

#include "zipbuilder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include <cstdio>

namespace {

using VelQtTest::ZipBuilder;

// The "patch" style names images/a.png, which full.data and images.data hold under that very name
// and names.data only as Images\A.PNG.
const char kStyle[] = R"({"style": [
    {"type": 1, "name": "fill", "clr": "ff336699", "border": true, "borderSize": 1, "round": 3},
    {"type": 1, "name": "patch", "drawImg": true, "img": "images/a.png", "margin": [1, 1, 1, 1]},
    {"type": 2, "name": "font", "size": 12, "clr": "ff202020", "hor": 1, "ver": 1}
]})";

const char kDocument[] = R"({"w": 300, "h": 200, "elements": [
    {"type": "qtcontainer", "name": "root", "style": [["fill", 0, 0]], "layout": {"type": 1},
     "child": [{"type": "qtbutton", "x": 4, "y": 4, "w": 60, "h": 20, "attr": {"text": "OK"}}]}
]})";

// Each pixel gets its own colour from its position. The largest image made here is 5 by 5, so a
// channel reaches at most 4 * 50 = 200 and stays within a byte.
QImage pattern(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgba(x * 50, y * 50, 90, 255));
    }
    return image;
}

// The buffer writes straight into bytes, so the array is complete once save() returns. The format
// is chosen apart from the entry's name, which lets a seed put BMP data under a .png name.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A short write counts as a failure, and nothing is written when the file does not open.
bool writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char **argv)
{
    // Exit code 2 means wrong usage; 1 means that the folder or one of the packages could not be
    // written.
    if (argc != 2) {
        std::fputs("usage: velqfuzzseeds <folder>\n", stderr);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Creates the folder itself with any missing parents, and succeeds if it is already there.
    if (!folder.mkpath(QStringLiteral(".")))
        return 1;

    bool ok = ZipBuilder()
                  .addFile("style.json", kStyle)
                  .addFile("doc.json", kDocument)
                  .addImage("images/a.png", pattern(5, 5))
                  .addFile("b.png", encoded(pattern(3, 2), "PNG"), false)
                  .addFile("stored.txt", "stored entry", false)
                  .addDirectory("dir/")
                  .addEncrypted("secret.txt", "hidden")
                  .write(folder.filePath(QStringLiteral("full.data")));
    // These names collide once case and slashes are ignored, or point outside the package with a
    // parent folder or a drive. The write stands before "&& ok", so it still runs after an earlier
    // failure.
    ok = ZipBuilder()
             .addFile("STYLE.JSON", kStyle)
             .addFile("style.json", R"({"style": []})")
             .addFile("Images\\A.PNG", encoded(pattern(2, 2), "PNG"))
             .addFile("../doc.json", kDocument, false)
             .addFile("C:\\x\\a.png", encoded(pattern(1, 1), "BMP"))
             .write(folder.filePath(QStringLiteral("names.data")))
        && ok;
    // Cutting a.png to 40 bytes keeps the 8 byte signature and the 25 byte header chunk, then
    // stops 7 bytes into the next chunk, so a reader recognises the format but cannot finish. The
    // GIF is given its length, 35, because its zero bytes would otherwise end the string early.
    ok = ZipBuilder()
             .addFile("style.json", kStyle, false)
             .addFile("a.png", encoded(pattern(4, 4), "PNG").left(40))
             .addFile("b.png", "not an image")
             .addFile("images/a.png", encoded(pattern(3, 3), "BMP"), false)
             .addFile("c.gif", QByteArray("GIF89a\x02\x00\x02\x00\x80\x00\x00\xff\x00\x00\x00\x00\xff"
                                          ",\x00\x00\x00\x00\x02\x00\x02\x00\x00\x02\x02\x44\x01\x00;",
                                          35),
                      false)
             .addFile("d.ppm", encoded(pattern(2, 3), "PPM"), false)
             .addFile("e.xpm", encoded(pattern(2, 2), "XPM"), false)
             .write(folder.filePath(QStringLiteral("images.data")))
        && ok;
    // A valid document without a "style" member, for the path where the target finds no array to
    // walk.
    ok = ZipBuilder().addFile("style.json", "{}").write(folder.filePath(QStringLiteral("minimal.data"))) && ok;
    // The end of central directory record of an archive without entries.
    ok = writeRaw(folder.filePath(QStringLiteral("empty.data")), QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'))
        && ok;
    return ok ? 0 : 1;
}
