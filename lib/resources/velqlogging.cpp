#include "resources/velqlogging_p.h"

#include "resources/velqdiagnostics.h"
#include "resources/velqjson.h"
#include "resources/velqlimits.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QVector>
#include <QString>

#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

namespace VelQtLib {

// Debug messages only, and those are off unless a rule turns them on.
Q_LOGGING_CATEGORY(lcVelQPackage, "velqtlib.package", QtInfoMsg)
Q_LOGGING_CATEGORY(lcVelQLayout, "velqtlib.layout", QtInfoMsg)
Q_LOGGING_CATEGORY(lcVelQStyles, "velqtlib.styles", QtInfoMsg)
Q_LOGGING_CATEGORY(lcVelQImages, "velqtlib.images", QtInfoMsg)

namespace {

QString fromUtf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), int(text.size()));
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// By value: for a std::string lvalue, argument-dependent lookup would
// otherwise prefer std::quoted, which Qt 6's headers bring in.
QString quoted(std::string text)
{
    return quoted(fromUtf8(text));
}

// A member looked up without telling any sink: the sink itself must not
// feed its own callbacks.
const VelQNode *quietMember(const VelQNode &object, const char *key)
{
    return object.isObject() ? object.find(key) : nullptr;
}

bool quietString(const VelQNode *value, std::string &out)
{
    // toString() reports only values that are not strings.
    return value && value->isString() && VelQJson::toString(*value, out);
}

const char *kindOf(const VelQNode &value)
{
    switch (value.kind()) {
    case VelQNode::Kind::Null:
        return "null";
    case VelQNode::Kind::Integer:
    case VelQNode::Kind::Unsigned:
    case VelQNode::Kind::Real:
        return "a number";
    case VelQNode::Kind::String:
        return "a string";
    case VelQNode::Kind::Boolean:
        return "a boolean";
    case VelQNode::Kind::Array:
        return "an array";
    case VelQNode::Kind::Object:
        return "an object";
    }
    return "a value";
}

const char *expectedKind(VelQJsonKind kind)
{
    switch (kind) {
    case VelQJsonKind::Number:
        return "a number";
    case VelQJsonKind::Boolean:
        return "a boolean";
    case VelQJsonKind::String:
        return "a string";
    case VelQJsonKind::Array:
        return "an array";
    case VelQJsonKind::Object:
        return "an object";
    }
    return "a value";
}

// 'qtbutton "btnOk"' for a node, from its "type" and "name".
QString describeNode(const VelQNode *node)
{
    if (!node)
        return QString();
    std::string type;
    std::string name;
    QString text = quietString(quietMember(*node, "type"), type) ? fromUtf8(type) : QStringLiteral("node");
    if (quietString(quietMember(*node, "name"), name))
        text += QLatin1Char(' ') + quoted(name);
    return text;
}

void report(const QLoggingCategory &category, const QString &message)
{
    if (category.isDebugEnabled())
        QMessageLogger().debug(category).noquote() << message;
}

// A document being read; the first frame of the stack stands for whatever
// is read outside any document.
struct Frame
{
    bool document = false;
    VelQDocumentKind kind = VelQDocumentKind::Layout;
    QString name;
    QByteArray text;
    const VelQNode *root = nullptr;
    // Objects asked for more than their "type", by id: a parent took the
    // node.
    std::unordered_set<uint32_t> taken;
    // The nodes whose controls are reading them, innermost last.
    std::vector<const VelQNode *> nodes;
    // The last string read as a member or element, while it is known to be
    // alive: a name a lookup then misses stands there.
    const VelQNode *lastString = nullptr;
    // A value read again and again (a root that is no object, read for
    // every window key) is told once.
    QSet<QString> told;

    bool isDocument() const { return document; }
    const VelQNode *node() const { return nodes.empty() ? nullptr : nodes.back(); }
    const QLoggingCategory &category() const
    {
        return kind == VelQDocumentKind::Style ? lcVelQStyles() : lcVelQLayout();
    }
    void forget()
    {
        taken.clear();
        lastString = nullptr;
        told.clear();
    }
};

// Where a document wrote a string, kept after the document is read: an
// image is looked up when a control paints, long after its name was read.
struct Place
{
    QString document;
    int line = 0;
    int column = 0;
    QString owner; // 'in qtbutton "ok", ', 'in skin style "knob", '
};

// Turns what loading reports into logging messages. One per thread, used
// while no other sink is installed and a category is enabled.
class LoggingSink : public VelQDiagnosticsSink
{
public:
    LoggingSink() { m_frames.emplace_back(); }

    void documentStarted(VelQDocumentKind kind, const QString &name, const QString &) override
    {
        // Frames whose end was never heard (a category switched off in
        // between) must not pile up.
        if (m_frames.size() > 64)
            m_frames.resize(1);
        Frame frame;
        frame.document = true;
        frame.kind = kind;
        frame.name = name;
        m_frames.push_back(std::move(frame));
    }

    void documentFinished(VelQDocumentKind kind, const QString &name) override
    {
        for (size_t i = m_frames.size(); i-- > 1;) {
            if (m_frames[i].kind == kind && m_frames[i].name == name) {
                m_frames.resize(i);
                return;
            }
        }
    }

    void documentParsed(const VelQDocument &document, const char *text, std::size_t size) override
    {
        Frame &frame = current();
        if (!frame.isDocument() || frame.root)
            return;
        frame.root = document.root();
        frame.text = QByteArray(text, int(size));
    }

    void parseFailed(int line, int column, const std::string &message) override
    {
        const Frame &frame = current();
        const QString what = QString::fromStdString(message).trimmed();
        if (!frame.isDocument()) {
            report(lcVelQLayout(), QStringLiteral("a document does not parse at %1:%2: %3").arg(line).arg(column).arg(what));
            return;
        }
        const bool isStyle = frame.kind == VelQDocumentKind::Style;
        report(frame.category(),
               QStringLiteral("%1:%2:%3: the %4 does not parse: %5; %6")
                   .arg(frame.name)
                   .arg(line)
                   .arg(column)
                   .arg(isStyle ? QStringLiteral("style document") : QStringLiteral("document"), what,
                        isStyle ? QStringLiteral("none of its styles is defined")
                                : QStringLiteral("nothing of it is built")));
    }

    void documentMissing(VelQDocumentKind kind, const QString &name) override
    {
        if (kind == VelQDocumentKind::Style)
            report(lcVelQStyles(), QStringLiteral("%1: no style document, neither in the package nor as a file; "
                                                  "every style lookup fails")
                                       .arg(name));
        else
            report(lcVelQLayout(), QStringLiteral("%1: no such document, neither in the package nor as a file; "
                                                  "nothing is built")
                                       .arg(name));
    }

    void memberRead(const VelQNode &object, const char *key, const VelQNode *value) override
    {
        Frame &frame = current();
        if (value && value->isString()) {
            frame.lastString = value;
            rememberPlace(frame, object, *value);
        }
        if (std::strcmp(key, "type") != 0)
            frame.taken.insert(object.id());
        if (frame.root == &object)
            checkRoot(frame, key, value);
    }

    void elementRead(const VelQNode &array, uint32_t index, const VelQNode *value) override
    {
        if (!value)
            return;
        Q_UNUSED(index);
        Frame &frame = current();
        if (value->isString()) {
            frame.lastString = value;
            rememberPlace(frame, array, *value);
        }
    }

    void wrongKind(const VelQNode &value, VelQJsonKind expected) override
    {
        Frame &frame = current();
        const QString message = QStringLiteral("%1%2 is %3, but %4 is read; the value is ignored")
                                    .arg(where(frame, &value), subject(frame, &value), QLatin1String(kindOf(value)),
                                         QLatin1String(expectedKind(expected)));
        if (frame.told.size() > 4096)
            frame.told.clear();
        if (!frame.told.contains(message)) {
            frame.told.insert(message);
            report(frame.category(), message);
        }
    }

    void clamped(const VelQNode &value, long long lowest, long long highest) override
    {
        const Frame &frame = current();
        const QString literal = literalOf(frame, value);
        QString message;
        if (lowest == 0 && literal.startsWith(QLatin1Char('-')))
            message = QStringLiteral("%1%2 is %3, but an unsigned number is read; it reads as %4")
                          .arg(where(frame, &value), subject(frame, &value), literal)
                          .arg(highest);
        else
            message = QStringLiteral("%1%2 is %3, outside %4..%5; it is clamped to that range")
                          .arg(where(frame, &value), subject(frame, &value), literal)
                          .arg(lowest)
                          .arg(highest);
        report(frame.category(), message);
    }

    void styleLookup(VelQStyleKind kind, const QString &name, bool found) override
    {
        if (found || !lcVelQStyles().isDebugEnabled())
            return;
        const Frame &frame = current();
        const VelQNode *named = readValueNaming(frame, name);
        const QString message = QStringLiteral("%1%2no %3 style %4; what it would set keeps its look")
                                    .arg(where(frame, named), inNode(frame),
                                         kind == VelQStyleKind::Skin ? QStringLiteral("skin") : QStringLiteral("text"),
                                         quoted(name));
        if (firstTime(message))
            report(lcVelQStyles(), message);
    }

    void imageLookup(const QString &name, bool found, const QString &) override
    {
        // An empty name is how a control says it has no image.
        if (found || name.isEmpty() || !lcVelQImages().isDebugEnabled())
            return;
        const Frame &frame = current();
        const QString why = QStringLiteral("no image %1: not in the package, and neither %2 nor %3 is a file that "
                                           "decodes within the size limit")
                                .arg(quoted(name), quoted(name), quoted(QStringLiteral("images/") + name));
        // Painting looks images up again and again; each miss is told once,
        // at each place that names the image.
        const auto tell = [this](const QString &message) {
            if (firstTime(message))
                report(lcVelQImages(), message);
        };
        if (const VelQNode *named = readValueNaming(frame, name)) {
            tell(where(frame, named) + inNode(frame) + why);
            return;
        }
        const auto places = m_places.constFind(name);
        if (places == m_places.constEnd()) {
            tell(inNode(frame) + why);
            return;
        }
        for (const Place &place : places.value())
            tell(whereIs(place) + place.owner + why);
    }

    void unknownStyleSlot(const VelQNode &entry, int code) override
    {
        const Frame &frame = current();
        // The code stands third in the entry; an entry without one reads 0.
        const VelQNode *at = entry.isArray() && entry.size() > 2 ? entry.at(2) : &entry;
        const VelQNode *name = entry.isArray() ? entry.at(0) : nullptr;
        std::string text;
        const QString style = quietString(name, text) ? QStringLiteral(" (style %1)").arg(quoted(text)) : QString();
        report(frame.category(),
               QStringLiteral("%1%2the control has no style slot %3; the entry%4 changes nothing")
                   .arg(where(frame, at), inNode(frame))
                   .arg(code)
                   .arg(style));
    }

    void colorMisread(const std::string &text, VelQColorFault fault, std::size_t stop, uint32_t value) override
    {
        const Frame &frame = current();
        const QString reads = QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0'));
        QString why;
        switch (fault) {
        case VelQColorFault::NoDigits:
            why = QStringLiteral(", which has no hexadecimal digit; it reads as %1").arg(reads);
            break;
        case VelQColorFault::TrailingText:
            why = QStringLiteral(": reading stops at %1, which is no hexadecimal digit, so it reads as %2")
                      .arg(quoted(text.substr(stop, 1)), reads);
            break;
        case VelQColorFault::TooLarge:
            why = QStringLiteral(", more than 8 hexadecimal digits; it reads as %1").arg(reads);
            break;
        case VelQColorFault::Negative:
            why = QStringLiteral(", a negative number; it reads as %1").arg(reads);
            break;
        }
        // The colour reader is handed the string just read.
        const VelQNode *named = readValueNaming(frame, fromUtf8(text));
        const QString what = named ? subject(frame, named) : inNode(frame) + QStringLiteral("a colour");
        report(frame.category(), where(frame, named) + what + QStringLiteral(" is ") + quoted(text) + why);
    }

    void controlCreated(const VelQNode &node, QWidget *) override
    {
        Frame &frame = current();
        // Outside documents nothing says when a node's tree is gone, so
        // nothing is kept from one top-level control to the next.
        if (!frame.isDocument() && frame.nodes.empty())
            frame.forget();
        frame.nodes.push_back(&node);
        frame.lastString = nullptr;
    }

    void controlLoaded(const VelQNode &node, QWidget *) override
    {
        Frame &frame = current();
        while (!frame.nodes.empty()) {
            const VelQNode *top = frame.nodes.back();
            frame.nodes.pop_back();
            if (top == &node)
                break;
        }
        frame.lastString = nullptr;
        if (!frame.isDocument() && frame.nodes.empty())
            frame.forget();
    }

    void unknownControlType(const VelQNode &node, const char *typeName) override
    {
        const Frame &frame = current();
        // A scroll area reads its "scrollbar" nodes itself before the
        // builder comes to them.
        if (frame.taken.count(node.id()))
            return;
        std::string name;
        const QString named = quietString(quietMember(node, "name"), name)
            ? QStringLiteral(" (node %1)").arg(quoted(name))
            : QString();
        report(lcVelQLayout(),
               QStringLiteral("%1unknown control type %2%3; the node and its children are not built")
                   .arg(where(frame, quietMember(node, "type")), quoted(std::string(typeName)), named));
    }

    void nodeSkipped(const VelQNode &node, VelQNodeSkip reason) override
    {
        const Frame &frame = current();
        const QString at = where(frame, &node);
        const QString what = describeNode(&node);
        switch (reason) {
        case VelQNodeSkip::NoType:
            report(lcVelQLayout(), QStringLiteral("%1%2 has no \"type\"; it and its children are not built").arg(at, what));
            break;
        case VelQNodeSkip::ChildCeiling:
            report(lcVelQLayout(), QStringLiteral("%1%2 and its later siblings are not built: at most %3 children "
                                                  "under one parent")
                                       .arg(at, what)
                                       .arg(VelQMaxChildrenPerParent));
            break;
        case VelQNodeSkip::WindowCeiling:
            report(lcVelQLayout(), QStringLiteral("%1%2 and the nodes after it are not built: at most %3 library "
                                                  "controls in one window")
                                       .arg(at, what)
                                       .arg(VelQMaxControlsPerWindow));
            break;
        }
    }

    void styleSkipped(const VelQNode &entry, VelQStyleSkip reason) override
    {
        const Frame &frame = current();
        std::string name;
        quietString(quietMember(entry, "name"), name);
        if (reason == VelQStyleSkip::DuplicateName) {
            report(lcVelQStyles(), QStringLiteral("%1style %2 is defined again; the first definition wins")
                                       .arg(where(frame, quietMember(entry, "name")), quoted(name)));
            return;
        }
        const VelQNode *type = quietMember(entry, "type");
        const QString message = type && !type->isNull()
            ? QStringLiteral("%1style entry %2 has the type %3; only 1 (skin) and 2 (text) are read, so it is "
                             "ignored")
                  .arg(where(frame, type), quoted(name), literalOf(frame, *type))
            : QStringLiteral("%1style entry %2 has no \"type\"; it is ignored").arg(where(frame, &entry), quoted(name));
        report(lcVelQStyles(), message);
    }

    void packageFailed(const QString &path, VelQPackageFault fault) override
    {
        switch (fault) {
        case VelQPackageFault::NoFile:
            report(lcVelQPackage(), QStringLiteral("%1: no package: not a readable regular file; documents, styles "
                                                   "and images are read as plain files")
                                        .arg(path));
            break;
        case VelQPackageFault::NotAnArchive:
            report(lcVelQPackage(), QStringLiteral("%1: not a ZIP archive; nothing of it is read, documents, styles "
                                                   "and images are read as plain files")
                                        .arg(path));
            break;
        case VelQPackageFault::NoStyleDocument:
            report(lcVelQPackage(),
                   QStringLiteral("%1: the package has no style.json; it is looked for as a file").arg(path));
            break;
        }
    }

    void packageEntrySkipped(const QString &path, qint64 index, const std::string &name, VelQEntrySkip reason) override
    {
        const QString entry = name.empty() ? QStringLiteral("#%1").arg(index) : quoted(name);
        QString why;
        switch (reason) {
        case VelQEntrySkip::Unreadable:
            why = QStringLiteral("the archive does not tell its name or size");
            break;
        case VelQEntrySkip::Empty:
            why = QStringLiteral("it is empty");
            break;
        case VelQEntrySkip::TooLarge:
            why = QStringLiteral("it is larger than 2 GiB");
            break;
        case VelQEntrySkip::SizeMismatch:
            why = QStringLiteral("its compressed data cannot hold the size it claims");
            break;
        case VelQEntrySkip::DuplicateName:
            why = QStringLiteral("an entry of the same name (but for case) is loaded already, and the first one is kept");
            break;
        case VelQEntrySkip::NoMemory:
            why = QStringLiteral("there is no memory for it");
            break;
        case VelQEntrySkip::Encrypted:
            why = QStringLiteral("it is encrypted, and no password is ever given");
            break;
        case VelQEntrySkip::Damaged:
            why = QStringLiteral("its data is damaged (it does not inflate to its size and checksum)");
            break;
        }
        report(lcVelQPackage(), QStringLiteral("%1: entry %2 is left out: %3").arg(path, entry, why));
    }

private:
    Frame &current()
    {
        Frame &frame = m_frames.back();
        // Reads outside documents and controls are never forgotten
        // otherwise.
        if (!frame.isDocument() && frame.taken.size() > 65536)
            frame.forget();
        return frame;
    }
    const Frame &current() const { return m_frames.back(); }

    void checkRoot(const Frame &frame, const char *key, const VelQNode *value) const
    {
        if (frame.kind == VelQDocumentKind::Layout && std::strcmp(key, "elements") == 0 && !value)
            report(lcVelQLayout(), QStringLiteral("%1: the document has no \"elements\"; nothing is built").arg(frame.name));
        if (frame.kind != VelQDocumentKind::Style || std::strcmp(key, "style") != 0)
            return;
        if (!value)
            report(lcVelQStyles(),
                   QStringLiteral("%1: the style document has no \"style\"; no style is defined").arg(frame.name));
        else if (!value->isArray())
            report(lcVelQStyles(), QStringLiteral("%1\"style\" is %2, not an array; no style is defined")
                                       .arg(where(frame, value), QLatin1String(kindOf(*value))));
    }

    // "name:line:column: " where the value's position in the document's
    // text is known, "name: " or nothing where less is.
    static QString where(const Frame &frame, const VelQNode *value)
    {
        if (!frame.isDocument())
            return QString();
        QString text = frame.name;
        if (value && value->line() > 0)
            text += QStringLiteral(":%1:%2").arg(value->line()).arg(value->column());
        return text + QStringLiteral(": ");
    }

    // "in qtbutton "ok", " for the control reading, or nothing.
    static QString inNode(const Frame &frame)
    {
        const VelQNode *node = frame.node();
        return node ? QStringLiteral("in %1, ").arg(describeNode(node)) : QString();
    }

    // 'in qtbutton "ok", "attr.x"': the value's keys from the node reading
    // it (or from the document's root).
    static QString subject(const Frame &frame, const VelQNode *value)
    {
        const VelQNode *stop = frame.node();
        QString path;
        for (; value && value != stop && value->parent(); value = value->parent()) {
            QString part = value->parent()->isArray() ? QStringLiteral("[%1]").arg(value->index())
                                                      : fromUtf8(std::string(value->key()));
            if (!path.isEmpty() && !path.startsWith(QLatin1Char('[')))
                part += QLatin1Char('.');
            path.prepend(part);
        }
        const QString what = path.isEmpty() ? QStringLiteral("a value") : quoted(path);
        return inNode(frame) + what;
    }

    static QString literalOf(const Frame &frame, const VelQNode &value)
    {
        const ptrdiff_t start = value.offset();
        const ptrdiff_t length = ptrdiff_t(value.length());
        if (frame.isDocument() && start >= 0 && length > 0 && start + length <= frame.text.size())
            return QString::fromUtf8(frame.text.mid(int(start), int(length)));
        return QString::fromStdString(value.toJson().toStyledString()).trimmed();
    }

    // The string just read, when it is the name a lookup missed: that is
    // where the name stands in the document.
    static const VelQNode *readValueNaming(const Frame &frame, const QString &name)
    {
        // Outside documents only a node being read is known to be alive.
        if (!frame.lastString || (!frame.isDocument() && frame.nodes.empty()))
            return nullptr;
        std::string text;
        if (!quietString(frame.lastString, text) || fromUtf8(text) != name)
            return nullptr;
        return frame.lastString;
    }

    // Keeps where `value`, a string of `holder`, stands: an image name among
    // them is looked up later, when its control paints.
    void rememberPlace(const Frame &frame, const VelQNode &holder, const VelQNode &value)
    {
        if (!frame.isDocument() || !lcVelQImages().isDebugEnabled())
            return;
        std::string text;
        if (!quietString(&value, text) || text.empty() || text.size() > 1024)
            return;
        if (m_places.size() > 65536)
            m_places.clear();
        Place place;
        place.document = frame.name;
        place.line = value.line();
        place.column = value.column();
        place.owner = inNode(frame);
        // In the style document the holder is the entry.
        std::string styleName;
        if (frame.kind == VelQDocumentKind::Style && quietString(quietMember(holder, "name"), styleName)) {
            const VelQNode *type = quietMember(holder, "type");
            const bool isText = type
                && ((type->kind() == VelQNode::Kind::Integer && type->integer() == 2)
                    || (type->kind() == VelQNode::Kind::Real && type->real() == 2.0));
            place.owner = QStringLiteral("in %1 style %2, ")
                              .arg(isText ? QStringLiteral("text") : QStringLiteral("skin"), quoted(styleName));
        }
        QVector<Place> &places = m_places[fromUtf8(text)];
        for (Place &known : places) {
            // A document read again (a design tool reloads it) replaces
            // what it said before.
            if (known.document == place.document && known.line == place.line && known.column == place.column) {
                known = place;
                return;
            }
        }
        if (places.size() < 8)
            places.append(place);
    }

    static QString whereIs(const Place &place)
    {
        QString text = place.document;
        if (place.line > 0)
            text += QStringLiteral(":%1:%2").arg(place.line).arg(place.column);
        return text + QStringLiteral(": ");
    }

    bool firstTime(const QString &message)
    {
        if (m_told.size() > 4096)
            m_told.clear();
        if (m_told.contains(message))
            return false;
        m_told.insert(message);
        return true;
    }

    std::vector<Frame> m_frames;
    QSet<QString> m_told;
    // The strings documents wrote, by text.
    QHash<QString, QVector<Place>> m_places;
};

} // namespace

namespace detail {

VelQDiagnosticsSink *loggingSink()
{
    // Four flag reads per report while all categories are off.
    if (!lcVelQLayout().isDebugEnabled() && !lcVelQStyles().isDebugEnabled() && !lcVelQImages().isDebugEnabled()
        && !lcVelQPackage().isDebugEnabled())
        return nullptr;
    static thread_local LoggingSink sink;
    return &sink;
}

} // namespace detail

} // namespace VelQtLib
