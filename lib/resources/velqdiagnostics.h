#ifndef VELQTLIB_VELQDIAGNOSTICS_H
#define VELQTLIB_VELQDIAGNOSTICS_H

#include "velqtlib_export.h"

#include <QString>

#include "resources/velqdocument.h"

#include <json/value.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class QWidget;

namespace VelQtLib {

// The kind a reader wanted a JSON value to be.
enum class VelQJsonKind { Number, Boolean, String, Array, Object };

enum class VelQStyleKind { Skin, Text };

// Why the style registry passed over an entry of the style document.
enum class VelQStyleSkip { UnknownType, DuplicateName };

// One code of a control's "style" slot table (VelQStyleSlots), as declared.
struct VelQStyleSlotInfo
{
    // The slot code; a wildcard serves every code from `code` up that no
    // other slot of the table declares.
    int code = 0;
    bool wildcard = false;
    VelQStyleKind kind = VelQStyleKind::Skin;
    // The records an entry of this code fills, numbered within the table:
    // two codes that fill record 3 both set the same record.
    std::vector<int> records;
    // What the records are for, as the control names them; null if unnamed.
    const char *role = nullptr;
    // What they paint, for an author of documents; null if not declared.
    const char *meaning = nullptr;
    // In a four-state group: 0 normal (whose code fills all four), 1 hover,
    // 2 pressed, 3 disabled; -1 outside one.
    int state = -1;
};

// How a colour text is not the hexadecimal number it looks like.
enum class VelQColorFault {
    NoDigits,     // no hexadecimal digit at all: 0
    TrailingText, // reading stops before the end, at a character that is no digit
    TooLarge,     // more than 32 bits: FFFFFFFF
    Negative,     // a "-" before the digits: the number is negated
};

// What a document is read as.
enum class VelQDocumentKind { Layout, Style };

// Why a package was not read, or was read without a style document.
enum class VelQPackageFault { NoFile, NotAnArchive, NoStyleDocument };

// Why the package loader left an entry out.
enum class VelQEntrySkip {
    Unreadable,    // the archive does not tell its name or size
    Empty,         // a file of no bytes (directories are not reported)
    TooLarge,      // beyond 2 GiB - 1
    SizeMismatch,  // its data cannot hold the size it claims
    DuplicateName, // an earlier entry has the same name but for case
    NoMemory,
    Encrypted,
    Damaged, // its data does not inflate to its size and CRC
};

// Why the builder passed over a node (with its children).
enum class VelQNodeSkip { NoType, ChildCeiling, WindowCeiling };

// Hears what loading otherwise keeps silent: which members the readers asked
// for, which values they could not use, which lookups missed. Documents stay
// silent at run time; only an installed sink (an authoring tool, a logging
// category) hears anything. Every callback does nothing by default.
//
// Node references point into the document being read and are valid only
// during the call; a node names its place by its id and its line and column
// (VelQNode), which is how every sink tells where something is.
class VELQTLIB_EXPORT VelQDiagnosticsSink
{
public:
    virtual ~VelQDiagnosticsSink();

    // A document text was parsed into `document`, which the readers will
    // walk; its nodes' offsets point into `text`.
    virtual void documentParsed(const VelQDocument &document, const char *text, std::size_t size);
    // A document text did not parse: the first error, 1-based line and byte
    // column.
    virtual void parseFailed(int line, int column, const std::string &message);

    // `key` was asked of `object`; `value` is the member, or null when absent.
    virtual void memberRead(const VelQNode &object, const char *key, const VelQNode *value);
    // Element `index` was asked of `array`; `value` is null when out of range.
    virtual void elementRead(const VelQNode &array, uint32_t index, const VelQNode *value);
    // A present value of a kind the reader treats as absent.
    virtual void wrongKind(const VelQNode &value, VelQJsonKind expected);
    // A number outside [lowest, highest], replaced by the nearest bound (or,
    // for a negative unsigned, by `highest`).
    virtual void clamped(const VelQNode &value, long long lowest, long long highest);
    // `key` of `object` is read as `kind`. `fallback` is what the reader
    // holds before the read and keeps when the member is absent or of
    // another kind; null for arrays and objects.
    virtual void memberKind(const VelQNode &object, const char *key, VelQJsonKind kind,
                            const Json::Value *fallback);
    // `key` of `object` is read with `meaning`, what it means to an author
    // (VelQJson::Key); told after memberRead(), only for keys that carry
    // one. `meaning` is a literal that outlives the sink.
    virtual void memberMeaning(const VelQNode &object, const char *key, const char *meaning);

    // A control applies its slot table to the "style" member of `node`.
    virtual void styleSlotsDeclared(const VelQNode &node, const std::vector<VelQStyleSlotInfo> &slots);
    // An entry of that "style" array names the slot `code`, which the table
    // declared just before does not have; the entry changes nothing.
    virtual void unknownStyleSlot(const VelQNode &entry, int code);

    // The colour reader read `text` as `value`, which is not what the text
    // says; `stop` is the offset where reading ended.
    virtual void colorMisread(const std::string &text, VelQColorFault fault, std::size_t stop, uint32_t value);

    // A style lookup by name, and whether it found a record.
    virtual void styleLookup(VelQStyleKind kind, const QString &name, bool found);
    // An image lookup by name. `source` is where it was decoded from this
    // time (a package key or a file path), empty for a cache hit or a miss.
    virtual void imageLookup(const QString &name, bool found, const QString &source);

    // The factory made `control` from `node`, or found no type of that name.
    virtual void controlCreated(const VelQNode &node, QWidget *control);
    virtual void unknownControlType(const VelQNode &node, const char *typeName);

    // The style registry took `entry` as the style `name`, or passed over it.
    virtual void styleDefined(const VelQNode &entry, VelQStyleKind kind, const QString &name);
    virtual void styleSkipped(const VelQNode &entry, VelQStyleSkip reason);

    // The package at `path` (as given) was not read, or has no style
    // document.
    virtual void packageFailed(const QString &path, VelQPackageFault fault);
    // Entry `index` of the package at `path`, named `name` (cleaned, as
    // stored; empty when unreadable), was left out.
    virtual void packageEntrySkipped(const QString &path, qint64 index, const std::string &name,
                                     VelQEntrySkip reason);

    // The document `name` is read from `source` (a package key or a file
    // path); what is reported until documentFinished() belongs to it.
    // Documents do not nest today, but a sink should not rely on it.
    virtual void documentStarted(VelQDocumentKind kind, const QString &name, const QString &source);
    virtual void documentFinished(VelQDocumentKind kind, const QString &name);
    // The document `name` is neither in the package nor a file.
    virtual void documentMissing(VelQDocumentKind kind, const QString &name);

    // The control made from `node` has read it (controlCreated() came
    // before); reads in between belong to it.
    virtual void controlLoaded(const VelQNode &node, QWidget *control);
    // The builder passed over `node` and its children; for a ceiling, the
    // first node beyond it (its later siblings are passed over too).
    virtual void nodeSkipped(const VelQNode &node, VelQNodeSkip reason);
};

// The sink of the calling thread: the installed one, else the logging sink
// when a "velqtlib.*" logging category is enabled, else null (the normal
// case).
VELQTLIB_EXPORT VelQDiagnosticsSink *diagnosticsSink();

// Installs `sink` for the calling thread (null removes it); returns the one
// it replaces, never the logging sink. While a sink is installed the logging
// categories hear nothing.
VELQTLIB_EXPORT VelQDiagnosticsSink *installDiagnosticsSink(VelQDiagnosticsSink *sink);

// Installs a sink for the lifetime of the scope and then restores the
// previous one.
class VelQDiagnosticsScope
{
public:
    explicit VelQDiagnosticsScope(VelQDiagnosticsSink *sink)
        : m_previous(installDiagnosticsSink(sink))
    {
    }
    ~VelQDiagnosticsScope() { installDiagnosticsSink(m_previous); }
    VelQDiagnosticsScope(const VelQDiagnosticsScope &) = delete;
    VelQDiagnosticsScope &operator=(const VelQDiagnosticsScope &) = delete;

private:
    VelQDiagnosticsSink *m_previous;
};

// Reports a document read for the lifetime of the scope: documentStarted()
// now, documentFinished() at the end.
class VelQDocumentReport
{
public:
    VelQDocumentReport(VelQDocumentKind kind, const QString &name, const QString &source)
        : m_kind(kind)
        , m_name(name)
    {
        if (VelQDiagnosticsSink *sink = diagnosticsSink())
            sink->documentStarted(kind, name, source);
    }
    ~VelQDocumentReport()
    {
        if (VelQDiagnosticsSink *sink = diagnosticsSink())
            sink->documentFinished(m_kind, m_name);
    }
    VelQDocumentReport(const VelQDocumentReport &) = delete;
    VelQDocumentReport &operator=(const VelQDocumentReport &) = delete;

private:
    VelQDocumentKind m_kind;
    QString m_name;
};

} // namespace VelQtLib

#endif
