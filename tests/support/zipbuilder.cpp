/*
 * Collects entries in memory and builds the archive only in write(), which replays them in order
 * through libzip and discards the whole archive at the first failure. The add calls report
 * nothing, so an entry libzip refuses shows up as false from write(). Two helpers damage an
 * existing file in place, so they come after write().
 */
#include "zipbuilder.h"

#include <QBuffer>
#include <QFile>

#include <zip.h>

namespace VelQtTest {

ZipBuilder &ZipBuilder::addFile(const QByteArray &name, const QByteArray &bytes, bool deflate)
{
    m_entries.append({Kind::File, name, bytes, deflate, QByteArray()});
    return *this;
}

ZipBuilder &ZipBuilder::addDirectory(const QByteArray &name)
{
    m_entries.append({Kind::Directory, name, QByteArray(), false, QByteArray()});
    return *this;
}

ZipBuilder &ZipBuilder::addEncrypted(const QByteArray &name, const QByteArray &bytes, const QByteArray &password)
{
    m_entries.append({Kind::Encrypted, name, bytes, false, password});
    return *this;
}

ZipBuilder &ZipBuilder::addImage(const QByteArray &name, const QImage &image, const char *format)
{
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return addFile(name, encoded);
}

namespace {

bool addEntry(zip_t *archive, const QByteArray &name, const QByteArray &bytes, zip_int64_t &index)
{
    // The buffer must stay valid until zip_close(); the builder's entries do.
    zip_source_t *source = zip_source_buffer(archive, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
    if (!source)
        return false;
    index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_GUESS);
    if (index < 0) {
        // Only a successful zip_file_add() takes over the source; after a failure it still belongs
        // to this function.
        zip_source_free(source);
        return false;
    }
    return true;
}

zip_uint16_t encryptionMethod()
{
    // The 1 asks whether libzip can encrypt with the method, not merely decrypt.
    return zip_encryption_method_supported(ZIP_EM_AES_256, 1) ? ZIP_EM_AES_256 : ZIP_EM_TRAD_PKWARE;
}

} // namespace

bool ZipBuilder::write(const QString &path) const
{
    QFile::remove(path);
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;

    bool ok = true;
    for (const Entry &entry : m_entries) {
        zip_int64_t index = -1;
        switch (entry.kind) {
        case Kind::Directory:
            ok = zip_dir_add(archive, entry.name.constData(), ZIP_FL_ENC_GUESS) >= 0;
            break;
        case Kind::File:
            // The && matters: index is valid only once addEntry() has succeeded.
            ok = addEntry(archive, entry.name, entry.bytes, index)
                && zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                            entry.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) == 0;
            break;
        case Kind::Encrypted:
            ok = addEntry(archive, entry.name, entry.bytes, index)
                && zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) == 0
                && zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index), encryptionMethod(),
                                           entry.password.constData()) == 0;
            break;
        }
        if (!ok)
            break;
    }
    if (!ok) {
        zip_discard(archive);
        return false;
    }
    // Libzip reads the buffers and writes the file here, so this can fail although every add
    // succeeded. A failed close leaves the archive open, hence the discard.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return false;
    }
    return true;
}

bool corruptEntryData(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // An empty pattern would match at offset 0 and damage an unrelated byte.
    if (bytes.isEmpty() || !file.open(QIODevice::ReadWrite))
        return false;
    QByteArray content = file.readAll();
    const int at = content.indexOf(bytes);
    if (at < 0)
        return false;
    // Five bytes found at offset 100 give target 102; XOR with a nonzero value is certain to
    // change that byte.
    const int target = at + bytes.size() / 2;
    content[target] = static_cast<char>(content.at(target) ^ 0x5A);
    return file.seek(target) && file.write(content.constData() + target, 1) == 1;
}

bool truncateFile(const QString &path, qint64 size)
{
    // A size beyond the current length extends the file instead.
    return QFile::resize(path, size);
}

} // namespace VelQtTest
