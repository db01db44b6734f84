#include "resources/velqresourcemanager.h"

#include "resources/velqjson.h"
#include "resources/velqzipreader.h"

#include <QFile>
#include <QPainter>
#include <QPolygon>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace VelQtLib {

namespace {

VelQResourceManager *g_instance = nullptr;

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

// A file that is missing, unreadable or empty counts as absent.
bool readWholeFile(const QString &path, QByteArray &out)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return false;
    out = bytes;
    return true;
}

} // namespace

VelQResourceManager::VelQResourceManager() = default;

VelQResourceManager::~VelQResourceManager()
{
    qDeleteAll(m_images);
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
    VelQZipReader reader;
    if (!reader.open(path.toLatin1()))
        return false;

    const int64_t count = reader.entryCount();
    for (int64_t i = 0; i < count; ++i) {
        std::string name;
        uint64_t size = 0;
        if (!reader.entryInfo(i, name, size))
            continue;
        // Directories and empty files have nothing to hold; sizes beyond the
        // entry's 32-bit field cannot be held either, nor sizes the entry's
        // data cannot produce.
        if (size == 0 || size > static_cast<uint64_t>(INT32_MAX) || !reader.canHold(i, size))
            continue;
        std::string key = packageKey(std::move(name));
        // The first entry of a key wins, so a later one is not even read.
        if (m_package.count(key))
            continue;

        auto entry = std::make_unique<VelQPackageEntry>();
        // Not zero-filled: only completely extracted entries are kept, and a
        // size field that lies must not cost touching every byte before the
        // extraction fails.
        entry->data.reset(new (std::nothrow) char[size]);
        if (!entry->data)
            continue;
        // A damaged or encrypted entry would only hold partial or zero bytes;
        // leave it out so every entry present is a complete one.
        if (!reader.extract(i, entry->data.get(), size))
            continue;
        entry->size = static_cast<int32_t>(size);
        m_package.emplace(std::move(key), std::move(entry));
    }
    reader.close();

    const VelQPackageEntry *styleEntry = findPackageEntry("style.json");
    if (!styleEntry || styleEntry->size < 1)
        return false;
    Json::Value root;
    if (!VelQJson::parseDocument(styleEntry->data.get(), static_cast<std::size_t>(styleEntry->size), root))
        return false;
    const Json::Value *styles = VelQJson::member(root, "style");
    if (!styles)
        return false;
    loadStyles(*styles);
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
    QString key = name.toLower();
    key.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QByteArray bytes = key.toLatin1();
    const VelQPackageEntry *entry = findPackageEntry(bytes.constData());
    // A key with a zero byte inside would match a shorter entry.
    if (!entry || bytes.contains('\0'))
        return false;
    data = entry->data.get();
    size = static_cast<uint32_t>(entry->size);
    return true;
}

QString VelQResourceManager::baseDirectory() const
{
    return m_baseDirectory;
}

bool VelQResourceManager::documentBytes(const QString &name, QByteArray &out) const
{
    const char *data = nullptr;
    uint32_t size = 0;
    if (packageData(name, data, size)) {
        out = QByteArray(data, static_cast<int>(size));
        return true;
    }
    if (name.isEmpty())
        return false;
    const QString basePath = m_baseDirectory + name;
    if (readWholeFile(basePath, out))
        return true;
    return basePath != name && readWholeFile(name, out);
}

int VelQResourceManager::packageEntryCount() const
{
    return static_cast<int>(m_package.size());
}

bool VelQResourceManager::loadStyles(const Json::Value &styles)
{
    if (!styles.isArray())
        return true;
    const Json::ArrayIndex count = styles.size();
    for (Json::ArrayIndex i = 0; i < count; ++i) {
        const Json::Value *entry = VelQJson::element(styles, i);
        int type = 0;
        if (!entry || !VelQJson::readInt(*entry, "type", type) || (type != 1 && type != 2))
            continue;
        const QString name = QString::fromStdString(VelQJson::stringOr(*entry, "name"));
        if (type == 1) {
            if (m_skinStyles.contains(name))
                continue;
            VelQSkinStyle skin = skinStyleFromJson(*entry);
            if (name == QLatin1String("empty"))
                skin.enabled = false;
            m_skinStyles.insert(name, skin);
        } else {
            if (!m_textStyles.contains(name))
                m_textStyles.insert(name, textStyleFromJson(*entry));
        }
    }
    return true;
}

bool VelQResourceManager::findSkinStyle(const QString &name, VelQSkinStyle &out) const
{
    if (name == QLatin1String("empty") || name == QLatin1String("emptyRect")) {
        out.enabled = false;
        return true;
    }
    const auto it = m_skinStyles.constFind(name);
    if (it == m_skinStyles.constEnd())
        return false;
    out = it.value();
    out.enabled = true;
    return true;
}

bool VelQResourceManager::findTextStyle(const QString &name, VelQTextStyle &out) const
{
    const auto it = m_textStyles.constFind(name);
    if (it == m_textStyles.constEnd())
        return false;
    out = it.value();
    return true;
}

QImage *VelQResourceManager::findImage(const QString &name)
{
    const auto cached = m_images.constFind(name);
    if (cached != m_images.constEnd())
        return cached.value();

    auto image = std::make_unique<QImage>();
    const char *data = nullptr;
    uint32_t size = 0;
    bool decoded = false;
    if (packageData(name, data, size) && !m_undecodableEntries.contains(data)) {
        decoded = image->loadFromData(reinterpret_cast<const uchar *>(data), static_cast<int>(size));
        if (!decoded)
            m_undecodableEntries.insert(data);
    }
    if (!decoded) {
        // No file name holds a zero character, and Qt warns when asked for one.
        if (name.contains(QChar(0)))
            return nullptr;
        QString path = m_baseDirectory + name;
        if (!QFile::exists(path)) {
            path = m_baseDirectory + QStringLiteral("images/") + name;
            if (!QFile::exists(path))
                return nullptr;
        }
        *image = QImage(path);
    }
    if (image->width() == 0)
        return nullptr;
    QImage *stored = image.release();
    m_images.insert(name, stored);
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
    } glyphs[] = {
        {"IDB_UNSELECT", RadioOff},
        {"IDB_SELECTED", RadioOn},
        {"IDB_UNCHECK", CheckOff},
        {"IDB_CHECKED", CheckOn},
    };

    for (const auto &glyph : glyphs) {
        auto *image = new QImage(16, 16, QImage::Format_ARGB32);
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
            painter.drawRect(frame);
            if (glyph.mark == CheckOn) {
                const QPoint tick[] = {QPoint(4, 9), QPoint(8, 13), QPoint(14, 3)};
                painter.setRenderHint(QPainter::Antialiasing, true);
                painter.drawPolyline(tick, 3);
            }
        }
        painter.end();

        const QString key = QString::fromLatin1(glyph.name);
        delete m_images.value(key, nullptr);
        m_images.insert(key, image);
    }
}

} // namespace VelQtLib
