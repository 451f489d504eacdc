// The user's environment on Windows.
#include "platform/Environment.h"
#include "platform/WideString.h"

namespace platform {

// Gives nullopt for a variable that is not set and an empty string for one set to nothing. The
// loop asks again with a larger buffer until the value fits, as it may grow between two calls.
std::optional<std::u16string> environmentVariable(const std::u16string &name)
{
    std::wstring wideName;
    if (!detail::toWidePath(name, wideName))
        return std::nullopt;
    std::wstring value(256, L'\0');
    for (;;) {
        ::SetLastError(ERROR_SUCCESS);
        const DWORD length = ::GetEnvironmentVariableW(wideName.c_str(), &value[0],
                                                       static_cast<DWORD>(value.size()));
        // Zero stands for an unset variable as well as an empty one, and only the last error tells
        // them apart. It is cleared before the call so that an older error is not taken for this
        // one.
        if (length == 0) {
            if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND)
                return std::nullopt;
            return std::u16string();
        }
        // On success length leaves out the NUL, so a value that fits is strictly shorter than the
        // buffer. A value of 300 characters first returns 301, and the second call, with 301
        // units, returns 300.
        if (length < value.size()) {
            value.resize(length);
            return detail::fromWide(value);
        }
        value.resize(length); // too small: length counts the terminating NUL
    }
}

namespace {

std::u16string underProfile()
{
    return u"C:\\Users\\" + environmentVariable(u"USERNAME").value_or(std::u16string()) +
           u"\\AppData\\Roaming\\obs-studio";
}

// Compares the spelling only, without asking the disk: "c:/users/me/" equals "C:\Users\ME". Only
// the letters a to z are folded, so names that differ in the case of other letters count as two
// folders. Both parameters are copies, edited in place.
bool sameFolderName(std::u16string a, std::u16string b)
{
    for (std::u16string *text : {&a, &b}) {
        while (!text->empty() && (text->back() == u'\\' || text->back() == u'/'))
            text->pop_back();
        for (char16_t &c : *text) {
            if (c == u'/')
                c = u'\\';
            else if (c >= u'a' && c <= u'z')
                c = char16_t(c - u'a' + u'A');
        }
    }
    return a == b;
}

} // namespace

std::vector<ObsConfigFolder> obsConfigFolders()
{
    std::vector<ObsConfigFolder> folders;
    const std::optional<std::u16string> appData = environmentVariable(u"APPDATA");
    if (appData && !appData->empty()) {
        std::u16string folder = *appData;
        while (!folder.empty() && (folder.back() == u'\\' || folder.back() == u'/'))
            folder.pop_back();
        folders.push_back({folder + u"\\obs-studio", false});
    }
    // The profile form is what earlier versions of this program looked in;
    // nothing found there is lost.
    const std::u16string profile = underProfile();
    // The test for an empty list comes first because front() needs an entry; without a usable
    // APPDATA the profile form is the only one.
    if (folders.empty() || !sameFolderName(folders.front().path, profile))
        folders.push_back({profile, false});
    return folders;
}

std::u16string sceneCollectionFolder()
{
    // Built from USERNAME alone, so it does not follow APPDATA as the first entry of
    // obsConfigFolders() does.
    return underProfile() + u"\\basic\\scenes";
}

std::u16string migrationStartFolder()
{
    return u"c:\\";
}

std::vector<std::u16string> personalFolders()
{
    std::u16string home = environmentVariable(u"USERPROFILE").value_or(std::u16string());
    while (!home.empty() && (home.back() == u'\\' || home.back() == u'/'))
        home.pop_back();
    // Tested after the stripping, so a value of nothing but slashes also counts as unknown.
    if (home.empty())
        return {};
    std::vector<std::u16string> folders{home};
    for (const char16_t *name :
         {u"Desktop", u"Documents", u"Downloads", u"Pictures", u"Videos", u"Music"})
        folders.push_back(home + u"\\" + name);
    return folders;
}

std::vector<std::u16string> extraObsInstallationFolders()
{
    std::vector<std::u16string> folders;
    const std::u16string list =
        environmentVariable(u"TESSARY_OBS_DATA_DIRS").value_or(std::u16string());
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(u';', start);
        // Without this the end would stay npos, and end + 1 would wrap to 0 and start the list
        // over without end.
        if (end == std::u16string::npos)
            end = list.size();
        if (end > start)
            folders.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return folders;
}

} // namespace platform
