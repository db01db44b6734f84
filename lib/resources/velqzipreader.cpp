#include "resources/velqzipreader_p.h"

#include "resources/velqregularfile_p.h"

#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace VelQtLib {

namespace {

// A read-only libzip source over a descriptor that reads with pread(), so
// any number of them share one descriptor without sharing a position. The
// size is the one measured when the archive was opened: a file that shrank
// since only reads short, which libzip reports as a damaged entry.
struct PositionedSource
{
    int fd;
    zip_uint64_t size;
    zip_uint64_t offset = 0;
    zip_error_t error;
};

zip_int64_t positionedSource(void *userdata, void *data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto *source = static_cast<PositionedSource *>(userdata);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        source->offset = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        const zip_uint64_t left = source->offset < source->size ? source->size - source->offset : 0;
        const std::size_t wanted = std::size_t(std::min<zip_uint64_t>({length, left, zip_uint64_t(SSIZE_MAX)}));
        if (wanted == 0)
            return 0;
        ssize_t got;
        do {
            got = ::pread(source->fd, data, wanted, off_t(source->offset));
        } while (got < 0 && errno == EINTR);
        if (got < 0) {
            zip_error_set(&source->error, ZIP_ER_READ, errno);
            return -1;
        }
        source->offset += zip_uint64_t(got);
        return got;
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        if (length < sizeof(zip_stat_t)) {
            zip_error_set(&source->error, ZIP_ER_INVAL, 0);
            return -1;
        }
        auto *st = static_cast<zip_stat_t *>(data);
        zip_stat_init(st);
        st->size = source->size;
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&source->error, data, length);
    case ZIP_SOURCE_SEEK: {
        const zip_int64_t offset =
            zip_source_seek_compute_offset(source->offset, source->size, data, length, &source->error);
        if (offset < 0)
            return -1;
        source->offset = zip_uint64_t(offset);
        return 0;
    }
    case ZIP_SOURCE_TELL:
        return zip_int64_t(source->offset);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&source->error);
        delete source;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_FREE,
                                              ZIP_SOURCE_SUPPORTS, -1);
    default:
        zip_error_set(&source->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

} // namespace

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
    // Siblings read through a descriptor of their own; libzip closes the
    // one it is given.
    const int siblingFd = ::dup(fd);
    int error = 0;
    m_archive = zip_fdopen(fd, 0, &error);
    if (!m_archive) {
        // libzip takes the descriptor over only when it succeeds.
        ::close(fd);
        m_fault = Fault::NotAnArchive;
        if (siblingFd >= 0)
            ::close(siblingFd);
        return false;
    }
    m_siblingFd = siblingFd;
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
    if (m_siblingFd >= 0) {
        ::close(m_siblingFd);
        m_siblingFd = -1;
    }
}

std::unique_ptr<VelQZipReader> VelQZipReader::openSibling() const
{
    if (!m_archive || m_siblingFd < 0)
        return nullptr;
    auto *state = new PositionedSource{m_siblingFd, m_archiveSize, 0, {}};
    zip_error_init(&state->error);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_function_create(positionedSource, state, &error);
    if (!source) {
        zip_error_fini(&state->error);
        delete state;
        zip_error_fini(&error);
        return nullptr;
    }
    zip_t *archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!archive) {
        // Still ours when the open fails; freeing it frees the state.
        zip_source_free(source);
        return nullptr;
    }
    auto sibling = std::make_unique<VelQZipReader>();
    sibling->m_archive = archive;
    sibling->m_archiveSize = m_archiveSize;
    return sibling;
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
    zip_stat_t st;
    if (!statEntry(index, st, ZIP_FL_ENC_RAW) || !(st.valid & ZIP_STAT_SIZE))
        return false;
    const char *rawName = zip_get_name(m_archive, static_cast<zip_uint64_t>(index), ZIP_FL_ENC_RAW);
    if (!rawName)
        return false;
    name = cleanEntryName(rawName);
    size = st.size;
    return true;
}

bool VelQZipReader::extract(int64_t index, char *buffer, uint64_t size) const
{
    m_fault = Fault::Damaged;
    if (!buffer && size > 0)
        return false;
    zip_stat_t st;
    if (!statEntry(index, st) || !(st.valid & ZIP_STAT_SIZE) || st.size != size)
        return false;
    // No password is ever given.
    if (encrypted(st)) {
        m_fault = Fault::Encrypted;
        return false;
    }

    zip_file_t *file = zip_fopen_index(m_archive, static_cast<zip_uint64_t>(index), 0);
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
    zip_stat_t st;
    if (!statEntry(index, st))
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
    zip_stat_t st;
    return statEntry(index, st) && encrypted(st);
}

bool VelQZipReader::statEntry(int64_t index, zip_stat_t &st, unsigned flags) const
{
    zip_stat_init(&st);
    return m_archive && index >= 0 && zip_stat_index(m_archive, static_cast<zip_uint64_t>(index), flags, &st) == 0;
}

bool VelQZipReader::encrypted(const zip_stat_t &st)
{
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
