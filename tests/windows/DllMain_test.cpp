#include <gtest/gtest.h>
#include <windows.h>

#include <sstream>
#include <thread>

#include "Host.h"
#include "TestPlatform.h"

TEST(DllMain, KeepsTheHandleOfTheModuleTheHostLoadedOnEveryCall) {
    std::ostringstream out;
    testing::internal::CaptureStderr();  // the missing menu script is reported there
    quorlin::Host host(out);
    ASSERT_TRUE(host.loadPlugin(PROBE_PLUGIN));
    testing::internal::GetCapturedStderr();

    testplatform::LoadedLibrary loaded(PROBE_PLUGIN);
    ASSERT_TRUE(loaded.loaded());
    auto kept = loaded.symbol<void* (*)()>("quorlinProbeModuleHandle");
    auto forget = loaded.symbol<void (*)()>("quorlinProbeForgetModuleHandle");
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(forget, nullptr);
    // Loading called it: it holds the plug-in's own handle, not the program's.
    EXPECT_EQ(kept(), loaded.handle());
    EXPECT_NE(kept(), static_cast<void*>(GetModuleHandleW(nullptr)));

    // A thread starting and ending calls it again, and it stores the handle again.
    forget();
    ASSERT_EQ(kept(), nullptr);
    std::thread([] {}).join();
    EXPECT_EQ(kept(), loaded.handle());
}
