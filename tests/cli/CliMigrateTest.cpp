// Runs the built tessary-cli migrate on a small collection with real media
// files in a temporary folder, then looks at what it copied and saved.
#include "CliProcess.h"
#include "analysis/CollectionAnalysis.h"
#include "support/ObsCollection.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace tessary {
namespace {

using test::CliRun;

QStringList collectionsIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.json")}, QDir::Files);
}

// Two pictures and a slide show folder of two more, next to the collection
// that names them.
struct ShowFiles
{
    explicit ShowFiles(const test::TempFolder &temp)
        : logo(temp.write("media/logo.png", "the show's logo")),
          intro(temp.write("media/intro.png", "the intro picture")),
          slides(temp.makeFolder("media/slides"))
    {
        temp.write("media/slides/one.png", "slide one");
        temp.write("media/slides/two.png", "slide two");
    }

    QByteArray collection(const QString &missing = {}) const
    {
        QJsonArray sources{
            test::scene("Main", {"Logo", "Intro", "Slides"}),
            test::source("image_source", "Logo", {{"file", logo}}),
            test::source("image_source", "Intro", {{"file", intro}}),
            test::source("slideshow", "Slides", {{"files", test::pathList({slides})}}),
        };
        if (!missing.isEmpty())
            sources.append(test::source("image_source", "Gone", {{"file", missing}}));
        return test::obsFile(sources);
    }

    QString logo, intro, slides;
};

TEST(CliMigrate, CopiesTheMediaAndSavesACollectionThatPointsOnlyIntoTheTargetFolder)
{
    test::TempFolder temp;
    ASSERT_TRUE(temp.isValid());
    const ShowFiles media(temp);
    const QByteArray loaded = media.collection();
    const QString loadedPath = temp.write("show.json", loaded);
    const QString scenes = temp.makeFolder("config/obs-studio/basic/scenes");
    ASSERT_EQ(scenes, test::sceneFolderIn(temp.path()));
    // Someone else's file under the logo's name, and a copy of the intro
    // from an earlier run.
    const QString strangerLogo = temp.write("target/logo.png", "another show's logo");
    const QString earlierIntro = temp.write("target/intro.png", "the intro picture");
    // The program sees the folder through its working folder, which the
    // system gives without symbolic links.
    const QString target = QFileInfo(temp.filePath("target")).canonicalFilePath() + u'/';

    // Relative paths, as a user types them: the program makes them absolute.
    const CliRun run = test::runCli({"migrate", "show.json", "target"}, temp.path());
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_EQ(run.err, QByteArray());
    EXPECT_TRUE(run.out.endsWith("   Migration completed\n")) << run.out.toStdString();

    const QStringList saved = collectionsIn(scenes);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_TRUE(saved[0].startsWith("show (migrated ")) << saved[0].toStdString();
    const QString newFile = scenes + u'/' + saved[0];
    EXPECT_TRUE(run.out.contains(
        ("   Now saving JSON object to " + QDir::toNativeSeparators(newFile) + '\n').toUtf8()));

    EXPECT_EQ(test::readAll(loadedPath), loaded);
    EXPECT_EQ(test::readAll(strangerLogo).toStdString(), "another show's logo");
    EXPECT_EQ(test::readAll(earlierIntro).toStdString(), "the intro picture");

    const CliRun report = test::runCli({"report", newFile}, temp.path());
    EXPECT_EQ(report.exitCode, 0) << report.out.toStdString();

    // Each item of the new collection lies directly in the target folder and
    // holds what the old one held.
    const OpenedCollection migrated = openCollection(newFile);
    ASSERT_TRUE(migrated.analysis.ok());
    const Catalogue &catalogue = migrated.analysis.catalogue;
    EXPECT_TRUE(catalogue.CollectionName.startsWith("Show (migrated "));
    ASSERT_EQ(catalogue.SourceCount(), 3);
    const QHash<QString, QString> oldPaths{
        {"Logo", media.logo}, {"Intro", media.intro}, {"Slides", media.slides}};
    for (int row = 1; row <= catalogue.SourceCount(); ++row) {
        const TSource &item = catalogue.SourceList[row];
        SCOPED_TRACE(item.Name.toStdString());
        EXPECT_EQ(QFileInfo(item.Filename).absolutePath() + u'/', target);
        const QString before = oldPaths.value(item.Name);
        if (item.IsDirectory) {
            for (const char *slide : {"/one.png", "/two.png"})
                EXPECT_EQ(test::readAll(item.Filename + slide), test::readAll(before + slide));
        } else {
            EXPECT_EQ(test::readAll(item.Filename), test::readAll(before));
        }
    }
    // An equal file already there is used as it is.
    EXPECT_EQ(catalogue.SourceList[2].Filename,
              QDir::toNativeSeparators(QFileInfo(earlierIntro).canonicalFilePath()));
}

TEST(CliMigrate, SavesNothingWhenItRefusesOrCannotReadTheCollection)
{
    test::TempFolder temp;
    const ShowFiles media(temp);
    const struct
    {
        const char *what;
        QString file;
        bool sceneFolderExists;
        int exitCode;
        QByteArray outputHas; // on standard output, or else standard error
        bool targetCreated;
    } cases[] = {
        {"missing media file", temp.write("gone.json", media.collection(temp.filePath("x.png"))),
         true, 1, "   OBS Scene contains invalid links - migration not started\n", false},
        // Refused before the first copy: nothing is copied for a collection
        // that could not be saved.
        {"no scene collection folder", temp.write("show.json", media.collection()), false, 1,
         "   The new scene collection cannot be saved in ", true},
        {"not JSON", temp.write("notes.json", "just some notes"), true, 2,
         "Not an OBS scene collection: the file is not valid JSON", false},
        {"missing collection file", temp.filePath("absent.json"), true, 2,
         "Cannot read the file: ", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString sandbox = temp.makeFolder(QStringLiteral("run %1").arg(c.what));
        if (c.sceneFolderExists)
            QDir().mkpath(test::sceneFolderIn(sandbox));
        const QString target = sandbox + QStringLiteral("/target");
        const QByteArray before = test::readAll(c.file);

        const CliRun run = test::runCli({"migrate", c.file, target}, sandbox);
        EXPECT_EQ(run.exitCode, c.exitCode);
        if (c.exitCode == 2) {
            EXPECT_EQ(run.out, QByteArray());
            EXPECT_TRUE(run.err.startsWith(c.outputHas)) << run.err.toStdString();
        } else {
            EXPECT_TRUE(run.out.contains(c.outputHas)) << run.out.toStdString();
            EXPECT_FALSE(run.err.isEmpty());
        }
        EXPECT_EQ(collectionsIn(test::sceneFolderIn(sandbox)), QStringList());
        EXPECT_EQ(QFileInfo::exists(target), c.targetCreated);
        EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        EXPECT_EQ(test::readAll(c.file), before);
    }
}

#ifdef __linux__
TEST(CliMigrate, SavesInTheCollectionFolderTheLoadedFileCameFrom)
{
    test::TempFolder temp;
    const ShowFiles media(temp);
    const QString usual = temp.makeFolder("config/obs-studio/basic/scenes");
    // runCli's HOME is home/ in the sandbox.
    const QString flatpak =
        temp.makeFolder("home/.var/app/com.obsproject.Studio/config/obs-studio/basic/scenes");
    const QString loaded =
        temp.write("home/.var/app/com.obsproject.Studio/config/obs-studio/basic/scenes/Show.json",
                   media.collection());

    const CliRun run = test::runCli({"migrate", loaded, "target"}, temp.path());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(collectionsIn(flatpak).size(), 2);
    EXPECT_TRUE(collectionsIn(usual).isEmpty());
}
#endif

} // namespace
} // namespace tessary
