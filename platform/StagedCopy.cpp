// What a staged copy is on every host; making, naming and discarding one
// are the host's (FileSystemPosix.cpp, FileSystemWin32.cpp).
#include "platform/FileSystem.h"

#include <utility>

namespace platform {

StagedCopy::~StagedCopy()
{
    discard();
}

StagedCopy::StagedCopy(StagedCopy &&other) noexcept
    : m_file(std::exchange(other.m_file, -1)), m_partial(std::move(other.m_partial))
{
    other.m_partial.clear();
}

StagedCopy &StagedCopy::operator=(StagedCopy &&other) noexcept
{
    if (this != &other) {
        discard();
        m_file = std::exchange(other.m_file, -1);
        m_partial = std::move(other.m_partial);
        other.m_partial.clear();
    }
    return *this;
}

bool StagedCopy::ready() const
{
    return m_file >= 0 || !m_partial.empty();
}

} // namespace platform
