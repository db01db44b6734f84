// velqpreview: shows layout documents the way the library builds them.
//
//     velqpreview [options] PACKAGE|FOLDER [DOCUMENT...]
//
// See usage() for the options and exit codes.

#include "previewsession.h"

#include "layout/velqcontrolregistry.h"
#include "velqtlib.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QRegularExpression>
#include <QWidget>

#include <cstdio>

using namespace VelQtPreview;

namespace {

const char kUsage[] = R"(Usage: velqpreview [options] PACKAGE|FOLDER [DOCUMENT...]

Shows layout documents as the library builds them, each in its own window: a
frameless window when the document has window keys ("w", "h", "drag",
"resize", ...), a plain host of --size otherwise. Item views and tab strips
show their sample content (preview mode).

PACKAGE is a resource package (.data); FOLDER holds the layout documents,
style.json and the images (also in images/), looked up as the library does.
Without DOCUMENT every .json file of the input but style.json is shown.

Options:
  --size WxH          size of a plain host, and of a window whose document
                      fixes no size (default 800x600)
  --position X,Y      top-left corner of the first window; the others cascade
  --auto-reload       rebuild whenever a document, style.json or an image
                      changes; a document that fails keeps its last good tree
                      on screen under a banner with the diagnostics. When
                      only style.json changed, the trees on screen restyle
                      in place and keep their state (scroll positions,
                      checked boxes, pages shown)
  --screenshot FILE   render the documents offscreen into the PNG FILE (several
                      documents are stacked top to bottom) and exit
  --check             load the documents and exit, showing nothing
  --report            after every load pass print, for each document:
                        banner <pass> <document> <text>   (per banner line)
                        reloaded <pass> <document> ok|restyled|kept|failed
                          geometry=<x>,<y>,<w>x<h> tree=<type#name[...]>
  --show NAME         show the control named NAME (and what hides it) after
                      every build, though its document hides it: a page a
                      program shows later (repeatable, or a comma list)
  --no-preview        build without sample content, as a program does
  -h, --help          show this help

Inspector: hold Ctrl+Shift and point at a control to outline it and see its
name, type, layout mode, geometry, styles and where its node is written.
Ctrl+Q quits (the frameless windows have no close button of their own).

Every load is linted first, with velqlint's engine and categories (see
velqlint --help): what velqlint would report goes to stderr as
"file:line:col: error: message [category]", and the errors and warnings of a
document, of style.json and of the input show in the document's banner
(with --auto-reload, also while its tree shows). --screenshot and --check
use the offscreen platform unless one is given.

Exit codes:
  0  done (window closed, screenshot written, or --check finds no error;
     warnings and notes are allowed)
  1  a document is missing or does not parse, or style.json does not parse;
     with --check also any other lint error
  2  bad command line, or the package or folder cannot be read
  3  the screenshot cannot be written
)";

int usageError(const QString &message)
{
    std::fprintf(stderr, "velqpreview: error: %s\nTry 'velqpreview --help'.\n", message.toLocal8Bit().constData());
    return ExitUsage;
}

bool parseSize(const QString &text, QSize &out)
{
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$")).match(text);
    if (!match.hasMatch())
        return false;
    out = QSize(match.captured(1).toInt(), match.captured(2).toInt());
    return out.width() > 0 && out.height() > 0 && out.width() <= QWIDGETSIZE_MAX && out.height() <= QWIDGETSIZE_MAX;
}

bool parsePosition(const QString &text, QPoint &out)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^(-?\\d{1,6}),(-?\\d{1,6})$")).match(text);
    if (!match.hasMatch())
        return false;
    out = QPoint(match.captured(1).toInt(), match.captured(2).toInt());
    return true;
}

// Parses the command line before QApplication exists, so that a usage error
// needs no display. Qt's own options are known here and left to Qt.
int parseArguments(int argc, char **argv, PreviewOptions &options, bool &help)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption size(QStringLiteral("size"), QString(), QStringLiteral("WxH"));
    const QCommandLineOption position(QStringLiteral("position"), QString(), QStringLiteral("X,Y"));
    const QCommandLineOption autoReload(QStringLiteral("auto-reload"));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption check(QStringLiteral("check"));
    const QCommandLineOption report(QStringLiteral("report"));
    const QCommandLineOption noPreview(QStringLiteral("no-preview"));
    const QCommandLineOption show(QStringLiteral("show"), QString(), QStringLiteral("NAME"));
    parser.addOptions({helpOption, size, position, autoReload, screenshot, check, report, noPreview, show});
    for (const char *qtOption : {"platform", "platformpluginpath", "platformtheme", "plugin", "display", "style",
                                 "stylesheet", "qwindowgeometry", "qwindowtitle", "qwindowicon"})
        parser.addOption(QCommandLineOption(QString::fromLatin1(qtOption), QString(), QStringLiteral("value")));
    parser.addOption(QCommandLineOption(QStringLiteral("reverse")));
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (parser.isSet(helpOption)) {
        help = true;
        return ExitOk;
    }

    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return usageError(QStringLiteral("no package or folder given"));
    options.input = positional.first();
    options.documents = positional.mid(1);
    if (parser.isSet(size) && !parseSize(parser.value(size), options.size))
        return usageError(QStringLiteral("--size wants WxH, e.g. 800x600, not '%1'").arg(parser.value(size)));
    if (parser.isSet(position)) {
        if (!parsePosition(parser.value(position), options.position))
            return usageError(QStringLiteral("--position wants X,Y, e.g. 40,30, not '%1'").arg(parser.value(position)));
        options.hasPosition = true;
    }
    options.autoReload = parser.isSet(autoReload);
    options.check = parser.isSet(check);
    options.report = parser.isSet(report);
    options.previewMode = !parser.isSet(noPreview);
    for (const QString &value : parser.values(show)) {
        for (const QString &name : value.split(QLatin1Char(','))) {
            if (name.isEmpty())
                return usageError(QStringLiteral("--show wants a control's name"));
            options.show << name;
        }
    }
    options.screenshot = parser.value(screenshot);
    options.platformGiven = parser.isSet(QStringLiteral("platform"));
    if (parser.isSet(screenshot) && options.screenshot.isEmpty())
        return usageError(QStringLiteral("--screenshot wants a file name"));
    if (options.check && !options.screenshot.isEmpty())
        return usageError(QStringLiteral("--check and --screenshot do not go together"));
    if (options.autoReload && (options.check || !options.screenshot.isEmpty()))
        return usageError(QStringLiteral("--auto-reload needs a window; leave out --check and --screenshot"));
    return ExitOk;
}

} // namespace

int main(int argc, char **argv)
{
    PreviewOptions options;
    bool help = false;
    const int parsed = parseArguments(argc, argv, options, help);
    if (parsed != ExitOk)
        return parsed;
    if (help) {
        std::fputs(kUsage, stdout);
        return ExitOk;
    }
    const bool headless = options.check || !options.screenshot.isEmpty();
    if (headless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !options.platformGiven)
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    // Explicit, whatever this program's file is called.
    VelQtLib::setPreviewMode(options.previewMode);
    VelQtLib::initializeLibrary();

    PreviewSession session(options);
    const int code = session.start();
    if (code >= 0)
        return code;
    return app.exec();
}
