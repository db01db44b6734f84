// Live controls follow a change of the styles: after a new package or style
// document they paint as the same documents built afresh under it, with the
// same state, and as before once the first styles are back.

#include "skinpackage.h"

#include "controls/basic/velqcheckbox.h"
#include "controls/basic/velqcontainer.h"
#include "controls/basic/velqlabel.h"
#include "controls/basic/velqlabelex.h"
#include "controls/basic/velqpushbutton.h"
#include "controls/basic/velqradiobutton.h"
#include "controls/containers/velqmenubar.h"
#include "controls/containers/velqscrollview.h"
#include "controls/containers/velqtabwidget.h"
#include "controls/input/velqlcdnumber.h"
#include "controls/input/velqlineedit.h"
#include "controls/input/velqprogressbar.h"
#include "controls/input/velqscrollbar.h"
#include "controls/input/velqslider.h"
#include "controls/input/velqspinbox.h"
#include "controls/input/velqswitch.h"
#include "controls/input/velqtextedit.h"
#include "controls/views/velqcombobox.h"
#include "controls/views/velqlist.h"
#include "controls/views/velqlistview.h"
#include "controls/views/velqtableview.h"
#include "controls/views/velqtreeview.h"
#include "layout/ivelqcontrolbase.h"
#include "layout/velqcontrolregistry.h"
#include "layout/velqlayoutloader.h"
#include "paintcounter.h"
#include "pointer.h"
#include "resources/velqjson.h"
#include "resources/velqresourcemanager.h"
#include "resources/velqzipreader_p.h"
#include "skin/velqstyleslots.h"
#include "velqtlib.h"

#include <QFile>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QVariantAnimation>
#include <QtTest>

#include <json/json.h>

#include <cstdlib>
#include <memory>

using namespace VelQtLib;
using VelQtTest::parse;

namespace {

using Entries = QVector<QPair<QByteArray, QByteArray>>;

// Every entry of a package, in archive order.
Entries readPackage(const QString &path)
{
    // An archive that does not open gives an empty list, the same as one without entries.
    // initTestCase checks for it before it builds anything from the list.
    Entries entries;
    VelQZipReader reader;
    if (!reader.open(QFile::encodeName(path)))
        return entries;
    // An entry whose details cannot be read, whose size is zero or whose extraction fails is left
    // out, and the loop goes on with the next one. Both packages of the gallery test come from
    // this list, so neither carries such an entry.
    for (int64_t i = 0; i < reader.entryCount(); ++i) {
        std::string name;
        uint64_t size = 0;
        if (!reader.entryInfo(i, name, size) || size == 0)
            continue;
        // The buffer has exactly the size the archive states for the entry. Its bytes are
        // undefined until extract fills them, which is why it is appended only after extract has
        // succeeded.
        QByteArray bytes(int(size), Qt::Uninitialized);
        if (reader.extract(i, bytes.data(), size))
            entries.append({QByteArray::fromStdString(name), bytes});
    }
    return entries;
}

// Writes the entries in the order given, so a list from readPackage keeps its archive order. The
// result is that of the write to disk.
bool writePackage(const Entries &entries, const QString &path)
{
    VelQtTest::ZipBuilder zip;
    for (const auto &entry : entries)
        zip.addFile(entry.first, entry.second);
    return zip.write(path);
}

// Red, green and blue change places; alpha stays.
QRgb rotated(QRgb argb)
{
    // The old blue becomes red, the old red green and the old green blue: 0xFF102030 turns into
    // 0xFF301020. A grey has three equal channels and comes out unchanged, so a style or image in
    // greys alone does not show the difference.
    return qRgba(qBlue(argb), qRed(argb), qGreen(argb), qAlpha(argb));
}

// Reads the text as a hexadecimal number and writes it back with eight digits: "80ff0000" becomes
// "8000ff00". The zeros put in front matter where alpha is small, since "00ff0000" gives the
// number ff00, which has to be written as "0000ff00".
std::string rotatedHex(const std::string &hex)
{
    const auto value = static_cast<QRgb>(std::strtoul(hex.c_str(), nullptr, 16));
    return QByteArray::number(rotated(value), 16).rightJustified(8, '0').toStdString();
}

// The second look of a style document: every colour rotated, every text two
// pixels larger, and the skin `dropped` left out, so what used it falls
// back to its built-in look.
QByteArray otherStyles(const QByteArray &document, const char *dropped)
{
    // A document that does not parse gives an empty array. initTestCase looks for that in the
    // second package's style.json, so a failure here stops the tests there.
    VelQDocument parsed;
    if (!VelQJson::parseDocument(document.constData(), std::size_t(document.size()), parsed))
        return QByteArray();
    const Json::Value root = parsed.root()->toJson();
    Json::Value styles(Json::arrayValue);
    // The entry is a copy, so the changes below touch neither root nor the entries still to come,
    // and the dropped skin can be skipped without removing anything from the source array.
    for (Json::Value entry : root["style"]) {
        if (entry["name"].asString() == dropped)
            continue;
        // A colour is rotated only where the entry has one. Adding a missing key would change
        // which values are left to their defaults, and the two documents would then differ in more
        // than colours.
        for (const char *key : {"clr", "borderclr"}) {
            if (entry.isMember(key))
                entry[key] = rotatedHex(entry[key].asString());
        }
        // An entry of type 2 without a size is counted as 12 and gets 14 written out, so texts
        // that rely on the default grow too. A stated size of 16 becomes 18.
        if (entry["type"].asInt() == 2)
            entry["size"] = (entry.isMember("size") ? entry["size"].asInt() : 12) + 2;
        styles.append(entry);
    }
    // The new document holds the style array and nothing else; other members at the top of the
    // first document are not carried over.
    Json::Value out(Json::objectValue);
    out["style"] = styles;
    return QByteArray::fromStdString(Json::writeString(Json::StreamWriterBuilder(), out));
}

// The image with its colours rotated; check marks grow by 4 pixels a side,
// so what takes its size from them has to measure again.
QByteArray otherImage(const QByteArray &name, const QByteArray &png)
{
    // Format_ARGB32 stores a pixel as one QRgb with colours not multiplied by alpha. The loop
    // below depends on that when it reads scan lines as QRgb and writes them back.
    QImage image = QImage::fromData(png).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = rotated(line[x]);
    }
    // The name may hold the mark anywhere, so a folder in front of it does not matter. A 16 by 16
    // image becomes 20 by 20; images of other names keep their size and change in colour alone.
    if (name.contains("g_chk_"))
        image = image.scaled(image.size() + QSize(4, 4));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The skin the second package lacks. initTestCase makes sure its name occurs in the first style
// document, since dropping a name that is not there would test no fallback.
const char kDroppedStyle[] = "g.panel";

// Only style.json and the PNG images change. Other entries, the layout documents among them, are
// copied byte for byte, so a document built under either package has the same structure and
// differs just in its look.
Entries otherPackage(const Entries &first)
{
    Entries second;
    for (const auto &entry : first) {
        if (entry.first == "style.json")
            second.append({entry.first, otherStyles(entry.second, kDroppedStyle)});
        else if (entry.first.endsWith(".png"))
            second.append({entry.first, otherImage(entry.first, entry.second)});
        else
            second.append(entry);
    }
    return second;
}

// Returns the first entry of that name. A name that is not there gives an empty array, which
// callers test for where it matters.
QByteArray entryOf(const Entries &entries, const QByteArray &name)
{
    for (const auto &entry : entries) {
        if (entry.first == name)
            return entry.second;
    }
    return QByteArray();
}

// Null when the widget is not a T. The cast also accepts classes derived from T, so in the chain
// of applyState the first type that fits decides which state a widget gets.
template <class T>
T *as(QWidget *widget)
{
    return qobject_cast<T *>(widget);
}

// The same state on every control of a tree: texts, values, checks,
// current items, selections, scroll positions and pointer looks. Values
// are absolute, so a tree restyled afterwards and one built under the new
// styles get the same.
void applyState(QWidget *root)
{
    // The search goes through all levels and also finds helper widgets such as viewports. Widgets
    // that are not library controls, or have no implementation object, are passed over.
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        IVelQControlBase *control = asControl(widget);
        if (!control || !control->impl())
            continue;
        // The end of the object name tells which look the gallery shows on a control: a name
        // ending in ".hover" gets the hover state here without a pointer being moved.
        const QString name = widget->objectName();
        const bool hover = name.endsWith(QLatin1String(".hover"));
        const bool pressed = name.endsWith(QLatin1String(".pressed"));
        if (hover)
            control->impl()->setState(StateHover);
        if (pressed)
            control->impl()->setState(StatePressed);

        // Push buttons end up in this branch as well, but only check boxes and radio buttons are
        // checked, and just those named for hover or pressed. The remaining ones keep their
        // unchecked look, so both looks are compared.
        if (auto *box = as<QAbstractButton>(widget)) {
            if ((hover || pressed) && (as<VelQCheckBox>(widget) || as<VelQRadioButton>(widget)))
                box->setChecked(true);
        } else if (auto *edit = as<VelQLineEdit>(widget)) {
            edit->setText(QStringLiteral("typed text"));
            // Start 2 and length 4 select "ped " out of "typed text", so the picture shows
            // selected and plain text side by side.
            edit->setSelection(2, 4);
        } else if (auto *text = as<VelQTextEdit>(widget)) {
            QStringList lines;
            // Thirty lines give the text more height than its field, so the scroll position set
            // below is a real one and a restyle that lost it would show.
            for (int i = 0; i < 30; ++i)
                lines << QStringLiteral("line %1 of the text").arg(i);
            text->setPlainText(lines.join(QLatin1Char('\n')));
            text->verticalScrollBar()->setValue(24);
        } else if (auto *slider = as<VelQSlider>(widget)) {
            // A third of the way along, in whole numbers: a range of 0 to 100 gives 33. Being
            // inside the range, the handle shows the parts on both sides of it.
            slider->setValue(slider->minimum() + (slider->maximum() - slider->minimum()) / 3);
        } else if (auto *bar = as<VelQProgressBar>(widget)) {
            bar->setValue(37);
        } else if (auto *spin = as<VelQSpinBox>(widget)) {
            spin->setValue(7);
        } else if (auto *lcd = as<VelQLCDNumber>(widget)) {
            lcd->display(QStringLiteral("12.5"));
        } else if (auto *knob = as<VelQSwitch>(widget)) {
            // This one depends on the state the document gave the switch. Trees built from the
            // same document still agree, as long as applyState runs once on each, which buildTree
            // does; a second run would flip the switch back.
            knob->setOn(!knob->isOn());
        } else if (auto *combo = as<VelQComboBox>(widget)) {
            // The last item is chosen. A combo box without items gets -1, which means no current
            // item.
            combo->setCurrentIndex(combo->count() - 1);
        } else if (auto *list = as<VelQList>(widget)) {
            list->setCurrentRow(3);
            list->verticalScrollBar()->setValue(10);
        } else if (auto *tree = as<VelQTreeView>(widget)) {
            if (tree->model()) {
                tree->expand(tree->model()->index(0, 0));
                tree->setCurrentIndex(tree->model()->index(2, 0));
            }
            tree->verticalScrollBar()->setValue(5);
        } else if (auto *grid = as<VelQTableView>(widget)) {
            // The check mark, the selection and the hover row are put on different rows, 1, 2 and
            // 4, so their looks do not cover one another.
            if (grid->model()) {
                grid->model()->setData(grid->model()->index(1, 0), true, Qt::CheckStateRole);
                grid->selectRow(2);
            }
            grid->d()->hoverRow = 4;
            grid->d()->headerChecked = true;
            grid->verticalScrollBar()->setValue(30);
        } else if (auto *items = as<VelQListView>(widget)) {
            // The view is the parent of the model and deletes it. The model has to be set before
            // the current index, because an index belongs to the model that made it.
            auto *model = new QStandardItemModel(8, 1, items);
            items->setModel(model);
            items->setCurrentIndex(model->index(1, 0));
            items->verticalScrollBar()->setValue(12);
        } else if (auto *tabs = as<VelQTabWidget>(widget)) {
            tabs->d()->currentIndex = 1;
            tabs->d()->hoverIndex = 2;
        } else if (auto *menus = as<VelQMenuBar>(widget)) {
            menus->addMenu(QStringLiteral("File"));
            menus->addMenu(QStringLiteral("Edit"));
            menus->d()->hoverIndex = 1;
        } else if (auto *scroll = as<VelQScrollView>(widget)) {
            scroll->horizontalBar()->setValue(15);
            scroll->verticalBar()->setValue(15);
        } else if (auto *rich = as<VelQLabelEx>(widget)) {
            rich->d()->selectionStart = VelQTextPosition{0, 0, 1};
            rich->d()->selectionEnd = VelQTextPosition{0, 0, 4};
        } else if (auto *scrollBar = as<VelQScrollBar>(widget)) {
            // Only upright bars get a hovered thumb. Horizontal ones keep the plain look, so the
            // pictures hold both.
            if (scrollBar->orientation() == Qt::Vertical)
                scrollBar->d()->thumbState = StateHover;
        }
    }
}

// The document built into a shown host of the document's size, with the
// state applied.
std::unique_ptr<QWidget> buildTree(const QString &document, const VelQNode &root)
{
    // The document's own size decides the size of the host, with 800 by 600 where it names none.
    // Pictures can be compared point by point only when both trees have the same size.
    auto host = std::make_unique<QWidget>();
    host->resize(VelQJson::intOr(root, "w", 800), VelQJson::intOr(root, "h", 600));
    loadLayoutFile(host.get(), document);
    // Neither tree takes the focus from the other, which would end the
    // line edits' selections.
    host->setAttribute(Qt::WA_ShowWithoutActivating);
    // The host is shown before the state is set. A scroll bar limits a value to the range it has
    // at that moment, and views work out their ranges once they are laid out.
    host->show();
    applyState(host.get());
    // Setting state can leave posted events behind. Delivering them here means a picture taken
    // next shows a settled tree.
    QCoreApplication::sendPostedEvents();
    return host;
}

// The background is a fixed black, so pixels the controls leave transparent are equal in two
// pictures unless something really differs there.
QImage picture(QWidget *host)
{
    return VelQtTest::renderWidget(host, Qt::black);
}

// The library control that paints `point` of `host`.
QString controlAt(QWidget *host, const QPoint &point)
{
    // childAt gives the innermost visible child, which can be a viewport or another helper. Going
    // up through the parents finds the control it belongs to: a point in a grid's cells is
    // reported as the grid.
    for (QWidget *widget = host->childAt(point); widget && widget != host; widget = widget->parentWidget()) {
        if (IVelQControlBase *control = asControl(widget))
            return QStringLiteral("%1 \"%2\"").arg(control->typeName(), widget->objectName());
    }
    return QStringLiteral("the host");
}

// Empty when the pictures are equal, else where they first differ.
QString difference(QWidget *host, const QImage &actual, const QImage &expected)
{
    // The size is compared first because the loops below read the same coordinates from both
    // images. They go row by row from the top, so the point reported is the topmost difference,
    // and the leftmost one in its row.
    if (actual.size() != expected.size())
        return QStringLiteral("sizes differ");
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y))
                return QStringLiteral("first at (%1, %2), in %3: %4 instead of %5")
                    .arg(x)
                    .arg(y)
                    .arg(controlAt(host, QPoint(x, y)))
                    .arg(actual.pixel(x, y), 8, 16)
                    .arg(expected.pixel(x, y), 8, 16);
        }
    }
    return QString();
}

// A control whose slot table is counted: how often it derived again what it
// made of its record.
class CountingImpl : public VelQControlBaseImpl
{
public:
    using VelQControlBaseImpl::VelQControlBaseImpl;

    // Slot 0 fills the one skin record, so a node with ["bg",0,0] paints with the style "bg". The
    // slots are applied whatever beginLoad returns, and its result is passed on.
    bool loadStyle(const VelQNode &node)
    {
        const bool result = beginLoad(&node);
        VelQStyleSlots(this).skin(0, {&skin}).role("background").apply(node);
        return result;
    }
    void draw(QPainter *painter, const QRect &rect) override { drawSkin(painter, skin, rect); }

    VelQSkinStyle skin;
    // Runs on from the first load. A test sets it to zero once its control is settled and then
    // reads how many restyles its own loads caused.
    int restyles = 0;

protected:
    void restyled() override { ++restyles; }
};

// Puts the counting implementation on a plain QWidget, so nothing but that one skin is painted and
// a single pixel tells which style is in use.
class CountingControl : public VelQControl<QWidget, CountingImpl>
{
public:
    QString typeName() const override { return QStringLiteral("qtcounting"); }
};

// Writes a style document of plain colour fills: {{"bg", "ffff0000"}} gives one entry of type 1
// named bg with that clr. An empty list gives {"style": []}, which takes the styles away. Names
// and colours go in unescaped, so they must not contain quotes or backslashes.
QByteArray fills(std::initializer_list<std::pair<const char *, const char *>> styles)
{
    QByteArrayList entries;
    for (const auto &style : styles)
        entries << QByteArray(R"({"type":1, "name":")") + style.first + R"(", "drawImg":false, "clr":")"
                + style.second + "\"}";
    return "{\"style\": [" + entries.join(',') + "]}";
}

} // namespace

// Most tests share the one process-wide resource manager, and what one loads is still there when
// the next begins. Tests that use it therefore start by loading their own styles or package, and a
// new one has to do the same. signalOncePerLoad uses a manager of its own.
class tst_VelQRestyle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void galleryFollowsNewStyles_data();
    void galleryFollowsNewStyles();
    void freshTreeAfterSecondPackagePaintsItsStyles();
    void recordSetByCodeIsKept();
    void namesGivenByCodeAreLookedUpAgain_data();
    void namesGivenByCodeAreLookedUpAgain();
    void gridMeasuresNewCheckImages();
    void widgetFontsFollowBeforeAnyPaint_data();
    void widgetFontsFollowBeforeAnyPaint();
    void shownPartsRepaint_data();
    void shownPartsRepaint();
    void focusAndGeometryStay();
    void slidingSwitchFinishesItsSlide();
    void signalOncePerLoad_data();
    void signalOncePerLoad();
    void manyLoadsRestyleOnce();
    void controlsMadeByCodeKeepTheirLook();

private:
    QString writeEntries(const Entries &entries, const QString &name);

    // Holds the packages and style files the tests write; the folder and its contents go away with
    // the test object. Tests share it, so a file name used twice is written over.
    QTemporaryDir m_dir;
    // The entry lists and the two paths are filled in by initTestCase when the gallery package is
    // part of the build, and used by galleryFollowsNewStyles alone. Without the package they stay
    // empty.
    Entries m_first;
    Entries m_second;
    QString m_firstPath;
    QString m_secondPath;
};

QString tst_VelQRestyle::writeEntries(const Entries &entries, const QString &name)
{
    // Returns the full path when the package was written and an empty string when it was not, so
    // the caller checks one value.
    const QString path = m_dir.filePath(name);
    return writePackage(entries, path) ? path : QString();
}

void tst_VelQRestyle::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The item views and the tab strip fill themselves with sample rows.
    setPreviewMode(true);
    initializeLibrary();
#ifdef VELQ_GALLERY_PACKAGE
    m_first = readPackage(QStringLiteral(VELQ_GALLERY_PACKAGE));
    QVERIFY(!m_first.isEmpty());
    m_second = otherPackage(m_first);
    // Empty would mean that the style document did not parse, and the second package would then
    // have no styles to compare with.
    QVERIFY(!entryOf(m_second, "style.json").isEmpty());
    QVERIFY(entryOf(m_first, "style.json").contains(kDroppedStyle));
    // The first package is written out again rather than used from its original place, so both go
    // through the same reader and writer and differ only in what otherPackage changed.
    m_firstPath = writeEntries(m_first, QStringLiteral("first.data"));
    m_secondPath = writeEntries(m_second, QStringLiteral("second.data"));
    QVERIFY(!m_firstPath.isEmpty() && !m_secondPath.isEmpty());
#endif
}

void tst_VelQRestyle::init()
{
    // Runs before each test and each data row. A pointer that happened to rest over a test window
    // would give a control the hover look and change the pictures.
    VelQtTest::parkCursor();
}

void tst_VelQRestyle::galleryFollowsNewStyles_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<bool>("package"); // a new package, or only a new style document

    // Four documents, each with both ways of changing the styles, make eight rows.
    for (const char *document : {"Basic.json", "Input.json", "Views.json", "Containers.json"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, package").arg(QLatin1String(document))))
            << QString::fromLatin1(document) << true;
        QTest::newRow(qPrintable(QStringLiteral("%1, style document").arg(QLatin1String(document))))
            << QString::fromLatin1(document) << false;
    }
}

// Every control type of the gallery, in every state the gallery shows and
// with state set on each.
void tst_VelQRestyle::galleryFollowsNewStyles()
{
#ifndef VELQ_GALLERY_PACKAGE
    QSKIP("the gallery's package is not built");
#endif
    QFETCH(QString, document);
    QFETCH(bool, package);
    // With a style document the images stay those of the first package, so that row shows whether
    // the controls follow when nothing but the styles changes.
    VelQResourceManager *manager = VelQResourceManager::instance();
    const auto useFirst = [&] {
        return package ? manager->loadPackage(m_firstPath)
                       : manager->loadStylesFromBytes(entryOf(m_first, "style.json"));
    };
    const auto useSecond = [&] {
        return package ? manager->loadPackage(m_secondPath)
                       : manager->loadStylesFromBytes(entryOf(m_second, "style.json"));
    };
    // The whole first package is loaded in both kinds of row, as the style document alone brings
    // neither the images nor the layout document that buildTree loads by name.
    QVERIFY(manager->loadPackage(m_firstPath));
    // Read once from the first package and used for both trees. That holds under the second
    // package too, because otherPackage leaves layout documents unchanged.
    const VelQtTest::TestNode root = VelQtTest::node(entryOf(m_first, document.toUtf8()));

    const std::unique_ptr<QWidget> live = buildTree(document, root);
    const QImage before = picture(live.get());

    QVERIFY(useSecond());
    // The controls follow on the next turn of the event loop.
    QCoreApplication::sendPostedEvents();
    const QImage restyled = picture(live.get());

    // The comparisons mean something only where the new styles show: every
    // control type whose look comes from styles or images.
    QSet<QString> changed;
    QSet<QString> types;
    for (QWidget *widget : live->findChildren<QWidget *>()) {
        IVelQControlBase *control = asControl(widget);
        // Hidden controls and those without an area paint nothing that could change, so their
        // types are not asked to differ.
        if (!control || !widget->isVisibleTo(live.get()) || widget->size().isEmpty())
            continue;
        types.insert(control->typeName());
        // The control's rectangle in the coordinates of the host, since both pictures show the
        // host. Whatever children paint inside it counts as well, and one changed control is
        // enough for its type.
        const QRect area(widget->mapTo(live.get(), QPoint(0, 0)), widget->size());
        if (before.copy(area) != restyled.copy(area))
            changed.insert(control->typeName());
    }
    // Qt paints the spin box, the canvas paints nothing and the menu bar's
    // items take no styles; pictures change with the package's images.
    QSet<QString> unchanged{QStringLiteral("qtspinbox"), QStringLiteral("canvas"), QStringLiteral("qtmenubar")};
    if (!package)
        unchanged.insert(QStringLiteral("qtpicture"));
    for (const QString &type : qAsConst(types)) {
        if (!unchanged.contains(type))
            QVERIFY2(changed.contains(type), qPrintable(type + QStringLiteral(" looks the same")));
    }

    // Going back to the first styles must give the first picture again. This finds values that a
    // restyle overwrote or added to, and state it lost on the way.
    QVERIFY(useFirst());
    QCoreApplication::sendPostedEvents();
    const QString back = difference(live.get(), picture(live.get()), before);
    QVERIFY2(back.isEmpty(), qPrintable(back));
    // The second change starts from a tree that has already been restyled twice. It has to give
    // the same picture as the first change, so nothing may pile up from one restyle to the next.
    QVERIFY(useSecond());
    QCoreApplication::sendPostedEvents();
    const QString again = difference(live.get(), picture(live.get()), restyled);
    QVERIFY2(again.isEmpty(), qPrintable(again));

    // Last: a second tree's selections end the first one's, as one
    // selection at a time is the platform's rule.
    const std::unique_ptr<QWidget> fresh = buildTree(document, root);
    // Uses the picture taken before the fresh tree existed, because building that tree changes the
    // selections of the live one. The live host is passed only to name the control at the point
    // that differs.
    const QString differs = difference(live.get(), restyled, picture(fresh.get()));
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
}

// A package loaded after another paints with its own styles, not with what
// the first one defined under the same names.
void tst_VelQRestyle::freshTreeAfterSecondPackagePaintsItsStyles()
{
    const auto package = [this](const char *file, const char *colour) {
        const QString path = m_dir.filePath(QString::fromLatin1(file));
        VelQtTest::ZipBuilder zip;
        zip.addFile("style.json", fills({{"panel", colour}}));
        return zip.write(path) ? path : QString();
    };
    VelQResourceManager *manager = VelQResourceManager::instance();
    // Both packages define "panel", first red and then green, and no control exists until both are
    // loaded. A red pixel at the end would mean that the first definition outlived its package.
    QVERIFY(manager->loadPackage(package("red.data", "ffff0000")));
    QVERIFY(manager->loadPackage(package("green.data", "ff00ff00")));
    QWidget host;
    host.resize(40, 20);
    QWidget *panel = buildNode(parse(R"({"type":"qtcontainer","w":40,"h":20,"style":[["panel",0,0]]})"), &host);
    QVERIFY(panel);
    asControl(panel)->controlBase()->relayout();
    QCOMPARE(picture(&host).pixel(20, 10), 0xFF00FF00u);
}

// What code wrote into a record itself stays; the records it did not touch
// follow the new styles.
void tst_VelQRestyle::recordSetByCodeIsKept()
{
    VelQResourceManager *manager = VelQResourceManager::instance();
    // The button takes "normal" on slot 0 and "hot" on slot 1, red and blue at first. Both change
    // colour later, so a record that still holds its old style can be told from one that followed.
    QVERIFY(manager->loadStylesFromBytes(fills({{"normal", "ffff0000"}, {"hot", "ff0000ff"}})));
    VelQPushButton button;
    button.resize(40, 20);
    QVERIFY(button.loadFromJson(parse(R"({"style":[["normal",0,0],["hot",0,1]]})")));
    VelQSkinStyle own;
    own.fill.color = QColor(0, 255, 255);
    // Written after the load, straight into the record, so cyan replaces the red that came from
    // the style. A restyle has to notice this and leave the record alone.
    button.d()->skins[StateNormal] = own;

    QVERIFY(manager->loadStylesFromBytes(fills({{"normal", "ff00ff00"}, {"hot", "ffffff00"}})));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(button.d()->skins[StateNormal].fill.color, QColor(0, 255, 255));
    QCOMPARE(button.d()->skins[StateHover].fill.color, QColor(255, 255, 0));
    // The pressed and disabled records took the normal entry's fan-out.
    QCOMPARE(button.d()->skins[StatePressed].fill.color, QColor(0, 255, 0));
    QCOMPARE(picture(&button).pixel(20, 10), 0xFF00FFFFu);

    // Without the styles the records have their built-in looks back.
    QVERIFY(manager->loadStylesFromBytes(fills({})));
    QCoreApplication::sendPostedEvents();
    // A newly made implementation object shows the built-in look, so the expected colour is not
    // written down here and follows the defaults if they change.
    QCOMPARE(button.d()->skins[StateHover].fill.color, VelQPushButtonImpl(nullptr).skins[StateHover].fill.color);
    QCOMPARE(button.d()->skins[StateNormal].fill.color, QColor(0, 255, 255));
}

void tst_VelQRestyle::namesGivenByCodeAreLookedUpAgain_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("a button's icon") << "button";
    QTest::newRow("a grid cell's icon role") << "grid";
}

// An image name that code gave is a name, not an image: after a package
// load it finds the new package's image.
void tst_VelQRestyle::namesGivenByCodeAreLookedUpAgain()
{
    QFETCH(QString, control);
    // Both packages hold an image of the same name, 8 by 8 pixels in one colour, and no styles.
    // The pixel under the icon thus tells which package it came from.
    const auto package = [this](const char *file, QRgb colour) {
        const QString path = m_dir.filePath(QString::fromLatin1(file));
        VelQtTest::ZipBuilder zip;
        zip.addFile("style.json", R"({"style": []})").addImage("code.png", VelQtTest::solidImage(8, 8, colour));
        return zip.write(path) ? path : QString();
    };
    VelQResourceManager *manager = VelQResourceManager::instance();
    QVERIFY(manager->loadPackage(package("red.data", 0xFFFF0000)));

    std::unique_ptr<QWidget> widget;
    QPoint icon;
    if (control == QLatin1String("button")) {
        auto button = std::make_unique<VelQPushButton>();
        button->resize(40, 20);
        // An empty text leaves the icon alone on the button. Centred in 40 by 20 pixels, an 8 by 8
        // image covers x from 16 to 23 and y from 6 to 13, and the point (20, 10) lies inside.
        button->loadFromJson(parse(R"({"attr":{"text":""}})"));
        button->d()->iconPath = QStringLiteral("code.png");
        icon = QPoint(20, 10);
        widget = std::move(button);
    } else {
        auto grid = std::make_unique<VelQTableView>();
        grid->loadFromJson(parse("{}"));
        grid->resize(200, 100);
        auto *model = new QStandardItemModel(1, 1, grid.get());
        model->setData(model->index(0, 0), QStringLiteral("code.png"), VelQIconNameRole);
        grid->setModel(model);
        grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
        // The cell's rectangle is in viewport coordinates while the picture shows the whole grid
        // with its header, so the point is mapped. It lies 9 pixels in from the cell's left edge,
        // at half its height.
        const QRect cell = grid->visualRect(model->index(0, 0));
        icon = grid->viewport()->mapTo(grid.get(), QPoint(cell.left() + 9, cell.center().y()));
        widget = std::move(grid);
    }
    // The red pixel shows that the point really hits the icon. Without this check, the green one
    // below could not be told from a point that was wrong from the start.
    QCOMPARE(picture(widget.get()).pixel(icon), 0xFFFF0000u);
    QVERIFY(manager->loadPackage(package("green.data", 0xFF00FF00)));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(picture(widget.get()).pixel(icon), 0xFF00FF00u);
}

// The check column's size comes from its check images.
void tst_VelQRestyle::gridMeasuresNewCheckImages()
{
    // The unchecked image is one pixel taller than the checked one. With a side of 10 the grid
    // must report 10 by 11, which the checked image alone would not give.
    const auto package = [this](const char *file, int side) {
        const QString path = m_dir.filePath(QString::fromLatin1(file));
        VelQtTest::ZipBuilder zip;
        zip.addFile("style.json", R"({"style": []})")
            .addImage("on.png", VelQtTest::solidImage(side, side, 0xFF0000FF))
            .addImage("off.png", VelQtTest::solidImage(side, side + 1, 0xFF0000FF));
        return zip.write(path) ? path : QString();
    };
    VelQResourceManager *manager = VelQResourceManager::instance();
    QVERIFY(manager->loadPackage(package("small.data", 10)));
    VelQTableView grid;
    grid.loadFromJson(parse(R"({"attr":{"checkstyle":true,"checkedImg":"on.png","uncheckImg":"off.png"}})"));
    QCOMPARE(grid.d()->checkImageSize, QSize(10, 11));

    QVERIFY(manager->loadPackage(package("large.data", 30)));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(grid.d()->checkImageSize, QSize(30, 31));
    // Without the images the default size is back, as a fresh grid has it.
    VelQtTest::ZipBuilder none;
    none.addFile("style.json", R"({"style": []})");
    QVERIFY(none.write(m_dir.filePath(QStringLiteral("none.data"))));
    QVERIFY(manager->loadPackage(m_dir.filePath(QStringLiteral("none.data"))));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(grid.d()->checkImageSize, QSize(24, 24));
}

void tst_VelQRestyle::widgetFontsFollowBeforeAnyPaint_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("code"); // the slot of the text style
    // The slot differs by type: the two labels take their text style on slot 0, the two edits on
    // slot 4.
    QTest::newRow("label") << "qtlabel" << 0;
    QTest::newRow("rich label") << "qtlabelex" << 0;
    QTest::newRow("line edit") << "qtdedit" << 4;
    QTest::newRow("text edit") << "qttext" << 4;
}

// What a control set on its widget from a text style (the font the widget
// reports, a rich label's document font) follows at once, not only once
// the control paints; the controls here are never shown.
void tst_VelQRestyle::widgetFontsFollowBeforeAnyPaint()
{
    QFETCH(QString, type);
    QFETCH(int, code);
    const auto text = [](int size) {
        return QByteArray(R"({"style": [{"type":2, "name":"t", "clr":"ff0000", "size":)") + QByteArray::number(size)
            + "}]}";
    };
    VelQResourceManager *manager = VelQResourceManager::instance();
    QVERIFY(manager->loadStylesFromBytes(text(14)));
    // The host is not shown, so no paint event can bring the font up to date; the change has to
    // arrive with the posted events.
    QWidget host;
    QWidget *widget = buildNode(
        parse(QStringLiteral(R"({"type":"%1","w":80,"h":30,"style":[["t",0,%2]]})").arg(type).arg(code)), &host);
    QVERIFY(widget);
    // A rich label is asked for the default font of its document, the other types for the font of
    // the widget itself.
    const auto pixelSize = [widget] {
        if (auto *rich = qobject_cast<VelQLabelEx *>(widget))
            return rich->d()->document.defaultFont().pixelSize();
        return widget->font().pixelSize();
    };
    QCOMPARE(pixelSize(), 14);
    QVERIFY(manager->loadStylesFromBytes(text(21)));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(pixelSize(), 21);
}

void tst_VelQRestyle::shownPartsRepaint_data()
{
    QTest::addColumn<QString>("part");
    QTest::newRow("grid cells") << "grid viewport";
    QTest::newRow("grid header") << "grid header";
    QTest::newRow("a grid's scroll bar") << "grid bar";
    QTest::newRow("open combo box list") << "combo list";
}

// A restyle repaints what shows the new styles, the widgets the controls
// paint through (viewports, headers, pop-up lists) included.
void tst_VelQRestyle::shownPartsRepaint()
{
    QFETCH(QString, part);
    VelQResourceManager *manager = VelQResourceManager::instance();
    QVERIFY(manager->loadStylesFromBytes(fills({{"bg", "ffff0000"}})));
    std::unique_ptr<QWidget> control;
    QWidget *painted = nullptr;
    // The three grid rows share one setup and differ in the widget that is watched: the cells'
    // viewport, the header's viewport or the vertical scroll bar.
    if (part.startsWith(QLatin1String("grid"))) {
        auto grid = std::make_unique<VelQTableView>();
        grid->loadFromJson(parse(R"({"style":[["bg",0,0],["bg",0,10]]})"));
        // Fifty rows do not fit into a height of 100 pixels, so the vertical scroll bar appears.
        // The check that the watched part is visible would fail for the scroll bar row without it.
        grid->setModel(new QStandardItemModel(50, 2, grid.get()));
        grid->resize(200, 100);
        grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
        painted = part.endsWith(QLatin1String("viewport")) ? grid->viewport()
            : part.endsWith(QLatin1String("header"))       ? grid->horizontalHeader()->viewport()
                                                           : static_cast<QWidget *>(grid->verticalBar());
        control = std::move(grid);
    } else {
        auto combo = std::make_unique<VelQComboBox>();
        combo->loadFromJson(parse(R"({"style":[["bg",0,12]]})"));
        combo->addItems({QStringLiteral("one"), QStringLiteral("two")});
        combo->resize(100, 24);
        combo->show();
        QVERIFY(QTest::qWaitForWindowExposed(combo.get()));
        combo->showPopup();
        painted = combo->view()->viewport();
        // The list opens in a window of its own, so being exposed is awaited for that window as
        // well as for the combo box.
        QVERIFY(QTest::qWaitForWindowExposed(painted->window()));
        control = std::move(combo);
    }
    QVERIFY(painted->isVisible());
    // Paint events still waiting from showing the widgets are handled here, before the counter
    // starts. Counted later, they would pass for the repaint the restyle has to cause.
    QTest::qWait(0);
    VelQtTest::PaintCounter paints(painted);
    QVERIFY(manager->loadStylesFromBytes(fills({{"bg", "ff00ff00"}})));
    QTRY_VERIFY(paints.count > 0);
}

// The focus, the look it gives and where the controls are stay as they were.
void tst_VelQRestyle::focusAndGeometryStay()
{
    VelQResourceManager *manager = VelQResourceManager::instance();
    QVERIFY(manager->loadStylesFromBytes(fills({{"bg", "ffff0000"}})));
    QWidget window;
    window.resize(200, 80);
    QWidget *first = buildNode(parse(R"({"type":"qtbutton","x":0,"y":0,"w":80,"h":30,"style":[["bg",0,0]]})"),
                               &window);
    QWidget *edit = buildNode(parse(R"({"type":"qtdedit","x":0,"y":40,"w":120,"h":30,"style":[["bg",0,0]],
                                        "attr":{"text":"some text"}})"),
                              &window);
    QVERIFY(first && edit);
    asControl(first)->controlBase()->relayout();
    asControl(edit)->controlBase()->relayout();
    window.show();
    // A widget has the keyboard focus only in the active window, so the test waits for activation
    // and not just for exposure.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    first->setFocus(Qt::OtherFocusReason);
    // The focus reaches the edit by the Tab key, as from a user, and not by a call on the edit.
    // The test needs the look of the focus, which isFocusShown checks below, as well as the focus
    // itself.
    QTest::keyClick(&window, Qt::Key_Tab);
    QTRY_VERIFY(edit->hasFocus());
    auto *field = static_cast<VelQLineEdit *>(edit);
    // A position in the middle of the text: one at the start or end could also result from a text
    // that had been set again.
    field->setCursorPosition(3);
    QVERIFY(field->d()->isFocusShown());
    const QRect geometry = edit->geometry();

    QVERIFY(manager->loadStylesFromBytes(fills({{"bg", "ff00ff00"}})));
    QCoreApplication::sendPostedEvents();
    QVERIFY(edit->hasFocus());
    QVERIFY(field->d()->isFocusShown());
    // The field with the focus is in the pressed state, so the last check of this test reads the
    // pressed background to see that the look on show has the new colour.
    QCOMPARE(field->d()->state(), StatePressed);
    QCOMPARE(field->cursorPosition(), 3);
    QCOMPARE(edit->geometry(), geometry);
    QCOMPARE(field->d()->backgrounds[StatePressed].fill.color, QColor(0, 255, 0));
}

// A restyle leaves a running slide alone: the knob arrives, the state
// flips, and it is painted with the new knob.
void tst_VelQRestyle::slidingSwitchFinishesItsSlide()
{
    VelQResourceManager *manager = VelQResourceManager::instance();
    QVERIFY(manager->loadStylesFromBytes(fills({{"track", "ff000000"}, {"knob", "ffff0000"}})));
    VelQSwitch knob;
    knob.resize(100, 30);
    // The texts are empty, so no letters cover the two pixels read at the end, and the switch
    // starts off, so the knob slides to the right.
    QVERIFY(knob.loadFromJson(parse(R"({"style":[["track",0,0],["knob",0,2]],
                                        "attr":{"on":0,"speed":200,"leftText":"","rightText":""}})")));
    knob.show();
    QVERIFY(QTest::qWaitForWindowExposed(&knob));
    QSignalSpy toggled(&knob, &VelQSwitch::toggled);
    knob.d()->toggle();
    QVERIFY(knob.d()->isAnimating);

    QVERIFY(manager->loadStylesFromBytes(fills({{"track", "ff000000"}, {"knob", "ff00ff00"}})));
    QCoreApplication::sendPostedEvents();
    // Still sliding directly after the restyle. The signal counted next therefore comes from the
    // slide reaching its end and not from the restyle cutting it short.
    QVERIFY(knob.d()->isAnimating);
    QTRY_COMPARE(toggled.count(), 1);
    QVERIFY(knob.isOn());
    QVERIFY(!knob.d()->isAnimating);
    // The knob rests at the right end, green.
    const QImage image = picture(&knob);
    // With a width of 100 the two points are x = 86 and x = 14, at half the height. The knob must
    // cover the right one, and the left one must show the bare track.
    QCOMPARE(image.pixel(100 - 2 - 12, 15), 0xFF00FF00u);
    QCOMPARE(image.pixel(2 + 12, 15), 0xFF000000u);
}

void tst_VelQRestyle::signalOncePerLoad_data()
{
    QTest::addColumn<QString>("load");
    QTest::addColumn<int>("emitted");

    // Loads that replace the styles are expected to signal once, also when the new package has no
    // style.json. Loads that fail are expected to stay silent.
    QTest::newRow("style array") << "array" << 1;
    QTest::newRow("style document") << "bytes" << 1;
    QTest::newRow("style document that does not parse") << "bad bytes" << 0;
    QTest::newRow("style file") << "file" << 1;
    QTest::newRow("missing style file") << "missing file" << 0;
    QTest::newRow("package") << "package" << 1;
    QTest::newRow("package without style.json") << "unstyled package" << 1;
    QTest::newRow("no package, no style.json") << "no package" << 0;
    QTest::newRow("clear") << "clear" << 1;
}

void tst_VelQRestyle::signalOncePerLoad()
{
    QFETCH(QString, load);
    QFETCH(int, emitted);

    const QByteArray document = fills({{"a", "ffff0000"}});
    const QString file = m_dir.filePath(QStringLiteral("styles.json"));
    {
        // The inner block closes the file, which writes out its buffered bytes, before the manager
        // reads it by name.
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(document);
    }
    const QString styled = m_dir.filePath(QStringLiteral("styled.data"));
    const QString unstyled = m_dir.filePath(QStringLiteral("unstyled.data"));
    QVERIFY(VelQtTest::ZipBuilder().addFile("style.json", document).write(styled));
    QVERIFY(VelQtTest::ZipBuilder().addFile("other.txt", "x").write(unstyled));

    // Its own manager: what the process-wide one holds stays for the other
    // tests.
    VelQResourceManager manager;
    // The spy is attached before the load, so a signal sent during the call is counted. The event
    // loop does not turn before the count is read.
    QSignalSpy spy(manager.styleNotifier(), &VelQStyleNotifier::stylesChanged);
    if (load == QLatin1String("array"))
        manager.loadStyles(parse(R"([{"type":1,"name":"a"}])"));
    else if (load == QLatin1String("bytes"))
        manager.loadStylesFromBytes(document);
    else if (load == QLatin1String("bad bytes"))
        manager.loadStylesFromBytes("{");
    else if (load == QLatin1String("file"))
        manager.loadStylesFromFile(file);
    else if (load == QLatin1String("missing file"))
        manager.loadStylesFromFile(m_dir.filePath(QStringLiteral("missing.json")));
    else if (load == QLatin1String("package"))
        manager.loadPackage(styled);
    else if (load == QLatin1String("unstyled package"))
        manager.loadPackage(unstyled);
    else if (load == QLatin1String("no package"))
        manager.loadPackage(m_dir.filePath(QStringLiteral("missing.data")));
    else
        manager.clear();
    QCOMPARE(spy.count(), emitted);
}

// Loads in one turn of the event loop make one restyle of each control,
// which is done before any control paints, whether the loop has turned or
// not.
void tst_VelQRestyle::manyLoadsRestyleOnce()
{
    VelQResourceManager *manager = VelQResourceManager::instance();
    QVERIFY(manager->loadStylesFromBytes(fills({{"bg", "ffff0000"}})));
    CountingControl control;
    control.resize(20, 20);
    QVERIFY(control.loadFromJson(parse(R"({"style":[["bg",0,0]]})")));
    // Delivers what the first load left waiting; the counter then starts at zero with nothing
    // pending.
    QCoreApplication::sendPostedEvents();
    control.d()->restyles = 0;

    QVERIFY(manager->loadStylesFromBytes(fills({{"bg", "ff00ff00"}})));
    QVERIFY(manager->loadStylesFromBytes(fills({{"bg", "ff0000ff"}})));
    QVERIFY(manager->loadStylesFromBytes(fills({{"bg", "ffffff00"}})));
    // Three loads and no restyle yet, as neither the event loop has turned nor the control has
    // painted.
    QCOMPARE(control.d()->restyles, 0);
    // Painting brings the control up to date first, so the pixel is yellow, the last of the three
    // colours, and the counter goes to 1 and not to 3.
    QCOMPARE(picture(&control).pixel(10, 10), 0xFFFFFF00u);
    QCOMPARE(control.d()->restyles, 1);
    // The posted events are delivered after the paint has already done the work. They must not
    // cause a second restyle.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(control.d()->restyles, 1);
}

// A control that code made and gave its look, without a node, keeps it:
// nothing of its records came from styles.
void tst_VelQRestyle::controlsMadeByCodeKeepTheirLook()
{
    VelQResourceManager *manager = VelQResourceManager::instance();
    QVERIFY(manager->loadStylesFromBytes(fills({{"bg", "ffff0000"}})));
    VelQLabel label;
    // Neither control is given a node, so the look comes from the calls here alone. The second
    // style document must leave the font size and the blue fill as they are.
    label.setFont(QFont(QStringLiteral("Serif"), 20));
    VelQContainer panel;
    VelQSkinStyle own;
    own.fill.color = QColor(0, 0, 255);
    panel.setSkin(own);
    QVERIFY(manager->loadStylesFromBytes(fills({{"bg", "ff00ff00"}})));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(label.font().pointSize(), 20);
    QCOMPARE(panel.d()->normalSkin.fill.color, QColor(0, 0, 255));
}

// Makes the application object, runs the test slots and returns their result. The test class is
// declared in this source file, so its moc output has to be included at the end.
QTEST_MAIN(tst_VelQRestyle)
#include "tst_velqrestyle.moc"
