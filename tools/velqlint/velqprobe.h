#ifndef VELQLINT_VELQPROBE_H
#define VELQLINT_VELQPROBE_H

#include "resources/velqdiagnostics.h"

#include <QByteArray>
#include <QString>

#include <json/value.h>

#include <map>
#include <string>
#include <vector>

// What the library reads, found by loading probe documents with a
// diagnostics sink installed: the keys of each control type with their
// kinds and defaults, its "style" slot table, the keys of the window and of
// style entries. Nothing here lists keys of its own; --keys, the linter's
// "did you mean" and the layout reference all come from these probes.
namespace VelQLint {

struct KeyInfo
{
    // Whether a typed reader asked for it (then `kind` is what it reads).
    bool typed = false;
    VelQtLib::VelQJsonKind kind = VelQtLib::VelQJsonKind::Number;
    // What the reader keeps when the key is absent, if it holds a value.
    bool hasFallback = false;
    Json::Value fallback;
    // Loading with the key set to `fallback` behaves as leaving it out
    // (same properties, same pictures), so the fallback is the default.
    bool defaultConfirmed = false;
    // What the key means to an author, as declared where it is read (the
    // first reader that declares one); empty when none does.
    std::string meaning;
};

// Keys by name, for one object: "" the node itself, "attr", "layout".
using KeyTable = std::map<std::string, KeyInfo>;

struct TypeProbe
{
    bool registered = false;
    // The control's own type name (aliases share it) and its classes.
    QString typeName;
    QString className;
    QString qtClassName;
    std::map<std::string, KeyTable> keys;
    std::vector<VelQtLib::VelQStyleSlotInfo> slotTable;
    // Reads "scrollbar" children (nodes of type "qtscrollbar").
    bool takesScrollBars = false;
    // What it reads of such a child, and the child's slot table.
    std::map<std::string, KeyTable> scrollBarKeys;
    std::vector<VelQtLib::VelQStyleSlotInfo> scrollBarSlotTable;
};

// `confirmDefaults` also loads each "attr" key at its fallback to see
// whether the fallback is the default; that costs two loads a key.
TypeProbe probeType(const QString &type, bool confirmDefaults = false);

// The document keys a window reads, and the keys of style entries of
// type 1 (skin) and 2 (text).
KeyTable probeWindowKeys();
KeyTable probeStyleEntryKeys(int type);
// The keys of a style document's root.
KeyTable probeStyleDocumentKeys();
// The keys of a skin entry that make up its fill (colours, border,
// corners): what a skin paints only when it draws no image.
KeyTable probeFillKeys();

// The generated part of docs/layout-reference.md, in Markdown.
QByteArray referenceMarkdown();

} // namespace VelQLint

#endif
