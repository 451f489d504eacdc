#include "relink/MissingFileSearch.h"

#include "core/TextBridge.h"
#include "platform/TreeWalk.h"

#include <QHash>
#include <algorithm>
#include <string>
#include <unordered_map>

namespace tessary {

namespace {

bool isSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

// The path's parts, separators of both kinds and a drive colon splitting.
QStringList partsOf(QStringView path)
{
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= path.size(); ++i) {
        if (i == path.size() || isSeparator(path[i])) {
            if (i > start)
                parts << path.mid(start, i - start).toString();
            start = i + 1;
        }
    }
    return parts;
}

QString foldedIf(const QString &text, bool fold)
{
    return fold ? text.toCaseFolded() : text;
}

// Entries come from the walk as UTF-16; the missing names are looked up in
// the same form, so no entry is converted unless it might match.
using NameIndex = std::unordered_map<std::u16string, std::vector<int>>;

// A candidate and the file or folder it leads to.
struct Reached
{
    Candidate candidate;
    platform::PathTarget target;
};

// Whether what a path leads to can stand in for the missing item: a file
// row wants a regular file, a folder row a folder; a dangling link, a pipe
// or a device never stands in.
bool fits(ItemKind kind, platform::PathTarget::Kind target)
{
    using Kind = platform::PathTarget::Kind;
    switch (kind) {
    case ItemKind::File:
        return target == Kind::File;
    case ItemKind::Folder:
        return target == Kind::Folder;
    case ItemKind::Either:
        return target == Kind::File || target == Kind::Folder;
    }
    return false;
}

bool ranksBefore(const Candidate &x, const Candidate &y)
{
    if (x.exactCase != y.exactCase)
        return x.exactCase;
    if (x.agreeingFolders != y.agreeingFolders)
        return x.agreeingFolders > y.agreeingFolders;
    return x.path < y.path; // a stable order to show; never a decision
}

// One candidate per file or folder reached, under its best path: a tree
// named twice, nested roots or a linked folder must not make a tie.
QVector<Candidate> distinct(std::vector<Reached> reached)
{
    std::sort(reached.begin(), reached.end(), [](const Reached &a, const Reached &b) {
        return ranksBefore(a.candidate, b.candidate);
    });
    QVector<Candidate> candidates;
    std::vector<platform::PathTarget> kept;
    for (const Reached &r : reached) {
        const bool again =
            std::any_of(kept.begin(), kept.end(),
                        [&r](const platform::PathTarget &t) { return t.sameAs(r.target); }) ||
            std::any_of(candidates.begin(), candidates.end(),
                        [&r](const Candidate &c) { return c.path == r.candidate.path; });
        if (again)
            continue;
        candidates << r.candidate;
        kept.push_back(r.target);
    }
    return candidates;
}

} // namespace

QString missingName(const QString &path)
{
    const QStringList parts = partsOf(path);
    return parts.isEmpty() ? QString() : parts.constLast();
}

int agreeingFolders(const QString &missing, const QString &candidate, bool ignoreCase)
{
    const QStringList a = partsOf(missing);
    const QStringList b = partsOf(candidate);
    const Qt::CaseSensitivity cs = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    int agreeing = 0;
    // Skip the names themselves; compare the folders above them, nearest first.
    for (qsizetype i = a.size() - 2, j = b.size() - 2; i >= 0 && j >= 0; --i, --j) {
        if (QString::compare(a[i], b[j], cs) != 0)
            break;
        ++agreeing;
    }
    return agreeing;
}

Finding rankCandidates(QVector<Candidate> &candidates)
{
    if (candidates.isEmpty())
        return Finding::NotFound;
    std::sort(candidates.begin(), candidates.end(), ranksBefore);
    if (candidates.size() == 1)
        return Finding::Found;
    const Candidate &first = candidates[0];
    const Candidate &second = candidates[1];
    const bool tie =
        first.exactCase == second.exactCase && first.agreeingFolders == second.agreeingFolders;
    return tie ? Finding::Ambiguous : Finding::Found;
}

SearchOutcome searchMissing(const QVector<MissingItem> &missing, const QStringList &roots,
                            const SearchOptions &options)
{
    SearchOutcome outcome;
    outcome.results.resize(missing.size());
    NameIndex index;
    for (int i = 0; i < missing.size(); ++i) {
        outcome.results[i].missing = missing[i];
        const QString name = missingName(missing[i].path);
        if (!name.isEmpty())
            index[toU16(foldedIf(name, options.ignoreCase))].push_back(i);
    }

    std::vector<std::vector<Reached>> reached(size_t(missing.size()));
    SearchProgress progress;
    quint64 sinceReport = 0;
    std::u16string folded;
    const auto visit = [&](const platform::TreeEntry &entry) {
        if (options.cancel && options.cancel->load(std::memory_order_relaxed))
            return false;
        ++(entry.isFolder ? progress.folders : progress.files);
        if (options.progress && ++sinceReport >= 4096) {
            sinceReport = 0;
            options.progress(progress);
        }
        const std::u16string *key = &entry.name;
        if (options.ignoreCase) {
            folded = toU16(fromU16(entry.name).toCaseFolded());
            key = &folded;
        }
        const auto hit = index.find(*key);
        if (hit == index.end())
            return true;
        const QString name = fromU16(entry.name);
        const QString path = fromU16(entry.folder) + name;
        const platform::PathTarget target = platform::targetOf(entry.folder + entry.name);
        for (const int i : hit->second) {
            const MissingItem &item = missing[i];
            if (!fits(item.kind, target.kind))
                continue;
            Candidate candidate;
            candidate.path = path;
            candidate.exactCase = name == missingName(item.path);
            candidate.agreeingFolders = agreeingFolders(item.path, path, options.ignoreCase);
            reached[size_t(i)].push_back({candidate, target});
        }
        return true;
    };

    for (const QString &root : roots) {
        if (platform::targetOf(toU16(root)).kind != platform::PathTarget::Kind::Folder) {
            outcome.missingRoots << root;
            continue;
        }
        const platform::TreeWalkCounts counts = platform::walkTree(toU16(root), visit);
        outcome.folders += counts.folders;
        outcome.files += counts.files;
        outcome.unreadable += counts.unreadable;
        if (counts.cancelled) {
            outcome.cancelled = true;
            break;
        }
    }
    if (options.progress)
        options.progress({outcome.folders, outcome.files});

    for (int i = 0; i < outcome.results.size(); ++i) {
        SearchResult &result = outcome.results[i];
        result.candidates = distinct(std::move(reached[size_t(i)]));
        result.finding = rankCandidates(result.candidates);
    }
    return outcome;
}

} // namespace tessary
