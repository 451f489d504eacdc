/*
 * Decides from the text of a path whether a file belongs to an OBS Studio installation and whether
 * a folder is a root or a personal one, and measures on disk whether a folder fits given limits.
 * Root, personal and extra-installation checks compare paths through comparable(), so both sides
 * must pass through it. The built-in POSIX places are matched against the path as given.
 * ofThisHost() collects the folder lists that these checks take as arguments.
 */
#include "analysis/KeptInPlace.h"

#include "core/TextBridge.h"
#include "platform/Environment.h"
#include "platform/TreeWalk.h"

#include <QFileInfo>

namespace tessary {

namespace {

// The path as compared: Windows with backslashes and folded case; both
// without separators at the end.
QString comparable(QString path, PathStyle style)
{
    if (style == PathStyle::Windows) {
        path.replace(u'/', u'\\');
        path = path.toCaseFolded();
    }
    const QChar separator = style == PathStyle::Windows ? u'\\' : u'/';
    // Every trailing separator goes, so "/" becomes empty and "C:\" becomes "c:"; isRoot() relies
    // on both forms.
    while (path.endsWith(separator))
        path.chop(1);
    return path;
}

bool isUnder(const QString &path, const QString &root, PathStyle style)
{
    // An empty root, or "/", compares as empty and is refused; otherwise the lone separator would
    // match every absolute POSIX path. The separator added below ends the match at a folder
    // boundary: root "/opt/obs" covers "/opt/obs/a.png" but not "/opt/obs2/a.png".
    const QString folder = comparable(root, style);
    if (folder.isEmpty())
        return false;
    const QChar separator = style == PathStyle::Windows ? u'\\' : u'/';
    return comparable(path, style).startsWith(folder + separator);
}

bool isInsideWindowsInstallation(const QString &path)
{
    const QStringList parts = comparable(path, PathStyle::Windows).split(u'\\');
    // Something must follow "data": "D:\OBS Studio\data\x.png" splits into four parts and matches
    // at i = 1, while a path ending in "data" does not match.
    for (qsizetype i = 0; i + 2 < parts.size(); ++i) {
        if ((parts[i] == u"obs-studio" || parts[i] == u"obs studio") && parts[i + 1] == u"data")
            return true;
    }
    return false;
}

bool isInsidePosixInstallation(const QString &path)
{
    for (const QLatin1String root :
         {QLatin1String("/usr/share/obs/"), QLatin1String("/usr/local/share/obs/"),
          QLatin1String("/app/share/obs/"), QLatin1String("/snap/obs-studio/")}) {
        if (path.startsWith(root))
            return true;
    }
    return path.contains(QLatin1String("/OBS.app/Contents/Resources/"), Qt::CaseInsensitive);
}

bool isRoot(const QString &folder, PathStyle style)
{
    // Expects a folder already passed through comparable().
    if (folder.isEmpty())
        return true; // "/", or "\" on the current drive
    if (style == PathStyle::Posix)
        return false;
    if (folder.size() == 2 && folder[1] == u':')
        return true;
    // \\server\share
    if (folder.startsWith(QLatin1String("\\\\")))
        return folder.mid(2).split(u'\\', Qt::SkipEmptyParts).size() <= 2;
    return false;
}

} // namespace

QString keptReasonText(KeptReason reason)
{
    // Without a default case, a compiler's switch warning can point out a KeptReason added without
    // a text.
    switch (reason) {
    case KeptReason::None:
        break;
    case KeptReason::PartOfObs:
        return QStringLiteral("part of OBS Studio");
    case KeptReason::WrittenByAnotherProgram:
        return QStringLiteral("written by another program - kept where it is");
    case KeptReason::FolderTooLarge:
        return QStringLiteral("kept where it is: its folder is too large to move with it");
    }
    return {};
}

QString keptReasonInLog(KeptReason reason)
{
    switch (reason) {
    case KeptReason::None:
        break;
    case KeptReason::PartOfObs:
        return QStringLiteral("part of OBS Studio");
    case KeptReason::WrittenByAnotherProgram:
        return QStringLiteral("written by another program");
    case KeptReason::FolderTooLarge:
        return QStringLiteral("its folder is too large to move with it");
    }
    return {};
}

bool isInsideObsInstallation(const QString &path, PathStyle style, const QStringList &extraRoots)
{
    for (const QString &root : extraRoots) {
        if (isUnder(path, root, style))
            return true;
    }
    return style == PathStyle::Windows ? isInsideWindowsInstallation(path)
                                       : isInsidePosixInstallation(path);
}

bool isRootOrPersonalFolder(const QString &folder, PathStyle style,
                            const QStringList &personalFolders)
{
    const QString compared = comparable(folder, style);
    if (isRoot(compared, style))
        return true;
    for (const QString &personal : personalFolders) {
        if (compared == comparable(personal, style))
            return true;
    }
    return false;
}

FolderFit measureFolder(const QString &folder, FolderLimits limits)
{
    FolderTally tally(limits);
    const platform::TreeWalkCounts counts =
        platform::walkTree(toU16(folder), [&tally](const platform::TreeEntry &entry) {
            if (entry.isFolder)
                return true;
            // A link counts as one file of 0 bytes, so its target's size never uses up the limit.
            const QFileInfo info(fromU16(entry.folder + entry.name));
            return tally.add(info.isSymLink() ? 0 : quint64(info.size()));
        });
    // Tested first, as a tally past its limits settles the answer. An empty tally is within them,
    // so the folder count must tell an unreadable folder from one without files.
    if (!tally.withinLimits())
        return FolderFit::TooLarge;
    return counts.folders == 0 ? FolderFit::Unreadable : FolderFit::Fits;
}

KeepRules KeepRules::ofThisHost()
{
    // The limits keep the defaults of FolderLimits; only the folder lists depend on the host.
    KeepRules rules;
    for (const std::u16string &folder : platform::personalFolders())
        rules.personalFolders << fromU16(folder);
    for (const std::u16string &folder : platform::extraObsInstallationFolders())
        rules.obsInstallations << fromU16(folder);
    return rules;
}

} // namespace tessary
