#include "previewsource.h"

#include "resources/velqjson.h"
#include "resources/velqresourcemanager.h"
#include "resources/velqzipreader_p.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>

#include <algorithm>
#include <string>

namespace VelQtPreview {

namespace {

const QString kStyleDocument = QStringLiteral("style.json");

// At most this many files and folders are watched: the watcher's
// descriptors are a limited resource.
constexpr int kMaxWatchedPaths = 2000;

bool isLayoutDocument(const QString &name)
{
    return name.endsWith(QLatin1String(".json"), Qt::CaseInsensitive)
        && QFileInfo(name).fileName().compare(kStyleDocument, Qt::CaseInsensitive) != 0;
}

bool isImageFile(const QString &path)
{
    static const QSet<QString> suffixes = [] {
        QSet<QString> set;
        for (const QByteArray &format : QImageReader::supportedImageFormats())
            set.insert(QString::fromLatin1(format).toLower());
        return set;
    }();
    return suffixes.contains(QFileInfo(path).suffix().toLower());
}

bool readFile(const QString &path, QByteArray &out)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    out = file.readAll();
    return true;
}

// The library reads a document up to its first zero byte.
bool parseDocument(const QByteArray &bytes, VelQtLib::VelQDocument &document)
{
    const int zero = bytes.indexOf('\0');
    const QByteArray text = zero < 0 ? bytes : bytes.left(zero);
    return !text.isEmpty() && VelQtLib::VelQJson::parseDocument(text.constData(), std::size_t(text.size()), document);
}

} // namespace

Diagnostic fileDiagnostic(const QString &file, const QString &message, const QString &category,
                          VelQLint::Severity severity)
{
    Diagnostic d;
    d.file = file;
    d.severity = severity;
    d.message = message;
    d.category = category;
    return d;
}

bool hasErrors(const Diagnostics &diagnostics)
{
    return std::any_of(diagnostics.begin(), diagnostics.end(),
                       [](const Diagnostic &d) { return d.severity == VelQLint::Severity::Error; });
}

bool PreviewSource::open(const QString &path, Diagnostics &out)
{
    m_displayPath = path;
    const QFileInfo info(path);
    m_absolutePath = info.absoluteFilePath();
    if (info.isDir()) {
        m_kind = Folder;
        return true;
    }
    if (info.isFile()) {
        m_kind = Package;
        VelQtLib::VelQZipReader reader;
        if (reader.open(QFile::encodeName(m_absolutePath)))
            return true;
        out.append(fileDiagnostic(path, QStringLiteral("cannot read the package as a ZIP archive"),
                                  QStringLiteral("package")));
        return false;
    }
    out.append(fileDiagnostic(path, QStringLiteral("no such package or folder"), QStringLiteral("input")));
    return false;
}

QString PreviewSource::workingDirectory() const
{
    return m_kind == Folder ? m_absolutePath : QFileInfo(m_absolutePath).absolutePath();
}

QStringList PreviewSource::packageEntryNames() const
{
    QStringList names;
    VelQtLib::VelQZipReader reader;
    if (!reader.open(QFile::encodeName(m_absolutePath)))
        return names;
    const int64_t count = reader.entryCount();
    for (int64_t i = 0; i < count; ++i) {
        std::string name;
        uint64_t size = 0;
        if (reader.entryInfo(i, name, size) && size > 0)
            names << QString::fromStdString(name);
    }
    return names;
}

// The entry as the package spells it, for messages; lookups ignore case.
QString PreviewSource::packageEntryName(const QString &name, const QStringList &entries) const
{
    QString key = name.toLower();
    key.replace(QLatin1Char('\\'), QLatin1Char('/'));
    for (const QString &entry : entries) {
        if (entry.toLower() == key)
            return entry;
    }
    return name;
}

QStringList PreviewSource::folderFiles() const
{
    QStringList files;
    QDirIterator it(m_absolutePath, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext() && files.size() < kMaxWatchedPaths)
        files << it.next();
    files.sort();
    return files;
}

QStringList PreviewSource::layoutDocuments() const
{
    QStringList documents;
    // Another skin's style document is no layout.
    VelQtLib::VelQResourceManager scratch;
    if (m_kind == Package) {
        scratch.loadPackage(m_absolutePath);
        for (const QString &entry : packageEntryNames()) {
            QByteArray bytes;
            if (isLayoutDocument(entry) && !entry.contains(QLatin1Char('/'))
                && !(scratch.documentBytes(entry, bytes) && VelQLint::isSkinDocument(entry, bytes)))
                documents << entry;
        }
    } else {
        const QDir folder(m_absolutePath);
        for (const QString &file : folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            QByteArray bytes;
            if (isLayoutDocument(file)
                && !(readFile(folder.filePath(file), bytes) && VelQLint::isSkinDocument(file, bytes)))
                documents << file;
        }
    }
    documents.sort(Qt::CaseInsensitive);
    return documents;
}

QString PreviewSource::documentName(const QString &argument) const
{
    if (m_kind != Folder)
        return argument;
    const QFileInfo info(argument);
    if (!info.isFile())
        return argument;
    const QString relative = QDir(m_absolutePath).relativeFilePath(info.absoluteFilePath());
    return relative.startsWith(QLatin1String("../")) ? argument : relative;
}

Snapshot PreviewSource::read(const QStringList &documents) const
{
    Snapshot snapshot;
    // A scratch manager does the library's lookups without disturbing the
    // one the shown controls use.
    VelQtLib::VelQResourceManager scratch;
    QStringList entries;
    QByteArray styleBytes;

    if (m_kind == Package) {
        VelQtLib::VelQZipReader reader;
        if (!reader.open(QFile::encodeName(m_absolutePath))) {
            snapshot.packageReadable = false;
            snapshot.resourceDiagnostics.append(fileDiagnostic(
                m_displayPath, QStringLiteral("cannot read the package as a ZIP archive"), QStringLiteral("package")));
            // Still one entry per document, none of them readable.
            for (const QString &name : documents) {
                DocumentSnapshot document;
                document.name = name;
                document.file = name;
                snapshot.documents.append(document);
            }
            return snapshot;
        }
        reader.close();
        entries = packageEntryNames();
        scratch.loadPackage(m_absolutePath);
        const char *data = nullptr;
        uint32_t size = 0;
        if (scratch.packageData(kStyleDocument, data, size))
            styleBytes = QByteArray(data, int(size));
    } else {
        if (!readFile(QDir(m_absolutePath).filePath(kStyleDocument), styleBytes))
            styleBytes.clear();
    }

    // Without a style document the controls paint with their built-in
    // defaults; one that does not parse keeps what is on screen.
    VelQtLib::VelQDocument styleDocument;
    snapshot.hasStyleDocument = !styleBytes.isEmpty() && parseDocument(styleBytes, styleDocument);
    snapshot.resourcesUsable = styleBytes.isEmpty() || snapshot.hasStyleDocument;

    for (const QString &name : documents) {
        DocumentSnapshot document;
        document.name = name;
        const char *data = nullptr;
        uint32_t size = 0;
        bool found = false;
        if (m_kind == Package && scratch.packageData(name, data, size)) {
            document.bytes = QByteArray(data, int(size));
            document.file = packageEntryName(name, entries);
            found = true;
        } else {
            // The disk fallback, relative to the working directory.
            found = scratch.documentBytes(name, document.bytes);
            document.file = m_kind == Folder ? QDir(m_displayPath).filePath(name) : name;
        }
        auto parsed = std::make_shared<VelQtLib::VelQDocument>();
        document.parsed = found && parseDocument(document.bytes, *parsed);
        if (document.parsed)
            document.document = std::move(parsed);
        snapshot.documents.append(document);
    }
    return snapshot;
}

void PreviewSource::install(const Snapshot &snapshot, VelQtLib::VelQResourceManager *manager) const
{
    manager->clear();
    manager->createBuiltinGlyphs();
    // Read as a program reads it, so that the library's diagnostics name
    // it "style.json" (the session works in the folder).
    if (m_kind == Package)
        manager->loadPackage(m_absolutePath);
    else if (snapshot.hasStyleDocument)
        manager->loadStylesFromFile(kStyleDocument);
}

QStringList PreviewSource::watchPaths() const
{
    // Editors that save by writing a new file and renaming it over the old
    // one end the watch on the old file; watching the folders as well sees
    // the new one arrive.
    QStringList paths;
    if (m_kind == Package) {
        paths << m_absolutePath << QFileInfo(m_absolutePath).absolutePath();
        return paths;
    }
    paths << m_absolutePath;
    QDirIterator folders(m_absolutePath, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (folders.hasNext() && paths.size() < kMaxWatchedPaths)
        paths << folders.next();
    for (const QString &file : folderFiles()) {
        if (paths.size() >= kMaxWatchedPaths)
            break;
        if (isImageFile(file) || file.endsWith(QLatin1String(".json"), Qt::CaseInsensitive))
            paths << file;
    }
    return paths;
}

QByteArray PreviewSource::contentDigest(bool withStyleDocument) const
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    QStringList files;
    if (m_kind == Package && !withStyleDocument) {
        // Entry by entry, the style document left out; an archive that
        // cannot be read hashes as such.
        VelQtLib::VelQZipReader reader;
        if (!reader.open(QFile::encodeName(m_absolutePath)))
            return QByteArrayLiteral("unreadable");
        for (int64_t i = 0; i < reader.entryCount(); ++i) {
            std::string name;
            uint64_t size = 0;
            if (!reader.entryInfo(i, name, size)
                || QString::fromStdString(name).compare(kStyleDocument, Qt::CaseInsensitive) == 0)
                continue;
            QByteArray bytes;
            if (reader.canHold(i, size)) {
                bytes.resize(int(size));
                if (!reader.extract(i, bytes.data(), size))
                    bytes = QByteArrayLiteral("damaged");
            }
            hash.addData(QByteArray::fromRawData(name.data(), int(name.size())));
            hash.addData(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1));
        }
        return hash.result();
    }
    if (m_kind == Package) {
        files << m_absolutePath;
    } else {
        const QString styleDocument = QDir(m_absolutePath).filePath(kStyleDocument);
        for (const QString &file : folderFiles()) {
            if (!withStyleDocument && file.compare(styleDocument, Qt::CaseInsensitive) == 0)
                continue;
            if (isImageFile(file) || file.endsWith(QLatin1String(".json"), Qt::CaseInsensitive))
                files << file;
        }
    }
    for (const QString &file : files) {
        QByteArray bytes;
        hash.addData(QFile::encodeName(file));
        hash.addData(readFile(file, bytes) ? QCryptographicHash::hash(bytes, QCryptographicHash::Sha1)
                                           : QByteArray("absent"));
    }
    return hash.result();
}

} // namespace VelQtPreview
