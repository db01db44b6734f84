// Relayout cost per control as trees grow: the time per control at 30,000
// controls against the time per control at 1,000, which must stay flat.
//
// A window holds at most 4,096 library controls, so the large tree is made
// of hosts of 1,000 controls each, 30 of them: every host is the same tree
// as the small case's one host, and only their number differs. A control
// group is a container stretched over its host that arranges nine centred
// buttons in a row. A relayout is the walk over a hidden host after its
// width changed, as an explicit relayoutChildren.
//
// Two rows for information: the same for a shown window resized (the
// relayout plus every container's own resize handling, as an edge drag
// causes it) at 4,000 against 1,000 controls, and building per control.

#include "benchsupport.h"

#include "layout/velqcontrolbase.h"
#include "layout/velqlayoutloader.h"
#include "velqtlib.h"
#include "window/velqwindow.h"

#include <QApplication>
#include <QLocale>
#include <QWidget>

#include <json/json.h>

#include <memory>
#include <vector>

using namespace VelQtLib;

namespace {

// `controls` controls in groups of ten.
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

constexpr int HostControls = 1000;

// Hidden hosts of 1,000 controls each.
class Forest
{
public:
    Forest(int hosts, const Json::Value &document)
    {
        for (int i = 0; i < hosts; ++i) {
            m_hosts.push_back(std::make_unique<QWidget>());
            m_hosts.back()->resize(800, 600);
            buildElements(document, m_hosts.back().get());
        }
        QCoreApplication::sendPostedEvents();
    }
    ~Forest()
    {
        QCoreApplication::sendPostedEvents();
        m_hosts.clear();
        QCoreApplication::sendPostedEvents();
    }

    int controls() const { return int(m_hosts.size()) * HostControls; }

    // `walks` relayouts of every host; seconds per control.
    double relayout(int walks)
    {
        const double seconds = Bench::timed([&] {
            for (int walk = 0; walk < walks; ++walk) {
                // Every host changes width on every walk, whatever the
                // number of hosts: counted per host, an even number of
                // them would give each host the same width every time.
                const int width = 800 + (++m_walk % 2) * 40;
                for (const auto &host : m_hosts) {
                    host->resize(width, 600);
                    VelQControlBase::relayoutChildren(host.get());
                }
            }
        });
        return seconds / (double(walks) * controls());
    }

private:
    std::vector<std::unique_ptr<QWidget>> m_hosts;
    int m_walk = 0;
};

// A shown frameless window of `controls` controls; seconds per control of
// a resize.
class ShownWindow
{
public:
    ShownWindow(int controls)
        : m_controls(controls)
    {
        m_window.resize(800, 600);
        buildElements(groupedDocument(controls), &m_window);
        m_window.show();
        QCoreApplication::processEvents();
    }

    double resize(int times)
    {
        const double seconds = Bench::timed([&] {
            for (int i = 0; i < times; ++i) {
                const int wider = ++m_step % 2;
                m_window.resize(800 + wider * 40, 600 + wider * 30);
            }
        });
        return seconds / (double(times) * m_controls);
    }

private:
    VelQWindow m_window;
    int m_controls;
    int m_step = 0;
};

double buildPerControl(int controls, const Json::Value &document)
{
    auto host = std::make_unique<QWidget>();
    host->resize(800, 600);
    const double seconds = Bench::timed([&] { buildElements(document, host.get()); });
    QCoreApplication::sendPostedEvents();
    host.reset();
    QCoreApplication::sendPostedEvents();
    return seconds / controls;
}

} // namespace

int main(int argc, char **argv)
{
    const Bench::Options options = Bench::parseOptions(argc, argv);
    Bench::preferOffscreen();
    QApplication app(argc, argv);
    initializeLibrary();

    const Json::Value document = groupedDocument(HostControls);
    if (Bench::wantRow("relayout")) {
        Forest small(1, document);
        Forest large(options.smoke ? 2 : 30, document);
        // About as long a round for both: the small tree is walked 30 times.
        const int smallWalks = options.smoke ? 2 : 30;
        const Bench::Rounds relayout = Bench::interleave(
            options.rounds, [&] { return large.relayout(1); }, [&] { return small.relayout(smallWalks); }, 2);
        Bench::report("relayout",
                      QStringLiteral("relayout per control at %1 controls").arg(QLocale(QLocale::English).toString(large.controls())),
                      QStringLiteral("at 1,000"), relayout, Bench::Microseconds, 1.3);
    }
    if (Bench::wantRow("window-resize")) {
        ShownWindow small(1000);
        ShownWindow large(options.smoke ? 2000 : 4000);
        const Bench::Rounds resize = Bench::interleave(
            options.rounds, [&] { return large.resize(4); }, [&] { return small.resize(16); });
        Bench::report("window-resize", QStringLiteral("shown window resize per control at %1 controls")
                                           .arg(QLocale(QLocale::English).toString(options.smoke ? 2000 : 4000)),
                      QStringLiteral("at 1,000"), resize, Bench::Microseconds, 0);
    }
    if (Bench::wantRow("build-scaling")) {
        const Json::Value large = groupedDocument(4000);
        const Bench::Rounds build = Bench::interleave(
            options.rounds, [&] { return buildPerControl(4000, large); },
            [&] { return buildPerControl(HostControls, document); });
        Bench::report("build-scaling", QStringLiteral("build per control at 4,000 controls"),
                      QStringLiteral("at 1,000"), build, Bench::Microseconds, 0);
    }
    return 0;
}
