// Relayout cost per control as trees grow: the time per control at the
// ceiling of 4,096 library controls in one window against the time per
// control at 1,000, which must stay within 1.3 times.
//
// Every tree is one hidden host holding groups of ten controls: a
// container stretched over its host that arranges nine centred buttons in
// a row; a tree whose size is no multiple of ten ends in loose buttons. A
// relayout is the walk over a host after its width changed, as an
// explicit relayoutChildren.
//
// The same for a shown window resized (the relayout plus every
// container's own resize handling, as an edge drag causes it), with the
// same bound.
//
// Rows for information: relayout at 30,000 controls, as 30 hosts of 1,000
// (a window holds no more than 4,096, so only caches tell them from one
// host), and building per control.

#include "benchsupport.h"

#include "layout/ivelqcontrolbase.h"
#include "layout/velqcontrolbase.h"
#include "layout/velqlayoutloader.h"
#include "velqtlib.h"
#include "window/velqwindow.h"

#include <QApplication>
#include <QLocale>
#include <QWidget>

#include <json/json.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace VelQtLib;

namespace {

Json::Value centredButton()
{
    Json::Value button(Json::objectValue);
    button["type"] = "qtbutton";
    button["w"] = 40;
    button["h"] = 20;
    Json::Value centred(Json::objectValue);
    centred["ver"] = 1;
    button["layout"] = centred;
    button["attr"]["text"] = "OK";
    return button;
}

// `controls` controls in groups of ten, the rest loose buttons.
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
        for (int i = 0; i < 9; ++i)
            container["child"].append(centredButton());
        elements.append(container);
    }
    for (int i = 0; i < controls % 10; ++i)
        elements.append(centredButton());
    Json::Value document(Json::objectValue);
    document["elements"] = elements;
    return document;
}

// The library controls under `root`; a tree the ceiling cut short would
// compare other sizes than the rows name.
int libraryControlsUnder(const QWidget *root)
{
    int count = 0;
    for (QWidget *widget : root->findChildren<QWidget *>())
        count += asControl(widget) ? 1 : 0;
    return count;
}

void expectControls(const QWidget *root, int expected)
{
    const int built = libraryControlsUnder(root);
    if (built == expected)
        return;
    std::fprintf(stderr, "bench_relayout: %d controls built, %d expected\n", built, expected);
    std::exit(1);
}

constexpr int HostControls = 1000;
constexpr int CeilingControls = VelQMaxControlsPerWindow;

// Hidden hosts of the same tree each.
class Forest
{
public:
    Forest(int hosts, int hostControls)
        : m_hostControls(hostControls)
    {
        const Json::Value document = groupedDocument(hostControls);
        for (int i = 0; i < hosts; ++i) {
            m_hosts.push_back(std::make_unique<QWidget>());
            m_hosts.back()->resize(800, 600);
            buildElements(document, m_hosts.back().get());
            expectControls(m_hosts.back().get(), hostControls);
        }
        QCoreApplication::sendPostedEvents();
    }
    ~Forest()
    {
        QCoreApplication::sendPostedEvents();
        m_hosts.clear();
        QCoreApplication::sendPostedEvents();
    }

    int controls() const { return int(m_hosts.size()) * m_hostControls; }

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
    int m_hostControls;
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
        expectControls(&m_window, controls);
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

double buildPerControl(int controls, const Json::Value &json)
{
    // Converted outside the timing: documents are read as node trees.
    const VelQDocument document = VelQDocument::fromJson(json);
    auto host = std::make_unique<QWidget>();
    host->resize(800, 600);
    const double seconds = Bench::timed([&] { buildElements(*document.root(), host.get()); });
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
    const QLocale english(QLocale::English);
    const int ceiling = options.smoke ? 2000 : CeilingControls;
    if (Bench::wantRow("relayout-ceiling")) {
        Forest small(1, HostControls);
        Forest large(1, ceiling);
        // About as long a round for both.
        const int smallWalks = options.smoke ? 2 : 40;
        const int largeWalks = options.smoke ? 1 : 10;
        const Bench::Rounds relayout = Bench::interleave(
            options.rounds, [&] { return large.relayout(largeWalks); },
            [&] { return small.relayout(smallWalks); }, 2);
        Bench::report("relayout-ceiling",
                      QStringLiteral("relayout per control at %1 controls").arg(english.toString(large.controls())),
                      QStringLiteral("at 1,000"), relayout, Bench::Microseconds, 1.3);
    }
    if (Bench::wantRow("window-resize")) {
        ShownWindow small(HostControls);
        ShownWindow large(ceiling);
        const Bench::Rounds resize = Bench::interleave(
            options.rounds, [&] { return large.resize(4); }, [&] { return small.resize(16); });
        Bench::report("window-resize",
                      QStringLiteral("shown window resize per control at %1 controls").arg(english.toString(ceiling)),
                      QStringLiteral("at 1,000"), resize, Bench::Microseconds, 1.3);
    }
    if (Bench::wantRow("relayout")) {
        Forest small(1, HostControls);
        Forest large(options.smoke ? 2 : 30, HostControls);
        // About as long a round for both: the small tree is walked 30 times.
        const int smallWalks = options.smoke ? 2 : 30;
        const Bench::Rounds relayout = Bench::interleave(
            options.rounds, [&] { return large.relayout(1); }, [&] { return small.relayout(smallWalks); }, 2);
        Bench::report("relayout",
                      QStringLiteral("relayout per control at %1 controls, as hosts of 1,000")
                          .arg(english.toString(large.controls())),
                      QStringLiteral("at 1,000"), relayout, Bench::Microseconds, 0);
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
