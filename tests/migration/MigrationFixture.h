// Scripted migration attempts: a collection, its media and the user's scene
// collection folder, all inside one temporary folder; fake answers, a fixed
// clock and a log that records the bare messages.
//
// The paths follow the host's style, or Windows style after
// useStyle(PathStyle::Windows): the media then lie under C:\Media, the target
// is D:\Out and the collections E:\Scenes. On a POSIX host such a path has no
// slash, so it is one name in the current folder, which is the temporary
// folder meanwhile: file rows really copy and save there. Folder rows cannot
// be faked that way; they run in the host's style only.
#pragma once

#include "analysis/Catalogue.h"
#include "analysis/HeldText.h"
#include "core/PathConversions.h"
#include "core/PathParts.h"
#include "migration/MigrationCommand.h"
#include "support/MigrationDoubles.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"
#include "support/WorkingFolder.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

namespace tessary::test {

// Answers the folder dialog and the confirmations from a script.
class ScriptedQuestions : public MigrationQuestions
{
public:
    QString chooseTargetFolder(const QString &title, const QString &initialFolder) override
    {
        dialogTitle = title;
        dialogStart = initialFolder;
        ++dialogs;
        return folder;
    }
    bool confirm(const QString &text) override
    {
        confirmations << text;
        return answers.value(int(confirmations.size()) - 1, true);
    }

    QString folder;
    QList<bool> answers; // missing answers are yes
    QString dialogTitle, dialogStart;
    int dialogs = 0;
    QStringList confirmations;
};

// One file-bearing row as the analysis builds it on this host.
inline TSource row(const QString &name, const QString &diskPath, const QString &jsonPath,
                   const QString &type = QStringLiteral("image_source"))
{
    TSource s;
    s.Name = name;
    s.Filename = diskPath;
    s.OBSPath = jsonPath;
    s.OBSFilePart = jsonPath.mid(jsonPath.lastIndexOf(u'/') + 1);
    s.SourceType = type;
    s.Valid = true;
    return s;
}

class MigrationFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        media = tmp.makeFolder(QStringLiteral("media"));
        scenes = tmp.makeFolder(QStringLiteral("scenes"));
        mediaJson = media + u'/';
        target = tmp.filePath(QStringLiteral("out"));
        questions.folder = target;
        catalogue.CollectionName = QStringLiteral("Show");
    }

    // Call before anything is loaded or written.
    void useStyle(PathStyle pathStyle)
    {
        style = pathStyle;
        if (style != PathStyle::Windows)
            return;
        if (hostPathStyle() == PathStyle::Windows) {
            // In the disk form, as the window and the command line give them.
            media = QDir::toNativeSeparators(media);
            scenes = QDir::toNativeSeparators(scenes);
            target = QDir::toNativeSeparators(target);
            questions.folder = target;
            return;
        }
        workingFolder.emplace(tmp.path());
        media = QStringLiteral("C:\\Media");
        mediaJson = QStringLiteral("C:/Media/");
        target = QStringLiteral("D:\\Out");
        scenes = QStringLiteral("E:\\Scenes");
        questions.folder = target;
    }

    // The folder the user chooses as the migration's target.
    void chooseTarget(const QString &folder)
    {
        target = folder;
        questions.folder = folder;
    }

    // A folder of that name, not made yet: in the temporary folder, or on
    // drive D: in Windows style on a POSIX host.
    QString newFolderNamed(const QString &name) const
    {
        return style == PathStyle::Windows && workingFolder ? QStringLiteral("D:\\") + name
                                                            : tmp.filePath(name);
    }

    void TearDown() override
    {
        if (!loadedPath.isEmpty()) {
            EXPECT_EQ(readAll(loadedPath), loadedBytes) << "the loaded file was written";
        }
    }

    // Writes the loaded collection file; "M/" at the start of a string value
    // stands for the media folder (only there: a temporary folder's name in
    // another path may hold the same two letters).
    void load(const QString &json, TextEncoding encoding = TextEncoding::Ansi,
              const QString &fileName = QStringLiteral("show.json"))
    {
        QString text = json;
        text.replace(QStringLiteral("\"M/"), u'"' + mediaJson);
        // OBS Studio writes UTF-8 without a mark: that is what the code page reads.
        loadBytes(encoding == TextEncoding::Ansi ? text.toUtf8()
                                                 : HeldText(text, encoding).toFileBytes(),
                  fileName);
    }

    void loadBytes(const QByteArray &bytes, const QString &fileName = QStringLiteral("show.json"))
    {
        loadedBytes = bytes;
        loadedPath = style == PathStyle::Windows && workingFolder
                         ? QStringLiteral("C:\\Loaded\\") + fileName
                         : tmp.filePath(QStringLiteral("loaded/") + fileName);
        put(loadedPath, loadedBytes);
        JSONfile = HeldText::fromFileBytes(loadedBytes);
    }

    // The disk form of a file or folder in the media folder; name has slashes.
    QString disk(const QString &name) const { return PathToWindows(mediaJson + name, style); }

    QString mediaFile(const QString &name, const QByteArray &bytes = "data")
    {
        return put(disk(name), bytes);
    }

    // Writes bytes to path (absolute, or relative to the temporary folder),
    // creating its folders; gives path back.
    QString put(const QString &path, const QByteArray &bytes) const
    {
        const QString full = QDir(tmp.path()).filePath(path);
        QDir().mkpath(QFileInfo(full).absolutePath());
        QFile file(full);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
            << full.toStdString();
        return path;
    }

    void addRow(const QString &name, const QString &mediaName)
    {
        catalogue.SourceList.add(row(name, disk(mediaName), mediaJson + mediaName));
    }

    // A new path as the saved collection holds it, with real letters.
    QString jsonTarget(const QString &name) const
    {
        return WindowsToUnix(targetDir(), style) + name;
    }

    MigrationInputs inputs() const
    {
        MigrationInputs in;
        in.catalogue = catalogue;
        in.JSONfile = JSONfile;
        in.loadedFilePath = loadedPath;
        in.sceneCollectionFolder = scenes;
        in.folderDialogStart = QStringLiteral("/start");
        in.style = style;
        return in;
    }

    MigrationOutcome migrate()
    {
        log.messages.clear();
        MigrationCommand command(inputs(), log, clock);
        return command.run(questions);
    }

    QString newFilePath() const
    {
        return withTrailingSeparator(scenes, style) +
               QStringLiteral("show (migrated 2024.3.7.9.5.3).json");
    }

    QString targetDir() const { return withTrailingSeparator(target, style); }

    TempFolder tmp;
    PathStyle style = PathStyle::Posix;
    std::optional<WorkingFolder> workingFolder; // Windows style on a POSIX host
    QString media, mediaJson, scenes, target;
    QString loadedPath;
    QByteArray loadedBytes;
    HeldText JSONfile;
    Catalogue catalogue;
    RecordingLog log;
    FixedClock clock;
    ScriptedQuestions questions;
};

} // namespace tessary::test
