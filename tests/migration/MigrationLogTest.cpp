/*
 * Pins down the text of a migration log line, first through the formatter alone, then through the
 * log object that stamps each message from a clock and hands the finished line to a callback.
 */
#include "migration/MigrationLog.h"

#include "MigrationFixture.h"

using namespace tessary;
using namespace tessary::test;

TEST(MigrationLog, LinesAreTheTimeStampThreeSpacesAndTheMessageUnchanged)
{
    struct Case
    {
        platform::LocalDateTime at;
        QString separator;
        QString message;
        QString line;
    };
    // Day and month are unpadded, the time is: 9, 5, 3 and 42 give 09:05:03.042. The separator
    // never replaces the dot before the milliseconds, and an empty message still leaves three
    // trailing spaces.
    const Case cases[] = {
        {{2024, 3, 7, 9, 5, 3, 42},
         ":",
         "Migration completed",
         "7.3.2024 09:05:03.042   Migration completed"},
        {{2024, 3, 7, 9, 5, 3, 42}, ".", "x", "7.3.2024 09.05.03.042   x"},
        {{2023, 12, 31, 23, 59, 59, 999}, ":", "", "31.12.2023 23:59:59.999   "},
        {{2023, 1, 1, 0, 0, 0, 0}, ":", " ", "1.1.2023 00:00:00.000    "},
        {{2023, 1, 1, 0, 0, 0, 0}, ":", "  a \"b\"\t ", "1.1.2023 00:00:00.000     a \"b\"\t "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatLogLine(c.at, c.separator, c.message), c.line);
}

TEST(MigrationLog, TimestampedLogStampsEveryMessageWithTheClock)
{
    FixedClock clock;
    QStringList lines;
    TimestampedLog log(clock, QStringLiteral(":"), [&](const QString &line) { lines << line; });
    log.LogmeMig(QStringLiteral("same"));
    log.LogmeMig(QStringLiteral("same"));
    EXPECT_EQ(lines, QStringList({"7.3.2024 09:05:03.042   same", "7.3.2024 09:05:03.042   same"}));
}
