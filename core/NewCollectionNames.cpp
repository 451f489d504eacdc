/*
 * Builds the time-stamped suffix of a new collection's name and takes it off again, so the pattern
 * must follow the format.
 */
#include "core/NewCollectionNames.h"

#include <QRegularExpression>

namespace tessary {

QString newCollectionSuffix(const QString &word, const platform::LocalDateTime &at)
{
    return QStringLiteral(" (%1 %2.%3.%4.%5.%6.%7)")
        .arg(word)
        .arg(at.year)
        .arg(at.month)
        .arg(at.day)
        .arg(at.hour)
        .arg(at.minute)
        .arg(at.second);
}

QString withoutNewCollectionSuffix(const QString &name, const QString &word)
{
    // The word is escaped to match literally, and the suffix goes only from the end.
    const QRegularExpression suffix(
        QStringLiteral(" \\(%1 \\d+\\.\\d+\\.\\d+\\.\\d+\\.\\d+\\.\\d+\\)$")
            .arg(QRegularExpression::escape(word)));
    QString stripped = name;
    stripped.remove(suffix);
    return stripped;
}

} // namespace tessary
