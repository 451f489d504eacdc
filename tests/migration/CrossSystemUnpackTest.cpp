// A show made with OBS Studio on Windows travels as one .zip file and is
// unpacked on this host into a moved folder: every media file is found and
// the capture and text sources are this system's kinds.
#include "analysis/CollectionAnalysis.h"
#include "analysis/JsonDocument.h"
#include "migration/MigrationCommand.h"
#include "migration/MovedUnpacking.h"
#include "support/MigrationDoubles.h"
#include "support/ObsCollection.h"
#include "support/TestFiles.h"
#include "support/WorkingFolder.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace tessary {
namespace {

// One show goes through a whole move: it is written with Windows paths, opened, packed into an
// archive, carried to another folder, unpacked and opened again. Each stage takes its input from
// the one before, so the early checks are assertions that end the test. The final checks look at
// the saved collection from two sides, the analysed media rows and the raw JSON, and then at the
// notes meant for the user.
TEST(MovedShow, AWindowsShowPackedIntoOneZipOpensHereWithItsMediaAndThisSystemsKinds)
{
    test::TempFolder temp;
    ASSERT_TRUE(temp.isValid());
    // On a POSIX host "C:/Shows" is a relative path, so the media are found only while the
    // temporary folder is the working folder. This must stand before the collection is opened.
    const test::WorkingFolder working(temp.path());
    temp.write("C:/Shows/Bühne/logo.png", "png");
    temp.write("C:/Shows/Bühne/clip.mp4", QByteArray(300000, 'c'));
    temp.write("C:/Shows/Bühne/wipe.mp4", "stinger");
    temp.write("C:/Shows/Bühne/Slides/1.png", "one");
    temp.write("C:/Shows/Bühne/Slides/2.png", "two");
    temp.write("C:/Shows/Bühne/lower third.txt", "Name");
    temp.write("C:/Shows/Bühne/sponsor.png", "left out");
    // Two sources are added to the standard show: a game capture, whose kind is expected to stay
    // unchanged, and a picture that will be left out of the bundle.
    const QString loaded = temp.write(
        "Bühne.json",
        test::windowsShow("clip.mp4", "wipe.mp4",
                          {test::windowsSource("game_capture", "game_capture", "Game", {}),
                           test::windowsSource("image_source", "image_source", "Sponsor",
                                               {{"file", "C:/Shows/Bühne/sponsor.png"}})}));
    const QString scenes = temp.makeFolder("config/obs-studio/basic/scenes");

    // Packed on the first computer into one file.
    const OpenedCollection opened = openCollection(loaded, hostPathStyle());
    ASSERT_TRUE(opened.analysis.ok());
    // No errors at this point means all media were found, so whatever is missing after the
    // unpacking comes from the move.
    ASSERT_EQ(opened.analysis.catalogue.ErrorCount(), 0);
    test::RecordingLog log;
    test::FixedClock clock;
    MigrationInputs inputs{
        opened.analysis.catalogue, opened.JSONfile, loaded, scenes, temp.path(), hostPathStyle()};
    inputs.pack = true;
    // The mark is set on the catalogue inside the inputs before the command is built from them.
    // The sponsor's file still exists, so only this mark keeps it out.
    for (TSource &row : inputs.catalogue.SourceList)
        row.ExludeFromMigration = row.Name == "Sponsor";
    inputs.archiveFile = temp.filePath("Bühne show.zip");
    FixedAnswers answers(QStringLiteral("never asked"));
    const MigrationOutcome packed = MigrationCommand(inputs, log, clock).run(answers);
    ASSERT_TRUE(packed.saved) << log.messages.join(u'\n').toStdString();
    EXPECT_EQ(packed.newFilePath, inputs.archiveFile);
    // Hidden entries are listed as well, so a leftover working folder whose name starts with a dot
    // would show up here.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"Bühne show.zip", "Bühne.json", "C:", "config"}))
        << "only the archive is left of the packing";

    // The other computer: the archive lies elsewhere, the originals are gone.
    ASSERT_TRUE(QDir().mkpath(temp.filePath("other disk")));
    const QString moved = temp.filePath("other disk/show.zip");
    ASSERT_TRUE(QFile::rename(inputs.archiveFile, moved));
    // With the originals deleted, a path that still led to the old place could not pass the
    // existence checks below.
    ASSERT_TRUE(QDir(temp.filePath("C:")).removeRecursively());

    MovedUnpackSetting setting;
    setting.sceneCollectionFolder = scenes;
    setting.at = clock.now();
    setting.style = hostPathStyle();
    // The target system is set here and not taken from the host, so the kinds expected below are
    // the Linux ones.
    setting.system = ObsSystem::Linux;
    const MovedUnpackOutcome unpacked = unpackBundleArchive(moved, {}, setting);
    ASSERT_TRUE(unpacked.ok()) << unpacked.failure.toStdString();
    ASSERT_TRUE(unpacked.unpacked.saved) << unpacked.unpacked.saveError.toStdString();
    // The folder appears beside the moved archive, and its name does not follow the archive, which
    // is now called show.zip.
    EXPECT_EQ(unpacked.mediaFolder, temp.filePath("other disk/Bühne"));
    // Only the file left out of the bundle is missing here.
    EXPECT_EQ(unpacked.unpacked.missingAfter, 1);

    // Every media path of the unpacked collection exists in the new folder.
    const OpenedCollection result = openCollection(unpacked.unpacked.newFilePath, hostPathStyle());
    ASSERT_TRUE(result.analysis.ok());
    QStringList rows;
    for (const TSource &row : result.analysis.catalogue.SourceList)
        rows << row.Name + u'=' + row.Filename;
    // logo, clip, slides, stinger, the text's file; the sponsor stays behind.
    ASSERT_EQ(result.analysis.catalogue.SourceCount(), 6) << rows.join(u'\n').toStdString();
    // Existing is not enough: each file must also lie in the media folder of the unpacked bundle.
    // The sponsor is skipped because its path still names the old place.
    for (const TSource &row : result.analysis.catalogue.SourceList) {
        if (row.Name == "Sponsor")
            continue;
        EXPECT_TRUE(row.Filename.startsWith(unpacked.mediaFolder + "/media/"))
            << row.Filename.toStdString();
        EXPECT_TRUE(QFileInfo::exists(row.Filename)) << row.Filename.toStdString();
    }

    // The capture and text sources are Linux kinds; the rest is as it was.
    const QJsonObject root =
        QJsonDocument::fromJson(test::readAll(unpacked.unpacked.newFilePath)).object();
    QMap<QString, QJsonObject> byName;
    for (const QJsonValue &source : root.value("sources").toArray())
        byName.insert(source.toObject().value("name").toString(), source.toObject());
    const struct
    {
        const char *name;
        const char *id;
        // The two ids can differ: the text source is text_ft2_source with the versioned id
        // text_ft2_source_v2. Both are checked, so that changing just one of them is noticed.
        const char *versioned;
    } kinds[] = {
        {"Webcam", "v4l2_input", "v4l2_input"},
        {"Desktop", "xshm_input", "xshm_input"},
        {"Mic", "pulse_input_capture", "pulse_input_capture"},
        {"Speakers", "pulse_output_capture", "pulse_output_capture"},
        {"Lower third", "text_ft2_source", "text_ft2_source_v2"},
        {"Logo", "image_source", "image_source"},
        {"Game", "game_capture", "game_capture"},
    };
    for (const auto &kind : kinds) {
        // A name that is not in the map gives an empty object, whose empty id then fails the
        // comparison under that name.
        const QJsonObject source = byName.value(QString::fromUtf8(kind.name));
        EXPECT_EQ(source.value("id").toString(), kind.id) << kind.name;
        EXPECT_EQ(source.value("versioned_id").toString(), kind.versioned) << kind.name;
    }
    const QJsonObject text = byName.value("Lower third").value("settings").toObject();
    // Comparing with a QJsonValue checks the type too; the string "true" would not pass.
    EXPECT_EQ(text.value("from_file"), QJsonValue(true));
    EXPECT_EQ(text.value("text_file").toString(),
              unpacked.mediaFolder + QStringLiteral("/media/lower third.txt"));
    EXPECT_EQ(text.value("text").toString(), "Fallback");
    // The Windows device id is carried over although the kind has changed, which is why a note
    // asks the user to choose the device.
    EXPECT_EQ(byName.value("Webcam").value("settings").toObject().value("video_device_id"),
              QJsonValue("HD Webcam:\\\\?\\usb#vid_046d"));

    const QStringList notes = unpacked.notes();
    // On a string list contains() wants the whole entry, so the wording of these notes is fixed
    // here. The filter() further down matches parts of an entry and checks that the game capture
    // is mentioned in exactly one note.
    EXPECT_TRUE(notes.contains("Camera: dshow_input -> v4l2_input: choose the device in OBS "
                               "Studio (Webcam)"))
        << notes.join(u'\n').toStdString();
    EXPECT_TRUE(notes.contains(QString::fromUtf8("C:/Shows/Bühne/sponsor.png: points to a "
                                                 "Windows path: not available here")))
        << notes.join(u'\n').toStdString();
    EXPECT_EQ(notes.filter("game_capture").size(), 1);
}

} // namespace
} // namespace tessary
