// Stand-ins for the migration's log and clock: a log that records the bare
// messages and a clock that always says 7 March 2024, 09:05:03.042.
#pragma once

#include "migration/MigrationLog.h"

#include <QStringList>

namespace tessary::test {

class RecordingLog : public MigrationLog
{
public:
    void LogmeMig(const QString &MyMessage) override { messages << MyMessage; }
    QStringList messages;
};

class FixedClock : public MigrationClock
{
public:
    platform::LocalDateTime now() const override { return at; }
    platform::LocalDateTime at{2024, 3, 7, 9, 5, 3, 42};
};

} // namespace tessary::test
