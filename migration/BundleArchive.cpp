/*
 * Packs a folder into a .zip file and unpacks such a file into a new folder, using libarchive for
 * the format. Both directions build the result under a temporary name and give it the final name
 * only when complete, without replacing anything. Unpacking reads the archive twice: the first
 * pass checks every header and records the entries, the second writes the data and must meet the
 * same entries in the same order. Errors come back as text in the outcome, and a failed run
 * removes what it had made.
 */
#include "migration/BundleArchive.h"

#include "migration/WorkFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <archive.h>
#include <archive_entry.h>
#include <memory>
#include <optional>
#include <vector>

#ifndef _WIN32
#include <clocale>
#include <locale.h>
#endif

namespace tessary {

namespace {

// One mebibyte, used both as libarchive's block size and as the size of the copy buffers.
constexpr qint64 kChunk = qint64(1) << 20;

// Names in the archive are UTF-8. libarchive converts them through the
// thread's character set, which in the "C" locale cannot hold them; while
// an archive is open the thread uses a UTF-8 one.
class Utf8Names
{
public:
    // Takes the first of these locales the system knows; newlocale gives null for the others.
    // uselocale changes the calling thread only, so other threads keep theirs. If none is known,
    // the thread's locale stays as it was.
    Utf8Names()
    {
#ifndef _WIN32
        for (const char *name : {"C.UTF-8", "en_US.UTF-8", "UTF-8"}) {
            m_locale = ::newlocale(LC_CTYPE_MASK, name, locale_t(nullptr));
            if (m_locale)
                break;
        }
        if (m_locale)
            m_previous = ::uselocale(m_locale);
#endif
    }
    // The previous locale must be back in use before this one is freed, since a locale still in
    // use must not be freed.
    ~Utf8Names()
    {
#ifndef _WIN32
        if (m_locale) {
            ::uselocale(m_previous);
            ::freelocale(m_locale);
        }
#endif
    }
    // A copy would free the same locale twice.
    Utf8Names(const Utf8Names &) = delete;
    Utf8Names &operator=(const Utf8Names &) = delete;

private:
#ifndef _WIN32
    locale_t m_locale = locale_t(nullptr);
    locale_t m_previous = locale_t(nullptr);
#endif
};

struct ArchiveWriteFree
{
    void operator()(archive *a) const { archive_write_free(a); }
};
struct ArchiveReadFree
{
    void operator()(archive *a) const { archive_read_free(a); }
};
struct EntryFree
{
    void operator()(archive_entry *e) const { archive_entry_free(e); }
};
using WriteHandle = std::unique_ptr<archive, ArchiveWriteFree>;
using ReadHandle = std::unique_ptr<archive, ArchiveReadFree>;
using EntryHandle = std::unique_ptr<archive_entry, EntryFree>;

// libarchive may have no text for an error, and the null pointer must not reach QString as a
// message. The text belongs to the handle, so it is read before the handle is freed.
QString errorOf(archive *a)
{
    const char *text = archive_error_string(a);
    return text ? QString::fromLocal8Bit(text) : QStringLiteral("unknown error");
}

// libarchive calls this for each block, with the file pointer given to archive_write_open2. A
// short write is reported as -1, which makes the libarchive call in progress fail, and so ends the
// whole write.
la_ssize_t writeToFile(archive *, void *file, const void *buffer, size_t length)
{
    const qint64 written =
        static_cast<QFile *>(file)->write(static_cast<const char *>(buffer), qint64(length));
    return written == qint64(length) ? la_ssize_t(written) : -1;
}

// Media are stored as they are (they are compressed already); the collection
// and the instructions are text and shrink.
bool deflates(const QString &name)
{
    // Only the end of the name decides: "Show.JSON" is deflated, "clip.mp4" is stored.
    return name.endsWith(QLatin1String(".json"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive);
}

// A hard link has no file type of its own, so the link targets are asked for as well as the type.
// Both passes use this same test; if they differed, the second would lose step with the recorded
// entries.
bool isLink(archive_entry *entry)
{
    return archive_entry_hardlink(entry) || archive_entry_symlink(entry) ||
           archive_entry_filetype(entry) == AE_IFLNK;
}

// When libarchive cannot give the name as UTF-8, the raw bytes are read as UTF-8 instead. Bytes
// that are not valid become replacement characters, which unsafeEntryName refuses. An empty result
// means there was no name at all.
QString entryName(archive_entry *entry)
{
    if (const char *utf8 = archive_entry_pathname_utf8(entry))
        return QString::fromUtf8(utf8);
    if (const char *raw = archive_entry_pathname(entry))
        return QString::fromUtf8(raw);
    return {};
}

ReadHandle openForReading(const QString &archiveFile, QString &failure)
{
    ReadHandle a(archive_read_new());
    // The seekable reader works from the directory at the end of the zip, so sizes are known from
    // there before any data is read.
    archive_read_support_format_zip_seekable(a.get());
    // A name without the UTF-8 flag is in code page 437, as the zip format
    // defines it (what Windows' own zip folders write); a flagged one stays
    // UTF-8.
    archive_read_set_format_option(a.get(), "zip", "hdrcharset", "CP437");
#ifdef _WIN32
    const int opened = archive_read_open_filename_w(
        a.get(), reinterpret_cast<const wchar_t *>(archiveFile.utf16()), size_t(kChunk));
#else
    const int opened = archive_read_open_filename(
        a.get(), QFile::encodeName(archiveFile).constData(), size_t(kChunk));
#endif
    if (opened != ARCHIVE_OK) {
        failure = QStringLiteral("%1 cannot be read as a .zip file: %2")
                      .arg(archiveFile, errorOf(a.get()));
        return nullptr;
    }
    return a;
}

// One entry as the first pass found it.
struct Entry
{
    // Kept without the closing slash of a folder, in the form the second pass compares.
    QString name;
    bool folder = false;
    // Stays 0 for a folder; for a file it is the size the header claims, which the second pass
    // holds the data to.
    qint64 size = 0;
};

// The first pass: every header, no data. Refuses the whole archive at the
// first entry that extraction would refuse.
ExtractOutcome readHeaders(const QString &archiveFile, const ExtractionLimits &limits,
                           std::vector<Entry> *entries)
{
    // The counts and names gathered here are what both callers hand back. entries may be null when
    // only those are wanted.
    ExtractOutcome outcome;
    ReadHandle a = openForReading(archiveFile, outcome.failure);
    if (!a) {
        outcome.unreadable = true;
        return outcome;
    }
    archive_entry *entry = nullptr;
    int count = 0;
    for (;;) {
        const int r = archive_read_next_header(a.get(), &entry);
        if (r == ARCHIVE_EOF)
            break;
        // ARCHIVE_WARN still delivers a usable entry; only results below it mean the header could
        // not be read.
        if (r < ARCHIVE_WARN) {
            outcome.failure =
                QStringLiteral("%1 is damaged: %2").arg(archiveFile, errorOf(a.get()));
            outcome.unreadable = true;
            return outcome;
        }
        // Links and folders count too. With a limit of 3, the fourth header refuses the archive.
        if (++count > limits.maxEntries) {
            outcome.failure = QStringLiteral("%1 holds more than %2 entries; it is not unpacked")
                                  .arg(archiveFile)
                                  .arg(limits.maxEntries);
            return outcome;
        }
        QString name = entryName(entry);
        if (name.isEmpty() && r == ARCHIVE_WARN) {
            // libarchive could not convert the bytes from the encoding the
            // entry declares (a UTF-8 flag on bytes that are no UTF-8).
            outcome.failure = QStringLiteral("%1 is not unpacked: the name of entry %2 is not "
                                             "valid in the encoding the archive declares for it "
                                             "(%3)")
                                  .arg(archiveFile)
                                  .arg(count)
                                  .arg(errorOf(a.get()));
            return outcome;
        }
        // A link does not refuse the archive: it is skipped in both passes, and its name goes into
        // leftOut so that the caller can tell. It is never recorded in entries.
        if (isLink(entry)) {
            outcome.leftOut << name;
            continue;
        }
        const auto type = archive_entry_filetype(entry);
        const bool folder = type == AE_IFDIR;
        // "media/" would otherwise split into "media" and an empty part, and unsafeEntryName would
        // refuse every such folder.
        if (folder && name.endsWith(u'/'))
            name.chop(1);
        if (const QString unsafe = unsafeEntryName(name); !unsafe.isEmpty()) {
            outcome.failure = QStringLiteral("%1 is not unpacked: the entry \"%2\" %3")
                                  .arg(archiveFile, name, unsafe);
            return outcome;
        }
        // What is left here is neither link, folder nor regular file, a device or a pipe for
        // instance.
        if (!folder && type != AE_IFREG) {
            outcome.failure =
                QStringLiteral("%1 is not unpacked: the entry \"%2\" is no plain file or folder")
                    .arg(archiveFile, name);
            return outcome;
        }
        qint64 size = 0;
        if (!folder) {
            if (!archive_entry_size_is_set(entry) || archive_entry_size(entry) < 0) {
                outcome.failure =
                    QStringLiteral("%1 is not unpacked: the entry \"%2\" does not say its size")
                        .arg(archiveFile, name);
                return outcome;
            }
            size = archive_entry_size(entry);
            // Written as a subtraction because adding a huge claimed size to the total could
            // overflow. The total never passes the limit, so with a limit of 100 and 70 bytes
            // counted, 30 more pass and 31 are refused.
            if (size > limits.maxTotalBytes - outcome.bytes) {
                outcome.failure =
                    QStringLiteral("%1 is not unpacked: its files would take more than %2 bytes")
                        .arg(archiveFile)
                        .arg(limits.maxTotalBytes);
                return outcome;
            }
            outcome.bytes += size;
            ++outcome.files;
        }
        // Only a .json file at the top level is a collection: "Show.json" counts,
        // "media/data.json" does not.
        if (!folder && !name.contains(u'/') &&
            name.endsWith(QLatin1String(".json"), Qt::CaseInsensitive))
            outcome.collections << name;
        if (entries)
            entries->push_back({name, folder, size});
    }
    return outcome;
}

// For "Show" the first attempt gives "Show" and the second "Show (2)"; there is no "(1)".
QString freeFolderName(const QString &wanted, int attempt)
{
    return attempt == 1 ? wanted : QStringLiteral("%1 (%2)").arg(wanted).arg(attempt);
}

} // namespace

// Returns an empty string for a name that may be used, else a phrase that completes the sentence
// "the entry ... ". It expects a folder's closing slash to be gone already. The rules are the same
// on every platform, so an archive is not accepted on one and refused on another.
QString unsafeEntryName(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("has no name");
    if (name.startsWith(u'/'))
        return QStringLiteral("is an absolute name");
    for (const QChar c : name) {
        if (c == u'\\')
            return QStringLiteral("holds a backslash");
        if (c == u':')
            return QStringLiteral("holds a colon (a drive letter or a stream)");
        // Invalid bytes have turned into this character by now. A name that really contains it is
        // refused as well.
        if (c == QChar::ReplacementCharacter)
            return QStringLiteral("is not valid in the encoding its archive names (its bytes "
                                  "are no UTF-8)");
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QStringLiteral("holds a character that is no part of a file name");
    }
    // "a//b" and "a/./b" have an empty part. "a/../b" is refused although it would stay inside,
    // while "a..b" is an ordinary name.
    for (const QString &part : name.split(u'/')) {
        if (part.isEmpty() || part == QLatin1String("."))
            return QStringLiteral("has an empty part");
        if (part == QLatin1String(".."))
            return QStringLiteral("leads outside its folder");
    }
    return {};
}

ArchiveWriteOutcome writeBundleArchive(const QString &folder, const QString &archiveFile,
                                       const std::atomic<bool> *stop,
                                       const QString &temporaryFolder)
{
    ArchiveWriteOutcome outcome;
    // exists() follows links and is false for one whose target is gone, hence the second test.
    if (QFileInfo::exists(archiveFile) || QFileInfo(archiveFile).isSymLink()) {
        outcome.failure = QStringLiteral("%1 already exists; it is left as it is").arg(archiveFile);
        return outcome;
    }
    // Sorted names: the same folder always gives the same archive.
    QStringList names;
    const QDir root(folder);
    // Hidden files are packed, symbolic links are not. Only files are listed, so an empty folder
    // leaves no trace in the archive.
    QDirIterator walk(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                      QDirIterator::Subdirectories);
    while (walk.hasNext())
        names << root.relativeFilePath(walk.next());
    names.sort();

    const QFileInfo target(archiveFile);
    // By default the temporary file lies beside the target, so the rename at the end stays on one
    // volume. The names were listed before it was created, so it cannot be packed into itself even
    // when it lies inside the folder. It deletes itself on every early return below.
    QTemporaryFile temporary((temporaryFolder.isEmpty() ? target.absolutePath() : temporaryFolder) +
                             QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!temporary.open()) {
        outcome.failure =
            QStringLiteral("%1 cannot be written: %2").arg(archiveFile, temporary.errorString());
        return outcome;
    }

    const Utf8Names utf8;
    // Declared after the temporary file and the locale, and so destroyed before them: freeing an
    // archive that is still open closes it, which can still write to the file.
    WriteHandle a(archive_write_new());
    archive_write_set_format_zip(a.get());
    archive_write_set_format_option(a.get(), "zip", "hdrcharset", "UTF-8");
    archive_write_set_bytes_per_block(a.get(), int(kChunk));
    // Without this the last block would be padded to the full block size.
    archive_write_set_bytes_in_last_block(a.get(), 1);
    // Builds the message while the archive handle still exists, then returns a copy of the outcome
    // for the caller to pass on.
    const auto fail = [&](const QString &why) {
        outcome.failure = QStringLiteral("%1 cannot be written: %2").arg(archiveFile, why);
        return outcome;
    };
    // No close callback is given, so libarchive leaves the file open; it is still needed for the
    // flush and the rename.
    if (archive_write_open2(a.get(), &temporary, nullptr, writeToFile, nullptr, nullptr) !=
        ARCHIVE_OK)
        return fail(errorOf(a.get()));

    // Asked before each file, before each block and once more before the archive takes its name,
    // so a stop takes effect within about one block. A null stop pointer means the run cannot be
    // stopped.
    const auto stopped = [&] {
        if (!stop || !stop->load())
            return false;
        outcome.stopped = true;
        outcome.failure = QStringLiteral("%1 was not written: stopped on request").arg(archiveFile);
        return true;
    };
    std::vector<char> buffer(size_t(kChunk), '\0');
    for (const QString &name : names) {
        if (stopped())
            return outcome;
        QFile in(root.filePath(name));
        if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return fail(QStringLiteral("%1: %2").arg(in.fileName(), in.errorString()));
        // The compression applies to entries whose header is written afterwards, so it has to be
        // chosen before archive_write_header.
        if (deflates(name))
            archive_write_zip_set_compression_deflate(a.get());
        else
            archive_write_zip_set_compression_store(a.get());
        EntryHandle entry(archive_entry_new());
        archive_entry_set_pathname_utf8(entry.get(), name.toUtf8().constData());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        // Fixed permissions, whatever the source file has, keep the archive independent of them.
        archive_entry_set_perm(entry.get(), 0644);
        // The zip writer takes no more data than the size stated here. A file that grows while it
        // is read makes archive_write_data return less than it was given, and the write fails.
        archive_entry_set_size(entry.get(), in.size());
        archive_entry_set_mtime(entry.get(), QFileInfo(in).lastModified().toSecsSinceEpoch(), 0);
        if (archive_write_header(a.get(), entry.get()) != ARCHIVE_OK)
            return fail(errorOf(a.get()));
        for (;;) {
            if (stopped())
                return outcome;
            const qint64 got = in.read(buffer.data(), kChunk);
            if (got < 0)
                return fail(QStringLiteral("%1: %2").arg(in.fileName(), in.errorString()));
            if (got == 0)
                break;
            if (archive_write_data(a.get(), buffer.data(), size_t(got)) != got)
                return fail(errorOf(a.get()));
            // Counts the bytes read from the files, not the size of the finished archive.
            outcome.bytes += got;
        }
        ++outcome.files;
    }
    // Closing writes the zip's directory, without which the file is incomplete, so its result
    // matters as much as that of any data write.
    if (archive_write_close(a.get()) != ARCHIVE_OK)
        return fail(errorOf(a.get()));
    if (stopped())
        return outcome;
    // The last bytes may still sit in Qt's buffer; a full disk must show up here, before the file
    // gets its final name.
    if (!temporary.flush())
        return fail(temporary.errorString());
    // A temporary file is its owner's alone; the archive is an ordinary file.
    temporary.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                             QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // The finished archive takes its name only while that name is free. The
    // temporary file's own rename, since on Windows its handle stays open
    // after close() and blocks any other rename.
    if (!temporary.rename(archiveFile)) {
        outcome.failure = QStringLiteral("%1 cannot be written: the name is taken or the folder "
                                         "refuses it")
                              .arg(archiveFile);
        return outcome;
    }
    // The object now stands for the finished archive and would otherwise delete it when it goes
    // out of scope.
    temporary.setAutoRemove(false);
    return outcome;
}

// Applies the same checks as extraction, but reads no file data and writes nothing to disk.
ExtractOutcome inspectBundleArchive(const QString &archiveFile, const ExtractionLimits &limits)
{
    const Utf8Names utf8;
    ExtractOutcome outcome = readHeaders(archiveFile, limits, nullptr);
    outcome.collections.sort();
    return outcome;
}

ExtractOutcome extractBundleArchive(const QString &archiveFile, const QString &targetFolder,
                                    bool takeFreeName, const ExtractionLimits &limits)
{
    const Utf8Names utf8;
    std::vector<Entry> entries;
    // Nothing has been created yet, so a refusal here needs no cleaning up.
    ExtractOutcome outcome = readHeaders(archiveFile, limits, &entries);
    if (!outcome.ok())
        return outcome;
    const QFileInfo target(targetFolder);
    const QString parent = target.absolutePath();
    // The folders made for the target's parent go again when nothing comes
    // of it; the first of them that did not exist before:
    QString madeFrom;
    // Climbs until a folder exists. For the parent "/a/b/c" with only "/a" present, madeFrom ends
    // as "/a/b"; it stays empty when the parent is already there.
    for (QFileInfo up(parent); !up.exists() && !up.isRoot(); up = QFileInfo(up.absolutePath()))
        madeFrom = up.absoluteFilePath();
    // Everything goes into a folder of its own first; it is removed, with
    // whatever it holds, unless it takes the target's name at the end.
    std::optional<WorkFolder> work;
    // The one way out after a failure. The work folder goes first, because rmdir removes only
    // empty folders. Then the loop climbs from the parent: in the example it removes "/a/b/c" and
    // "/a/b", and stops at "/a", which does not start with madeFrom. A folder that has gained
    // other content makes rmdir fail and stays.
    const auto failed = [&](const QString &why, bool unreadable = false) {
        outcome.failure = why;
        outcome.unreadable = unreadable;
        outcome.folder.clear();
        if (work)
            work->remove();
        if (!madeFrom.isEmpty()) {
            QDir dir;
            for (QString empty = parent; empty.startsWith(madeFrom) && dir.rmdir(empty);
                 empty = QFileInfo(empty).absolutePath()) {
            }
        }
        return outcome;
    };

    // A file still open cannot be removed on Windows: it is closed first.
    const auto abandon = [&](QFile &open, const QString &why, bool unreadable = false) {
        open.close();
        return failed(why, unreadable);
    };

    // Spares the unpacking when the name is plainly taken; the rename at the end decides for good.
    if (!takeFreeName && (target.exists() || target.isSymLink()))
        return failed(QStringLiteral("%1 already exists; the archive is unpacked only into a "
                                     "new folder")
                          .arg(QDir::toNativeSeparators(targetFolder)));
    if (!QDir().mkpath(parent))
        return failed(QStringLiteral("%1 cannot be created").arg(QDir::toNativeSeparators(parent)));
    // Asked only after mkpath, since a path that does not exist has no volume to report. A
    // negative number of free bytes means unknown and skips the check.
    const QStorageInfo disk(parent);
    if (disk.isValid() && disk.bytesAvailable() >= 0 && outcome.bytes > disk.bytesAvailable())
        return failed(QStringLiteral("%1 is not unpacked: its files need %2 bytes, %3 has %4 free")
                          .arg(archiveFile)
                          .arg(outcome.bytes)
                          .arg(QDir::toNativeSeparators(parent))
                          .arg(disk.bytesAvailable()));

    // What killed extractions left here goes first.
    removeLeftoverWorkFolders(parent);
    // Made inside the target's parent so that the final rename stays on the same volume.
    work.emplace(parent, QStringLiteral("unpacking"), target.fileName());
    if (!work->isValid())
        return failed(QStringLiteral("%1 cannot be written: %2")
                          .arg(QDir::toNativeSeparators(parent), work->errorString()));
    const QDir into(work->path());

    QString failure;
    // The reader moves only forward, so the second pass opens the archive anew.
    ReadHandle a = openForReading(archiveFile, failure);
    if (!a)
        return failed(failure, true);
    std::vector<char> buffer(size_t(kChunk), '\0');
    size_t next = 0;
    archive_entry *entry = nullptr;
    for (;;) {
        const int r = archive_read_next_header(a.get(), &entry);
        if (r == ARCHIVE_EOF)
            break;
        if (r < ARCHIVE_WARN)
            return failed(QStringLiteral("%1 is damaged: %2").arg(archiveFile, errorOf(a.get())),
                          true);
        if (isLink(entry))
            continue;
        // The second pass must meet the entries the first one checked.
        if (next >= entries.size())
            return failed(QStringLiteral("%1 changed while it was unpacked").arg(archiveFile));
        const Entry &expected = entries[next++];
        QString name = entryName(entry);
        if (expected.folder && name.endsWith(u'/'))
            name.chop(1);
        // Equality with the recorded name carries the checks of unsafeEntryName over to this pass;
        // the paths below rely on that.
        if (name != expected.name)
            return failed(QStringLiteral("%1 changed while it was unpacked").arg(archiveFile));
        const QString path = into.filePath(name);
        if (expected.folder) {
            // mkpath also succeeds for a folder that is already there, made earlier for a file
            // inside it or by a repeated entry.
            if (!into.mkpath(name))
                return failed(QStringLiteral("%1 is not unpacked: the folder \"%2\" cannot be "
                                             "created")
                                  .arg(archiveFile, name));
            continue;
        }
        const qsizetype slash = name.lastIndexOf(u'/');
        // An archive need not list its folders: "media/a/b.png" may come with no entry for
        // "media/a". A name at the top level has no slash and skips this.
        if (slash > 0 && !into.mkpath(name.left(slash)))
            return failed(QStringLiteral("%1 is not unpacked: the folder of \"%2\" cannot be "
                                         "created")
                              .arg(archiveFile, name));
        QFile out(path);
        // NewOnly makes a second entry of the same name fail instead of overwriting the first,
        // also where the file system takes "A.txt" and "a.txt" for one name.
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            return failed(QStringLiteral("%1 is not unpacked: \"%2\" cannot be written (%3)")
                              .arg(archiveFile, name, out.errorString()));
        qint64 written = 0;
        for (;;) {
            const la_ssize_t got = archive_read_data(a.get(), buffer.data(), buffer.size());
            if (got < 0)
                return abandon(out,
                               QStringLiteral("%1 is damaged: %2 (in \"%3\")")
                                   .arg(archiveFile, errorOf(a.get()), name),
                               true);
            if (got == 0)
                break;
            written += got;
            // Tested before the block is written, so no file grows past the size that the total
            // limit and the free space were checked against.
            if (written > expected.size)
                return abandon(out,
                               QStringLiteral("%1 is not unpacked: the entry \"%2\" holds more "
                                              "than the %3 bytes it claims")
                                   .arg(archiveFile, name)
                                   .arg(expected.size));
            if (out.write(buffer.data(), got) != got)
                return abandon(out,
                               QStringLiteral("%1 is not unpacked: \"%2\" cannot be written (%3)")
                                   .arg(archiveFile, name, out.errorString()));
        }
        if (written != expected.size)
            return abandon(out,
                           QStringLiteral("%1 is damaged: the entry \"%2\" holds %3 of the %4 "
                                          "bytes it claims")
                               .arg(archiveFile, name)
                               .arg(written)
                               .arg(expected.size),
                           true);
        // close() returns no result, so a failed write has to be caught here.
        if (!out.flush())
            return abandon(out, QStringLiteral("%1 is not unpacked: \"%2\" cannot be written (%3)")
                                    .arg(archiveFile, name, out.errorString()));
        out.close();
    }
    // Catches an archive that now ends earlier than in the first pass.
    if (next != entries.size())
        return failed(QStringLiteral("%1 changed while it was unpacked").arg(archiveFile));

    // The complete folder takes the target's name, or the next free one, and
    // never replaces anything. It is an ordinary folder from then on.
    QFile::setPermissions(work->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::ExeOther);
    // With takeFreeName, "Show" and "Show (2)" being taken leads to "Show (3)", up to 1000
    // attempts. Without it the first taken name ends the loop.
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        const QString candidate = freeFolderName(target.absoluteFilePath(), attempt);
        if (QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink()) {
            if (!takeFreeName)
                break;
            continue;
        }
        // Another program can take the name between the test above and this call. The rename does
        // not replace it, and with takeFreeName the next number is tried; an outright failure ends
        // the loop, as another number would not help.
        const platform::NoReplaceRename renamed = work->takeName(candidate);
        if (renamed == platform::NoReplaceRename::Renamed) {
            outcome.folder = candidate;
            outcome.collections.sort();
            return outcome;
        }
        if (!takeFreeName || renamed == platform::NoReplaceRename::Failed)
            break;
    }
    return failed(QStringLiteral("%1 cannot be created; nothing was unpacked")
                      .arg(QDir::toNativeSeparators(targetFolder)));
}

} // namespace tessary
