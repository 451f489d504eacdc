// A show moved to another computer: tessary-cli pack gathers it into one
// bundle folder, the folder moves, tessary-cli unpack gives a collection with
// the paths of the new place. Runs the built program in every encoding.
#include "CliProcess.h"
#include "analysis/CollectionAnalysis.h"
#include "core/TextEncoding.h"
#include "core/Utf8Repair.h"
#include "support/ObsCollection.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace tessary {
namespace {

using test::CliRun;

// Gives names without their folder, so callers put the folder in front before they open a file.
QStringList filesIn(const QString &folder, const QString &pattern)
{
    return QDir(folder).entryList({pattern}, QDir::Files);
}

TEST(CliPack, APackedShowMovesAndUnpacksWithEveryPathInsideItsNewPlace)
{
    for (const TextEncoding encoding :
         {TextEncoding::Ansi, TextEncoding::Utf8Bom, TextEncoding::Utf16LE}) {
        SCOPED_TRACE(int(encoding));
        // A new sandbox for each encoding: the checks below count on an empty scene folder and on
        // exactly one packed and one unpacked collection.
        test::TempFolder temp;
        ASSERT_TRUE(temp.isValid());
        const QString scenes = temp.makeFolder("config/obs-studio/basic/scenes");
        const QString logo = temp.write("show media/Bühne logo.png", "logo");
        const QString stinger = temp.write("show media/wipe.mp4", "stinger");
        const QString slides = temp.makeFolder("show media/Dias");
        temp.write("show media/Dias/eins.png", "one");
        temp.write("show media/Dias/zwei.png", "two");
        const QJsonArray sources{
            test::scene("Szene", {"Logo", "Dias"}),
            test::source("image_source", "Logo", {{"file", logo}}),
            test::source("slideshow", "Dias", {{"files", test::pathList({slides})}}),
        };
        // The stinger belongs to a transition, not to a source, so the test also covers paths
        // outside the list of sources.
        const QByteArray json = test::obsFile(sources, {test::stinger("Wipe", stinger)}, "Bühne");
        // Without a mark the file holds UTF-8 as OBS Studio writes it.
        const QByteArray loaded = encoding == TextEncoding::Ansi
                                      ? json
                                      : encodeFileText(QString::fromUtf8(json), encoding);
        const QString loadedPath = temp.write("Bühne.json", loaded);

        const CliRun pack = test::runCli({"pack", "Bühne.json", "bundle"}, temp.path());
        ASSERT_EQ(pack.exitCode, 0) << pack.out.toStdString() << pack.err.toStdString();
        const QStringList packed = filesIn(temp.filePath("bundle"), "Bühne (packed *).json");
        // Stops here when nothing was packed, because packed[0] is used from now on.
        ASSERT_EQ(packed.size(), 1);
        EXPECT_TRUE(QFile::exists(temp.filePath("bundle/README.txt")));
        const QString bundleFile = temp.filePath("bundle/") + packed[0];
        const QByteArray bundleBytes = test::readAll(bundleFile);
        // Real letters: a file without a mark holds UTF-8.
        const QString bundleText = encoding == TextEncoding::Ansi
                                       ? QString::fromUtf8(bundleBytes)
                                       : decodeFileBytes(bundleBytes, nullptr);
        // The quotes are part of the pattern, so the whole value has to be the relative path and
        // not merely end with it.
        EXPECT_TRUE(bundleText.contains("\"./media/Bühne logo.png\"")) << bundleText.toStdString();
        EXPECT_TRUE(bundleText.contains("\"./media/Dias\""));
        EXPECT_TRUE(bundleText.contains("\"./media/wipe.mp4\""));
        EXPECT_TRUE(filesIn(scenes, "*.json").isEmpty()); // a bundle, not a new collection here
        // The bundle is complete where it lies: the window and report read it.
        EXPECT_EQ(test::runCli({"report", bundleFile}, temp.path()).exitCode, 0);

        // Another computer: the bundle lies somewhere else, the originals are gone.
        ASSERT_TRUE(QDir().mkpath(temp.filePath("other disk")));
        // Renamed, not copied: a path that still led to the bundle's old place would now be
        // broken.
        ASSERT_TRUE(QDir().rename(temp.filePath("bundle"), temp.filePath("other disk/moved")));
        // With the originals gone as well, the media can be found only inside the moved bundle.
        ASSERT_TRUE(QDir(temp.filePath("show media")).removeRecursively());
        const QString moved = temp.filePath("other disk/moved/");
        const QString movedFile = moved + packed[0];

        const CliRun unpack = test::runCli({"unpack", movedFile}, temp.path());
        ASSERT_EQ(unpack.exitCode, 0) << unpack.out.toStdString() << unpack.err.toStdString();
        const QStringList unpacked = filesIn(scenes, "Bühne (unpacked *).json");
        ASSERT_EQ(unpacked.size(), 1) << filesIn(scenes, "*").join(", ").toStdString();
        const QString newFile = scenes + u'/' + unpacked[0];
        EXPECT_EQ(test::runCli({"report", newFile}, temp.path()).exitCode, 0);

        const OpenedCollection result = openCollection(newFile);
        ASSERT_TRUE(result.analysis.ok());
        // The encoding has survived both steps, pack and unpack.
        EXPECT_EQ(result.JSONfile.encoding(), encoding);
        // A file without a mark counts as Ansi although its bytes are UTF-8, so the name is
        // repaired before it is compared with real letters.
        EXPECT_TRUE(utf8Repair(result.analysis.catalogue.CollectionName, encoding)
                        .startsWith("Bühne (unpacked "));
        // The logo, the slide folder and the stinger. The folder counts once, not once for each
        // picture in it, and the scene itself is no row.
        ASSERT_EQ(result.analysis.catalogue.SourceCount(), 3);
        for (const TSource &row : result.analysis.catalogue.SourceList) {
            // Rows hold paths with the system's own separators, so the expected start has to be
            // converted in the same way.
            EXPECT_TRUE(row.Filename.startsWith(QDir::toNativeSeparators(moved + "media/")))
                << row.Filename.toStdString();
            EXPECT_TRUE(row.Valid);
        }
        EXPECT_EQ(test::readAll(loadedPath), loaded);
        // Unpacking writes the new paths into a collection of its own and leaves the bundle as it
        // was, so the bundle can be unpacked again.
        EXPECT_EQ(test::readAll(movedFile), bundleBytes);
        EXPECT_EQ(test::readAll(moved + "media/Bühne logo.png"), "logo");
    }
}

TEST(CliPack, OneZipFileTravelsAndUnpacksIntoAFolderOfItsOwn)
{
    test::TempFolder temp;
    ASSERT_TRUE(temp.isValid());
    const QString scenes = temp.makeFolder("config/obs-studio/basic/scenes");
    const QString logo = temp.write("show media/Bühne logo.png", "logo");
    // The camera has no file to pack. It is a Windows capture source, there to see what unpack
    // makes of it on another system.
    const QJsonArray sources{
        test::scene("Szene", {"Logo", "Kamera"}),
        test::source("image_source", "Logo", {{"file", logo}}),
        test::source("dshow_input", "Kamera", {{"video_device_id", "cam"}}),
    };
    temp.write("Bühne.json", test::obsFile(sources, {}, "Bühne"));

    // The target ends in .zip here, and one file comes out where the test above got a folder.
    const CliRun pack = test::runCli({"pack", "Bühne.json", "Bühne.zip"}, temp.path());
    ASSERT_EQ(pack.exitCode, 0) << pack.out.toStdString() << pack.err.toStdString();
    ASSERT_TRUE(QFile::exists(temp.filePath("Bühne.zip")));
    const QByteArray archive = test::readAll(temp.filePath("Bühne.zip"));
    // The second run meets the archive of the first. It must refuse and leave that file byte for
    // byte as it was.
    const CliRun again = test::runCli({"pack", "Bühne.json", "Bühne.zip"}, temp.path());
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.out.contains("already exists")) << again.out.toStdString();
    EXPECT_EQ(test::readAll(temp.filePath("Bühne.zip")), archive);
    // The whole sandbox is listed, hidden entries included, so a working folder left by either run
    // would show. The names stand in QDir's default order, which ignores case: "config" comes
    // after "Bühne.zip".
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"Bühne.json", "Bühne.zip", "config", "show media"}));

    // From here on the logo's contents can come only from the archive.
    ASSERT_TRUE(QDir(temp.filePath("show media")).removeRecursively());
    // The folder "moved" does not exist yet either, so unpack has to create both levels.
    const CliRun unpack = test::runCli({"unpack", "Bühne.zip", "moved/Show"}, temp.path());
    ASSERT_EQ(unpack.exitCode, 0) << unpack.out.toStdString() << unpack.err.toStdString();
    EXPECT_EQ(test::readAll(temp.filePath("moved/Show/media/Bühne logo.png")), "logo");
    // On a POSIX system the Windows capture type is exchanged for v4l2_input, and the user is told
    // to choose the device. On Windows no such line is expected.
    if (hostPathStyle() == PathStyle::Posix) {
        EXPECT_TRUE(unpack.out.contains(
            "Camera: dshow_input -> v4l2_input: choose the device in OBS Studio (Kamera)"))
            << unpack.out.toStdString();
    }
    const QStringList unpacked = filesIn(scenes, "Bühne (unpacked *).json");
    // Counted before the later unpack runs, the last of which saves a collection too.
    ASSERT_EQ(unpacked.size(), 1);
    EXPECT_EQ(test::runCli({"report", scenes + u'/' + unpacked[0]}, temp.path()).exitCode, 0);

    // The media folder is always a new one.
    const CliRun taken = test::runCli({"unpack", "Bühne.zip", "moved/Show"}, temp.path());
    // This refusal is looked for on standard error, while the one from pack above is looked for on
    // standard output.
    EXPECT_EQ(taken.exitCode, 1);
    EXPECT_TRUE(taken.err.contains("already exists")) << taken.err.toStdString();
    // Without one, a folder named after the collection beside the file.
    const CliRun beside = test::runCli({"unpack", "Bühne.zip"}, temp.path());
    ASSERT_EQ(beside.exitCode, 0) << beside.err.toStdString();
    EXPECT_TRUE(QFile::exists(temp.filePath("Bühne/media/Bühne logo.png")));
}

} // namespace
} // namespace tessary
