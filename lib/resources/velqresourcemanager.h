#ifndef VELQTLIB_VELQRESOURCEMANAGER_H
#define VELQTLIB_VELQRESOURCEMANAGER_H

#include "resources/velqstyles.h"

#include <QByteArray>
#include <QImage>
#include <QMap>
#include <QSet>
#include <QString>

#include <json/value.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace VelQtLib {

// The bytes of one package entry, exactly as extracted (no terminator).
struct VelQPackageEntry
{
    std::unique_ptr<char[]> data;
    int32_t size = 0;
};

// Process-wide owner of the resource package, the style tables and the
// image cache. instance() is the one the library uses; separate instances
// can be made (tests do) and behave the same.
class VelQResourceManager
{
public:
    VelQResourceManager();
    ~VelQResourceManager();
    VelQResourceManager(const VelQResourceManager &) = delete;
    VelQResourceManager &operator=(const VelQResourceManager &) = delete;

    static VelQResourceManager *instance();

    // Package side. `path` is handed to the system in the file system's
    // encoding; a path that fails so is tried as Latin-1 as well. The style
    // document is then found the way documents are (the package first, then
    // the disk), so without a package a style.json beside the documents is
    // read too. True when the package was read and its style document (or
    // that file) parsed and had a "style" member.
    bool loadPackage(const QString &path);
    const VelQPackageEntry *findPackageEntry(const char *key) const;
    bool packageData(const QString &name, const char *&data, uint32_t &size) const;
    QString baseDirectory() const;
    // The layout loader's lookup: package first, then the disk fallback
    // (base directory + name, then the name alone; empty files are missing).
    // `source`, when given, is set to the file read, or emptied for a
    // package entry.
    bool documentBytes(const QString &name, QByteArray &out, QString *source = nullptr) const;
    int packageEntryCount() const;

    // Style side.
    bool loadStyles(const Json::Value &styles);
    // Add the styles of a style document ({"style": [...]}) read from a
    // regular file, or given as its text (named "(style bytes)" in
    // diagnostics); a name already defined keeps its first definition. True
    // when the document parsed and had a "style" member.
    bool loadStylesFromFile(const QString &path);
    bool loadStylesFromBytes(const QByteArray &document);
    bool findSkinStyle(const QString &name, VelQSkinStyle &out) const;
    bool findTextStyle(const QString &name, VelQTextStyle &out) const;

    // Images and glyphs. The cache owns the images until destruction.
    // An image whose declared size would take more than MaxImageBytes once
    // decoded (at least 4 bytes a pixel, e.g. 8192 x 4096) is refused before
    // decoding and counts as missing.
    static constexpr qint64 MaxImageBytes = qint64(128) << 20;
    QImage *findImage(const QString &name);
    void createBuiltinGlyphs();

private:
    bool readPackage(const QString &path);
    bool loadStyleDocument(const QByteArray &document, const QString &name, const QString &source);

    std::map<std::string, std::unique_ptr<VelQPackageEntry>> m_package;
    QString m_baseDirectory;
    QMap<QString, VelQSkinStyle> m_skinStyles;
    QMap<QString, VelQTextStyle> m_textStyles;
    QMap<QString, QImage *> m_images;
    // Package entries that did not decode as images. Entries never change,
    // so they are not decoded again; the disk is still searched each time.
    QSet<const char *> m_undecodableEntries;
};

} // namespace VelQtLib

#endif
