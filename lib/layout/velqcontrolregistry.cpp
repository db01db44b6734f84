/*
 * Maps control type names to functions that construct widgets, and turns a document node into a
 * control by looking its type up, constructing the widget and having it read the node. Lookups see
 * just what has been registered so far, so registerBuiltinControls() has to run before documents
 * are built. The map and the preview mode are process-wide state behind accessor functions.
 */
#include "layout/velqcontrolregistry_p.h"

#include "layout/ivelqcontrolbase.h"
#include "resources/velqdiagnostics.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QWidget>

#include <map>
#include <string>

namespace VelQtLib {

namespace {

std::map<std::string, VelQControlCreator> &registry()
{
    // Built on first use, so a registration made from another file's static initialiser finds a
    // constructed map.
    static std::map<std::string, VelQControlCreator> creators;
    return creators;
}

// The path rule and the explicit switch are kept apart so that their order does not matter:
// setPreviewMode(false) followed by a matching path in registerBuiltinControls() still leaves the
// mode off.
struct PreviewMode
{
    bool fromPath = false;
    bool isExplicit = false;
    bool explicitValue = false;
};

PreviewMode &previewMode()
{
    static PreviewMode mode;
    return mode;
}

} // namespace

void registerControlType(const char *typeName, VelQControlCreator creator)
{
    // A null name cannot become a key, and a null creator would fail only later, when
    // createControl() calls it.
    if (!typeName || !creator)
        return;
    // Registering a name again replaces its earlier creator.
    registry()[typeName] = creator;
}

bool isControlTypeRegistered(const char *typeName)
{
    return typeName && registry().count(typeName) != 0;
}

QStringList registeredControlTypes()
{
    // The map is ordered already.
    QStringList names;
    for (const auto &entry : registry())
        names.append(QString::fromStdString(entry.first));
    return names;
}

QWidget *createControl(const char *typeName, const VelQNode &node, QWidget *parent)
{
    if (!typeName)
        return nullptr;
    const auto &creators = registry();
    const auto found = creators.find(typeName);
    if (found == creators.end()) {
        if (VelQDiagnosticsSink *sink = diagnosticsSink())
            sink->unknownControlType(node, typeName);
        return nullptr;
    }
    QWidget *widget = found->second();
    if (!widget)
        return nullptr;
    // The creator takes no parent, so ownership passes to the tree here; with a null `parent` it
    // stays with the caller.
    widget->setParent(parent);
    // Told before the node is read, so what the control reads is known to
    // belong to it.
    if (VelQDiagnosticsSink *sink = diagnosticsSink())
        sink->controlCreated(node, widget);
    // A control whose own configuration fails still belongs to the tree.
    if (IVelQControlBase *control = asControl(widget))
        control->loadFromNode(node);
    if (VelQDiagnosticsSink *sink = diagnosticsSink())
        sink->controlLoaded(node, widget);
    return widget;
}

QWidget *createControl(const char *typeName, const Json::Value &node, QWidget *parent)
{
    const VelQDocument document = VelQDocument::fromJson(node);
    return createControl(typeName, *document.root(), parent);
}

bool isPreviewPath(const QString &path)
{
    return path.contains(QLatin1String("VelworksQtEmulator"), Qt::CaseSensitive)
        || path.contains(QLatin1String("PanelForge"), Qt::CaseSensitive);
}

QString executablePath()
{
    // Follows the link to the real file; empty when that cannot be resolved.
    const QString fromProc = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (!fromProc.isEmpty())
        return fromProc;
    return QCoreApplication::applicationFilePath();
}

void registerBuiltinControls()
{
    registerBasicControls();
    registerViewControls();
    registerInputControls();
    registerContainerControls();

    // The path rule only ever turns the mode on.
    if (isPreviewPath(executablePath()))
        previewMode().fromPath = true;
}

bool isPreviewMode()
{
    const PreviewMode &mode = previewMode();
    return mode.isExplicit ? mode.explicitValue : mode.fromPath;
}

void setPreviewMode(bool preview)
{
    PreviewMode &mode = previewMode();
    mode.isExplicit = true;
    mode.explicitValue = preview;
}

} // namespace VelQtLib
