// Finding missing files and folders again: one walk of each folder tree the
// user names, any depth, collecting every entry whose name equals a missing
// item's name, then ranking the candidates of each item.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <atomic>
#include <functional>

namespace tessary {

// What a missing item was: a playlist or slide show entry may have named a
// file or a folder, and a missing one no longer says which.
enum class ItemKind
{
    File,
    Folder,
    Either,
};

struct MissingItem
{
    QString path; // as the catalogue holds it (its Filename)
    ItemKind kind = ItemKind::File;
};

struct Candidate
{
    QString path;            // where it lies now, in the host's disk form
    int agreeingFolders = 0; // trailing parent folder names shared with the missing path
    bool exactCase = true;   // the name matches letter for letter
};

enum class Finding
{
    NotFound,
    Found,     // one candidate is best
    Ambiguous, // several are equally good: the user decides
};

struct SearchResult
{
    MissingItem missing;
    Finding finding = Finding::NotFound;
    QVector<Candidate> candidates; // best first
    // The best candidate when Found; empty otherwise.
    QString chosen() const
    {
        return finding == Finding::Found ? candidates.constFirst().path : QString();
    }
};

struct SearchProgress
{
    quint64 folders = 0;
    quint64 files = 0;
};

struct SearchOutcome
{
    QVector<SearchResult> results; // in the order of the missing items
    quint64 folders = 0;
    quint64 files = 0;
    quint64 unreadable = 0;   // folders skipped because they could not be listed
    QStringList missingRoots; // search folders that were not found, as given
    bool cancelled = false;
};

struct SearchOptions
{
    // Whether names match without regard to case (as the host's file system
    // does); a candidate of another case then ranks below exact ones.
    bool ignoreCase = false;
    // Called now and then from the searching thread.
    std::function<void(const SearchProgress &)> progress;
    // Set from any thread to end the search early.
    const std::atomic<bool> *cancel = nullptr;
};

// Searches roots (folders in the host's disk form) for the missing items;
// the candidates' paths are in the host's disk form too. A candidate is what
// the item was: a regular file, or a folder, links followed to a target that
// exists; a file reached by two paths is one candidate, under its best path.
SearchOutcome searchMissing(const QVector<MissingItem> &missing, const QStringList &roots,
                            const SearchOptions &options);

// The name of a missing item: its last part, with a trailing separator
// dropped. Both slashes and backslashes separate, since a collection may
// come from another system.
QString missingName(const QString &path);

// How many trailing parent folder names of candidate equal those of missing
// (D:/Stream/Overlays/Intro/logo.png and /x/Overlays/Intro/logo.png: 2).
int agreeingFolders(const QString &missing, const QString &candidate, bool ignoreCase);

// Orders candidates best first and tells whether one is best.
Finding rankCandidates(QVector<Candidate> &candidates);

} // namespace tessary
