// velqlint: checks layout documents, the style document and the images they
// name, by loading them with the library itself.
//
//     velqlint [options] PACKAGE|FOLDER [DOCUMENT...]
//     velqlint --keys TYPE
//     velqlint --reference
//
// Exit codes: 0 clean (notes allowed), 1 warnings only, 2 errors, also for a
// bad command line or an input that cannot be read.

#include "velqlinter.h"
#include "velqprobe.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>

namespace {

// The text ends with the heading of the category table, whose rows printHelp() prints right after
// it, so anything added at the end would come between the two.
const char kUsage[] =
    "usage: velqlint [options] PACKAGE|FOLDER [DOCUMENT...]\n"
    "       velqlint --keys TYPE\n"
    "       velqlint --reference\n"
    "\n"
    "Loads the layout documents of a package (.data) or a folder with the\n"
    "library's own loader and reports what would fail silently at run time.\n"
    "Without DOCUMENT every layout document is checked, and styles and images\n"
    "that none of them uses are noted.\n"
    "\n"
    "What cannot be read comes first: parse errors, then a missing style.json.\n"
    "Findings that would only follow from it (every style missing when\n"
    "style.json does not parse, styles and images unused when a document does\n"
    "not) are held back, and a note of their category says how many.\n"
    "\n"
    "options:\n"
    "  --json               print the diagnostics as JSON on standard output\n"
    "  --disable CATEGORY   do not report CATEGORY (repeatable, or a comma list)\n"
    "  --error CATEGORY     report CATEGORY as an error\n"
    "  --warning CATEGORY   report CATEGORY as a warning\n"
    "  --keys TYPE          print the keys the control type TYPE reads, and exit\n"
    "  --reference          print the generated tables of the layout reference\n"
    "                       (Markdown), and exit\n"
    "  -h, --help           print this help\n"
    "\n"
    "exit codes: 0 clean (notes allowed), 1 warnings only, 2 errors, a bad\n"
    "command line or an input that cannot be read\n"
    "\n"
    "categories (default severity):\n";

// Prints to standard output, since the help was asked for. The rows come from categories(), so a
// new category shows up with its default severity without a change to the usage text; severities
// set on the command line do not alter what is shown.
void printHelp()
{
    std::fputs(kUsage, stdout);
    for (const VelQLint::Category &category : VelQLint::categories())
        std::printf("  %-18s %-8s %s\n", category.name, qPrintable(VelQLint::severityName(category.severity)),
                    category.summary);
}

// Prints to standard error and hands back the exit code for a bad command line, so that main() can
// stop with a single return statement.
int usageError(const QString &message)
{
    std::fprintf(stderr, "velqlint: %s\n", qPrintable(message));
    std::fprintf(stderr, "Try 'velqlint --help'.\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    // QApplication takes Qt's own options out of the argument list, so the arguments are read
    // after it exists. It is declared before the linter and is therefore destroyed after it.
    const auto app = VelQLint::startHeadless(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();

    VelQLint::Linter linter;
    bool json = false;
    QString keysType;
    QStringList positional;
    // Arguments act in the order given: --help ends the run as soon as it is reached, but a bad
    // argument in front of it is reported first.
    for (int i = 0; i < arguments.size(); ++i) {
        const QString argument = arguments.at(i);
        if (argument == QLatin1String("-h") || argument == QLatin1String("--help")) {
            printHelp();
            return 0;
        }
        if (argument == QLatin1String("--json")) {
            json = true;
            continue;
        }
        if (argument == QLatin1String("--reference")) {
            if (arguments.size() != 1)
                return usageError(QStringLiteral("--reference takes nothing else"));
            const QByteArray text = VelQLint::referenceMarkdown();
            std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
            return 0;
        }
        if (argument == QLatin1String("--keys")) {
            // The next argument is taken as the type whatever it looks like, so in "--keys --json"
            // the type is "--json". With several --keys the last one counts.
            if (++i >= arguments.size())
                return usageError(QStringLiteral("--keys needs a type name"));
            keysType = arguments.at(i);
            continue;
        }
        const struct
        {
            const char *option;
            VelQLint::Severity severity;
        } severityOptions[] = {
            {"--disable", VelQLint::Severity::Disabled},
            {"--error", VelQLint::Severity::Error},
            {"--warning", VelQLint::Severity::Warning},
        };
        bool handled = false;
        for (const auto &option : severityOptions) {
            if (argument != QLatin1String(option.option))
                continue;
            // Moving i on to the category does not disturb the remaining comparisons of this loop,
            // because argument is a copy of the option's own text.
            if (++i >= arguments.size())
                return usageError(QStringLiteral("%1 needs a category").arg(argument));
            // Empty parts are passed over, so "parse,,unknown-key" names two categories. When a
            // category is named by several options, the last one decides its severity.
            for (const QString &category : arguments.at(i).split(QLatin1Char(','))) {
                if (category.isEmpty())
                    continue;
                if (!VelQLint::isCategory(category))
                    return usageError(QStringLiteral("unknown category '%1'").arg(category));
                linter.setSeverity(category, option.severity);
            }
            handled = true;
        }
        if (handled)
            continue;
        // A lone "-" is no option and ends up among the positional arguments.
        if (argument.startsWith(QLatin1Char('-')) && argument.size() > 1)
            return usageError(QStringLiteral("unknown option %1").arg(argument));
        positional.append(argument);
    }

    if (!keysType.isEmpty()) {
        if (!positional.isEmpty())
            return usageError(QStringLiteral("--keys takes no input"));
        const QStringList keys = VelQLint::keysOf(keysType);
        if (keys.isEmpty()) {
            std::fprintf(stderr, "velqlint: '%s' is not a registered control type\n", qPrintable(keysType));
            return 2;
        }
        for (const QString &key : keys)
            std::printf("%s\n", qPrintable(key));
        return 0;
    }

    if (positional.isEmpty())
        return usageError(QStringLiteral("no package or folder given"));
    // What remains after the input are the documents to check; an empty remainder stands for every
    // layout document.
    const QString input = positional.takeFirst();
    if (!linter.lint(input, positional)) {
        std::fprintf(stderr, "velqlint: %s\n", qPrintable(linter.inputError()));
        return 2;
    }
    const QVector<VelQLint::Diagnostic> diagnostics = linter.diagnostics();
    // The JSON goes to standard output, also when there are no diagnostics, so a reader always
    // gets a complete document. The readable lines go to standard error.
    if (json) {
        const QByteArray text = VelQLint::diagnosticsToJson(diagnostics);
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    } else {
        for (const VelQLint::Diagnostic &diagnostic : diagnostics)
            std::fprintf(stderr, "%s\n", VelQLint::formatDiagnostic(diagnostic).toUtf8().constData());
    }
    return VelQLint::exitCodeFor(diagnostics);
}
