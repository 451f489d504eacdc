#include "cli/BufferedOutput.h"

#include "core/TextBridge.h"
#include "platform/Host.h"

namespace tessary::cli {

namespace {

// The default wait, 100 ms, is long enough to gather the lines of many
// small copies and short enough that a reader sees the log move.
constexpr std::size_t kFlushSize = 64 * 1024;

} // namespace

BufferedOutput::BufferedOutput(std::FILE *stream, std::chrono::milliseconds longestWait)
    : m_stream(stream), m_longestWait(longestWait), m_sender([this] { sendWhatWaited(); })
{}

BufferedOutput::~BufferedOutput()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ending = true;
    }
    m_wake.notify_all();
    m_sender.join();
    flush();
}

void BufferedOutput::write(const QString &text)
{
    if (text.isEmpty())
        return;
    const QByteArray bytes = text.toUtf8();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_failed)
        return;
    if (m_buffer.empty())
        m_firstWaiting = std::chrono::steady_clock::now();
    m_buffer.append(bytes.constData(), std::size_t(bytes.size()));
    if (m_buffer.size() >= kFlushSize)
        flushLocked();
}

void BufferedOutput::flush()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    flushLocked();
}

bool BufferedOutput::failed() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_failed;
}

QString BufferedOutput::error() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_error;
}

void BufferedOutput::flushLocked()
{
    if (m_failed || m_buffer.empty())
        return;
    std::u16string error;
    if (!platform::writeExactly(m_stream, m_buffer, &error)) {
        m_failed = true;
        m_error = fromU16(error);
    }
    m_buffer.clear();
}

void BufferedOutput::sendWhatWaited()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_ending) {
        m_wake.wait_for(lock, m_longestWait);
        if (!m_buffer.empty() && std::chrono::steady_clock::now() - m_firstWaiting >= m_longestWait)
            flushLocked();
    }
}

} // namespace tessary::cli
