// Fuzz target: a layout document, built under a plain parent and, through
// the loader with its window keys, under a VelQWindow; each tree is relaid
// out at several sizes, rendered and destroyed.

#include "fuzzsupport.h"
#include "zipbuilder.h"

#include "layout/velqlayoutloader.h"
#include "resources/velqjson.h"
#include "resources/velqresourcemanager.h"
#include "window/velqwindow.h"

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Styles and images the seed documents name, so that their "style" entries
// and image keys reach the skin painter.
const char kStyles[] = R"({"style": [
    {"type": 1, "name": "fill", "clr": "ff336699", "border": true, "borderclr": "ff000000",
     "borderSize": 2, "round": 4},
    {"type": 1, "name": "patch", "drawImg": true, "img": "patch.png", "margin": [3, 3, 3, 3],
     "repeatCenter": true},
    {"type": 2, "name": "font", "size": 12, "clr": "ff202020", "bold": true, "hor": 1, "ver": 1},
    {"type": 2, "name": "vfont", "size": 11, "clr": "ff00aa00", "isHor": false, "hor": 2, "ver": 2}
]})";

QImage pattern(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgba(x * 30, y * 30, 128, 220));
    }
    return image;
}

void loadFixedPackage()
{
    const QString path = VelQtFuzz::privatePath("fixed.data");
    VelQtTest::ZipBuilder zip;
    zip.addFile("style.json", kStyles)
        .addImage("patch.png", pattern(9, 9))
        .addImage("icon.png", pattern(6, 6))
        .addImage("images/wide.png", pattern(40, 2));
    if (!zip.write(path) || !VelQtLib::VelQResourceManager::instance()->loadPackage(path)) {
        std::fputs("fuzz_layout: the fixed package did not load\n", stderr);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    VelQtFuzz::initialise();
    loadFixedPackage();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    VelQtLib::VelQDocument document;
    if (VelQtLib::VelQJson::parseDocument(reinterpret_cast<const char *>(data), size, document)) {
        auto host = std::make_unique<QWidget>();
        host->resize(320, 240);
        VelQtLib::buildElements(*document.root(), host.get());
        VelQtFuzz::relayoutAndRender(host.get());
    }
    // The loader reads the bytes itself, window keys included.
    const QString path = VelQtFuzz::writeInput("input.json", data, size);
    auto window = std::make_unique<VelQtLib::VelQWindow>();
    VelQtLib::loadLayoutFile(window.get(), path);
    VelQtFuzz::relayoutAndRender(window.get());
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
