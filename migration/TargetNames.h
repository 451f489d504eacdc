// The names that one migration attempt gives its copies in the flat target
// folder. What is there already survives: a name is free for a source when
// no other source of the attempt has it and the target folder holds nothing
// under it, or already holds the same content (a file with the same bytes; a
// folder whose files of the source's names all have the same bytes).
// Otherwise the copy gets "name (2).ext", then "(3)" and so on. The same
// source named by several rows keeps its one target.
#pragma once

#include "core/PathStyle.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace tessary {

class TargetNames
{
public:
    // targetFolder: the disk form, ending with a separator.
    TargetNames(QString targetFolder, PathStyle style)
        : m_folder(std::move(targetFolder)), m_style(style)
    {}

    // Why the name itself was not taken.
    enum class Taken
    {
        No,
        ByAnotherItem, // another source of this attempt has it
        InTheFolder,   // the target folder holds something else under it
    };

    struct Choice
    {
        QString name; // in the target folder, numbered when needed
        Taken taken = Taken::No;
        bool ownSource = false; // name is the source itself: nothing can be copied
        // What the target folder holds with the same content already: the
        // file itself, or the names of the folder's files.
        bool sameFileThere = false;
        QSet<QString> sameFilesInFolder;
    };

    // name: the source's last part (never empty, "." or ".."); source: the
    // disk path of the file or folder being copied. treeFiles: for a folder
    // copied with its subfolders, its files relative to it; otherwise the
    // folder's plain files are what is compared.
    Choice claim(const QString &name, const QString &source, bool isFolder,
                 const QStringList *treeFiles = nullptr);

    // Paths in the target folder that held nothing when the attempt began.
    // Only the attempt's own claims put something there meanwhile, and those
    // are known, so such a name needs no look at the disk.
    void freeAtStart(QSet<QString> paths) { m_freeAtStart = std::move(paths); }

private:
    enum class OnDisk
    {
        Free,      // nothing there
        SameThere, // the same content (for a folder: no file that differs)
        Taken,
        OwnSource,
    };
    // sameFiles gets the names of a folder's files whose content is there.
    OnDisk lookAt(const QString &candidate, const QString &source, bool isFolder,
                  const QStringList *treeFiles, QSet<QString> &sameFiles) const;

    QString m_folder;
    PathStyle m_style;
    QHash<QString, QString> m_owner; // the name as compared -> its source
    QSet<QString> m_freeAtStart;
};

// The name a file or folder takes in the target folder: the last part of its
// path, after any trailing separators. Empty for a root.
QString nameInTarget(const QString &path, PathStyle style);

// True for a name that cannot stand in the target folder: empty, "." or "..".
bool leadsOutside(const QString &name);

} // namespace tessary
