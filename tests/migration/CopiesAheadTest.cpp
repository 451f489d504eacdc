// Files copied ahead on a few threads: the log, the names, the copies and the
// new collection are those of copying one file after another, and a stop
// leaves exactly the files whose rows were logged.
#include "MigrationFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace tessary::test {
namespace {

class CopiesAheadTest : public MigrationFixture
{
protected:
    // Files that finish out of order: big ones among small ones; a source
    // named twice; two files of one name; names the target folder holds
    // already, with the same and with other bytes; and a folder.
    void SetUp() override
    {
        MigrationFixture::SetUp();
        QString sources;
        const auto add = [&](const QString &name) {
            addRow(name, name);
            sources += QStringLiteral(R"({"id": "image_source", "name": "%1", )"
                                      R"("settings": {"file": "M/%1"}},)")
                           .arg(name);
        };
        for (int i = 0; i < 30; ++i) {
            const QString name = QStringLiteral("clip%1.png").arg(i);
            mediaFile(name, QByteArray(i % 7 == 0 ? 3 << 20 : 100 + i, char('a' + i % 26)));
            add(name);
        }
        mediaFile("other/clip3.png", "another clip 3");
        add("other/clip3.png");
        addRow("clip5.png again", "clip5.png");
        mediaFile("same.png", "same bytes");
        add("same.png");
        mediaFile("taken.png", "new bytes");
        add("taken.png");
        for (int i = 0; i < 12; ++i)
            mediaFile(QStringLiteral("slides/s%1.png").arg(i), QByteArray(5000 * (i + 1), 's'));
        catalogue.SourceList.add(row("Slides", disk("slides"), mediaJson + "slides"));
        sources += R"({"id": "slideshow", "name": "Slides", "settings": {"files": )"
                   R"([{"value": "M/slides"}]}})";
        load(
            QStringLiteral(R"({"name": "Show", "sources": [%1], "transitions": []})").arg(sources));
    }

    void prepareTarget()
    {
        QDir(target).removeRecursively();
        QFile::remove(newFilePath());
        put(targetDir() + "same.png", "same bytes");
        put(targetDir() + "taken.png", "old bytes");
    }

    struct Run
    {
        QStringList log;
        QMap<QString, QByteArray> files; // the target folder, relative names
        MigrationOutcome outcome;
        QByteArray saved;
    };

    Run migrateWith(int copyThreads)
    {
        prepareTarget();
        log.messages.clear();
        MigrationInputs in = inputs();
        in.copyThreads = copyThreads;
        MigrationCommand command(in, log, clock);
        Run run;
        run.outcome = command.run(questions);
        run.log = log.messages;
        run.files = targetFiles();
        run.saved = readAll(newFilePath());
        return run;
    }

    QMap<QString, QByteArray> targetFiles() const
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(target, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files.insert(path.mid(targetDir().size()), readAll(path));
        }
        return files;
    }
};

TEST_F(CopiesAheadTest, EverythingIsAsWhenOneFileIsCopiedAfterAnother)
{
    const Run oneByOne = migrateWith(0);
    ASSERT_TRUE(oneByOne.outcome.saved) << oneByOne.log.join('\n').toStdString();
    EXPECT_EQ(oneByOne.files.value("clip3 (2).png"), "another clip 3");
    EXPECT_EQ(oneByOne.files.value("taken (2).png"), "new bytes");
    EXPECT_EQ(oneByOne.files.value("slides/s11.png").size(), 60000);

    for (const int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        const Run ahead = migrateWith(threads);
        EXPECT_EQ(ahead.log, oneByOne.log);
        EXPECT_EQ(ahead.files, oneByOne.files); // no partial file either
        EXPECT_EQ(ahead.saved, oneByOne.saved);
        EXPECT_EQ(ahead.outcome.copiedItems, oneByOne.outcome.copiedItems);
    }
}

// A stop: the files of the rows logged as copied are there, complete, and
// nothing else; what was copied ahead for later rows is gone.
TEST_F(CopiesAheadTest, AStopLeavesTheFilesOfTheLoggedRowsAndNothingElse)
{
    for (const int stopAfter : {1, 8, 29}) {
        SCOPED_TRACE(stopAfter);
        prepareTarget();
        log.messages.clear();
        MigrationCommand command(inputs(), log, clock);
        const std::optional<MigrationPlan> plan = command.prepare(questions);
        ASSERT_TRUE(plan.has_value());
        const MigrationOutcome outcome = command.execute(*plan, [&](const MigrationProgress &p) {
            if (p.filesDone == stopAfter)
                command.requestStop();
        });
        EXPECT_EQ(outcome.result, MigrationResult::Stopped);
        EXPECT_EQ(log.messages.count("  Copy successful"), stopAfter);
        EXPECT_FALSE(log.messages.contains("  Copy failed"));
        const QMap<QString, QByteArray> files = targetFiles();
        EXPECT_EQ(files.size(), stopAfter + 2) << QStringList(files.keys()).join(' ').toStdString();
        for (int i = 0; i < stopAfter; ++i) {
            const QString name = QStringLiteral("clip%1.png").arg(i);
            EXPECT_EQ(files.value(name), readAll(disk(name))) << name.toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(newFilePath()));
    }
}

} // namespace
} // namespace tessary::test
