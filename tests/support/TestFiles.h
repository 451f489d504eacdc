// Small helpers for tests that need files: everything goes into a temporary
// folder that disappears with the test.
#pragma once

#include "support/QtPrinters.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>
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

// Every file and folder under root, hidden ones too, relative and sorted.
inline QStringList everythingUnder(const QString &root)
{
    QStringList names;
    QDirIterator walk(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (walk.hasNext())
        names << QDir(root).relativeFilePath(walk.next());
    names.sort();
    return names;
}

} // namespace tessary::test
