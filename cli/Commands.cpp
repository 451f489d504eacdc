/*
 * Runs one parsed command line and turns it into a CommandResult: an exit status, text for the
 * standard streams and, where a new collection was saved, its path. runCommand picks the function
 * for the action. Commands that read a collection file go through openInto, which either fills a
 * LoadedCollection or returns the failure to hand back. Progress, reports and logs go to the sink
 * while a command runs, whereas usage and error texts are gathered in the result. The search for
 * missing items works on a catalogue, not on a file, so that the live relink can share it.
 */
#include "cli/Commands.h"

#include "analysis/CollectionAnalysis.h"
#include "analysis/LoadedCollection.h"
#include "analysis/StatusLine.h"
#include "cli/LiveCommands.h"
#include "cli/TerminalText.h"
#include "core/HostPaths.h"
#include "core/PathParts.h"
#include "core/TextBridge.h"
#include "flows/MigrationFlow.h"
#include "flows/RelinkFlow.h"
#include "flows/UnpackFlow.h"
#include "migration/MigrationCommand.h"
#include "migration/MigrationLog.h"
#include "migration/MigrationQuestions.h"
#include "migration/Unpacking.h"
#include "platform/Clock.h"
#include "platform/Environment.h"
#include "platform/TreeWalk.h"
#include "relink/Relinking.h"
#include "report/AnalysisReport.h"

#include <QDir>
#include <QFileInfo>

namespace tessary::cli {

namespace {

// A path from the command line in the host's native absolute form, as the
// open dialog would give it.
QString nativeAbsolute(const QString &path)
{
    // A relative path is resolved against the working directory. The file need not exist, and
    // symbolic links stay as they are.
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// Hands each line on made visible and ended with "\n", in one text that is
// used again for every line: a report or a log has thousands.
class LineOut
{
public:
    explicit LineOut(const OutputSink &out) : m_out(out) {}

    void operator()(const QString &line)
    {
        m_line.resize(0);
        // The line break is added after this call, so that it stays a real break while control
        // characters inside the line are made visible.
        m_line += visibleControls(line);
        m_line += u'\n';
        // The sink sees the reused buffer, so it must copy the text if it needs it after
        // returning; the next line overwrites it.
        m_out(m_line);
    }

private:
    // Only a reference is held: the sink has to outlive this object, as the commands' own
    // parameter does.
    const OutputSink &m_out;
    QString m_line;
};

// Precondition: the analysis failed. The result has status 2, the window's status line as its
// error text and no saved file.
CommandResult unusableCollection(const OpenedCollection &opened)
{
    CommandResult result;
    result.exitStatus = Failure;
    result.standardError = statusLineFor(opened.analysis).text + QLatin1Char('\n');
    return result;
}

// Opens the file as the window's open command does, into loaded; the
// failure to print when it cannot be analysed.
std::optional<CommandResult> openInto(LoadedCollection &loaded, const QString &file)
{
    const OpenedCollection opened = openCollection(nativeAbsolute(file), hostPathStyle());
    // The sense is reversed from a usual success value: a held result means stop and return it, an
    // empty optional means loaded is ready for use.
    if (!opened.analysis.ok())
        return unusableCollection(opened);
    // A new analysis is announced before its outcome is taken; runRelink keeps the same order when
    // it replaces the text.
    loaded.beginAnalysis();
    loaded.take(opened);
    return std::nullopt;
}

} // namespace

// Prints through the sink from inside WriteReport, so standardOutput stays empty. The exit status
// comes from the catalogue's error count: 0 errors give 0, any other count gives 1.
CommandResult runReport(const QString &file, const OutputSink &out)
{
    // The report names the file by its full path, as the open dialog gives it.
    LoadedCollection loaded;
    if (std::optional<CommandResult> unusable = openInto(loaded, file))
        return *unusable;
    const Catalogue &catalogue = loaded.catalogue();
    LineOut lines(out);
    WriteReport(catalogue, loaded.path(), loaded.text().form(), hostPathStyle(),
                [&lines](const QString &line) { lines(line); });
    CommandResult result;
    result.exitStatus = catalogue.ErrorCount() == 0 ? AllItemsPresent : ItemsMissing;
    return result;
}

namespace {

// The window's migration without a window, both confirmations answered yes;
// pack: into a bundle folder that can be moved to another computer.
CommandResult migrateOrPack(const QString &file, const QString &targetFolder, bool pack,
                            const OutputSink &out, platform::StopRequests *stops)
{
    LoadedCollection loaded;
    if (std::optional<CommandResult> unusable = openInto(loaded, file))
        return *unusable;

    // The clock, the line writer and the log are declared before the command that works with them,
    // so they are destroyed after it.
    const platform::SystemClock clock;
    LineOut lines(out);
    TimestampedLog log(clock, fromU16(platform::regionalTimeSeparator()),
                       [&lines](const QString &line) { lines(line); });
    // The ending matters only when packing: with pack set, "show.zip" gives PackIntoFile and
    // "show" gives Pack, while a plain migration into "show.zip" is still Migrate.
    const MigrationKind kind = !pack                           ? MigrationKind::Migrate
                               : isBundleArchive(targetFolder) ? MigrationKind::PackIntoFile
                                                               : MigrationKind::Pack;
    MigrationCommand command(
        migrationInputsFor(loaded, HostPaths::ofThisHost(), kind, nativeAbsolute(targetFolder)),
        log, clock);
    // Stands in for the window's dialogs: the target folder is settled here, so the run never
    // waits for a person.
    FixedAnswers answers(nativeAbsolute(targetFolder));
    // Set before the run starts, so that a stop request can reach the command while it copies.
    // Callers without stop handling pass null.
    if (stops)
        stops->setHandler([&command] { command.requestStop(); });
    const MigrationOutcome outcome = command.run(answers);
    // The handler refers to the local command, so it has to be removed before this function
    // returns; a later request would otherwise call into a destroyed object.
    if (stops)
        stops->setHandler({});

    CommandResult result;
    if (outcome.saved) {
        result.exitStatus = Migrated;
        result.savedFile = outcome.newFilePath;
    } else {
        result.exitStatus = NotMigrated;
        // The reason itself has already gone out with the log lines, so the error text only points
        // there.
        result.standardError =
            QStringLiteral("tessary-cli: %1 not completed, no new scene "
                           "collection saved; the log says why\n")
                .arg(pack ? QStringLiteral("packing") : QStringLiteral("migration"));
    }
    return result;
}

} // namespace

CommandResult runMigrate(const QString &file, const QString &targetFolder, const OutputSink &out,
                         platform::StopRequests *stops)
{
    return migrateOrPack(file, targetFolder, false, out, stops);
}

// The bundle name may also be a .zip file; migrateOrPack decides that from its ending.
CommandResult runPack(const QString &file, const QString &bundleFolder, const OutputSink &out,
                      platform::StopRequests *stops)
{
    return migrateOrPack(file, bundleFolder, true, out, stops);
}

// Unpacks along one of two ways, from a .zip file or from a collection already lying in its bundle
// folder. Both fill the same outcome, so the log, the error texts and the exit status are worked
// out once for both.
CommandResult runUnpack(const QString &file, const QString &mediaFolder, const OutputSink &out)
{
    const QString path = nativeAbsolute(file);
    CommandResult result;
    const HostPaths paths = HostPaths::ofThisHost();
    const platform::SystemClock clock;
    MovedUnpackOutcome moved;
    if (isBundleArchive(path)) {
        // An empty media folder is passed on as empty, because that is how unpackArchive is asked
        // for a new folder beside the file.
        moved = unpackArchive(path, mediaFolder.isEmpty() ? QString() : nativeAbsolute(mediaFolder),
                              paths, clock);
        // Returns before the log is printed. An unreadable archive gives status 2, a refused one
        // status 1.
        if (!moved.failure.isEmpty()) {
            // Refused or unreadable: nothing was unpacked and nothing saved.
            result.exitStatus = moved.unreadable ? Failure : ItemsMissing;
            result.standardError = QStringLiteral("tessary-cli: ") + moved.failure + u'\n';
            return result;
        }
    } else {
        if (!mediaFolder.isEmpty()) {
            // The exit status keeps its default, Failure, the same as for any command line that is
            // not understood.
            result.standardError = QStringLiteral("tessary-cli: a media folder is only given for "
                                                  "a .zip file\n");
            return result;
        }
        LoadedCollection loaded;
        if (std::optional<CommandResult> unusable = openInto(loaded, path))
            return *unusable;
        moved = unpackLoaded(loaded, paths, clock);
    }
    // Printed before the outcome is tested, so that a failed unpacking still shows its log.
    out(visibleLines(unpackLog(moved, hostPathStyle())));
    const UnpackOutcome &unpacked = moved.unpacked;
    // The status is still the default here, so this failure ends with 2.
    if (!unpacked.ok()) {
        result.standardError = unpacked.failure + QLatin1Char('\n');
        return result;
    }
    // From here on the collection was readable, so the early returns below report 1 and not 2.
    result.exitStatus = ItemsMissing;
    if (unpacked.resolved.isEmpty())
        return result;
    if (!unpacked.saved) {
        result.standardError = QStringLiteral("tessary-cli: the unpacked collection could not be "
                                              "saved as %1: %2\n")
                                   .arg(unpacked.newFilePath, unpacked.saveError);
        return result;
    }
    result.savedFile = unpacked.newFilePath;
    // A collection with gaps is still saved. With 3 items missing, this line is printed, savedFile
    // is set and the status is 1; with 0 the line is left out and the status is 0.
    if (unpacked.missingAfter > 0)
        out(QStringLiteral("%1 media files or folders are still missing; tessary-cli report "
                           "shows which\n")
                .arg(unpacked.missingAfter));
    result.exitStatus = unpacked.missingAfter == 0 ? AllItemsPresent : ItemsMissing;
    return result;
}

namespace {

// One line per searched item: found, several candidates (the first taken or
// not) or not found; unreadable folders go to standard error.
void describeSearch(const SearchOutcome &found, const RelinkChoices &choices, const OutputSink &out,
                    CommandResult &result)
{
    for (const SearchResult &item : found.results) {
        const QString missing = visibleControls(item.missing.path);
        if (item.finding == Finding::NotFound) {
            out(QStringLiteral("not found: ") + missing + u'\n');
            continue;
        }
        // Found and tied items both need at least one candidate, since the first is read without a
        // test in the Found case.
        QStringList candidates;
        for (const Candidate &candidate : item.candidates)
            candidates << visibleControls(candidate.path);
        // Both texts go into one arg call, so a "%2" inside a path is printed as it is and not
        // taken for a placeholder. The choices are looked up by the raw path, not by the printable
        // one.
        if (item.finding == Finding::Found)
            out(QStringLiteral("found: %1 -> %2\n").arg(missing, candidates.constFirst()));
        else if (choices.contains(item.missing.path))
            out(QStringLiteral("several candidates, the first taken: %1 -> %2\n")
                    .arg(missing, candidates.join(QStringLiteral(" | "))));
        else
            out(QStringLiteral("several candidates: %1 -> %2\n")
                    .arg(missing, candidates.join(QStringLiteral(" | "))));
    }
    // Messages are appended, as missing and unreadable folders can both occur in one search.
    for (const QString &folder : found.missingRoots)
        result.standardError +=
            QStringLiteral("tessary-cli: the search folder %1 was not found\n").arg(folder);
    // A count of 1 gives "1 folder could not be read and was skipped", 3 gives "3 folders could
    // not be read and were skipped".
    if (found.unreadable > 0)
        result.standardError +=
            QStringLiteral("tessary-cli: %1 could not be read and %2 "
                           "skipped\n")
                .arg(found.unreadable == 1 ? QStringLiteral("1 folder")
                                           : QStringLiteral("%1 folders").arg(found.unreadable),
                     found.unreadable == 1 ? QStringLiteral("was") : QStringLiteral("were"));
}

} // namespace

// Appends only to the result's error text; the exit status and the saved file are left to the
// caller.
RelinkChoices searchForMissing(const Catalogue &catalogue, const CommandLine &commandLine,
                               const OutputSink &out, CommandResult &result)
{
    QStringList roots;
    for (const QString &folder : commandLine.searchFolders)
        roots << nativeAbsolute(folder);
    SearchOptions options;
    // File names are compared as this host's file system does it.
    options.ignoreCase = platform::namesIgnoreCase();
    const SearchOutcome found = searchMissing(missingItemsOf(catalogue), roots, options);
    // Chosen before the search is described, because the printed line for a tie depends on whether
    // a choice was made for it.
    const RelinkChoices choices = choicesOf(found, commandLine.takeFirstOfTies);
    describeSearch(found, choices, out, result);
    return choices;
}

CommandResult runRelink(const CommandLine &commandLine, const OutputSink &out)
{
    LoadedCollection loaded;
    if (std::optional<CommandResult> unusable = openInto(loaded, commandLine.file))
        return *unusable;
    const Catalogue &catalogue = loaded.catalogue();
    CommandResult result;
    if (catalogue.ErrorCount() == 0) {
        out(QStringLiteral("Nothing is missing; no collection saved\n"));
        result.exitStatus = AllItemsPresent;
        return result;
    }

    const RelinkChoices choices = searchForMissing(catalogue, commandLine, out, result);
    // Without a choice the text would not change, so no copy of it is saved.
    if (choices.isEmpty()) {
        out(QStringLiteral("Nothing found; no collection saved\n"));
        result.exitStatus = ItemsMissing;
        return result;
    }
    // As the window does: the relinked text is analysed as the loaded file,
    // then saved beside the user's collections.
    const RelinkedText relinked = relinkLoaded(loaded, choices, hostPathStyle());
    // The relinked text had to be made first, since it is built from the collection that loaded
    // gives up here.
    loaded.beginAnalysis();
    loaded.take(analyseHeldText(loaded.path(), relinked.JSONfile, hostPathStyle()), true);
    // Saves what loaded holds now, so it must follow the take above.
    const SavedCollection saved =
        saveRelinked(loaded, HostPaths::ofThisHost(), platform::SystemClock());
    if (!saved.saved) {
        result.standardError += QStringLiteral("tessary-cli: the relinked collection could not "
                                               "be saved as %1: %2\n")
                                    .arg(saved.path, saved.error);
        result.exitStatus = ItemsMissing;
        return result;
    }
    out(QStringLiteral("Saved the relinked collection as ") + visibleControls(saved.path) + u'\n');
    result.savedFile = saved.path;
    // The catalogue is asked for again: loaded now holds the analysis of the relinked text, so
    // this counts what the search could not mend.
    const int stillMissing = loaded.catalogue().ErrorCount();
    result.exitStatus = stillMissing == 0 ? AllItemsPresent : ItemsMissing;
    return result;
}

CommandResult runCommand(const CommandLine &commandLine, const OutputSink &out,
                         platform::StopRequests *stops)
{
    // There is no default label, so a compiler can warn when a new action has no case. Only
    // migrating and packing receive the stop requests.
    switch (commandLine.action) {
    case CommandLine::Action::Report:
        return runReport(commandLine.file, out);
    case CommandLine::Action::Migrate:
        return runMigrate(commandLine.file, commandLine.targetFolder, out, stops);
    case CommandLine::Action::Relink:
        return runRelink(commandLine, out);
    case CommandLine::Action::Pack:
        return runPack(commandLine.file, commandLine.targetFolder, out, stops);
    case CommandLine::Action::Unpack:
        return runUnpack(commandLine.file, commandLine.targetFolder, out);
    case CommandLine::Action::LiveStatus:
    case CommandLine::Action::LiveCheck:
    case CommandLine::Action::LiveRelink:
        return runLive(commandLine, out);
    case CommandLine::Action::Help:
        return {AllItemsPresent, usageText(), {}, {}};
    case CommandLine::Action::UsageError:
        break;
    }
    // Reached by a usage error, which is also the action of a default CommandLine. The problem
    // comes first, then a blank line and the usage.
    return {Failure,
            {},
            QStringLiteral("tessary-cli: ") + commandLine.problem + QLatin1String("\n\n") +
                usageText(),
            {}};
}

} // namespace tessary::cli
