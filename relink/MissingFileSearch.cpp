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
    const auto better = [](const Candidate &x, const Candidate &y) {
        if (x.exactCase != y.exactCase)
            return x.exactCase;
        if (x.agreeingFolders != y.agreeingFolders)
            return x.agreeingFolders > y.agreeingFolders;
        return x.path < y.path; // a stable order to show; never a decision
    };
    std::sort(candidates.begin(), candidates.end(), better);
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
        for (const int i : hit->second) {
            const MissingItem &item = missing[i];
            if (item.kind != ItemKind::Either && (item.kind == ItemKind::Folder) != entry.isFolder)
                continue;
            Candidate candidate;
            candidate.path = path;
            candidate.exactCase = name == missingName(item.path);
            candidate.agreeingFolders = agreeingFolders(item.path, path, options.ignoreCase);
            outcome.results[i].candidates << candidate;
        }
        return true;
    };

    for (const QString &root : roots) {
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

    for (SearchResult &result : outcome.results) {
        // A tree named twice, or nested roots, must not count a file twice.
        std::sort(result.candidates.begin(), result.candidates.end(),
                  [](const Candidate &a, const Candidate &b) { return a.path < b.path; });
        result.candidates.erase(
            std::unique(result.candidates.begin(), result.candidates.end(),
                        [](const Candidate &a, const Candidate &b) { return a.path == b.path; }),
            result.candidates.end());
        result.finding = rankCandidates(result.candidates);
    }
    return outcome;
}

} // namespace tessary
