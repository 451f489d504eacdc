// How far the copies of a migration attempt have come, in files and bytes.
#pragma once

#include <QtGlobal>
#include <atomic>
#include <functional>

namespace tessary {

struct MigrationProgress
{
    int filesDone = 0;
    int filesTotal = 0;
    quint64 bytesDone = 0;
    quint64 bytesTotal = 0;
};

using ProgressReport = std::function<void(const MigrationProgress &)>;

// Adds up the bytes of one file after another; the copy of each file reports
// its own running count, which the meter turns into the attempt's total.
class ProgressMeter
{
public:
    explicit ProgressMeter(ProgressReport report = {}) : m_report(std::move(report)) {}

    void setTotals(int files, quint64 bytes)
    {
        m_progress.filesTotal = files;
        m_progress.bytesTotal = bytes;
        publish(0);
    }

    // The running count of the file being copied.
    void fileBytes(quint64 bytesInFile) { publish(bytesInFile); }

    // The file is finished (copied or not); its bytes count as done.
    void fileDone(quint64 bytesInFile)
    {
        m_finishedBytes += bytesInFile;
        ++m_progress.filesDone;
        publish(0);
    }

    const MigrationProgress &progress() const { return m_progress; }

    // A stop that the copies look at while they run: a copy that is cut
    // short by it fails and leaves nothing behind.
    void watchStop(const std::atomic<bool> *stop) { m_stop = stop; }
    bool stopRequested() const { return m_stop && m_stop->load(); }

private:
    void publish(quint64 bytesInFile)
    {
        m_progress.bytesDone = m_finishedBytes + bytesInFile;
        if (m_report)
            m_report(m_progress);
    }

    ProgressReport m_report;
    MigrationProgress m_progress;
    quint64 m_finishedBytes = 0;
    const std::atomic<bool> *m_stop = nullptr;
};

} // namespace tessary
