// The new collection is written in the encoding of the load, and the real
// analysis finds every migrated item inside the target folder.
#include "MigrationFixture.h"
#include "analysis/CollectionAnalysis.h"
#include "support/PathStyles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <tuple>

using namespace tessary;
using namespace tessary::test;

namespace {

// The parameter is the encoding the collection is written in before the migration and expected in
// again afterwards.
class MigrationEncodingTest : public MigrationFixture,
                              public ::testing::WithParamInterface<TextEncoding>
{};

// The rows come from the real analysis instead of addRow(), which runs once before the migration
// and once on its result.
TEST_P(MigrationEncodingTest, NewFileKeepsTheEncodingAndReanalysesCleanly)
{
    const TextEncoding encoding = GetParam();
    // Letters outside ASCII in the collection name, a media folder, a file
    // name and the target folder.
    load(QString::fromUtf8(R"({
    "name": "Bühne",
    "sources": [
        {"id": "image_source", "name": "Logo", "settings": {"file": "M/Bär/logo ö.png"}},
        {"id": "vlc_source", "name": "Clips", "settings": {"playlist": [{"value": "M/Clips"}]}}
    ],
    "transitions": [
        {"id": "obs_stinger_transition", "name": "Sting", "settings": {"path": "M/sting.webm"}}
    ]
})"),
         encoding);
    // The files have to exist before openCollection() runs: an item that the analysis cannot find
    // makes the migration refuse to start.
    mediaFile(QString::fromUtf8("Bär/logo ö.png"), "logo");
    mediaFile("Clips/one.mp4", "one");
    mediaFile("sting.webm", "sting");
    chooseTarget(tmp.filePath(QString::fromUtf8("Zielördner")));

    const OpenedCollection opened = openCollection(loadedPath, PathStyle::Posix);
    ASSERT_TRUE(opened.analysis.ok()) << opened.analysis.failure.toStdString();
    // Ends the test here if the load already mistakes the encoding, so that a later failure points
    // to the saving.
    ASSERT_EQ(opened.JSONfile.encoding(), encoding);
    // Catalogue and text must come from the same opening, because the migration looks up the rows'
    // paths in this text.
    catalogue = opened.analysis.catalogue;
    JSONfile = opened.JSONfile;
    // Three items: the image, the Clips folder and the stinger's file.
    ASSERT_EQ(catalogue.SourceCount(), 3) << "the source analysis has not landed";

    const MigrationOutcome outcome = migrate();
    ASSERT_TRUE(outcome.saved) << log.messages.join(u'\n').toStdString();

    // The log shows the collection name with its real letters, whatever the encoding.
    for (const char *line : {"  from \"Bühne\"", "  to \"Bühne (migrated 2024.3.7.9.5.3)\"",
                             "  before: Bühne", "  after: Bühne (migrated 2024.3.7.9.5.3)"})
        EXPECT_TRUE(log.messages.contains(QString::fromUtf8(line))) << line;

    const QByteArray bytes = readAll(newFilePath());
    // The encoding is worked out anew from the bytes on the disk and not taken from the outcome.
    EXPECT_EQ(HeldText::fromFileBytes(bytes).encoding(), encoding);
    // ö is U+00F6, in UTF-8 the two bytes C3 B6. Taken as two letters and encoded again, it would
    // become four bytes and the search would fail.
    if (encoding == TextEncoding::Ansi) {
        // Still UTF-8 without a mark, the target folder's letters included.
        EXPECT_TRUE(bytes.contains(targetDir().toUtf8() + "logo \xC3\xB6.png"));
        EXPECT_TRUE(bytes.contains("\"Bühne (migrated 2024.3.7.9.5.3)\""));
    }

    // Opening the result again closes the circle: the paths written by the migration must be
    // readable and lead to files that exist.
    const OpenedCollection migrated = openCollection(newFilePath(), PathStyle::Posix);
    ASSERT_TRUE(migrated.analysis.ok());
    const Catalogue &again = migrated.analysis.catalogue;
    EXPECT_EQ(again.ErrorCount(), 0);
    ASSERT_EQ(again.SourceCount(), 3);
    // targetDir() ends in a slash, so a neighbouring folder whose name merely begins the same way
    // would not pass.
    for (const TSource &item : again.SourceList)
        EXPECT_TRUE(item.Filename.startsWith(targetDir())) << item.Filename.toStdString();
    // The folder Bär is gone from the new path: a single file goes to the top of the target, while
    // the folder item Clips keeps its own name.
    EXPECT_EQ(readAll(targetDir() + QString::fromUtf8("logo ö.png")), "logo");
    EXPECT_EQ(readAll(targetDir() + "Clips/one.mp4"), "one");
}

INSTANTIATE_TEST_SUITE_P(Encodings, MigrationEncodingTest,
                         ::testing::Values(TextEncoding::Ansi, TextEncoding::Utf8Bom,
                                           TextEncoding::Utf16LE, TextEncoding::Utf16BE));

// The saved bytes as a strict reader of their encoding takes them; nullopt
// when they are not valid in it. A file without a mark holds UTF-8.
std::optional<QString> strictlyDecoded(QByteArray bytes, TextEncoding encoding)
{
    // These defaults serve a file without a mark: UTF-8 and an empty mark, which startsWith()
    // accepts and which leaves nothing to remove.
    QStringConverter::Encoding as = QStringConverter::Utf8;
    QByteArray mark;
    switch (encoding) {
    case TextEncoding::Ansi:
    case TextEncoding::Utf8:
        break;
    case TextEncoding::Utf8Bom:
        mark = "\xEF\xBB\xBF";
        break;
    case TextEncoding::Utf16LE:
        // The mark also tells the byte order: FF FE has the low byte first, FE FF the high byte.
        mark = "\xFF\xFE";
        as = QStringConverter::Utf16LE;
        break;
    case TextEncoding::Utf16BE:
        mark = "\xFE\xFF";
        as = QStringConverter::Utf16BE;
        break;
    }
    // A missing or different mark makes the file invalid, even if the rest could be decoded.
    if (!bytes.startsWith(mark))
        return std::nullopt;
    bytes.remove(0, mark.size());
    // Stateless makes the decoder report a sequence cut off at the end as an error, instead of
    // keeping it for a next call.
    QStringDecoder decoder(as, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    // The decoding takes place in the conversion to QString, so the error flag can be asked only
    // after it.
    if (decoder.hasError())
        return std::nullopt;
    // A letter beyond U+FFFF takes two units, a high and a low surrogate: U+1F3AC is D83C DFAC. A
    // proper pair is stepped over, and a lone half makes the text invalid. The size check keeps a
    // high surrogate at the very end from reading past the text; the second branch then rejects
    // it.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return std::nullopt;
    }
    return text;
}

// A collection whose letters outside ASCII are written both ways: as \u
// escapes and raw. The first two rows name the same file.
const char *const kMixedSpellings = R"({
    "name": "B\u00fchne \u914d\u4fe1",
    "sources": [
        {"id": "image_source", "name": "Escaped", "settings": {"file": "M/B\u00e4r.png"}},
        {"id": "ffmpeg_source", "name": "Raw", "settings": {"local_file": "M/Bär.png"}},
        {"id": "image_source", "name": "Raw only", "settings": {"file": "M/Ärger – 配信.png"}},
        {"id": "scene", "name": "Bühne 配信", "settings": {"items": [{"name": "Escaped"}]}}
    ],
    "transitions": [
        {"id": "obs_stinger_transition", "name": "Sting",
         "settings": {"path": "M/\ud83c\udfac sting.webm"}}
    ]
})";

// Runs for each pair of encoding and path style. The encoding is used for the load, the style is
// set in SetUp() and handed to the analysis.
class SavedCollectionTest
    : public MigrationFixture,
      public ::testing::WithParamInterface<std::tuple<TextEncoding, PathStyle>>
{
protected:
    void SetUp() override
    {
        // The base class comes first; the style and the target folder are then laid over what it
        // has set up.
        MigrationFixture::SetUp();
        useStyle(std::get<1>(GetParam()));
        // The name mixes spaces, a dash, an umlaut and Chinese characters, which no single-byte
        // code page can hold together.
        chooseTarget(newFolderNamed(QString::fromUtf8("Stream Medien – Ärger 配信")));
    }

    TextEncoding encoding() const { return std::get<0>(GetParam()); }

    // Loads, analyses and migrates the collection.
    MigrationOutcome migrateMixedSpellings()
    {
        load(QString::fromUtf8(kMixedSpellings), encoding());
        // One file serves two rows, Escaped and Raw, whose paths differ only in spelling.
        mediaFile(QString::fromUtf8("Bär.png"), "bear");
        mediaFile(QString::fromUtf8("Ärger – 配信.png"), "anger");
        mediaFile(QString::fromUtf8("\U0001F3AC sting.webm"), "sting");
        const OpenedCollection opened = openCollection(loadedPath, style);
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and do not
        // compile in a function that returns an outcome. The four items are Escaped, Raw, Raw only
        // and Sting; the scene is not one of them.
        EXPECT_EQ(opened.analysis.catalogue.ErrorCount(), 0);
        EXPECT_EQ(opened.analysis.catalogue.SourceCount(), 4);
        catalogue = opened.analysis.catalogue;
        JSONfile = opened.JSONfile;
        return migrate();
    }
};

TEST_P(SavedCollectionTest, IsValidInItsEncodingAndNamesEveryNewPath)
{
    const MigrationOutcome outcome = migrateMixedSpellings();
    ASSERT_TRUE(outcome.saved) << log.messages.join(u'\n').toStdString();

    // Reads the file with Qt's decoder and JSON parser instead of HeldText, so a mistake made
    // alike in loading and saving would still come to light.
    const std::optional<QString> text = strictlyDecoded(readAll(newFilePath()), encoding());
    ASSERT_TRUE(text.has_value()) << "not valid in its encoding";
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(text->toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();

    const QJsonArray sources = root["sources"].toArray();
    // A missing key ends in an empty string, so a changed structure fails the comparison and does
    // not crash the test.
    const auto setting = [&](int i, const char *key) {
        return sources[i].toObject()["settings"].toObject()[key].toString();
    };
    EXPECT_EQ(root["name"].toString(), QString::fromUtf8("Bühne 配信 (migrated 2024.3.7.9.5.3)"));
    // Both spellings of Bär.png must end in the same new path.
    EXPECT_EQ(setting(0, "file"), jsonTarget(QString::fromUtf8("Bär.png")));
    EXPECT_EQ(setting(1, "local_file"), jsonTarget(QString::fromUtf8("Bär.png")));
    EXPECT_EQ(setting(2, "file"), jsonTarget(QString::fromUtf8("Ärger – 配信.png")));
    // The scene has the collection's name, in raw letters where the collection uses escapes. It
    // must stay without the suffix.
    EXPECT_EQ(sources[3].toObject()["name"].toString(), QString::fromUtf8("Bühne 配信"));
    EXPECT_EQ(root["transitions"][0]["settings"]["path"].toString(),
              jsonTarget(QString::fromUtf8("\U0001F3AC sting.webm")));
    EXPECT_EQ(readAll(targetDir() + QString::fromUtf8("Bär.png")), "bear");
    EXPECT_EQ(readAll(targetDir() + QString::fromUtf8("\U0001F3AC sting.webm")), "sting");
}

TEST_P(SavedCollectionTest, TheLogShowsPathsAndNamesWithRealLetters)
{
    // In UTF-8, ä begins with the byte C3 and the dash with E2. Read byte by byte they would show
    // up as Ã and â, the two letters the last loop looks for.
    migrateMixedSpellings();
    const QString bear = QString::fromUtf8("Bär.png");
    // The lines with Bär.png are logged once for the row Escaped and once for Raw, so they are
    // expected twice and the others once. A path logged with its escape would leave the count at
    // 1.
    for (const QString &line :
         {"The new folder for this scene collection's OBS media files is: " + targetDir(),
          "  Replacing JSON item name \"" + mediaJson + bear + u'"',
          "  with \"" + jsonTarget(bear) + u'"',
          QString::fromUtf8("  to \"Bühne 配信 (migrated 2024.3.7.9.5.3)\"")})
        EXPECT_EQ(log.messages.count(line), line.contains(bear) ? 2 : 1) << line.toStdString();
    // The letters a text read through the code page holds for UTF-8 bytes.
    for (const QString &line : log.messages)
        EXPECT_FALSE(line.contains(QChar(0xC3)) || line.contains(QChar(0xE2)))
            << line.toStdString();
}

// Python's json.dump writes every letter outside ASCII as a \u escape: such
// an escape names its letter exactly, while raw UTF-8 bytes, read through
// the code page, are repaired. Here "\u00c3\u00a4" is the file Ã¤.png, and
// the raw "ä" (two bytes) is ä.png; both files lie in the media folder.
const char *const kExactEscapes = R"({
    "name": "Show \u00c3\u00a4",
    "sources": [
        {"id": "scene", "name": "Szene \u00c3\u00a4",
         "settings": {"items": [{"name": "Bild \u00c3\u00a4"}, {"name": "Bild ä"}]}},
        {"id": "image_source", "name": "Bild \u00c3\u00a4", "settings": {"file": "M/\u00c3\u00a4.png"}},
        {"id": "image_source", "name": "Bild ä", "settings": {"file": "M/ä.png"}}
    ],
    "transitions": []
})";

class ExactEscapesTest : public MigrationFixture, public ::testing::WithParamInterface<PathStyle>
{};

TEST_P(ExactEscapesTest, AnEscapedLetterNamesItsOwnFileAndARawOneIsRepaired)
{
    useStyle(GetParam());
    // These two letters have the numbers C3 and A4, which are also the UTF-8 bytes of ä. Read
    // through the code page, a raw ä therefore looks just like the escaped pair, and only the
    // spelling in the text tells them apart.
    const QString escapedName = QStringLiteral("\u00c3\u00a4"); // Ã¤, two letters
    const QString rawName = QStringLiteral("\u00e4");           // ä
    load(QString::fromUtf8(kExactEscapes));
    // The contents differ so that a mix-up of the two files shows after the copy.
    mediaFile(escapedName + ".png", "escaped");
    mediaFile(rawName + ".png", "raw");

    const OpenedCollection opened = openCollection(loadedPath, style);
    ASSERT_TRUE(opened.analysis.ok()) << opened.analysis.failure.toStdString();
    catalogue = opened.analysis.catalogue;
    JSONfile = opened.JSONfile;
    EXPECT_EQ(catalogue.SceneList[1].Name, "Szene " + escapedName);
    ASSERT_EQ(catalogue.SourceCount(), 2);
    EXPECT_EQ(catalogue.ErrorCount(), 0);
    const QString names[] = {escapedName, rawName};
    // Rows count from 1 and the array from 0: row 1 is the escaped item, row 2 the raw one.
    for (int n = 1; n <= 2; ++n) {
        const TSource &row = catalogue.SourceList[n];
        EXPECT_EQ(row.Name, "Bild " + names[n - 1]);
        EXPECT_EQ(row.Filename, disk(names[n - 1] + ".png"));
        // The scene lists both items by name, so its item names must be decoded by the same rule
        // as the sources to be matched.
        EXPECT_EQ(row.Scenes, "Szene " + escapedName);
        EXPECT_TRUE(row.Valid);
    }

    const MigrationOutcome outcome = migrate();
    ASSERT_TRUE(outcome.saved) << log.messages.join(u'\n').toStdString();
    // If the escaped pair were repaired like the raw letter, both rows would name ä.png and this
    // file would be missing.
    EXPECT_EQ(readAll(targetDir() + escapedName + ".png"), "escaped");
    EXPECT_EQ(readAll(targetDir() + rawName + ".png"), "raw");
    EXPECT_TRUE(log.messages.contains("  Replacing JSON item name \"" + mediaJson + escapedName +
                                      ".png\""));

    const OpenedCollection migrated = openCollection(newFilePath(), style);
    ASSERT_TRUE(migrated.analysis.ok());
    const Catalogue &again = migrated.analysis.catalogue;
    // The save must keep the pair apart from ä as well, otherwise both rows would lead to ä.png
    // when the new file is read.
    EXPECT_EQ(again.ErrorCount(), 0);
    ASSERT_EQ(again.SourceCount(), 2);
    EXPECT_EQ(again.SourceList[1].Filename,
              QDir::toNativeSeparators(targetDir()) + escapedName + ".png");
    EXPECT_EQ(again.SourceList[2].Filename,
              QDir::toNativeSeparators(targetDir()) + rawName + ".png");
    EXPECT_EQ(again.SourceList[1].Name, "Bild " + escapedName);
}

INSTANTIATE_TEST_SUITE_P(BothStyles, ExactEscapesTest, bothPathStyles(), pathStyleName);

// Four encodings times two path styles give eight runs of each SavedCollectionTest.
INSTANTIATE_TEST_SUITE_P(
    EncodingsAndPathStyles, SavedCollectionTest,
    ::testing::Combine(::testing::Values(TextEncoding::Ansi, TextEncoding::Utf8Bom,
                                         TextEncoding::Utf16LE, TextEncoding::Utf16BE),
                       ::testing::Values(PathStyle::Posix, PathStyle::Windows)));

} // namespace
