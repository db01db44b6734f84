#ifndef VELQTFUZZ_FUZZSUPPORT_H
#define VELQTFUZZ_FUZZSUPPORT_H

#include <QByteArray>
#include <QSize>
#include <QString>

#include <cstddef>
#include <cstdint>

class QWidget;

// What every fuzz target does: libFuzzer calls these two, and so does the
// corpus replay driver (fuzzreplay.cpp).
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size);

namespace VelQtFuzz {

// The application on the offscreen platform and the library, once per
// process. From then on a Qt warning that is not about the machine aborts
// the process: the library handles bad input without warnings. (Documents
// and images name disk paths relative to the working folder;
// scripts/run-fuzzers.sh starts the targets in an empty one.)
void initialise();

// While one exists, warnings are let through as the complaints of Qt's
// image readers about the bytes they decode (libpng's, the XPM reader's,
// a BMP's pixel offset beyond its data): the library hands package
// entries to the readers as they are.
class ImageReaderScope
{
public:
    ImageReaderScope();
    ~ImageReaderScope();
    ImageReaderScope(const ImageReaderScope &) = delete;
    ImageReaderScope &operator=(const ImageReaderScope &) = delete;
};

// A path in a folder private to this process.
QString privatePath(const char *name);
// privatePath(name), holding the input's bytes.
QString writeInput(const char *name, const uint8_t *data, std::size_t size);

// Renders `root` into a small image and into a corner with an offset.
void render(QWidget *root);

// Relays `root` out at its own size, then at a few others (empty, tiny,
// huge), rendering each time; finally delivers what was posted.
void relayoutAndRender(QWidget *root);

} // namespace VelQtFuzz

#endif
