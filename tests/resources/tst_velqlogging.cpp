#include "layout/velqlayoutloader.h"
#include "resources/velqdiagnostics.h"
#include "resources/velqlogging_p.h"
#include "resources/velqresourcemanager.h"
#include "velqtlib.h"
#include "window/velqwindow.h"

#include "qtwarningwatch.h"
#include "zipbuilder.h"

#include <QtTest>

#include <algorithm>
#include <memory>

using namespace VelQtLib;
using VelQtTest::ZipBuilder;

namespace {

struct Logged
{
    QString category;
    QString message;
};

QVector<Logged> &logged()
{
    static QVector<Logged> messages;
    return messages;
}

QtMessageHandler g_previousHandler = nullptr;

void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QString category = QString::fromLatin1(context.category ? context.category : "");
    if (category.startsWith(QLatin1String("velqtlib"))) {
        // Debug messages only: a warning would be seen without opting in.
        if (type != QtDebugMsg)
            logged().append({category, QStringLiteral("not a debug message: ") + message});
        logged().append({category, message});
        return;
    }
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

QString allLogged()
{
    QStringList lines;
    for (const Logged &entry : logged())
        lines << entry.category + QStringLiteral(": ") + entry.message;
    return lines.join(QLatin1Char('\n'));
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// One fault of each class on a line of its own, so the positions below can
// be counted by hand (line:column, 1-based, columns in bytes).
const char kFaultyLayout[] = R"({
  "elements": [
    {
      "type": "qtcontainer",
      "name": "box",
      "w": "wide",
      "style": [["nope", 0, 0]],
      "child": [
        {"type": "qtbuton", "name": "btnOk"},
        {"name": "untyped"},
        {"type": "qtdatagrid", "name": "grid", "attr": {"itemHeight": 99999999}}
      ]
    }
  ]
})";

const char kFaultyStyles[] = R"({"style": [
  {"type": 3, "name": "odd"},
  {"type": 1, "name": "dup"},
  {"type": 1, "name": "dup"}
]})";

// What provokes each class of fault, given a fresh folder.
enum class Fault {
    PackageMissing,
    PackageNotAnArchive,
    PackageWithoutStyles,
    EntryDamaged,
    EntryEncrypted,
    EntryEmpty,
    EntryDuplicate,
    DocumentMissing,
    DocumentBroken,
    DocumentWithoutElements,
    UnknownType,
    WrongKind,
    Clamped,
    NodeWithoutType,
    ChildCeiling,
    UnknownSkinStyle,
    StyleDocumentBroken,
    StyleDocumentWithoutStyle,
    StyleEntryType,
    StyleEntryDuplicate,
    NoStyleDocument,
    UnknownImage,
};

} // namespace

Q_DECLARE_METATYPE(Fault)

class tst_VelQLogging : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void silentByDefault();
    void reportsEachFault_data();
    void reportsEachFault();
    void onlyEnabledCategoriesSpeak();
    void installedSinkTakesOver();
    void environmentRules_data();
    void environmentRules();
    void cleanDemoPackageSaysNothing();

private:
    void provoke(Fault fault);

    std::unique_ptr<QTemporaryDir> m_dir;
    int m_serial = 0;
};

void tst_VelQLogging::initTestCase()
{
    initializeLibrary();
    VelQtTest::watchQtWarnings();
    g_previousHandler = qInstallMessageHandler(recordMessage);
}

void tst_VelQLogging::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    logged().clear();
    QLoggingCategory::setFilterRules(QString());
}

void tst_VelQLogging::cleanup()
{
    QLoggingCategory::setFilterRules(QString());
    const QString warnings = VelQtTest::takeQtWarnings();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings));
}

void tst_VelQLogging::provoke(Fault fault)
{
    // Names differ from run to run: a lookup that misses is told once.
    const QString tag = QString::number(++m_serial);
    const QString folder = m_dir->path() + QLatin1Char('/');
    const auto loadLayout = [&](const QByteArray &text) {
        const QString path = folder + QStringLiteral("Doc%1.json").arg(tag);
        QVERIFY(writeFile(path, text));
        VelQWindow host;
        loadLayoutFile(&host, path);
    };
    const auto loadPackage = [&](const ZipBuilder &zip) {
        const QString path = folder + QStringLiteral("pkg%1.data").arg(tag);
        QVERIFY(zip.write(path));
        VelQResourceManager manager;
        manager.loadPackage(path);
    };
    const QByteArray styleDocument(R"({"style": []})");

    switch (fault) {
    case Fault::PackageMissing: {
        VelQResourceManager manager;
        manager.loadPackage(folder + QStringLiteral("none%1.data").arg(tag));
        break;
    }
    case Fault::PackageNotAnArchive: {
        const QString path = folder + QStringLiteral("text%1.data").arg(tag);
        QVERIFY(writeFile(path, "this is no archive"));
        VelQResourceManager manager;
        manager.loadPackage(path);
        break;
    }
    case Fault::PackageWithoutStyles:
        loadPackage(ZipBuilder().addFile("a.json", "{}"));
        break;
    case Fault::EntryDamaged: {
        const QByteArray damaged("bytes-to-be-damaged-0123456789");
        ZipBuilder zip;
        zip.addFile("style.json", styleDocument).addFile("bad.txt", damaged, false);
        const QString path = folder + QStringLiteral("pkg%1.data").arg(tag);
        QVERIFY(zip.write(path));
        QVERIFY(VelQtTest::corruptEntryData(path, damaged));
        VelQResourceManager manager;
        manager.loadPackage(path);
        break;
    }
    case Fault::EntryEncrypted:
        loadPackage(ZipBuilder().addFile("style.json", styleDocument).addEncrypted("secret.txt", "hidden"));
        break;
    case Fault::EntryEmpty:
        loadPackage(ZipBuilder().addFile("style.json", styleDocument).addFile("empty.txt", QByteArray()).addDirectory("dir/"));
        break;
    case Fault::EntryDuplicate:
        loadPackage(ZipBuilder().addFile("style.json", styleDocument).addFile("a.json", "{}").addFile("A.JSON", "{}"));
        break;
    case Fault::DocumentMissing: {
        VelQWindow host;
        loadLayoutFile(&host, folder + QStringLiteral("Nowhere%1.json").arg(tag));
        break;
    }
    case Fault::DocumentBroken:
        loadLayout("{\n  \"elements\": [\n    {\"type\": \"qtbutton\",, }\n  ]\n}");
        break;
    case Fault::DocumentWithoutElements:
        loadLayout("{\"w\": 100}");
        break;
    case Fault::UnknownType:
    case Fault::WrongKind:
    case Fault::Clamped:
    case Fault::NodeWithoutType:
    case Fault::UnknownSkinStyle:
        loadLayout(kFaultyLayout);
        break;
    case Fault::ChildCeiling: {
        QByteArray text = "{\"elements\": [{\"type\": \"qtcontainer\", \"name\": \"crowd\", \"child\": [";
        for (int i = 0; i <= VelQMaxChildrenPerParent; ++i)
            text += QByteArray(i ? "," : "") + "\n{\"type\": \"qtcontainer\", \"name\": \"c" + QByteArray::number(i) + "\"}";
        loadLayout(text + "]}]}");
        break;
    }
    case Fault::StyleDocumentBroken:
        VelQResourceManager().loadStylesFromBytes("{\"style\": [\n  {\"type\": 1,, }\n]}");
        break;
    case Fault::StyleDocumentWithoutStyle: {
        const QString path = folder + QStringLiteral("styles%1.json").arg(tag);
        QVERIFY(writeFile(path, "{\"styles\": []}"));
        VelQResourceManager().loadStylesFromFile(path);
        break;
    }
    case Fault::StyleEntryType:
    case Fault::StyleEntryDuplicate:
        VelQResourceManager().loadStylesFromBytes(kFaultyStyles);
        break;
    case Fault::NoStyleDocument: {
        // Plain-files mode in a folder without style.json.
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_dir->path()));
        VelQResourceManager().loadPackage(QStringLiteral("none%1.data").arg(tag));
        QDir::setCurrent(previous);
        break;
    }
    case Fault::UnknownImage:
        VelQResourceManager().findImage(QStringLiteral("images/nope%1.png").arg(tag));
        break;
    }
}

void tst_VelQLogging::silentByDefault()
{
    if (qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
        QSKIP("QT_LOGGING_RULES is set for the whole test");
    QVERIFY(!lcVelQPackage().isDebugEnabled());
    QVERIFY(!lcVelQLayout().isDebugEnabled());
    QVERIFY(!lcVelQStyles().isDebugEnabled());
    QVERIFY(!lcVelQImages().isDebugEnabled());
    // Nothing listens, so the readers skip every report.
    QVERIFY(!diagnosticsSink());
    for (int fault = int(Fault::PackageMissing); fault <= int(Fault::UnknownImage); ++fault)
        provoke(Fault(fault));
    QVERIFY2(logged().isEmpty(), qPrintable(allLogged()));
}

void tst_VelQLogging::reportsEachFault_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("category");
    // All of them in one message of that category.
    QTest::addColumn<QStringList>("parts");

    const QString package = QStringLiteral("velqtlib.package");
    const QString layout = QStringLiteral("velqtlib.layout");
    const QString styles = QStringLiteral("velqtlib.styles");

    QTest::newRow("package missing") << Fault::PackageMissing << package
                                     << QStringList{"none", ".data: no package", "read as plain files"};
    QTest::newRow("package not an archive") << Fault::PackageNotAnArchive << package
                                            << QStringList{".data: not a ZIP archive"};
    QTest::newRow("package without style.json") << Fault::PackageWithoutStyles << package
                                                << QStringList{".data: the package has no style.json"};
    QTest::newRow("entry damaged") << Fault::EntryDamaged << package
                                   << QStringList{"entry \"bad.txt\" is left out", "damaged"};
    QTest::newRow("entry encrypted") << Fault::EntryEncrypted << package
                                     << QStringList{"entry \"secret.txt\" is left out", "encrypted"};
    QTest::newRow("entry empty") << Fault::EntryEmpty << package
                                 << QStringList{"entry \"empty.txt\" is left out: it is empty"};
    QTest::newRow("entry of a name already there")
        << Fault::EntryDuplicate << package << QStringList{"entry \"A.JSON\" is left out", "same name"};

    QTest::newRow("document missing") << Fault::DocumentMissing << layout
                                      << QStringList{"Nowhere", ".json: no such document"};
    QTest::newRow("document that does not parse")
        << Fault::DocumentBroken << layout << QStringList{".json:3:25: the document does not parse", "nothing of it"};
    QTest::newRow("document without elements") << Fault::DocumentWithoutElements << layout
                                               << QStringList{".json: the document has no \"elements\""};
    QTest::newRow("unknown type") << Fault::UnknownType << layout
                                  << QStringList{".json:9:18: unknown control type \"qtbuton\" (node \"btnOk\")"};
    QTest::newRow("wrong kind") << Fault::WrongKind << layout
                                << QStringList{".json:6:12: in qtcontainer \"box\", \"w\" is a string, but a number "
                                               "is read; the value is ignored"};
    QTest::newRow("out of range") << Fault::Clamped << layout
                                  << QStringList{".json:11:71: in qtdatagrid \"grid\", \"attr.itemHeight\" is "
                                                 "99999999, outside 0..16777215"};
    QTest::newRow("node without type") << Fault::NodeWithoutType << layout
                                       << QStringList{".json:10:9: node \"untyped\" has no \"type\""};
    QTest::newRow("children beyond the ceiling")
        << Fault::ChildCeiling << layout
        << QStringList{"qtcontainer \"c1024\" and its later siblings are not built", "at most 1024 children"};

    QTest::newRow("unknown skin style") << Fault::UnknownSkinStyle << styles
                                        << QStringList{".json:7:18: in qtcontainer \"box\", no skin style \"nope\""};
    QTest::newRow("style document that does not parse")
        << Fault::StyleDocumentBroken << styles
        << QStringList{"(style bytes):2:14: the style document does not parse", "none of its styles"};
    QTest::newRow("style document without style") << Fault::StyleDocumentWithoutStyle << styles
                                                  << QStringList{".json: the style document has no \"style\""};
    QTest::newRow("style entry of an unknown type")
        << Fault::StyleEntryType << styles
        << QStringList{"(style bytes):2:12: style entry \"odd\" has the type 3", "ignored"};
    QTest::newRow("style defined twice") << Fault::StyleEntryDuplicate << styles
                                         << QStringList{"(style bytes):4:23: style \"dup\" is defined again"};
    QTest::newRow("no style document") << Fault::NoStyleDocument << styles
                                       << QStringList{"style.json: no style document"};

    QTest::newRow("unknown image") << Fault::UnknownImage << QStringLiteral("velqtlib.images")
                                   << QStringList{"no image \"images/nope", "\"images/images/nope"};
}

void tst_VelQLogging::reportsEachFault()
{
    QFETCH(Fault, fault);
    QFETCH(QString, category);
    QFETCH(QStringList, parts);

    QLoggingCategory::setFilterRules(QStringLiteral("velqtlib.*=true"));
    provoke(fault);
    const auto hasAllParts = [&parts](const Logged &entry) {
        for (const QString &part : parts) {
            if (!entry.message.contains(part))
                return false;
        }
        return true;
    };
    const bool found = std::any_of(logged().cbegin(), logged().cend(), [&](const Logged &entry) {
        return entry.category == category && hasAllParts(entry);
    });
    QVERIFY2(found, qPrintable(allLogged()));
    for (const Logged &entry : logged())
        QVERIFY2(!entry.message.startsWith(QLatin1String("not a debug message")), qPrintable(entry.message));
}

void tst_VelQLogging::onlyEnabledCategoriesSpeak()
{
    QLoggingCategory::setFilterRules(QStringLiteral("velqtlib.images=true"));
    provoke(Fault::UnknownType);
    provoke(Fault::PackageMissing);
    QVERIFY2(logged().isEmpty(), qPrintable(allLogged()));
    provoke(Fault::UnknownImage);
    QCOMPARE(logged().size(), 1);
    QCOMPARE(logged().first().category, QStringLiteral("velqtlib.images"));
}

void tst_VelQLogging::installedSinkTakesOver()
{
    class TypeCounter : public VelQDiagnosticsSink
    {
    public:
        void unknownControlType(const VelQNode &, const char *) override { ++unknownTypes; }
        int unknownTypes = 0;
    } counter;

    QLoggingCategory::setFilterRules(QStringLiteral("velqtlib.*=true"));
    {
        const VelQDiagnosticsScope scope(&counter);
        QCOMPARE(diagnosticsSink(), &counter);
        provoke(Fault::UnknownType);
    }
    QCOMPARE(counter.unknownTypes, 1);
    QVERIFY2(logged().isEmpty(), qPrintable(allLogged()));
    // Removed again, the logging sink speaks.
    QVERIFY(diagnosticsSink());
    provoke(Fault::UnknownType);
    QVERIFY(!logged().isEmpty());
}

void tst_VelQLogging::environmentRules_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<bool>("reported");

    QTest::newRow("unset") << QString() << false;
    QTest::newRow("all of the library") << QStringLiteral("velqtlib.*=true") << true;
    QTest::newRow("its debug messages") << QStringLiteral("velqtlib.layout.debug=true") << true;
    QTest::newRow("another category") << QStringLiteral("velqtlib.images=true") << false;
    QTest::newRow("switched off") << QStringLiteral("velqtlib.*=false") << false;
}

void tst_VelQLogging::environmentRules()
{
    QFETCH(QString, rules);
    QFETCH(bool, reported);

    // The rules of the environment are read once, when the process starts.
    const QString document = m_dir->filePath(QStringLiteral("Typo.json"));
    QVERIFY(writeFile(document, R"({"elements": [{"type": "qtbuton", "name": "btnOk"}]})"));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_LOGGING_RULES"));
    if (!rules.isNull())
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), rules);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--load"), document});
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitCode(), 0);
    const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
    const QString expected = QStringLiteral("velqtlib.layout: %1:1:24: unknown control type \"qtbuton\"").arg(document);
    QVERIFY2(errors.contains(expected) == reported, qPrintable(errors));
    QVERIFY2(errors.contains(QLatin1String("velqtlib")) == reported, qPrintable(errors));
}

void tst_VelQLogging::cleanDemoPackageSaysNothing()
{
    // The demo's package is linted clean: the logging finds nothing either.
    QLoggingCategory::setFilterRules(QStringLiteral("velqtlib.*=true"));
    VelQResourceManager manager;
    QVERIFY(manager.loadPackage(QStringLiteral(VELQ_PACKAGE_FILE)));
    QVERIFY2(logged().isEmpty(), qPrintable(allLogged()));
}

// "--load <document>": loads one layout document and ends, for
// environmentRules().
int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--load") == 0) {
        QApplication app(argc, argv);
        initializeLibrary();
        VelQWindow host;
        loadLayoutFile(&host, QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    QApplication app(argc, argv);
    tst_VelQLogging test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_velqlogging.moc"
