#ifndef VELQTLIB_VELQZIPREADER_P_H
#define VELQTLIB_VELQZIPREADER_P_H

#include "velqtlib_export.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <string>

struct zip;
struct zip_stat;

namespace VelQtLib {

// Thin adapter over libzip: what the package loader needs of a ZIP reader.
// Not part of the installed interface; exported for the tools built with the
// library (velqlint, velqpreview), which list a package's entries with it and
// come from the same release.
class VELQTLIB_EXPORT VelQZipReader
{
public:
    VelQZipReader() = default;
    ~VelQZipReader();
    VelQZipReader(const VelQZipReader &) = delete;
    VelQZipReader &operator=(const VelQZipReader &) = delete;

    // Why the last open() or extract() failed.
    enum class Fault { None, NoFile, NotAnArchive, Encrypted, Damaged };
    Fault fault() const { return m_fault; }

    // Opens the archive whose file these bytes name; only a regular file is
    // opened.
    bool open(const QByteArray &fileName);
    void close();
    bool isOpen() const { return m_archive != nullptr; }

    int64_t entryCount() const;
    // The entry's cleaned name and uncompressed size.
    bool entryInfo(int64_t index, std::string &name, uint64_t &size) const;
    // Extracts the whole entry into `buffer` of exactly `size` bytes. False on
    // any failure: unreadable, encrypted, bad CRC, or a size that differs.
    bool extract(int64_t index, char *buffer, uint64_t size) const;
    // False when the entry's compressed data cannot hold `size` bytes, so a
    // size field that lies is refused before anything is allocated for it.
    bool canHold(int64_t index, uint64_t size) const;
    // Whether the entry is encrypted (and so never extracted: no password
    // is ever given).
    bool isEncrypted(int64_t index) const;

    // Another reader of the same open archive, with a position of its own,
    // so entries can be extracted on several threads (one reader each).
    // Null when it cannot be opened; it must be gone before this reader
    // closes.
    std::unique_ptr<VelQZipReader> openSibling() const;

    // Drops drive prefixes, leading separators and everything up to a parent
    // step, repeatedly, so a stored name can never climb out of the package.
    static std::string cleanEntryName(std::string name);

private:
    // The entry's stat (libzip's flags: raw names or not); false when the
    // archive does not tell it.
    bool statEntry(int64_t index, struct zip_stat &st, unsigned flags = 0) const;
    static bool encrypted(const struct zip_stat &st);

    zip *m_archive = nullptr;
    // The archive file's size: no entry's compressed data can be larger.
    uint64_t m_archiveSize = 0;
    mutable Fault m_fault = Fault::None;
    // A descriptor of the same file for siblings, which read it with
    // pread() and so never move the main reader's file position.
    int m_siblingFd = -1;
};

} // namespace VelQtLib

#endif
