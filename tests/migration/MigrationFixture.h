// Scripted migration attempts: a collection, its media and the user's scene
// collection folder, all inside one temporary folder; fake answers, a fixed
// clock and a log that records the bare messages.
#pragma once

#include "analysis/Catalogue.h"
#include "analysis/HeldText.h"
#include "migration/MigrationCommand.h"
#include "support/MigrationDoubles.h"
#include "support/TestFiles.h"

#include <QStringList>
#include <gtest/gtest.h>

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
        target = tmp.filePath(QStringLiteral("out"));
        questions.folder = target;
        catalogue.CollectionName = QStringLiteral("Show");
    }

    void TearDown() override
    {
        if (!loadedPath.isEmpty()) {
            EXPECT_EQ(readAll(loadedPath), loadedBytes) << "the loaded file was written";
        }
    }

    // Writes the loaded collection file; text's "M/" stands for the media folder.
    void load(const QString &json, TextEncoding encoding = TextEncoding::Ansi,
              const QString &fileName = QStringLiteral("show.json"))
    {
        QString text = json;
        text.replace(QStringLiteral("M/"), media + u'/');
        // OBS Studio writes UTF-8 without a mark: that is what the code page reads.
        loadBytes(encoding == TextEncoding::Ansi ? text.toUtf8()
                                                 : HeldText(text, encoding).toFileBytes(),
                  fileName);
    }

    void loadBytes(const QByteArray &bytes, const QString &fileName = QStringLiteral("show.json"))
    {
        loadedBytes = bytes;
        loadedPath = tmp.write(QStringLiteral("loaded/") + fileName, loadedBytes);
        JSONfile = HeldText::fromFileBytes(loadedBytes);
    }

    QString mediaFile(const QString &name, const QByteArray &bytes = "data")
    {
        return tmp.write(QStringLiteral("media/") + name, bytes);
    }

    void addRow(const QString &name, const QString &mediaName)
    {
        const QString disk = media + u'/' + mediaName;
        catalogue.SourceList.add(row(name, disk, disk));
    }

    MigrationInputs inputs() const
    {
        MigrationInputs in;
        in.catalogue = catalogue;
        in.JSONfile = JSONfile;
        in.loadedFilePath = loadedPath;
        in.sceneCollectionFolder = scenes;
        in.folderDialogStart = QStringLiteral("/start");
        in.style = PathStyle::Posix;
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
        return scenes + QStringLiteral("/show (migrated 2024.3.7.9.5.3).json");
    }

    QString targetDir() const { return target + u'/'; }

    TempFolder tmp;
    QString media, scenes, target;
    QString loadedPath;
    QByteArray loadedBytes;
    HeldText JSONfile;
    Catalogue catalogue;
    RecordingLog log;
    FixedClock clock;
    ScriptedQuestions questions;
};

} // namespace tessary::test
