// quorlin-host: loads plug-ins built against the API stand-in and runs commands in the package's
// command language, the way the package would.
//
// Usage: quorlin-host [-e | --stop-on-error] [-c COMMANDS]... [SCRIPT]...
//   SCRIPT          a script file, run command by command
//   -c COMMANDS     command text given on the command line, e.g. -c 'loadPlugin "./p.so"'
//   -e, --stop-on-error
//                   stop at the first command that fails
//   -h, --help      this text
// The -c texts and the scripts run in the order given. Commands (one per line or separated by ";",
// "//" starts a comment; texts in double quotes):
//   loadPlugin PATH                      unloadPlugin [-force] NAME
//   createNode TYPE [-n NAME]            delete NODE
//   setAttr NODE.ATTR VALUE              setAttr NODE.ATTR -type "string" "TEXT"
//   getAttr NODE.ATTR                    connectAttr time1.outTime NODE.ATTR
//   currentTime TIME | -query            currentUnit -time film|pal|ntsc|sec | -query -time
//   source FILE
// Results are printed as "// Result: ... //" on standard output, errors and warnings as
// "// Error: ... //" and "// Warning: ... //" on standard error. A failing command is reported and
// the run goes on, unless -e is given.
// Exit status: 0 when the run ended; 1 when it stopped at a failed command (-e) or a script file
// could not be read; 2 for a usage error.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "Host.h"

namespace {

void usage(FILE* to) {
    std::fprintf(to,
                 "Usage: quorlin-host [-e | --stop-on-error] [-c COMMANDS]... [SCRIPT]...\n"
                 "Runs plug-in commands from the command line (-c) and script files, in order.\n");
}

}  // namespace

int main(int argc, char** argv) {
    bool stop = false;
    // Each step: true for command text, false for a script file.
    std::vector<std::pair<bool, std::string>> steps;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-e" || arg == "--stop-on-error") {
            stop = true;
        } else if (arg == "-h" || arg == "--help") {
            usage(stdout);
            return 0;
        } else if (arg == "-c") {
            if (i + 1 >= argc) {
                usage(stderr);
                return 2;
            }
            steps.emplace_back(true, argv[++i]);
        } else if (arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "quorlin-host: unknown option %s\n", arg.c_str());
            usage(stderr);
            return 2;
        } else {
            steps.emplace_back(false, arg);
        }
    }
    if (steps.empty()) {
        usage(stderr);
        return 2;
    }
    int exitCode = 0;
    {
        quorlin::Host host(std::cout);
        host.setStopOnError(stop);
        for (const auto& step : steps) {
            unsigned int before = host.failures();
            MStatus status = step.first ? host.execute(step.second) : host.source(step.second);
            bool unreadable = !step.first && !status && host.failures() == before;
            if (unreadable) {
                exitCode = 1;
                if (stop) break;
            }
            if (stop && host.failures() > before) {
                exitCode = 1;
                break;
            }
        }
    }
    std::cout.flush();
    return exitCode;
}
