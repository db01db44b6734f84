#include "resources/velqzipreader.h"

#include "resources/velqregularfile.h"

#include <unistd.h>
#include <zip.h>

namespace VelQtLib {

VelQZipReader::~VelQZipReader()
{
    close();
}

bool VelQZipReader::open(const QByteArray &fileName)
{
    close();
    // The archive is measured on the descriptor it is read from: the name is
    // looked up once, as the bytes given, never decoded again.
    qint64 fileSize = 0;
    const int fd = openRegularFile(fileName, fileSize);
    if (fd < 0) {
        m_fault = Fault::NoFile;
        return false;
    }
    int error = 0;
    m_archive = zip_fdopen(fd, 0, &error);
    if (!m_archive) {
        // libzip takes the descriptor over only when it succeeds.
        ::close(fd);
        m_fault = Fault::NotAnArchive;
        return false;
    }
    m_archiveSize = static_cast<uint64_t>(fileSize);
    m_fault = Fault::None;
    return true;
}

void VelQZipReader::close()
{
    if (m_archive) {
        // Read-only: nothing to write back, so discard rather than close.
        zip_discard(m_archive);
        m_archive = nullptr;
    }
}

int64_t VelQZipReader::entryCount() const
{
    if (!m_archive)
        return 0;
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    return count < 0 ? 0 : count;
}

bool VelQZipReader::entryInfo(int64_t index, std::string &name, uint64_t &size) const
{
    if (!m_archive || index < 0)
        return false;
    zip_stat_t st;
    zip_stat_init(&st);
    const zip_uint64_t i = static_cast<zip_uint64_t>(index);
    if (zip_stat_index(m_archive, i, ZIP_FL_ENC_RAW, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return false;
    const char *rawName = zip_get_name(m_archive, i, ZIP_FL_ENC_RAW);
    if (!rawName)
        return false;
    name = cleanEntryName(rawName);
    size = st.size;
    return true;
}

bool VelQZipReader::extract(int64_t index, char *buffer, uint64_t size) const
{
    m_fault = Fault::Damaged;
    if (!m_archive || index < 0 || (!buffer && size > 0))
        return false;
    const zip_uint64_t i = static_cast<zip_uint64_t>(index);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_archive, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || st.size != size)
        return false;
    // No password is ever given.
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
        m_fault = Fault::Encrypted;
        return false;
    }

    zip_file_t *file = zip_fopen_index(m_archive, i, 0);
    if (!file)
        return false;
    bool ok = true;
    uint64_t total = 0;
    while (total < size) {
        const zip_int64_t got = zip_fread(file, buffer + total, size - total);
        if (got <= 0) {
            ok = false;
            break;
        }
        total += static_cast<uint64_t>(got);
    }
    if (ok) {
        // The CRC is checked when the stream reaches its end, so read past
        // the last byte; any further data means the size was wrong.
        char extra;
        ok = zip_fread(file, &extra, 1) == 0;
    }
    if (zip_fclose(file) != 0)
        ok = false;
    if (ok)
        m_fault = Fault::None;
    return ok;
}

bool VelQZipReader::canHold(int64_t index, uint64_t size) const
{
    if (!m_archive || index < 0)
        return false;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_archive, static_cast<zip_uint64_t>(index), 0, &st) != 0)
        return false;
    if (!(st.valid & ZIP_STAT_COMP_SIZE) || !(st.valid & ZIP_STAT_COMP_METHOD))
        return true;
    if (st.comp_size > m_archiveSize)
        return false;
    switch (st.comp_method) {
    case ZIP_CM_STORE:
        return size == st.comp_size;
    case ZIP_CM_DEFLATE:
        // Deflate expands at most 1032 to 1.
        return size / 1032 <= st.comp_size;
    default:
        return true;
    }
}

bool VelQZipReader::isEncrypted(int64_t index) const
{
    if (!m_archive || index < 0)
        return false;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_archive, static_cast<zip_uint64_t>(index), 0, &st) != 0)
        return false;
    return (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
}

std::string VelQZipReader::cleanEntryName(std::string name)
{
    static const char *const parentSteps[] = {"\\..\\", "\\../", "/../", "/..\\"};
    for (;;) {
        if (name.size() >= 2 && name[1] == ':') {
            name.erase(0, 2);
            continue;
        }
        if (!name.empty() && (name[0] == '\\' || name[0] == '/')) {
            name.erase(0, 1);
            continue;
        }
        bool cut = false;
        for (const char *step : parentSteps) {
            const std::string::size_type pos = name.find(step);
            if (pos != std::string::npos) {
                name.erase(0, pos + 4);
                cut = true;
                break;
            }
        }
        if (!cut)
            return name;
    }
}

} // namespace VelQtLib
