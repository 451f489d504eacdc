// The user's OBS Studio settings, and the live commands against a stand-in
// OBS Studio: what it holds checked, missing files relinked in it and read
// back, the guard while it streams or records.
#include "cli/LiveCommands.h"

#include "live/LiveSnapshot.h"
#include "live/ObsServerSettings.h"
#include "support/FakeObs.h"
#include "support/TestFiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace tessary;
using namespace tessary::cli;
using namespace tessary::test;
using namespace std::chrono_literals;

namespace {

TEST(ObsServerSettings, ReadsOBS29sGlobalIniAndOBS30sConfigJsonWhichWins)
{
    TempFolder home;
    const QString ini = "[General]\nFirstRun=true\n\n[OBSWebSocket]\nFirstLoad=false\n"
                        "ServerEnabled=true\nServerPort=4466\nAuthRequired=true\n"
                        "ServerPassword=ab\\cd=ef\n";
    home.write("old/global.ini", ini.toUtf8());
    home.makeFolder("old/basic/scenes");
    // The new folder holds both files with opposite values, so port 4466 or an enabled server in
    // the result would show that the wrong one had won.
    home.write("new/global.ini", ini.toUtf8());
    home.write("new/plugin_config/obs-websocket/config.json",
               R"({"server_enabled":false,"server_port":4477,"auth_required":false,)"
               R"("server_password":"unused"})");
    home.makeFolder("new/basic/scenes");
    // A global.ini without the [OBSWebSocket] section counts as no settings found.
    home.write("none/global.ini", "[General]\nFirstRun=true\n");

    const ObsServerSettings old = readObsServerSettings(home.filePath("old"));
    EXPECT_TRUE(old.found);
    EXPECT_TRUE(old.enabled);
    EXPECT_EQ(old.port, 4466);
    EXPECT_EQ(old.password, "ab\\cd=ef"); // as written: no escapes, "=" kept

    const ObsServerSettings current = readObsServerSettings(home.filePath("new"));
    EXPECT_FALSE(current.enabled);
    EXPECT_EQ(current.port, 4477);
    EXPECT_TRUE(current.password.isEmpty()); // no password asked, none sent

    EXPECT_FALSE(readObsServerSettings(home.filePath("none")).found);

    // The endpoints start from collection folders, so the configuration folder is reached by going
    // up from basic/scenes. The new one is put first here to show that the given order is kept.
    const CollectionFolders folders{{QDir::toNativeSeparators(home.filePath("new/basic/scenes")),
                                     CollectionFolderKind::Ordinary},
                                    {QDir::toNativeSeparators(home.filePath("old/basic/scenes")),
                                     CollectionFolderKind::Flatpak}};
    EXPECT_EQ(configFoldersOf(folders),
              QStringList({QDir::toNativeSeparators(home.filePath("new")),
                           QDir::toNativeSeparators(home.filePath("old"))}));
    const QVector<ObsEndpoint> endpoints = userObsEndpoints(folders);
    ASSERT_EQ(endpoints.size(), 2);
    EXPECT_EQ(endpoints[0].host, "127.0.0.1");
    // A server that is switched off still yields an endpoint, with the flag telling the caller why
    // a connection would fail.
    EXPECT_FALSE(endpoints[0].serverEnabled);
    EXPECT_EQ(endpoints[1].port, 4466);
}

// A running stand-in with a show: media and an image present and missing, a
// slide show, and a mask filter's image.
struct LiveShow
{
    TempFolder disk;
    FakeObs obs;
    QString passwordFile;
    // Only the first of these is written to the disk; the other three are mere paths, and that is
    // what makes their sources missing.
    QString present, gone, goneImage, goneMask;

    // The password has a letter outside ASCII, so it must be read from its file as UTF-8 to match.
    // The line feed at the end of the file is not part of it.
    LiveShow()
    {
        obs.password = QStringLiteral("pässword");
        passwordFile = disk.write("secret.txt", obs.password.toUtf8() + "\n");
        present = disk.write("media/intro.mp4", "mp4");
        gone = disk.filePath("old/clip.mp4");
        goneImage = disk.filePath("old/logo.png");
        goneMask = disk.filePath("old/mask.png");
        auto input = [](const char *name, const char *kind, const QJsonObject &settings) {
            FakeObs::Input i;
            i.name = QString::fromUtf8(name);
            i.kind = QString::fromUtf8(kind);
            i.settings = settings;
            return i;
        };
        // The tests reach into this list by position: 0 is Intro, 1 is Clip, 2 is Logo and 3 is
        // Slides. Inserting an input elsewhere than at the end would change what they rename,
        // remove or filter.
        obs.inputs << input("Intro", "ffmpeg_source", {{"local_file", present}})
                   << input("Clip", "ffmpeg_source", {{"local_file", gone}, {"looping", true}})
                   << input("Logo", "image_source", {{"file", goneImage}})
                   << input("Slides", "slideshow",
                            {{"files", QJsonArray{QJsonObject{{"value", present}}}}});
        // Each scene has one source of its own, and both share Logo. Slides is in no scene.
        obs.scenes << FakeObs::Scene{QStringLiteral("Main"), {"Intro", "Logo"}}
                   << FakeObs::Scene{QStringLiteral("Break"), {"Clip", "Logo"}};
        // The filter belongs to Logo, and its value is a name paired with a kind and settings. Its
        // image is a third missing file beside those of Clip and Logo.
        obs.inputs[2].filters.append(
            {QStringLiteral("Mask"),
             {QStringLiteral("mask_filter_v2"), QJsonObject{{"image_path", goneMask}}}});
    }

    CommandLine live(CommandLine::Action action, QStringList folders = {}) const
    {
        CommandLine c;
        c.action = action;
        c.port = obs.port();
        c.passwordFile = passwordFile;
        c.searchFolders = folders;
        return c;
    }
};

// Runs the command and, when asked, gathers what a user would see. The command hands over some
// text while it works and returns the rest at the end, so printed joins the two in that order. The
// result's standardOutput alone lacks the first part.
CommandResult run(const CommandLine &c, QString *printed = nullptr)
{
    QString out;
    CommandResult r = runLive(
        c, [&](const QString &t) { out += t; }, 2000ms);
    if (printed)
        *printed = out + r.standardOutput;
    return r;
}

TEST(LiveCommands, StatusAndCheckReportWhatOBSHoldsNow)
{
    LiveShow show;
    show.obs.recording = true;
    const CommandResult status = run(show.live(CommandLine::Action::LiveStatus));
    EXPECT_EQ(status.exitStatus, 0);
    EXPECT_EQ(status.standardOutput, "OBS Studio is running.\nOpen collection: Show\n"
                                     "Streaming: no\nRecording: yes\n");

    const CommandResult check = run(show.live(CommandLine::Action::LiveCheck));
    // Missing files give status 1 although the check itself succeeded; status 2 is kept for a
    // failed connection or reply.
    EXPECT_EQ(check.exitStatus, 1) << check.standardError.toStdString();
    for (const QString &missing : {show.gone, show.goneImage, show.goneMask}) {
        EXPECT_TRUE(check.standardOutput.contains(QDir::toNativeSeparators(missing)))
            << missing.toStdString();
    }
    // Files that are present are listed too, so the status and not the length of the list tells
    // whether something is missing.
    EXPECT_TRUE(check.standardOutput.contains(QDir::toNativeSeparators(show.present)));
    EXPECT_TRUE(check.standardOutput.contains("OBS Studio (running): Show"));
    // The scenes OBS Studio shows each source in.
    EXPECT_TRUE(check.standardOutput.contains("Total number of scenes: 2"))
        << check.standardOutput.toStdString();
    // In turn these are the lines of Intro, Clip and Logo; the last names its scenes in the order
    // OBS Studio holds them.
    for (const char *usedIn : {"Used in: Main\n", "Used in: Break\n", "Used in: Main, Break\n"})
        EXPECT_TRUE(check.standardOutput.contains(QString::fromUtf8(usedIn))) << usedIn;

    // Takes out the two inputs from position 1, Clip and Logo, and with Logo its mask filter. Only
    // present files are left, so the status turns to 0. The scenes still name the removed inputs,
    // which must not disturb the check.
    show.obs.inputs.remove(1, 2);
    EXPECT_EQ(run(show.live(CommandLine::Action::LiveCheck)).exitStatus, 0);
}

// Names OBS Studio sends reach the terminal with their control characters
// as visible escapes, one value per line.
TEST(LiveCommands, WhatOBSSendsCannotActOnTheTerminalOrForgeALine)
{
    LiveShow show;
    // Printed raw, this would clear the screen and then add a line that looks like the command's
    // own report of a running stream.
    const QString evil = QStringLiteral("Evil\x1b[2J...\nStreaming: yes");
    show.obs.collections << evil;
    show.obs.currentCollection = evil;
    show.obs.inputs[1].name = QStringLiteral("Clip\r\x1b[1A");
    // A scene refers to its sources by name, so the new name has to be set here as well or the
    // scene would point at nothing.
    show.obs.scenes[1].items[0] = show.obs.inputs[1].name;

    const CommandResult status = run(show.live(CommandLine::Action::LiveStatus));
    // The forged words stay inside the collection's line as a visible \n, and the true "Streaming:
    // no" follows on a line of its own.
    EXPECT_EQ(status.standardOutput,
              "OBS Studio is running.\nOpen collection: Evil\\x1b[2J...\\nStreaming: yes\n"
              "Streaming: no\nRecording: no\n");

    const CommandResult check = run(show.live(CommandLine::Action::LiveCheck));
    // The report is searched for the raw characters as a whole, so a name printed in any part of
    // it is covered. The line feed cannot be tested this way, since the report has its own; the
    // two exact lines below do that.
    EXPECT_FALSE(check.standardOutput.contains(u'\x1b')) << check.standardOutput.toStdString();
    EXPECT_FALSE(check.standardOutput.contains(u'\r'));
    EXPECT_TRUE(check.standardOutput.contains("OBS Studio (running): Evil\\x1b[2J...\\nStreaming: "
                                              "yes\n"));
    EXPECT_TRUE(check.standardOutput.contains("Item name: Clip\\r\\x1b[1A\n"))
        << check.standardOutput.toStdString();
}

TEST(LiveCommands, RelinkGivesOBSTheFoundPathsAndReadsThemBack)
{
    LiveShow show;
    // The clip lies one folder deeper than the other files, so it is found only if the search goes
    // into subfolders.
    const QString clip = show.disk.write("found/clips/clip.mp4", "mp4");
    const QString logo = show.disk.write("found/logo.png", "png");
    const QString mask = show.disk.write("found/mask.png", "png");

    QString printed;
    const CommandResult r =
        run(show.live(CommandLine::Action::LiveRelink, {show.disk.filePath("found")}), &printed);
    EXPECT_EQ(r.exitStatus, 0) << printed.toStdString() << r.standardError.toStdString();
    // The three are Clip, Logo and the mask filter on Logo: a filter counts as a source of its
    // own.
    EXPECT_TRUE(printed.contains("OBS Studio now holds 3 changed sources; 0 still missing"))
        << printed.toStdString();

    EXPECT_EQ(show.obs.input("Clip")->settings.value("local_file").toString(), clip);
    EXPECT_TRUE(show.obs.input("Clip")->settings.value("looping").toBool()); // untouched
    EXPECT_EQ(show.obs.input("Logo")->settings.value("file").toString(), logo);
    EXPECT_EQ(show.obs.input("Logo")->filters[0].second.second.value("image_path").toString(),
              mask);
    // Only what changes is sent, laid over the settings OBS holds.
    int sets = 0;
    for (const auto &request : show.obs.received) {
        if (request.first != "SetInputSettings")
            continue;
        ++sets;
        // With overlay set, OBS Studio merges the sent keys into the settings it holds. Without it
        // the single key would replace them all, and Clip would lose "looping".
        EXPECT_TRUE(request.second.value("overlay").toBool());
        EXPECT_EQ(request.second.value("inputSettings").toObject().size(), 1);
        // Intro's file is present, so it must not be written at all.
        EXPECT_NE(request.second.value("inputName").toString(), "Intro");
    }
    // Clip and Logo make two. The third changed source is the mask, which is a filter and so does
    // not go through SetInputSettings.
    EXPECT_EQ(sets, 2);
}

TEST(LiveCommands, RelinkListsWhatOBSRefusedAndAsksFirstWhileLive)
{
    LiveShow show;
    // No mask.png is put here, so one file stays missing whatever OBS Studio accepts.
    show.disk.write("found/clip.mp4", "mp4");
    show.disk.write("found/logo.png", "png");
    const QStringList found{show.disk.filePath("found")};

    show.obs.streaming = true;
    const CommandResult refused = run(show.live(CommandLine::Action::LiveRelink, found));
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_TRUE(refused.standardError.contains("OBS Studio is streaming; nothing changed"));
    // This has to be looked at before the second run, which does send such requests. Reading is
    // allowed while streaming; only requests that set something are not.
    for (const auto &request : show.obs.received)
        EXPECT_FALSE(request.first.startsWith("Set")) << request.first.toStdString();

    CommandLine anyway = show.live(CommandLine::Action::LiveRelink, found);
    anyway.yesWhileLive = true;
    show.obs.input("Clip")->refuseSettings = true;
    QString printed;
    const CommandResult r = run(anyway, &printed);
    EXPECT_EQ(r.exitStatus, 1); // the clip and the mask are still missing
    EXPECT_TRUE(printed.contains("not changed: Clip: OBS Studio refused the request: The input "
                                 "refused its settings."))
        << printed.toStdString();
    // Logo is the one change. Clip was refused and the mask was not found, which leaves two
    // missing.
    EXPECT_TRUE(printed.contains("OBS Studio now holds 1 changed source; 2 still missing"))
        << printed.toStdString();
}

TEST(LiveCommands, NoConnectionIsExitStatusTwoWithTheReason)
{
    LiveShow show;
    CommandLine wrong = show.live(CommandLine::Action::LiveCheck);
    // The file can be read and only its content is wrong, so the message comes from the refused
    // login and not from the file.
    wrong.passwordFile = show.disk.write("wrong.txt", "nope\n");
    const CommandResult r = run(wrong);
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_EQ(r.standardError, "tessary-cli: OBS Studio refused the WebSocket password.\n");

    CommandLine unreadable = show.live(CommandLine::Action::LiveStatus);
    // A password file that does not exist fails with the same status as a refused password, even
    // for the harmless status command.
    unreadable.passwordFile = show.disk.filePath("absent.txt");
    EXPECT_EQ(run(unreadable).exitStatus, 2);

    // The password is right this time, so the connection is made and the fault strikes later, at
    // the list of inputs. That still counts as status 2 and not as a check that found missing
    // files.
    show.obs.faults["GetInputList"] = FakeObs::Fault::NotJson;
    const CommandResult broken = run(show.live(CommandLine::Action::LiveCheck));
    EXPECT_EQ(broken.exitStatus, 2);
    EXPECT_EQ(broken.standardError, "tessary-cli: OBS Studio sent a reply that is not JSON.\n");
}

TEST(LiveCommands, TheCommandLineNeverTakesThePasswordItself)
{
    // Options may stand before the folders, and what is neither an option nor an option's value is
    // a search folder.
    const CommandLine c =
        parseCommandLine({"live", "relink", "--first", "--port", "4460", "--password-file", "p.txt",
                          "--yes-while-live", "/media"});
    EXPECT_EQ(c.action, CommandLine::Action::LiveRelink);
    EXPECT_EQ(c.port, 4460);
    EXPECT_EQ(c.passwordFile, "p.txt");
    EXPECT_TRUE(c.takeFirstOfTies && c.yesWhileLive);
    EXPECT_EQ(c.searchFolders, QStringList{"/media"});
    // The rows are a missing subcommand, a relink without a folder, a check with a folder it
    // cannot use, the option that would put the password on the command line, and a port of 0.
    for (const QStringList &bad :
         {QStringList{"live"}, QStringList{"live", "relink"}, QStringList{"live", "check", "/x"},
          QStringList{"live", "status", "--password", "x"},
          QStringList{"live", "check", "--port", "0"}})
        EXPECT_EQ(parseCommandLine(bad).action, CommandLine::Action::UsageError)
            << bad.join(' ').toStdString();
}

} // namespace

namespace {

TEST(LiveSnapshot, ChangesCarryTheNewPathInOBSsFormInBothPathStyles)
{
    // The same path in its four roles: as OBS Studio holds it, as the catalogue lists it, the file
    // found for it, and the form that must be sent back.
    struct Case
    {
        PathStyle style;
        QString held, missing, found, sent;
    };
    const Case cases[] = {
        {PathStyle::Windows, "C:/Old/Bühne/logo.png", "C:\\Old\\Bühne\\logo.png",
         "D:\\New\\logo.png", "D:/New/logo.png"},
        {PathStyle::Posix, "/old/Bühne/logo.png", "/old/Bühne/logo.png", "/new/logo.png",
         "/new/logo.png"},
    };
    for (const Case &c : cases) {
        LiveSnapshot snapshot;
        snapshot.collectionName = "Show";
        // "Other" starts with the very path that is missing and goes on with ".bak", so it would
        // be changed too if paths were matched by their beginning. "List" holds the path inside an
        // array, next to settings that must not change.
        snapshot.inputs = {
            {"Logo", "image_source", "image_source", {{"file", c.held}}, {}},
            {"Other", "image_source", "image_source", {{"file", c.held + ".bak"}}, {}},
            {"List",
             "vlc_source_v2",
             "vlc_source",
             {{"playlist", QJsonArray{QJsonObject{{"value", c.held}, {"hidden", false}}}},
              {"loop", true}},
             {}}};
        const Catalogue catalogue = analyseSnapshot(snapshot, c.style).catalogue;
        ASSERT_EQ(catalogue.SourceCount(), 3);
        // SourceList is counted from 1, so this is Logo. Its path is already in the host style
        // here, and the replacements below must be keyed by that form and not by the held one.
        EXPECT_EQ(catalogue.SourceList[1].Filename, c.missing);

        const QVector<LiveChange> changes =
            liveChangesFor(snapshot, catalogue, {{c.missing, c.found}}, c.style);
        ASSERT_EQ(changes.size(), 2); // "Other" holds another path
        EXPECT_EQ(changes[0].inputName, "Logo");
        // The found path goes out with slashes again: D:\New\logo.png is sent as D:/New/logo.png.
        EXPECT_EQ(changes[0].settings, QJsonObject({{"file", c.sent}}));
        // An array goes whole, its other members kept; "loop" is not sent.
        EXPECT_EQ(changes[1].settings,
                  QJsonObject({{"playlist",
                                QJsonArray{QJsonObject{{"value", c.sent}, {"hidden", false}}}}}));
    }
}

// A live snapshot can be analysed directly or written out as a collection and read as a file. Both
// ways must give equal catalogues, or the live commands would report something else than a check
// of the saved collection.
TEST(LiveSnapshot, TheAnalysisOfTheValuesIsThatOfTheCollectionTheyWriteOut)
{
    TempFolder disk;
    for (const PathStyle style : {PathStyle::Windows, PathStyle::Posix}) {
        const QString root = style == PathStyle::Windows ? "C:\\Show\\" : "/show/";
        const QString found = disk.write("B\u00fchne \"1\"/logo.png", "png");
        LiveSnapshot snapshot;
        snapshot.collectionName = "Show \"live\"";
        // Quotes, a tab, a control character and a letter beyond 16 bits all need escapes or
        // surrogates in JSON, and these are where a reading of the text could part from the
        // values.
        snapshot.inputs = {
            {"Logo \"big\"", "image_source", "image_source", {{"file", found}}, {}},
            {"Clip\ttab",
             "ffmpeg_source",
             "ffmpeg_source",
             {{"is_local_file", true}, {"local_file", root + "clips\\\u65e5\u672c \U0001f3ac.mp4"}},
             {{"Mask", "mask_filter_v2", {{"image_path", root + "mask\u0001.png"}}}}},
            {"List",
             "vlc_source_v2",
             "vlc_source",
             {{"playlist",
               QJsonArray{QJsonObject{{"value", root + "a.mp4"}}, QJsonObject{{"value", found}}}},
              {"loop", true},
              {"volume", 0.25}},
             {}}};
        const QString text = QString::fromUtf8(
            QJsonDocument(collectionJsonOf(snapshot)).toJson(QJsonDocument::Compact));
        // The form is UTF-8, so no repair of letters takes place that the direct way would not
        // have.
        const Catalogue fromText =
            analyseCollection(HeldText(text, TextForm(TextEncoding::Utf8)), style).catalogue;
        const Catalogue fromValues = analyseSnapshot(snapshot, style).catalogue;
        // One source each for Logo, Clip and Clip's mask, and two for the playlist. Both counts
        // are asserted first because the loop below indexes the two lists with the same number.
        ASSERT_EQ(fromValues.SourceCount(), 5);
        ASSERT_EQ(fromText.SourceCount(), 5);
        EXPECT_EQ(fromValues.CollectionName, fromText.CollectionName);
        for (int n = 1; n <= fromValues.SourceCount(); ++n)
            EXPECT_EQ(fromValues.SourceList[n], fromText.SourceList[n])
                << fromValues.SourceList[n].OBSPath.toStdString();
    }
}

TEST(LiveSnapshot, DifferingSourcesAreTheFilesSourcesOBSHoldsOtherPathsFor)
{
    for (const PathStyle style : {PathStyle::Windows, PathStyle::Posix}) {
        const QString root = style == PathStyle::Windows ? "C:/Show/" : "/show/";
        auto image = [](const QString &name, const QString &path) {
            return LiveInput{name, "image_source", "image_source", {{"file", path}}, {}};
        };
        // Builds a slide show whose files keep the order given, which the "Reordered" case depends
        // on.
        auto slides = [](const QString &name, const QStringList &paths) {
            QJsonArray files;
            for (const QString &p : paths)
                files.append(QJsonObject{{"value", p}});
            return LiveInput{name, "slideshow", "slideshow", {{"files", files}}, {}};
        };
        // This side stands for the saved file; obs below is what the running program holds.
        LiveSnapshot file;
        file.collectionName = "Show";
        file.inputs = {image("Same", root + "same.png"),
                       image("Moved", root + "old.png"),
                       slides("Slides", {root + "a.png", root + "b.png"}),
                       slides("Reordered", {root + "a.png", root + "b.png"}),
                       image("Emptied", root + "gone.png"),
                       image("Not in OBS", root + "x.png")};
        LiveSnapshot obs = file;
        // All inputs are replaced, so only the collection's name comes from the copy. "Emptied" is
        // still there but without a file, while "Not in OBS" is left out altogether.
        obs.inputs = {image("Same", root + "same.png"), image("Moved", root + "new.png"),
                      slides("Slides", {root + "a.png", root + "b.png"}),
                      slides("Reordered", {root + "b.png", root + "a.png"}),
                      LiveInput{"Emptied", "image_source", "image_source", {}, {}}};
        const Catalogue fromFile = analyseSnapshot(file, style).catalogue;
        // The order of a list matters, so "Reordered" differs although it has the same two files.
        // An input that lost its path differs as well, but one that OBS Studio does not have is
        // not reported. The names follow the order of the file.
        EXPECT_EQ(differingSources(obs, fromFile, style),
                  QStringList({"Moved", "Reordered", "Emptied"}));
        // The file's own snapshot compared with its catalogue gives nothing, so the names above
        // come from real differences and not from the two forms a path can have.
        EXPECT_TRUE(differingSources(file, fromFile, style).isEmpty());
    }
}

} // namespace
