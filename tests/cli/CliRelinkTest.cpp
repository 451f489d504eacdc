// Runs the built tessary-cli relink on a collection whose media moved: the
// files lie in another tree now, some names twice.
#include "CliProcess.h"
#include "support/ObsCollection.h"
#include "support/TestFiles.h"

#include <QDir>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tessary {
namespace {

using test::CliRun;

// Four media sources that point at D: paths, with their files laid out anew under new disk: logo,
// clip and slides each have one best match, the song has two. Build it before runCli, as the child
// reads Show.json from disk and saves into this same scenes folder.
struct MovedShow
{
    explicit MovedShow(const test::TempFolder &temp)
        : scenes(temp.makeFolder("config/obs-studio/basic/scenes")),
          logo(temp.write("new disk/Stream/Overlays/Intro/logo.png", "logo")),
          clip(temp.write("new disk/Stream/clips/intro.mp4", "clip")),
          slides(temp.makeFolder("new disk/Stream/slides"))
    {
        // The folders decide: Stream/Overlays/Intro agrees with the wanted path in three folders,
        // Old in none.
        temp.write("new disk/Old/logo.png", "an older logo"); // loses on its folders
        // The wanted folder is Music, which neither a nor b matches, so the name alone leaves a
        // tie.
        temp.write("new disk/a/song.mp3", "one song");        // two equally good songs
        temp.write("new disk/b/song.mp3", "another song");
        // Gone is an item of the scene without a source, so it has no path to look for; the run
        // with --first still expects exit code 0.
        const QJsonArray sources{
            test::scene("Main", {"Logo", "Clip", "Slides", "Song", "Gone"}),
            test::source("image_source", "Logo", {{"file", "D:/Stream/Overlays/Intro/logo.png"}}),
            test::source("ffmpeg_source", "Clip", {{"local_file", "D:/Stream/clips/intro.mp4"}}),
            test::source("slideshow", "Slides", {{"files", test::pathList({"D:/Stream/slides"})}}),
            test::source("ffmpeg_source", "Song", {{"local_file", "D:/Music/song.mp3"}}),
        };
        loadedBytes = test::obsFile(sources);
        loaded = temp.write("Show.json", loadedBytes);
    }

    // Reads the folder anew at each call and gives bare names, not paths, so callers put scenes in
    // front.
    QStringList saved() const
    {
        return QDir(scenes).entryList({QStringLiteral("Show (relinked *).json")}, QDir::Files);
    }

    QString scenes, logo, clip, slides, loaded;
    QByteArray loadedBytes;
};

TEST(CliRelink, FindsMovedMediaSavesARelinkedCollectionAndLeavesTiesOpen)
{
    test::TempFolder temp;
    ASSERT_TRUE(temp.isValid());
    const MovedShow show(temp);

    const CliRun run = test::runCli({"relink", "Show.json", "new disk"}, temp.path());
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString(); // the song is still open
    // Paths are shown in the disk form.
    const QString out = QString::fromUtf8(run.out);
    // Applied to the whole expected line, so that both paths in it change together; outside
    // Windows it changes nothing.
    const auto shown = [](const QString &path) { return QDir::toNativeSeparators(path); };
    EXPECT_TRUE(out.contains(shown("found: D:/Stream/Overlays/Intro/logo.png -> " + show.logo)))
        << out.toStdString();
    EXPECT_TRUE(out.contains(shown("found: D:/Stream/clips/intro.mp4 -> " + show.clip)));
    EXPECT_TRUE(out.contains(shown("found: D:/Stream/slides -> " + show.slides)));
    EXPECT_TRUE(out.contains(shown("several candidates: D:/Music/song.mp3 -> ")));
    ASSERT_EQ(show.saved().size(), 1);
    const QString relinked = show.scenes + u'/' + show.saved().constFirst();
    EXPECT_TRUE(out.contains("Saved the relinked collection as " + shown(relinked)));
    EXPECT_EQ(test::readAll(show.loaded), show.loadedBytes);

    // The saved collection finds everything it was given; the song stays missing.
    const CliRun report = test::runCli({"report", relinked}, temp.path());
    EXPECT_EQ(report.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(report.out).contains(shown(show.logo)));

    // --first takes the first of the tie; then nothing is missing.
    const CliRun first = test::runCli({"relink", "--first", "Show.json", "new disk"}, temp.path());
    EXPECT_EQ(first.exitCode, 0) << first.out.toStdString() << first.err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(first.out).contains("several candidates, the first taken: "));
    EXPECT_EQ(test::readAll(show.loaded), show.loadedBytes);
}

#ifndef _WIN32 // symbolic links and named pipes as POSIX has them
// A link to nothing or a pipe named like a missing file is never offered,
// not even where its folders agree better than a real file's.
TEST(CliRelink, TakesOnlyRealFiles)
{
    test::TempFolder temp;
    ASSERT_TRUE(temp.isValid());
    const MovedShow show(temp);
    const QString song = temp.write("real/song.mp3", "song");
    temp.makeFolder("other/Music");
    temp.makeFolder("other/Stream/clips");
    // The target is relative and does not exist, so the link dangles. Asserting the result keeps a
    // failed setup from passing as a refused link.
    ASSERT_EQ(::symlink("nowhere.mp3", QFile::encodeName(temp.filePath("other/Music/song.mp3"))),
              0);
    // Opening a pipe for reading waits for a writer, and there is none here: a program that tried
    // would run into runCli's 30 second limit, which gives exit code -1 and empty output.
    ASSERT_EQ(::mkfifo(QFile::encodeName(temp.filePath("other/Stream/clips/intro.mp4")), 0600), 0);

    // new disk is not searched here, so the clip's only namesake is the pipe. As --first settles
    // ties, a wrongly accepted link could end up in the saved collection.
    const CliRun run =
        test::runCli({"relink", "--first", "Show.json", "other", "real"}, temp.path());
    const QString out = QString::fromUtf8(run.out);
    // The line break pins the end of the path, and "found" instead of "several candidates" shows
    // that the link was not counted.
    EXPECT_TRUE(out.contains("found: D:/Music/song.mp3 -> " + song + u'\n')) << out.toStdString();
    EXPECT_TRUE(out.contains("not found: D:/Stream/clips/intro.mp4\n")) << out.toStdString();
    ASSERT_EQ(show.saved().size(), 1);
    const QByteArray saved = test::readAll(show.scenes + u'/' + show.saved().constFirst());
    EXPECT_TRUE(saved.contains(song.toUtf8()));
    EXPECT_FALSE(saved.contains("other/"));
}
#endif

TEST(CliRelink, NothingFoundSavesNothingAndAnUnreadableFileFails)
{
    test::TempFolder temp;
    ASSERT_TRUE(temp.isValid());
    const MovedShow show(temp);
    temp.makeFolder("empty");

    // One usable folder beside a missing one: the missing one gets a message, but the run goes on
    // and ends with 1, for media still open, not with 2.
    const CliRun none =
        test::runCli({"relink", "Show.json", "empty", "no such folder"}, temp.path());
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.out.contains(
        QDir::toNativeSeparators("not found: D:/Stream/clips/intro.mp4").toUtf8()));
    EXPECT_TRUE(none.out.contains("Nothing found; no collection saved"));
    EXPECT_EQ(QString::fromUtf8(none.err),
              "tessary-cli: the search folder " +
                  QDir::toNativeSeparators(temp.filePath("no such folder")) + " was not found\n");
    EXPECT_TRUE(show.saved().isEmpty());

    temp.write("notes.json", "just text");
    // Code 2 means that the command could not be carried out: here the file is no collection,
    // below the search folder is left out.
    EXPECT_EQ(test::runCli({"relink", "notes.json", "empty"}, temp.path()).exitCode, 2);
    EXPECT_EQ(test::runCli({"relink", "Show.json"}, temp.path()).exitCode, 2);
}

} // namespace
} // namespace tessary
