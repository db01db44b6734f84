/*
 * Exercises how VelQResourceManager reads zip packages and style documents, and how it behaves
 * when they are damaged, missing or replaced. A typical test describes an archive with ZipBuilder,
 * writes it into a temporary directory made anew by init(), loads it into a local manager and then
 * asks for entries, skins, texts or images by name. Functions ending in _data fill the table of
 * rows that the function of the same name runs through. Loading has two separate outcomes that the
 * tests keep apart: which entries are held, and whether a style document was found, so loadPackage
 * can return false while entries are available.
 */
#include "resources/velqdiagnostics.h"
#include "resources/velqresourcemanager.h"
#include "resources/velqzipreader_p.h"

#include "blockingpaths.h"
#include "zipbuilder.h"

#include <QTextCodec>
#include <QtTest>

#include <thread>
#include <vector>

#include <cstdio>

using namespace VelQtLib;
using VelQtTest::ZipBuilder;

namespace {

// Defines the one skin "btn", so hasSkin(manager, "btn") tells whether this document was read.
// Entries of type 1 are found by findSkinStyle; those of type 2, used further down, by
// findTextStyle.
const QByteArray kStyleDoc = R"({"style": [{"type": 1, "name": "btn"}]})";

// The entry's bytes, or a null array when the package does not hold it.
QByteArray entryBytes(const VelQResourceManager &manager, const QString &name)
{
    // packageData reports a miss by returning false, which becomes a null array here. Empty
    // entries are not held at all, so isNull() is enough for callers to tell a miss from a hit.
    const char *data = nullptr;
    uint32_t size = 0;
    if (!manager.packageData(name, data, size))
        return QByteArray();
    // This constructor copies the bytes, so the result stays valid after the manager is cleared or
    // loads another package.
    return QByteArray(data, static_cast<int>(size));
}

// The style itself is discarded; tests that care about its values call findSkinStyle themselves.
bool hasSkin(const VelQResourceManager &manager, const QString &name)
{
    VelQSkinStyle out;
    return manager.findSkinStyle(name, out);
}

} // namespace

// Qt Test runs the private slots in the order of declaration and pairs a slot with its table
// through the _data suffix. Renaming a test without its _data function leaves QFETCH without data.
class tst_VelQPackage : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this by its name before each test function, and again for each row of a table,
    // so rows do not see each other's files.
    void init();

    void instanceIsShared();

    void unreadableFile_data();
    void unreadableFile();
    void truncatedArchive_data();
    void truncatedArchive();
    void damagedEntryIsLeftOut();
    void encryptedEntryIsLeftOut();
    void entriesKeepTheirBytes();
    void emptyAndDirectoryEntriesAreAbsent();
    void firstOfEqualKeysWins_data();
    void firstOfEqualKeysWins();
    void largePackageReadOnSeveralThreads();
    void cleanEntryName_data();
    void cleanEntryName();
    void storedNamesAreCleaned();
    void keysLowerCaseAsciiOnly();
    void lookupIgnoresCaseAndSeparator_data();
    void lookupIgnoresCaseAndSeparator();
    void storedBackslashIsUnreachable();
    void styleDocument_data();
    void styleDocument();
    void styleDocumentWithoutStyleEntry();
    void secondPackageReplacesTheFirst_data();
    void secondPackageReplacesTheFirst();
    void documentBytesFallsBackToDisk();
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();
    void latin1PackagePath();
    void clearLetsAChangedPackageLoad();
    void packagePathInTheFileSystemEncoding_data();
    void packagePathInTheFileSystemEncoding();

    void styleDocumentBesidePlainFiles_data();
    void styleDocumentBesidePlainFiles();
    void stylesFromFileAndBytes_data();
    void stylesFromFileAndBytes();
    void laterStyleDocumentsReplaceEarlierOnes();

private:
    // Writes the archive to a fixed name in m_dir and returns the full path.
    QString writePackage(const ZipBuilder &zip);

    // Owns the directory of the running test. QTemporaryDir removes the directory with its
    // contents when destroyed, which happens at the next init() or with the test object.
    QScopedPointer<QTemporaryDir> m_dir;
};

void tst_VelQPackage::init()
{
    // The new directory is created before reset() destroys the old one.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

// The file name is the same on each call, so a test that needs two packages side by side has to
// write the second under a path of its own.
QString tst_VelQPackage::writePackage(const ZipBuilder &zip)
{
    const QString path = m_dir->filePath(QStringLiteral("package.data"));
    // QVERIFY cannot be used here: on failure it expands to a plain return, which a function
    // returning QString does not allow. qFatal ends the run instead of letting a test go on
    // without its package.
    if (!zip.write(path))
        qFatal("cannot write the test package");
    return path;
}

void tst_VelQPackage::instanceIsShared()
{
    // Concurrent first calls must all see the one object.
    std::vector<VelQResourceManager *> seen(8, nullptr);
    // The vector already has its final size, and each thread writes a different element, so the
    // writes need no lock. The index is captured by value because the loop changes it while the
    // threads run.
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = VelQResourceManager::instance(); });
    // Joining makes the threads' writes visible here and has to come before the first read of the
    // vector.
    for (std::thread &t : threads)
        t.join();
    QVERIFY(seen.front());
    for (VelQResourceManager *m : seen)
        QCOMPARE(m, seen.front());
    // A later call from the main thread has to give the same object too.
    QCOMPARE(VelQResourceManager::instance(), seen.front());
}

void tst_VelQPackage::unreadableFile_data()
{
    // The content column has no effect on a row where create is false.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("create");

    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("empty file") << QByteArray() << true;
    QTest::newRow("text") << QByteArray("this is not an archive") << true;
    // These four bytes are the signature of a zip local file header, so a check of the first bytes
    // alone would accept the file although no central directory follows.
    QTest::newRow("zip magic only") << QByteArray("PK\x03\x04garbage") << true;
}

void tst_VelQPackage::unreadableFile()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, create);

    const QString path = m_dir->filePath(QStringLiteral("package.data"));
    // The file is closed, and its buffer flushed, when the QFile leaves this block; the manager
    // reads it only after that.
    if (create) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    VelQResourceManager manager;
    QVERIFY(!manager.loadPackage(path));
    // A failed load must not leave entries behind in a fresh manager.
    QCOMPARE(manager.packageEntryCount(), 0);
}

void tst_VelQPackage::truncatedArchive_data()
{
    // The number of bytes to cut off the end; a negative value means half of the file.
    QTest::addColumn<qint64>("cut");
    QTest::newRow("last byte") << qint64(1);
    // In an archive without a comment the end record takes 22 bytes, so cutting 60 removes it and
    // the last 38 bytes before it.
    QTest::newRow("central directory") << qint64(60);
    QTest::newRow("half") << qint64(-1);
}

void tst_VelQPackage::truncatedArchive()
{
    QFETCH(qint64, cut);
    ZipBuilder zip;
    zip.addFile("style.json", kStyleDoc).addFile("a.txt", QByteArray(4000, 'a'));
    const QString path = writePackage(zip);
    const qint64 size = QFileInfo(path).size();
    // For an archive of 1000 bytes the three rows leave 999, 940 and 500 bytes.
    QVERIFY(VelQtTest::truncateFile(path, cut < 0 ? size / 2 : size - cut));

    VelQResourceManager manager;
    QVERIFY(!manager.loadPackage(path));
    QCOMPARE(manager.packageEntryCount(), 0);
    // The bytes of style.json come first in the archive and may well survive the cut, but nothing
    // may be salvaged from a package that fails to open.
    QVERIFY(!hasSkin(manager, QStringLiteral("btn")));
}

void tst_VelQPackage::damagedEntryIsLeftOut()
{
    const QByteArray damaged("contents-that-will-be-damaged-0123456789");
    ZipBuilder zip;
    // Passing false stores bad.txt uncompressed, so its text stands in the archive as written and
    // corruptEntryData can be given that text to look for.
    zip.addFile("style.json", kStyleDoc)
        .addFile("bad.txt", damaged, false)
        .addFile("good.txt", "fine");
    const QString path = writePackage(zip);
    QVERIFY(VelQtTest::corruptEntryData(path, damaged));

    VelQResourceManager manager;
    // One damaged entry does not make the package fail: it is dropped and the rest is loaded.
    QVERIFY(manager.loadPackage(path));
    QVERIFY(entryBytes(manager, QStringLiteral("bad.txt")).isNull());
    QCOMPARE(entryBytes(manager, QStringLiteral("good.txt")), QByteArray("fine"));
    QVERIFY(hasSkin(manager, QStringLiteral("btn")));
    // style.json and good.txt; the damaged entry is not counted either.
    QCOMPARE(manager.packageEntryCount(), 2);
}

void tst_VelQPackage::encryptedEntryIsLeftOut()
{
    ZipBuilder zip;
    // The encrypted entry comes first, so the test also shows that reading goes on past it.
    zip.addEncrypted("secret.txt", "hidden content")
        .addFile("style.json", kStyleDoc)
        .addFile("open.txt", "visible");
    const QString path = writePackage(zip);

    VelQResourceManager manager;
    QVERIFY(manager.loadPackage(path));
    QVERIFY(entryBytes(manager, QStringLiteral("secret.txt")).isNull());
    QCOMPARE(entryBytes(manager, QStringLiteral("open.txt")), QByteArray("visible"));
    // open.txt and style.json.
    QCOMPARE(manager.packageEntryCount(), 2);
}

void tst_VelQPackage::entriesKeepTheirBytes()
{
    // The pattern holds zero bytes (i = 0) as well as bytes above 0x7F (i = 1 gives 989, whose low
    // byte is DD), so treating the data as text would show. The largest product, 199999 * 7919, is
    // 1583792081 and still fits in an int.
    QByteArray binary;
    for (int i = 0; i < 200000; ++i)
        binary += static_cast<char>((i * 7919) >> 3);
    ZipBuilder zip;
    zip.addFile("deflated.bin", binary, true).addFile("stored.bin", binary, false).addFile("one", "x");
    VelQResourceManager manager;
    // False here speaks of the styles, not the entries, which are checked below. A style.json in
    // the working directory would also be taken, so this and similar checks need a working
    // directory without one.
    QVERIFY(!manager.loadPackage(writePackage(zip))); // no style.json

    QCOMPARE(entryBytes(manager, QStringLiteral("deflated.bin")), binary);
    QCOMPARE(entryBytes(manager, QStringLiteral("stored.bin")), binary);
    // One byte is the shortest content that is held; an empty entry would be absent.
    const VelQPackageEntry *one = manager.findPackageEntry("one");
    QVERIFY(one);
    QCOMPARE(one->size, 1);
    QCOMPARE(one->data[0], 'x');
}

void tst_VelQPackage::emptyAndDirectoryEntriesAreAbsent()
{
    ZipBuilder zip;
    zip.addFile("empty.txt", QByteArray())
        .addDirectory("dir/")
        .addFile("dir/file.txt", "in dir");
    VelQResourceManager manager;
    // The result is not checked because the archive has no style document; the entries are what
    // matters here.
    manager.loadPackage(writePackage(zip));

    // Only dir/file.txt counts, as neither a directory nor an empty file gets an entry.
    QCOMPARE(manager.packageEntryCount(), 1);
    QVERIFY(entryBytes(manager, QStringLiteral("empty.txt")).isNull());
    // The directory is asked for with and without its slash, since either form could have ended up
    // as a key.
    QVERIFY(entryBytes(manager, QStringLiteral("dir/")).isNull());
    QVERIFY(entryBytes(manager, QStringLiteral("dir")).isNull());
    QCOMPARE(entryBytes(manager, QStringLiteral("dir/file.txt")), QByteArray("in dir"));
}

void tst_VelQPackage::firstOfEqualKeysWins_data()
{
    // Both names lead to the key a.json, which is the stored name after cleaning and lower-casing.
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");

    QTest::newRow("lower then upper") << QByteArray("a.json") << QByteArray("A.JSON");
    QTest::newRow("upper then lower") << QByteArray("A.JSON") << QByteArray("a.json");
    // x/../a.json is cleaned to a.json, and /A.json to A.json, which lower-casing makes equal to
    // the first.
    QTest::newRow("cleaned to the same key") << QByteArray("x/../a.json") << QByteArray("/A.json");
}

void tst_VelQPackage::firstOfEqualKeysWins()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    ZipBuilder zip;
    zip.addFile(first, "first").addFile(second, "second");
    VelQResourceManager manager;
    manager.loadPackage(writePackage(zip));

    // The second entry is dropped rather than replacing the first or being held beside it.
    QCOMPARE(manager.packageEntryCount(), 1);
    QCOMPARE(entryBytes(manager, QStringLiteral("a.json")), QByteArray("first"));
    QCOMPARE(entryBytes(manager, QStringLiteral("A.JSON")), QByteArray("first"));
}

// Megabytes of entries are inflated on several threads; what the package
// holds must not depend on it: every entry whole, and for equal keys the
// first entry that extracts, also when it lies behind damaged ones.
void tst_VelQPackage::largePackageReadOnSeveralThreads()
{
    // Kept to compare with what the manager returns after the load.
    QVector<QByteArray> contents;
    ZipBuilder zip;
    zip.addFile("style.json", kStyleDoc);
    for (int i = 0; i < 48; ++i) {
        // The sizes run from 262144 to 309003 bytes, about 13.7 million in all. Leaving the array
        // uninitialized is fine because the loop below writes each byte.
        QByteArray bytes(256 * 1024 + i * 997, Qt::Uninitialized);
        // The seed depends on i, so the parts differ in content and a mix-up between entries would
        // be noticed.
        quint32 state = 2166136261u ^ quint32(i);
        for (char &c : bytes) {
            state = state * 1664525u + 1013904223u;
            // The literal has 22 characters, so the remainder never picks its terminating zero.
            // The top byte of the state is used because the low bits of such a generator repeat
            // after short periods.
            c = char("abcdefgh ,.\n0123456789"[(state >> 24) % 22]);
        }
        contents.append(bytes);
        // Every third part, beginning with part 0, is stored, the others are compressed: 16 and 32
        // of the 48.
        zip.addFile("data/part" + QByteArray::number(i) + ".txt", bytes, i % 3 != 0);
    }
    // The damaged texts all differ, so corruptEntryData can pick out one entry by its content.
    const QByteArray damagedOnce("first copy, damaged: 7f3a9c-once");
    const QByteArray damagedTwice1("first copy, damaged: 51d2e0-twice");
    const QByteArray damagedTwice2("second copy, damaged: 88b1c4-twice");
    // Last in the archive, first by name.
    const QByteArray damagedLast("only copy, damaged: 3e07aa-last");
    // style.json has index 0 and the parts have 1 to 48, so these seven entries take 49 to 55, the
    // numbers expected in the list of skips below. Inserting an entry anywhere before them shifts
    // those numbers.
    zip.addFile("once.txt", damagedOnce, false)
        .addFile("ONCE.TXT", "once: the second copy")
        .addFile("twice.txt", damagedTwice1, false)
        .addFile("Twice.txt", damagedTwice2, false)
        .addFile("TWICE.TXT", "twice: the third copy")
        .addFile("TWICE.txt", "twice: never read")
        .addFile("a-last.txt", damagedLast, false);
    const QString path = writePackage(zip);
    for (const QByteArray &damaged : {damagedOnce, damagedTwice1, damagedTwice2, damagedLast})
        QVERIFY(VelQtTest::corruptEntryData(path, damaged));

    // What is left out is told in archive order, each entry once, whichever
    // thread tried it.
    struct Skips : VelQDiagnosticsSink
    {
        // One line for each skipped entry: index, name and reason, built in the same form as by
        // the skip lambda below so that the lists can be compared directly.
        QStringList told;
        void packageEntrySkipped(const QString &, qint64 index, const std::string &name,
                                 VelQEntrySkip reason) override
        {
            told << QStringLiteral("%1 %2 %3").arg(index).arg(QString::fromStdString(name)).arg(int(reason));
        }
    } skips;
    VelQResourceManager manager;
    {
        // The sink is attached for as long as this scope object lives, hence the extra block
        // around the load. skips is declared outside it and so outlives the scope.
        const VelQDiagnosticsScope scope(&skips);
        QVERIFY(manager.loadPackage(path));
    }
    const auto skip = [](int index, const char *name, VelQEntrySkip reason) {
        return QStringLiteral("%1 %2 %3").arg(index).arg(QLatin1String(name)).arg(int(reason));
    };
    // Index 52 is told as damaged, not as a duplicate, because the copy at 51 failed and left the
    // key free. Index 53 then extracts and takes the key, which makes 54 a duplicate. Indexes 50
    // and 53 are missing from the list because they are held. Names are told with the case they
    // were stored in.
    QCOMPARE(skips.told, QStringList({skip(49, "once.txt", VelQEntrySkip::Damaged),
                                      skip(51, "twice.txt", VelQEntrySkip::Damaged),
                                      skip(52, "Twice.txt", VelQEntrySkip::Damaged),
                                      skip(54, "TWICE.txt", VelQEntrySkip::DuplicateName),
                                      skip(55, "a-last.txt", VelQEntrySkip::Damaged)}));
    // style.json, the 48 parts, and one entry each for once.txt and twice.txt make 51, which is
    // also the 56 entries written less the 5 skipped.
    QCOMPARE(manager.packageEntryCount(), 1 + contents.size() + 2);
    for (int i = 0; i < contents.size(); ++i)
        QCOMPARE(entryBytes(manager, QStringLiteral("data/part%1.txt").arg(i)), contents.at(i));
    QCOMPARE(entryBytes(manager, QStringLiteral("once.txt")), QByteArray("once: the second copy"));
    QCOMPARE(entryBytes(manager, QStringLiteral("twice.txt")), QByteArray("twice: the third copy"));
    QVERIFY(hasSkin(manager, QStringLiteral("btn")));
}

void tst_VelQPackage::cleanEntryName_data()
{
    // Names as they stand in the archive, beside what cleanEntryName must make of them. In these
    // literals a doubled backslash is a single one in the name.
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("cleaned");

    QTest::newRow("plain") << QByteArray("dir/sub/file.txt") << QByteArray("dir/sub/file.txt");
    // A drive prefix is recognised by the colon in second place, whatever character stands before
    // it. A colon in third place, as in ab:c.txt, is left alone.
    QTest::newRow("drive prefix") << QByteArray("C:file.txt") << QByteArray("file.txt");
    QTest::newRow("any drive character") << QByteArray("::file.txt") << QByteArray("file.txt");
    QTest::newRow("colon further in") << QByteArray("ab:c.txt") << QByteArray("ab:c.txt");
    QTest::newRow("leading slash") << QByteArray("/style.json") << QByteArray("style.json");
    // Leading separators go, however many there are, but the backslash inside the name stays and
    // is not turned into a slash.
    QTest::newRow("leading backslashes") << QByteArray("\\\\server\\x") << QByteArray("server\\x");
    // Stripping in a single pass would not do: removing the slash uncovers C:, and removing that
    // uncovers another slash.
    QTest::newRow("separator then drive") << QByteArray("/C:/x") << QByteArray("x");
    QTest::newRow("backslash both sides") << QByteArray("a\\..\\b") << QByteArray("b");
    QTest::newRow("backslash then slash") << QByteArray("a\\../b") << QByteArray("b");
    QTest::newRow("slash both sides") << QByteArray("a/../b") << QByteArray("b");
    QTest::newRow("slash then backslash") << QByteArray("a/..\\b") << QByteArray("b");
    // Cutting at the first step leaves b/../c, which still holds one, so the cut has to be
    // repeated until c remains.
    QTest::newRow("cut at the first occurrence") << QByteArray("a/../b/../c") << QByteArray("c");
    // "\../" is tried before "/..\", so the cut leaves "..\y" and no step
    // with a separator on both sides remains.
    QTest::newRow("forms in order") << QByteArray("x\\../..\\y") << QByteArray("..\\y");
    QTest::newRow("drive, separator and step") << QByteArray("C:\\dir\\..\\file.txt") << QByteArray("file.txt");
    // The step has to go first here: it uncovers D:/img.png, from which the drive and then the
    // slash are stripped.
    QTest::newRow("drive after step") << QByteArray("a/../D:/img.png") << QByteArray("img.png");
    // A step needs a separator on both sides to be cut, so one at the very start of the name is
    // kept.
    QTest::newRow("leading step without separator") << QByteArray("../x") << QByteArray("../x");
    QTest::newRow("dots in a name") << QByteArray("a/..b/c..") << QByteArray("a/..b/c..");
    // A name can be cleaned away entirely. The comparison in the test treats a null and an empty
    // QByteArray as equal.
    QTest::newRow("only separators") << QByteArray("///") << QByteArray();
}

void tst_VelQPackage::cleanEntryName()
{
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, cleaned);
    // Calls the cleaning function directly, without an archive; storedNamesAreCleaned checks that
    // loading applies it.
    QCOMPARE(QByteArray::fromStdString(VelQZipReader::cleanEntryName(stored.toStdString())), cleaned);
}

void tst_VelQPackage::storedNamesAreCleaned()
{
    ZipBuilder zip;
    // Cutting the step also removes C: and pkg, which leaves the key last.txt.
    zip.addFile("C:\\pkg\\..\\last.txt", "drive")
        .addFile("/lead.txt", "lead")
        .addFile("up/../layouts/main.json", "step");
    VelQResourceManager manager;
    manager.loadPackage(writePackage(zip));

    QCOMPARE(manager.packageEntryCount(), 3);
    QCOMPARE(entryBytes(manager, QStringLiteral("last.txt")), QByteArray("drive"));
    QCOMPARE(entryBytes(manager, QStringLiteral("lead.txt")), QByteArray("lead"));
    QCOMPARE(entryBytes(manager, QStringLiteral("layouts/main.json")), QByteArray("step"));
    // Cleaning applies to stored names, not to queries, so asking with the leading slash that the
    // archive had finds nothing.
    QVERIFY(entryBytes(manager, QStringLiteral("/lead.txt")).isNull());
}

void tst_VelQPackage::keysLowerCaseAsciiOnly()
{
    // GBK bytes (and any byte above 0x7F) pass through unchanged.
    const QByteArray name("\xC4\xE3\xBA\xC3/ABC.TXT");
    // Within the key ABC.TXT must become abc.txt while the four bytes before the slash stay as
    // they are; lower-casing that depends on a locale could change them.
    ZipBuilder zip;
    zip.addFile(name, "gbk");
    VelQResourceManager manager;
    manager.loadPackage(writePackage(zip));

    QVERIFY(manager.findPackageEntry("\xC4\xE3\xBA\xC3/abc.txt"));
    // findPackageEntry compares with the key as given and does not fold case, so the original
    // spelling misses. Folding the query is left to packageData.
    QVERIFY(!manager.findPackageEntry(name.constData()));
    QVERIFY(!manager.findPackageEntry(nullptr));
}

void tst_VelQPackage::lookupIgnoresCaseAndSeparator_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("found");

    QTest::newRow("as stored") << QStringLiteral("skin/Buttons/OK.png") << true;
    QTest::newRow("lower case") << QStringLiteral("skin/buttons/ok.png") << true;
    // Both the case and the separators of the query are adapted before the comparison.
    QTest::newRow("upper case, backslashes") << QStringLiteral("SKIN\\BUTTONS\\OK.PNG") << true;
    QTest::newRow("mixed separators") << QStringLiteral("Skin\\buttons/ok.png") << true;
    // A query gets its case and separators adapted but is not cleaned like a stored name.
    QTest::newRow("leading slash is not stripped") << QStringLiteral("/skin/buttons/ok.png") << false;
    QTest::newRow("prefix only") << QStringLiteral("skin/buttons") << false;
    QTest::newRow("longer") << QStringLiteral("skin/buttons/ok.png.bak") << false;
    // Up to the zero this query equals a valid one, so treating it as a zero-terminated string
    // would wrongly find the entry.
    QTest::newRow("embedded zero") << QStringLiteral("skin/buttons/ok.png") + QChar(0) + QStringLiteral("x") << false;
}

void tst_VelQPackage::lookupIgnoresCaseAndSeparator()
{
    QFETCH(QString, query);
    QFETCH(bool, found);
    ZipBuilder zip;
    zip.addFile("skin/Buttons/OK.png", "png bytes");
    VelQResourceManager manager;
    manager.loadPackage(writePackage(zip));

    // Both outputs start with recognisable values, since a failed lookup has to leave them as they
    // were. 77 differs from 9, the size of the entry.
    const char *data = reinterpret_cast<const char *>(this);
    uint32_t size = 77;
    QCOMPARE(manager.packageData(query, data, size), found);
    if (found) {
        QCOMPARE(QByteArray(data, static_cast<int>(size)), QByteArray("png bytes"));
    } else {
        QCOMPARE(data, reinterpret_cast<const char *>(this));
        QCOMPARE(size, 77u);
    }
}

void tst_VelQPackage::storedBackslashIsUnreachable()
{
    ZipBuilder zip;
    // The key keeps the backslash, whereas packageData turns the one in a query into a slash. It
    // therefore searches for dir/b.txt and misses, and findPackageEntry with the literal key is
    // the way to reach the entry.
    zip.addFile("dir\\b.txt", "backslash");
    VelQResourceManager manager;
    manager.loadPackage(writePackage(zip));

    QVERIFY(manager.findPackageEntry("dir\\b.txt"));
    QVERIFY(entryBytes(manager, QStringLiteral("dir\\b.txt")).isNull());
    QVERIFY(entryBytes(manager, QStringLiteral("dir/b.txt")).isNull());
}

void tst_VelQPackage::styleDocument_data()
{
    // loaded is what loadPackage returns, hasStyle whether "btn" is defined afterwards. The two
    // differ where the document is accepted but defines nothing.
    QTest::addColumn<QByteArray>("entryName");
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("hasStyle");

    QTest::newRow("valid") << QByteArray("style.json") << kStyleDoc << true << true;
    QTest::newRow("Style.JSON") << QByteArray("Style.JSON") << kStyleDoc << true << true;
    // The style document has to lie at the root of the package.
    QTest::newRow("in a folder") << QByteArray("skin/style.json") << kStyleDoc << false << false;
    QTest::newRow("with comments") << QByteArray("style.json")
                                   << QByteArray("/* skins */ {\"style\": [ // one\n{\"type\": 1, \"name\": \"btn\"}]}")
                                   << true << true;
    // The length is passed because the literal starts with a zero byte: 1 + 7 characters. Reading
    // stops at that zero, so the broken text behind it does no harm.
    QTest::newRow("zero byte after the document") << QByteArray("style.json")
                                                  << kStyleDoc + QByteArray("\0{broken", 8) << true << true;
    // Reading stops at the zero here too, which leaves an object that is never closed and fails to
    // parse.
    QTest::newRow("zero byte inside the document") << QByteArray("style.json")
                                                   << QByteArray("{\"style\": [\0]}", 14) << false << false;
    QTest::newRow("not json") << QByteArray("style.json") << QByteArray("style = btn") << false << false;
    QTest::newRow("root array") << QByteArray("style.json") << QByteArray("[{\"style\": []}]") << false << false;
    QTest::newRow("root number") << QByteArray("style.json") << QByteArray("42") << false << false;
    QTest::newRow("no style member") << QByteArray("style.json") << QByteArray("{\"styles\": []}") << false << false;
    // A null member counts as no member, while the other non-array values in the next two rows are
    // accepted and define no styles.
    QTest::newRow("style null") << QByteArray("style.json") << QByteArray("{\"style\": null}") << false << false;
    QTest::newRow("style not an array") << QByteArray("style.json")
                                        << QByteArray("{\"style\": {\"type\": 1, \"name\": \"btn\"}}") << true << false;
    QTest::newRow("style a string") << QByteArray("style.json") << QByteArray("{\"style\": \"btn\"}") << true << false;
    // An empty entry is not held, so this is the same case as a package without style.json.
    QTest::newRow("empty entry") << QByteArray("style.json") << QByteArray() << false << false;
}

void tst_VelQPackage::styleDocument()
{
    QFETCH(QByteArray, entryName);
    QFETCH(QByteArray, document);
    QFETCH(bool, loaded);
    QFETCH(bool, hasStyle);

    ZipBuilder zip;
    zip.addFile(entryName, document).addFile("other.txt", "other");
    VelQResourceManager manager;
    QCOMPARE(manager.loadPackage(writePackage(zip)), loaded);
    // A document that was refused must not leave a style behind.
    QCOMPARE(hasSkin(manager, QStringLiteral("btn")), hasStyle);
    // The entries stay loaded whatever became of the style document.
    QCOMPARE(entryBytes(manager, QStringLiteral("other.txt")), QByteArray("other"));
}

void tst_VelQPackage::styleDocumentWithoutStyleEntry()
{
    ZipBuilder zip;
    // Another JSON entry at the root is not taken for the style document, but it is still held
    // under its lower-case key.
    zip.addFile("Mainframe.json", "{}");
    VelQResourceManager manager;
    QVERIFY(!manager.loadPackage(writePackage(zip)));
    QCOMPARE(manager.packageEntryCount(), 1);
    QVERIFY(manager.findPackageEntry("mainframe.json"));
}

void tst_VelQPackage::secondPackageReplacesTheFirst_data()
{
    QTest::addColumn<QString>("second");   // "styled", "unstyled" or "unreadable"
    QTest::addColumn<bool>("loaded");      // what the second load returns
    QTest::addColumn<bool>("replaced");    // whether the second package's entries are held instead
    QTest::addColumn<bool>("firstStyle");  // whether the first package's style is still defined

    QTest::newRow("with a style document") << "styled" << true << true << false;
    // As in a process that loaded only that package: no styles.
    QTest::newRow("without one") << "unstyled" << false << true << false;
    // A file that does not open leaves the manager as it was, with the first package's entries and
    // styles.
    QTest::newRow("not an archive") << "unreadable" << false << false << true;
}

void tst_VelQPackage::secondPackageReplacesTheFirst()
{
    QFETCH(QString, second);
    QFETCH(bool, loaded);
    QFETCH(bool, replaced);
    QFETCH(bool, firstStyle);

    ZipBuilder first;
    // The three entries cover three fates: a.txt has a counterpart in the second package, old.txt
    // has none, and style.json has one in the "styled" row alone.
    first.addFile("a.txt", "one").addFile("old.txt", "gone").addFile("style.json", kStyleDoc);
    VelQResourceManager manager;
    QVERIFY(manager.loadPackage(writePackage(first)));

    const QString secondPath = m_dir->filePath(QStringLiteral("second.data"));
    if (second == QLatin1String("unreadable")) {
        QFile file(secondPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a zip archive");
    } else {
        ZipBuilder zip;
        // A.txt shares its key with the a.txt of the first package, and b.txt is new. Together
        // with the missing old.txt they show whether the entries are exchanged as a whole or
        // merged.
        zip.addFile("A.txt", "two").addFile("b.txt", "new");
        if (second == QLatin1String("styled"))
            zip.addFile("style.json", R"({"style": [{"type": 1, "name": "other"}]})");
        QVERIFY(zip.write(secondPath));
    }
    // This is the same manager without a clear() in between, so loadPackage itself has to drop the
    // old content.
    QCOMPARE(manager.loadPackage(secondPath), loaded);

    QCOMPARE(entryBytes(manager, QStringLiteral("a.txt")), QByteArray(replaced ? "two" : "one"));
    QCOMPARE(entryBytes(manager, QStringLiteral("b.txt")), replaced ? QByteArray("new") : QByteArray());
    // Were the packages merged, old.txt would still be found here.
    QCOMPARE(entryBytes(manager, QStringLiteral("old.txt")), replaced ? QByteArray() : QByteArray("gone"));
    QCOMPARE(hasSkin(manager, QStringLiteral("btn")), firstStyle);
    QCOMPARE(hasSkin(manager, QStringLiteral("other")), second == QLatin1String("styled"));
}

void tst_VelQPackage::documentBytesFallsBackToDisk()
{
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    // The working directory belongs to the whole process, and a failing QVERIFY returns at once,
    // so a guard puts it back on any way out.
    auto restore = qScopeGuard([&previous] { QDir::setCurrent(previous); });

    // The file is closed when the lambda returns, so its bytes are on disk before the manager
    // looks for them.
    auto writeFile = [](const QString &name, const QByteArray &bytes) {
        QFile file(name);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    // The same name with different contents in both places shows which source was used.
    QVERIFY(writeFile(QStringLiteral("both.json"), "disk"));
    QVERIFY(writeFile(QStringLiteral("disk.json"), "from disk"));
    QVERIFY(writeFile(QStringLiteral("empty.json"), QByteArray()));

    ZipBuilder zip;
    zip.addFile("both.json", "package");
    VelQResourceManager manager;
    manager.loadPackage(writePackage(zip));
    // With no base directory set, the relative names below are resolved against the working
    // directory, which is why it was changed.
    QVERIFY(manager.baseDirectory().isEmpty());

    QByteArray out("untouched");
    // Found in the package in spite of the different case, and preferred to the file on disk.
    QVERIFY(manager.documentBytes(QStringLiteral("BOTH.json"), out));
    QCOMPARE(out, QByteArray("package"));
    QVERIFY(manager.documentBytes(QStringLiteral("disk.json"), out));
    QCOMPARE(out, QByteArray("from disk"));

    // Set again so that the last comparison can show that none of the failing calls wrote to it.
    out = "untouched";
    QVERIFY(!manager.documentBytes(QStringLiteral("empty.json"), out));
    QVERIFY(!manager.documentBytes(QStringLiteral("missing.json"), out));
    QVERIFY(!manager.documentBytes(QString(), out));
    // The path exists but names a directory, which must count as not found.
    QVERIFY(!manager.documentBytes(QStringLiteral("."), out));
    QCOMPARE(out, QByteArray("untouched"));
}

void tst_VelQPackage::onlyRegularFilesAreRead_data()
{
    QTest::addColumn<bool>("package"); // false: a layout document
    QTest::addColumn<bool>("pipe");    // false: the FIFO

    QTest::newRow("document from a FIFO") << false << false;
    QTest::newRow("document from a pipe") << false << true;
    QTest::newRow("package from a FIFO") << true << false;
    QTest::newRow("package from a pipe") << true << true;
}

void tst_VelQPackage::onlyRegularFilesAreRead()
{
    QFETCH(bool, package);
    QFETCH(bool, pipe);

    VelQtTest::BlockingPaths blocking(m_dir->path(), QStringLiteral("doc.json"));
    QVERIFY(blocking.isValid());
    const QString path = pipe ? blocking.pipe() : blocking.fifo();
    VelQResourceManager manager;
    // Starts as true so that the check below passes only if the lookup has run and returned false.
    bool found = true;
    QByteArray bytes;
    // Opening a FIFO for reading normally waits until something opens it for writing, so a lookup
    // that simply opened the path could hang here.
    const auto lookup = [&] {
        found = package ? manager.loadPackage(path) : manager.documentBytes(path, bytes);
    };
    QVERIFY2(VelQtTest::finishesPromptly(lookup, [&] { blocking.release(); }),
             "the read waited on something that is no regular file");
    QVERIFY(!found);
    QCOMPARE(manager.packageEntryCount(), 0);
}

void tst_VelQPackage::latin1PackagePath()
{
    // Names are decoded as UTF-8 here, where the byte E9 alone is no character.
    QTextCodec *previous = QTextCodec::codecForLocale();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    // The locale codec is shared by the whole process, so it has to be restored even when a check
    // fails and returns early.
    auto restore = qScopeGuard([previous] { QTextCodec::setCodecForLocale(previous); });

    ZipBuilder zip;
    zip.addFile("style.json", kStyleDoc).addFile("a.txt", "latin");
    const QString written = writePackage(zip);
    // The package path is handed on as Latin-1: U+00E9 is the byte E9.
    const QString path = m_dir->path() + QStringLiteral("/caf") + QChar(0xE9) + QStringLiteral(".data");
    // std::rename gets the raw bytes, whereas QFile would encode the character as the two bytes C3
    // A9. This needs a temporary directory whose own path fits in Latin-1, since toLatin1 cannot
    // represent other characters.
    QVERIFY(std::rename(QFile::encodeName(written).constData(), path.toLatin1().constData()) == 0);
    // A name that is no UTF-8 cannot be removed through QDir.
    auto remove = qScopeGuard([&path] { std::remove(path.toLatin1().constData()); });

    VelQResourceManager manager;
    // No file exists under the UTF-8 form of this path, so the load has to find it by its Latin-1
    // bytes.
    QVERIFY(manager.loadPackage(path));
    QCOMPARE(manager.packageEntryCount(), 2);
    QCOMPARE(entryBytes(manager, QStringLiteral("a.txt")), QByteArray("latin"));
    QVERIFY(hasSkin(manager, QStringLiteral("btn")));
}

void tst_VelQPackage::clearLetsAChangedPackageLoad()
{
    // The pictures differ in size and colour, so a picture kept from the first package could not
    // pass for the new one.
    QImage red(2, 2, QImage::Format_ARGB32);
    red.fill(QColor(Qt::red));
    QImage blue(3, 3, QImage::Format_ARGB32);
    blue.fill(QColor(Qt::blue));

    ZipBuilder before;
    before.addFile("style.json", R"({"style": [{"type": 1, "name": "btn", "drawImg": false, "clr": "ffff0000"},
                                               {"type": 2, "name": "txt", "size": 20}]})")
        .addFile("gone.json", "{}")
        .addImage("pic.png", red)
        .addFile("broken.png", "not an image");
    VelQResourceManager manager;
    // Gives the manager its builtin glyphs, so that the check for IDB_CHECKED after clear() covers
    // more than what came from the package.
    manager.createBuiltinGlyphs();
    QVERIFY(manager.loadPackage(writePackage(before)));
    // Both names are looked up before clear() so that a remembered result, whether a picture or a
    // failure, would show after the second load.
    QVERIFY(manager.findImage(QStringLiteral("pic.png")));
    QVERIFY(!manager.findImage(QStringLiteral("broken.png")));

    manager.clear();
    QCOMPARE(manager.packageEntryCount(), 0);
    VelQSkinStyle skin;
    VelQTextStyle text;
    QVERIFY(!manager.findSkinStyle(QStringLiteral("btn"), skin));
    QVERIFY(!manager.findTextStyle(QStringLiteral("txt"), text));
    QVERIFY(!manager.findImage(QStringLiteral("pic.png")));
    // Asked by name like a picture of the package; clear() must leave no such image either.
    QVERIFY(!manager.findImage(QStringLiteral("IDB_CHECKED")));

    // The same names now come from the changed package, including an entry
    // that did not decode before.
    ZipBuilder after;
    after.addFile("style.json", R"({"style": [{"type": 1, "name": "btn", "drawImg": false, "clr": "ff0000ff"}]})")
        .addImage("pic.png", blue)
        .addImage("broken.png", blue);
    // A new file name, so that the second archive does not overwrite the first.
    const QString afterPath = m_dir->filePath(QStringLiteral("after.data"));
    QVERIFY(after.write(afterPath));
    QVERIFY(manager.loadPackage(afterPath));
    // style.json, pic.png and broken.png.
    QCOMPARE(manager.packageEntryCount(), 3);
    QVERIFY(entryBytes(manager, QStringLiteral("gone.json")).isNull());
    QVERIFY(manager.findSkinStyle(QStringLiteral("btn"), skin));
    // The colour is written as alpha, red, green and blue, two hex digits each: ff0000ff is opaque
    // blue, where the first package had ffff0000, opaque red.
    QCOMPARE(skin.fill.color, QColor(Qt::blue));
    QVERIFY(!manager.findTextStyle(QStringLiteral("txt"), text));
    for (const QString &name : {QStringLiteral("pic.png"), QStringLiteral("broken.png")}) {
        const QImage *image = manager.findImage(name);
        QVERIFY2(image, qPrintable(name));
        QCOMPARE(image->size(), QSize(3, 3));
        QCOMPARE(image->pixelColor(1, 1), QColor(Qt::blue));
    }
}

void tst_VelQPackage::packagePathInTheFileSystemEncoding_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("Cyrillic") << QStringLiteral("\u041F\u0430\u043A\u0435\u0442\u044B");
    // This character lies outside the 16-bit range: two code units in a QString and four bytes in
    // UTF-8.
    QTest::newRow("emoji") << QStringLiteral("box \U0001F4E6");
    // The folder name alone would fit in Latin-1, but on disk it is encoded as UTF-8, unlike the
    // name in latin1PackagePath.
    QTest::newRow("Latin-1 letters") << QStringLiteral("caf\u00E9");
}

void tst_VelQPackage::packagePathInTheFileSystemEncoding()
{
    QFETCH(QString, folder);
    QTextCodec *previous = QTextCodec::codecForLocale();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    // Guards run in reverse order of declaration, so the removal declared below still happens
    // under the UTF-8 codec, before this one restores the old codec.
    auto restore = qScopeGuard([previous] { QTextCodec::setCodecForLocale(previous); });

    // QDir and QFile name the folder in the file system's encoding, UTF-8.
    QVERIFY(QDir(m_dir->path()).mkdir(folder));
    // Removed while its name still decodes.
    auto remove = qScopeGuard([this, folder] { QDir(m_dir->filePath(folder)).removeRecursively(); });
    // The file name is Cyrillic in all rows, so no path as a whole can be expressed in Latin-1.
    const QString path = m_dir->path() + QLatin1Char('/') + folder + QStringLiteral("/\u0434\u0430\u043D\u043D\u044B\u0435.data");
    ZipBuilder zip;
    zip.addFile("style.json", kStyleDoc).addFile("a.txt", "found");
    QVERIFY(zip.write(path));
    // Makes sure that Qt finds the file under this path, so a failure below points to the manager.
    QVERIFY(QFileInfo::exists(path));

    VelQResourceManager manager;
    QVERIFY(manager.loadPackage(path));
    QCOMPARE(entryBytes(manager, QStringLiteral("a.txt")), QByteArray("found"));
    QVERIFY(hasSkin(manager, QStringLiteral("btn")));
}

void tst_VelQPackage::styleDocumentBesidePlainFiles_data()
{
    // loaded is true where a package opens and a style document comes from either place.
    QTest::addColumn<bool>("package");          // a package that opens
    QTest::addColumn<bool>("packageHasStyles"); // with a style.json naming "fromPackage"
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("skin");          // the skin that is defined

    // The load fails for want of a package, yet the styles on disk are still read.
    QTest::newRow("no package") << false << false << false << "fromDisk";
    QTest::newRow("package without style.json") << true << false << true << "fromDisk";
    QTest::newRow("package with style.json") << true << true << true << "fromPackage";
}

void tst_VelQPackage::styleDocumentBesidePlainFiles()
{
    QFETCH(bool, package);
    QFETCH(bool, packageHasStyles);
    QFETCH(bool, loaded);
    QFETCH(QString, skin);

    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    auto restore = qScopeGuard([&previous] { QDir::setCurrent(previous); });
    QFile disk(QStringLiteral("style.json"));
    QVERIFY(disk.open(QIODevice::WriteOnly));
    disk.write(R"({"style": [{"type": 1, "name": "fromDisk"}]})");
    // Closed by hand because the object stays in scope while the manager reads the file.
    disk.close();

    // A relative name in the working directory, where no such file exists.
    QString path = QStringLiteral("missing.data");
    if (package) {
        ZipBuilder zip;
        zip.addFile("a.txt", "a");
        if (packageHasStyles)
            zip.addFile("style.json", R"({"style": [{"type": 1, "name": "fromPackage"}]})");
        path = writePackage(zip);
    }
    VelQResourceManager manager;
    QCOMPARE(manager.loadPackage(path), loaded);
    QVERIFY(hasSkin(manager, skin));
    // Like a document, the style document of the package wins over the file.
    QCOMPARE(hasSkin(manager, QStringLiteral("fromDisk")), skin == QLatin1String("fromDisk"));
    // A style document read from disk does not become a package entry: 2 stands for a.txt and the
    // packaged style.json, 1 for a.txt alone.
    QCOMPARE(manager.packageEntryCount(), package ? (packageHasStyles ? 2 : 1) : 0);
}

void tst_VelQPackage::stylesFromFileAndBytes_data()
{
    // The same rows go through loadStylesFromBytes and loadStylesFromFile, which must agree on
    // them.
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("hasStyle");

    QTest::newRow("valid") << kStyleDoc << true << true;
    QTest::newRow("with comments") << QByteArray("// skins\n{\"style\": [{\"type\": 1, \"name\": \"btn\"}]}") << true
                                   << true;
    QTest::newRow("zero byte after the document") << kStyleDoc + QByteArray("\0{", 2) << true << true;
    QTest::newRow("not json") << QByteArray("style = btn") << false << false;
    QTest::newRow("no style member") << QByteArray("{\"styles\": []}") << false << false;
    QTest::newRow("style not an array") << QByteArray("{\"style\": 5}") << true << false;
    // The number is passed over and the object behind it is still read.
    QTest::newRow("entry of the wrong kind") << QByteArray(R"({"style": [5, {"type": 1, "name": "btn"}]})") << true
                                             << true;
    QTest::newRow("empty") << QByteArray() << false << false;
}

void tst_VelQPackage::stylesFromFileAndBytes()
{
    QFETCH(QByteArray, document);
    QFETCH(bool, loaded);
    QFETCH(bool, hasStyle);

    // Two managers are used so that a style loaded by one call cannot hide a failure of the other.
    VelQResourceManager fromBytes;
    QCOMPARE(fromBytes.loadStylesFromBytes(document), loaded);
    QCOMPARE(hasSkin(fromBytes, QStringLiteral("btn")), hasStyle);

    const QString path = m_dir->filePath(QStringLiteral("styles.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(document);
    // Flushes the document before the manager opens the file by its path.
    file.close();
    VelQResourceManager fromFile;
    // An empty file counts as no file, as for documents.
    QCOMPARE(fromFile.loadStylesFromFile(path), loaded);
    QCOMPARE(hasSkin(fromFile, QStringLiteral("btn")), hasStyle);
    // Loading styles on their own adds no package entries.
    QCOMPARE(fromFile.packageEntryCount(), 0);
}

void tst_VelQPackage::laterStyleDocumentsReplaceEarlierOnes()
{
    VelQResourceManager manager;
    // "btn" is defined again by the next document with another colour, "old" is not.
    QVERIFY(manager.loadStylesFromBytes(R"({"style": [{"type": 1, "name": "btn", "clr": "ffff0000"},
                                                      {"type": 1, "name": "old"}]})"));
    const QString path = m_dir->filePath(QStringLiteral("more.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"style": [{"type": 1, "name": "btn", "clr": "ff0000ff"}, {"type": 2, "name": "txt"}]})");
    file.close();
    QVERIFY(manager.loadStylesFromFile(path));

    VelQSkinStyle skin;
    QVERIFY(manager.findSkinStyle(QStringLiteral("btn"), skin));
    QCOMPARE(skin.fill.color, QColor(0, 0, 255));
    // A style document replaces the earlier set as a whole; merging by name would have kept "old".
    QVERIFY(!hasSkin(manager, QStringLiteral("old")));
    VelQTextStyle text;
    QVERIFY(manager.findTextStyle(QStringLiteral("txt"), text));

    // Documents that are not read change nothing.
    QVERIFY(!manager.loadStylesFromFile(m_dir->filePath(QStringLiteral("missing.json"))));
    // An existing path that names a directory.
    QVERIFY(!manager.loadStylesFromFile(m_dir->path()));
    QVERIFY(!manager.loadStylesFromFile(QString()));
    // The zero character makes the path invalid; it must not be cut short to the name "a".
    QVERIFY(!manager.loadStylesFromFile(QStringLiteral("a") + QChar(0) + QStringLiteral("b")));
    QVERIFY(!manager.loadStylesFromBytes("{\"styles\": []}"));
    QVERIFY(!manager.loadStylesFromBytes("not json"));
    // After six refused documents the styles of the last accepted one are still in place.
    QVERIFY(manager.findTextStyle(QStringLiteral("txt"), text));
}

// QImage works without a QGuiApplication, so a core application is enough and the tests need no
// display. The moc output is included below because the Q_OBJECT class is defined in a source
// file.
QTEST_GUILESS_MAIN(tst_VelQPackage)
#include "tst_velqpackage.moc"
