// A program for the tests of starting programs: prints each of its arguments after the first on a
// line of its own between brackets, its working directory and how many bytes its standard input
// held on standard error, and ends with the exit status its first argument gives.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

int main(int argc, char** argv) {
    for (int i = 2; i < argc; ++i) std::printf("[%s]\n", argv[i]);
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    long bytes = 0;
    while (std::getchar() != EOF) ++bytes;
    std::fprintf(stderr, "cwd %s\nstdin %ld\n", here.string().c_str(), bytes);
    return argc > 1 ? std::atoi(argv[1]) : 0;
}
