// Reading a package of 2,001 entries and 50 MB whole, against a bare libzip
// loop that opens the archive and inflates every entry into a buffer of its
// own in one thread.
//
// The package is written once into a temporary folder: 2,000 deflated
// entries of 25,000 bytes of text-like pseudo-random data, plus a small
// style.json. Every round reads it from the page cache; the buffers are
// freed outside the timed part on both sides.

#include "benchsupport.h"

#include "resources/velqresourcemanager.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <zip.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int EntrySize = 25000;

bool writePackage(const QByteArray &path, int entries)
{
    int error = 0;
    zip_t *archive = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    // The sources take the bytes at close time, so they live until then.
    std::vector<std::string> contents;
    contents.reserve(std::size_t(entries) + 1);
    std::mt19937 random(2001);
    const char alphabet[] = "abcdefghijklmnopqrstuvwxyz      ,.0123456789\n";
    std::uniform_int_distribution<int> letter(0, int(sizeof(alphabet)) - 2);
    bool ok = true;
    const auto add = [&](const std::string &name, std::string bytes) {
        contents.push_back(std::move(bytes));
        zip_source_t *source = zip_source_buffer(archive, contents.back().data(), contents.back().size(), 0);
        if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            ok = false;
        }
    };
    add("style.json", R"({"style": [{"type": 1, "name": "bg", "drawImg": false, "clr": "ffffffff"}]})");
    for (int i = 1; i < entries; ++i) {
        std::string bytes(EntrySize, ' ');
        for (char &c : bytes)
            c = alphabet[letter(random)];
        add("data/entry" + std::to_string(i) + ".txt", std::move(bytes));
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return false;
    }
    return ok;
}

// What any program would do with libzip alone to hold every entry.
double bareLoop(const QByteArray &path, std::vector<std::unique_ptr<char[]>> &held)
{
    return Bench::timed([&] {
        int error = 0;
        zip_t *archive = zip_open(path.constData(), ZIP_RDONLY, &error);
        if (!archive)
            return;
        const zip_int64_t count = zip_get_num_entries(archive, 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            zip_stat_t st;
            zip_stat_init(&st);
            if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0 || st.size == 0)
                continue;
            std::unique_ptr<char[]> buffer(new char[st.size]);
            zip_file_t *file = zip_fopen_index(archive, zip_uint64_t(i), 0);
            if (!file)
                continue;
            zip_uint64_t total = 0;
            while (total < st.size) {
                const zip_int64_t got = zip_fread(file, buffer.get() + total, st.size - total);
                if (got <= 0)
                    break;
                total += zip_uint64_t(got);
            }
            zip_fclose(file);
            held.push_back(std::move(buffer));
        }
        zip_discard(archive);
    });
}

} // namespace

int main(int argc, char **argv)
{
    const Bench::Options options = Bench::parseOptions(argc, argv);
    QCoreApplication app(argc, argv);

    const int entries = options.smoke ? 41 : 2001;
    QTemporaryDir folder;
    const QByteArray path = folder.filePath(QStringLiteral("bench.data")).toLocal8Bit();
    if (!folder.isValid() || !writePackage(path, entries)) {
        std::fprintf(stderr, "bench_package: cannot write the package\n");
        return 1;
    }

    {
        VelQtLib::VelQResourceManager check;
        if (!check.loadPackage(QString::fromLocal8Bit(path)) || check.packageEntryCount() != entries) {
            std::fprintf(stderr, "bench_package: the package did not load whole\n");
            return 1;
        }
    }

    const Bench::Rounds read = Bench::interleave(
        options.rounds,
        [&] {
            auto manager = std::make_unique<VelQtLib::VelQResourceManager>();
            return Bench::timed([&] { manager->loadPackage(QString::fromLocal8Bit(path)); });
        },
        [&] {
            std::vector<std::unique_ptr<char[]>> held;
            return bareLoop(path, held);
        });
    Bench::report("package", QStringLiteral("read a %1-entry, %2 MB package whole")
                                 .arg(entries)
                                 .arg(qint64(entries - 1) * EntrySize / 1000000),
                  QStringLiteral("bare libzip loop"), read, Bench::Milliseconds, 0.5);
    return 0;
}
