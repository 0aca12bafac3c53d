#pragma once

#include <fcntl.h>
#include <mayaapi/MessageLog.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "Host.h"

// Loads the plug-in at path with standard error closed off: every load reports the menu script,
// which this package does not ship, as missing, and those lines have no place in a benchmark's
// report. They are shown when the load fails.
inline bool loadPluginQuietly(quorlin::Host& host, const char* path) {
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int nowhere = open("/dev/null", O_WRONLY);
    const bool quiet = saved >= 0 && nowhere >= 0 && dup2(nowhere, STDERR_FILENO) >= 0;
    if (nowhere >= 0) close(nowhere);
    mayaapi::MessageLog::clear();
    const bool loaded = host.loadPlugin(path);
    std::fflush(stderr);
    if (quiet) dup2(saved, STDERR_FILENO);
    if (saved >= 0) close(saved);
    if (!loaded && quiet)
        for (const std::string& line : mayaapi::MessageLog::lines())
            std::fprintf(stderr, "%s\n", line.c_str());
    mayaapi::MessageLog::clear();
    return loaded;
}
