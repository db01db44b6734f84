// Built as an executable whose name holds one of the host tools' names, so
// that the library runs in preview mode here.

#include "controls/containers/velqtabwidget.h"
#include "layout/velqcontrolregistry_p.h"
#include "layout/velqlayoutloader.h"

#include "striptestsupport.h"

#include <QtTest>

#include <memory>

using namespace VelQtLib;
using namespace StripTest;

// Checks the sample items a strip shows in preview mode, when they appear, and which documents
// replace them. Most strips come from buildNode(), one from createControl() to look at the state
// before finishLoad().
class tst_VelQTabWidgetPreview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void documentStripShowsThreeSampleItems();
    void itemsComeOnlyWithFinishLoad();
    void documentItemsTakeThePlaceOfTheSamples_data();
    void documentItemsTakeThePlaceOfTheSamples();
};

void tst_VelQTabWidgetPreview::initTestCase()
{
    watchWarnings();
    // Checked first, so that a wrongly named executable fails with a message that says why, and
    // not later through missing samples.
    QVERIFY2(isPreviewPath(QCoreApplication::applicationFilePath()), "the test executable must be named for preview");
    registerBuiltinControls();
    QVERIFY(isPreviewMode());
    loadColourStyles();
}

void tst_VelQTabWidgetPreview::cleanup()
{
    const QStringList seen = takeWarnings();
    QVERIFY2(seen.isEmpty(), qPrintable(seen.join(QLatin1Char('\n'))));
}

void tst_VelQTabWidgetPreview::documentStripShowsThreeSampleItems()
{
    // The strip has no parent, so the unique_ptr alone owns it. The document has no "items" key at
    // all, which is the case that brings the samples.
    std::unique_ptr<QWidget> built(buildNode(
        parse(R"({"type":"qttab","style":[["red",0,1],["textBlue",0,5]],"attr":{"itemSize":60,"itemSpace":10}})"),
        nullptr));
    auto *strip = qobject_cast<VelQTabWidget *>(built.get());
    QVERIFY(strip);
    QCOMPARE(strip->d()->items.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(strip->d()->items.at(i).text, QStringLiteral("item%1").arg(i + 1));
        QVERIFY(strip->d()->items.at(i).icon.isEmpty());
    }
    QCOMPARE(strip->d()->currentIndex, 0);

    // The samples are drawn: text ink inside each item at [0,60) [70,130)
    // [140,200), room enough for "item1" at 15 pixels in any font.
    strip->resize(220, 50);
    const QImage image = renderWidget(strip, magenta);
    for (int left : {0, 70, 140})
        QVERIFY2(foreignPixels(image, QRect(left, 0, 60, 50), {red}) > 0, qPrintable(QString::number(left)));
}

// createControl() alone leaves the strip empty; the samples arrive with the explicit finishLoad().
// The other tests never call it themselves and find the items in place once buildNode() returns.
void tst_VelQTabWidgetPreview::itemsComeOnlyWithFinishLoad()
{
    std::unique_ptr<QWidget> created(createControl("tab", parse(R"({"type":"tab"})"), nullptr));
    auto *strip = qobject_cast<VelQTabWidget *>(created.get());
    QVERIFY(strip);
    QVERIFY(strip->d()->items.isEmpty());
    strip->finishLoad();
    QCOMPARE(strip->d()->items.size(), 3);
}

void tst_VelQTabWidgetPreview::documentItemsTakeThePlaceOfTheSamples_data()
{
    // Raw JSON text, pasted into the document as the value of "items". It must be valid JSON by
    // itself, which is why the last row keeps its inner quotes.
    QTest::addColumn<QString>("items");
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("two items") << R"([{"text":"General"},{"text":"Advanced"}])" << QStringList{"General", "Advanced"};
    // An author who lists no items previews an empty strip.
    QTest::newRow("an empty list") << "[]" << QStringList{};
    // A JSON string where an array belongs counts as no list, unlike the empty array above, which
    // is respected.
    QTest::newRow("not a list: the samples") << R"("General")" << QStringList{"item1", "item2", "item3"};
}

void tst_VelQTabWidgetPreview::documentItemsTakeThePlaceOfTheSamples()
{
    QFETCH(QString, items);
    QFETCH(QStringList, texts);

    std::unique_ptr<QWidget> built(
        buildNode(parse(QStringLiteral(R"({"type":"qttab","attr":{"items":%1}})").arg(items)), nullptr));
    auto *strip = qobject_cast<VelQTabWidget *>(built.get());
    QVERIFY(strip);
    // Collected through the public interface; comparing the whole list checks count, order and
    // texts at once.
    QStringList shown;
    for (int i = 0; i < strip->count(); ++i)
        shown << strip->itemText(i);
    QCOMPARE(shown, texts);
}

QTEST_MAIN(tst_VelQTabWidgetPreview)
#include "tst_velqtabwidgetpreview.moc"
