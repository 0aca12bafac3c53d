#include <gtest/gtest.h>

#include <fstream>
#include <string>

// Under wine, a 64-bit process laid out at random now and then finds its heap on a page that
// Windows keeps for itself and does not start; the trees run their test programs with one fixed
// layout (setarch -R). Wine shows the Linux file system as drive Z:, so the test can read its own
// process's personality flags there.
TEST(WineLayout, TestProgramsRunWithAFixedAddressSpaceLayout) {
    std::ifstream in("Z:/proc/self/personality");
    std::string flags;
    if (!(in >> flags)) GTEST_SKIP() << "not under wine on Linux";
    if (!QUORLIN_WINE_FIXED_LAYOUT) GTEST_SKIP() << "this tree found no working setarch -R";
    // ADDR_NO_RANDOMIZE
    EXPECT_NE(std::stoul(flags, nullptr, 16) & 0x0040000ul, 0ul) << flags;
}
