// Small helpers for tests that need files: everything goes into a temporary
// folder that disappears with the test.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace tessary::test {

class TempFolder
{
public:
    TempFolder() : m_dir(QDir::tempPath() + QStringLiteral("/tessary-test-XXXXXX")) {}

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Writes bytes to name (creating parent folders) and returns the full path.
    QString write(const QString &name, const QByteArray &bytes) const
    {
        const QString full = filePath(name);
        QDir().mkpath(QFileInfo(full).absolutePath());
        QFile file(full);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return full;
    }

    QString makeFolder(const QString &name) const
    {
        const QString full = filePath(name);
        QDir().mkpath(full);
        return full;
    }

private:
    QTemporaryDir m_dir;
};

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace tessary::test
