// A bundle folder as one .zip file, and back.
//
// Writing puts every plain file under the folder into the archive with its
// relative name in UTF-8 (media stored as they are, text deflated), into a
// temporary file beside the target that takes the target's name only when
// complete and only when that name is free.
//
// Extracting trusts nothing the archive says: every entry's name is checked
// before anything is written (no "..", no absolute name, no drive letter, no
// backslash), links are left out, the number of entries and the sizes they
// claim are bounded, and an entry that holds more than it claims ends the
// extraction. Everything goes into a new temporary folder beside the target
// folder, which takes the target's name only when the whole archive was
// read, and never over an existing folder.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <atomic>

namespace tessary {

struct ArchiveWriteOutcome
{
    QString failure;      // empty on success
    bool stopped = false; // ended by a stop request; no archive was left
    int files = 0;
    qint64 bytes = 0; // of the files put in

    bool ok() const { return failure.isEmpty(); }
};

// Writes every plain file under folder (subfolders included; links are left
// out) into the new file archiveFile. Fails when archiveFile exists. The
// archive grows in temporaryFolder (on the same disk; empty: beside
// archiveFile). stop, when given, is looked at between blocks: a stop ends
// the writing and removes the unfinished file.
ArchiveWriteOutcome writeBundleArchive(const QString &folder, const QString &archiveFile,
                                       const std::atomic<bool> *stop = nullptr,
                                       const QString &temporaryFolder = {});

struct ExtractionLimits
{
    int maxEntries = 50000;
    qint64 maxTotalBytes = qint64(1) << 40; // 1 TiB
};

struct ExtractOutcome
{
    QString failure;         // empty on success; nothing was left behind then
    bool unreadable = false; // the file is no .zip archive, or a damaged one
    QString folder;          // the folder that now holds the files
    QStringList leftOut;     // links, which are never extracted
    QStringList collections; // ".json" files directly in the folder, by name
    int files = 0;
    qint64 bytes = 0;

    bool ok() const { return failure.isEmpty(); }
};

// The names an archive holds, checked as extraction checks them, without
// writing anything; failure says why extraction would refuse the archive.
ExtractOutcome inspectBundleArchive(const QString &archiveFile,
                                    const ExtractionLimits &limits = {});

// Extracts archiveFile into the new folder targetFolder. When takeFreeName is
// set and targetFolder exists, "NAME (2)", "NAME (3)", ... is taken instead;
// otherwise an existing targetFolder fails.
ExtractOutcome extractBundleArchive(const QString &archiveFile, const QString &targetFolder,
                                    bool takeFreeName, const ExtractionLimits &limits = {});

// The reason a name inside an archive is refused, or empty when it is safe:
// relative, with "/" between its parts, none of them empty, "." or "..", and
// no backslash, colon or control character anywhere.
QString unsafeEntryName(const QString &name);

} // namespace tessary
