// Cost of building and relaying out documents of growing size. Run by hand
// (it is no ctest test); each row's time per control should stay flat:
//
//     QT_QPA_PLATFORM=offscreen ./bench_layout -median 5

#include "layout/ivelqcontrolbase.h"
#include "layout/velqcontrolbase.h"
#include "layout/velqlayoutloader.h"
#include "velqtlib.h"
#include "window/velqwindow.h"

#include <QtTest>

#include <json/json.h>

#include <memory>

using namespace VelQtLib;

namespace {

// `controls` controls in groups of ten: a container stretched over the
// window that arranges nine centred buttons in a row.
Json::Value groupedDocument(int controls)
{
    Json::Value elements(Json::arrayValue);
    for (int group = 0; group < controls / 10; ++group) {
        Json::Value container(Json::objectValue);
        container["type"] = "qtcontainer";
        container["name"] = QStringLiteral("group%1").arg(group).toStdString();
        Json::Value margin(Json::objectValue);
        margin["type"] = 1;
        margin["x"] = 2;
        margin["y"] = 2 + group % 50;
        margin["r"] = 2;
        margin["b"] = 2;
        container["layout"] = margin;
        container["attr"]["childLayout"] = 0;
        container["attr"]["space"] = 3;
        for (int i = 0; i < 9; ++i) {
            Json::Value button(Json::objectValue);
            button["type"] = "qtbutton";
            button["w"] = 40;
            button["h"] = 20;
            Json::Value centred(Json::objectValue);
            centred["ver"] = 1;
            button["layout"] = centred;
            button["attr"]["text"] = "OK";
            container["child"].append(button);
        }
        elements.append(container);
    }
    Json::Value document(Json::objectValue);
    document["elements"] = elements;
    return document;
}

void addSizes()
{
    QTest::addColumn<int>("controls");
    for (int controls : {100, 1000, 10000})
        QTest::newRow(qPrintable(QStringLiteral("%1 controls").arg(controls))) << controls;
}

} // namespace

class bench_Layout : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initializeLibrary(); }

    void build_data() { addSizes(); }
    // Creating, loading, placing and destroying every control. The events
    // Qt posts to new widgets are delivered before the teardown, as the
    // event loop would: a QObject with events still pending searches the
    // whole posted-event queue when it is destroyed, which is quadratic in
    // Qt and no cost of the library's.
    void build()
    {
        QFETCH(int, controls);
        const Json::Value document = groupedDocument(controls);
        QBENCHMARK {
            QWidget host;
            host.resize(800, 600);
            QVERIFY(buildElements(document, &host));
            QCoreApplication::sendPostedEvents();
        }
    }

    void relayout_data() { addSizes(); }
    // One explicit relayout walk over a hidden tree.
    void relayout()
    {
        QFETCH(int, controls);
        QWidget host;
        host.resize(800, 600);
        QVERIFY(buildElements(groupedDocument(controls), &host));
        QCoreApplication::sendPostedEvents();
        int step = 0;
        QBENCHMARK {
            host.resize(800 + (++step % 2) * 40, 600);
            VelQControlBase::relayoutChildren(&host);
        }
    }

    void windowResize_data() { addSizes(); }
    // A shown window resized: its relayout plus every container's own
    // resize handling, as a user's edge drag causes it.
    void windowResize()
    {
        QFETCH(int, controls);
        VelQWindow window;
        window.resize(800, 600);
        QVERIFY(buildElements(groupedDocument(controls), &window));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::sendPostedEvents();
        int step = 0;
        QBENCHMARK {
            const int wider = ++step % 2;
            window.resize(800 + wider * 40, 600 + wider * 30);
        }
    }
};

QTEST_MAIN(bench_Layout)
#include "bench_layout.moc"
