// What every benchmark program shares: options, interleaved rounds of a
// measurement and its anchor, medians and the result lines that
// scripts/bench.sh gathers into its table.
//
// A round measures both sides once, in alternating order, so a machine
// whose speed drifts slows both alike; the ratio is taken round by round
// and its median quoted, with the quartiles as the spread.

#ifndef VELQ_BENCH_BENCHSUPPORT_H
#define VELQ_BENCH_BENCHSUPPORT_H

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace Bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Times `work` alone, in seconds.
template <class Work>
double timed(Work &&work)
{
    const Clock::time_point start = Clock::now();
    work();
    return secondsSince(start);
}

struct Options
{
    int rounds = 15;
    // One quick round at small sizes: the programs run, nothing is judged.
    bool smoke = false;
};

// "--only ours" or "--only anchor" runs one side alone, for a profiler;
// the other side then counts one second a round.
enum class Only { Both, Ours, Anchor };
inline Only &onlySide()
{
    static Only only = Only::Both;
    return only;
}

// "--row KEY" (repeatable) runs only the rows of those keys.
inline std::vector<std::string> &chosenRows()
{
    static std::vector<std::string> rows;
    return rows;
}

inline bool wantRow(const char *key)
{
    const std::vector<std::string> &rows = chosenRows();
    return rows.empty() || std::find(rows.begin(), rows.end(), key) != rows.end();
}

inline Options parseOptions(int argc, char **argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--smoke") == 0) {
            options.smoke = true;
            options.rounds = 1;
        } else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            options.rounds = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--row") == 0 && i + 1 < argc) {
            chosenRows().emplace_back(argv[++i]);
        } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
            ++i;
            onlySide() = std::strcmp(argv[i], "ours") == 0 ? Only::Ours : Only::Anchor;
        }
    }
    return options;
}

// Quiet, headless Qt unless the caller chose a platform.
inline void preferOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The value at fraction q of the sorted samples, interpolated.
inline double quantile(const std::vector<double> &samples, double q)
{
    if (samples.empty())
        return 0;
    std::vector<double> values;
    values.reserve(samples.size());
    values.insert(values.end(), samples.begin(), samples.end());
    std::sort(values.begin(), values.end());
    const double position = q * double(values.size() - 1);
    const std::size_t below = std::size_t(position);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    const double weight = position - double(below);
    return values[below] * (1 - weight) + values[above] * weight;
}

struct Rounds
{
    std::vector<double> ours;
    std::vector<double> anchor;

    std::vector<double> ratios() const
    {
        std::vector<double> out;
        for (std::size_t i = 0; i < ours.size() && i < anchor.size(); ++i)
            out.push_back(anchor[i] > 0 ? ours[i] / anchor[i] : 0);
        return out;
    }
};

// `warmup` unrecorded rounds, then `rounds` recorded ones. Each side is a
// callable that returns the seconds of its own timed part, so set-up and
// teardown stay outside.
inline Rounds interleave(int rounds, const std::function<double()> &oursSide,
                         const std::function<double()> &anchorSide, int warmup = 1)
{
    const auto one = [] { return 1.0; };
    const std::function<double()> ours = onlySide() == Only::Anchor ? one : oursSide;
    const std::function<double()> anchor = onlySide() == Only::Ours ? one : anchorSide;
    Rounds result;
    for (int i = 0; i < warmup; ++i) {
        ours();
        anchor();
    }
    for (int i = 0; i < rounds; ++i) {
        if (i % 2 == 0) {
            result.ours.push_back(ours());
            result.anchor.push_back(anchor());
        } else {
            result.anchor.push_back(anchor());
            result.ours.push_back(ours());
        }
    }
    return result;
}

// How a time is shown: its unit's name and seconds per unit.
struct Unit
{
    const char *name;
    double seconds;
};
constexpr Unit Milliseconds{"ms", 1e-3};
constexpr Unit Microseconds{"us", 1e-6};

inline QByteArray figure(double seconds, Unit unit)
{
    const double value = seconds / unit.seconds;
    return QByteArray::number(value, 'f', value < 10 ? 3 : (value < 100 ? 2 : 1)) + ' ' + unit.name;
}

// One result: a human line, then the tab-separated line for the table:
//   ROW key label ours anchorLabel anchor ratio q1 q3 target rounds
// The ratio must be at most `target` (0: no target, shown for information).
inline void report(const char *key, const QString &label, const QString &anchorLabel, const Rounds &rounds,
                   Unit unit, double target)
{
    const std::vector<double> ratios = rounds.ratios();
    const double ours = quantile(rounds.ours, 0.5);
    const double anchor = quantile(rounds.anchor, 0.5);
    const double ratio = quantile(ratios, 0.5);
    const double q1 = quantile(ratios, 0.25);
    const double q3 = quantile(ratios, 0.75);
    const double low = ratios.empty() ? 0 : *std::min_element(ratios.begin(), ratios.end());
    const double high = ratios.empty() ? 0 : *std::max_element(ratios.begin(), ratios.end());
    std::printf("%s: %s vs %s %s = %.3f (quartiles %.3f-%.3f, range %.3f-%.3f, %zu rounds)%s\n",
                label.toUtf8().constData(), figure(ours, unit).constData(), anchorLabel.toUtf8().constData(),
                figure(anchor, unit).constData(), ratio, q1, q3, low, high, ratios.size(),
                target > 0 ? (ratio <= target ? " target met" : " TARGET MISSED") : "");
    std::printf("ROW\t%s\t%s\t%s\t%s\t%s\t%.3f\t%.3f\t%.3f\t%.2f\t%zu\n", key, label.toUtf8().constData(),
                figure(ours, unit).constData(), anchorLabel.toUtf8().constData(), figure(anchor, unit).constData(),
                ratio, q1, q3, target, ratios.size());
    std::fflush(stdout);
}

} // namespace Bench

#endif
