#include "velqprobe.h"

#include "layout/ivelqcontrolbase.h"
#include "layout/velqcontrolregistry.h"
#include "layout/velqlayoutloader.h"
#include "resources/velqresourcemanager.h"
#include "resources/velqstyles.h"
#include "skin/velqcontrolbaseimpl.h"
#include "window/velqwindow.h"

#include <QAbstractButton>
#include <QSignalBlocker>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMetaProperty>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <set>

namespace VelQLint {

using namespace VelQtLib;

namespace {

// Records what is asked of the objects it watches, under the path it
// watches them by, and the slot table declared for one node.
class ProbeSink : public VelQDiagnosticsSink
{
public:
    void watch(const VelQNode *object, const std::string &path)
    {
        if (object)
            m_watched[object] = path;
    }
    void watchSlots(const VelQNode *node, std::vector<VelQStyleSlotInfo> *table)
    {
        if (node)
            m_slotNodes[node] = table;
    }
    // The root of the next document parsed is watched as `path`.
    void watchNextDocument(const std::string &path)
    {
        m_nextDocument = path;
        m_watchNext = true;
    }

    std::map<std::string, KeyTable> keys;
    // Whether the factory made a control of the first watched node.
    bool created = false;

    void documentParsed(const VelQDocument &document, const char *, std::size_t) override
    {
        if (m_watchNext) {
            watch(document.root(), m_nextDocument);
            m_watchNext = false;
        }
    }

    void memberRead(const VelQNode &object, const char *key, const VelQNode *) override
    {
        const auto it = m_watched.find(&object);
        if (it != m_watched.end())
            keys[it->second][key];
    }

    void memberKind(const VelQNode &object, const char *key, VelQJsonKind kind, const Json::Value *fallback) override
    {
        const auto it = m_watched.find(&object);
        if (it == m_watched.end())
            return;
        KeyInfo &info = keys[it->second][key];
        // The first read is the one of the key's absence.
        if (info.typed)
            return;
        info.typed = true;
        info.kind = kind;
        if (fallback) {
            info.hasFallback = true;
            info.fallback = *fallback;
        }
    }

    void memberMeaning(const VelQNode &object, const char *key, const char *meaning) override
    {
        const auto it = m_watched.find(&object);
        if (it == m_watched.end())
            return;
        std::string &known = keys[it->second][key].meaning;
        if (known.empty())
            known = meaning;
    }

    void controlCreated(const VelQNode &node, QWidget *) override
    {
        const auto it = m_watched.find(&node);
        if (it != m_watched.end() && it->second.empty())
            created = true;
    }

    void styleSlotsDeclared(const VelQNode &node, const std::vector<VelQStyleSlotInfo> &table) override
    {
        const auto it = m_slotNodes.find(&node);
        if (it != m_slotNodes.end() && it->second->empty())
            *it->second = table;
    }

private:
    std::map<const VelQNode *, std::string> m_watched;
    std::map<const VelQNode *, std::vector<VelQStyleSlotInfo> *> m_slotNodes;
    std::string m_nextDocument;
    bool m_watchNext = false;
};

const char kBarPath[] = "bar";
const char kBarAttrPath[] = "bar.attr";

// The parent a probe is built under: a window, as in the application.
std::unique_ptr<VelQWindow> newHost()
{
    auto host = std::make_unique<VelQWindow>();
    host->resize(800, 600);
    return host;
}

// One probe node. `full` gives it every nested object a control may read,
// with `attr` as its "attr" and a scroll-bar child with `barAttr`; `sized`
// gives it a size, so that it paints.
Json::Value probeDocument(const std::string &type, bool full, const Json::Value &attr, const Json::Value &barAttr,
                          bool sized)
{
    Json::Value node(Json::objectValue);
    node["type"] = type;
    if (full) {
        node["attr"] = attr;
        node["layout"] = Json::Value(Json::objectValue);
        node["style"] = Json::Value(Json::arrayValue);
        Json::Value bar(Json::objectValue);
        bar["type"] = "qtscrollbar";
        bar["attr"] = barAttr;
        bar["style"] = Json::Value(Json::arrayValue);
        node["child"].append(bar);
    }
    if (sized) {
        node["w"] = 160;
        node["h"] = 60;
    }
    Json::Value root(Json::objectValue);
    root["elements"].append(node);
    return root;
}

// A value of each key the readers hold one for, as they would hold it
// absent: present, the key is read as it is, and so are keys read only
// beside it (a group box's other keys beside its title).
Json::Value feedOf(const KeyTable &keys)
{
    Json::Value feed(Json::objectValue);
    for (const auto &key : keys) {
        const KeyInfo &info = key.second;
        if (!info.typed)
            continue;
        if (info.hasFallback)
            feed[key.first] = info.fallback;
        else if (info.kind == VelQJsonKind::Array)
            feed[key.first] = Json::Value(Json::arrayValue);
        else if (info.kind == VelQJsonKind::Object)
            feed[key.first] = Json::Value(Json::objectValue);
    }
    return feed;
}

void merge(std::map<std::string, KeyTable> &into, const std::map<std::string, KeyTable> &from)
{
    for (const auto &path : from) {
        for (const auto &key : path.second) {
            KeyInfo &info = into[path.first][key.first];
            const std::string meaning = info.meaning.empty() ? key.second.meaning : info.meaning;
            if (!info.typed && key.second.typed)
                info = key.second;
            info.meaning = meaning;
        }
    }
}

struct ProbeRun
{
    std::map<std::string, KeyTable> keys;
    std::vector<VelQStyleSlotInfo> slotTable;
    std::vector<VelQStyleSlotInfo> barSlotTable;
};

ProbeRun runProbe(const std::string &type, const Json::Value &root)
{
    ProbeRun run;
    // The loader reads the document's own nodes, so the probe watches those.
    const VelQDocument document = VelQDocument::fromJson(root);
    const VelQNode *elements = document.root() ? document.root()->find("elements") : nullptr;
    const VelQNode *node = elements ? elements->at(0) : nullptr;
    if (!node)
        return run;
    ProbeSink sink;
    sink.watch(node, "");
    sink.watch(node->find("attr"), "attr");
    sink.watch(node->find("layout"), "layout");
    sink.watchSlots(node, &run.slotTable);
    if (const VelQNode *children = node->find("child")) {
        const VelQNode *bar = children->at(0);
        sink.watch(bar, kBarPath);
        sink.watch(bar ? bar->find("attr") : nullptr, kBarAttrPath);
        sink.watchSlots(bar, &run.barSlotTable);
    }
    {
        const VelQDiagnosticsScope scope(&sink);
        auto host = newHost();
        buildElements(*document.root(), host.get());
        // Nodes the builder passes over (scroll bars belong to their
        // scroll areas) are read by the factory alone.
        if (!sink.created)
            delete createControl(type.c_str(), *node, host.get());
    }
    run.keys = std::move(sink.keys);
    return run;
}

// What loading left to see: every widget's properties, in tree order, and
// the control's picture.
QByteArray fingerprint(QWidget *control)
{
    QByteArray print;
    if (!control)
        return print;
    QList<QWidget *> widgets{control};
    widgets += control->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        const QMetaObject *meta = widget->metaObject();
        print += meta->className();
        for (int i = 0; i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            const QVariant value = property.read(widget);
            // Addresses differ between loads and say nothing.
            if (QMetaType(value.userType()).flags() & (QMetaType::PointerToQObject | QMetaType::PointerToGadget))
                continue;
            QString text;
            QDebug(&text) << value;
            print += ' ' + QByteArray(property.name()) + '=' + text.toUtf8();
        }
        print += '\n';
    }
    // The pictures of the four looks, checked and unchecked where the
    // control can be both, as the linter paints them.
    const auto picture = [&print, control] {
        const QImage image = control->grab().toImage();
        print += QByteArray(reinterpret_cast<const char *>(image.constBits()), int(image.sizeInBytes()));
    };
    IVelQControlBase *base = asControl(control);
    VelQControlBaseImpl *impl = base ? base->impl() : nullptr;
    if (!impl) {
        picture();
        return print;
    }
    auto *button = qobject_cast<QAbstractButton *>(control);
    const bool checkable = button && button->isCheckable();
    if (checkable)
        button->setAutoExclusive(false);
    const QSignalBlocker blocker(control);
    for (int pass = 0; pass < (checkable ? 2 : 1); ++pass) {
        if (pass == 1)
            button->setChecked(!button->isChecked());
        for (int state = StateNormal; state <= StateDisabled; ++state) {
            if (state == StateDisabled)
                control->setEnabled(false);
            impl->setState(VelQControlState(state));
            picture();
        }
        control->setEnabled(true);
    }
    return print;
}

QByteArray fingerprintOf(const Json::Value &root)
{
    auto host = newHost();
    return fingerprint(buildElements(root, host.get()));
}

// A built-in image, so that a string shows whether it is taken as a text or
// as an image name.
const char kVisibleString[] = "IDB_CHECKED";
// Another one, which looks different.
const char kOtherVisibleString[] = "IDB_SELECTED";

// feedOf() with every string visible, so that the keys that place or
// decorate a text or an image have something to act on.
Json::Value visibleFeedOf(const KeyTable &keys)
{
    Json::Value feed = feedOf(keys);
    for (const auto &key : keys) {
        if (key.second.typed && key.second.kind == VelQJsonKind::String)
            feed[key.first] = kVisibleString;
    }
    return feed;
}

// Values unlike `value`, of its kind, to see whether the key shows at all.
std::vector<Json::Value> otherValues(const Json::Value &value)
{
    switch (value.type()) {
    case Json::booleanValue:
        return {Json::Value(!value.asBool())};
    case Json::intValue:
        return {Json::Value(value.asInt() + 1), Json::Value(value.asInt() + 8)};
    case Json::uintValue:
        return {Json::Value(value.asUInt() ^ 0x00FFFFFFu)};
    case Json::stringValue:
        return {Json::Value(value.asString() == kOtherVisibleString ? kVisibleString : kOtherVisibleString)};
    default:
        return {};
    }
}

// A fallback is confirmed as the default when the key shows (some other
// value of it loads differently from leaving it out) and the fallback loads
// exactly as leaving it out, among the other keys at visible values.
// `document` makes the document from the "attr" keys given.
template <class MakeDocument>
void confirmDefaults(KeyTable &keys, const MakeDocument &document)
{
    const Json::Value feed = visibleFeedOf(keys);
    for (auto &key : keys) {
        KeyInfo &info = key.second;
        if (!info.typed || !info.hasFallback)
            continue;
        Json::Value without = feed;
        without.removeMember(key.first);
        const QByteArray absent = fingerprintOf(document(without));
        // A fingerprint that differs between two loads of one document
        // could confirm nothing.
        if (absent != fingerprintOf(document(without)))
            continue;
        Json::Value with = without;
        with[key.first] = info.fallback;
        if (fingerprintOf(document(with)) != absent)
            continue;
        for (const Json::Value &other : otherValues(info.fallback)) {
            with[key.first] = other;
            if (fingerprintOf(document(with)) != absent) {
                info.defaultConfirmed = true;
                break;
            }
        }
    }
}

QString qtClassOf(const QMetaObject *meta)
{
    while (meta && QByteArray(meta->className()).startsWith("VelQtLib::"))
        meta = meta->superClass();
    return meta ? QString::fromLatin1(meta->className()) : QString();
}

} // namespace

TypeProbe probeType(const QString &type, bool confirm)
{
    TypeProbe probe;
    const std::string name = type.toStdString();
    if (!isControlTypeRegistered(name.c_str()))
        return probe;
    probe.registered = true;
    {
        std::unique_ptr<QWidget> control(createControl(name.c_str(), Json::Value(Json::objectValue), nullptr));
        if (IVelQControlBase *base = asControl(control.get()))
            probe.typeName = base->typeName();
        if (control) {
            probe.className = QString::fromLatin1(control->metaObject()->className());
            probe.qtClassName = qtClassOf(control->metaObject());
        }
    }

    // Absent keys are asked for too, so an empty node shows what the
    // control reads; the nested objects show what it reads inside them.
    const Json::Value none(Json::objectValue);
    ProbeRun empty = runProbe(name, probeDocument(name, false, none, none, false));
    std::map<std::string, KeyTable> keys = empty.keys;
    Json::Value attrFeed = none;
    Json::Value barFeed = none;
    ProbeRun full;
    // Keys read only beside others come up once those are given; a few
    // rounds reach every such chain the controls have.
    for (int round = 0; round < 6; ++round) {
        full = runProbe(name, probeDocument(name, true, attrFeed, barFeed, false));
        merge(keys, full.keys);
        // Both ways of each flag, for keys read on one side of it only (a
        // bar's "h" when it is horizontal).
        for (Json::Value *feed : {&attrFeed, &barFeed}) {
            for (const std::string &key : feed->getMemberNames()) {
                if (!(*feed)[key].isBool())
                    continue;
                (*feed)[key] = !(*feed)[key].asBool();
                merge(keys, runProbe(name, probeDocument(name, true, attrFeed, barFeed, false)).keys);
                (*feed)[key] = !(*feed)[key].asBool();
            }
        }
        const Json::Value nextAttr = feedOf(keys["attr"]);
        const Json::Value nextBar = feedOf(keys[kBarAttrPath]);
        if (nextAttr == attrFeed && nextBar == barFeed)
            break;
        attrFeed = nextAttr;
        barFeed = nextBar;
    }
    probe.slotTable = full.slotTable.empty() ? empty.slotTable : full.slotTable;

    // A scroll area reads its scroll-bar children beyond their "type".
    const KeyTable bar = keys[kBarPath];
    probe.takesScrollBars = bar.size() > 1 || (bar.size() == 1 && !bar.count("type"));
    if (probe.takesScrollBars) {
        probe.scrollBarKeys[""] = bar;
        probe.scrollBarKeys["attr"] = keys[kBarAttrPath];
        probe.scrollBarSlotTable = full.barSlotTable;
    }
    keys.erase(kBarPath);
    keys.erase(kBarAttrPath);
    // The empty node has no "attr" to read into.
    for (const char *path : {"attr", "layout"}) {
        if (keys.count(path) && keys[path].empty())
            keys.erase(path);
    }
    probe.keys = std::move(keys);

    if (confirm) {
        const Json::Value fedBar = feedOf(probe.scrollBarKeys["attr"]);
        confirmDefaults(probe.keys["attr"], [&](const Json::Value &attr) {
            return probeDocument(name, true, attr, fedBar, true);
        });
        if (probe.takesScrollBars) {
            const Json::Value fedAttr = feedOf(probe.keys["attr"]);
            confirmDefaults(probe.scrollBarKeys["attr"], [&](const Json::Value &barAttr) {
                return probeDocument(name, true, fedAttr, barAttr, true);
            });
        }
        if (probe.keys["attr"].empty())
            probe.keys.erase("attr");
    }
    return probe;
}

KeyTable probeWindowKeys()
{
    // Window keys are applied by the document loader, so the probe is a
    // document file it loads into a window.
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("window.json"));
    QFile file(path);
    if (!folder.isValid() || !file.open(QIODevice::WriteOnly) || file.write("{}") != 2)
        return KeyTable();
    file.close();
    ProbeSink sink;
    sink.watchNextDocument("");
    {
        const VelQDiagnosticsScope scope(&sink);
        auto host = newHost();
        loadLayoutFile(host.get(), path);
    }
    return sink.keys[""];
}

KeyTable probeStyleEntryKeys(int type)
{
    Json::Value styles(Json::arrayValue);
    Json::Value entry(Json::objectValue);
    entry["type"] = type;
    styles.append(entry);
    const VelQDocument document = VelQDocument::fromJson(styles);
    if (!document.root())
        return KeyTable();
    ProbeSink sink;
    sink.watch(document.root()->at(0), "");
    {
        const VelQDiagnosticsScope scope(&sink);
        VelQResourceManager registry;
        registry.loadStyles(*document.root());
    }
    return sink.keys[""];
}

KeyTable probeStyleDocumentKeys()
{
    ProbeSink sink;
    sink.watchNextDocument("");
    {
        const VelQDiagnosticsScope scope(&sink);
        VelQResourceManager registry;
        registry.loadStylesFromBytes(QByteArrayLiteral("{\"style\": []}"));
    }
    return sink.keys[""];
}

KeyTable probeFillKeys()
{
    const VelQDocument entry = VelQDocument::fromJson(Json::Value(Json::objectValue));
    if (!entry.root())
        return KeyTable();
    ProbeSink sink;
    sink.watch(entry.root(), "");
    {
        const VelQDiagnosticsScope scope(&sink);
        fillStyleFromJson(*entry.root());
    }
    return sink.keys[""];
}

} // namespace VelQLint
