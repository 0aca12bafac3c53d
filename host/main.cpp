// quorlin-host: loads plug-ins built against the API stand-in and runs commands in the package's
// command language, the way the package would. `quorlin-host --help` lists the options, the
// commands and the exit status.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "Host.h"

namespace {

const char kUsage[] =
    "Usage: quorlin-host [-e | --stop-on-error] [-c COMMANDS]... [SCRIPT]...\n"
    "Runs plug-in commands from the command line (-c) and script files, in order.\n";

const char kHelp[] =
    "\n"
    "Options:\n"
    "  -c COMMANDS          command text given on the command line,\n"
    "                       e.g. -c 'loadPlugin \"./p.so\"; createNode zebQuorlin'\n"
    "  -e, --stop-on-error  stop at the first command that fails\n"
    "  -h, --help           this text\n"
    "  SCRIPT               a script file, run command by command\n"
    "\n"
    "Commands (one per line or separated by \";\"; \"//\" starts a comment; texts in double\n"
    "quotes):\n"
    "  loadPlugin PATH                      load a plug-in library\n"
    "  unloadPlugin [-force] NAME           unload it; -force deletes its nodes first\n"
    "  createNode TYPE [-n NAME]            create a node\n"
    "  delete NODE                          delete a node\n"
    "  setAttr NODE.ATTR VALUE              set a number, a boolean or a time\n"
    "  setAttr NODE.ATTR -type \"string\" \"TEXT\"\n"
    "                                       set a text\n"
    "  getAttr NODE.ATTR                    print a value, computed first when needed\n"
    "  connectAttr time1.outTime NODE.ATTR  make a time input follow the scene time\n"
    "  currentTime TIME | -query            set or print the scene time\n"
    "  currentUnit -time film|pal|ntsc|sec | -query -time\n"
    "                                       set or print the time unit\n"
    "  source FILE                          run a script file\n"
    "  file -rename PATH                    set the scene's file name\n"
    "  file -save                           save the scene to it\n"
    "  file [-f|-force] -open PATH          open a saved scene\n"
    "A relative path given to loadPlugin, source or file -open is looked for beside the running\n"
    "script, then in the working directory; file -rename puts a relative name beside the running\n"
    "script (the working directory without one) and shows it as a full path. Attribute values\n"
    "are handed to the node as they stand: a plug-in opens a relative file name from the working\n"
    "directory.\n"
    "\n"
    "Results are printed as \"// Result: ... //\" on standard output, errors and warnings as\n"
    "\"// Error: ... //\" and \"// Warning: ... //\" on standard error. A failing command is\n"
    "reported and the run goes on, unless -e is given.\n"
    "\n"
    "Exit status:\n"
    "  0  the run ended (commands that failed were reported)\n"
    "  1  the run stopped at a failed command (-e), or a script file could not be read\n"
    "  2  usage error\n";

// The caller picks the stream; the error paths in main pass stderr and answer 2.
void usage(FILE* to) {
    std::fputs(kUsage, to);
}

}  // namespace

// Reads the whole command line into steps before a host exists, so a usage error anywhere means
// that no command has run. The steps then run in the order given, all on one host, so a plug-in
// loaded by one step is there for the next.
int main(int argc, char** argv) {
    bool stop = false;
    // Each step: true for command text, false for a script file.
    std::vector<std::pair<bool, std::string>> steps;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-e" || arg == "--stop-on-error") {
            stop = true;
        } else if (arg == "-h" || arg == "--help") {
            std::fputs(kUsage, stdout);
            std::fputs(kHelp, stdout);
            // Arguments are read left to right and the first decisive one wins: "-h -x" prints the
            // help and answers 0, while "-x -h" answers 2.
            return 0;
        } else if (arg == "-c") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "quorlin-host: -c needs the command text to run\n");
                usage(stderr);
                return 2;
            }
            // Taking the next argument here keeps it from being read as an option: "-c -e" runs
            // the text "-e" and does not set stop.
            steps.emplace_back(true, argv[++i]);
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" is too short to reach this branch and is taken as a script path.
            std::fprintf(stderr, "quorlin-host: unknown option %s\n", arg.c_str());
            usage(stderr);
            return 2;
        } else {
            steps.emplace_back(false, arg);
        }
    }
    // Options alone are not enough: "-e" without a command text or script ends here.
    if (steps.empty()) {
        usage(stderr);
        return 2;
    }
    int exitCode = 0;
    {
        // The inner block destroys the host, with its nodes and plug-ins, before the final flush,
        // so output written during that teardown is flushed too.
        quorlin::Host host(std::cout);
        host.setStopOnError(stop);
        for (const auto& step : steps) {
            // The host's count covers all steps so far, so only the difference across this step
            // tells whether one of its commands failed.
            unsigned int before = host.failures();
            MStatus status = step.first ? host.execute(step.second) : host.source(step.second);
            // A failed status from source has two causes. A failing command raises the count; a
            // failure that leaves the count as it was is taken to be the script file itself.
            bool unreadable = !step.first && !status && host.failures() == before;
            if (unreadable) {
                // This sets the exit code even without -e, and the later steps still run: a
                // missing first script and a good second one end with 1.
                exitCode = 1;
                if (stop) break;
            }
            // Failed commands affect the exit code only with -e. If the count goes from 0 to 2
            // without it, the loop continues and the code stays 0.
            if (stop && host.failures() > before) {
                exitCode = 1;
                break;
            }
        }
    }
    std::cout.flush();
    return exitCode;
}
