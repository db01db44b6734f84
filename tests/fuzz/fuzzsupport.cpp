/*
 * Sets up the process that the fuzz targets share and draws the widgets they build. initialise()
 * must run first, because it creates the application, the folder behind privatePath() and
 * writeInput(), and the message handler. From then on a warning raised while a target works ends
 * the process, unless it concerns the machine or an ImageReaderScope is alive. relayoutAndRender()
 * goes through render() for each size it tries.
 */
#include "fuzzsupport.h"

#include "layout/velqcontrolbase.h"
#include "velqtlib.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace VelQtFuzz {

namespace {

QtMessageHandler g_defaultHandler = nullptr;
// Borrowed from a static inside initialise(); null until that has run, and privatePath() does not
// check it.
QTemporaryDir *g_folder = nullptr;

// What the offscreen platform, the font database and the runtime folder
// say about the machine rather than about the input.
bool isEnvironmentMessage(const QString &message)
{
    return message.startsWith(QLatin1String("This plugin does not support"))
        || message.contains(QLatin1String("OpenType support missing"))
        || message.startsWith(QLatin1String("QStandardPaths:"));
}

// A count instead of a flag, so that the end of an inner scope leaves an outer one in force.
int g_imageReaderScopes = 0;

void abortOnUnexpectedMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // A scope excuses warnings only: a critical message inside one still aborts unless it is about
    // the machine, and a fatal message is not excused at all.
    if (type == QtDebugMsg || type == QtInfoMsg
        || (type != QtFatalMsg && isEnvironmentMessage(message))
        || (type == QtWarningMsg && g_imageReaderScopes > 0)) {
        return;
    }
    // The message is printed before the abort so that the log shows its cause.
    g_defaultHandler(type, context, message);
    std::fputs("velqfuzz: a Qt warning on bad input is a fault\n", stderr);
    std::abort();
}

} // namespace

void initialise()
{
    if (QCoreApplication::instance())
        return;
    // A platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "velqfuzz";
    static char *argv[] = {name, nullptr};
    // Lives until the process ends, reachable from here.
    static QApplication *const application = new QApplication(argc, argv);
    Q_UNUSED(application);
    // Removed with what it holds when the process exits.
    static QTemporaryDir folder;
    g_folder = &folder;
    if (!g_folder->isValid()) {
        std::fputs("velqfuzz: no folder for the input files\n", stderr);
        std::abort();
    }
    VelQtLib::initializeLibrary();
    // Installed last, so messages from creating the application and the library do not abort.
    g_defaultHandler = qInstallMessageHandler(abortOnUnexpectedMessages);
}

ImageReaderScope::ImageReaderScope()
{
    ++g_imageReaderScopes;
}

ImageReaderScope::~ImageReaderScope()
{
    --g_imageReaderScopes;
}

QString privatePath(const char *name)
{
    return g_folder->filePath(QString::fromLatin1(name));
}

QString writeInput(const char *name, const uint8_t *data, std::size_t size)
{
    // The same name gives the same path each time, so one input overwrites the last and the folder
    // does not grow. The file is closed on return, before the caller reads it.
    const QString path = privatePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size)) {
        std::fputs("velqfuzz: cannot write the input file\n", stderr);
        std::abort();
    }
    return path;
}

void render(QWidget *root)
{
    QImage image(320, 240, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::magenta);
    root->render(&image);
    // The negative offset puts the widget's point (5, 3) at the image's top left corner, so
    // drawing starts and ends outside the image.
    QImage corner(37, 23, QImage::Format_ARGB32_Premultiplied);
    corner.fill(0);
    root->render(&corner, QPoint(-5, -3));
}

void relayoutAndRender(QWidget *root)
{
    VelQtLib::VelQControlBase::relayoutChildren(root);
    render(root);
    // The document may pin the size; geometry extremes come on top of it.
    root->setMinimumSize(0, 0);
    root->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // An ordinary size follows the huge one, so shrinking back is tried as well.
    const QSize sizes[] = {QSize(0, 0), QSize(1, 1), QSize(640, 480), QSize(37, 900),
                           QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), QSize(300, 200)};
    for (const QSize &size : sizes) {
        root->resize(size);
        VelQtLib::VelQControlBase::relayoutChildren(root);
        render(root);
    }
    QCoreApplication::sendPostedEvents();
}

} // namespace VelQtFuzz
