// Renders a few label and button texts of the demo and the tests the way
// the library paints them, one PNG each, so that the Qt 5 and the Qt 6
// builds can be compared pixel by pixel (scripts/compare-text-rendering.sh).
// The fonts are the tests' pinned ones (testfonts.cpp).
//
//   velqtextsamples OUTPUT_FOLDER

#include "layout/velqlayoutloader.h"
#include "resources/velqresourcemanager.h"
#include "velqtlib.h"

#include "render.h"
#include "testdocument.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

#include <json/value.h>

#include <cstdio>
#include <memory>

namespace {

// Entries of type 1 are skins and those of type 2 are text styles; the nodes in kSamples refer to
// both by name. The three skins set "drawImg" to false because a skin without it does not paint
// its "clr" fill. Colours are written alpha first, so "ff2b5797" is the opaque form of #2b5797.
const char kStyles[] = R"({"style": [
    {"type": 1, "name": "bar", "drawImg": false, "clr": "ff2b5797"},
    {"type": 1, "name": "primary", "drawImg": false, "clr": "ff2f6bff", "round": 4},
    {"type": 1, "name": "plain", "drawImg": false, "clr": "ffffffff", "borderclr": "ffd5dae3", "border": true},
    {"type": 2, "name": "title", "family": "Noto Sans", "size": 17, "clr": "ffffffff", "bold": true},
    {"type": 2, "name": "nav", "family": "Noto Sans", "size": 14, "clr": "ffffffff", "hor": 1},
    {"type": 2, "name": "menu", "family": "Noto Sans", "size": 14, "clr": "ff3c4654", "x": 26},
    {"type": 2, "name": "cell", "family": "Noto Sans", "size": 13, "clr": "ff1f2937", "x": 10},
    {"type": 2, "name": "muted", "family": "Noto Sans", "size": 12, "clr": "ff6b7280", "hor": 2},
    {"type": 2, "name": "button", "family": "Noto Sans", "size": 13, "clr": "ffffffff", "hor": 1, "bold": true},
    {"type": 2, "name": "plainButton", "family": "Noto Sans", "size": 13, "clr": "ff3c4654", "hor": 1},
    {"type": 2, "name": "default", "size": 12, "clr": "ff000000"},
    {"type": 2, "name": "serif", "family": "Serif", "size": 15, "clr": "ff000000"}
]})";

// One picture to render. The fields point at string literals, so nothing here owns memory.
struct Sample
{
    // Becomes the file name, "title" giving title.png, so two samples with one name would leave
    // only the later picture.
    const char *name;
    const char *background; // what the text is painted over, #rrggbb
    // A single layout node as JSON. Its "w" and "h" also set the size of the picture's widget, and
    // its "style" names have to exist in kStyles.
    const char *node;
};

// Labels and buttons of the demo's documents and of the tests.
const Sample kSamples[] = {
    {"title", "#2b5797", R"({"type": "qtlabel", "w": 170, "h": 40, "style": [["title", 0, 0]], "attr": {"text": "VizOdov Drive"}})"},
    {"nav-button", "#2b5797", R"({"type": "qtbutton", "w": 88, "h": 36, "style": [["bar", 0, 0], ["nav", 0, 4]], "attr": {"text": "My Disk"}})"},
    {"menu", "#ffffff", R"({"type": "qtlabel", "w": 180, "h": 36, "style": [["menu", 0, 0]], "attr": {"text": "Transfer list"}})"},
    {"cell", "#ffffff", R"({"type": "qtlabel", "w": 240, "h": 30, "style": [["cell", 0, 0]], "attr": {"text": "Quarterly report 2024.xlsx"}})"},
    {"muted-right", "#ffffff", R"({"type": "qtlabel", "w": 120, "h": 24, "style": [["muted", 0, 0]], "attr": {"text": "38.2 / 100 GB"}})"},
    {"elided", "#ffffff", R"({"type": "qtlabel", "w": 150, "h": 24, "style": [["default", 0, 0]], "attr": {"text": "The quick brown fox jumps over the lazy dog"}})"},
    {"primary-button", "#ffffff", R"({"type": "qtbutton", "w": 120, "h": 34, "style": [["primary", 0, 0], ["button", 0, 4]], "attr": {"text": "Say hello"}})"},
    {"plain-button", "#ffffff", R"({"type": "qtbutton", "w": 96, "h": 30, "style": [["plain", 0, 0], ["plainButton", 0, 4]], "attr": {"text": "New folder"}})"},
    {"accents", "#ffffff", R"({"type": "qtlabel", "w": 200, "h": 28, "style": [["serif", 0, 0]], "attr": {"text": "Caf\u00e9, na\u00efve, 0123456789"}})"},
};

} // namespace

// Returns 2 for a wrong command line, 1 when a step fails and 0 when every sample was written. It
// stops at the first failure, so pictures saved before it stay in the folder.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Checked after QApplication is constructed, because Qt removes the options it knows from argc
    // and argv. With "-platform offscreen out" only the folder is left and argc is 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: velqtextsamples OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // An existing folder counts as success here, so the tool can be run again over its earlier
    // output.
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "velqtextsamples: cannot make %s\n", argv[1]);
        return 1;
    }
    VelQtLib::initializeLibrary();
    // The styles have to be loaded before the loop, since the nodes built there name them.
    VelQtLib::VelQResourceManager::instance()->loadStylesFromBytes(QByteArray(kStyles));

    for (const Sample &sample : kSamples) {
        const Json::Value node = VelQtTest::parse(sample.node);
        // No parent is passed, so the unique_ptr is the widget's only owner and destroys it at the
        // end of each pass.
        const std::unique_ptr<QWidget> widget(VelQtLib::buildNode(node, nullptr));
        if (!widget) {
            std::fprintf(stderr, "velqtextsamples: %s was not built\n", sample.name);
            return 1;
        }
        // Without a parent nothing places it at the node's size.
        widget->resize(node["w"].asInt(), node["h"].asInt());
        // The labels bring only a text style and no fill of their own, so the background has to be
        // given here; the white "title" text would not show on white.
        const QImage image = VelQtTest::renderWidget(widget.get(), QColor(QLatin1String(sample.background)));
        const QString file = out.filePath(QLatin1String(sample.name) + QStringLiteral(".png"));
        if (!image.save(file)) {
            std::fprintf(stderr, "velqtextsamples: cannot write %s\n", qPrintable(file));
            return 1;
        }
        // Printed only after the save succeeded, so standard output lists just the files that were
        // written.
        std::printf("%s\n", qPrintable(file));
    }
    return 0;
}
