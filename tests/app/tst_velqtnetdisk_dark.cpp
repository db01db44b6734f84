// The dark skin of the demo client: its style document beside style.json in
// the real package, and the window built from a copy of that package in
// which the dark skin stands in for the light one.
//
// The copy is what switching to the dark skin has to amount to: style.json
// is the dark document, and an image a layout names, images/<n>, is taken
// from images/dark/<n> where the dark skin draws one (layouts name their
// icons themselves, so the style document cannot swap them). The copy is
// made and linted by velqpack.
//
// rendersViews saves the window (mydisk.png, transfer.png; "@2x" ones when
// run with QT_SCALE_FACTOR=2) into the folder VELQ_DARK_SHOTS names, for a
// look at the skin, or else into the test's scratch folder, so that a run
// leaves nothing behind. The copy of the package goes there too, so the
// client started in that folder shows the dark skin.

#include "velqtnetdisk.h"

#include "controls/views/velqtableview.h"
#include "resources/velqjson.h"
#include "resources/velqresourcemanager.h"
#include "toolrun.h"
#include "velqtlib.h"

#include <QtTest>

#include <QPushButton>
#include <QStandardItemModel>
#include <QVariantAnimation>

#include <cmath>

using namespace VelQtLib;
using VelQtTest::runTool;
using VelQtTest::ToolRun;

namespace {

const char kDarkStyleDocument[] = "style-dark.json";
const char kDarkImages[] = "images/dark/";

struct StyleEntry
{
    int type;
    QString name;
};

// The entries of a style document in order, as type and name.
bool readStyleEntries(const QString &path, QVector<StyleEntry> &entries)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    VelQDocument root;
    if (!VelQJson::parseDocument(bytes.constData(), std::size_t(bytes.size()), root))
        return false;
    const VelQNode *styles = VelQJson::arrayMember(*root.root(), "style");
    if (!styles)
        return false;
    for (uint32_t i = 0; i < styles->size(); ++i) {
        const VelQNode *entry = VelQJson::element(*styles, i);
        if (entry)
            entries.append({VelQJson::intOr(*entry, "type", 0),
                            QString::fromStdString(VelQJson::stringOr(*entry, "name"))});
    }
    return true;
}

QStringList describe(const QSet<QPair<int, QString>> &styles)
{
    QStringList names;
    for (const auto &style : styles)
        names << QStringLiteral("%1 (type %2)").arg(style.second).arg(style.first);
    names.sort();
    return names;
}

double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &c)
{
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// The contrast ratio of two opaque colours, 1 to 21, as readability
// guidelines measure it.
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// CIELAB distance (1976) of two opaque colours: about 2 is the least
// difference an eye tells apart side by side.
double colourDistance(const QColor &a, const QColor &b)
{
    const auto lab = [](const QColor &c, double out[3]) {
        const double r = channel(c.red()), g = channel(c.green()), b = channel(c.blue());
        const double xyz[3] = {(0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047, 0.2126 * r + 0.7152 * g + 0.0722 * b,
                               (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883};
        double f[3];
        for (int i = 0; i < 3; ++i)
            f[i] = xyz[i] > 0.008856 ? std::cbrt(xyz[i]) : 7.787 * xyz[i] + 16.0 / 116.0;
        out[0] = 116 * f[1] - 16;
        out[1] = 500 * (f[0] - f[1]);
        out[2] = 200 * (f[1] - f[2]);
    };
    double la[3], lb[3];
    lab(a, la);
    lab(b, lb);
    return std::sqrt((la[0] - lb[0]) * (la[0] - lb[0]) + (la[1] - lb[1]) * (la[1] - lb[1])
                     + (la[2] - lb[2]) * (la[2] - lb[2]));
}

QColor over(const QColor &top, const QColor &under)
{
    const double a = top.alphaF();
    return QColor::fromRgbF(top.redF() * a + under.redF() * (1 - a), top.greenF() * a + under.greenF() * (1 - a),
                            top.blueF() * a + under.blueF() * (1 - a));
}

// White or a light grey: the surfaces of the light skin.
bool isPale(const QColor &c)
{
    return luminance(c) > 0.5 && c.hsvSaturation() < 60;
}

// The pointer to `point` of `widget`: the grid follows the move, the
// templates of its cells read where the cursor is when they are drawn.
void moveTo(QWidget *widget, const QPoint &point)
{
    QCursor::setPos(widget->mapToGlobal(point));
    QMouseEvent move(QEvent::MouseMove, point, widget->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

} // namespace

class TestVelQtNetDiskDark : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void styleDocumentsDefineTheSameStyles();
    void darkImagesAtBothScales();
    void darkPackageLintsClean();
    void textIsReadable_data();
    void textIsReadable();
    void statesAreDistinct_data();
    void statesAreDistinct();

    void rendersViews_data();
    void rendersViews();

private:
    // The colour a surface shows: a fill's colour, or an image skin's centre
    // pixel, over `under` where it is translucent.
    QColor surface(const QString &style, const QColor &under = QColor()) const;
    QColor skinColour(const QString &style) const;

    QTemporaryDir m_work;
    // The real package's entries, and those of the dark copy.
    QDir m_packed;
    QDir m_dark;
    QString m_darkPackage;
    // Where rendersViews saves: VELQ_DARK_SHOTS, or the scratch folder.
    QDir m_shots;
    ToolRun m_packRun;
    bool m_darkLoaded = false;
    // The dark document's records, read by the library.
    VelQResourceManager m_darkStyles;
};

void TestVelQtNetDiskDark::initTestCase()
{
    QVERIFY(m_work.isValid());
    const QString shots = qEnvironmentVariable("VELQ_DARK_SHOTS");
    m_shots.setPath(shots.isEmpty() ? m_work.filePath(QStringLiteral("shots")) : shots);
    m_packed.setPath(m_work.filePath(QStringLiteral("packed")));
    m_dark.setPath(m_work.filePath(QStringLiteral("dark")));
    for (const QDir &folder : {m_packed, m_dark}) {
        const ToolRun extract =
            runTool(QStringLiteral(VELQPACK_PATH),
                    {QStringLiteral("--extract"), QStringLiteral(VELQ_PACKAGE_FILE), folder.path()});
        QVERIFY2(extract.exitCode == 0, extract.err.constData());
    }

    // The dark skin in place of the light one.
    QVERIFY(m_dark.remove(QStringLiteral("style.json")));
    QVERIFY(m_dark.rename(QLatin1String(kDarkStyleDocument), QStringLiteral("style.json")));
    QDirIterator images(m_dark.filePath(QLatin1String(kDarkImages)), QDir::Files, QDirIterator::Subdirectories);
    int overlaid = 0;
    while (images.hasNext()) {
        const QString variant = m_dark.relativeFilePath(images.next());
        const QString light = QStringLiteral("images/") + variant.mid(int(qstrlen(kDarkImages)));
        QVERIFY2(m_dark.exists(light), qPrintable(light));
        QVERIFY(m_dark.remove(light) && QFile::copy(m_dark.filePath(variant), m_dark.filePath(light)));
        ++overlaid;
    }
    QVERIFY(overlaid > 0);
    // The code loads the list icons, so no document names them.
    m_darkPackage = m_work.filePath(QStringLiteral("VizOdov.data"));
    m_packRun = runTool(QStringLiteral(VELQPACK_PATH),
                        {m_dark.path(), QStringLiteral("-o"), m_darkPackage, QStringLiteral("--disable"),
                         QStringLiteral("unused-image")});

    QFile darkDocument(m_packed.filePath(QLatin1String(kDarkStyleDocument)));
    QVERIFY(darkDocument.open(QIODevice::ReadOnly));
    QVERIFY(m_darkStyles.loadStylesFromBytes(darkDocument.readAll()));

    // A copy that does not lint is not written; the lint test tells why.
    initializeLibrary();
    m_darkLoaded = VelQResourceManager::instance()->loadPackage(m_darkPackage);

    // Beside the renders, for running the client in the dark skin; replaced
    // in one step, as the 1x and 2x runs may write it at the same time.
    QVERIFY(m_shots.mkpath(QStringLiteral(".")));
    QFile built(m_darkPackage);
    if (m_darkLoaded && built.open(QIODevice::ReadOnly)) {
        QSaveFile copy(m_shots.filePath(QStringLiteral("VizOdov.data")));
        QVERIFY(copy.open(QIODevice::WriteOnly) && copy.write(built.readAll()) == built.size() && copy.commit());
    } else {
        m_shots.remove(QStringLiteral("VizOdov.data"));
    }
}

// A name only the light document defines leaves that surface with the
// control's built-in look in the dark skin, and one only the dark document
// defines is a typo: switching skins must not change what is styled.
void TestVelQtNetDiskDark::styleDocumentsDefineTheSameStyles()
{
    QSet<QPair<int, QString>> defined[2];
    const char *const documents[] = {"style.json", kDarkStyleDocument};
    for (int i = 0; i < 2; ++i) {
        QVector<StyleEntry> entries;
        QVERIFY2(readStyleEntries(m_packed.filePath(QLatin1String(documents[i])), entries), documents[i]);
        QVERIFY(!entries.isEmpty());
        for (const StyleEntry &entry : qAsConst(entries)) {
            // The first definition of a name wins, so a second one is dead.
            QVERIFY2(!defined[i].contains({entry.type, entry.name}),
                     qPrintable(QStringLiteral("%1 defines %2 twice").arg(QLatin1String(documents[i]), entry.name)));
            defined[i].insert({entry.type, entry.name});
        }
    }
    const QStringList onlyLight = describe(defined[0] - defined[1]);
    const QStringList onlyDark = describe(defined[1] - defined[0]);
    QVERIFY2(onlyLight.isEmpty(), qPrintable(QStringLiteral("only in style.json: ") + onlyLight.join(", ")));
    QVERIFY2(onlyDark.isEmpty(), qPrintable(QStringLiteral("only in style-dark.json: ") + onlyDark.join(", ")));
}

// Each dark image has its 2x variant, and the light image it stands in for
// has its size, so a layout sized for one fits the other.
void TestVelQtNetDiskDark::darkImagesAtBothScales()
{
    QStringList faults;
    QDirIterator it(m_packed.filePath(QLatin1String(kDarkImages)), {QStringLiteral("*.png")}, QDir::Files);
    int checked = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String("@2x.png")))
            continue;
        const QString name = m_packed.relativeFilePath(path);
        const QImage image(path);
        const QImage variant(m_packed.filePath(VelQResourceManager::doubleDensityName(name)));
        const QImage light(m_packed.filePath(QStringLiteral("images/") + name.mid(int(qstrlen(kDarkImages)))));
        if (image.isNull())
            faults << name + QStringLiteral(" does not decode");
        else if (variant.size() != image.size() * 2)
            faults << name + QStringLiteral(" has no 2x variant of twice its size");
        else if (light.size() != image.size())
            faults << name + QStringLiteral(" is not the size of the light image");
        ++checked;
    }
    QVERIFY(checked > 0);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String(", "))));
}

// velqpack lints what it packs: with the dark document as style.json every
// style name resolves, every image it names is there, and nothing warns.
void TestVelQtNetDiskDark::darkPackageLintsClean()
{
    QVERIFY(m_packRun.finished);
    QVERIFY2(m_packRun.err.isEmpty(), m_packRun.err.constData());
    QCOMPARE(m_packRun.exitCode, 0);
}

QColor TestVelQtNetDiskDark::skinColour(const QString &style) const
{
    VelQSkinStyle skin;
    if (!m_darkStyles.findSkinStyle(style, skin))
        return QColor();
    if (skin.fillOnly)
        return skin.fill.color;
    const QImage image(m_packed.filePath(skin.img));
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

QColor TestVelQtNetDiskDark::surface(const QString &style, const QColor &under) const
{
    const QColor colour = skinColour(style);
    return colour.alpha() == 255 || !under.isValid() ? colour : over(colour, under);
}

void TestVelQtNetDiskDark::textIsReadable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("surface");
    const char *const pairs[][2] = {
        {"txt.title", "caption.bg"},        {"txt.nav", "caption.bg"},
        {"txt.user", "caption.bg"},         {"txt.section", "menu.bg"},
        {"txt.menu", "menu.bg"},            {"txt.menu", "menu.item.hot"},
        {"txt.menu", "menu.item.down"},     {"txt.menu.on", "menu.item.on"},
        {"txt.menu.on", "menu.item.on.hot"}, {"txt.storage", "menu.bg"},
        {"txt.storage.value", "menu.bg"},   {"txt.link", "menu.bg"},
        {"txt.link.hot", "menu.bg"},        {"txt.btn.primary", "btn.primary"},
        {"txt.btn.primary", "btn.primary.hot"}, {"txt.btn.primary", "btn.primary.down"},
        {"txt.btn.plain", "btn.plain"},     {"txt.btn.plain.hot", "btn.plain.hot"},
        {"txt.btn.plain.hot", "btn.plain.down"}, {"txt.search", "search.bg"},
        {"txt.page.title", "frame.bg"},     {"txt.muted", "frame.bg"},
        {"txt.muted.right", "frame.bg"},    {"txt.header", "grid.header"},
        {"txt.cell", "grid.row"},           {"txt.cell", "grid.row.hot"},
        {"txt.cell.sel", "grid.row.sel"},
    };
    for (const auto &pair : pairs)
        QTest::addRow("%s on %s", pair[0], pair[1]) << QString::fromLatin1(pair[0]) << QString::fromLatin1(pair[1]);
}

// Every text on the surface it is drawn on reaches the contrast of 4.5 that
// readability guidelines ask of text of this size.
void TestVelQtNetDiskDark::textIsReadable()
{
    QFETCH(QString, text);
    QFETCH(QString, surface);
    VelQTextStyle style;
    QVERIFY(m_darkStyles.findTextStyle(text, style));
    const QColor ground = this->surface(surface);
    QVERIFY2(ground.isValid() && ground.alpha() == 255, qPrintable(surface));
    const double ratio = contrast(style.color, ground);
    QVERIFY2(ratio >= 4.5,
             qPrintable(QStringLiteral("%1 on %2: %3").arg(style.color.name(), ground.name()).arg(ratio)));
}

void TestVelQtNetDiskDark::statesAreDistinct_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // The surface translucent states are seen on; empty: both are opaque.
    QTest::addColumn<QString>("under");
    const char *const pairs[][3] = {
        {"grid.row", "grid.row.hot", ""},
        {"grid.row", "grid.row.sel", ""},
        {"grid.row.hot", "grid.row.sel", ""},
        {"grid.row", "grid.header", ""},
        {"grid.row.hot", "op.hot", ""},
        {"grid.row.sel", "op.hot", ""},
        {"op.hot", "op.down", ""},
        {"menu.bg", "menu.item.hot", ""},
        {"menu.item.hot", "menu.item.down", ""},
        {"menu.bg", "menu.item.on", ""},
        {"menu.item.on", "menu.item.on.hot", ""},
        {"menu.bg", "frame.bg", ""},
        {"frame.bg", "card", ""},
        {"scroll.thumb", "grid.row", ""},
        {"scroll.thumb", "scroll.thumb.hot", ""},
        {"scroll.thumb.hot", "scroll.thumb.down", ""},
        {"btn.plain", "btn.plain.hot", ""},
        {"btn.plain.hot", "btn.plain.down", ""},
        {"btn.plain", "frame.bg", ""},
        {"btn.primary", "btn.primary.hot", ""},
        {"btn.primary.hot", "btn.primary.down", ""},
        {"search.bg", "frame.bg", ""},
        {"caption.bg", "nav.hot", "caption.bg"},
        {"nav.hot", "nav.down", "caption.bg"},
        {"caption.bg", "cap.hot", "caption.bg"},
        {"cap.hot", "cap.down", "caption.bg"},
        {"cap.close.hot", "cap.close.down", ""},
        {"storage.track", "menu.bg", ""},
    };
    for (const auto &pair : pairs) {
        QTest::addRow("%s, %s", pair[0], pair[1])
            << QString::fromLatin1(pair[0]) << QString::fromLatin1(pair[1]) << QString::fromLatin1(pair[2]);
    }
}

// Hovered, pressed and chosen looks differ from each other and from their
// ground by clearly more than the least visible difference.
void TestVelQtNetDiskDark::statesAreDistinct()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, under);
    const QColor ground = under.isEmpty() ? QColor() : surface(under);
    const QColor a = surface(first, ground);
    const QColor b = surface(second, ground);
    QVERIFY2(a.isValid() && a.alpha() == 255, qPrintable(first));
    QVERIFY2(b.isValid() && b.alpha() == 255, qPrintable(second));
    const double distance = colourDistance(a, b);
    QVERIFY2(distance >= 4, qPrintable(QStringLiteral("%1 and %2: %3").arg(a.name(), b.name()).arg(distance)));
}

void TestVelQtNetDiskDark::rendersViews_data()
{
    QTest::addColumn<QString>("view");
    QTest::newRow("my disk") << QStringLiteral("mydisk");
    QTest::newRow("transfer") << QStringLiteral("transfer");
}

// The window in the dark skin, with rows ticked, one selected and the
// pointer on another (on the Transfer page, on a row's pause button). The
// grid paints the dark document's rows, and no light image is left over.
void TestVelQtNetDiskDark::rendersViews()
{
    QFETCH(QString, view);
    QVERIFY2(m_darkLoaded, m_packRun.err.constData());
    VelQtNetDisk window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const bool transfer = view == QLatin1String("transfer");
    if (transfer) {
        QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("btnTransfer")), Qt::LeftButton);
        QTRY_COMPARE(window.hoverAnimation()->state(), QAbstractAnimation::Stopped);
    }
    auto *grid =
        window.findChild<VelQTableView *>(transfer ? QStringLiteral("tansferData") : QStringLiteral("myDiskData"));
    QVERIFY(grid && grid->isVisible());
    const int selectedRow = 4;
    const int hoveredRow = transfer ? 2 : 6;
    if (!transfer) {
        for (int row : {1, 2, 4})
            window.myDiskModel()->setData(window.myDiskModel()->index(row, 0), true, Qt::CheckStateRole);
    }
    grid->selectRow(selectedRow);
    const QRect hovered = grid->visualRect(grid->model()->index(hoveredRow, transfer ? 3 : 1));
    // On the Transfer page: over the first of the row's operation buttons.
    const QPoint pointer = transfer ? hovered.topLeft() + QPoint(30, hovered.height() / 2) : hovered.center();
    moveTo(grid->viewport(), pointer);
    QTRY_COMPARE(QCursor::pos(), grid->viewport()->mapToGlobal(pointer));

    const QImage shot = window.grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    const QString file = m_shots.filePath(view + (ratio > 1 ? QStringLiteral("@2x.png") : QStringLiteral(".png")));
    QVERIFY2(shot.save(file), qPrintable(file));

    // Right of the texts, in the last column, clear of the bottom border.
    const auto rowPixel = [&](int row) {
        const QRect cell = grid->visualRect(grid->model()->index(row, 2));
        const QPoint inWindow = grid->viewport()->mapTo(&window, QPoint(cell.right() - 4, cell.top() + 3));
        return QColor(shot.pixel((QPointF(inWindow) * ratio).toPoint()));
    };
    QCOMPARE(rowPixel(selectedRow).name(), skinColour(QStringLiteral("grid.row.sel")).name());
    QCOMPARE(rowPixel(hoveredRow).name(), skinColour(QStringLiteral("grid.row.hot")).name());
    QCOMPARE(rowPixel(9).name(), skinColour(QStringLiteral("grid.row")).name());
    const QWidget *menu = window.findChild<QWidget *>(QStringLiteral("leftMenu"));
    // Below the entries, above the storage panel.
    const QPoint inMenu = menu->mapTo(&window, QPoint(8, menu->height() - 110));
    QCOMPARE(QColor(shot.pixel((QPointF(inMenu) * ratio).toPoint())).name(),
             skinColour(QStringLiteral("menu.bg")).name());

    // Pale squares are what a light image left in the dark skin looks like
    // (a check box is 13 pixels wide); text strokes and the white of the
    // logo are thinner than this block, the file icons and the avatar are
    // coloured.
    const int block = int(10 * ratio);
    const int step = int(2 * ratio);
    const auto paleBlock = [&](int left, int top) {
        for (int y = top; y < top + block; ++y) {
            for (int x = left; x < left + block; ++x) {
                if (!isPale(QColor(shot.pixel(x, y))))
                    return false;
            }
        }
        return true;
    };
    QStringList light;
    for (int y = 0; y + block <= shot.height(); y += step) {
        for (int x = 0; x + block <= shot.width(); x += step) {
            if (paleBlock(x, y))
                light << QStringLiteral("(%1, %2)").arg(x / ratio).arg(y / ratio);
        }
    }
    QVERIFY2(light.isEmpty(), qPrintable(QStringLiteral("light areas at ") + light.mid(0, 8).join(", ")));
}

QTEST_MAIN(TestVelQtNetDiskDark)
#include "tst_velqtnetdisk_dark.moc"
