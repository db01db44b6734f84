#ifndef VELQPREVIEW_PREVIEWSOURCE_H
#define VELQPREVIEW_PREVIEWSOURCE_H

#include "velqlinter.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include "resources/velqdocument.h"

#include <memory>

namespace VelQtLib {
class VelQResourceManager;
}

namespace VelQtPreview {

// Findings about the input, in the form and from the engine of velqlint.
using Diagnostic = VelQLint::Diagnostic;
using Diagnostics = QVector<Diagnostic>;

// A finding about `file` as a whole.
Diagnostic fileDiagnostic(const QString &file, const QString &message, const QString &category,
                          VelQLint::Severity severity = VelQLint::Severity::Error);
bool hasErrors(const Diagnostics &diagnostics);

// One layout document as read for a load pass.
struct DocumentSnapshot
{
    QString name;       // the resource name the library loads it by
    QString file;       // how diagnostics name it
    QByteArray bytes;   // what the library's lookup finds
    std::shared_ptr<const VelQtLib::VelQDocument> document; // parsed, when `parsed`
    bool parsed = false;
};

// Everything one load pass needs, read without touching the library's state,
// so that a broken input leaves what is on screen alone. What is wrong with
// the documents is the linter's to say; only a package that cannot be read
// at all is told here.
struct Snapshot
{
    bool packageReadable = true;
    // The package opens and the style document (if any) parses.
    bool resourcesUsable = false;
    Diagnostics resourceDiagnostics;
    bool hasStyleDocument = false;
    QVector<DocumentSnapshot> documents;
};

// The previewer's input: a resource package, or a folder laid out like one
// (layout documents, style.json, images). Both are read through the library's
// own lookups: the package first, then the disk relative to the working
// directory, which the session sets to workingDirectory().
class PreviewSource
{
public:
    enum Kind { Package, Folder };

    // False (with a diagnostic) when `path` is neither a folder nor a file.
    bool open(const QString &path, Diagnostics &out);

    Kind kind() const { return m_kind; }
    QString displayPath() const { return m_displayPath; }
    QString absolutePath() const { return m_absolutePath; }
    // The folder for the library's disk lookups: the folder itself, or the
    // one that holds the package (where the demo keeps its package).
    QString workingDirectory() const;

    // Every layout document: each .json file (or package entry) but style.json.
    QStringList layoutDocuments() const;
    // A document argument as a resource name: a path to a file inside the
    // folder becomes its path relative to the folder.
    QString documentName(const QString &argument) const;

    Snapshot read(const QStringList &documents) const;
    // Empties `manager` and loads the package or the folder's style document
    // into it, with the built-in glyphs drawn again.
    void install(const Snapshot &snapshot, VelQtLib::VelQResourceManager *manager) const;

    // Files and folders to watch for changes, and a digest of the contents
    // that a load depends on (to tell real changes from noise); without
    // `withStyleDocument`, of all of them but style.json (to tell a change
    // of the styles alone).
    QStringList watchPaths() const;
    QByteArray contentDigest(bool withStyleDocument = true) const;

private:
    QStringList packageEntryNames() const;
    QString packageEntryName(const QString &name, const QStringList &entries) const;
    QStringList folderFiles() const;

    Kind m_kind = Folder;
    QString m_displayPath;
    QString m_absolutePath;
};

} // namespace VelQtPreview

#endif
