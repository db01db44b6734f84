/*
 * Checks a package or folder by running the library's own loaders and painting code over it while
 * a Recorder listens to what they report. For each document the Recorder keeps a mirror of the
 * parsed tree, marks in it what was read, and turns the library's reports into diagnostics. After
 * a layout is built, the marks and the live widgets are searched for unread keys, repeated names
 * and unresolved pages, and the controls are painted so that their images are looked up. lint()
 * takes style.json first, then the layouts, then each further skin with the same layouts, and last
 * what nothing used; each step builds on the styles and lookups gathered before it.
 * Linter::Private holds the state these steps share, and diagnostics() puts the findings in order.
 */
#include "velqlinter.h"

#include "velqprobe.h"

#include "controls/containers/velqtabwidget.h"
#include "layout/ivelqcontrolbase.h"
#include "layout/velqcontrolregistry.h"
#include "layout/velqlayoutloader.h"
#include "resources/velqdiagnostics.h"
#include "resources/velqjson.h"
#include "resources/velqresourcemanager.h"
#include "resources/velqstyles.h"
#include "resources/velqzipreader_p.h"
#include "skin/velqcontrolbaseimpl.h"
#include "velqtlib.h"
#include "window/velqwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPointer>
#include <QSignalBlocker>
#include <QTemporaryDir>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace VelQLint {

using namespace VelQtLib;

namespace {

// The names are matched as plain text against the category strings passed to report(), so both
// must be changed together. The severity here is the default, which setSeverity() overrides for
// one linter. The order is the one the help text lists.
const QVector<Category> kCategories = {
    {"parse", Severity::Error, "the text is not valid JSON"},
    {"unknown-type", Severity::Error, "a node's \"type\" names no registered control"},
    {"unknown-key", Severity::Warning, "a member that nothing reads"},
    {"wrong-kind", Severity::Error, "a value of a kind the reader treats as absent"},
    {"out-of-range", Severity::Warning, "a number the library clamps"},
    {"bad-colour", Severity::Error, "a colour that is not all hexadecimal digits"},
    {"unknown-slot", Severity::Error, "a \"style\" slot code the control does not have"},
    {"missing-style", Severity::Error, "a style name that style.json does not define"},
    {"missing-image", Severity::Error, "an image that is missing or does not decode"},
    {"unpainted-fill", Severity::Warning, "a fill a skin never paints (no \"drawImg\": false)"},
    {"missing-document", Severity::Error, "a named document, or style.json, that is not there"},
    {"duplicate-name", Severity::Warning, "two controls of one document with the same \"name\""},
    {"missing-pages", Severity::Warning, "a tab strip's \"pages\" that names no control of its document"},
    {"style-type", Severity::Warning, "a style entry whose \"type\" is neither 1 nor 2"},
    {"duplicate-style", Severity::Warning, "a style name defined twice (the first wins)"},
    {"unused-style", Severity::Note, "a style no document uses"},
    {"unused-image", Severity::Note, "an image no document or style uses"},
};

// Compared without regard to case when the layout documents of a package are listed, but exactly
// for a folder.
const char kStyleDocument[] = "style.json";

QString quoted(const QString &text)
{
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString quoted(const std::string &text)
{
    return quoted(QString::fromStdString(text));
}

// The three number kinds share one name because the readers expect just "a number", so a message
// never has to tell an integer from a real.
QString kindOf(VelQNode::Kind kind)
{
    switch (kind) {
    case VelQNode::Kind::Null:
        return QStringLiteral("null");
    case VelQNode::Kind::Integer:
    case VelQNode::Kind::Unsigned:
    case VelQNode::Kind::Real:
        return QStringLiteral("a number");
    case VelQNode::Kind::String:
        return QStringLiteral("a string");
    case VelQNode::Kind::Boolean:
        return QStringLiteral("a boolean");
    case VelQNode::Kind::Array:
        return QStringLiteral("an array");
    case VelQNode::Kind::Object:
        return QStringLiteral("an object");
    }
    return QString();
}

// Uses the same wording as kindOf(), so that a wrong-kind message can set the two side by side:
// "is a string, but a number is read here".
QString expectedKind(VelQJsonKind kind)
{
    switch (kind) {
    case VelQJsonKind::Number:
        return QStringLiteral("a number");
    case VelQJsonKind::Boolean:
        return QStringLiteral("a boolean");
    case VelQJsonKind::String:
        return QStringLiteral("a string");
    case VelQJsonKind::Array:
        return QStringLiteral("an array");
    case VelQJsonKind::Object:
        return QStringLiteral("an object");
    }
    return QString();
}

QString styleKindName(VelQStyleKind kind)
{
    return kind == VelQStyleKind::Skin ? QStringLiteral("skin style") : QStringLiteral("text style");
}

// Optimal string alignment distance, case-insensitive for ASCII.
int editDistance(const std::string &a, const std::string &b)
{
    // Folds A to Z alone; bytes of other UTF-8 characters are compared as they are, so the
    // distance counts bytes and not characters.
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    const size_t n = a.size();
    const size_t m = b.size();
    // d[i][j] is the distance between the first i bytes of a and the first j bytes of b. Row 0 and
    // column 0 are the cost of inserting or deleting everything, and the extra row and column make
    // room for them.
    std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1));
    for (size_t i = 0; i <= n; ++i)
        d[i][0] = int(i);
    for (size_t j = 0; j <= m; ++j)
        d[0][j] = int(j);
    for (size_t i = 1; i <= n; ++i) {
        for (size_t j = 1; j <= m; ++j) {
            const int cost = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // Two swapped neighbours count as one edit: "tpye" against "type" finds y and p
            // crossed at i = j = 3 and takes d[1][1] + 1 = 1, where two replacements would cost 2.
            if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) && lower(a[i - 2]) == lower(b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[n][m];
}

// The nearest of `candidates` to `word`, or empty when none is near enough
// to be a likely typo.
std::string nearest(const std::string &word, const std::set<std::string> &candidates)
{
    std::string best;
    int bestDistance = INT_MAX;
    for (const std::string &candidate : candidates) {
        // An identical word is no suggestion. One that differs in case alone has distance 0 but is
        // not identical, so "Name" still leads to "name".
        if (candidate == word)
            continue;
        const int distance = editDistance(word, candidate);
        const int shorter = int(std::min(word.size(), candidate.size()));
        // The distance must stay below the length of the shorter word, or short words would match
        // anything: "x" and "y" are 1 apart with length 1 and are refused, while "id" and "is" are
        // 1 apart with length 2 and pass. On a tie the first candidate in set order stays, so the
        // result does not vary between runs.
        if (distance <= 2 && distance < shorter && distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

// Returns the tail of a message, separator included, or nothing, so callers can put it straight
// behind their last word.
QString didYouMean(const std::string &word, const std::set<std::string> &candidates)
{
    const std::string best = nearest(word, candidates);
    return best.empty() ? QString() : QStringLiteral("; did you mean %1?").arg(quoted(best));
}

// Where the key of the member whose value starts at `valueOffset` starts:
// back over blanks, the colon, blanks and the quoted key. -1 when the text
// does not look like that (a comment in between, say).
int keyStart(const QByteArray &text, int valueOffset)
{
    // Walks backwards from the value. In the text "a" : 5 with its quotes, the value is at offset
    // 6, the colon at 4 and the closing quote at 2, and the search ends at the opening quote,
    // offset 0.
    int i = valueOffset - 1;
    const auto skipBlanks = [&] {
        while (i >= 0 && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
            --i;
    };
    skipBlanks();
    if (i < 0 || text[i] != ':')
        return -1;
    --i;
    skipBlanks();
    if (i < 0 || text[i] != '"')
        return -1;
    for (--i; i >= 0; --i) {
        if (text[i] != '"')
            continue;
        // A quote behind an odd number of backslashes is escaped and belongs to the key; behind an
        // even number, zero included, it is the opening quote.
        int backslashes = 0;
        for (int k = i - 1; k >= 0 && text[k] == '\\'; --k)
            ++backslashes;
        if (backslashes % 2 == 0)
            return i;
    }
    return -1;
}

// What the readers did with one node of a document.
struct NodeState
{
    // A reader took this value, as a member or as an element.
    bool asked = false;
    // A reader asked this object for at least one member, whether or not the member was there.
    bool visited = false;
    // The library dropped this node, for an unknown control type or as an ignored style entry, so
    // its unread keys are not reported on top of that.
    bool skipped = false;
    // Holds absent keys too. They tell which names would have been read here, which makes them
    // candidates for a suggestion.
    std::set<std::string> askedKeys;
    // Becomes null when the widget is destroyed, so it must be tested before use once a document's
    // host window is gone.
    QPointer<QWidget> control;
};

// All that is known of one document: its mirrored tree, what was read from it and what was found.
// A Document with nothing but a file name also serves to collect findings about the input as a
// whole or about one image; parsed stays false there, and such findings carry no position.
struct Document
{
    // The name by which the library is asked for the document, while file is the name shown in
    // messages.
    QString entry;
    QString file;
    QByteArray text;
    bool isLayout = false;
    // A style document: style.json, or another skin's.
    bool isStyle = false;
    // Set once the mirror stands. If neither this nor parseFailed is set after a load, no text
    // arrived at all, which lintDocument() reports as a missing document.
    bool parsed = false;
    bool parseFailed = false;
    // The text the loader parsed, parsed again: the same text numbers its
    // nodes alike, so a node of the loader's document is the node of the
    // same id here, which outlives the load.
    VelQDocument tree;
    // Indexed by node id, as is states, so that a node of the loader's document leads to its
    // counterpart here in one step.
    std::vector<const VelQNode *> nodes;
    std::vector<NodeState> states;
    // The root of the loader's document, while the loader holds it.
    const VelQNode *loading = nullptr;
    // Strings the readers took, by content, in reading order.
    std::unordered_map<std::string, std::vector<const VelQNode *>> stringsRead;
    // The nodes that became controls, in the order they were created. analyseNames() relies on
    // that order to tell the first of several equal names.
    std::vector<const VelQNode *> controls;
    QVector<Diagnostic> diagnostics;
    QSet<QString> reported;

    // Our node for a node of the document the loader reads; null for a
    // node of any other document.
    const VelQNode *find(const VelQNode *value) const
    {
        // Without loading there is no match, so reads that happen after the load, for instance
        // while controls are painted, leave the marks alone.
        if (!value || !loading || value->id() >= nodes.size())
            return nullptr;
        // An id says nothing about which document a node belongs to; climbing to the root and
        // comparing it does.
        const VelQNode *root = value;
        while (root->parent())
            root = root->parent();
        return root == loading ? nodes[value->id()] : nullptr;
    }

    // Indexes without a check, so the node must come from this document's own tree, as find()
    // returns it, and never from the loader's.
    NodeState &state(const VelQNode *node) { return states[node->id()]; }
    const NodeState &state(const VelQNode *node) const { return states[node->id()]; }

    // Accepts a null object, so that lookups can be nested: member(member(node, "attr"), "pages")
    // is null when either step fails.
    static const VelQNode *member(const VelQNode *object, const char *key)
    {
        return object ? object->find(key) : nullptr;
    }

    static std::string memberText(const VelQNode *object, const char *key)
    {
        const VelQNode *m = member(object, key);
        return m ? std::string(m->string()) : std::string();
    }

    // The ancestor counts as inside itself.
    static bool isInside(const VelQNode *value, const VelQNode *ancestor)
    {
        for (const VelQNode *node = value; node; node = node->parent()) {
            if (node == ancestor)
                return true;
        }
        return false;
    }

    void build(const VelQDocument &document, const char *data, std::size_t size)
    {
        // Copied because the caller's buffer need not outlive the load, while literal() and
        // keyStart() use node offsets into this text long after it.
        text = data ? QByteArray(data, int(size)) : QByteArray();
        // A different number of nodes means the ids would not pair up, so the mirror is given up
        // and parsed stays false rather than marking the wrong nodes.
        if (!tree.parse(text.constData(), std::size_t(text.size())) || tree.nodeCount() != document.nodeCount())
            return;
        nodes.assign(tree.nodeCount(), nullptr);
        states.assign(tree.nodeCount(), NodeState());
        indexNodes(tree.root());
        // Compared against the root of each node reported later. Whoever started the load must
        // reset it to null when the load ends, because the loader's tree does not last.
        loading = document.root();
        parsed = true;
    }

    // Recurses once per nesting level and fills the slot of every node, including array elements.
    void indexNodes(const VelQNode *node)
    {
        nodes[node->id()] = node;
        for (const VelQNode &child : *node)
            indexNodes(&child);
    }

    // The members of an object in the order of the text.
    static std::vector<const VelQNode *> membersInTextOrder(const VelQNode *object)
    {
        // Also used on arrays, where it gives the elements in written order. Findings made while
        // walking the result therefore follow the text.
        std::vector<const VelQNode *> members;
        for (const VelQNode &member : *object)
            members.push_back(&member);
        std::sort(members.begin(), members.end(),
                  [](const VelQNode *a, const VelQNode *b) { return a->offset() < b->offset(); });
        return members;
    }

    // The value as written in the file, not as read, so that a message can show a number that was
    // changed on reading. simplified() folds line breaks and runs of blanks, which keeps a nested
    // value on one line.
    QString literal(const VelQNode *node) const
    {
        return QString::fromUtf8(text.mid(int(node->offset()), int(node->length()))).simplified();
    }
};

using ProbeKeys = std::map<std::string, std::set<std::string>>;

} // namespace

// What the linter knows across documents: the style document, which styles
// and images were used, where a lookup that misses is to be reported.
class Linter::Private
{
public:
    // Holds overrides alone; severityOf() falls back to the defaults in kCategories.
    QHash<QString, Severity> severities;
    // Keyed by the entry in lower case, as both setDisplayName() and fileOf() fold it.
    QHash<QString, QString> displayNames;
    QString inputError;
    // For messages: as given, or as setInputName() says; and absolute, to
    // open or enter.
    QString inputName;
    QString input;
    QString absoluteInput;
    bool isPackage = false;
    // When false, a selection of documents was named, and nothing is said about unused styles or
    // images because the other documents were not looked at.
    bool allDocuments = true;

    // The skin being checked: its style document, the styles it defines
    // and those the documents used.
    std::unique_ptr<Document> styleDocument;
    std::vector<std::unique_ptr<Document>> documents;
    // Stands for the package or folder itself: findings that belong to no single document are
    // collected here.
    Document inputLevel;
    struct DefinedStyle
    {
        VelQStyleKind kind;
        QString name;
        // Points into the tree of the style document this style came from, so that document must
        // live as long as this record. finishSkin() moves both into the same Skin.
        const VelQNode *entry;
    };
    std::vector<DefinedStyle> definedStyles;
    // Index 0 holds skin styles and index 1 text styles, as a name may exist in both kinds.
    QSet<QString> usedStyles[2];
    // The skins checked, style.json first.
    struct Skin
    {
        std::unique_ptr<Document> document;
        std::vector<DefinedStyle> definedStyles;
        QSet<QString> usedStyles[2];
    };
    std::vector<Skin> skins;
    // Set while the documents are built again with another skin than
    // style.json: only what the skin changes is reported then.
    bool skinPass = false;
    // Not reset between skins: an image counts as used when any skin or document found it.
    QSet<QString> usedImageSources;
    QHash<QString, ProbeKeys> probes;
    // Categories whose findings would be conclusions from what could not be
    // read: they are counted, not reported.
    QHash<QString, int> heldBack;
    QVector<Diagnostic> heldBackNotes;

    // Where lookups are to be reported just now.
    Document *current = nullptr;
    // The control node being painted, so that an image looked up meanwhile can be traced to it.
    // Null outside paintControls().
    const VelQNode *paintedNode = nullptr;
    const VelQNode *paintedStyleEntry = nullptr;
    // Switched off while paintStyles() fetches a style itself; otherwise every skin style would
    // count as used by a document.
    bool styleLookupsCount = true;

    Severity severityOf(const QString &category) const
    {
        const auto it = severities.constFind(category);
        if (it != severities.constEnd())
            return it.value();
        for (const Category &c : categories()) {
            if (category == QLatin1String(c.name))
                return c.severity;
        }
        // A category that is not in the table counts as an error, so a misspelt one shows up
        // instead of vanishing.
        return Severity::Error;
    }

    QString fileOf(const QString &entry) const
    {
        // A name set from outside wins. Otherwise the entry main.json reads as app.data(main.json)
        // in a package app.data and as ui/main.json in a folder ui.
        const auto it = displayNames.constFind(entry.toLower());
        if (it != displayNames.constEnd())
            return it.value();
        if (isPackage)
            return input + QLatin1Char('(') + entry + QLatin1Char(')');
        return QDir(input).filePath(entry);
    }

    // Every finding made during a run passes here, and the order of the tests matters: a disabled
    // category is dropped before it is counted as held back, and duplicates are dropped before
    // that count too, so the number told later is that of distinct findings.
    void report(Document *doc, int line, int column, const QString &category, const QString &message)
    {
        const Severity severity = severityOf(category);
        if (severity == Severity::Disabled || !doc)
            return;
        // Another skin changes which styles and images resolve, not what the layout says. Findings
        // of other categories would repeat those of the first pass.
        if (skinPass && doc->isLayout && category != QLatin1String("missing-style")
            && category != QLatin1String("missing-image"))
            return;
        // The same finding can be reached twice (a skin's image, painted for
        // the style and for a control); it is reported once.
        const QString key = QStringLiteral("%1:%2:%3:%4").arg(line).arg(column).arg(category, message);
        if (doc->reported.contains(key))
            return;
        doc->reported.insert(key);
        const auto held = heldBack.find(category);
        if (held != heldBack.end()) {
            ++held.value();
            return;
        }
        // The last field, the layout's entry name, stays empty for style documents, images and the
        // input itself.
        doc->diagnostics.append(
            Diagnostic{doc->file, line, column, severity, category, message, doc->isLayout ? doc->entry : QString()});
    }

    // From now on findings of `category` are held back.
    void holdBack(const QString &category) { heldBack.insert(category, 0); }

    // Says how many findings of `category` were held back, and why, as a
    // note about `file`.
    void tellHeldBack(const QString &category, const QString &file, const QString &why)
    {
        // Taking the category out ends the holding back, so later findings are reported again.
        // With a count of 0 there is no note; a count of 3 gives "3 missing-style findings held
        // back", a count of 1 the singular.
        const int count = heldBack.value(category);
        heldBack.remove(category);
        if (count == 0 || severityOf(category) == Severity::Disabled)
            return;
        heldBackNotes.append(Diagnostic{file, 0, 0, Severity::Note, category,
                                        QStringLiteral("%1 %2 finding%3 held back: %4")
                                            .arg(count)
                                            .arg(category, count == 1 ? QString() : QStringLiteral("s"), why),
                                        QString()});
    }

    void reportAt(Document *doc, const VelQNode *value, bool atKey, const QString &category, const QString &message)
    {
        if (!doc)
            return;
        // Line and column 0 mean "no position"; the text and JSON output leave them out.
        if (!value || !doc->parsed) {
            report(doc, 0, 0, category, message);
            return;
        }
        // A node starts at its value; a member's key is found in the text.
        const int keyOffset = (atKey && value->parent() && value->parent()->isObject())
            ? keyStart(doc->text, int(value->offset()))
            : -1;
        if (keyOffset < 0) {
            report(doc, value->line(), value->column(), category, message);
            return;
        }
        int line = 1;
        int column = 1;
        VelQJson::textPosition(doc->text.constData(), size_t(doc->text.size()), keyOffset, line, column);
        report(doc, line, column, category, message);
    }

    // How a message names the value: "'key'", "element 2 of 'style'".
    static QString nameOf(const VelQNode *value)
    {
        const VelQNode *parent = value->parent();
        if (!parent)
            return QStringLiteral("the document root");
        if (parent->isObject())
            return quoted(std::string(value->key()));
        // An array inside another array has no key to be named by, so it is called "an array".
        const bool inMember = parent->parent() && parent->parent()->isObject();
        const QString of = inMember ? quoted(std::string(parent->key())) : QStringLiteral("an array");
        return QStringLiteral("element %1 of %2").arg(value->index()).arg(of);
    }

    // How a message names the object whose keys are read.
    static QString contextOf(const Document &doc, const VelQNode *object)
    {
        // Climbs until something has a name: the object under "attr" in a node of type Button
        // named ok is called 'attr' of Button 'ok'. The test for the root comes first, so a root
        // with a "type" is still called the document root.
        const VelQNode *parent = object->parent();
        if (!parent)
            return doc.isStyle ? QStringLiteral("the style document") : QStringLiteral("the document root");
        const std::string type = Document::memberText(object, "type");
        if (!type.empty()) {
            const std::string name = Document::memberText(object, "name");
            return QString::fromStdString(type) + (name.empty() ? QString() : QLatin1Char(' ') + quoted(name));
        }
        if (parent->isObject())
            return QStringLiteral("%1 of %2").arg(quoted(std::string(object->key())), contextOf(doc, parent));
        if (doc.isStyle) {
            const std::string name = Document::memberText(object, "name");
            return QStringLiteral("style entry %1").arg(quoted(name));
        }
        return nameOf(object);
    }

    // The string value read last with `text` in `doc`, null when none was.
    static const VelQNode *stringRead(const Document &doc, const std::string &text)
    {
        const auto it = doc.stringsRead.find(text);
        // Lookups hand over a text and no node, so the match is by content. The most recent read
        // is the likeliest source when the same text occurs more than once.
        return (it == doc.stringsRead.end() || it->second.empty()) ? nullptr : it->second.back();
    }

    void styleLookup(VelQStyleKind kind, const QString &name, bool found)
    {
        if (!styleLookupsCount)
            return;
        // Usage is noted even when current is null, since it concerns the whole skin and not one
        // document.
        if (found) {
            usedStyles[kind == VelQStyleKind::Skin ? 0 : 1].insert(name);
            return;
        }
        if (!current)
            return;
        // Names the style document in force, which is another skin's file while that skin stands
        // in for style.json.
        QString message = QStringLiteral("%1 %2 is not defined in %3")
                              .arg(styleKindName(kind), quoted(name),
                                   styleDocument ? styleDocument->entry : QString::fromLatin1(kStyleDocument));
        // A name that exists in the other kind is a common cause of such a miss, so the message
        // points it out.
        const VelQStyleKind other = kind == VelQStyleKind::Skin ? VelQStyleKind::Text : VelQStyleKind::Skin;
        for (const DefinedStyle &style : definedStyles) {
            if (style.kind == other && style.name == name) {
                message += QStringLiteral(" (there is a %1 of that name)").arg(styleKindName(other));
                break;
            }
        }
        // When no read string matches, stringRead() returns null and the finding goes to the
        // document without a position.
        reportAt(current, stringRead(*current, name.toStdString()), false, QStringLiteral("missing-style"), message);
    }

    void imageLookup(const QString &name, bool found, const QString &source)
    {
        // In a folder the path is cleaned so that it compares equal to the cleaned names of
        // imageResources(); "./a/../b.png" and "b.png" would otherwise be two images.
        if (found) {
            if (!source.isEmpty())
                usedImageSources.insert(isPackage ? source : QDir::cleanPath(source));
            return;
        }
        // No name is no image asked for.
        if (name.isEmpty() || !current)
            return;
        const QString message = QStringLiteral("image %1 is missing or is not a readable image").arg(quoted(name));
        // From here on the search goes from the closest origin to the vaguest: the style entry
        // being painted, the painted node, an "img" in the style document, a string anywhere in
        // the current document, and last the painted node's type.
        const std::string text = name.toStdString();
        const QString category = QStringLiteral("missing-image");
        // paintStyles() makes the style document current, so its entry is known and its "img" is
        // the place to show.
        if (current == styleDocument.get() && paintedStyleEntry) {
            reportAt(current, Document::member(paintedStyleEntry, "img"), false, category, message);
            return;
        }
        // The name came from the document, from a style, or from the code.
        // Every key of the node that names it is reported: each one fails.
        bool inNode = false;
        const auto read = current->stringsRead.find(text);
        // Limiting the matches to the painted node keeps another control that names the same image
        // from being blamed; it gets its own finding when it is painted.
        if (paintedNode && read != current->stringsRead.end()) {
            for (const VelQNode *value : read->second) {
                if (Document::isInside(value, paintedNode)) {
                    reportAt(current, value, false, category, message);
                    inNode = true;
                }
            }
        }
        if (inNode)
            return;
        if (styleDocument) {
            const auto it = styleDocument->stringsRead.find(text);
            if (it != styleDocument->stringsRead.end()) {
                for (const VelQNode *value : it->second) {
                    // Other strings in the style document may have the same text, such as a
                    // style's name, so the key is tested too. The finding then belongs to the
                    // style document and, by the duplicate test in report(), appears once however
                    // many controls use the style.
                    if (value->key() == "img") {
                        reportAt(styleDocument.get(), value, false, category, message);
                        return;
                    }
                }
            }
        }
        const VelQNode *anywhere = stringRead(*current, text);
        // With no painted node there is nothing better than the document itself, even if the text
        // was not read anywhere.
        if (anywhere || !paintedNode) {
            reportAt(current, anywhere, false, category, message);
            return;
        }
        // No document contains the name, so the control's own code asked for it; the node's type
        // is the nearest thing to point at.
        reportAt(current, Document::member(paintedNode, "type"), false, category,
                 QStringLiteral("%1 looks up the %2").arg(contextOf(*current, paintedNode), message));
    }

    ProbeKeys probe(const QString &type);
    void checkFill(const DefinedStyle &style, const VelQSkinStyle &skin);
    void analyseKeys(Document &doc);
    void analyseNames(Document &doc);
    void analysePages(Document &doc);
    void paintControls(Document &doc);
    void paintStyles();
    void reportUnused();
    void reportUnusedStyles(const Skin &skin);
    void finishSkin();
    QStringList skinDocuments() const;
    void loadSkinDocument(const QString &entry);
    void reportUnusedImages();
    bool loadStyleDocument();
    void lintDocument(const QString &entry);
    // Builds the document again with the skin in force, and adds what that
    // finds to the document's findings.
    void lintDocumentWithSkin(const QString &entry);
    QStringList layoutDocuments() const;
    // The names of the package's entries that hold bytes, in archive order.
    QStringList packageEntries() const;
    QStringList imageResources() const;
};

namespace {

// "0-3, 4-7, 8 and every code from 10 on", the codes a slot table declares.
QString slotCodes(const std::vector<VelQStyleSlotInfo> &table)
{
    std::set<int> codes;
    QStringList from;
    for (const VelQStyleSlotInfo &slot : table) {
        if (!slot.wildcard)
            codes.insert(slot.code);
    }
    for (const VelQStyleSlotInfo &slot : table) {
        // Says "every other code" when fixed codes are listed as well, and plainly "every code"
        // when the wildcard stands alone.
        if (slot.wildcard)
            from << QStringLiteral("every %1code from %2 on").arg(codes.empty() ? QString() : QStringLiteral("other "))
                        .arg(slot.code);
    }
    QStringList parts;
    // Has no increment of its own because the inner loop always moves on at least once. The codes
    // 0, 1, 2, 5 give the parts "0-2" and "5"; the set has already sorted them and removed
    // repeats.
    for (auto it = codes.begin(); it != codes.end();) {
        const int first = *it;
        int last = first;
        while (++it != codes.end() && *it == last + 1)
            ++last;
        parts << (first == last ? QString::number(first) : QStringLiteral("%1-%2").arg(first).arg(last));
    }
    parts += from;
    return parts.isEmpty() ? QStringLiteral("none") : parts.join(QStringLiteral(", "));
}

// Records one document's reads into its mirror and passes lookups on.
class Recorder : public VelQDiagnosticsSink
{
public:
    // Owns neither pointer. With a null linter the reads are still marked in the document but
    // nothing is reported, and so the methods test it separately.
    Recorder(Linter::Private *linter, Document *doc)
        : m_linter(linter)
        , m_doc(doc)
    {
    }

    void documentParsed(const VelQDocument &document, const char *text, std::size_t size) override
    {
        // A document parsed while another is being read is not ours.
        if (!m_doc->parsed)
            m_doc->build(document, text, size);
    }

    void parseFailed(int line, int column, const std::string &message) override
    {
        // Once this document is parsed, a failure belongs to some other text read during the load.
        if (m_doc->parsed)
            return;
        m_doc->parseFailed = true;
        if (m_linter)
            m_linter->report(m_doc, line, column, QStringLiteral("parse"), QString::fromStdString(message).trimmed());
    }

    void memberRead(const VelQNode &object, const char *key, const VelQNode *value) override
    {
        const VelQNode *o = m_doc->find(&object);
        if (!o)
            return;
        NodeState &state = m_doc->state(o);
        state.visited = true;
        // The key is noted even when value is null, that is, when the object lacks it. taken()
        // copes with the null because find() does.
        state.askedKeys.insert(key);
        taken(value);
    }

    void elementRead(const VelQNode &array, uint32_t, const VelQNode *value) override
    {
        // Arrays keep no list of what was asked for; marking the element is enough, and a string
        // element must be remembered for later lookups.
        if (m_doc->find(&array))
            taken(value);
    }

    void wrongKind(const VelQNode &value, VelQJsonKind expected) override
    {
        const VelQNode *v = m_doc->find(&value);
        if (!v || !m_linter)
            return;
        m_linter->reportAt(m_doc, v, false, QStringLiteral("wrong-kind"),
                           QStringLiteral("%1 is %2, but %3 is read here; the value is ignored")
                               .arg(Linter::Private::nameOf(v), kindOf(v->kind()), expectedKind(expected)));
    }

    void clamped(const VelQNode &value, long long lowest, long long highest) override
    {
        const VelQNode *v = m_doc->find(&value);
        if (!v || !m_linter)
            return;
        const QString what = Linter::Private::nameOf(v);
        const QString literal = m_doc->literal(v);
        QString message;
        // A negative number under a lower bound of 0 gets its own wording, as it ends up at the
        // top of the range and not at the bottom: -1 with the range 0..255 is said to read as 255.
        if (lowest == 0 && literal.startsWith(QLatin1Char('-')))
            message = QStringLiteral("%1 is %2, but it is read as an unsigned number; it reads as %3")
                          .arg(what, literal)
                          .arg(highest);
        else
            message = QStringLiteral("%1 is %2, outside %3..%4; it is clamped to that range")
                          .arg(what, literal)
                          .arg(lowest)
                          .arg(highest);
        m_linter->reportAt(m_doc, v, false, QStringLiteral("out-of-range"), message);
    }

    void styleLookup(VelQStyleKind kind, const QString &name, bool found) override
    {
        if (m_linter)
            m_linter->styleLookup(kind, name, found);
    }

    void styleSlotsDeclared(const VelQNode &, const std::vector<VelQStyleSlotInfo> &table) override
    {
        // The entries of the node's "style" are applied next.
        m_slotTable = table;
    }

    void unknownStyleSlot(const VelQNode &entry, int code) override
    {
        const VelQNode *e = m_doc->find(&entry);
        if (!e || !m_linter)
            return;
        // The entry is an element of the node's "style".
        const VelQNode *styles = e->parent();
        // Either step may be missing, in which case the message speaks of "the control" in
        // general.
        const VelQNode *node = styles ? styles->parent() : nullptr;
        const QString control = node ? Linter::Private::contextOf(*m_doc, node) : QStringLiteral("the control");
        const std::vector<const VelQNode *> elements = Document::membersInTextOrder(e);
        // Points at the third element of the entry in written order, or at the entry itself when
        // it has fewer than three.
        m_linter->reportAt(m_doc, elements.size() > 2 ? elements[2] : e, false, QStringLiteral("unknown-slot"),
                           QStringLiteral("%1 has no style slot %2, so the entry changes nothing; its slots are %3")
                               .arg(control)
                               .arg(code)
                               .arg(slotCodes(m_slotTable)));
    }

    void colorMisread(const std::string &text, VelQColorFault fault, std::size_t stop, uint32_t value) override
    {
        if (!m_linter)
            return;
        // The colour reader is handed the string just read.
        const VelQNode *v = Linter::Private::stringRead(*m_doc, text);
        const QString what = v ? QStringLiteral("%1 is %2").arg(Linter::Private::nameOf(v), quoted(text))
                               : QStringLiteral("the colour %1").arg(quoted(text));
        // Eight digits padded with zeros, so the value 255 is shown as 000000ff.
        const QString reads = QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0'));
        QString message;
        switch (fault) {
        case VelQColorFault::NoDigits:
            message = QStringLiteral("%1, which has no hexadecimal digit; it reads as %2").arg(what, reads);
            break;
        case VelQColorFault::TrailingText:
            // stop is the offset of the first character that was not read: for "12x4" it is 2, and
            // the message quotes 'x'.
            message = QStringLiteral("%1: reading stops at %2, which is no hexadecimal digit, so it reads as %3")
                          .arg(what, quoted(text.substr(stop, 1)), reads);
            break;
        case VelQColorFault::TooLarge:
            message = QStringLiteral("%1, more than 8 hexadecimal digits; it reads as %2").arg(what, reads);
            break;
        case VelQColorFault::Negative:
            message = QStringLiteral("%1, a negative number; it reads as %2").arg(what, reads);
            break;
        }
        m_linter->reportAt(m_doc, v, false, QStringLiteral("bad-colour"), message);
    }

    void imageLookup(const QString &name, bool found, const QString &source) override
    {
        if (m_linter)
            m_linter->imageLookup(name, found, source);
    }

    void controlCreated(const VelQNode &node, QWidget *control) override
    {
        const VelQNode *n = m_doc->find(&node);
        if (!n)
            return;
        // The widget is kept so that the later steps can ask it for its name and pages and paint
        // it.
        m_doc->state(n).control = control;
        m_doc->controls.push_back(n);
    }

    void unknownControlType(const VelQNode &node, const char *typeName) override
    {
        const VelQNode *n = m_doc->find(&node);
        if (!n)
            return;
        // A node that its parent already read for more than its type (a
        // scroll area reads its "scrollbar" children) has been taken.
        NodeState &state = m_doc->state(n);
        // A node that was asked for nothing, or for its "type" alone, was really left out. With
        // any other key asked, the parent has made use of it and there is nothing to report.
        if (state.askedKeys.size() > 1 || (state.askedKeys.size() == 1 && !state.askedKeys.count("type")))
            return;
        state.skipped = true;
        if (!m_linter)
            return;
        // Suggestions come from the types registered at this moment.
        std::set<std::string> names;
        for (const QString &name : registeredControlTypes())
            names.insert(name.toStdString());
        m_linter->reportAt(m_doc, Document::member(n, "type"), false, QStringLiteral("unknown-type"),
                           QStringLiteral("%1 is not a registered control type; the node and its children are "
                                          "not built%2")
                               .arg(quoted(std::string(typeName)), didYouMean(typeName, names)));
    }

    void styleDefined(const VelQNode &entry, VelQStyleKind kind, const QString &name) override
    {
        const VelQNode *e = m_doc->find(&entry);
        // Keeps the mirror node e, not entry, which belongs to the loader's tree and would dangle
        // after the load.
        if (e && m_linter)
            m_linter->definedStyles.push_back({kind, name, e});
    }

    void styleSkipped(const VelQNode &entry, VelQStyleSkip reason) override
    {
        const VelQNode *e = m_doc->find(&entry);
        if (!e)
            return;
        // Marked even without a linter, since analyseKeys() uses the mark to pass over the entry's
        // members.
        m_doc->state(e).skipped = true;
        if (!m_linter)
            return;
        const std::string name = Document::memberText(e, "name");
        if (reason == VelQStyleSkip::UnknownType) {
            const VelQNode *type = Document::member(e, "type");
            // An entry without "type" has no value to show, so it gets its own message and is
            // reported at the entry instead of at the type.
            const QString message =
                !type ? QStringLiteral("style entry %1 has no \"type\"; the entry is ignored").arg(quoted(name))
                      : QStringLiteral("style entry %1 has the type %2; only 1 (skin) and 2 (text) are "
                                       "read, so the entry is ignored")
                            .arg(quoted(name), m_doc->literal(type));
            m_linter->reportAt(m_doc, type ? type : e, false, QStringLiteral("style-type"), message);
            return;
        }
        // The first entry of that kind and name is the one the registry kept.
        QString kindName = QStringLiteral("style");
        int firstLine = 0;
        for (const auto &style : m_linter->definedStyles) {
            if (style.name == QString::fromStdString(name) && style.entry->id() < e->id()) {
                const VelQNode *first = Document::member(style.entry, "name");
                firstLine = (first ? first : style.entry)->line();
                kindName = styleKindName(style.kind);
                break;
            }
        }
        const VelQNode *at = Document::member(e, "name");
        m_linter->reportAt(m_doc, at ? at : e, false, QStringLiteral("duplicate-style"),
                           QStringLiteral("%1 %2 is defined again; the first definition (line %3) wins and this "
                                          "one is ignored")
                               .arg(kindName, quoted(name))
                               .arg(firstLine));
    }

private:
    void taken(const VelQNode *value)
    {
        const VelQNode *v = m_doc->find(value);
        if (!v)
            return;
        // Marks the value itself, while memberRead() marks the key in the object; analyseKeys()
        // accepts either.
        m_doc->state(v).asked = true;
        // Filed by content, because later reports about colours, styles and images hand over the
        // text alone.
        if (v->isString())
            m_doc->stringsRead[std::string(v->string())].push_back(v);
    }

    Linter::Private *m_linter;
    Document *m_doc;
    // Kept between two reports: the declaration brings the table, and an unknown slot reported
    // afterwards needs it to list the valid codes.
    std::vector<VelQStyleSlotInfo> m_slotTable;
};

// The parent a document is built under: a window, so that the window keys
// of a document are read as the application's window reads them.
std::unique_ptr<VelQWindow> newHost()
{
    // The caller owns the window. The controls built under it are destroyed with it, which is why
    // everything that inspects them must run while it exists.
    auto host = std::make_unique<VelQWindow>();
    host->resize(800, 600);
    return host;
}

} // namespace

ProbeKeys Linter::Private::probe(const QString &type)
{
    // Probing is repeated for every control with unread or misspelt keys to compare, so the result
    // is kept for each type.
    const auto cached = probes.constFind(type);
    if (cached != probes.constEnd())
        return cached.value();

    // The same probe as the layout reference's, names only.
    ProbeKeys keys;
    const TypeProbe found = probeType(type);
    for (const auto &path : found.keys) {
        // The empty path stands for the node's own keys, and a path such as "attr" for the keys of
        // the object under that member.
        for (const auto &key : path.second)
            keys[path.first].insert(key.first);
    }
    probes.insert(type, keys);
    return keys;
}

// Needs the marks of a finished load. It reports members that no reader took, at their keys, with
// a suggestion where a known key is close.
void Linter::Private::analyseKeys(Document &doc)
{
    for (const VelQNode *object : doc.nodes) {
        if (!object || !object->isObject())
            continue;
        const NodeState &state = doc.state(object);
        // The members of an object that no reader opened are not listed one by one; such an object
        // shows up through its own key when nothing read it.
        if (!state.visited || state.skipped)
            continue;
        // A node the builder looked at only for its type was not built.
        if (!state.control && state.askedKeys.size() == 1 && state.askedKeys.count("type"))
            continue;

        // Candidates for "did you mean": what was asked here, and what the
        // type asks for in a node of its own.
        std::set<std::string> candidates = state.askedKeys;
        const VelQNode *node = nullptr;
        std::string path;
        const VelQNode *parent = object->parent();
        // A control's node is looked up under the empty path, an object directly below it under
        // its key. Deeper objects have no probed keys and rely on what was asked of them.
        if (state.control) {
            node = object;
        } else if (parent && parent->isObject() && doc.state(parent).control) {
            node = parent;
            path = std::string(object->key());
        }
        if (node) {
            const ProbeKeys keys = probe(QString::fromStdString(Document::memberText(node, "type")));
            const auto it = keys.find(path);
            if (it != keys.end())
                candidates.insert(it->second.begin(), it->second.end());
        }

        for (const VelQNode *member : Document::membersInTextOrder(object)) {
            const std::string key(member->key());
            // The second test covers a key written twice in one object: a reader takes one of the
            // values, and the other is not marked as asked, yet its key is plainly known.
            if (doc.state(member).asked || state.askedKeys.count(key))
                continue;
            reportAt(&doc, member, true, QStringLiteral("unknown-key"),
                     QStringLiteral("unknown key %1 in %2; nothing reads it%3")
                         .arg(quoted(key), contextOf(doc, object), didYouMean(key, candidates)));
        }
    }
}

// Compares the names the widgets ended up with, not the text of "name", because a lookup by name
// goes by the widget.
void Linter::Private::analyseNames(Document &doc)
{
    QHash<QString, const VelQNode *> first;
    for (const VelQNode *node : doc.controls) {
        const QWidget *control = doc.state(node).control;
        if (!control || control->objectName().isEmpty())
            continue;
        const QString name = control->objectName();
        const auto it = first.constFind(name);
        // The first control keeps its place in the map, so a third one with the same name also
        // points back to the first.
        if (it == first.constEnd()) {
            first.insert(name, node);
            continue;
        }
        // Falls back to the line of the node when the earlier control has no "name" member to
        // point at.
        const VelQNode *earlier = Document::member(it.value(), "name");
        reportAt(&doc, Document::member(node, "name"), false, QStringLiteral("duplicate-name"),
                 QStringLiteral("another control of this document is named %1 (line %2); a lookup by name finds "
                                "only that one")
                     .arg(quoted(name))
                     .arg((earlier ? earlier : it.value())->line()));
    }
}

void Linter::Private::analysePages(Document &doc)
{
    // The strip looks its pages up when the build is done: what it found is
    // what the library will find.
    for (const VelQNode *node : doc.controls) {
        const auto *strip = qobject_cast<VelQTabWidget *>(doc.state(node).control.data());
        // A strip is reported when it holds a name for its pages but no pages. An empty name means
        // none were asked for.
        if (!strip || !strip->d() || strip->d()->pagesName.isEmpty() || strip->d()->pages)
            continue;
        reportAt(&doc, Document::member(Document::member(node, "attr"), "pages"), false,
                 QStringLiteral("missing-pages"),
                 QStringLiteral("\"pages\" names %1, but no control of this document has that name; the strip "
                                "switches no pages unless another document of its window has one")
                     .arg(quoted(strip->d()->pagesName)));
    }
}

namespace {

// Paints `widget` into a scratch image in each of its four looks, and
// checked and unchecked where it can be both.
void paintLooks(QWidget *widget)
{
    IVelQControlBase *control = asControl(widget);
    VelQControlBaseImpl *impl = control ? control->impl() : nullptr;
    // A widget without the library's own implementation has no looks to step through, and one
    // without an area has nothing to paint.
    if (!impl || widget->width() <= 0 || widget->height() <= 0)
        return;
    // Bounds the scratch image against huge sizes in a document: 4096 by 4096 at 4 bytes a pixel
    // is already 64 MiB.
    const QSize size = widget->size().boundedTo(QSize(4096, 4096));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // Checking and unchecking would otherwise emit the button's signals and set off whatever is
    // connected to them.
    const QSignalBlocker blocker(widget);
    auto *button = qobject_cast<QAbstractButton *>(widget);
    const bool checkable = button && button->isCheckable();
    const bool exclusive = checkable && button->autoExclusive();
    // True also when a parent is disabled, in which case enabling the widget itself would have no
    // effect.
    const bool disabled = widget->testAttribute(Qt::WA_Disabled);
    const VelQControlState saved = impl->state();
    // An auto-exclusive button cannot be unchecked by setChecked(false), and checking it would
    // uncheck its siblings, so this is turned off for the time of the passes.
    if (exclusive)
        button->setAutoExclusive(false);
    // The first pass paints the check state as found, the second the opposite one.
    for (int pass = 0; pass < (checkable ? 2 : 1); ++pass) {
        if (pass == 1)
            button->setChecked(!button->isChecked());
        // Counts through the enumerators from StateNormal to StateDisabled, so the looks must stay
        // between these two.
        for (int state = StateNormal; state <= StateDisabled; ++state) {
            // Painting reconciles the state with the enabled flag.
            if (disabled && state != StateDisabled)
                continue;
            if (state == StateDisabled)
                widget->setEnabled(false);
            impl->setState(VelQControlState(state));
            // Clears what the previous look left behind, as the image is shared by all of them.
            image.fill(Qt::transparent);
            // Empty flags leave out child widgets, which would paint by default. Each child that
            // matters is painted by a call of its own, with the right node set.
            widget->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
            // Enables again just what was enabled before, so a disabled control leaves as it came.
            if (state == StateDisabled && !disabled)
                widget->setEnabled(true);
        }
    }
    // The second pass toggled once, so toggling again restores the button. This has to come before
    // auto-exclusive is turned on again, which could refuse the change.
    if (checkable)
        button->setChecked(!button->isChecked());
    if (exclusive)
        button->setAutoExclusive(true);
    impl->setState(saved);
}

// The library controls below `widget` that no node made: those a control
// makes itself (a scroll area's bars). Nodes' controls are not entered.
void collectOwnedControls(const QWidget *widget, const std::set<const QWidget *> &built, std::vector<QWidget *> &out)
{
    for (QObject *child : widget->children()) {
        auto *owned = qobject_cast<QWidget *>(child);
        // Stops at a control made from a node. That one is painted under its own node, and
        // entering it here would put its images on the wrong one.
        if (!owned || built.count(owned))
            continue;
        if (asControl(owned))
            out.push_back(owned);
        // Goes on below plain widgets and owned controls alike, since a library control may sit
        // inside an ordinary container.
        collectOwnedControls(owned, built, out);
    }
}

} // namespace

void Linter::Private::paintControls(Document &doc)
{
    // Images are looked up when painted, so every control is painted in
    // each of its looks; the controls it made itself paint with it, as its
    // node names their images.
    std::set<const QWidget *> built;
    // Must be complete before the first painting, because the walk below a control has to
    // recognise nodes that come later in the list.
    for (const VelQNode *node : doc.controls)
        built.insert(doc.state(node).control);
    for (const VelQNode *node : doc.controls) {
        QWidget *widget = doc.state(node).control;
        if (!widget)
            continue;
        // Stays set while the owned controls are painted, so their image misses are reported at
        // this node's keys.
        paintedNode = node;
        paintLooks(widget);
        std::vector<QWidget *> owned;
        collectOwnedControls(widget, built, owned);
        for (QWidget *control : owned)
            paintLooks(control);
    }
    paintedNode = nullptr;
}

// Covers skin styles that no control uses, whose images would otherwise not be looked up. It needs
// the styles of the current skin still loaded and definedStyles still filled, and so runs before
// finishSkin().
void Linter::Private::paintStyles()
{
    if (!styleDocument)
        return;
    // A skin's image is looked up when the skin is painted.
    current = styleDocument.get();
    Recorder recorder(this, styleDocument.get());
    const VelQDiagnosticsScope scope(&recorder);
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    for (const DefinedStyle &style : definedStyles) {
        if (style.kind != VelQStyleKind::Skin)
            continue;
        VelQSkinStyle skin;
        // This lookup is the linter's own and must neither mark the style as used nor report it as
        // undefined.
        styleLookupsCount = false;
        const bool found = VelQResourceManager::instance()->findSkinStyle(style.name, skin);
        styleLookupsCount = true;
        if (!found)
            continue;
        checkFill(style, skin);
        // Tells imageLookup() which entry's "img" to point at when the painting below finds no
        // image.
        paintedStyleEntry = style.entry;
        image.fill(Qt::transparent);
        QPainter painter(&image);
        VelQControlBaseImpl::drawSkin(&painter, skin, QRect(0, 0, 64, 64));
        painter.end();
    }
    paintedStyleEntry = nullptr;
    current = nullptr;
}

void Linter::Private::checkFill(const DefinedStyle &style, const VelQSkinStyle &skin)
{
    // The skin reader decides how the skin paints: an image skin without an
    // image paints nothing, whatever fill it was given.
    if (!skin.enabled || skin.fillOnly || !skin.img.isEmpty())
        return;
    // Probed once for the whole process and shared by all linters.
    static const KeyTable fillKeys = probeFillKeys();
    if (!style.entry->isObject())
        return;
    for (const VelQNode *member : Document::membersInTextOrder(style.entry)) {
        const std::string key(member->key());
        if (!fillKeys.count(key))
            continue;
        reportAt(styleDocument.get(), member, true, QStringLiteral("unpainted-fill"),
                 QStringLiteral("skin style %1 paints nothing: without \"drawImg\": false it paints an image "
                                "instead of its fill, and it names none, so %2 is never painted")
                     .arg(quoted(style.name), quoted(key)));
        // One finding is enough for a style, so it stops at the first fill key in the text.
        return;
    }
}

QStringList Linter::Private::packageEntries() const
{
    QStringList entries;
    VelQZipReader reader;
    // An archive that does not open gives an empty list; lint() has already refused such an input
    // before this is called.
    if (!reader.open(QFile::encodeName(absoluteInput)))
        return entries;
    for (int64_t i = 0; i < reader.entryCount(); ++i) {
        std::string name;
        uint64_t size = 0;
        // Folder entries in an archive have size 0 and drop out here together with empty files.
        if (reader.entryInfo(i, name, size) && size != 0)
            entries.append(QString::fromStdString(name));
    }
    return entries;
}

QStringList Linter::Private::layoutDocuments() const
{
    QStringList names;
    if (isPackage) {
        // Any folder inside the package counts, but style.json at the top level is left out.
        for (const QString &entry : packageEntries()) {
            if (entry.endsWith(QLatin1String(".json"), Qt::CaseInsensitive)
                && entry.compare(QLatin1String(kStyleDocument), Qt::CaseInsensitive) != 0)
                names.append(entry);
        }
    } else {
        // Relative to the working directory, which lint() has set to the folder. cleanPath() turns
        // "./a/b.json" into "a/b.json", the form in which the loader is asked for it.
        QDirIterator it(QStringLiteral("."), QStringList{QStringLiteral("*.json")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString entry = QDir::cleanPath(it.next());
            if (entry != QLatin1String(kStyleDocument))
                names.append(entry);
        }
    }
    // The other skins end in .json too, but they are style documents and would yield nothing but
    // false findings as layouts.
    for (const QString &skin : skinDocuments())
        names.removeAll(skin);
    names.sort();
    names.removeDuplicates();
    return names;
}

// Every top-level "style*.json" with a "style" array is a skin of its own.
QStringList Linter::Private::skinDocuments() const
{
    QStringList candidates;
    if (isPackage)
        candidates = packageEntries();
    else
        candidates = QDir(QStringLiteral(".")).entryList(QDir::Files);
    QStringList names;
    for (const QString &entry : candidates) {
        QByteArray bytes;
        // Reads through the resource manager, so for a package it must run after
        // loadStyleDocument() has loaded it.
        if (VelQResourceManager::instance()->documentBytes(entry, bytes) && isSkinDocument(entry, bytes))
            names.append(entry);
    }
    // Sorted so that the skins are tried, and their findings listed, in the same order every time.
    names.sort();
    names.removeDuplicates();
    return names;
}

QStringList Linter::Private::imageResources() const
{
    // Whatever decodes as an image, whatever its name says.
    QStringList names;
    if (isPackage) {
        for (const QString &entry : packageEntries()) {
            const char *data = nullptr;
            uint32_t length = 0;
            if (!VelQResourceManager::instance()->packageData(entry, data, length))
                continue;
            // fromRawData() does not copy, so the array refers to the package's own bytes, which
            // must stay loaded while the reader looks at them.
            QByteArray bytes = QByteArray::fromRawData(data, int(length));
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            // Checks for a supported image format without decoding the whole picture.
            if (QImageReader(&buffer).canRead())
                names.append(entry);
        }
    } else {
        QDirIterator it(QStringLiteral("."), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString entry = QDir::cleanPath(it.next());
            // A .json file in a folder is left out before its contents are looked at.
            if (!entry.endsWith(QLatin1String(".json"), Qt::CaseInsensitive) && QImageReader(entry).canRead())
                names.append(entry);
        }
    }
    names.sort();
    return names;
}

void Linter::Private::reportUnused()
{
    // A document that could not be read may use any style, and it or the
    // style document any image.
    QStringList unread;
    for (const auto &doc : documents) {
        if (!doc->parsed)
            unread << quoted(doc->entry);
    }
    // Taken before the style document joins the list: an unread layout may use any style, but an
    // unread style document uses none, so it puts just the image findings in doubt.
    const bool layoutUnread = !unread.isEmpty();
    // The first skin is the one from style.json, as lint() finishes it before it loads any other.
    if (!skins.empty() && !skins.front().document->parsed)
        unread << quoted(skins.front().document->entry);
    // Reads the list when called and not when defined. One unread document is named by itself; two
    // or more are counted and then listed.
    const auto why = [&unread] {
        return unread.size() == 1 ? QStringLiteral("%1 could not be read, and it may use them").arg(unread.first())
                                  : QStringLiteral("%1 documents could not be read (%2), and they may use them")
                                        .arg(unread.size())
                                        .arg(unread.join(QStringLiteral(", ")));
    };
    // Holding back has to begin before the findings are made and is closed by tellHeldBack() after
    // them, which turns the count into a note.
    if (layoutUnread)
        holdBack(QStringLiteral("unused-style"));
    for (const Skin &skin : skins)
        reportUnusedStyles(skin);
    if (layoutUnread)
        tellHeldBack(QStringLiteral("unused-style"), inputLevel.file, why());
    if (!unread.isEmpty())
        holdBack(QStringLiteral("unused-image"));
    reportUnusedImages();
    if (!unread.isEmpty())
        tellHeldBack(QStringLiteral("unused-image"), inputLevel.file, why());
}

void Linter::Private::reportUnusedStyles(const Skin &skin)
{
    // Hides the member of the same name on purpose: finishSkin() has emptied that one, and the
    // document now belongs to the skin.
    Document *styleDocument = skin.document.get();
    if (styleDocument) {
        for (const DefinedStyle &style : skin.definedStyles) {
            // Usage is judged within this skin, so a style can be used in one skin and unused in
            // another.
            if (skin.usedStyles[style.kind == VelQStyleKind::Skin ? 0 : 1].contains(style.name))
                continue;
            QString message = QStringLiteral("%1 %2 is not used by any document").arg(styleKindName(style.kind),
                                                                                     quoted(style.name));
            // These names switch a skin off without a lookup, so saying that no document uses them
            // would mislead.
            if (style.kind == VelQStyleKind::Skin
                && (style.name == QLatin1String("empty") || style.name == QLatin1String("emptyRect")))
                message = QStringLiteral("skin style %1 is never consulted: that name always switches a skin "
                                         "off")
                              .arg(quoted(style.name));
            const VelQNode *name = Document::member(style.entry, "name");
            reportAt(styleDocument, name ? name : style.entry, false, QStringLiteral("unused-style"),
                     message);
        }
    }
}

void Linter::Private::reportUnusedImages()
{
    // A used image's 2x variant is used too: the library picks it on dense
    // screens.
    QSet<QString> variants;
    for (const QString &source : usedImageSources)
        variants.insert(VelQResourceManager::doubleDensityName(source));
    for (const QString &image : imageResources()) {
        // For a package the comparison is made in lower case; in a folder the name is compared as
        // written.
        const QString key = isPackage ? image.toLower() : image;
        if (usedImageSources.contains(key) || variants.contains(key))
            continue;
        // Reported as the file it is, without a position.
        Document file;
        file.file = fileOf(image);
        report(&file, 0, 0, QStringLiteral("unused-image"),
               QStringLiteral("image %1 is not used by any document or style (code may still load it)")
                   .arg(quoted(image)));
        inputLevel.diagnostics += file.diagnostics;
    }
}

// Returns false both when style.json is absent and when it does not parse. From then on
// missing-style findings are counted and not reported, until lint() closes that with a note.
bool Linter::Private::loadStyleDocument()
{
    styleDocument = std::make_unique<Document>();
    styleDocument->entry = QString::fromLatin1(kStyleDocument);
    styleDocument->file = fileOf(styleDocument->entry);
    styleDocument->isStyle = true;
    current = styleDocument.get();
    Recorder recorder(this, styleDocument.get());
    // The recorder must be in force before anything is loaded, as the marks are made by listening
    // to the readers and cannot be gathered later.
    const VelQDiagnosticsScope scope(&recorder);
    VelQResourceManager *resources = VelQResourceManager::instance();
    if (isPackage) {
        // The package loader reads style.json itself.
        resources->loadPackage(absoluteInput);
        // Asked after loading, because the entries are known only then.
        if (!resources->findPackageEntry(kStyleDocument))
            report(&inputLevel, 0, 0, QStringLiteral("missing-document"),
                   QStringLiteral("the package has no style.json, so every style lookup fails"));
    } else {
        QByteArray bytes;
        if (!resources->documentBytes(QString::fromLatin1(kStyleDocument), bytes))
            report(&inputLevel, 0, 0, QStringLiteral("missing-document"),
                   QStringLiteral("the folder has no style.json, so every style lookup fails"));
        else
            resources->loadStylesFromBytes(bytes);
    }
    // The loader's tree is gone, and a stale pointer could match a later document that happens to
    // lie at the same address.
    styleDocument->loading = nullptr;
    current = nullptr;
    if (!styleDocument->parsed) {
        // Every lookup fails then, which says nothing about the documents.
        holdBack(QStringLiteral("missing-style"));
        return false;
    }
    analyseKeys(*styleDocument);
    return true;
}

// Closes the current skin. The swaps leave definedStyles and usedStyles empty for the next one,
// and the entry pointers stay valid because the document is moved by its pointer while its nodes
// remain where they are.
void Linter::Private::finishSkin()
{
    Skin skin;
    skin.document = std::move(styleDocument);
    skin.definedStyles.swap(definedStyles);
    skin.usedStyles[0].swap(usedStyles[0]);
    skin.usedStyles[1].swap(usedStyles[1]);
    skins.push_back(std::move(skin));
}

void Linter::Private::loadSkinDocument(const QString &entry)
{
    styleDocument = std::make_unique<Document>();
    styleDocument->entry = entry;
    styleDocument->file = fileOf(entry);
    styleDocument->isStyle = true;
    current = styleDocument.get();
    {
        Recorder recorder(this, styleDocument.get());
        const VelQDiagnosticsScope scope(&recorder);
        QByteArray bytes;
        VelQResourceManager *resources = VelQResourceManager::instance();
        if (resources->documentBytes(entry, bytes))
            resources->loadStylesFromBytes(bytes);
    }
    styleDocument->loading = nullptr;
    current = nullptr;
    // A skin that did not load is kept all the same, without a mirror, so that finishSkin() and
    // the later steps treat every skin alike.
    if (styleDocument->parsed)
        analyseKeys(*styleDocument);
}

void Linter::Private::lintDocumentWithSkin(const QString &entry)
{
    skinPass = true;
    lintDocument(entry);
    skinPass = false;
    // lintDocument() always appends one document, also when the load fails, so the last one is the
    // one just made. It is taken out again to keep one entry for each layout.
    std::unique_ptr<Document> again = std::move(documents.back());
    documents.pop_back();
    for (const auto &doc : documents) {
        if (doc->entry != entry)
            continue;
        for (const Diagnostic &diagnostic : again->diagnostics) {
            // Must have the same form as the key in report(), or findings already made with
            // style.json would be listed again for every skin.
            const QString key = QStringLiteral("%1:%2:%3:%4")
                                    .arg(diagnostic.line)
                                    .arg(diagnostic.column)
                                    .arg(diagnostic.category, diagnostic.message);
            if (!doc->reported.contains(key)) {
                doc->reported.insert(key);
                doc->diagnostics.append(diagnostic);
            }
        }
        return;
    }
}

void Linter::Private::lintDocument(const QString &entry)
{
    // Entered in the list before loading, so that a document that cannot be read is still there
    // when reportUnused() looks for unread ones.
    documents.push_back(std::make_unique<Document>());
    Document &doc = *documents.back();
    doc.entry = entry;
    doc.file = fileOf(entry);
    doc.isLayout = true;
    current = &doc;
    // Recorder and scope are declared before the host and so outlive it; what the controls do
    // while they are destroyed still finds a listener.
    Recorder recorder(this, &doc);
    const VelQDiagnosticsScope scope(&recorder);
    auto host = newHost();
    loadLayoutFile(host.get(), entry);
    doc.loading = nullptr;
    if (!doc.parsed) {
        // A parse error has already been reported, and calling the document missing as well would
        // be wrong.
        if (!doc.parseFailed)
            report(&doc, 0, 0, QStringLiteral("missing-document"),
                   isPackage ? QStringLiteral("there is no document %1 in the package").arg(quoted(entry))
                             : QStringLiteral("there is no document %1 (or its file is empty)").arg(quoted(entry)));
        current = nullptr;
        return;
    }
    // These four need the widgets and so come before the host is destroyed. The load is over by
    // now, so nothing they do adds marks to the tree.
    analyseKeys(doc);
    analyseNames(doc);
    analysePages(doc);
    paintControls(doc);
    host.reset();
    current = nullptr;
}

Linter::Linter()
    : d(new Private)
{
}

Linter::~Linter() = default;

void Linter::setSeverity(const QString &category, Severity severity)
{
    // Findings get their severity when they are made, so this has to be called before lint(). The
    // category is not checked here; isCategory() does that for callers.
    d->severities.insert(category, severity);
}

// The entry is matched without regard to case. Like the severities, the name must be set before
// lint(), since each document takes its file name when its load begins.
void Linter::setDisplayName(const QString &entry, const QString &file)
{
    d->displayNames.insert(entry.toLower(), file);
}

void Linter::setInputName(const QString &name)
{
    d->inputName = name;
}

QString Linter::inputError() const
{
    return d->inputError;
}

// Returns false just for an input that cannot be opened or entered, with inputError() saying why;
// findings do not affect the result. It changes the working directory, the preview mode and the
// shared resource manager of the process, so two runs must not overlap. Results collect in d and
// are not emptied here.
bool Linter::lint(const QString &input, const QStringList &documents)
{
    const QFileInfo info(input);
    d->input = d->inputName.isEmpty() ? input : d->inputName;
    if (!info.exists()) {
        d->inputError = QStringLiteral("%1 does not exist").arg(d->input);
        return false;
    }
    // Must be worked out before the working directory changes, or a relative path would lead
    // somewhere else.
    d->absoluteInput = info.absoluteFilePath();
    d->isPackage = !info.isDir();
    d->allDocuments = documents.isEmpty();
    d->inputLevel.file = d->input;

    // The library looks for files relative to the working directory: the
    // folder itself, or for a package an empty one, so that only the
    // package's own entries are found.
    QTemporaryDir emptyDirectory;
    const QString previousDirectory = QDir::currentPath();
    if (d->isPackage) {
        // Opened just to tell early whether this is a readable archive; the resource manager loads
        // it itself later.
        VelQZipReader reader;
        if (!reader.open(QFile::encodeName(d->absoluteInput))) {
            d->inputError = QStringLiteral("%1 is neither a folder nor a readable package").arg(d->input);
            return false;
        }
        if (!emptyDirectory.isValid() || !QDir::setCurrent(emptyDirectory.path())) {
            d->inputError = QStringLiteral("cannot make a scratch folder");
            return false;
        }
    } else if (!QDir::setCurrent(d->absoluteInput)) {
        d->inputError = QStringLiteral("cannot enter %1").arg(d->input);
        return false;
    }

    // The input alone: nothing of an earlier load counts (a design tool
    // lints again after every change).
    VelQResourceManager *resources = VelQResourceManager::instance();
    resources->clear();
    resources->createBuiltinGlyphs();
    // What a program sees: no sample content.
    const bool previewMode = isPreviewMode();
    // A setting of the whole process, so the former value is put back at the end for a program
    // that lints while it runs.
    setPreviewMode(false);

    const bool stylesRead = d->loadStyleDocument();
    // Listed after the styles because finding the documents of a package needs it loaded. The same
    // list serves for every skin.
    const QStringList layouts = d->allDocuments ? d->layoutDocuments() : documents;
    for (const QString &name : layouts)
        d->lintDocument(name);
    // Looks the styles up in the resource manager, so it must run before the next skin is loaded.
    d->paintStyles();
    // Has to come before finishSkin(), which moves the style document away. The note names
    // style.json when it does not parse, and the input when there is none.
    if (!stylesRead)
        d->tellHeldBack(QStringLiteral("missing-style"),
                        d->styleDocument->parseFailed ? d->styleDocument->file : d->input,
                        d->styleDocument->parseFailed
                            ? QStringLiteral("style.json does not parse, so no style is defined")
                            : QStringLiteral("there is no style.json, so no style is defined"));
    d->finishSkin();
    // Each other skin stands in for style.json in turn, as a program
    // switching to it would load it.
    for (const QString &skin : d->skinDocuments()) {
        d->loadSkinDocument(skin);
        for (const QString &name : layouts)
            d->lintDocumentWithSkin(name);
        d->paintStyles();
        d->finishSkin();
    }
    // Waits for all skins, as an image may be used by the last of them.
    if (d->allDocuments)
        d->reportUnused();
    setPreviewMode(previewMode);
    QDir::setCurrent(previousDirectory);
    return true;
}

QVector<Diagnostic> Linter::diagnostics() const
{
    QVector<Diagnostic> all;
    const auto append = [&all](QVector<Diagnostic> group) {
        std::stable_sort(group.begin(), group.end(), [](const Diagnostic &a, const Diagnostic &b) {
            return std::tie(a.line, a.column) < std::tie(b.line, b.column);
        });
        all += group;
    };
    // Findings about the input as a whole first, the images nothing uses
    // last, after every document.
    QVector<Diagnostic> inputLevel;
    QVector<Diagnostic> unusedImages;
    for (const Diagnostic &diagnostic : d->inputLevel.diagnostics)
        (diagnostic.category == QLatin1String("unused-image") ? unusedImages : inputLevel).append(diagnostic);
    // The groups are joined as input, skins, layouts, unused images; the partitions below change
    // this order just for parse errors and missing documents.
    append(inputLevel);
    for (const Private::Skin &skin : d->skins)
        append(skin.document->diagnostics);
    for (const auto &doc : d->documents)
        append(doc->diagnostics);
    append(unusedImages);
    // What could not be read explains what follows from it: parse errors
    // come first, then missing documents, then what was held back because
    // of either.
    std::stable_partition(all.begin(), all.end(), [](const Diagnostic &diagnostic) {
        return diagnostic.category == QLatin1String("parse");
    });
    // Parse errors are in front already and stay there, so the missing documents line up behind
    // them. The distance from the beginning is the number of both together.
    const int causes = int(std::stable_partition(all.begin(), all.end(), [](const Diagnostic &diagnostic) {
                               return diagnostic.category == QLatin1String("parse")
                                   || diagnostic.category == QLatin1String("missing-document");
                           }) - all.begin());
    // Adding i keeps the notes in their own order: with one parse error and one missing document,
    // causes is 2 and the notes go to places 2, 3 and so on.
    for (int i = 0; i < d->heldBackNotes.size(); ++i)
        all.insert(causes + i, d->heldBackNotes.at(i));
    return all;
}

const QVector<Category> &categories()
{
    return kCategories;
}

// An exact match, case included.
bool isCategory(const QString &name)
{
    for (const Category &c : kCategories) {
        if (name == QLatin1String(c.name))
            return true;
    }
    return false;
}

QString severityName(Severity severity)
{
    switch (severity) {
    case Severity::Note:
        return QStringLiteral("note");
    case Severity::Warning:
        return QStringLiteral("warning");
    case Severity::Error:
        return QStringLiteral("error");
    case Severity::Disabled:
        break;
    }
    return QStringLiteral("disabled");
}

// Gives, for example, ui/main.json:3:5: warning: the message [unknown-key]. Without a position the
// file name is followed directly by the severity.
QString formatDiagnostic(const Diagnostic &diagnostic)
{
    QString where = diagnostic.file;
    if (diagnostic.line > 0)
        where += QStringLiteral(":%1:%2").arg(diagnostic.line).arg(diagnostic.column);
    return QStringLiteral("%1: %2: %3 [%4]")
        .arg(where, severityName(diagnostic.severity), diagnostic.message, diagnostic.category);
}

QByteArray diagnosticsToJson(const QVector<Diagnostic> &diagnostics)
{
    QJsonArray list;
    // Indexed by the value of the severity, so Note, Warning and Error must be the values 0 to 2.
    // Disabled has no place here and is kept out below.
    int counts[3] = {0, 0, 0};
    for (const Diagnostic &diagnostic : diagnostics) {
        QJsonObject item;
        item.insert(QStringLiteral("file"), diagnostic.file);
        // Both members are left out when there is no position, so a reader of the JSON must not
        // expect them.
        if (diagnostic.line > 0) {
            item.insert(QStringLiteral("line"), diagnostic.line);
            item.insert(QStringLiteral("column"), diagnostic.column);
        }
        item.insert(QStringLiteral("severity"), severityName(diagnostic.severity));
        item.insert(QStringLiteral("category"), diagnostic.category);
        item.insert(QStringLiteral("message"), diagnostic.message);
        list.append(item);
        if (diagnostic.severity != Severity::Disabled)
            ++counts[int(diagnostic.severity)];
    }
    QJsonObject root;
    root.insert(QStringLiteral("diagnostics"), list);
    root.insert(QStringLiteral("errors"), counts[int(Severity::Error)]);
    root.insert(QStringLiteral("warnings"), counts[int(Severity::Warning)]);
    root.insert(QStringLiteral("notes"), counts[int(Severity::Note)]);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// The worst severity decides. An error ends the search at once, a warning does not because an
// error may still follow, and notes leave the code at 0.
int exitCodeFor(const QVector<Diagnostic> &diagnostics)
{
    int code = 0;
    for (const Diagnostic &diagnostic : diagnostics) {
        if (diagnostic.severity == Severity::Error)
            return 2;
        if (diagnostic.severity == Severity::Warning)
            code = 1;
    }
    return code;
}

namespace {

QtMessageHandler g_previousHandler = nullptr;
// Keeps a second startHeadless() from installing the handler again. quietHandler() would then be
// its own predecessor and call itself without end.
bool g_handlerInstalled = false;

// What Qt says about the machine (no runtime folder, a platform without
// some feature) is no finding about the documents.
void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Matches the beginning of the text, so a message that merely mentions these words elsewhere
    // still gets through.
    if (message.startsWith(QLatin1String("QStandardPaths:"))
        || message.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

bool isSkinDocument(const QString &entry, const QByteArray &bytes)
{
    // Both kinds of slash are refused, which leaves top-level names. These cheap tests on the name
    // come first, so that the text is parsed for few documents.
    if (entry.contains(QLatin1Char('/')) || entry.contains(QLatin1Char('\\'))
        || !entry.startsWith(QLatin1String("style"), Qt::CaseInsensitive)
        || !entry.endsWith(QLatin1String(".json"), Qt::CaseInsensitive)
        || entry.compare(QLatin1String(kStyleDocument), Qt::CaseInsensitive) == 0)
        return false;
    // The content decides in the end: a "styles.json" without a "style" array is no skin and is
    // checked as a layout.
    VelQDocument document;
    return VelQJson::parseDocument(bytes.constData(), std::size_t(bytes.size()), document) && document.root()
        && VelQJson::arrayMember(*document.root(), "style");
}

// argc is a reference because QApplication keeps one to it; a copy local to this function would be
// gone while the application still uses it. The caller's argc and argv must outlive the returned
// object.
std::unique_ptr<QApplication> startHeadless(int &argc, char **argv)
{
    // Has to be set before QApplication is made, as its constructor chooses the platform. A value
    // from the environment is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!g_handlerInstalled) {
        // Installed before the application is made, so that messages from its start are filtered
        // too.
        g_previousHandler = qInstallMessageHandler(quietHandler);
        g_handlerInstalled = true;
    }
    auto app = std::make_unique<QApplication>(argc, argv);
    initializeLibrary();
    return app;
}

QStringList keysOf(const QString &type)
{
    // Used for its probe alone; no input is set and nothing is linted.
    Linter::Private linter;
    const ProbeKeys keys = linter.probe(type);
    QStringList lines;
    for (const auto &path : keys) {
        for (const std::string &key : path.second) {
            const QString name = QString::fromStdString(key);
            // The keys of the node itself come out bare and first, as the empty path sorts before
            // any other; nested ones follow as path and key, such as attr.pages.
            lines.append(path.first.empty() ? name : QString::fromStdString(path.first) + QLatin1Char('.') + name);
        }
    }
    return lines;
}

} // namespace VelQLint
