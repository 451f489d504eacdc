#include "app/LoadedFileWatch.h"

#include <QFileInfo>

namespace tessary {

LoadedFileWatch::LoadedFileWatch(QObject *parent) : QObject(parent)
{
    // A save comes in steps (written, renamed into place): the look waits
    // until they are done. A save by rename replaces the watched file, which
    // its folder's change tells.
    m_settle.setSingleShot(true);
    m_settle.setInterval(250);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &LoadedFileWatch::onChanged);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &LoadedFileWatch::onChanged);
    connect(&m_settle, &QTimer::timeout, this, &LoadedFileWatch::settle);
}

void LoadedFileWatch::watch(const QString &path)
{
    const QStringList watched = m_watcher.files() + m_watcher.directories();
    if (!watched.isEmpty())
        m_watcher.removePaths(watched);
    m_settle.stop();
    m_path = path;
    const QFileInfo info(path);
    m_modified = info.lastModified();
    m_size = info.exists() ? info.size() : -1;
    if (!path.isEmpty() && info.exists())
        m_watcher.addPaths({path, info.absolutePath()});
}

void LoadedFileWatch::onChanged()
{
    m_settle.start();
}

void LoadedFileWatch::settle()
{
    QFileInfo info(m_path);
    if (!info.exists())
        return; // between the steps of a save, or gone; its folder tells more
    if (!m_watcher.files().contains(m_path))
        m_watcher.addPath(m_path);
    const QDateTime modified = info.lastModified();
    const qint64 size = info.size();
    if (modified == m_modified && size == m_size)
        return;
    m_modified = modified;
    m_size = size;
    emit saved();
}

} // namespace tessary
