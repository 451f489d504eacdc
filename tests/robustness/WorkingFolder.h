// Runs a test with the current folder set to another one, so that relative
// paths in a collection resolve there and not in the build tree.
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

inline QString testDataPath(const QString &name)
{
    return QStringLiteral(TESSARY_TEST_DATA_DIR "/") + name;
}

} // namespace tessary::test
