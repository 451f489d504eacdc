// Faults a test can put in a migration's way without root mounts: file
// checks as an unprivileged user (so read-only really is read-only, even for
// root), and a file size limit that stands in for a full disk.
#pragma once

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/fsuid.h>
#endif

namespace tessary::test {

// Root passes every permission check. While this lives, the file checks of
// the calling thread run as "nobody"; for any other user nothing changes.
class AsUnprivilegedUser
{
public:
    AsUnprivilegedUser()
    {
#ifdef __linux__
        if (::geteuid() == 0) {
            ::setfsgid(kNobody);
            ::setfsuid(kNobody);
            m_active = true;
        }
#endif
    }
    ~AsUnprivilegedUser()
    {
#ifdef __linux__
        if (m_active) {
            ::setfsuid(0);
            ::setfsgid(0);
        }
#endif
    }
    AsUnprivilegedUser(const AsUnprivilegedUser &) = delete;
    AsUnprivilegedUser &operator=(const AsUnprivilegedUser &) = delete;

private:
    static constexpr unsigned kNobody = 65534;
    bool m_active = false;
};

// No file of this process may grow past bytes while this lives: a write
// beyond fails with EFBIG, as on a full disk (the signal that would end the
// process is ignored meanwhile).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

} // namespace tessary::test
