// The migration log: every step of a migration attempt becomes one
// time-stamped line. LogmeMig is the one way a line is written.
#pragma once

#include "platform/Clock.h"

#include <QLoggingCategory>
#include <QString>
#include <functional>

namespace tessary {

Q_DECLARE_LOGGING_CATEGORY(lcTrace)

// The log's separator line: the message made of one space.
inline const QString kSeparatorLine = QStringLiteral(" ");

// The trace hook: progress texts of the analysis, the review list and the
// preview. It goes to the logging category "tessary.trace", whose debug
// messages are off unless QT_LOGGING_RULES="tessary.trace.debug=true".
void Logme(const QString &MyMessage);

// "d.m.yyyy hh:nn:ss.zzz" with the regional time separator, three spaces,
// then the message unchanged.
QString formatLogLine(const platform::LocalDateTime &at, const QString &timeSeparator,
                      const QString &MyMessage);

// Where the log messages of an attempt go. Implementations that are handed
// to a background attempt must accept calls from that thread.
class MigrationLog
{
public:
    virtual ~MigrationLog() = default;
    virtual void LogmeMig(const QString &MyMessage) = 0;
};

// Stamps each message with the clock's time and hands the finished line on.
class TimestampedLog : public MigrationLog
{
public:
    using LineSink = std::function<void(const QString &line)>;

    TimestampedLog(const platform::Clock &clock, QString timeSeparator, LineSink sink);

    void LogmeMig(const QString &MyMessage) override;

private:
    const platform::Clock &m_clock;
    QString m_timeSeparator;
    LineSink m_sink;
    platform::LocalDateTime m_stampedAt; // the moment m_stamp shows
    QString m_stamp;
    QString m_line;
};

} // namespace tessary
