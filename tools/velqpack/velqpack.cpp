// velqpack: packs resource folders into one deflated ZIP package, lists a
// package and extracts one.
//
//     velqpack [--no-lint] [lint options] FOLDER... -o PACKAGE
//     velqpack --list PACKAGE
//     velqpack --extract PACKAGE FOLDER
//
// Every regular file below each folder becomes an entry named by its path
// relative to that folder, with forward slashes. Entries are written in
// name order with a fixed time stamp, so the same inputs always give the
// same bytes. Two files whose names differ only in ASCII case would shadow
// each other in the package (lookups ignore case), so that is an error.
//
// Before the package replaces PACKAGE it is linted with velqlint's engine;
// lint errors leave PACKAGE as it was. Extraction refuses a package with any
// entry name that could land outside the target folder.
//
// Exit codes: 0 done, 1 failed (lint errors, unreadable input, a refused
// entry name), 2 bad command line.

#include "velqlinter.h"

#include <QApplication>
#include <QString>

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char kUsage[] =
    "usage: velqpack [--no-lint] [lint options] FOLDER... -o PACKAGE\n"
    "       velqpack --list PACKAGE\n"
    "       velqpack --extract PACKAGE FOLDER\n"
    "\n"
    "Packs every file below the folders into one deflated ZIP package, named by\n"
    "its path inside its folder. The same files always give the same bytes.\n"
    "The package is linted before it replaces PACKAGE (see velqlint --help);\n"
    "lint errors leave PACKAGE untouched.\n"
    "\n"
    "options:\n"
    "  -o, --output PACKAGE  the package to write\n"
    "  --no-lint             pack without linting\n"
    "  --disable CATEGORY, --error CATEGORY, --warning CATEGORY\n"
    "                        lint severities, as for velqlint\n"
    "  --list PACKAGE        print the entry names, one a line\n"
    "  --extract PACKAGE FOLDER\n"
    "                        write the entries below FOLDER; a package with a\n"
    "                        name that could escape FOLDER (absolute, a drive,\n"
    "                        a backslash, a '..' step) is refused whole\n"
    "  -h, --help            print this help\n"
    "\n"
    "exit codes: 0 done, 1 failed (lint errors, unreadable input, a refused\n"
    "entry name), 2 bad command line\n";

// 2020-01-01 00:00:00 UTC.
constexpr time_t kFixedTime = 1577836800;

// One file to pack. `name` keeps the case found on disk and is what the package stores; the
// lowercased form serves only as the key of the map that holds these. `path` is where the bytes
// are read from, and lint messages show it in place of the entry name.
struct Input
{
    std::string name;
    fs::path path;
};

// Returns the exit code for a bad command line, so that callers can report and leave in one
// statement.
int usageError(const char *message)
{
    std::fprintf(stderr, "velqpack: %s\nTry 'velqpack --help'.\n", message);
    return 2;
}

// Folds only A to Z, independent of the locale: 'Q' is 81, and 81 - 65 + 97 gives 113, 'q'. Bytes
// of a UTF-8 sequence lie outside that range and pass unchanged, so names that differ in the case
// of other letters stay distinct.
std::string lowerAscii(std::string text)
{
    for (char &c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// Replaces whatever `out` held. An empty file gives an empty string and still counts as read.
bool readFile(const fs::path &path, std::string &out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Adds the files below one folder to `inputs`, which pack() shares between all folders, so a clash
// is found across folders as well as within one. "Img/Logo.PNG" in one and "img/logo.png" in
// another both give the key "img/logo.png" and end the run.
bool collect(const fs::path &root, std::map<std::string, Input> &inputs)
{
    std::error_code error;
    if (!fs::is_directory(root, error)) {
        std::fprintf(stderr, "velqpack: %s is not a folder\n", root.c_str());
        return false;
    }
    fs::recursive_directory_iterator it(root, error), end;
    // The overload taking an error code is used for stepping, so a folder that cannot be read ends
    // the loop and is reported below instead of throwing.
    for (; !error && it != end; it.increment(error)) {
        // Folders get no entry of their own, so an empty folder leaves no trace in the package.
        if (!it->is_regular_file(error))
            continue;
        // generic_string() gives forward slashes on every platform, as ZIP names need.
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

// Queues one file; nothing is compressed or written until zip_close(). Each call appends one
// string to `buffers`, which the caller must have reserved for. On false the caller discards the
// whole archive, so a half-configured entry needs no undoing here.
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
        // libzip takes over the source only when the add succeeds. After a failure it still
        // belongs to this function, while freeing it after a success would release it twice.
        zip_source_free(source);
        return false;
    }
    const auto entry = static_cast<zip_uint64_t>(index);
    // A fixed level and a fixed time keep the file's own time stamp out of the package, which the
    // promise of equal bytes for equal inputs depends on.
    return zip_set_file_compression(archive, entry, ZIP_CM_DEFLATE, 9) == 0
        && zip_file_set_mtime(archive, entry, kFixedTime, 0) == 0;
}

// Builds the archive at `path` and removes it again on failure. The map is walked in the order of
// its lowercased keys, so "a.png" comes before "B.png" although 'B' sorts before 'a' by byte
// value. The order in which the file system lists files does not matter.
bool writeArchive(const fs::path &path, const std::map<std::string, Input> &inputs)
{
    std::error_code error;
    fs::remove(path, error);
    int openError = 0;
    zip_t *archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &openError);
    if (!archive) {
        std::fprintf(stderr, "velqpack: cannot create %s\n", path.c_str());
        return false;
    }
    // Reserved up front so no buffer moves while libzip points into it.
    std::vector<std::string> buffers;
    // One slot for each input matches the one string that addEntry() appends a call. Short
    // contents may be stored inside the std::string object itself, so a reallocation would change
    // even the address of their bytes.
    buffers.reserve(inputs.size());
    for (const auto &item : inputs) {
        if (!addEntry(archive, item.second, buffers)) {
            std::fprintf(stderr, "velqpack: cannot add %s: %s\n", item.second.name.c_str(), zip_strerror(archive));
            zip_discard(archive);
            fs::remove(path, error);
            return false;
        }
    }
    // The files are compressed and written at this point, so errors such as a full disk show up
    // here. A failed zip_close() leaves the archive open, which is why it still has to be
    // discarded.
    if (zip_close(archive) != 0) {
        std::fprintf(stderr, "velqpack: cannot write %s: %s\n", path.c_str(), zip_strerror(archive));
        zip_discard(archive);
        fs::remove(path, error);
        return false;
    }
    return true;
}

// Lints the written package with the entries shown as their source files.
bool lintPackage(const fs::path &package, const std::map<std::string, Input> &inputs,
                 const std::vector<std::pair<QString, VelQLint::Severity>> &severities, int &argc, char **argv)
{
    // Must stay alive while the linter works. Being declared first, it is destroyed after the
    // linter.
    const auto app = VelQLint::startHeadless(argc, argv);
    VelQLint::Linter linter;
    // Applied in command line order, and before lint() runs.
    for (const auto &severity : severities)
        linter.setSeverity(severity.first, severity.second);
    for (const auto &item : inputs)
        linter.setDisplayName(QString::fromStdString(item.second.name), QString::fromStdString(item.second.path.string()));
    if (!linter.lint(QString::fromStdString(package.string()))) {
        std::fprintf(stderr, "velqpack: %s\n", qPrintable(linter.inputError()));
        return false;
    }
    const auto diagnostics = linter.diagnostics();
    for (const auto &diagnostic : diagnostics)
        std::fprintf(stderr, "%s\n", VelQLint::formatDiagnostic(diagnostic).toUtf8().constData());
    // Everything found was printed above, whatever the result. Only a code of 2 or more holds the
    // package back; 0 and 1 let pack() go on.
    return VelQLint::exitCodeFor(diagnostics) < 2;
}

// Collects, writes a side file, lints that file and only then moves it into place. Each failure
// before the rename leaves an existing package as it was. Returns the process exit code.
int pack(const std::vector<std::string> &folders, const fs::path &output, bool lint,
         const std::vector<std::pair<QString, VelQLint::Severity>> &severities, int &argc, char **argv)
{
    std::map<std::string, Input> inputs;
    for (const std::string &folder : folders) {
        if (!collect(folder, inputs))
            return 1;
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "velqpack: nothing to pack\n");
        return 1;
    }
    // "out.zip" is built as "out.zip.partial" in the same folder, so the final rename stays within
    // one directory and does not have to cross file systems.
    const fs::path partial = output.string() + ".partial";
    if (!writeArchive(partial, inputs))
        return 1;
    std::error_code error;
    // With linting off, the short circuit also keeps the Qt application from being started.
    if (lint && !lintPackage(partial, inputs, severities, argc, argv)) {
        fs::remove(partial, error);
        std::fprintf(stderr, "velqpack: %s not written: the package has lint errors\n", output.c_str());
        return 1;
    }
    // Renaming over an existing file replaces it, so the old package need not be deleted first.
    fs::rename(partial, output, error);
    if (error) {
        std::fprintf(stderr, "velqpack: cannot replace %s: %s\n", output.c_str(), error.message().c_str());
        fs::remove(partial, error);
        return 1;
    }
    return 0;
}

// Opens read-only and reports a failure itself, so callers just return on null. Otherwise the
// caller owns the archive and releases it with zip_discard(), there being no changes to write.
zip_t *openPackage(const char *path)
{
    int openError = 0;
    zip_t *archive = zip_open(path, ZIP_RDONLY, &openError);
    if (!archive)
        std::fprintf(stderr, "velqpack: %s is not a readable package\n", path);
    return archive;
}

int list(const char *package)
{
    zip_t *archive = openPackage(package);
    if (!archive)
        return 1;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        // The raw flag returns the name's bytes as stored, without libzip converting their
        // encoding. An entry without a name to return is passed over.
        if (const char *name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW))
            std::printf("%s\n", name);
    }
    zip_discard(archive);
    return 0;
}

// Whether an entry name stays inside the folder it is extracted to, on any
// system: no root, no drive, no backslash (a separator on Windows), no
// parent step. Empty steps and "." are harmless but refused too, so a name
// maps to exactly one path.
bool isContainedName(const std::string &name)
{
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos
        || name.find(':') != std::string::npos)
        return false;
    // Checks the name step by step. "a/b/" gives "a", "b" and a final empty step, which passes as
    // a folder entry; "a//b" has its empty step in the middle and is refused.
    std::string::size_type start = 0;
    while (start <= name.size()) {
        std::string::size_type end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        const std::string step = name.substr(start, end - start);
        // A trailing slash marks a folder entry and leaves one empty step.
        const bool last = end == name.size();
        if (step == ".." || step == "." || (step.empty() && !last))
            return false;
        // Moves past the slash. After the final step `end` is the size of the name, so `start`
        // becomes one more than it and the loop ends.
        start = end + 1;
    }
    return true;
}

// Works in two passes: every name is checked before the target folder is even created, so one bad
// name means nothing is written. The second pass makes folders and files in package order, testing
// for links before each one.
int extract(const char *package, const fs::path &folder)
{
    zip_t *archive = openPackage(package);
    if (!archive)
        return 1;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    std::vector<std::string> names;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *raw = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        // A null name becomes an empty one, which isContainedName() refuses.
        const std::string name = raw ? raw : "";
        if (!isContainedName(name)) {
            std::fprintf(stderr, "velqpack: refusing %s: the entry name '%s' could escape %s\n", package,
                         name.c_str(), folder.c_str());
            zip_discard(archive);
            return 1;
        }
        // Names are kept by entry index so that the second pass uses exactly the strings that were
        // checked.
        names.push_back(name);
    }

    std::error_code error;
    fs::create_directories(folder, error);
    // Resolves links in the path the user gave, so the target folder may itself be reached through
    // one. The walk below needs this resolved form to recognise where to stop.
    const fs::path root = fs::weakly_canonical(folder, error);
    if (error || !fs::is_directory(root, error)) {
        std::fprintf(stderr, "velqpack: cannot make %s\n", folder.c_str());
        zip_discard(archive);
        return 1;
    }
    for (zip_int64_t i = 0; i < count; ++i) {
        const std::string &name = names[static_cast<size_t>(i)];
        const fs::path target = root / fs::path(name);
        // A link already in the folder could still lead out of it.
        bool throughLink = false;
        // Climbs from the target's parent up to, but not including, the root. For "a/b/c.txt" it
        // looks at root/a/b and then root/a. The second condition ends the climb at the top of the
        // file system.
        for (fs::path step = target.parent_path(); step != root && step.has_relative_path();
             step = step.parent_path()) {
            if (fs::is_symlink(fs::symlink_status(step, error)))
                throughLink = true;
        }
        // The target itself is tested too, because opening an existing link for writing would
        // write to the file it points at. For a folder entry such as "a/b/", parent_path() only
        // drops the trailing slash, so the walk above has already looked at "a/b".
        if (throughLink || fs::is_symlink(fs::symlink_status(target, error))) {
            std::fprintf(stderr, "velqpack: refusing to write %s through a link\n", target.c_str());
            zip_discard(archive);
            return 1;
        }
        // back() is valid because empty names were refused in the first pass.
        if (name.back() == '/') {
            fs::create_directories(target, error);
            continue;
        }
        // A package need not have entries for its folders, so the parents are made here. If that
        // fails, the output file cannot be opened and the entry is reported below.
        fs::create_directories(target.parent_path(), error);
        zip_file_t *entry = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        bool ok = entry && out;
        char buffer[65536];
        while (ok) {
            const zip_int64_t read = zip_fread(entry, buffer, sizeof buffer);
            if (read < 0)
                ok = false;
            // Zero is the end of the entry and leaves `ok` set; a negative count is a read error
            // and has just cleared it.
            if (read <= 0)
                break;
            out.write(buffer, static_cast<std::streamsize>(read));
            ok = static_cast<bool>(out);
        }
        if (entry)
            zip_fclose(entry);
        if (!ok) {
            std::fprintf(stderr, "velqpack: cannot extract %s to %s\n", name.c_str(), target.c_str());
            zip_discard(archive);
            return 1;
        }
    }
    zip_discard(archive);
    return 0;
}

} // namespace

// Parses all arguments before acting, so options and names may come in any order. The mode is
// chosen afterwards, when it is known how many names there are: one for --list, two for --extract,
// one or more folders for packing.
int main(int argc, char **argv)
{
    std::vector<std::string> positional;
    std::vector<std::pair<QString, VelQLint::Severity>> severities;
    std::string output;
    bool lint = true;
    bool listing = false;
    bool extracting = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "-h" || argument == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (argument == "--no-lint") {
            lint = false;
        } else if (argument == "--list") {
            listing = true;
        } else if (argument == "--extract") {
            extracting = true;
        } else if (argument == "-o" || argument == "--output") {
            // The next argument is taken whatever it looks like, even if it starts with a dash.
            // When the option is repeated, the last name counts.
            if (++i >= argc)
                return usageError("-o needs a package name");
            output = argv[i];
        } else if (argument == "--disable" || argument == "--error" || argument == "--warning") {
            if (++i >= argc)
                return usageError("a severity option needs a category");
            const VelQLint::Severity severity = argument == "--disable" ? VelQLint::Severity::Disabled
                : argument == "--error"                                 ? VelQLint::Severity::Error
                                                                        : VelQLint::Severity::Warning;
            // One option can carry several categories: "a,,b" gives "a" and "b", the empty part
            // being skipped. An unknown category is refused here, before any file is read.
            for (const QString &category : QString::fromLocal8Bit(argv[i]).split(QLatin1Char(','))) {
                if (category.isEmpty())
                    continue;
                if (!VelQLint::isCategory(category))
                    return usageError("unknown lint category");
                severities.emplace_back(category, severity);
            }
        } else if (argument.size() > 1 && argument.front() == '-') {
            std::fprintf(stderr, "velqpack: unknown option %s\nTry 'velqpack --help'.\n", argument.c_str());
            return 2;
        } else {
            positional.push_back(argument);
        }
    }

    if (listing && extracting)
        return usageError("--list and --extract do not go together");
    if (listing) {
        // -o belongs to packing only, so giving it here is an error and is not silently ignored;
        // --extract does the same.
        if (positional.size() != 1 || !output.empty())
            return usageError("--list takes one package");
        return list(positional.front().c_str());
    }
    if (extracting) {
        if (positional.size() != 2 || !output.empty())
            return usageError("--extract takes a package and a folder");
        return extract(positional[0].c_str(), positional[1]);
    }
    if (output.empty())
        return usageError("no package to write (-o PACKAGE)");
    if (positional.empty())
        return usageError("no folder to pack");
    return pack(positional, output, lint, severities, argc, argv);
}
