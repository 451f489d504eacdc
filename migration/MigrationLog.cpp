#include "migration/MigrationLog.h"

namespace tessary {

Q_LOGGING_CATEGORY(lcTrace, "tessary.trace", QtInfoMsg)

void Logme(const QString &MyMessage)
{
    qCDebug(lcTrace).noquote() << MyMessage;
}

namespace {

bool sameMoment(const platform::LocalDateTime &a, const platform::LocalDateTime &b)
{
    return a.millisecond == b.millisecond && a.second == b.second && a.minute == b.minute &&
           a.hour == b.hour && a.day == b.day && a.month == b.month && a.year == b.year;
}

} // namespace

QString formatLogLine(const platform::LocalDateTime &at, const QString &timeSeparator,
                      const QString &MyMessage)
{
    const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    return QString::number(at.day) + u'.' + QString::number(at.month) + u'.' +
           QStringLiteral("%1").arg(at.year, 4, 10, QLatin1Char('0')) + u' ' + two(at.hour) +
           timeSeparator + two(at.minute) + timeSeparator + two(at.second) + u'.' +
           QStringLiteral("%1").arg(at.millisecond, 3, 10, QLatin1Char('0')) +
           QStringLiteral("   ") + MyMessage;
}

TimestampedLog::TimestampedLog(const platform::Clock &clock, QString timeSeparator, LineSink sink)
    : m_clock(clock), m_timeSeparator(std::move(timeSeparator)), m_sink(std::move(sink))
{}

void TimestampedLog::LogmeMig(const QString &MyMessage)
{
    if (m_sink) {
        // Many lines share their millisecond: the stamp is written once.
        const platform::LocalDateTime at = m_clock.now();
        if (m_stamp.isEmpty() || !sameMoment(at, m_stampedAt)) {
            m_stampedAt = at;
            m_stamp = formatLogLine(at, m_timeSeparator, QString());
        }
        // One text for every line: a sink that keeps the line shares it, and
        // the next line then takes a text of its own.
        m_line.resize(0);
        m_line += m_stamp;
        m_line += MyMessage;
        m_sink(m_line);
    }
    Logme(MyMessage);
}

} // namespace tessary
