/*
 * Settles under which name a file or folder is copied, trying numbered candidates until one fits.
 * claim() puts two questions to a candidate: whether an earlier claim owns it, then, through
 * lookAt(), what the disk holds there. Granted names are kept in m_owner, so calls on one object
 * build on each other and the first source to ask gets the plain name. nameInTarget() yields the
 * last part of a path, and leadsOutside() detects results that claim() must not be given.
 */
#include "migration/TargetNames.h"

#include "core/PathParts.h"
#include "core/TextBridge.h"
#include "platform/FileSystem.h"

namespace tessary {

TargetNames::Choice TargetNames::claim(const QString &name, const QString &source, bool isFolder,
                                       const QStringList *treeFiles)
{
    Choice choice;
    // Only a return ends the loop. If another source owns "a.png" and "a (2).png" on disk differs,
    // the result is "a (3).png" with ByAnotherItem, as the first reason is kept.
    for (int number = 1;; ++number) {
        const QString candidate = numberedName(name, number, isFolder, m_style);
        // Windows compares file names without regard to case.
        const QString key = m_style == PathStyle::Windows ? candidate.toCaseFolded() : candidate;
        const auto owner = m_owner.constFind(key);
        if (owner != m_owner.constEnd()) {
            // Equal strings spare the disk query; sameFile() catches one file spelled two ways. A
            // repeated claim leaves ownSource and the same-content fields at their defaults.
            if (*owner == source || platform::sameFile(toU16(*owner), toU16(source))) {
                choice.name = candidate;
                return choice;
            }
            if (choice.taken == Taken::No)
                choice.taken = Taken::ByAnotherItem;
            continue;
        }
        // Fresh for each candidate, so names gathered in a folder that turns out Taken don't reach
        // the next one.
        QSet<QString> sameFiles;
        const OnDisk there = lookAt(m_folder + candidate, source, isFolder, treeFiles, sameFiles);
        if (there == OnDisk::Taken) {
            if (choice.taken == Taken::No)
                choice.taken = Taken::InTheFolder;
            continue;
        }
        m_owner.insert(key, source);
        choice.name = candidate;
        choice.ownSource = there == OnDisk::OwnSource;
        choice.sameFileThere = !isFolder && there == OnDisk::SameThere;
        choice.sameFilesInFolder = std::move(sameFiles);
        return choice;
    }
}

TargetNames::OnDisk TargetNames::lookAt(const QString &candidate, const QString &source,
                                        bool isFolder, const QStringList *treeFiles,
                                        QSet<QString> &sameFiles) const
{
    // Claims don't shrink this set, so the answer holds only because claim() has looked in m_owner
    // first.
    if (m_freeAtStart.contains(candidate))
        return OnDisk::Free;
    const platform::PathKind kind = platform::pathKind(toU16(candidate));
    if (kind == platform::PathKind::Missing)
        return OnDisk::Free;
    if (kind != (isFolder ? platform::PathKind::Folder : platform::PathKind::File))
        return OnDisk::Taken;
    if (!isFolder) {
        switch (platform::compareFiles(toU16(source), toU16(candidate))) {
        case platform::Likeness::SameFile:
            return OnDisk::OwnSource;
        case platform::Likeness::SameContent:
            return OnDisk::SameThere;
        case platform::Likeness::Different:
            break;
        }
        return OnDisk::Taken;
    }
    if (platform::sameFile(toU16(source), toU16(candidate)))
        return OnDisk::OwnSource;
    // A folder is used again only when no file of the copy would meet
    // different bytes there.
    const QString sourceFolder = withTrailingSeparator(source, m_style);
    const QString targetFolder = withTrailingSeparator(candidate, m_style);
    QStringList files;
    if (treeFiles) {
        files = *treeFiles;
    } else {
        for (const std::u16string &file : platform::listPlainFiles(toU16(sourceFolder)).names)
            files << fromU16(file);
    }
    // Only the source's names are compared. With a and b in the source, and an equal a plus an
    // unrelated c in the target, the folder counts as SameThere and sameFiles holds just a.
    for (const QString &name : files) {
        const std::u16string there = toU16(targetFolder + name);
        const platform::PathKind fileKind = platform::pathKind(there);
        if (fileKind == platform::PathKind::Missing)
            continue;
        if (fileKind != platform::PathKind::File ||
            platform::compareFiles(toU16(sourceFolder + name), there) !=
                platform::Likeness::SameContent)
            return OnDisk::Taken;
        sameFiles.insert(name);
    }
    return OnDisk::SameThere;
}

QString nameInTarget(const QString &path, PathStyle style)
{
    QStringView rest(path);
    const auto endsWithSeparator = [&] {
        return rest.endsWith(u'/') || (style == PathStyle::Windows && rest.endsWith(u'\\'));
    };
    // "D:/clips//" is cut to "D:/clips" and gives "clips", while "/" is cut to nothing. A
    // backslash is cut only in the Windows style.
    while (!rest.isEmpty() && endsWithSeparator())
        rest.chop(1);
    return lastPart(rest, style);
}

bool leadsOutside(const QString &name)
{
    return name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..");
}

} // namespace tessary
