// Starting the system's opener: arguments reach the program untouched, with
// no shell in between.
#include "platform/SpawnPosix.h"

#include "TempDir.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

TEST(SpawnDetached, PassesEachArgumentAsIs)
{
    platform::testing::TempDir dir;
    // A shell would split, expand and unquote this name.
    const std::u16string name = u"it's a \"name\"; $(echo x) ${HOME} `x` *.txt";
    ASSERT_TRUE(platform::detail::spawnDetached({"touch", dir.native(name).string()}));

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(dir.native(name)) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(dir.native(name)));
}

TEST(SpawnDetached, ReportsAProgramThatCannotStart)
{
    EXPECT_FALSE(platform::detail::spawnDetached({"tessary-no-such-program"}));
    EXPECT_FALSE(platform::detail::spawnDetached({}));
}

} // namespace
