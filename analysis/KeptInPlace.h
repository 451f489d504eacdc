// What stays where it is when a show moves: files of OBS Studio's own
// installation, text sources' files, and pages or scripts whose folder is
// too large or too personal to move with them. The decisions are pure
// functions of the path, so they are tested in both path styles; only
// measureFolder() looks at the disk.
#pragma once

#include "analysis/Catalogue.h"
#include "core/PathStyle.h"

#include <QString>
#include <QStringList>

namespace tessary {

// The reason as the list shows it.
QString keptReasonText(KeptReason reason);
// The reason as the migration log names it, inside "Kept where it is (...)".
QString keptReasonInLog(KeptReason reason);

// True for a file inside an installation of OBS Studio, which OBS updates
// with itself. Windows: a path through a folder "obs-studio" (the installer's
// and the portable folder) or "OBS Studio" (the Steam folder) followed by
// "data", wherever that folder lies (OBS can be installed on any drive), any
// case. POSIX: under /usr/share/obs/, /usr/local/share/obs/, the Flatpak's
// /app/share/obs/ or the Snap's /snap/obs-studio/, or inside an
// OBS.app/Contents/Resources/ folder (macOS, any case). extraRoots: further
// installation folders whose files count as OBS Studio's.
bool isInsideObsInstallation(const QString &path, PathStyle style,
                             const QStringList &extraRoots = {});

// True when folder is a drive root (or a network share's root) or one of
// personalFolders (the home folder and its standard folders): a folder a page
// or script may sit in but that never moves with it.
bool isRootOrPersonalFolder(const QString &folder, PathStyle style,
                            const QStringList &personalFolders);

// How much a folder may hold to move with a page or script.
struct FolderLimits
{
    quint64 files = 2000;
    quint64 bytes = quint64(2) << 30; // 2 GiB
};

// Counts files one by one and says when the limits are passed, so a walk of
// a large folder stops early.
class FolderTally
{
public:
    explicit FolderTally(FolderLimits limits) : m_limits(limits) {}
    // False once the files counted so far pass a limit.
    bool add(quint64 bytes)
    {
        ++m_files;
        m_bytes += bytes;
        return withinLimits();
    }
    bool withinLimits() const { return m_files <= m_limits.files && m_bytes <= m_limits.bytes; }

private:
    FolderLimits m_limits;
    quint64 m_files = 0;
    quint64 m_bytes = 0;
};

enum class FolderFit
{
    Fits,       // folder and its subfolders hold no more than the limits allow
    TooLarge,   // they hold more
    Unreadable, // the folder cannot be listed: the file can only move alone
};
// Counts folder and its subfolders, links not followed; stops at the first
// file past a limit.
FolderFit measureFolder(const QString &folder, FolderLimits limits);

// Everything the analysis needs to decide what stays where it is.
struct KeepRules
{
    QStringList personalFolders;  // home and its standard folders
    QStringList obsInstallations; // beside the usual places
    FolderLimits limits;

    // This host's home folders and extra installations.
    static KeepRules ofThisHost();
};

} // namespace tessary
