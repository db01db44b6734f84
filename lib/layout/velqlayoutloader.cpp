/*
 * Turns a layout document into a tree of controls. loadLayoutFile() fetches and parses the bytes,
 * applies the root's window keys when the parent is a VelQWindow, and passes the root to
 * buildElements(), which builds and places the top-level elements one by one. DocumentBuilder
 * makes each control and recurses into its children, within a ceiling per parent and one per
 * window. A depth counter shared by all builds tells nested builds from the outermost one, whose
 * end runs the steps registered with followBuilds().
 */
#include "layout/velqlayoutloader.h"

#include "layout/ivelqcontrolbase.h"
#include "layout/velqcontrolregistry.h"
#include "resources/velqdiagnostics.h"
#include "resources/velqjson.h"
#include "resources/velqresourcemanager.h"
#include "window/velqwindow.h"

#include <QByteArray>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace VelQtLib {

namespace {

// A window no larger than a backing store can hold.
int windowSide(int size)
{
    // A "w" of -5 becomes 0, and one of 9000 becomes 8192.
    return std::clamp(size, 0, VelQWindow::MaxSide);
}

// There is no call to unregister: the QPointer turns null when the control is deleted, which marks
// the entry as dead.
struct BuildFollower
{
    QPointer<QWidget> control;
    std::function<void()> step;
};

std::vector<BuildFollower> &buildFollowers()
{
    static std::vector<BuildFollower> followers;
    return followers;
}

// Counts the OutermostBuild objects alive. A control that starts a build while it is being loaded
// raises it from 1 to 2, and only the return to 0 ends the outermost build.
int &buildDepth()
{
    static int depth = 0;
    return depth;
}

// While a step runs: a step that builds does not start the steps over.
bool &inStep()
{
    static bool running = false;
    return running;
}

// One build seen from outside: when the outermost one ends, the followers
// of the window it built into hear of it.
class OutermostBuild
{
public:
    OutermostBuild() { ++buildDepth(); }
    ~OutermostBuild()
    {
        // The decrement stands first so that it happens on each path. The root is null when the
        // build never named one or when it was deleted meanwhile, and a build made by a step stops
        // at inStep().
        if (--buildDepth() != 0 || !m_root || inStep())
            return;
        inStep() = true;
        std::vector<BuildFollower> &followers = buildFollowers();
        followers.erase(std::remove_if(followers.begin(), followers.end(),
                                       [](const BuildFollower &f) { return !f.control; }),
                        followers.end());
        // A step may build, register or delete: it runs from a copy.
        const QWidget *window = m_root->window();
        // `window` is compared below but not dereferenced, as a step may delete it.
        const std::vector<BuildFollower> now = followers;
        for (const BuildFollower &follower : now) {
            // Tested anew for each follower, since an earlier step may have deleted this control
            // or moved it to another window.
            if (follower.control && follower.control->window() == window)
                follower.step();
        }
        inStep() = false;
    }
    OutermostBuild(const OutermostBuild &) = delete;
    OutermostBuild &operator=(const OutermostBuild &) = delete;

    void setRoot(QWidget *root) { m_root = root; }

private:
    QPointer<QWidget> m_root;
};

// Each setter runs only after its key was read, so an absent key leaves that property of the
// window as it was.
void applyWindowKeys(const VelQNode &document, VelQWindow *window)
{
    int number = 0;
    bool flag = false;
    if (VelQJson::readInt(document, {"w", "the window's fixed width in pixels, held to 0 to 8,192"}, number))
        window->setFixedWidth(windowSide(number));
    if (VelQJson::readInt(document, {"h", "the window's fixed height in pixels, held to 0 to 8,192"}, number))
        window->setFixedHeight(windowSide(number));
    if (VelQJson::readBool(document, {"trans", "true: the window is translucent where no control paints"}, flag)
        && flag) {
        window->setWindowFlag(Qt::FramelessWindowHint, true);
        window->setAttribute(Qt::WA_TranslucentBackground, true);
    }
    // Applies whatever the keys say, so a window loses its system frame even without "trans". Qt
    // hides a visible window when its flags change, so it then has to be shown again.
    window->setWindowFlag(Qt::FramelessWindowHint, true);
    if (VelQJson::readBool(
            document, {"drag", "false: the caption band, the window's top 40 pixels, no longer drags it; default true"},
            flag))
        window->setDraggable(flag);
    if (VelQJson::readBool(
            document, {"resize", "true: dragging an edge or corner (a 4-pixel band) resizes the window; default false"},
            flag))
        window->setResizable(flag);
    if (VelQJson::readInt(document, {"minH", "the smallest height edge resizing leaves; default 400"}, number))
        window->setMinHeight(number);
    if (VelQJson::readInt(document, {"minW", "the smallest width edge resizing leaves; default 400"}, number))
        window->setMinWidth(number);
    if (VelQJson::readBool(
            document,
            {"onlyDragCaption", "kept by the window, changes nothing: a drag starts in the caption band either way"},
            flag))
        window->setOnlyDragCaption(flag);
}

void reportSkipped(const VelQNode *node, VelQNodeSkip reason)
{
    if (!node)
        return;
    if (VelQDiagnosticsSink *sink = diagnosticsSink())
        sink->nodeSkipped(*node, reason);
}

// Plain Qt widgets among the children are not counted. A null root gives 0, which is what a build
// without a parent needs.
int libraryControlsIn(const QWidget *root, Qt::FindChildOptions options)
{
    if (!root)
        return 0;
    int count = 0;
    for (QWidget *widget : root->findChildren<QWidget *>(QString(), options)) {
        if (asControl(widget))
            ++count;
    }
    return count;
}

// Builds nodes within the ceilings; one builder serves one load, so the
// window's budget is counted once.
class DocumentBuilder
{
public:
    // Counts the controls already in the whole window, not just those under `parent`, so documents
    // loaded one after another into a window share one budget.
    explicit DocumentBuilder(const QWidget *parent)
        : m_controlsLeft(VelQMaxControlsPerWindow
                         - (parent ? libraryControlsIn(parent->window(), Qt::FindChildrenRecursively) : 0))
    {
    }

    // Whether a parent that already has `siblings` children may get another.
    bool hasRoom(int siblings) const { return siblings < VelQMaxChildrenPerParent && m_controlsLeft > 0; }
    // Tells why `node` finds no room, once for a parent.
    void reportNoRoom(const VelQNode *node) const
    {
        reportSkipped(node, m_controlsLeft > 0 ? VelQNodeSkip::ChildCeiling : VelQNodeSkip::WindowCeiling);
    }

    // Returns null when the node yields no control, and its children are then not visited. It does
    // not test the ceilings for `node` itself: callers ask hasRoom() first.
    QWidget *build(const VelQNode &node, QWidget *parent)
    {
        std::string type;
        if (!VelQJson::readString(
                node,
                {"type",
                 "the control type or another of its names; a node without a known one is skipped with its children"},
                type)) {
            // A "type" of another kind is reported as such.
            if (diagnosticsSink() && node.isObject() && !VelQJson::has(node, "type"))
                reportSkipped(&node, VelQNodeSkip::NoType);
            return nullptr;
        }
        // Registered names are zero-terminated: a type with a zero byte
        // inside names none of them (its C string would name another type).
        if (type.find('\0') != std::string::npos)
            return nullptr;
        // Scroll bars belong to the scroll areas that create them.
        if (type == "qtscrollbar")
            return nullptr;
        QWidget *widget = createControl(type.c_str(), node, parent);
        if (!widget)
            return nullptr;
        // Taken before the children are built, so all depths draw on one count. With 3 left, a
        // control with three children takes one, its first two children take the rest, and the
        // third is reported as WindowCeiling.
        --m_controlsLeft;

        if (const VelQNode *children = VelQJson::arrayMember(
                node, {"child", "the controls inside this one, built in order once it has read its node"})) {
            int built = 0;
            const uint32_t count = children->size();
            for (uint32_t i = 0; i < count; ++i) {
                if (!hasRoom(built)) {
                    if (diagnosticsSink())
                        reportNoRoom(VelQJson::element(*children, i));
                    // Room cannot come back within this loop, because `built` only grows and the
                    // budget only shrinks.
                    break;
                }
                const VelQNode *child = VelQJson::element(*children, i);
                // A skipped child does not use up a sibling place.
                if (child && build(*child, widget))
                    ++built;
            }
        }
        // Comes after the recursion, so inner controls finish loading before the one that holds
        // them.
        if (IVelQControlBase *control = asControl(widget))
            control->finishLoad();
        return widget;
    }

private:
    int m_controlsLeft;
};

} // namespace

QWidget *loadLayoutFile(QWidget *parent, const QString &name)
{
    QByteArray bytes;
    QString source;
    // A document of no bytes is reported as missing, like one that was not found.
    if (!VelQResourceManager::instance()->documentBytes(name, bytes, &source) || bytes.isEmpty()) {
        if (VelQDiagnosticsSink *sink = diagnosticsSink())
            sink->documentMissing(VelQDocumentKind::Layout, name);
        return nullptr;
    }
    // Lives until the return, so what is read and built below is reported as part of this
    // document, and its end is reported even when parsing fails.
    const VelQDocumentReport report(VelQDocumentKind::Layout, name, source);
    VelQDocument document;
    if (!VelQJson::parseDocument(bytes.constData(), static_cast<std::size_t>(bytes.size()), document))
        return nullptr;
    // Done before the elements are built, since their placement depends on the size of the parent.
    if (VelQWindow *window = qobject_cast<VelQWindow *>(parent))
        applyWindowKeys(*document.root(), window);
    return buildElements(*document.root(), parent);
}

QWidget *buildElements(const VelQNode &document, QWidget *parent)
{
    if (!parent)
        return nullptr;
    const VelQNode *elements = VelQJson::arrayMember(
        document, {"elements", "the top-level controls, built in order in what the document is loaded into"});
    if (!elements || elements->size() == 0)
        return nullptr;

    // Declared ahead of the loop so that its destructor, which runs the followers' steps, comes
    // after the last element is placed.
    OutermostBuild build;
    build.setRoot(parent);
    DocumentBuilder builder(parent);
    // Controls from earlier loads count towards the ceiling of this parent too.
    int siblings = libraryControlsIn(parent, Qt::FindDirectChildrenOnly);
    QWidget *last = nullptr;
    bool toldNoRoom = false;
    const uint32_t count = elements->size();
    for (uint32_t i = 0; i < count; ++i) {
        const VelQNode *item = VelQJson::element(*elements, i);
        const bool hasRoom = builder.hasRoom(siblings);
        if (item && !hasRoom && !toldNoRoom && diagnosticsSink()) {
            builder.reportNoRoom(item);
            toldNoRoom = true;
        }
        if (item && hasRoom) {
            // The element is relaid out right after it is built.
            const VelQControlBase::PlacementFollows placement(parent);
            last = builder.build(*item, parent);
        } else {
            // Resets the result, so it reflects the final element: two good elements followed by
            // one of an unknown type return null.
            last = nullptr;
        }
        IVelQControlBase *control = asControl(last);
        // A widget that is not a library control stays in the parent but is neither relaid out nor
        // counted as a sibling here.
        if (!control) {
            last = nullptr;
            continue;
        }
        ++siblings;
        if (VelQControlBase *base = control->controlBase())
            base->relayout();
    }
    return last;
}

// Unlike buildElements(), it does not relay out the control it returns.
QWidget *buildNode(const VelQNode &node, QWidget *parent)
{
    OutermostBuild build;
    DocumentBuilder builder(parent);
    if (!builder.hasRoom(libraryControlsIn(parent, Qt::FindDirectChildrenOnly))) {
        if (diagnosticsSink())
            builder.reportNoRoom(&node);
        return nullptr;
    }
    QWidget *built = builder.build(node, parent);
    // Without a parent the new control itself tells which window's followers to run, so the root
    // can be set only now. If nothing was built it stays null and no step runs.
    build.setRoot(parent ? parent : built);
    return built;
}

QWidget *buildElements(const Json::Value &document, QWidget *parent)
{
    if (!parent)
        return nullptr;
    const VelQDocument tree = VelQDocument::fromJson(document);
    return buildElements(*tree.root(), parent);
}

QWidget *buildNode(const Json::Value &node, QWidget *parent)
{
    // Must outlive the build, which works on references into this tree.
    const VelQDocument tree = VelQDocument::fromJson(node);
    return buildNode(*tree.root(), parent);
}

void followBuilds(QWidget *control, std::function<void()> step)
{
    if (!control || !step)
        return;
    // Added before the test below, so a build under way runs the step when it ends. One added
    // during a step waits for the next build, because the running round uses a copy of the list.
    buildFollowers().push_back(BuildFollower{control, step});
    if (buildDepth() != 0 || inStep())
        return;
    // Keeps a build made by this step from running the followers, this one included, from inside
    // it.
    inStep() = true;
    step();
    inStep() = false;
}

} // namespace VelQtLib
