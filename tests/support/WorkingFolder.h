// Runs a test with the current folder set to another one, so that relative
// paths resolve there and not in the build tree. A Windows-style path such
// as C:\Media\logo.png has no slash, so on a POSIX host it is one file name
// in the current folder: tests that drive the window or the migration in
// Windows path style work inside a WorkingFolder of their own.
#pragma once

#include <QDir>
#include <QString>

namespace tessary::test {

class WorkingFolder
{
public:
    explicit WorkingFolder(const QString &path) : m_previous(QDir::currentPath())
    {
        QDir::setCurrent(path);
    }
    ~WorkingFolder() { QDir::setCurrent(m_previous); }
    WorkingFolder(const WorkingFolder &) = delete;
    WorkingFolder &operator=(const WorkingFolder &) = delete;

private:
    QString m_previous;
};

} // namespace tessary::test
