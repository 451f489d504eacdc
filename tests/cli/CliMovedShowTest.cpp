// A show moved with tessary-cli migrate and pack works as before: a page
// finds every file it links from its new place, a script finds its folder,
// OBS Studio's own script and a text source's file keep their paths, and a
// picture already in the target folder is used where it is.
#include "CliProcess.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace tessary {
namespace {

using test::CliRun;

// runCli with OBS Studio installed, as far as the program knows, in obsData.
CliRun runWithObsIn(const QStringList &arguments, const QString &sandbox, const QString &obsData)
{
    // The program takes the folder from this environment variable, so the result does not depend
    // on whether OBS Studio is installed on the machine that runs the test.
    return test::runCli(arguments, sandbox, {{QStringLiteral("TESSARY_OBS_DATA_DIRS"), obsData}});
}

QJsonObject entry(const char *id, const char *name, const QJsonObject &settings)
{
    return QJsonObject{{"id", id}, {"name", name}, {"settings", settings}};
}

// The paths the saved collection gives the page, the text, the picture and
// the two scripts.
struct SavedPaths
{
    // Exactly as they stand in the file, absolute or relative. One stays empty when the collection
    // has no source of its type.
    QString page, text, picture, script, obsScript;
};

// Finds the sources by type, which works because the test's collection has one of each. A second
// source of the same type would overwrite the path of the first.
SavedPaths pathsIn(const QString &file)
{
    const QJsonObject root = QJsonDocument::fromJson(test::readAll(file)).object();
    SavedPaths paths;
    for (const QJsonValue source : root["sources"].toArray()) {
        const QJsonObject settings = source["settings"].toObject();
        const QString id = source["id"].toString();
        if (id == "browser_source")
            paths.page = settings["local_file"].toString();
        else if (id == "text_ft2_source")
            paths.text = settings["text_file"].toString();
        else if (id == "image_source")
            paths.picture = settings["file"].toString();
    }
    // The scripts have no id to go by, so their place in the list tells them apart: first the
    // show's own, then the one of OBS Studio, as in the collection built below.
    const QJsonArray scripts = root["modules"]["scripts-tool"].toArray();
    paths.script = scripts[0]["path"].toString();
    paths.obsScript = scripts[1]["path"].toString();
    return paths;
}

QString onlyFile(const QString &folder, const QString &pattern)
{
    const QStringList found = QDir(folder).entryList({pattern}, QDir::Files);
    // Not an ASSERT, which GoogleTest allows only in functions that return void. With no match an
    // empty path goes back, so found[0] is never read from an empty list.
    EXPECT_EQ(found.size(), 1) << pattern.toStdString();
    return found.isEmpty() ? QString() : folder + u'/' + found[0];
}

TEST(CliMovedShow, MigratedAndPackedShowsFindEveryFileTheyRead)
{
    test::TempFolder temp;
    ASSERT_TRUE(temp.isValid());
    const QString scenes = temp.makeFolder("config/obs-studio/basic/scenes");
    // Links three files by relative paths of different depth. They resolve only if the page's
    // folder keeps its layout in the new place.
    const QString page = temp.write("show/overlay/index.html",
                                    R"(<link href="css/a.css"><script src="js/b.js"></script>)"
                                    R"(<img src="img/sub/c.png">)");
    // The loop below gives each of these files its own name as contents, so a mix-up between
    // copies shows when they are read at the end.
    const QStringList linked{"css/a.css", "js/b.js", "img/sub/c.png"};
    for (const QString &name : linked)
        temp.write("show/overlay/" + name, name.toUtf8());
    // The script comes with a folder of the same base name beside it, timer/ for timer.lua, which
    // has to travel along.
    const QString script = temp.write("show/scripts/timer.lua", "-- reads timer/state.txt");
    temp.write("show/scripts/timer/state.txt", "0");
    const QString obsData = temp.filePath("obs/share/obs");
    // Lies below obsData, which is what makes it a part of OBS Studio and not of the show.
    const QString obsScript =
        temp.write("obs/share/obs/obs-plugins/frontend-tools/scripts/clock-source.lua", "--");
    temp.write("obs/share/obs/obs-plugins/frontend-tools/scripts/clock-source/face.png", "png");
    const QString text = temp.write("show/np.txt", "now playing");
    // The target of the migration, and the media folder of the bundle.
    const QString target = temp.makeFolder("bundle/media");
    // Already in place before the first run, so neither migrate nor pack has a reason to copy it.
    const QString picture = temp.write("bundle/media/logo.png", "the picture");

    const QJsonObject root{
        {"name", "Show"},
        {"sources",
         QJsonArray{
             entry("scene", "Main",
                   {{"items", QJsonArray{QJsonObject{{"name", "Overlay"}},
                                         QJsonObject{{"name", "Now playing"}},
                                         QJsonObject{{"name", "Logo"}}}}}),
             entry("browser_source", "Overlay", {{"is_local_file", true}, {"local_file", page}}),
             entry("text_ft2_source", "Now playing", {{"from_file", true}, {"text_file", text}}),
             entry("image_source", "Logo", {{"file", picture}})}},
        {"transitions", QJsonArray()},
        {"modules", QJsonObject{{"scripts-tool", QJsonArray{QJsonObject{{"path", script}},
                                                            QJsonObject{{"path", obsScript}}}}}}};
    // Kept to show at the end that neither run changed the loaded file.
    const QByteArray loadedBytes = QJsonDocument(root).toJson();
    const QString loaded = temp.write("show.json", loadedBytes);

    const CliRun migrate = runWithObsIn({"migrate", loaded, target}, temp.path(), obsData);
    ASSERT_EQ(migrate.exitCode, 0) << migrate.out.toStdString() << migrate.err.toStdString();
    const SavedPaths migrated = pathsIn(onlyFile(scenes, "show (migrated *).json"));
    // The page goes into a subfolder named after its old one, not straight into the target, so
    // that css/a.css is found as overlay/css/a.css.
    EXPECT_EQ(migrated.page, target + "/overlay/index.html");
    EXPECT_EQ(migrated.script, target + "/scripts/timer.lua");
    EXPECT_EQ(migrated.obsScript, obsScript);
    EXPECT_EQ(migrated.text, text);
    EXPECT_EQ(migrated.picture, picture);
    EXPECT_TRUE(
        migrate.out.contains("  The file is already in the target folder - used where it is"));
    EXPECT_TRUE(migrate.out.contains("  Kept where it is (part of OBS Studio): " +
                                     QDir::toNativeSeparators(obsScript).toUtf8()));
    EXPECT_TRUE(migrate.out.contains("  Kept where it is (written by another program): " +
                                     QDir::toNativeSeparators(text).toUtf8()));

    // Packs the collection first loaded, not the migrated one, into a bundle whose media folder
    // already holds the copies made by migrate.
    const CliRun pack =
        runWithObsIn({"pack", loaded, temp.filePath("bundle")}, temp.path(), obsData);
    ASSERT_EQ(pack.exitCode, 0) << pack.out.toStdString() << pack.err.toStdString();
    const SavedPaths packed = pathsIn(onlyFile(temp.filePath("bundle"), "show (packed *).json"));
    // Files in the bundle get paths relative to its collection file, while the two files that are
    // kept where they are stay absolute.
    EXPECT_EQ(packed.page, "./media/overlay/index.html");
    EXPECT_EQ(packed.script, "./media/scripts/timer.lua");
    EXPECT_EQ(packed.picture, "./media/logo.png");
    EXPECT_EQ(packed.obsScript, obsScript);
    EXPECT_EQ(packed.text, text);

    // From their new places the page finds every file it links and the
    // script its folder.
    for (const QString &pagePath : {migrated.page, temp.filePath("bundle/") + packed.page.mid(2)}) {
        // mid(2) cuts off the leading "./", so "./media/overlay/index.html" becomes
        // bundle/media/overlay/index.html. As the migration's target is bundle/media, both runs
        // must lead to the same file.
        const QString folder = QFileInfo(pagePath).absolutePath();
        for (const QString &name : linked)
            EXPECT_EQ(test::readAll(folder + u'/' + name), name.toUtf8()) << pagePath.toStdString();
    }
    for (const QString &scriptPath :
         {migrated.script, temp.filePath("bundle/") + packed.script.mid(2)})
        EXPECT_EQ(test::readAll(QFileInfo(scriptPath).absolutePath() + "/timer/state.txt"), "0");
    EXPECT_EQ(test::readAll(picture), "the picture");
    // The pattern would also catch a second copy saved under a changed name that starts with
    // "logo".
    EXPECT_EQ(QDir(target).entryList({"logo*"}, QDir::Files), QStringList{"logo.png"});
    // Keeping a path is not enough: these files must not have been copied into the target as well.
    EXPECT_FALSE(QFileInfo::exists(target + "/np.txt"));
    EXPECT_FALSE(QFileInfo::exists(target + "/clock-source.lua"));
    EXPECT_EQ(test::readAll(loaded), loadedBytes);
}

} // namespace
} // namespace tessary
