// Building a document of 2,029 controls into a polished, laid-out widget
// tree, against QUiLoader building the same tree from a .ui file; then the
// same followed by the first render of the tree into an image; and
// restyling the built tree for new styles, against building it.
//
// The tree: a root container over the host, 52 group containers on a grid
// and 38 controls in each (buttons, labels and check boxes in turn), styled
// from the demo package. The .ui file names the same Qt classes with the
// same names, geometry and texts. Both sides read their file from disk in
// every round; the host and everything under it are destroyed outside the
// timed part.

#include "benchsupport.h"

#include "layout/ivelqcontrolbase.h"
#include "layout/velqlayoutloader.h"
#include "resources/velqresourcemanager.h"
#include "skin/velqcontrolbaseimpl.h"
#include "velqtlib.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QUiLoader>
#include <QWidget>
#include <QXmlStreamWriter>

#include <json/json.h>

#include <cstdlib>
#include <memory>
#include <sstream>

namespace {

// Both sides build into a host of this size, and groupRect divides it up.
constexpr int HostWidth = 1600;
constexpr int HostHeight = 1000;

// The grid has columns x rows groups of perGroup controls each. With the root that makes 1 +
// groups x (1 + perGroup) widgets; the smoke shape {2, 2, 6} gives 1 + 4 x 7 = 29.
struct Shape
{
    int columns;
    int rows;
    int perGroup;
};

// The order matters twice: kindOf casts a remainder to it, and uiDocument uses it as an index into
// its class names.
enum Kind { Button, Label, CheckBox };

// Of 38 controls, 0 to 37, this makes 13 buttons, 13 labels and 12 check boxes. Control 1 must
// stay a label, because the restyle check in main looks up "c0_1" and reads its font.
Kind kindOf(int index)
{
    return Kind(index % 3);
}

// Cells fill row by row. With 13 x 4 groups a cell is 1592 / 13 = 122 wide and 992 / 4 = 248 high,
// and the group takes 118 x 244 of it. Group 14 is column 1, row 1, at (126, 252). The pixels lost
// in the division stay empty at the right and bottom.
QRect groupRect(const Shape &shape, int group)
{
    const int width = (HostWidth - 8) / shape.columns;
    const int height = (HostHeight - 8) / shape.rows;
    return QRect(4 + (group % shape.columns) * width, 4 + (group / shape.columns) * height, width - 4, height - 4);
}

// Two columns of controls, 12 px from row to row, relative to the group's own corner; only the
// group's width is used. In a group 118 wide each control is 56 wide, so index 3 lies at (60, 14).
// The last of 38 starts at y 218 and ends inside the 244 px height.
QRect childRect(const QRect &group, int index)
{
    const int width = (group.width() - 6) / 2;
    return QRect(2 + (index % 2) * (width + 2), 2 + (index / 2) * 12, width, 11);
}

// Both documents take their texts from here, which keeps the two trees alike. No text is empty, so
// writeWidget gives every control a text property.
QString childText(int group, int index)
{
    switch (kindOf(index)) {
    case Button:
        return QStringLiteral("Open %1").arg(group);
    case Label:
        return QStringLiteral("File %1-%2.txt").arg(group).arg(index);
    default:
        return QStringLiteral("Keep %1").arg(index);
    }
}

// Each entry becomes a three-part array with 0 in the middle: {"btn.plain.hot", 1} turns into
// ["btn.plain.hot", 0, 1].
Json::Value style(std::initializer_list<std::pair<const char *, int>> entries)
{
    Json::Value list(Json::arrayValue);
    for (const auto &entry : entries) {
        Json::Value item(Json::arrayValue);
        item.append(entry.first);
        item.append(0);
        item.append(entry.second);
        list.append(item);
    }
    return list;
}

// Holds the position only; jsonDocument writes the size as w and h beside the layout object, not
// in it.
Json::Value anchored(const QRect &rect)
{
    Json::Value layout(Json::objectValue);
    layout["x"] = rect.x();
    layout["y"] = rect.y();
    return layout;
}

// Walks groups and controls in the same order, and with the same rectangles and names, as
// uiDocument. A change to one must be made in the other, or the comparison is no longer between
// equal trees.
std::string jsonDocument(const Shape &shape)
{
    Json::Value root(Json::objectValue);
    root["type"] = "qtcontainer";
    root["name"] = "root";
    // The root gets zero edges and no w or h, while the .ui root has the host's size written out.
    Json::Value margin(Json::objectValue);
    margin["type"] = 1;
    margin["x"] = 0;
    margin["y"] = 0;
    margin["r"] = 0;
    margin["b"] = 0;
    root["layout"] = margin;
    root["style"] = style({{"frame.bg", 0}});
    for (int g = 0; g < shape.columns * shape.rows; ++g) {
        const QRect area = groupRect(shape, g);
        Json::Value group(Json::objectValue);
        group["type"] = "qtcontainer";
        group["name"] = QStringLiteral("group%1").arg(g).toStdString();
        group["layout"] = anchored(area);
        group["w"] = area.width();
        group["h"] = area.height();
        group["style"] = style({{"card", 0}});
        for (int i = 0; i < shape.perGroup; ++i) {
            const QRect rect = childRect(area, i);
            Json::Value child(Json::objectValue);
            child["name"] = QStringLiteral("c%1_%2").arg(g).arg(i).toStdString();
            child["layout"] = anchored(rect);
            child["w"] = rect.width();
            child["h"] = rect.height();
            Json::Value attr(Json::objectValue);
            attr["text"] = childText(g, i).toStdString();
            switch (kindOf(i)) {
            case Button:
                child["type"] = "qtbutton";
                child["style"] = style({{"btn.plain", 0}, {"btn.plain.hot", 1}, {"btn.plain.down", 2},
                                        {"txt.btn.plain", 4}, {"txt.btn.plain.hot", 5}});
                break;
            case Label:
                child["type"] = "qtlabel";
                child["style"] = style({{"txt.muted", 0}});
                break;
            case CheckBox:
                child["type"] = "qtcheckbox";
                child["style"] = style({{"empty", 0}, {"menu.item.hot", 1}, {"txt.menu", 8}, {"txt.menu.on", 9}});
                // Only this side names images: the .ui check boxes carry geometry and text and
                // nothing more.
                attr["iconPath"] = "images/chk_off.png";
                attr["siconPath"] = "images/chk_on.png";
                break;
            }
            // Assigning copies the value, so this has to follow the switch that adds the icon
            // paths to attr.
            child["attr"] = attr;
            // The first append turns the absent member into an array. The child is copied as it
            // stands, so it must be complete by now.
            group["child"].append(child);
        }
        // Appended after the inner loop for the same reason: controls added to group later would
        // not reach the root.
        root["child"].append(group);
    }
    Json::Value document(Json::objectValue);
    document["elements"].append(root);
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "  ";
    return Json::writeString(writer, document);
}

// Leaves the widget element open, so that the caller can nest children in it. Each call therefore
// needs one writeEndElement of the caller's own.
void writeWidget(QXmlStreamWriter &xml, const char *className, const QString &name, const QRect &rect,
                 const QString &text = QString())
{
    xml.writeStartElement(QStringLiteral("widget"));
    xml.writeAttribute(QStringLiteral("class"), QLatin1String(className));
    xml.writeAttribute(QStringLiteral("name"), name);
    xml.writeStartElement(QStringLiteral("property"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("geometry"));
    xml.writeStartElement(QStringLiteral("rect"));
    xml.writeTextElement(QStringLiteral("x"), QString::number(rect.x()));
    xml.writeTextElement(QStringLiteral("y"), QString::number(rect.y()));
    xml.writeTextElement(QStringLiteral("width"), QString::number(rect.width()));
    xml.writeTextElement(QStringLiteral("height"), QString::number(rect.height()));
    xml.writeEndElement();
    xml.writeEndElement();
    // Containers pass no text and get no text property, which a plain QWidget does not have.
    if (!text.isEmpty()) {
        xml.writeStartElement(QStringLiteral("property"));
        xml.writeAttribute(QStringLiteral("name"), QStringLiteral("text"));
        xml.writeTextElement(QStringLiteral("string"), text);
        xml.writeEndElement();
    }
}

QByteArray uiDocument(const Shape &shape)
{
    QByteArray bytes;
    // The writer appends straight to bytes, so the array must live as long as the writer does.
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("ui"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("4.0"));
    xml.writeTextElement(QStringLiteral("class"), QStringLiteral("root"));
    writeWidget(xml, "QWidget", QStringLiteral("root"), QRect(0, 0, HostWidth, HostHeight));
    for (int g = 0; g < shape.columns * shape.rows; ++g) {
        const QRect area = groupRect(shape, g);
        writeWidget(xml, "QWidget", QStringLiteral("group%1").arg(g), area);
        for (int i = 0; i < shape.perGroup; ++i) {
            static const char *const classes[] = {"QPushButton", "QLabel", "QCheckBox"};
            writeWidget(xml, classes[kindOf(i)], QStringLiteral("c%1_%2").arg(g).arg(i), childRect(area, i),
                        childText(g, i));
            // Closes the control. The later calls close the group, then the root widget, then the
            // ui element, in step with the elements writeWidget left open.
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

// False when the file does not open or takes fewer bytes than given. The file is closed on return,
// so its contents can be read by path afterwards.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// One round of one side: a new host, the build (and the render), timed;
// the teardown after the posted events are delivered, untimed.
template <class Build>
double oneRound(bool render, Build &&build)
{
    auto host = std::make_unique<QWidget>();
    host->resize(HostWidth, HostHeight);
    // Made before the clock starts, and in rounds without a render too, so its allocation counts
    // for neither side.
    QImage image(host->size(), QImage::Format_ARGB32_Premultiplied);
    const double seconds = Bench::timed([&] {
        build(host.get());
        // Polishing covers the children as well. A hidden widget would otherwise put it off until
        // it is shown or rendered, and the build time would leave it out.
        host->ensurePolished();
        if (render)
            host->render(&image);
    });
    // Delivers what the build posted while its receivers still exist, so it does not carry over
    // into the next round.
    QCoreApplication::sendPostedEvents();
    host.reset();
    QCoreApplication::sendPostedEvents();
    return seconds;
}

// The demo's styles in a second look: the colour channels of every style
// rotated and every text two pixels larger, so that every control of the
// tree has records, fonts and elided texts to change.
QByteArray secondLook(const QByteArray &document)
{
    Json::Value root;
    Json::CharReaderBuilder reader;
    std::string errors;
    std::istringstream in(document.toStdString());
    // Text that does not parse gives an empty array, which main reports as an unreadable
    // style.json.
    if (!Json::parseFromStream(reader, in, &root, &errors))
        return QByteArray();
    for (Json::Value &entry : root["style"]) {
        for (const char *key : {"clr", "borderclr"}) {
            if (!entry.isMember(key))
                continue;
            const auto argb = static_cast<QRgb>(std::strtoul(entry[key].asCString(), nullptr, 16));
            // Blue moves to red, red to green and green to blue: ff102030 becomes ff301020. Alpha
            // is kept, and a grey, with three equal channels, stays the same.
            const QRgb rotated = qRgba(qBlue(argb), qRed(argb), qGreen(argb), qAlpha(argb));
            // number() drops leading zeros, so a colour with a small alpha would come out short:
            // 301020 is filled up to 00301020.
            entry[key] = QByteArray::number(rotated, 16).rightJustified(8, '0').toStdString();
        }
        // An entry without a size counts as 12 and becomes 14. The check in main relies on the
        // step being exactly 2.
        if (entry["type"].asInt() == 2)
            entry["size"] = (entry.isMember("size") ? entry["size"].asInt() : 12) + 2;
    }
    return QByteArray::fromStdString(Json::writeString(Json::StreamWriterBuilder(), root));
}

// One round of restyling: a tree built and polished under the first look,
// then, timed, the second look loaded and every control restyled, as the
// next turn of the event loop would; the tree goes and the first look
// comes back untimed.
template <class Build>
double restyleRound(Build &&build, const QByteArray &first, const QByteArray &second)
{
    VelQtLib::VelQResourceManager *manager = VelQtLib::VelQResourceManager::instance();
    auto host = std::make_unique<QWidget>();
    host->resize(HostWidth, HostHeight);
    build(host.get());
    host->ensurePolished();
    // Leftovers of the build are delivered before the clock starts, so that only the restyling is
    // timed.
    QCoreApplication::sendPostedEvents();
    const double seconds = Bench::timed([&] {
        manager->loadStylesFromBytes(second);
        // Does at once what would otherwise wait for the event loop; without it the time would
        // cover little more than loading the styles.
        VelQtLib::VelQControlBaseImpl::restylePendingControls();
    });
    QCoreApplication::sendPostedEvents();
    // The tree goes before the first look is loaded again, so the way back has no tree to restyle.
    // The next round, and the plain build it is compared with, both expect the first look in
    // force.
    host.reset();
    manager->loadStylesFromBytes(first);
    VelQtLib::VelQControlBaseImpl::restylePendingControls();
    QCoreApplication::sendPostedEvents();
    return seconds;
}

// Counts all descendants but not the host itself.
int countWidgets(QWidget *host)
{
    return host->findChildren<QWidget *>().size();
}

// Counts only widgets that are controls of the library, so helper widgets inside a control do not
// add to the number.
int countControls(QWidget *host)
{
    int count = 0;
    for (QWidget *widget : host->findChildren<QWidget *>())
        count += VelQtLib::asControl(widget) != nullptr;
    return count;
}

} // namespace

int main(int argc, char **argv)
{
    const Bench::Options options = Bench::parseOptions(argc, argv);
    // Comes before QApplication, whose constructor picks the platform plugin.
    Bench::preferOffscreen();
    QApplication app(argc, argv);
    VelQtLib::initializeLibrary();
    // The styles and images named in the JSON document come from this package, so it is loaded
    // before the first tree is built.
    if (!VelQtLib::VelQResourceManager::instance()->loadPackage(QStringLiteral(VELQ_PACKAGE_FILE))) {
        std::fprintf(stderr, "bench_build: cannot read %s\n", VELQ_PACKAGE_FILE);
        return 1;
    }

    // 1 + 52 + 52 x 38 = 2,029 controls.
    const Shape shape = options.smoke ? Shape{2, 2, 6} : Shape{13, 4, 38};
    // Deletes the folder and both files when main returns, on the error paths too.
    QTemporaryDir folder;
    const QString jsonPath = folder.filePath(QStringLiteral("Bench.json"));
    const QString uiPath = folder.filePath(QStringLiteral("Bench.ui"));
    if (!folder.isValid() || !writeFile(jsonPath, QByteArray::fromStdString(jsonDocument(shape)))
        || !writeFile(uiPath, uiDocument(shape))) {
        std::fprintf(stderr, "bench_build: cannot write the documents\n");
        return 1;
    }

    // One loader serves all rounds, so the cost of creating it is not charged to the QUiLoader
    // side.
    QUiLoader loader;
    const auto ours = [&](QWidget *host) { VelQtLib::loadLayoutFile(host, jsonPath); };
    // A file that does not open builds nothing; the count below would show that before any timing.
    const auto anchor = [&](QWidget *host) {
        QFile file(uiPath);
        if (file.open(QIODevice::ReadOnly))
            loader.load(&file, host);
    };

    // Both sides must build the same number of widgets of their own, or
    // the comparison means nothing.
    {
        // The braces end both trees here, so none is alive during the timed rounds.
        QWidget a, b;
        ours(&a);
        anchor(&b);
        const int expected = 1 + shape.columns * shape.rows * (1 + shape.perGroup);
        std::printf("controls: %d built by the library, %d by QUiLoader (%d expected)\n", countControls(&a),
                    countWidgets(&b), expected);
        // The two sides are counted differently: library controls on one, all widgets on the
        // other.
        if (countWidgets(&b) != expected || countControls(&a) != expected) {
            std::fprintf(stderr, "bench_build: the two trees differ\n");
            return 1;
        }
    }

    const QString count = QString::number(1 + shape.columns * shape.rows * (1 + shape.perGroup));
    if (Bench::wantRow("build")) {
        const Bench::Rounds build = Bench::interleave(
            options.rounds, [&] { return oneRound(false, ours); }, [&] { return oneRound(false, anchor); });
        Bench::report("build", QStringLiteral("build %1 controls, polished and laid out").arg(count),
                      QStringLiteral("QUiLoader"), build, Bench::Milliseconds, 0.6);
    }
    if (Bench::wantRow("render")) {
        const Bench::Rounds render = Bench::interleave(
            options.rounds, [&] { return oneRound(true, ours); }, [&] { return oneRound(true, anchor); });
        Bench::report("render", QStringLiteral("build %1 controls + first render").arg(count),
                      QStringLiteral("QUiLoader"), render, Bench::Milliseconds, 0.8);
    }
    if (Bench::wantRow("restyle")) {
        QByteArray first;
        VelQtLib::VelQResourceManager::instance()->documentBytes(QStringLiteral("style.json"), first);
        const QByteArray second = secondLook(first);
        if (second.isEmpty()) {
            std::fprintf(stderr, "bench_build: cannot read the demo's style.json\n");
            return 1;
        }
        // The rounds must change what they claim to: a label's font grows.
        {
            QWidget host;
            ours(&host);
            const auto *label = host.findChild<QWidget *>(QStringLiteral("c0_1"));
            // Stays -1 when the label is missing, and pixelSize() is also -1 for a font set in
            // points; either way the check below fails.
            const int before = label ? label->font().pixelSize() : -1;
            VelQtLib::VelQResourceManager::instance()->loadStylesFromBytes(second);
            VelQtLib::VelQControlBaseImpl::restylePendingControls();
            const int after = label ? label->font().pixelSize() : -1;
            // Puts the first look back before the rounds, which start from it.
            VelQtLib::VelQResourceManager::instance()->loadStylesFromBytes(first);
            VelQtLib::VelQControlBaseImpl::restylePendingControls();
            if (before < 0 || after != before + 2) {
                std::fprintf(stderr, "bench_build: the restyle left a label's font at %d pixels (was %d)\n", after,
                             before);
                return 1;
            }
        }
        // The yardstick here is the library's own build of the same tree, not QUiLoader: the row
        // tells what restyling saves over building anew.
        const Bench::Rounds restyle = Bench::interleave(
            options.rounds, [&] { return restyleRound(ours, first, second); },
            [&] { return oneRound(false, ours); });
        Bench::report("restyle", QStringLiteral("load new styles and restyle %1 controls").arg(count),
                      QStringLiteral("building them"), restyle, Bench::Milliseconds, 0.5);
    }
    return 0;
}
