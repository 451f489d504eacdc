#include "migration/WorkFolder.h"

#include "core/TextBridge.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace tessary {

namespace {

const QString kWorkPrefix = QStringLiteral(".tessary-");
const QStringList kPurposes{QStringLiteral("packing-"), QStringLiteral("unpacking-")};

bool isWorkFolderName(const QString &name)
{
    if (!name.startsWith(kWorkPrefix))
        return false;
    const QStringView rest = QStringView(name).mid(kWorkPrefix.size());
    return std::any_of(kPurposes.begin(), kPurposes.end(),
                       [&](const QString &purpose) { return rest.startsWith(purpose); });
}

} // namespace

WorkFolder::WorkFolder(const QString &parent, const QString &purpose, const QString &name)
{
    // A cleaner in another process may take a new folder before it is
    // claimed here; then another one is made.
    for (int attempt = 0; attempt < 10; ++attempt) {
        QTemporaryDir made(
            QDir(parent).filePath(kWorkPrefix + purpose + u'-' + name + QStringLiteral("-XXXXXX")));
        if (!made.isValid()) {
            m_error = made.errorString();
            return;
        }
        m_claim = platform::FolderClaim::tryClaim(toU16(made.path()));
        if (m_claim.held()) {
            made.setAutoRemove(false);
            m_path = made.path();
            m_error.clear();
            return;
        }
        m_error = QStringLiteral("the folder %1 could not be claimed").arg(made.path());
    }
}

WorkFolder::~WorkFolder()
{
    remove();
}

void WorkFolder::remove()
{
    if (m_path.isEmpty())
        return;
    // Done with it: a cleaner may take it from here too.
    m_claim.release();
    QDir(m_path).removeRecursively();
    m_path.clear();
}

platform::NoReplaceRename WorkFolder::takeName(const QString &finalPath)
{
    const platform::NoReplaceRename renamed =
        m_claim.renameFolder(toU16(m_path), toU16(QDir::toNativeSeparators(finalPath)));
    if (renamed == platform::NoReplaceRename::Renamed) {
        m_claim.release();
        m_path.clear();
    }
    return renamed;
}

int removeLeftoverWorkFolders(const QString &folder)
{
    int removed = 0;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink() || !isWorkFolderName(entry.fileName()))
            continue;
        // Claimed by a running attempt: the claim fails and the folder stays.
        platform::FolderClaim claim =
            platform::FolderClaim::tryClaim(toU16(entry.absoluteFilePath()));
        if (!claim.held())
            continue;
        // Its attempt ended without it; nothing takes it up again.
        claim.release();
        if (QDir(entry.absoluteFilePath()).removeRecursively())
            ++removed;
    }
    return removed;
}

} // namespace tessary
