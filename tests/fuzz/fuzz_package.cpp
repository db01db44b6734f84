// Fuzz target: the bytes of a resource package. They are loaded into a
// registry of their own, which is then asked for entries, documents,
// images and the styles of its style.json. Under libFuzzer a mutator that
// repairs the checksums of stored entries lets mutated entry contents
// reach the image readers and the style document.

#include "fuzzsupport.h"

#include "resources/velqjson.h"
#include "resources/velqresourcemanager.h"
#include "resources/velqstyles.h"

#include <QByteArray>
#include <QImage>
#include <QStringList>

#include <json/value.h>

#include <cstring>

namespace {

// The names the seed packages hold, in other cases and spellings too, and
// names that no package can hold.
const char *const kNames[] = {"style.json", "STYLE.JSON", "doc.json", "Mainframe.json", "images/a.png",
                              "images\\a.png", "a.png", "b.png", "c.gif", "d.ppm", "e.xpm", "stored.txt",
                              "dir/", "secret.txt", "", "style.json\\", "../style.json"};

volatile unsigned g_sink;

void touch(const char *data, uint32_t size)
{
    unsigned sum = 0;
    for (uint32_t i = 0; i < size; ++i)
        sum += static_cast<unsigned char>(data[i]);
    g_sink = sum;
}

#ifdef VELQ_LIBFUZZER

uint32_t readLittleEndian(const uint8_t *at, int bytes)
{
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | at[i];
    return value;
}

void writeLittleEndian(uint8_t *at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(value >> (8 * i));
}

uint32_t crc32Of(const uint8_t *data, std::size_t size)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Gives every unencrypted stored entry the checksum of the data it now
// holds, in its central directory record and in its local header.
void repairStoredChecksums(uint8_t *data, std::size_t size)
{
    for (std::size_t record = 0; record + 46 <= size; ++record) {
        if (std::memcmp(data + record, "PK\x01\x02", 4) != 0)
            continue;
        const uint32_t flags = readLittleEndian(data + record + 8, 2);
        const uint32_t method = readLittleEndian(data + record + 10, 2);
        const std::size_t length = readLittleEndian(data + record + 20, 4);
        const std::size_t local = readLittleEndian(data + record + 42, 4);
        if ((flags & 1u) || method != 0 || local > size || size - local < 30
            || std::memcmp(data + local, "PK\x03\x04", 4) != 0) {
            continue;
        }
        const std::size_t start =
            local + 30 + readLittleEndian(data + local + 26, 2) + readLittleEndian(data + local + 28, 2);
        if (start > size || length > size - start)
            continue;
        const uint32_t crc = crc32Of(data + start, length);
        writeLittleEndian(data + record + 16, crc);
        writeLittleEndian(data + local + 14, crc);
    }
}

#endif

} // namespace

#ifdef VELQ_LIBFUZZER

extern "C" std::size_t LLVMFuzzerMutate(uint8_t *data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(uint8_t *data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed)
{
    size = LLVMFuzzerMutate(data, size, maxSize);
    // Half of the mutants keep what they broke: the reader must refuse those.
    if (seed & 1u)
        repairStoredChecksums(data, size);
    return size;
}

#endif

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    VelQtFuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    const QString path = VelQtFuzz::writeInput("input.data", data, size);
    VelQtLib::VelQResourceManager registry;
    registry.loadPackage(path);
    g_sink = unsigned(registry.packageEntryCount());

    for (const char *name : kNames) {
        const QString key = QString::fromLatin1(name);
        const char *bytes = nullptr;
        uint32_t length = 0;
        if (registry.packageData(key, bytes, length))
            touch(bytes, length);
        QByteArray document;
        if (registry.documentBytes(key, document))
            touch(document.constData(), uint32_t(document.size()));
        const QImage *image = nullptr;
        {
            const VelQtFuzz::ImageReaderScope decoding;
            image = registry.findImage(key);
        }
        if (image)
            g_sink = image->pixel(image->width() - 1, image->height() - 1);
    }

    // The styles style.json declared, by their own names.
    const char *styleBytes = nullptr;
    uint32_t styleLength = 0;
    VelQtLib::VelQDocument document;
    if (registry.packageData(QStringLiteral("style.json"), styleBytes, styleLength)
        && VelQtLib::VelQJson::parseDocument(styleBytes, styleLength, document)) {
        const VelQtLib::VelQNode *styles = VelQtLib::VelQJson::arrayMember(*document.root(), "style");
        for (uint32_t i = 0; styles && i < styles->size(); ++i) {
            const VelQtLib::VelQNode *entry = VelQtLib::VelQJson::element(*styles, i);
            const QString name = entry ? QString::fromStdString(VelQtLib::VelQJson::stringOr(*entry, "name")) : QString();
            VelQtLib::VelQSkinStyle skin;
            VelQtLib::VelQTextStyle text;
            registry.findSkinStyle(name, skin);
            registry.findTextStyle(name, text);
        }
    }
    return 0;
}
