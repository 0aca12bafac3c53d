// The main() of every Windows test program, in place of gtest_main.
//
// On Windows, GoogleTest starts a thread of its own the first time a thread uses its per-thread
// state (when the first test runs), and that thread waits for the main thread to end. A short
// test can finish while that thread is still starting; 32-bit wine, made to stop a thread that
// far from started as the program exits, now and then dies of SIGSEGV after every test passed.
// So GoogleTest's thread is started here first, and the tests run only once it has started
// (its DLL_THREAD_ATTACH call, below, comes after wine has set it up).
#include <gtest/gtest.h>
#include <windows.h>

namespace {

HANDLE threadStarted = nullptr;

void NTAPI onThreadEvent(PVOID, DWORD reason, PVOID) {
    if (reason == DLL_THREAD_ATTACH && threadStarted != nullptr) SetEvent(threadStarted);
}

}  // namespace

// A TLS callback of the program: called for each thread that starts, as a DLL's DllMain is.
extern "C" __attribute__((section(".CRT$XLY"), used))
const PIMAGE_TLS_CALLBACK quorlinTestThreadCallback = onThreadEvent;

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    threadStarted = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    {
        // The first use of the per-thread state on this thread starts GoogleTest's thread.
        testing::ScopedTrace trace(__FILE__, __LINE__, "");
    }
    if (threadStarted != nullptr) {
        WaitForSingleObject(threadStarted, 30000);
        HANDLE event = threadStarted;
        threadStarted = nullptr;
        CloseHandle(event);
    }
    return RUN_ALL_TESTS();
}
