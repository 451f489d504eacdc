// The hidden folder a bundle is packed in, or an archive extracted into,
// beside its final place. It is claimed while it is used (see
// platform::FolderClaim) and named so that the next attempt in the same
// folder recognises and removes what a killed attempt left, never a folder
// that a running attempt still uses.
#pragma once

#include "platform/FileSystem.h"

#include <QString>

namespace tessary {

class WorkFolder
{
public:
    // A new folder ".tessary-<purpose>-<name>-XXXXXX" in parent.
    WorkFolder(const QString &parent, const QString &purpose, const QString &name);
    ~WorkFolder();
    WorkFolder(const WorkFolder &) = delete;
    WorkFolder &operator=(const WorkFolder &) = delete;

    bool isValid() const { return !m_path.isEmpty(); }
    QString errorString() const { return m_error; }
    QString path() const { return m_path; }

    // Removes the folder with whatever it holds.
    void remove();
    // Gives the folder its final name, never over anything; from then on it
    // is an ordinary folder, left alone.
    platform::NoReplaceRename takeName(const QString &finalPath);

private:
    QString m_path;
    QString m_error;
    platform::FolderClaim m_claim;
};

// Removes the work folders of killed attempts directly in folder: only
// folders of that form that no running attempt claims. Gives how many.
int removeLeftoverWorkFolders(const QString &folder);

} // namespace tessary
