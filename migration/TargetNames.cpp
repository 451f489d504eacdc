#include "migration/TargetNames.h"

#include "core/PathParts.h"
#include "core/TextBridge.h"
#include "platform/FileSystem.h"

namespace tessary {

int TargetNames::claim(const QString &name, const QString &source, bool isFolder)
{
    if (name.isEmpty())
        return 1;
    for (int number = 1;; ++number) {
        const QString candidate = numberedName(name, number, isFolder, m_style);
        // Windows compares file names without regard to case.
        const QString key = m_style == PathStyle::Windows ? candidate.toCaseFolded() : candidate;
        const auto owner = m_owner.constFind(key);
        if (owner == m_owner.constEnd()) {
            m_owner.insert(key, source);
            return number;
        }
        if (*owner == source || platform::sameFile(toU16(*owner), toU16(source)))
            return number;
    }
}

QString numberedName(const QString &name, int number, bool isFolder, PathStyle style)
{
    if (number <= 1)
        return name;
    const QString tag = QStringLiteral(" (%1)").arg(number);
    if (isFolder)
        return name + tag;
    return ExtractPureFilename(name, style) + tag + extensionOf(name, style);
}

} // namespace tessary
