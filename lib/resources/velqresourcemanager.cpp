#include "resources/velqresourcemanager.h"

#include "resources/velqdiagnostics.h"
#include "resources/velqjson.h"
#include "resources/velqregularfile_p.h"
#include "resources/velqzipreader_p.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPolygon>
#include <QtMath>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <thread>
#include <utility>
#include <vector>

namespace VelQtLib {

namespace {

VelQResourceManager *g_instance = nullptr;

const char kStyleDocument[] = "style.json";

void reportPackageFailed(const QString &path, VelQPackageFault fault)
{
    if (VelQDiagnosticsSink *sink = diagnosticsSink())
        sink->packageFailed(path, fault);
}

void reportDocumentMissing(VelQDocumentKind kind, const QString &name)
{
    if (VelQDiagnosticsSink *sink = diagnosticsSink())
        sink->documentMissing(kind, name);
}

void reportImageLookup(const QString &name, bool found, const QString &source = QString())
{
    if (VelQDiagnosticsSink *sink = diagnosticsSink())
        sink->imageLookup(name, found, source);
}

void reportStyleLookup(VelQStyleKind kind, const QString &name, bool found)
{
    if (VelQDiagnosticsSink *sink = diagnosticsSink())
        sink->styleLookup(kind, name, found);
}

void reportStyleDefined(const VelQNode &entry, VelQStyleKind kind, const QString &name)
{
    if (VelQDiagnosticsSink *sink = diagnosticsSink())
        sink->styleDefined(entry, kind, name);
}

void reportStyleSkipped(const VelQNode &entry, VelQStyleSkip reason)
{
    if (VelQDiagnosticsSink *sink = diagnosticsSink())
        sink->styleSkipped(entry, reason);
}

void destroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

std::string packageKey(std::string name)
{
    // ASCII only, whatever the locale.
    for (char &c : name) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return name;
}

// The key packageData() looks a resource name up by: lower case, forward
// slashes, Latin-1. False for a name no key can match.
bool lookupKey(const QString &name, QByteArray &key)
{
    QString lowered = name.toLower();
    lowered.replace(QLatin1Char('\\'), QLatin1Char('/'));
    key = lowered.toLatin1();
    // A key with a zero byte inside would match a shorter entry.
    return !key.contains('\0');
}

// A file that is missing, unreadable, empty or not a regular file counts as
// absent.
bool readWholeFile(const QString &path, QByteArray &out)
{
    QFile file(path);
    if (!openRegularFile(file))
        return false;
    QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return false;
    out = bytes;
    return true;
}

// Decodes what `reader` reads, unless the image it declares would take more
// than the limit once decoded; a reader that cannot tell the size before
// decoding is refused too. Nothing is allocated for a refused image.
bool readBoundedImage(QImageReader &reader, QImage &out)
{
    const QSize size = reader.size();
    if (size.isEmpty())
        return false;
    // No less than 4 bytes a pixel: narrower formats become 32-bit when
    // painted.
    const qint64 bytesPerPixel = std::max<qint64>(4, QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel() / 8);
    if (qint64(size.width()) * size.height() * bytesPerPixel > VelQResourceManager::MaxImageBytes)
        return false;
    QImage image;
    if (!reader.read(&image) || image.width() == 0)
        return false;
    out = std::move(image);
    return true;
}


bool isPngData(const char *data, uint32_t size)
{
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    constexpr uint32_t length = sizeof(signature) - 1;
    return size >= length && std::memcmp(data, signature, length) == 0;
}

} // namespace

// One entry to extract; `data` is set once it was extracted completely.
struct VelQResourceManager::PendingEntry
{
    int64_t index;
    uint64_t size;
    std::string name;
    std::unique_ptr<char[]> data;
    // Why `data` is not set, once extraction was tried.
    VelQEntrySkip failure;
};

void VelQResourceManager::extractEntry(const VelQZipReader &reader, PendingEntry &entry)
{
    // Not zero-filled: only completely extracted entries are kept, and a
    // size field that lies must not cost touching every byte before the
    // extraction fails.
    std::unique_ptr<char[]> data(new (std::nothrow) char[entry.size]);
    if (!data) {
        entry.failure = VelQEntrySkip::NoMemory;
        return;
    }
    // A damaged or encrypted entry would only hold partial or zero bytes;
    // leave it out so every entry present is a complete one.
    if (reader.extract(entry.index, data.get(), entry.size))
        entry.data = std::move(data);
    else
        entry.failure = reader.fault() == VelQZipReader::Fault::Encrypted ? VelQEntrySkip::Encrypted
                                                                         : VelQEntrySkip::Damaged;
}

void VelQResourceManager::extractEntries(const VelQZipReader &reader, std::vector<PendingEntry> &entries,
                                         const std::vector<std::size_t> &positions)
{
    // Threads pay off from a few megabytes on; each has its own reader of
    // the archive and takes the next entry when it is done with one.
    constexpr uint64_t BytesPerWorker = uint64_t(4) << 20;
    constexpr unsigned MaxWorkers = 8;
    uint64_t total = 0;
    for (std::size_t position : positions)
        total += entries[position].size;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned workers = unsigned(std::min<uint64_t>({total / BytesPerWorker + 1, cores, MaxWorkers,
                                                          std::max<std::size_t>(positions.size(), 1)}));

    std::atomic<std::size_t> next{0};
    const auto work = [&](const VelQZipReader &own) {
        for (std::size_t i = next++; i < positions.size(); i = next++)
            extractEntry(own, entries[positions[i]]);
    };
    std::vector<std::unique_ptr<VelQZipReader>> siblings;
    std::vector<std::thread> threads;
    for (unsigned i = 1; i < workers; ++i) {
        std::unique_ptr<VelQZipReader> sibling = reader.openSibling();
        if (!sibling)
            break;
        try {
            threads.emplace_back(work, std::cref(*sibling));
        } catch (const std::exception &) {
            // No thread to be had: the ones there are do the work.
            break;
        }
        siblings.push_back(std::move(sibling));
    }
    // This thread works too, so the work gets done whatever could start.
    work(reader);
    for (std::thread &thread : threads)
        thread.join();
}

VelQResourceManager::VelQResourceManager()
    : m_notifier(new VelQStyleNotifier)
{
}

VelQResourceManager::~VelQResourceManager()
{
    qDeleteAll(m_images);
}

VelQStyleNotifier *VelQResourceManager::styleNotifier() const
{
    return m_notifier.get();
}

// The suffix goes before the extension of the file name, or at the end of a
// name without one.
QString VelQResourceManager::doubleDensityName(const QString &name)
{
    const int fileStart = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\'))) + 1;
    int extension = name.lastIndexOf(QLatin1Char('.'));
    if (extension < fileStart)
        extension = name.size();
    return name.left(extension) + QLatin1String("@2x") + name.mid(extension);
}

void VelQResourceManager::clear()
{
    m_package.clear();
    m_skinStyles.clear();
    m_textStyles.clear();
    qDeleteAll(m_images);
    m_images.clear();
    m_glyphKeys.clear();
    m_undecodableEntries.clear();
    m_missingVariants.clear();
    m_imageFolder.clear();
    m_missingInImageFolder.clear();
    announceStylesChanged();
}

VelQResourceManager *VelQResourceManager::instance()
{
    // Thread-safe one-time construction; the exit handler frees it.
    static VelQResourceManager *const manager = [] {
        g_instance = new VelQResourceManager;
        std::atexit(destroyInstance);
        return g_instance;
    }();
    return manager;
}

bool VelQResourceManager::loadPackage(const QString &path)
{
    m_missingVariants.clear();
    m_missingInImageFolder.clear();
    std::set<std::string> replaced;
    const bool packageRead = readPackage(path, replaced);
    if (packageRead) {
        // The old entries are gone: what was decoded from them, and what the
        // disk gave for a name the new package holds, is looked up again.
        dropImagesAnsweredBy(replaced);
        m_undecodableEntries.clear();
    }
    if (packageRead && !findPackageEntry(kStyleDocument))
        reportPackageFailed(path, VelQPackageFault::NoStyleDocument);
    // Found the way documents are, so documents and images read as plain
    // files have their styles beside them.
    QByteArray bytes;
    QString source;
    const QString styleDocument = QString::fromLatin1(kStyleDocument);
    bool styled = false;
    if (documentBytes(styleDocument, bytes, &source))
        styled = loadStyleDocument(bytes, styleDocument, source);
    else
        reportDocumentMissing(VelQDocumentKind::Style, styleDocument);
    // A new package without a style document of its own paints with the
    // built-in looks, as it would in a process that loaded only it.
    if (packageRead && !styled)
        fillStyles(VelQNode::null());
    if (packageRead || styled)
        announceStylesChanged();
    return styled && packageRead;
}

void VelQResourceManager::dropImagesAnsweredBy(const std::set<std::string> &keys)
{
    if (keys.empty())
        return;
    // The glyphs shadow the package on purpose.
    for (auto it = m_images.begin(); it != m_images.end();) {
        const QString name = it.key().second == 1 ? it.key().first : doubleDensityName(it.key().first);
        QByteArray key;
        if (lookupKey(name, key) && !m_glyphKeys.contains(it.key()) && keys.count(key.toStdString())) {
            delete it.value();
            it = m_images.erase(it);
        } else {
            ++it;
        }
    }
}

bool VelQResourceManager::readPackage(const QString &path, std::set<std::string> &replaced)
{
    VelQZipReader reader;
    // A zero character would end the name the system sees early.
    const QByteArray encoded = path.contains(QChar(0)) ? QByteArray() : QFile::encodeName(path);
    bool opened = reader.open(encoded);
    if (!opened && reader.fault() == VelQZipReader::Fault::NoFile && !encoded.isEmpty()) {
        // Paths used to be handed on as Latin-1: a file named in those bytes
        // still opens.
        const QByteArray latin1 = path.toLatin1();
        if (latin1 != encoded && QString::fromLatin1(latin1) == path)
            opened = reader.open(latin1);
    }
    if (!opened) {
        reportPackageFailed(path, reader.fault() == VelQZipReader::Fault::NotAnArchive
                                      ? VelQPackageFault::NotAnArchive
                                      : VelQPackageFault::NoFile);
        return false;
    }

    // What was passed over, told in archive order once everything is read.
    struct Skip
    {
        int64_t index;
        std::string name;
        VelQEntrySkip reason;
    };
    const bool reporting = diagnosticsSink() != nullptr;
    std::vector<Skip> skips;
    const auto skipped = [&](int64_t index, const std::string &name, VelQEntrySkip reason) {
        if (reporting)
            skips.push_back(Skip{index, name, reason});
    };

    // The new package, which replaces the one held once it is read.
    std::map<std::string, std::unique_ptr<VelQPackageEntry>> package;

    // Which entries to read, in archive order. Entries of a key already
    // wanted wait behind it: the first entry of a key that extracts
    // completely wins, so a later one is read only when all before it
    // failed.
    std::vector<PendingEntry> wanted;
    // Per key, its first and its last wanted entry; each entry names the
    // next one of its key.
    std::map<std::string, std::pair<std::size_t, std::size_t>> ofKey;
    std::vector<std::size_t> nextOfKey;
    const int64_t count = reader.entryCount();
    for (int64_t i = 0; i < count; ++i) {
        std::string name;
        uint64_t size = 0;
        if (!reader.entryInfo(i, name, size)) {
            skipped(i, std::string(), VelQEntrySkip::Unreadable);
            continue;
        }
        // Directories and empty files have nothing to hold; sizes beyond the
        // entry's 32-bit field cannot be held either, nor sizes the entry's
        // data cannot produce.
        if (size == 0) {
            if (!name.empty() && name.back() != '/')
                skipped(i, name, VelQEntrySkip::Empty);
            continue;
        }
        if (size > static_cast<uint64_t>(INT32_MAX)) {
            skipped(i, name, VelQEntrySkip::TooLarge);
            continue;
        }
        // Told apart only for the report: neither kind is ever read.
        if (reader.isEncrypted(i)) {
            skipped(i, name, VelQEntrySkip::Encrypted);
            continue;
        }
        if (!reader.canHold(i, size)) {
            skipped(i, name, VelQEntrySkip::SizeMismatch);
            continue;
        }
        std::string key = packageKey(name);
        const std::size_t position = wanted.size();
        wanted.push_back(PendingEntry{i, size, std::move(name), {}, VelQEntrySkip::Damaged});
        nextOfKey.push_back(SIZE_MAX);
        const auto found = ofKey.find(key);
        if (found == ofKey.end()) {
            ofKey.emplace(std::move(key), std::make_pair(position, position));
        } else {
            nextOfKey[found->second.second] = position;
            found->second.second = position;
        }
    }

    // The first entry of every key, on several threads when there is
    // enough to inflate; then, one by one, the next entry of any key whose
    // entry failed.
    std::vector<std::size_t> firsts;
    firsts.reserve(ofKey.size());
    for (const auto &key : ofKey)
        firsts.push_back(key.second.first);
    std::sort(firsts.begin(), firsts.end());
    extractEntries(reader, wanted, firsts);
    for (const auto &key : ofKey) {
        std::size_t position = key.second.first;
        while (!wanted[position].data && nextOfKey[position] != SIZE_MAX) {
            skipped(wanted[position].index, wanted[position].name, wanted[position].failure);
            position = nextOfKey[position];
            extractEntry(reader, wanted[position]);
        }
        if (!wanted[position].data) {
            skipped(wanted[position].index, wanted[position].name, wanted[position].failure);
            continue;
        }
        // The entries behind the one that won are not even read.
        for (std::size_t later = nextOfKey[position]; later != SIZE_MAX; later = nextOfKey[later])
            skipped(wanted[later].index, wanted[later].name, VelQEntrySkip::DuplicateName);
        auto entry = std::make_unique<VelQPackageEntry>();
        entry->data = std::move(wanted[position].data);
        entry->size = static_cast<int32_t>(wanted[position].size);
        package.emplace(key.first, std::move(entry));
    }
    if (VelQDiagnosticsSink *sink = diagnosticsSink()) {
        std::sort(skips.begin(), skips.end(), [](const Skip &a, const Skip &b) { return a.index < b.index; });
        for (const Skip &skip : skips)
            sink->packageEntrySkipped(path, skip.index, skip.name, skip.reason);
    }
    reader.close();
    for (const auto &entry : m_package)
        replaced.insert(entry.first);
    for (const auto &entry : package)
        replaced.insert(entry.first);
    m_package.swap(package);
    return true;
}

bool VelQResourceManager::loadStyleDocument(const QByteArray &document, const QString &name, const QString &source)
{
    const VelQDocumentReport report(VelQDocumentKind::Style, name, source);
    VelQDocument parsed;
    if (!VelQJson::parseDocument(document.constData(), static_cast<std::size_t>(document.size()), parsed))
        return false;
    const VelQNode &root = *parsed.root();
    const VelQNode *styles = VelQJson::member(
        root, {"style", "the array of style entries; a document without it is no style document"});
    if (!styles)
        return false;
    fillStyles(*styles);
    setImageFolder(root);
    return true;
}

bool VelQResourceManager::loadStylesFromFile(const QString &path)
{
    QByteArray bytes;
    // Qt warns about a file name with a zero character, and none has one.
    if (path.contains(QChar(0)) || !readWholeFile(path, bytes)) {
        reportDocumentMissing(VelQDocumentKind::Style, path);
        return false;
    }
    if (!loadStyleDocument(bytes, path, path))
        return false;
    announceStylesChanged();
    return true;
}

bool VelQResourceManager::loadStylesFromBytes(const QByteArray &document)
{
    if (!loadStyleDocument(document, QStringLiteral("(style bytes)"), QString()))
        return false;
    announceStylesChanged();
    return true;
}

const VelQPackageEntry *VelQResourceManager::findPackageEntry(const char *key) const
{
    if (!key)
        return nullptr;
    const auto it = m_package.find(key);
    return it == m_package.end() ? nullptr : it->second.get();
}

bool VelQResourceManager::packageData(const QString &name, const char *&data, uint32_t &size) const
{
    QByteArray key;
    const VelQPackageEntry *entry = lookupKey(name, key) ? findPackageEntry(key.constData()) : nullptr;
    if (!entry)
        return false;
    data = entry->data.get();
    size = static_cast<uint32_t>(entry->size);
    return true;
}

QString VelQResourceManager::baseDirectory() const
{
    return QString();
}

bool VelQResourceManager::documentBytes(const QString &name, QByteArray &out, QString *source) const
{
    const char *data = nullptr;
    uint32_t size = 0;
    if (packageData(name, data, size)) {
        out = QByteArray(data, static_cast<int>(size));
        if (source)
            source->clear();
        return true;
    }
    if (name.isEmpty() || !readWholeFile(name, out))
        return false;
    if (source)
        *source = name;
    return true;
}

int VelQResourceManager::packageEntryCount() const
{
    return static_cast<int>(m_package.size());
}

bool VelQResourceManager::loadStyles(const VelQNode &styles)
{
    fillStyles(styles);
    announceStylesChanged();
    return true;
}

bool VelQResourceManager::loadStyles(const Json::Value &styles)
{
    const VelQDocument document = VelQDocument::fromJson(styles);
    return loadStyles(*document.root());
}

void VelQResourceManager::announceStylesChanged()
{
    emit m_notifier->stylesChanged();
}

void VelQResourceManager::fillStyles(const VelQNode &styles)
{
    // A new document replaces the styles as a whole, so what it does not
    // define is no longer found.
    m_skinStyles.clear();
    m_textStyles.clear();
    m_imageFolder.clear();
    if (!styles.isArray())
        return;
    const uint32_t count = styles.size();
    for (uint32_t i = 0; i < count; ++i) {
        const VelQNode *entry = VelQJson::element(styles, i);
        int type = 0;
        if (!entry
            || !VelQJson::readInt(*entry,
                                  {"type", "1 a skin style, 2 a text style; an entry of another type is skipped"}, type)
            || (type != 1 && type != 2)) {
            if (entry)
                reportStyleSkipped(*entry, VelQStyleSkip::UnknownType);
            continue;
        }
        const QString name = QString::fromStdString(VelQJson::stringOr(
            *entry,
            {"name", "the name \"style\" entries look it up by; of two entries with one name the first counts"}));
        if (type == 1) {
            if (m_skinStyles.contains(name)) {
                reportStyleSkipped(*entry, VelQStyleSkip::DuplicateName);
                continue;
            }
            VelQSkinStyle skin = skinStyleFromJson(*entry);
            if (name == QLatin1String("empty"))
                skin.enabled = false;
            m_skinStyles.insert(name, skin);
            reportStyleDefined(*entry, VelQStyleKind::Skin, name);
        } else {
            if (m_textStyles.contains(name)) {
                reportStyleSkipped(*entry, VelQStyleSkip::DuplicateName);
                continue;
            }
            m_textStyles.insert(name, textStyleFromJson(*entry));
            reportStyleDefined(*entry, VelQStyleKind::Text, name);
        }
    }
}

bool VelQResourceManager::findSkinStyle(const QString &name, VelQSkinStyle &out) const
{
    if (name == QLatin1String("empty") || name == QLatin1String("emptyRect")) {
        reportStyleLookup(VelQStyleKind::Skin, name, true);
        out.enabled = false;
        return true;
    }
    const auto it = m_skinStyles.constFind(name);
    reportStyleLookup(VelQStyleKind::Skin, name, it != m_skinStyles.constEnd());
    if (it == m_skinStyles.constEnd())
        return false;
    out = it.value();
    out.enabled = true;
    return true;
}

bool VelQResourceManager::findTextStyle(const QString &name, VelQTextStyle &out) const
{
    const auto it = m_textStyles.constFind(name);
    reportStyleLookup(VelQStyleKind::Text, name, it != m_textStyles.constEnd());
    if (it == m_textStyles.constEnd())
        return false;
    out = it.value();
    return true;
}

const VelQSkinStyle *VelQResourceManager::skinStyle(const QString &name) const
{
    if (name == QLatin1String("empty") || name == QLatin1String("emptyRect")) {
        static const VelQSkinStyle switchedOff = [] {
            VelQSkinStyle skin;
            skin.enabled = false;
            return skin;
        }();
        reportStyleLookup(VelQStyleKind::Skin, name, true);
        return &switchedOff;
    }
    const auto it = m_skinStyles.constFind(name);
    reportStyleLookup(VelQStyleKind::Skin, name, it != m_skinStyles.constEnd());
    // Stored skins are all enabled: "empty", the one stored switched off,
    // never gets here.
    return it == m_skinStyles.constEnd() ? nullptr : &it.value();
}

const VelQTextStyle *VelQResourceManager::textStyle(const QString &name) const
{
    const auto it = m_textStyles.constFind(name);
    reportStyleLookup(VelQStyleKind::Text, name, it != m_textStyles.constEnd());
    return it == m_textStyles.constEnd() ? nullptr : &it.value();
}

QString VelQResourceManager::imageFolder() const
{
    return m_imageFolder;
}

// A skin's document names the folder of its own images; the names in
// layouts stay those of the plain images.
void VelQResourceManager::setImageFolder(const VelQNode &styleDocument)
{
    QString folder = QString::fromStdString(VelQJson::stringOr(
        styleDocument, {"imageFolder", "a folder looked in first for every image, by the file name part of its "
                                       "name, while this document's styles are in force"}));
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    m_imageFolder = folder;
}

QString VelQResourceManager::imageFolderName(const QString &folder, const QString &name)
{
    if (folder.isEmpty() || name.isEmpty())
        return QString();
    const int slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    return folder + QLatin1Char('/') + name.mid(slash + 1);
}

QImage *VelQResourceManager::findImage(const QString &name, qreal devicePixelRatio)
{
    // Each name is cached as itself, so a change of folder finds the other
    // folder's images, and a name the folder lacks is not searched for on
    // every paint.
    const QString inFolder = imageFolderName(m_imageFolder, name);
    if (!inFolder.isEmpty() && inFolder != name && !m_missingInImageFolder.contains(inFolder)) {
        if (QImage *image = findImageOfName(inFolder, devicePixelRatio, false))
            return image;
        m_missingInImageFolder.insert(inFolder);
    }
    return findImageOfName(name, devicePixelRatio, true);
}

QImage *VelQResourceManager::findImageOfName(const QString &name, qreal devicePixelRatio, bool reportMissing)
{
    if (devicePixelRatio >= DoubleDensityRatio && !name.isEmpty() && !m_missingVariants.contains(name)) {
        if (QImage *variant = findImageAtScale(name, 2, false)) {
            reportImageLookup(name, true);
            return variant;
        }
        m_missingVariants.insert(name);
    }
    return findImageAtScale(name, 1, reportMissing);
}

QSize VelQResourceManager::logicalSize(const QImage &image)
{
    const qreal ratio = image.devicePixelRatio();
    return QSize(qCeil(image.width() / ratio), qCeil(image.height() / ratio));
}

// The lookup of one scale: the cache under the name as asked for, then the
// package, then the disk, for the name itself at scale 1 and for its "@2x"
// variant at scale 2.
QImage *VelQResourceManager::findImageAtScale(const QString &requested, int scale, bool reportMissing)
{
    const QPair<QString, int> key(requested, scale);
    // What the linter is told about is the name a document asked for; a
    // missing "@2x" variant is no fault.
    const auto report = [&](bool found, const QString &source = QString()) {
        if (scale == 1 && (found || reportMissing))
            reportImageLookup(requested, found, source);
    };
    const auto cached = m_images.constFind(key);
    if (cached != m_images.constEnd()) {
        report(true);
        return cached.value();
    }

    const QString name = scale == 1 ? requested : doubleDensityName(requested);

    auto image = std::make_unique<QImage>();
    const char *data = nullptr;
    uint32_t size = 0;
    bool decoded = false;
    if (packageData(name, data, size) && !m_undecodableEntries.contains(data)) {
        QByteArray bytes = QByteArray::fromRawData(data, static_cast<int>(size));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        // PNG data goes to Qt's own PNG reader at once: to detect a format,
        // or to find a reader for one, Qt first loads every image format
        // plugin to ask it, and none of them reads PNG.
        if (isPngData(data, size)) {
            reader.setFormat(QByteArrayLiteral("png"));
            reader.setAutoDetectImageFormat(false);
        }
        decoded = readBoundedImage(reader, *image);
        if (!decoded)
            m_undecodableEntries.insert(data);
    }
    QString source;
    if (decoded && diagnosticsSink()) {
        source = name.toLower();
        source.replace(QLatin1Char('\\'), QLatin1Char('/'));
    }
    if (!decoded) {
        // No file name holds a zero character, and Qt warns when asked
        // about one.
        if (name.contains(QChar(0))) {
            report(false);
            return nullptr;
        }
        // Only regular files, so a name cannot make the lookup wait on a
        // pipe or a device; anything else counts as no file.
        QFile file(name);
        // Taken before opening: a file opened from a descriptor no longer
        // tells its name.
        source = file.fileName();
        if (!openRegularFile(file)) {
            file.setFileName(QStringLiteral("images/") + name);
            source = file.fileName();
            if (!openRegularFile(file)) {
                report(false);
                return nullptr;
            }
        }
        // The reader takes the format from the file name first, as
        // QImage(path) does.
        QImageReader reader(&file);
        if (!readBoundedImage(reader, *image)) {
            report(false);
            return nullptr;
        }
    }
    report(true, source);
    // Set either way: Qt's reader gives a file named "@2x" ratio 2 by itself,
    // which must not change what a plain name paints.
    image->setDevicePixelRatio(scale);
    QImage *stored = image.release();
    m_images.insert(key, stored);
    return stored;
}

void VelQResourceManager::createBuiltinGlyphs()
{
    const QColor grey(QRgb(0xFFCCCCCC));
    const QRect frame(1, 1, 14, 14);
    enum Mark { RadioOff, RadioOn, CheckOff, CheckOn };
    const struct
    {
        const char *name;
        Mark mark;
        int scale;
    } glyphs[] = {
        {"IDB_UNSELECT", RadioOff, 1}, {"IDB_SELECTED", RadioOn, 1}, {"IDB_UNCHECK", CheckOff, 1},
        {"IDB_CHECKED", CheckOn, 1},   {"IDB_UNSELECT", RadioOff, 2}, {"IDB_SELECTED", RadioOn, 2},
        {"IDB_UNCHECK", CheckOff, 2},  {"IDB_CHECKED", CheckOn, 2},
    };

    for (const auto &glyph : glyphs) {
        // The painter works in the image's logical pixels: the same drawing,
        // with twice the pixels at 2x.
        auto *image = new QImage(16 * glyph.scale, 16 * glyph.scale, QImage::Format_ARGB32);
        image->setDevicePixelRatio(glyph.scale);
        image->fill(0);
        QPainter painter(image);
        painter.setPen(QPen(grey, 1));
        painter.setBrush(Qt::NoBrush);
        if (glyph.mark == RadioOff || glyph.mark == RadioOn) {
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.drawEllipse(frame);
            if (glyph.mark == RadioOn) {
                painter.setBrush(grey);
                painter.drawEllipse(QPointF(8, 8), 4, 4);
            }
        } else {
            painter.setRenderHint(QPainter::Antialiasing, false);
            // An aliased one-pixel line fills the pixel below and right of
            // it; the 2x pen straddles its line instead, so it goes half a
            // pixel further to cover the same pixels, with square corners.
            const qreal shift = glyph.scale > 1 ? 0.5 : 0;
            painter.save();
            painter.setPen(QPen(grey, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter.drawRect(QRectF(frame).translated(shift, shift));
            painter.restore();
            if (glyph.mark == CheckOn) {
                const QPoint tick[] = {QPoint(4, 9), QPoint(8, 13), QPoint(14, 3)};
                painter.setRenderHint(QPainter::Antialiasing, true);
                painter.drawPolyline(tick, 3);
            }
        }
        painter.end();

        const QPair<QString, int> key(QString::fromLatin1(glyph.name), glyph.scale);
        delete m_images.value(key, nullptr);
        m_images.insert(key, image);
        m_glyphKeys.insert(key);
        m_missingVariants.remove(key.first);
    }
}

} // namespace VelQtLib
