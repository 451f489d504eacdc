// The user's environment on Windows.
#include "platform/Environment.h"
#include "platform/WideString.h"

namespace platform {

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
        if (length == 0) {
            if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND)
                return std::nullopt;
            return std::u16string();
        }
        if (length < value.size()) {
            value.resize(length);
            return detail::fromWide(value);
        }
        value.resize(length); // too small: length counts the terminating NUL
    }
}

std::u16string sceneCollectionFolder()
{
    return u"C:\\Users\\" + environmentVariable(u"USERNAME").value_or(std::u16string()) +
           u"\\AppData\\Roaming\\obs-studio\\basic\\scenes";
}

std::u16string migrationStartFolder()
{
    return u"c:\\";
}

} // namespace platform
