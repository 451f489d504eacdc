#include "cli/BufferedOutput.h"

#include "core/TextBridge.h"
#include "platform/Host.h"

#include <algorithm>

namespace tessary::cli {

namespace {

// The default longest wait, 100 ms, is long enough to gather the lines of
// many small copies and short enough that a reader sees the log move; the
// default quiet, 5 ms, is far longer than the pause between two lines while
// small files are copied.
constexpr std::size_t kFlushSize = 64 * 1024;

} // namespace

BufferedOutput::BufferedOutput(std::FILE *stream, std::chrono::milliseconds longestWait,
                               std::chrono::milliseconds quiet)
    : m_stream(stream), m_longestWait(longestWait), m_quiet(quiet),
      m_encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless),
      m_sender([this] { sendWhatWaited(); })
{
    m_buffer.reserve(qsizetype(2 * kFlushSize));
}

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
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_failed)
        return;
    // Counted, not timed: a report writes hundreds of thousands of lines,
    // and the sender only needs to see whether any came while it waited.
    ++m_writes;
    if (m_buffer.isEmpty()) {
        m_firstWaiting = Clock::now();
        m_wake.notify_one(); // the sender starts to watch the clock
    }
    // Encoded straight into the buffer: no UTF-8 copy of its own per line.
    // The encoder writes U+FFFD for a lone surrogate where toUtf8() writes a
    // question mark, so text with surrogates goes the way it always went.
    if (std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSurrogate(); })) {
        m_buffer += text.toUtf8();
    } else {
        const qsizetype used = m_buffer.size();
        m_buffer.resize(used + m_encoder.requiredSpace(text.size()));
        const char *end = m_encoder.appendToBuffer(m_buffer.data() + used, text);
        m_buffer.truncate(end - m_buffer.constData());
    }
    if (std::size_t(m_buffer.size()) >= kFlushSize)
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
    if (m_failed || m_buffer.isEmpty())
        return;
    std::u16string error;
    if (!platform::writeExactly(
            m_stream, std::string_view(m_buffer.constData(), std::size_t(m_buffer.size())),
            &error)) {
        m_failed = true;
        m_error = fromU16(error);
    }
    m_buffer.truncate(0); // keeps its room for the next lines
}

void BufferedOutput::sendWhatWaited()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    std::uint64_t writesSeen = m_writes;
    while (!m_ending) {
        if (m_buffer.isEmpty() || m_failed) {
            m_wake.wait(lock);
            writesSeen = m_writes;
            continue;
        }
        // What waits leaves once a whole quiet time passed without a write,
        // or once its oldest line has waited the longest wait.
        const Clock::time_point latest = m_firstWaiting + m_longestWait;
        const Clock::time_point now = Clock::now();
        if (now >= latest) {
            flushLocked();
            continue;
        }
        writesSeen = m_writes;
        m_wake.wait_until(lock, std::min(now + m_quiet, latest));
        if (!m_ending && m_writes == writesSeen && Clock::now() >= now + m_quiet)
            flushLocked();
    }
}

} // namespace tessary::cli
