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

    // Forgets every package entry, style record and cached image (the
    // built-in glyphs too), as a newly constructed manager holds nothing, so
    // that a design tool can load a changed package or style document again.
    // Pointers handed out before (entries, images) are dangling afterwards;
    // the library's controls look their images up when they paint and copy
    // their styles, so a built tree stays valid.
    void clear();

    // Package side.
    bool loadPackage(const QString &path);
    const VelQPackageEntry *findPackageEntry(const char *key) const;
    bool packageData(const QString &name, const char *&data, uint32_t &size) const;
    QString baseDirectory() const;
    // The layout loader's lookup: package first, then the disk fallback
    // (base directory + name, then the name alone; empty files are missing).
    bool documentBytes(const QString &name, QByteArray &out) const;
    int packageEntryCount() const;

    // Style side.
    bool loadStyles(const Json::Value &styles);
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
