// The control gallery (gallery/, packed into gallery.data): every
// registered type name appears in it, and it builds with every style and
// image it names.

#include "previewprocess.h"
#include "qtwarningwatch.h"

#include "layout/ivelqcontrolbase.h"
#include "layout/velqcontrolregistry.h"
#include "layout/velqlayoutloader.h"
#include "resources/velqdiagnostics.h"
#include "resources/velqjson.h"
#include "resources/velqresourcemanager.h"
#include "velqtlib.h"
#include "window/velqwindow.h"

#include <QtTest>

#include <map>
#include <memory>

using namespace VelQtLib;

namespace {

// The layout documents looked up in the package. A document added to the gallery is not tested
// until its name is listed here.
const QStringList kDocuments = {QStringLiteral("Basic.json"), QStringLiteral("Input.json"),
                                QStringLiteral("Views.json"), QStringLiteral("Containers.json")};

// One node of a gallery document with its surroundings. The pointers lead into the documents held
// by m_roots and are valid only as long as those stay in place.
struct GalleryNode
{
    const VelQNode *node;
    const VelQNode *parent; // null for a top-level element
    QString document;
};

QString typeOf(const VelQNode &node)
{
    return QString::fromStdString(VelQJson::stringOr(node, "type"));
}

// Walks the tree depth first and appends each node before its children, passing the node down as
// their parent. Entries for which element() gives null are skipped together with whatever they
// hold.
void collect(const VelQNode &items, const VelQNode *parent, const QString &document, QVector<GalleryNode> &out)
{
    for (uint32_t i = 0; i < items.size(); ++i) {
        const VelQNode *node = VelQJson::element(items, i);
        if (!node)
            continue;
        out.append({node, parent, document});
        if (const VelQNode *children = VelQJson::arrayMember(*node, "child"))
            collect(*children, node, document, out);
    }
}

// The type name a control of this layout type reports.
QString canonicalType(const QString &type)
{
    // Builds a throwaway control and asks it for its name, so an alias and the main name of one
    // control give the same result. A type that yields no control gives an empty string.
    std::unique_ptr<QWidget> probe(createControl(type.toUtf8().constData(), Json::Value(), nullptr));
    IVelQControlBase *control = asControl(probe.get());
    return control ? control->typeName() : QString();
}

// The type each control the loader builds was read from.
class BuiltSink : public VelQDiagnosticsSink
{
public:
    QHash<QWidget *, QString> built;

    // Called by the loader while the sink is in scope. It keeps the type as the document spells
    // it, which may be an alias, so comparisons have to go through canonicalType().
    void controlLoaded(const VelQNode &node, QWidget *control) override { built.insert(control, typeOf(node)); }
};

} // namespace

class tst_VelQGallery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void everyRegisteredTypeAppears();
    void everyTypeShowsItsDisabledLook();
    void buildsWithEveryStyleAndImage();
    void previewerChecksIt();

private:
    // Owns the parsed documents that m_nodes points into. Inserting into a std::map does not move
    // the entries already there.
    std::map<QString, VelQDocument> m_roots;
    QVector<GalleryNode> m_nodes;
};

// Runs once before the tests and fills m_roots and m_nodes, which they only read. The package has
// to be loaded before its documents can be fetched.
void tst_VelQGallery::initTestCase()
{
    VelQtTest::watchQtWarnings();
    // Built as the previewer shows it, with the sample content.
    setPreviewMode(true);
    initializeLibrary();
    QVERIFY(VelQResourceManager::instance()->loadPackage(QStringLiteral(VELQ_GALLERY_PACKAGE)));
    for (const QString &name : kDocuments) {
        QByteArray bytes;
        QVERIFY2(VelQResourceManager::instance()->documentBytes(name, bytes), qPrintable(name));
        VelQDocument root;
        QVERIFY2(VelQJson::parseDocument(bytes.constData(), std::size_t(bytes.size()), root), qPrintable(name));
        m_roots[name] = std::move(root);
    }
    // Nodes are collected only after every document was moved to its final place in the map, so no
    // pointer is taken from the local that was moved from.
    for (const auto &root : m_roots) {
        const VelQNode *top = root.second.root();
        const VelQNode *elements = top ? VelQJson::arrayMember(*top, "elements") : nullptr;
        QVERIFY(elements);
        collect(*elements, nullptr, root.first, m_nodes);
    }
}

// Qt Test runs this after each test function, so a Qt warning fails the function during which it
// came up.
void tst_VelQGallery::cleanup()
{
    const QString warnings = VelQtTest::takeQtWarnings();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings));
}

void tst_VelQGallery::everyRegisteredTypeAppears()
{
    QSet<QString> types;
    for (const GalleryNode &n : qAsConst(m_nodes)) {
        const QString type = typeOf(*n.node);
        // A scroll bar is no control of its own in a document: it counts as
        // the "scrollbar" child of a scroll area, which configures its bars.
        if (type == QLatin1String("qtscrollbar")) {
            // Checked first because the next line dereferences the parent, which is null for a
            // top-level element.
            QVERIFY(n.parent);
            std::unique_ptr<QWidget> area(createControl(typeOf(*n.parent).toUtf8().constData(), Json::Value(), nullptr));
            QVERIFY2(qobject_cast<QAbstractScrollArea *>(area.get()), qPrintable(typeOf(*n.parent)));
        }
        // Types are kept as written, not made canonical: a registered alias has to appear under
        // its own spelling.
        types.insert(type);
    }
    const QStringList registered = registeredControlTypes();
    // Pins the size of the registry. Registering another type fails here until this number is
    // changed, and below until the gallery shows the type.
    QCOMPARE(registered.size(), 51);
    QStringList missing;
    for (const QString &name : registered) {
        if (!types.contains(name))
            missing << name;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not in the gallery: ") + missing.join(QLatin1String(", "))));
    // And nothing the registry does not know.
    for (const QString &type : qAsConst(types))
        QVERIFY2(registered.contains(type), qPrintable(type));
}

void tst_VelQGallery::everyTypeShowsItsDisabledLook()
{
    QSet<QString> disabled;
    for (const GalleryNode &n : qAsConst(m_nodes)) {
        bool enabled = true;
        // A node counts only when it has a readable "enable" that is false. The canonical name is
        // stored, so one disabled node covers all aliases of its control.
        if (VelQJson::readBool(*n.node, "enable", enabled) && !enabled)
            disabled.insert(canonicalType(typeOf(*n.node)));
    }
    for (const QString &name : registeredControlTypes()) {
        if (name == QLatin1String("qtscrollbar"))
            continue;
        QVERIFY2(disabled.contains(canonicalType(name)), qPrintable(name));
    }
}

void tst_VelQGallery::buildsWithEveryStyleAndImage()
{
    VelQResourceManager *resources = VelQResourceManager::instance();
    // Every style entry of every node (scroll-bar children included) names
    // a style of the package.
    for (const GalleryNode &n : qAsConst(m_nodes)) {
        const VelQNode *styles = VelQJson::arrayMember(*n.node, "style");
        for (uint32_t i = 0; styles && i < styles->size(); ++i) {
            std::string name;
            const VelQNode *entry = VelQJson::element(*styles, i);
            // A style entry is an array whose first element is the style's name, as in ["bar", 0,
            // 0]; the name is all this check needs.
            QVERIFY(entry && VelQJson::element(*entry, 0) && VelQJson::toString(*VelQJson::element(*entry, 0), name));
            const QString style = QString::fromStdString(name);
            VelQSkinStyle skin;
            VelQTextStyle text;
            // Skins and text styles are looked up separately and the entry does not say which it
            // means here, so a hit in either is enough.
            QVERIFY2(resources->findSkinStyle(style, skin) || resources->findTextStyle(style, text),
                     qPrintable(n.document + QStringLiteral(": no style ") + style));
        }
        // Every "attr" text that names an image finds it.
        if (const VelQNode *attr = VelQJson::objectMember(*n.node, "attr")) {
            for (const VelQNode &member : *attr) {
                const std::string key(member.key());
                std::string value;
                // Numbers and booleans among the attributes are passed over, since only a string
                // can name an image.
                if (!VelQJson::readString(*attr, key.c_str(), value))
                    continue;
                const QString image = QString::fromStdString(value);
                // Only strings that look like image names are looked up; captions and other texts
                // would not be found and are left alone.
                if (image.endsWith(QLatin1String(".png")) || image.startsWith(QLatin1String("IDB_")))
                    QVERIFY2(resources->findImage(image), qPrintable(n.document + QStringLiteral(": no image ") + image));
            }
        }
    }
    // And so does every image skin of the style document.
    QByteArray styleBytes;
    QVERIFY(resources->documentBytes(QStringLiteral("style.json"), styleBytes));
    VelQDocument styleRoot;
    QVERIFY(VelQJson::parseDocument(styleBytes.constData(), std::size_t(styleBytes.size()), styleRoot));
    const VelQNode *entries = styleRoot.root() ? VelQJson::arrayMember(*styleRoot.root(), "style") : nullptr;
    QVERIFY(entries);
    for (const VelQNode &entry : *entries) {
        std::string image;
        if (VelQJson::readString(entry, "img", image))
            QVERIFY2(resources->findImage(QString::fromStdString(image)), image.c_str());
    }

    // Built through the loader, every node makes a control of its type,
    // scroll-bar nodes aside.
    for (const QString &name : kDocuments) {
        // The built widgets live in this window, and the sink keeps bare pointers to them, so both
        // last for one document only.
        VelQWindow window;
        BuiltSink sink;
        bool loaded = false;
        {
            // The scope ends right after the load, so the sink records nothing that is created
            // later, such as the probes of canonicalType().
            const VelQDiagnosticsScope scope(&sink);
            loaded = loadLayoutFile(&window, name) != nullptr;
        }
        QVERIFY2(loaded, qPrintable(name));
        const QHash<QWidget *, QString> &built = sink.built;

        int expected = 0;
        for (const GalleryNode &n : qAsConst(m_nodes)) {
            if (n.document == name && typeOf(*n.node) != QLatin1String("qtscrollbar"))
                ++expected;
        }
        // m_nodes spans all documents, hence the count per document above. A smaller number here
        // means that the loader dropped a node.
        QCOMPARE(built.size(), expected);
        for (auto it = built.constBegin(); it != built.constEnd(); ++it) {
            IVelQControlBase *control = asControl(it.key());
            QVERIFY(control);
            QCOMPARE(control->typeName(), canonicalType(it.value()));
        }
        // The window keys fix its size, and every row fits inside it.
        const VelQNode &root = *m_roots.at(name).root();
        // A missing "w" or "h" reads as 0 and then has to match the window's real size too.
        QCOMPARE(window.size(), QSize(VelQJson::intOr(root, "w", 0), VelQJson::intOr(root, "h", 0)));
        int rows = 0;
        for (QWidget *control : built.keys()) {
            if (!control->objectName().startsWith(QLatin1String("row.")))
                continue;
            ++rows;
            // A row may sit inside other controls, so its corner is mapped to window coordinates
            // before it is compared with the window's rectangle.
            const QRect placed(control->mapTo(&window, QPoint(0, 0)), control->size());
            QVERIFY2(window.rect().contains(placed), qPrintable(control->objectName()));
        }
        // Without this a document with no "row." names would pass the loop above unchecked.
        QVERIFY(rows > 0);
        // Painting it says nothing either.
        window.grab();
    }
}

// Runs the previewer as a separate process on the same package: it has to end normally, write
// nothing to standard error and return 0.
void tst_VelQGallery::previewerChecksIt()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const VelQtTest::PreviewRun run =
        VelQtTest::runPreview({QStringLiteral("--check"), QStringLiteral(VELQ_GALLERY_PACKAGE)}, dir.path());
    QVERIFY(run.finished);
    QVERIFY2(run.err.isEmpty(), run.err.constData());
    QCOMPARE(run.exitCode, 0);
}

QTEST_MAIN(tst_VelQGallery)
#include "tst_velqgallery.moc"
