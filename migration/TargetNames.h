// The names that one migration attempt gives its copies in the flat target
// folder. Two different sources with the same name must not meet in one
// target: the later one gets "name (2).ext", then "(3)" and so on. The same
// source named by several rows keeps its one target.
#pragma once

#include "core/PathStyle.h"

#include <QHash>
#include <QString>

namespace tessary {

class TargetNames
{
public:
    explicit TargetNames(PathStyle style) : m_style(style) {}

    // The number that makes name free for source: 1 means the name itself.
    // source is the disk path of the file or folder being copied.
    int claim(const QString &name, const QString &source, bool isFolder);

private:
    PathStyle m_style;
    QHash<QString, QString> m_owner; // the name as compared -> its source
};

// name with " (number)" before its extension (a file) or at its end (a
// folder); number 1 gives name unchanged.
QString numberedName(const QString &name, int number, bool isFolder, PathStyle style);

} // namespace tessary
