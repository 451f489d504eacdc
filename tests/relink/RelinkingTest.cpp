// Applying found paths to a held text: whole values, the text's own form,
// every row of one old path alike.
#include "relink/Relinking.h"

#include "analysis/CollectionAnalysis.h"
#include "support/TestFiles.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace tessary;
using namespace tessary::test;

namespace {

// Rewrites one missing path and analyses the result again, so the check covers both the saved
// bytes and what the program reads back from them.
TEST(Relinking, ChosenPathsReplaceWholeValuesInTheTextsOwnForm)
{
    TempFolder disk;
    const QString moved = disk.write(QStringLiteral("Bühne/logo.png"), "png");
    // A and B share one path. The path of C begins with that same path, so a plain search and
    // replace would damage it. D is missing too but is given no new path.
    const QByteArray json = R"({"name":"Show","sources":[
        {"id":"scene","name":"Main","settings":{"items":[{"name":"A"},{"name":"B"}]}},
        {"id":"image_source","name":"A","settings":{"file":"C:/Old/logo.png"}},
        {"id":"image_source","name":"B","settings":{"file":"C:/Old/logo.png"}},
        {"id":"image_source","name":"C","settings":{"file":"C:/Old/logo.png.bak"}},
        {"id":"image_source","name":"D","settings":{"file":"C:/Old/gone.png"}}],
        "transitions":[]})";

    // Runs once without and once with the UTF-8 byte order mark; the saved text must have the mark
    // exactly when the loaded one had it.
    for (const QByteArray &bytes : {json, QByteArray("\xEF\xBB\xBF") + json}) {
        const HeldText loaded = HeldText::fromFileBytes(bytes);
        const Catalogue catalogue = analyseCollection(loaded).catalogue;
        const QVector<MissingItem> missing = missingItemsOf(catalogue);
        ASSERT_EQ(missing.size(), 3); // each path once
        EXPECT_EQ(missing[0].kind, ItemKind::File);

        const RelinkedText relinked =
            relinkText(loaded, catalogue, {{missing[0].path, moved}}, hostPathStyle());
        EXPECT_EQ(relinked.rewrittenValues, 2);
        const QByteArray saved = relinked.JSONfile.toFileBytes();
        EXPECT_EQ(saved.startsWith("\xEF\xBB\xBF"), bytes.startsWith("\xEF\xBB\xBF"));
        QJsonParseError error;
        // The mark is three bytes long and is cut off before parsing.
        const QJsonDocument doc =
            QJsonDocument::fromJson(bytes.startsWith("\xEF") ? saved.mid(3) : saved, &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        EXPECT_TRUE(saved.contains(moved.toUtf8())); // real UTF-8 on disk
        EXPECT_TRUE(saved.contains("C:/Old/logo.png.bak"));

        const Catalogue after = analyseCollection(relinked.JSONfile).catalogue;
        EXPECT_EQ(after.ErrorCount(), 2); // C and D stay missing
        // Source rows count from 1 and the scene is not among them, so 1 is A and 2 is B.
        EXPECT_EQ(after.SourceList[1].Filename, QDir::toNativeSeparators(moved));
        EXPECT_TRUE(after.SourceList[2].Valid);
    }
}

// A row found clearly is chosen in both calls and a row not found in neither. The tied row b is
// left out by default; with true its first candidate, /x/b, is taken.
TEST(Relinking, ASearchChoosesOnlyWhatIsClearUnlessTiesMayTakeTheFirst)
{
    SearchOutcome outcome;
    outcome.results = {
        {{"a", ItemKind::File}, Finding::Found, {{"/x/a", 1, true}}},
        {{"b", ItemKind::File}, Finding::Ambiguous, {{"/x/b", 0, true}, {"/y/b", 0, true}}},
        {{"c", ItemKind::File}, Finding::NotFound, {}},
    };
    EXPECT_EQ(choicesOf(outcome), (RelinkChoices{{"a", "/x/a"}}));
    EXPECT_EQ(choicesOf(outcome, true), (RelinkChoices{{"a", "/x/a"}, {"b", "/x/b"}}));
}

} // namespace
