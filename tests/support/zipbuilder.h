#ifndef VELQTEST_ZIPBUILDER_H
#define VELQTEST_ZIPBUILDER_H

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVector>

namespace VelQtTest {

// Builds resource packages for tests with libzip. Entries keep the order in
// which they are added; names are raw bytes, stored exactly as given (drive
// prefixes, backslashes and non-UTF-8 bytes included). Names must be
// distinct byte strings (libzip refuses exact duplicates, case variants are
// fine).
//
//     ZipBuilder zip;
//     zip.addFile("style.json", R"({"style": []})")
//        .addFile("a/b.txt", "x", false)
//        .addDirectory("images/");
//     QVERIFY(zip.write(dir.filePath("pkg.data")));
class ZipBuilder
{
public:
    // A file entry, deflated or stored. An empty `bytes` gives an empty file.
    ZipBuilder &addFile(const QByteArray &name, const QByteArray &bytes, bool deflate = true);
    // A directory entry; libzip appends the trailing slash when missing.
    ZipBuilder &addDirectory(const QByteArray &name);
    // A stored entry encrypted with `password` (WinZip AES-256 when libzip
    // supports it, else traditional PKWARE).
    ZipBuilder &addEncrypted(const QByteArray &name, const QByteArray &bytes,
                             const QByteArray &password = QByteArrayLiteral("secret"));
    // The image encoded in `format` (PNG by default), deflated.
    ZipBuilder &addImage(const QByteArray &name, const QImage &image, const char *format = "PNG");

    // Writes the archive to `path`, replacing any file there.
    bool write(const QString &path) const;

private:
    enum class Kind { File, Directory, Encrypted };
    struct Entry
    {
        Kind kind;
        QByteArray name;
        QByteArray bytes;
        bool deflate;
        QByteArray password;
    };
    QVector<Entry> m_entries;
};

// Flips one byte in the middle of the first occurrence of `bytes` in the
// file. Used on a stored entry's content (which appears verbatim) it breaks
// the entry's CRC while its sizes stay intact. Choose contents that occur
// nowhere else in the archive (not as a name either).
bool corruptEntryData(const QString &path, const QByteArray &bytes);

// Cuts the file down to its first `size` bytes.
bool truncateFile(const QString &path, qint64 size);

} // namespace VelQtTest

#endif
