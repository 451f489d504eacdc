#include "platform/FileSystem.h"

#include <cstring>

namespace platform {

void FileBytes::makeRoom(std::size_t room)
{
    if (m_capacity - m_size >= room)
        return;
    const std::size_t capacity = m_size + room;
    // new char[] leaves the bytes as they are: the read writes them.
    std::unique_ptr<char[]> grown(new char[capacity]);
    if (m_size > 0)
        std::memcpy(grown.get(), m_data.get(), m_size);
    m_data = std::move(grown);
    m_capacity = capacity;
}

void FileBytes::clear()
{
    m_data.reset();
    m_size = 0;
    m_capacity = 0;
}

} // namespace platform
