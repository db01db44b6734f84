// Start-up to the first painted frame: a program against an anchor (the
// demo client against a window with one label, that window against an
// empty one), each run as a whole process with the firstframe module
// preloaded, which ends it once its window has painted its first frame.
// The two programs run in turn, each round in the other order; a run is
// the wall time from fork to the end of the process.
//
//     bench_startup <key> <label> <target> <working folder> <preload module>
//                   <program> <anchor> <anchor's label> [--rounds N] [--smoke]
//
// The platform is whatever QT_QPA_PLATFORM (and DISPLAY) say.

#include "benchsupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

extern char **environ;

namespace {

struct Launch
{
    std::string folder;
    std::string preload;
};

// Seconds of one run of `program`, or a negative number when it did not
// end by itself with status 0 within the bound.
double runOnce(const Launch &launch, const std::string &program)
{
    std::vector<std::string> environment;
    for (char **variable = environ; *variable; ++variable) {
        if (std::strncmp(*variable, "LD_PRELOAD=", 11) != 0)
            environment.emplace_back(*variable);
    }
    environment.push_back("LD_PRELOAD=" + launch.preload);
    std::vector<char *> envp;
    for (std::string &variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string path = program;
    char *argv[] = {path.data(), nullptr};

    const Bench::Clock::time_point start = Bench::Clock::now();
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (chdir(launch.folder.c_str()) != 0)
            _exit(126);
        // A program that never paints ends here.
        alarm(30);
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execve(path.c_str(), argv, envp.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const double seconds = Bench::secondsSince(start);
    return (WIFEXITED(status) && WEXITSTATUS(status) == 0) ? seconds : -1;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0)
            ++i;
        else if (std::strncmp(argv[i], "--", 2) != 0)
            positional.emplace_back(argv[i]);
    }
    if (positional.size() != 8) {
        std::fprintf(stderr,
                     "usage: bench_startup <key> <label> <target> <folder> <preload> <program> <anchor> "
                     "<anchor's label> [--rounds N]\n");
        return 2;
    }
    Bench::Options options = Bench::parseOptions(argc, argv);
    // Process runs are short: more rounds for the same spread.
    if (!options.smoke && std::find(argv, argv + argc, std::string("--rounds")) == argv + argc)
        options.rounds = 31;
    // The runs start in another folder: every path is made absolute first.
    for (std::size_t i = 3; i < 7; ++i) {
        char *absolute = realpath(positional[i].c_str(), nullptr);
        if (!absolute) {
            std::fprintf(stderr, "bench_startup: no such file %s\n", positional[i].c_str());
            return 2;
        }
        positional[i] = absolute;
        std::free(absolute);
    }
    const Launch launch{positional[3], positional[4]};
    bool failed = false;
    const auto side = [&](const std::string &program) {
        return [&, program] {
            const double seconds = runOnce(launch, program);
            if (seconds < 0)
                failed = true;
            return seconds;
        };
    };
    const Bench::Rounds rounds = Bench::interleave(options.rounds, side(positional[5]), side(positional[6]), 2);
    if (failed) {
        std::fprintf(stderr, "bench_startup: a run did not reach its first frame\n");
        return 1;
    }
    Bench::report(positional[0].c_str(), QString::fromStdString(positional[1]),
                  QString::fromStdString(positional[7]), rounds, Bench::Milliseconds, std::atof(positional[2].c_str()));
    return 0;
}
