// A fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::testing {

namespace fs = std::filesystem;

// Creates a randomly named folder under the system's temporary directory and deletes the whole
// tree on destruction. Callers name entries relative to that folder; native() turns such a name
// into a full path, and the helpers that write, read and make folders go through it. Each object
// owns its folder alone, so it cannot be copied.
class TempDir
{
public:
    TempDir()
    {
        std::random_device device;
        std::mt19937_64 random(device() ^
                               static_cast<std::uint64_t>(
                                   std::chrono::steady_clock::now().time_since_epoch().count()));
        const fs::path base = fs::temp_directory_path();
        // create_directory returns false when the folder already exists, so another number is
        // tried; other errors throw at once.
        for (int attempt = 0; attempt < 100; ++attempt) {
            const fs::path candidate = base / ("tessary-platform-" + std::to_string(random()));
            if (fs::create_directory(candidate)) {
                path_ = candidate;
                return;
            }
        }
        throw std::runtime_error("cannot create a temporary folder");
    }

    ~TempDir()
    {
        // Windows deletes no read-only file: make everything writable first.
        std::error_code ignored;
        // Errors go into an error_code because a destructor must not throw. With nofollow, a
        // link's target, perhaps outside this folder, keeps its permissions.
        for (fs::recursive_directory_iterator it(path_, ignored), end; it != end;
             it.increment(ignored))
            fs::permissions(it->path(), fs::perms::owner_write,
                            fs::perm_options::add | fs::perm_options::nofollow, ignored);
        fs::remove_all(path_, ignored);
    }

    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    // The native path of relative (slashes become the host's separator).
    fs::path native(std::u16string_view relative = {}) const
    {
        // Appending an empty path would add a trailing separator.
        if (relative.empty())
            return path_;
        return (path_ / fs::path(std::u16string(relative))).make_preferred();
    }

    // The same path as the platform functions take it.
    std::u16string at(std::u16string_view relative = {}) const
    {
        return native(relative).u16string();
    }

    void write(std::u16string_view relative, std::string_view bytes) const
    {
        // Binary mode keeps newlines as given. Parent folders are not created, so a nested name
        // needs makeFolder() first.
        std::ofstream out(native(relative), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            throw std::runtime_error("cannot write a test file");
    }

    std::string read(std::u16string_view relative) const
    {
        std::ifstream in(native(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    void makeFolder(std::u16string_view relative) const
    {
        fs::create_directories(native(relative));
    }

private:
    fs::path path_;
};

} // namespace platform::testing
