// A shared library without the plug-in entry points.
extern "C" int quorlinNotAPlugin() {
    return 1;
}
