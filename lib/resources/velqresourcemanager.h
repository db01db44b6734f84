#ifndef VELQTLIB_VELQRESOURCEMANAGER_H
#define VELQTLIB_VELQRESOURCEMANAGER_H

#include "resources/velqstyles.h"
#include "velqtlib_export.h"

#include <QByteArray>
#include <QImage>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QSize>
#include <QString>

#include "resources/velqdocument.h"

#include <json/value.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace VelQtLib {

class VelQZipReader;

// The bytes of one package entry, exactly as extracted (no terminator).
struct VelQPackageEntry
{
    std::unique_ptr<char[]> data;
    int32_t size = 0;
};

// Tells that a manager's styles or package changed, for whatever painted
// from them: each load of styles (loadStyles, loadStylesFromFile,
// loadStylesFromBytes) and each package load that read a package or a style
// document emits stylesChanged() once, right after the change, as does
// clear(); a load that fails and changes nothing is silent. The library's
// controls of VelQResourceManager::instance() follow by themselves, on the
// next turn of the event loop; code that paints from styles or images of
// its own connects here.
class VELQTLIB_EXPORT VelQStyleNotifier : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void stylesChanged();
};

// Process-wide owner of the resource package, the style tables and the
// image cache. instance() is the one the library uses; separate instances
// can be made (tests do) and behave the same.
class VELQTLIB_EXPORT VelQResourceManager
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

    // Emits stylesChanged() after every change of the styles or the package
    // (see VelQStyleNotifier); owned by the manager.
    VelQStyleNotifier *styleNotifier() const;

    // Package side. `path` is handed to the system in the file system's
    // encoding; a path that fails so is tried as Latin-1 as well. A package
    // that is read replaces the one held, entries and styles: its style
    // document is found the way documents are (the package first, then the
    // disk, so without a package a style.json beside the documents is read
    // too), and without one that parses no style is defined. Cached images
    // that came from the old package, or from the disk under a name the new
    // package holds, are dropped, so the next lookup finds the new package's,
    // and pointers to them dangle, as do pointers to old entries; the
    // built-in glyphs and the other images found on the disk stay. A package
    // that cannot be read changes nothing but the styles, which the style
    // document found then (in the package held, or on the disk) replaces.
    // True when the package was read and its style document (or that file)
    // parsed and had a "style" member.
    bool loadPackage(const QString &path);
    const VelQPackageEntry *findPackageEntry(const char *key) const;
    bool packageData(const QString &name, const char *&data, uint32_t &size) const;
    // The prefix of the disk fallbacks: always empty, so they are relative
    // to the working directory.
    QString baseDirectory() const;
    // The layout loader's lookup: package first, then the file of that name
    // (empty files are missing). `source`, when given, is set to the file
    // read, or emptied for a package entry.
    bool documentBytes(const QString &name, QByteArray &out, QString *source = nullptr) const;
    int packageEntryCount() const;

    // Style side. The "style" array replaces every style defined before;
    // within it, of two entries with one name the first counts.
    bool loadStyles(const VelQNode &styles);
    bool loadStyles(const Json::Value &styles);
    // The same for a style document ({"style": [...]}) read from a regular
    // file, or given as its text (named "(style bytes)" in diagnostics).
    // True when the document parsed and had a "style" member; otherwise the
    // styles stay as they were.
    bool loadStylesFromFile(const QString &path);
    bool loadStylesFromBytes(const QByteArray &document);
    bool findSkinStyle(const QString &name, VelQSkinStyle &out) const;
    bool findTextStyle(const QString &name, VelQTextStyle &out) const;
    // What findSkinStyle() and findTextStyle() give for a default-constructed
    // record, without copying it: null when there is no such style. Valid
    // until the styles change (loadStyles, clear); the same lookup is
    // reported.
    const VelQSkinStyle *skinStyle(const QString &name) const;
    const VelQTextStyle *textStyle(const QString &name) const;

    // Images and glyphs. The cache owns the images; they go with clear(),
    // with the manager, or when a package load drops them (see
    // loadPackage). An image whose declared size would take more than MaxImageBytes once
    // decoded (at least 4 bytes a pixel, e.g. 8192 x 4096) is refused before
    // decoding and counts as missing.
    static constexpr qint64 MaxImageBytes = qint64(128) << 20;
    // From this device pixel ratio on, findImage prefers the double-density
    // variant of a name: "name@2x.png" ("@2x" before the extension, or at
    // the end of a name without one), looked up the same way as the name.
    static constexpr qreal DoubleDensityRatio = 1.5;
    // "images/folder.png" -> "images/folder@2x.png".
    static QString doubleDensityName(const QString &name);
    // `devicePixelRatio` is that of the device the image is painted on. A
    // variant comes with device pixel ratio 2, so it paints at its logical
    // size; without one, the 1x image. Each scale has its own cache entry.
    // While the style document in force names an "imageFolder", a name is
    // looked up first as the file name part of it in that folder
    // ("images/x.png" with folder "images/dark": "images/dark/x.png"), then
    // as given; a name the folder lacks is not reported missing.
    QImage *findImage(const QString &name, qreal devicePixelRatio = 1.0);
    // The image folder of the style document loaded last; empty for none.
    QString imageFolder() const;
    // Where `name` is looked for first in `folder`; empty without a folder.
    static QString imageFolderName(const QString &folder, const QString &name);
    // The glyphs at 1x and, drawn at that ratio, at 2x.
    void createBuiltinGlyphs();
    // The size an image covers when painted: its pixels over its ratio.
    static QSize logicalSize(const QImage &image);

private:
    QImage *findImageOfName(const QString &name, qreal devicePixelRatio, bool reportMissing);
    QImage *findImageAtScale(const QString &name, int scale, bool reportMissing);
    void setImageFolder(const VelQNode &styleDocument);
    // Replaces the entries by the package's, once it is read, and lists the
    // keys of both in `replaced`.
    bool readPackage(const QString &path, std::set<std::string> &replaced);
    // Drops the cached images, but the glyphs, of names with these keys.
    void dropImagesAnsweredBy(const std::set<std::string> &keys);
    // Replaces the style tables by those of the document, if it parses and
    // has a "style" member; quiet.
    bool loadStyleDocument(const QByteArray &document, const QString &name, const QString &source);
    void fillStyles(const VelQNode &styles);
    void announceStylesChanged();
    struct PendingEntry;
    static void extractEntry(const VelQZipReader &reader, PendingEntry &entry);
    // Extracts entries[positions[i]] for every i, on several threads.
    static void extractEntries(const VelQZipReader &reader, std::vector<PendingEntry> &entries,
                               const std::vector<std::size_t> &positions);

    std::unique_ptr<VelQStyleNotifier> m_notifier;
    std::map<std::string, std::unique_ptr<VelQPackageEntry>> m_package;
    QMap<QString, VelQSkinStyle> m_skinStyles;
    QMap<QString, VelQTextStyle> m_textStyles;
    // Keyed by the name as asked for and the scale (1, or 2 for a variant).
    QMap<QPair<QString, int>, QImage *> m_images;
    // The keys of m_images that hold the built-in glyphs.
    QSet<QPair<QString, int>> m_glyphKeys;
    // Names found to have no double-density variant, so that painting at 2x
    // does not search the disk for it on every paint; a package load forgets
    // them.
    QSet<QString> m_missingVariants;
    QString m_imageFolder;
    // Names in the image folder found missing, for the same reason; a
    // package load forgets them.
    QSet<QString> m_missingInImageFolder;
    // Package entries that did not decode as images, so they are not decoded
    // again while the package is held; the disk is still searched each time.
    QSet<const char *> m_undecodableEntries;
};

} // namespace VelQtLib

#endif
