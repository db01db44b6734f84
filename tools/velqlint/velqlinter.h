#ifndef VELQLINT_VELQLINTER_H
#define VELQLINT_VELQLINTER_H

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class QApplication;

// The lint engine behind velqlint and velqpack. It runs the library's own
// loader over each document with a diagnostics sink installed, so what a
// control reads (and so which keys are unknown) is whatever the control
// really reads; nothing here lists keys or types of its own.
namespace VelQLint {

enum class Severity { Note, Warning, Error, Disabled };

struct Diagnostic
{
    QString file;
    int line = 0; // 0: the whole file
    int column = 0;
    Severity severity = Severity::Error;
    QString category;
    QString message;
    // The layout document (as linted) the finding is about; empty for the
    // style document and the input as a whole.
    QString document;
};

struct Category
{
    const char *name;
    Severity severity;
    const char *summary;
};

// Every category with its default severity, in the order of --help.
const QVector<Category> &categories();
bool isCategory(const QString &name);
QString severityName(Severity severity);

// "file:line:col: error: message [category]".
QString formatDiagnostic(const Diagnostic &diagnostic);
// {"diagnostics": [...], "errors": n, "warnings": n, "notes": n}
QByteArray diagnosticsToJson(const QVector<Diagnostic> &diagnostics);
// 0 clean (notes allowed), 1 warnings only, 2 errors.
int exitCodeFor(const QVector<Diagnostic> &diagnostics);

// Whether the package entry or file `entry` is a style document beside
// style.json (another skin): a top-level "style*.json" whose `bytes` parse
// with a "style" array. Tools list such documents apart from the layouts.
bool isSkinDocument(const QString &entry, const QByteArray &bytes);

// A QApplication for a tool: the offscreen platform unless one is given, so
// the tools run without a display. Brings the library up as well.
std::unique_ptr<QApplication> startHeadless(int &argc, char **argv);

// The keys the loader and the control of `type` ask for, found by loading
// probe nodes ("attr.KEY" and "layout.KEY" for the nested objects); empty
// when the type is not registered.
QStringList keysOf(const QString &type);

class Linter
{
public:
    Linter();
    ~Linter();
    Linter(const Linter &) = delete;
    Linter &operator=(const Linter &) = delete;

    // Severity overrides by category; Severity::Disabled drops it.
    void setSeverity(const QString &category, Severity severity);
    // The file shown for a package entry (velqpack shows source files).
    void setDisplayName(const QString &entry, const QString &file);
    // How messages name the input; by default as lint() is given it.
    void setInputName(const QString &name);

    // Lints the package file or folder `input`: the named documents, or every
    // layout document when `documents` is empty (which also reports unused
    // styles and images). The library's process-wide resource manager is
    // emptied first and holds the input afterwards; documents are built
    // outside preview mode, whatever the process's mode. One lint per
    // Linter. False when the input cannot be read at all (the manager is
    // then left alone); inputError() then says why.
    bool lint(const QString &input, const QStringList &documents = QStringList());
    QString inputError() const;

    // Parse errors first, then the findings held back because of what could
    // not be read, then the rest by document and position.
    QVector<Diagnostic> diagnostics() const;

    // The engine's state; opaque outside velqlinter.cpp.
    class Private;

private:
    std::unique_ptr<Private> d;
};

} // namespace VelQLint

#endif
