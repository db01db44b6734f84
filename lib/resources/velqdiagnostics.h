#ifndef VELQTLIB_VELQDIAGNOSTICS_H
#define VELQTLIB_VELQDIAGNOSTICS_H

#include <QString>

#include <json/value.h>

#include <cstddef>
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
    // In a four-state group: 0 normal (whose code fills all four), 1 hover,
    // 2 pressed, 3 disabled; -1 outside one.
    int state = -1;
};

// Hears what loading otherwise keeps silent: which members the readers asked
// for, which values they could not use, which lookups missed. Documents stay
// silent at run time; only an installed sink (an authoring tool, a logging
// category) hears anything. Every callback does nothing by default.
//
// Json::Value references point into the document being read and are valid
// only during the call; their addresses identify the members, so a sink may
// map them back to positions in the text it was given in documentParsed().
class VelQDiagnosticsSink
{
public:
    virtual ~VelQDiagnosticsSink();

    // A document text was parsed; `root` is the value the readers will walk.
    // Every value carries its offset into `text` (getOffsetStart()).
    virtual void documentParsed(const Json::Value &root, const char *text, std::size_t size);
    // A document text did not parse: the first error, 1-based line and byte
    // column.
    virtual void parseFailed(int line, int column, const std::string &message);

    // `key` was asked of `object`; `value` is the member, or null when absent.
    virtual void memberRead(const Json::Value &object, const char *key, const Json::Value *value);
    // Element `index` was asked of `array`; `value` is null when out of range.
    virtual void elementRead(const Json::Value &array, Json::ArrayIndex index, const Json::Value *value);
    // A present value of a kind the reader treats as absent.
    virtual void wrongKind(const Json::Value &value, VelQJsonKind expected);
    // A number outside [lowest, highest], replaced by the nearest bound (or,
    // for a negative unsigned, by `highest`).
    virtual void clamped(const Json::Value &value, long long lowest, long long highest);
    // `key` of `object` is read as `kind`. `fallback` is what the reader
    // holds before the read and keeps when the member is absent or of
    // another kind; null for arrays and objects.
    virtual void memberKind(const Json::Value &object, const char *key, VelQJsonKind kind,
                            const Json::Value *fallback);

    // A control applies its slot table to the "style" member of `node`.
    virtual void styleSlotsDeclared(const Json::Value &node, const std::vector<VelQStyleSlotInfo> &slots);

    // A style lookup by name, and whether it found a record.
    virtual void styleLookup(VelQStyleKind kind, const QString &name, bool found);
    // An image lookup by name. `source` is where it was decoded from this
    // time (a package key or a file path), empty for a cache hit or a miss.
    virtual void imageLookup(const QString &name, bool found, const QString &source);

    // The factory made `control` from `node`, or found no type of that name.
    virtual void controlCreated(const Json::Value &node, QWidget *control);
    virtual void unknownControlType(const Json::Value &node, const char *typeName);

    // The style registry took `entry` as the style `name`, or passed over it.
    virtual void styleDefined(const Json::Value &entry, VelQStyleKind kind, const QString &name);
    virtual void styleSkipped(const Json::Value &entry, VelQStyleSkip reason);
};

namespace detail {
extern thread_local VelQDiagnosticsSink *t_diagnosticsSink;
}

// The sink of the calling thread, null (the normal case) when none.
inline VelQDiagnosticsSink *diagnosticsSink()
{
    return detail::t_diagnosticsSink;
}

// Installs `sink` for the calling thread (null removes it); returns the one
// it replaces.
VelQDiagnosticsSink *installDiagnosticsSink(VelQDiagnosticsSink *sink);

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

} // namespace VelQtLib

#endif
