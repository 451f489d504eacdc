// Sets (or removes) an environment variable for one test and restores the
// previous state afterwards.
#pragma once

#include <optional>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include "platform/CodePage.h"

#include <cstdlib>
#endif

namespace platform::testing {

// Swaps one environment variable for the length of a scope: the constructor saves the current
// state before writing the new one, and the destructor writes the saved state back. Unset and
// empty are different states, so values travel as optionals. The environment belongs to the whole
// process, so objects for the same name must end in reverse order of creation.
class ScopedEnvironmentVariable
{
public:
    // value nullopt: the variable is removed for the test.
    ScopedEnvironmentVariable(std::u16string name, const std::optional<std::u16string> &value)
        : name_(std::move(name)), previous_(get(name_))
    {
        set(name_, value);
    }
    ~ScopedEnvironmentVariable() { set(name_, previous_); }

    ScopedEnvironmentVariable(const ScopedEnvironmentVariable &) = delete;
    ScopedEnvironmentVariable &operator=(const ScopedEnvironmentVariable &) = delete;

private:
#ifdef _WIN32
    static std::wstring wide(const std::u16string &text)
    {
        return {text.begin(), text.end()};
    }

    static std::optional<std::u16string> get(const std::u16string &name)
    {
        const std::wstring key = wide(name);
        ::SetLastError(ERROR_SUCCESS);
        const DWORD size = ::GetEnvironmentVariableW(key.c_str(), nullptr, 0);
        // Zero alone does not tell an unset variable from an empty one, so the last error decides;
        // it is cleared beforehand so that an older code is not read here.
        if (size == 0)
            return ::GetLastError() == ERROR_ENVVAR_NOT_FOUND ? std::nullopt
                                                              : std::optional(std::u16string());
        std::wstring value(size, L'\0');
        // The first size counts the terminating null, this call's result does not: for "abc" 4,
        // then 3, which trims the null.
        value.resize(::GetEnvironmentVariableW(key.c_str(), &value[0], size));
        return std::u16string(value.begin(), value.end());
    }

    static void set(const std::u16string &name, const std::optional<std::u16string> &value)
    {
        const std::wstring key = wide(name);
        if (value)
            ::SetEnvironmentVariableW(key.c_str(), wide(*value).c_str());
        else
            ::SetEnvironmentVariableW(key.c_str(), nullptr);
    }
#else
    static std::string utf8(const std::u16string &text)
    {
        return platform::encodeUtf8(text);
    }

    static std::optional<std::string> get(const std::u16string &name)
    {
        const char *value = std::getenv(utf8(name).c_str());
        return value ? std::optional<std::string>(value) : std::nullopt;
    }

    static void set(const std::u16string &name, const std::optional<std::u16string> &value)
    {
        set(name, value ? std::optional<std::string>(utf8(*value)) : std::nullopt);
    }

    static void set(const std::u16string &name, const std::optional<std::string> &value)
    {
        if (value)
            ::setenv(utf8(name).c_str(), value->c_str(), 1);
        else
            ::unsetenv(utf8(name).c_str());
    }
#endif

    // Must stay declared before previous_: members are initialised in this order, and previous_ is
    // read using name_.
    std::u16string name_;
#ifdef _WIN32
    std::optional<std::u16string> previous_;
#else
    // Kept as raw bytes, so even a value that is not valid UTF-8 is restored unchanged.
    std::optional<std::string> previous_;
#endif
};

} // namespace platform::testing
