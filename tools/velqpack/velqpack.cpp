// velqpack: packs resource folders into one deflated ZIP package.
//
//     velqpack <output> <folder>...
//
// Every regular file below each folder becomes an entry named by its path
// relative to that folder, with forward slashes. Entries are written in
// name order with a fixed time stamp, so the same inputs always give the
// same bytes. Two files whose names differ only in ASCII case would shadow
// each other in the package (lookups ignore case), so that is an error.

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// 2020-01-01 00:00:00 UTC.
constexpr time_t kFixedTime = 1577836800;

struct Input
{
    std::string name;
    fs::path path;
};

std::string lowerAscii(std::string text)
{
    for (char &c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

bool readFile(const fs::path &path, std::string &out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool collect(const fs::path &root, std::map<std::string, Input> &inputs)
{
    std::error_code error;
    if (!fs::is_directory(root, error)) {
        std::fprintf(stderr, "velqpack: %s is not a folder\n", root.c_str());
        return false;
    }
    fs::recursive_directory_iterator it(root, error), end;
    for (; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error))
            continue;
        const std::string name = fs::relative(it->path(), root, error).generic_string();
        if (error)
            break;
        const std::string key = lowerAscii(name);
        const auto found = inputs.find(key);
        if (found != inputs.end()) {
            std::fprintf(stderr, "velqpack: %s and %s have the same entry name\n", found->second.path.c_str(),
                         it->path().c_str());
            return false;
        }
        inputs.emplace(key, Input{name, it->path()});
    }
    if (error) {
        std::fprintf(stderr, "velqpack: cannot read %s: %s\n", root.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

bool addEntry(zip_t *archive, const Input &input, std::vector<std::string> &buffers)
{
    buffers.emplace_back();
    std::string &bytes = buffers.back();
    if (!readFile(input.path, bytes)) {
        std::fprintf(stderr, "velqpack: cannot read %s\n", input.path.c_str());
        return false;
    }
    // The buffer has to outlive zip_close(), which does the writing.
    zip_source_t *source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (!source)
        return false;
    const zip_int64_t index = zip_file_add(archive, input.name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        return false;
    }
    const auto entry = static_cast<zip_uint64_t>(index);
    return zip_set_file_compression(archive, entry, ZIP_CM_DEFLATE, 9) == 0
        && zip_file_set_mtime(archive, entry, kFixedTime, 0) == 0;
}

bool writePackage(const fs::path &output, const std::map<std::string, Input> &inputs)
{
    const fs::path partial = output.string() + ".partial";
    std::error_code error;
    fs::remove(partial, error);

    int openError = 0;
    zip_t *archive = zip_open(partial.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &openError);
    if (!archive) {
        std::fprintf(stderr, "velqpack: cannot create %s\n", partial.c_str());
        return false;
    }
    // Reserved up front so no buffer moves while libzip points into it.
    std::vector<std::string> buffers;
    buffers.reserve(inputs.size());
    for (const auto &item : inputs) {
        if (!addEntry(archive, item.second, buffers)) {
            std::fprintf(stderr, "velqpack: cannot add %s: %s\n", item.second.name.c_str(), zip_strerror(archive));
            zip_discard(archive);
            fs::remove(partial, error);
            return false;
        }
    }
    if (zip_close(archive) != 0) {
        std::fprintf(stderr, "velqpack: cannot write %s: %s\n", partial.c_str(), zip_strerror(archive));
        zip_discard(archive);
        fs::remove(partial, error);
        return false;
    }
    fs::rename(partial, output, error);
    if (error) {
        std::fprintf(stderr, "velqpack: cannot replace %s: %s\n", output.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: velqpack <output> <folder>...\n");
        return 2;
    }
    std::map<std::string, Input> inputs;
    for (int i = 2; i < argc; ++i) {
        if (!collect(argv[i], inputs))
            return 1;
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "velqpack: nothing to pack\n");
        return 1;
    }
    return writePackage(argv[1], inputs) ? 0 : 1;
}
