// The user's environment on Linux and macOS.
#include "platform/CodePage.h"
#include "platform/Environment.h"

#include <algorithm>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Takes $HOME first and asks the user database only when it is unset or empty. The result is empty
// when neither knows the folder, which personalFolders() tests for.
std::u16string homeFolder()
{
    if (auto home = environmentVariable(u"HOME"); home && !home->empty())
        return *home;
    // sysconf() gives -1 when the system sets no limit, hence the fixed size in its place.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    // The strings of entry point into buffer, so pw_dir has to be decoded before buffer goes out
    // of scope.
    struct passwd entry;
    struct passwd *found = nullptr;
    // A user without an entry is no error: the call returns 0 and leaves found null, so both are
    // tested.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir)
        return decodeUtf8(found->pw_dir);
    return {};
}

// folder + "/" + rest, without doubling a slash that folder ends in.
std::u16string joined(std::u16string folder, const std::u16string &rest)
{
    // A folder of "/" alone is stripped to nothing and gets its slash back below: "/" and "x" give
    // "/x".
    while (!folder.empty() && folder.back() == u'/')
        folder.pop_back();
    return folder + u"/" + rest;
}

} // namespace

std::optional<std::u16string> environmentVariable(const std::u16string &name)
{
    // The length 2 keeps the NUL in the set, where a plain literal would end before it. A NUL
    // inside the name would cut it short at c_str() and look up another variable.
    if (name.empty() || name.find_first_of(std::u16string(u"=\0", 2)) != std::u16string::npos)
        return std::nullopt;
    const char *value = std::getenv(encodeUtf8(name).c_str());
    if (!value)
        return std::nullopt;
    return decodeUtf8(value);
}

std::vector<ObsConfigFolder> obsConfigFolders()
{
#ifdef __APPLE__
    return {{joined(homeFolder(), u"Library/Application Support/obs-studio"), false}};
#else
    // An empty XDG_CONFIG_HOME counts as unset, as the XDG rules say.
    auto config = environmentVariable(u"XDG_CONFIG_HOME");
    if (!config || config->empty())
        config = joined(homeFolder(), u".config");
    return {{joined(*config, u"obs-studio"), false},
            {joined(homeFolder(), u".var/app/com.obsproject.Studio/config/obs-studio"), true}};
#endif
}

std::u16string sceneCollectionFolder()
{
    // The list always has a first entry, and it is the one that is not the Flatpak's.
    return joined(obsConfigFolders().front().path, u"basic/scenes");
}

std::u16string migrationStartFolder()
{
    return homeFolder();
}

std::vector<std::u16string> personalFolders()
{
    const std::u16string home = homeFolder();
    if (home.empty())
        return {};
    std::vector<std::u16string> folders{home};
    for (const char16_t *name :
         {u"Desktop", u"Documents", u"Downloads", u"Pictures", u"Videos", u"Music"})
        folders.push_back(joined(home, name));
    return folders;
}

std::vector<std::u16string> extraObsInstallationFolders()
{
    std::vector<std::u16string> folders;
    const std::u16string list = environmentVariable(u"TESSARY_OBS_DATA_DIRS").value_or(u"");
    std::size_t start = 0;
    // Each turn takes one entry. "/a::/b" gives "/a" from 0 to 2, an empty entry at 3 that is
    // skipped, and "/b" from 4 to 6; start is then 7, past the size of 6, and the loop ends.
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(u':', start), list.size());
        if (end > start)
            folders.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return folders;
}

} // namespace platform
