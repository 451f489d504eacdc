// The user's environment: variables and the folders derived from them.
#include "platform/Environment.h"

#include "ScopedEnvironmentVariable.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using platform::testing::ScopedEnvironmentVariable;

namespace {

const std::u16string testVariable = u"TESSARY_PLATFORM_TEST_VARIABLE";

// The expected result is the same optional that was put in place, so a variable set to nothing has
// to come back as an optional holding an empty string, and only an unset one as nullopt.
TEST(Environment, ReadsVariablesAsSetAndTellsUnsetFromEmpty)
{
    // The second value mixes an accented letter, a Chinese character and one that takes two UTF-16
    // units, so a conversion working unit by unit would break it.
    const std::vector<std::optional<std::u16string>> values = {
        u"plain", u"Zo\u00EB \u4E2D \U0001F600", u"", std::nullopt};
    for (const auto &value : values) {
        SCOPED_TRACE(value ? platform::encodeUtf8(*value) : "(unset)");
        ScopedEnvironmentVariable variable(testVariable, value);
        EXPECT_EQ(platform::environmentVariable(testVariable), value);
    }
    // An empty name yields nullopt, the same answer as an unset variable.
    EXPECT_EQ(platform::environmentVariable(u""), std::nullopt);
}

#ifdef _WIN32
// The path is put together from USERNAME alone, so the test needs no such user or folder on the
// machine.
TEST(Environment, SceneCollectionFolderIsUnderTheUsersProfile)
{
    {
        ScopedEnvironmentVariable user(u"USERNAME", u"Zo\u00EB");
        EXPECT_EQ(platform::sceneCollectionFolder(),
                  u"C:\\Users\\Zo\u00EB\\AppData\\Roaming\\obs-studio\\basic\\scenes");
    }
    {
        // Without a user name that part of the path is simply empty: the result keeps both
        // separators around it, C:\Users\\AppData, and there is no fallback to another folder.
        ScopedEnvironmentVariable user(u"USERNAME", std::nullopt);
        EXPECT_EQ(platform::sceneCollectionFolder(),
                  u"C:\\Users\\\\AppData\\Roaming\\obs-studio\\basic\\scenes");
    }
    EXPECT_EQ(platform::migrationStartFolder(), u"c:\\");
}

TEST(Environment, ObsConfigFoldersAreAppDataThenTheProfileFormWhenThatDiffers)
{
    using Folders = std::vector<std::u16string>;
    struct Case
    {
        std::optional<std::u16string> appData;
        Folders expected;
    };
    const std::u16string profile = u"C:\\Users\\Zo\u00EB\\AppData\\Roaming\\obs-studio";
    // The third row spells the profile folder with other case and slashes. It counts as the same
    // folder, so one entry remains, in the spelling of APPDATA with its final slash replaced by
    // \obs-studio.
    const std::vector<Case> cases = {
        {u"D:\\Roaming", {u"D:\\Roaming\\obs-studio", profile}},
        {u"D:\\Roaming\\", {u"D:\\Roaming\\obs-studio", profile}},
        {u"c:/USERS/Zo\u00EB/appdata/roaming/", {u"c:/USERS/Zo\u00EB/appdata/roaming\\obs-studio"}},
        {u"", {profile}},
        {std::nullopt, {profile}},
    };
    // USERNAME stays fixed around the loop while APPDATA changes in each pass, so the profile form
    // is the same in all rows.
    ScopedEnvironmentVariable user(u"USERNAME", u"Zo\u00EB");
    for (const Case &c : cases) {
        ScopedEnvironmentVariable appData(u"APPDATA", c.appData);
        Folders found;
        for (const platform::ObsConfigFolder &folder : platform::obsConfigFolders()) {
            EXPECT_FALSE(folder.flatpak);
            found.push_back(folder.path);
        }
        EXPECT_EQ(found, c.expected);
    }
}
#else
struct FolderCase
{
    std::optional<std::u16string> configHome;
    std::u16string home;
    std::u16string expected;
};

TEST(Environment, SceneCollectionFolderFollowsTheHostsConvention)
{
#ifdef __APPLE__
    // XDG_CONFIG_HOME has no say on macOS, as the second row shows. That row also ends HOME with a
    // slash, which must not be doubled in the result.
    const std::vector<FolderCase> cases = {
        {std::nullopt, u"/Users/zo\u00EB",
         u"/Users/zo\u00EB/Library/Application Support/obs-studio/basic/scenes"},
        {u"/elsewhere", u"/Users/z/",
         u"/Users/z/Library/Application Support/obs-studio/basic/scenes"},
    };
#else
    const std::vector<FolderCase> cases = {
        {u"/data/config", u"/home/z", u"/data/config/obs-studio/basic/scenes"},
        {u"/data/config/", u"/home/z", u"/data/config/obs-studio/basic/scenes"},
        {std::nullopt, u"/home/zo\u00EB", u"/home/zo\u00EB/.config/obs-studio/basic/scenes"},
        {u"", u"/home/z", u"/home/z/.config/obs-studio/basic/scenes"}, // empty counts as unset
    };
#endif
    for (const FolderCase &c : cases) {
        SCOPED_TRACE(platform::encodeUtf8(c.expected));
        ScopedEnvironmentVariable config(u"XDG_CONFIG_HOME", c.configHome);
        ScopedEnvironmentVariable home(u"HOME", c.home);
        EXPECT_EQ(platform::sceneCollectionFolder(), c.expected);
        // The start folder is HOME exactly as set; a final slash, as in the macOS row, is kept.
        EXPECT_EQ(platform::migrationStartFolder(), c.home);
    }
}

TEST(Environment, ObsConfigFoldersAreTheUsualOneThenTheFlatpaks)
{
    ScopedEnvironmentVariable config(u"XDG_CONFIG_HOME", u"/data/config/");
    ScopedEnvironmentVariable home(u"HOME", u"/home/zo\u00EB");
    const std::vector<platform::ObsConfigFolder> found = platform::obsConfigFolders();
#ifdef __APPLE__
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].path, u"/home/zo\u00EB/Library/Application Support/obs-studio");
    EXPECT_FALSE(found[0].flatpak);
#else
    // The size is asserted, not just expected, because the lines below index the vector and would
    // read past its end.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].path, u"/data/config/obs-studio");
    EXPECT_FALSE(found[0].flatpak);
    // The Flatpak folder hangs on HOME even though XDG_CONFIG_HOME is set and decides the first
    // entry.
    EXPECT_EQ(found[1].path, u"/home/zo\u00EB/.var/app/com.obsproject.Studio/config/obs-studio");
    EXPECT_TRUE(found[1].flatpak);
#endif
}

TEST(Environment, HomeComesFromTheUserDatabaseWithoutHome)
{
    ScopedEnvironmentVariable config(u"XDG_CONFIG_HOME", std::nullopt);
    ScopedEnvironmentVariable home(u"HOME", std::nullopt);
    const std::u16string start = platform::migrationStartFolder();
    // What the folder is depends on the account running the test, so it is checked only for being
    // absolute. The assertion must come first, since front() on an empty string is undefined.
    ASSERT_FALSE(start.empty());
    EXPECT_EQ(start.front(), u'/');
}
#endif

} // namespace
