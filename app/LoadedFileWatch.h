// Notices when the loaded collection's file is written again on disk: OBS
// Studio saves the collection it has open when it switches collections or
// quits, often by writing a new file and renaming it over the old one. One
// signal per save, however many steps the save takes; the file is never
// read or written here.
#pragma once

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

namespace tessary {

class LoadedFileWatch : public QObject
{
    Q_OBJECT
public:
    explicit LoadedFileWatch(QObject *parent = nullptr);

    // Watches path (a host path) from now on; empty watches nothing.
    void watch(const QString &path);

signals:
    void saved();

private:
    void onChanged();
    void settle();

    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    QString m_path;
    QDateTime m_modified; // as last seen
    qint64 m_size = -1;
};

} // namespace tessary
