// A show made with OBS Studio on Windows, packed into one .zip file, moved
// and unpacked on this Linux host: the real OBS Studio opens the unpacked
// collection with every media file found in the extracted folder and the
// camera, screen, sound and text sources as Linux kinds.
#include "../cli/CliProcess.h"
#include "ObsFixture.h"
#include "ObsMedia.h"
#include "support/ObsCollection.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

namespace tessary::test {
namespace {

class ObsOpensAWindowsShowUnpackedHere : public ObsStudioTest
{
protected:
    void cli(const QStringList &arguments, int exitCode = 0)
    {
        const CliRun run = runCli(arguments, temp_.path());
        ASSERT_EQ(run.exitCode, exitCode) << arguments.join(u' ').toStdString() << '\n'
                                          << run.out.toStdString() << run.err.toStdString();
        output_ += run.out;
    }
    QString output_;
};

TEST_F(ObsOpensAWindowsShowUnpackedHere, WithEveryFileFoundAndLinuxKinds)
{
    const QString shows = temp_.filePath("C:/Shows/Bühne");
    ASSERT_FALSE(writePng(shows + "/logo.png", 64, 48, Qt::darkCyan).isEmpty());
    ASSERT_FALSE(writeWav(shows + "/clip.wav", 500).isEmpty());
    ASSERT_FALSE(writeWav(shows + "/wipe.wav", 300).isEmpty());
    ASSERT_FALSE(writePng(shows + "/Slides/one.png", 40, 30, Qt::darkRed).isEmpty());
    ASSERT_FALSE(writePng(shows + "/Slides/two.png", 40, 30, Qt::darkGreen).isEmpty());
    temp_.write("C:/Shows/Bühne/lower third.txt", "Name");
    temp_.write("Bühne.json", windowsShow("clip.wav", "wipe.wav"));

    ASSERT_NO_FATAL_FAILURE(cli({"pack", "Bühne.json", "Bühne.zip"}));
    // The other computer: only the one file travels.
    temp_.makeFolder("elsewhere");
    ASSERT_TRUE(QFile::rename(temp_.filePath("Bühne.zip"), temp_.filePath("elsewhere/show.zip")));
    ASSERT_TRUE(QDir(temp_.filePath("C:")).removeRecursively());
    // The text source's file is written by another program during a show, so
    // it stays where it was: on this host a Windows path that is listed, and
    // the one item still missing.
    ASSERT_NO_FATAL_FAILURE(cli({"unpack", temp_.filePath("elsewhere/show.zip")}, 1));
    EXPECT_TRUE(output_.contains("C:/Shows/Bühne/lower third.txt: points to a Windows path: "
                                 "not available here"))
        << output_.toStdString();
    EXPECT_TRUE(output_.contains("Camera: dshow_input -> v4l2_input: choose the device in OBS "
                                 "Studio (Webcam)"))
        << output_.toStdString();
    const QString extracted = QFileInfo(temp_.filePath("elsewhere/Bühne")).canonicalFilePath();
    ASSERT_FALSE(extracted.isEmpty());

    QStringList names = savedCollectionNames();
    ASSERT_EQ(names.size(), 1) << names.join(", ").toStdString();
    ASSERT_NO_FATAL_FAILURE(startObs(names[0]));

    QString problem;
    const QMap<QString, ObsInput> media = waitUntilOpened(session(), 20000, problem);
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_EQ(media.keys(), (QStringList{"Clip", "Logo", "Slides"}));
    for (auto input = media.cbegin(); input != media.cend(); ++input) {
        SCOPED_TRACE(input.key().toStdString());
        EXPECT_GT(input->opened, 0);
        for (const QString &path : input->paths) {
            EXPECT_TRUE(path.startsWith(extracted + "/media/")) << path.toStdString();
            EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        }
    }

    // The kinds OBS Studio itself made of them.
    const ObsAnswer list = session().request("GetInputList");
    ASSERT_TRUE(list.ok) << list.problem.toStdString();
    QMap<QString, QString> kinds;
    for (const QJsonValue &value : list.data.value("inputs").toArray()) {
        const QJsonObject input = value.toObject();
        const QString kind = input.contains("unversionedInputKind")
                                 ? input.value("unversionedInputKind").toString()
                                 : input.value("inputKind").toString();
        kinds.insert(input.value("inputName").toString(), kind);
    }
    EXPECT_EQ(kinds.value("Webcam"), "v4l2_input");
    EXPECT_EQ(kinds.value("Desktop"), "xshm_input");
    EXPECT_EQ(kinds.value("Mic"), "pulse_input_capture");
    EXPECT_EQ(kinds.value("Speakers"), "pulse_output_capture");
    EXPECT_EQ(kinds.value("Lower third"), "text_ft2_source");

    // The text keeps its file, now as this system's kind names it.
    const ObsAnswer text = session().request("GetInputSettings", {{"inputName", "Lower third"}});
    ASSERT_TRUE(text.ok) << text.problem.toStdString();
    const QJsonObject settings = text.data.value("inputSettings").toObject();
    EXPECT_EQ(settings.value("from_file"), QJsonValue(true));
    EXPECT_EQ(settings.value("text_file").toString(), "C:/Shows/Bühne/lower third.txt");
}

} // namespace
} // namespace tessary::test
