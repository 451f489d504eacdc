// Collections on systems whose ANSI code page has two bytes per character
// (Japanese, Chinese, Korean Windows). OBS Studio writes UTF-8 there too,
// which such a code page does not give back byte for byte: the collection is
// held as UTF-8, shown with real letters and written back unchanged but for
// the new paths and name. A file that neither the code page nor UTF-8 gives
// back is analysed, but no command saves a collection from it.
#include "MigrationFixture.h"
#include "analysis/CollectionAnalysis.h"
#include "analysis/NewCollectionFile.h"
#include "core/NewCollectionNames.h"
#include "migration/Unpacking.h"
#include "relink/Relinking.h"
#include "report/AnalysisReport.h"
#include "review/ReviewModel.h"
#include "support/PathStyles.h"
#include "support/TestCodePages.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <functional>
#include <tuple>

using namespace tessary;
using namespace tessary::test;
using platform::CodePage;

namespace {

// Japanese, Chinese, Korean, Cyrillic, German and emoji names and paths.
// "M/" stands for the media folder. No name survives all four code pages.
const char *const kWorldCollection = R"({
    "name": "配信 Bühne 🎬",
    "sources": [
        {"id": "scene", "name": "日本語のシーン",
         "settings": {"items": [{"name": "クリップ2"}, {"name": "한국어 장면"}]}},
        {"id": "image_source", "name": "クリップ2", "settings": {"file": "M/日本語/クリップ2.png"}},
        {"id": "ffmpeg_source", "name": "한국어 장면",
         "settings": {"local_file": "M/한국어 장면.mp4"}},
        {"id": "image_source", "name": "Сцена", "settings": {"file": "M/Сцена/Übergänge.png"}},
        {"id": "image_source", "name": "Straße", "settings": {"file": "M/中文 配信/Straße – Intro 🎬.png"}}
    ],
    "transitions": []
})";

// The media of kWorldCollection, by their names under "M/".
const QStringList kWorldMedia = {
    QString::fromUtf8("日本語/クリップ2.png"),
    QString::fromUtf8("한국어 장면.mp4"),
    QString::fromUtf8("Сцена/Übergänge.png"),
    QString::fromUtf8("中文 配信/Straße – Intro 🎬.png"),
};

// With CR LF, the only line break a held text writes back.
QString withCrLf(const char *json)
{
    return QString::fromUtf8(json).replace(u'\n', QStringLiteral("\r\n"));
}

bool isStrictUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError() && !bytes.startsWith("\xEF\xBB\xBF");
}

class DoubleByteMigrationTest
    : public MigrationFixture,
      public ::testing::WithParamInterface<std::tuple<unsigned, PathStyle>>
{
protected:
    void SetUp() override
    {
        MigrationFixture::SetUp();
        useStyle(std::get<1>(GetParam()));
        chooseTarget(newFolderNamed(QString::fromUtf8("配信素材 Ärger")));
    }

    CodePage codePage() const { return testCodePage(std::get<0>(GetParam())); }

    // Loads the collection as a system with this code page would, and
    // analyses it as the open command does.
    AnalysisOutcome open(const QString &json)
    {
        load(json);
        JSONfile = HeldText::fromFileBytes(loadedBytes, codePage());
        AnalysisOutcome analysis =
            analyseCollection(JSONfile, style, inFolderOf(loadedPath, style, {}));
        catalogue = analysis.catalogue;
        return analysis;
    }
};

TEST_P(DoubleByteMigrationTest,
       AUtf8CollectionIsShownWithRealLettersAndSavedUnchangedButForItsNewPaths)
{
    for (const QString &name : kWorldMedia)
        mediaFile(name, name.toUtf8());
    const AnalysisOutcome analysis = open(withCrLf(kWorldCollection));
    ASSERT_TRUE(analysis.ok()) << analysis.failure.toStdString();
    EXPECT_EQ(JSONfile.encoding(), TextEncoding::Utf8);
    EXPECT_EQ(JSONfile.toFileBytes(), loadedBytes);

    // The analysis: scene, item and source names and the disk paths.
    ASSERT_EQ(catalogue.SceneCount(), 1);
    EXPECT_EQ(catalogue.SceneList[1].Name, QString::fromUtf8("日本語のシーン"));
    EXPECT_EQ(catalogue.SceneList[1].Sources[2].Source, QString::fromUtf8("한국어 장면"));
    ASSERT_EQ(catalogue.SourceCount(), 4);
    EXPECT_EQ(catalogue.ErrorCount(), 0);
    const QStringList names = {QString::fromUtf8("クリップ2"), QString::fromUtf8("한국어 장면"),
                               QString::fromUtf8("Сцена"), QString::fromUtf8("Straße")};
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(catalogue.SourceList[n].Name, names[n - 1]);
        EXPECT_EQ(catalogue.SourceList[n].Filename, disk(kWorldMedia[n - 1]));
    }
    EXPECT_EQ(catalogue.SourceList[1].Scenes, QString::fromUtf8("日本語のシーン"));

    // The review list and the report show what the analysis found.
    LoadedCollection loaded;
    ReviewModel list(loaded);
    list.FillListbox(catalogue);
    EXPECT_EQ(list.data(list.index(1, ReviewModel::NameColumn)).toString(), names[1]);
    EXPECT_EQ(list.data(list.index(3, ReviewModel::PathColumn)).toString(), disk(kWorldMedia[3]));
    const QString report = MakeReport(catalogue, loadedPath, JSONfile.form(), style).text();
    for (const QString &shown : {QString::fromUtf8("配信 Bühne 🎬"), disk(kWorldMedia[0]),
                                 QString::fromUtf8("日本語のシーン")})
        EXPECT_TRUE(report.contains(shown)) << shown.toStdString();

    const MigrationOutcome outcome = migrate();
    ASSERT_TRUE(outcome.saved) << log.messages.join(u'\n').toStdString();

    // The log names paths and the collection with real letters.
    for (const QString &line :
         {QStringLiteral("  Replacing JSON item name \"") + mediaJson + kWorldMedia[0] + u'"',
          QStringLiteral("  with \"") + jsonTarget(QString::fromUtf8("クリップ2.png")) + u'"',
          QString::fromUtf8("  to \"配信 Bühne 🎬 (migrated 2024.3.7.9.5.3)\"")})
        EXPECT_TRUE(log.messages.contains(line)) << line.toStdString();

    // Byte for byte the loaded file, but for the new paths and the name.
    QByteArray expected = loadedBytes;
    for (const QString &name : kWorldMedia)
        expected.replace((mediaJson + name).toUtf8(),
                         jsonTarget(name.mid(name.lastIndexOf(u'/') + 1)).toUtf8());
    expected.replace(QByteArray("\"name\": \"配信 Bühne 🎬\""),
                     QByteArray("\"name\": \"配信 Bühne 🎬 (migrated 2024.3.7.9.5.3)\""));
    const QByteArray saved = readAll(newFilePath());
    EXPECT_EQ(QString::fromUtf8(saved), QString::fromUtf8(expected));
    EXPECT_TRUE(isStrictUtf8(saved));
    QJsonParseError error;
    const QJsonDocument parsed = QJsonDocument::fromJson(saved, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_EQ(parsed["sources"][4]["settings"]["file"].toString(),
              jsonTarget(QString::fromUtf8("Straße – Intro 🎬.png")));
    EXPECT_EQ(readAll(targetDir() + QString::fromUtf8("Straße – Intro 🎬.png")),
              kWorldMedia[3].toUtf8());
}

TEST_P(DoubleByteMigrationTest, AnAsciiCollectionTakesNewPathsInUtf8)
{
    // Every code page keeps these bytes, but the UTF-8 of the target folder's
    // letters would not survive a double-byte code page.
    mediaFile("intro.mp4");
    const AnalysisOutcome analysis = open(withCrLf(R"({
    "name": "Show",
    "sources": [{"id": "ffmpeg_source", "name": "Intro", "settings": {"local_file": "M/intro.mp4"}}],
    "transitions": []
})"));
    ASSERT_TRUE(analysis.ok()) << analysis.failure.toStdString();
    ASSERT_TRUE(migrate().saved) << log.messages.join(u'\n').toStdString();
    const QByteArray saved = readAll(newFilePath());
    EXPECT_TRUE(saved.contains(jsonTarget(QStringLiteral("intro.mp4")).toUtf8()));
    EXPECT_TRUE(isStrictUtf8(saved));
}

INSTANTIATE_TEST_SUITE_P(CodePagesAndPathStyles, DoubleByteMigrationTest,
                         ::testing::Combine(::testing::Values(932u, 936u, 949u, 950u),
                                            bothPathStyles()),
                         [](const auto &info) {
                             return "CodePage" + std::to_string(std::get<0>(info.param)) +
                                    pathStyleName({std::get<1>(info.param), info.index});
                         });

// Neither code page 932 nor UTF-8 gives these bytes back: a stray 0x85 with
// a pair the code page leaves undefined, in a source's name.
const char *const kLostBytes = "{\r\n"
                               "    \"name\": \"Show\",\r\n"
                               "    \"sources\": [{\"id\": \"image_source\", \"name\": "
                               "\"Bild \x85\x40\", \"settings\": {\"file\": \"M/a.png\"}}],\r\n"
                               "    \"transitions\": []\r\n"
                               "}";

class KeptBytesTest : public MigrationFixture, public ::testing::WithParamInterface<PathStyle>
{
protected:
    void SetUp() override
    {
        MigrationFixture::SetUp();
        useStyle(GetParam());
        mediaFile("a.png", "picture");
        QString json = QString::fromLatin1(kLostBytes);
        json.replace(QStringLiteral("M/"), mediaJson);
        loadBytes(json.toLatin1());
        JSONfile = HeldText::fromFileBytes(loadedBytes, testCodePage(932));
        const AnalysisOutcome analysis =
            analyseCollection(JSONfile, style, inFolderOf(loadedPath, style, {}));
        catalogue = analysis.catalogue;
    }

    // The user's collection folder holds no collection of ours.
    void expectNothingSaved() const
    {
        const QString folder = style == PathStyle::Windows && workingFolder ? tmp.path() : scenes;
        EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*(*).json")}, QDir::Files).isEmpty());
    }
};

TEST_P(KeptBytesTest, AFileNeitherTheCodePageNorUtf8KeepsIsAnalysedButNeverSaved)
{
    EXPECT_FALSE(JSONfile.keepable());
    EXPECT_EQ(JSONfile.encoding(), TextEncoding::Ansi);
    ASSERT_EQ(catalogue.SourceCount(), 1);
    EXPECT_EQ(catalogue.ErrorCount(), 0);
    EXPECT_EQ(catalogue.SourceList[1].Filename, disk("a.png"));

    struct Command
    {
        const char *name;
        std::function<QString()> run; // what the command says when it saves nothing
    };
    const QString refusal = QStringLiteral("the file's text encoding cannot be kept");
    const Command commands[] = {
        {"migrate",
         [&] {
             const MigrationOutcome outcome = migrate();
             EXPECT_FALSE(outcome.saved);
             EXPECT_EQ(outcome.result, MigrationResult::Failed);
             // Refused before the user is asked anything or a folder is made.
             EXPECT_EQ(questions.dialogs, 0);
             EXPECT_TRUE(questions.confirmations.isEmpty());
             EXPECT_FALSE(QFileInfo::exists(QDir(tmp.path()).filePath(targetDir())))
                 << "a target folder was made for an attempt that cannot save";
             return log.messages.last();
         }},
        {"pack",
         [&] {
             MigrationInputs in = inputs();
             in.pack = true;
             log.messages.clear();
             const MigrationOutcome outcome = MigrationCommand(in, log, clock).run(questions);
             EXPECT_FALSE(outcome.saved);
             return log.messages.last();
         }},
        {"relink",
         [&] {
             const RelinkedText relinked =
                 relinkText(JSONfile, catalogue, {{disk("a.png"), disk("a.png")}}, style);
             const SavedCollection saved = saveAsNewCollection(
                 relinked.JSONfile, loadedPath, scenes,
                 newCollectionSuffix(QStringLiteral("relinked"), clock.now()), style);
             EXPECT_FALSE(saved.saved);
             return saved.error;
         }},
        {"unpack",
         [&] {
             HeldText packed = JSONfile;
             packed.setText(QString(JSONfile.text()).replace(mediaJson, QStringLiteral("./")));
             const UnpackOutcome unpacked =
                 unpackCollection(loadedPath, packed, scenes, clock.now(), style);
             EXPECT_EQ(unpacked.resolved.size(), 1);
             EXPECT_FALSE(unpacked.saved);
             return unpacked.saveError;
         }},
    };
    for (const Command &command : commands) {
        SCOPED_TRACE(command.name);
        const QString said = command.run();
        EXPECT_TRUE(said.contains(refusal)) << said.toStdString();
        expectNothingSaved();
    }
    EXPECT_TRUE(log.messages.contains(
        QStringLiteral("  Migration failed - the file's text encoding cannot be kept - no file "
                       "saved")));
}

INSTANTIATE_TEST_SUITE_P(PathStyles, KeptBytesTest, bothPathStyles(), pathStyleName);

} // namespace
