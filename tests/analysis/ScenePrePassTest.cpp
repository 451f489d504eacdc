/*
 * Checks how the scenes of a collection are gathered and how an item name is then traced back to
 * the scenes that use it. Small builders join raw JSON bytes, analyse() turns them into a
 * catalogue, and the tests look at its scene list or ask a SceneAssociation built on it. The list
 * is indexed from 1, in file order. Two rules run through the tests: a scene without usable items
 * ends the gathering, and a last scene without items makes the lookup answer nothing. The final
 * test goes through real files and checks what a held catalogue keeps when another analysis is
 * adopted.
 */
#include "analysis/ScenePrePass.h"

#include "analysis/CollectionAnalysis.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

using namespace tessary;

namespace {

// A collection in the indented shape of older OBS versions.
QByteArray collection(const QByteArray &sources, const QByteArray &name = "Show")
{
    // Bytes are joined as they come, so a name can carry any encoding or a JSON escape. The caller
    // has to separate the sources with commas.
    return "{\n  \"name\": \"" + name + "\",\n  \"sources\": [" + sources +
           "],\n  \"transitions\": []\n}\n";
}

// Each item gets a name and nothing else. An empty list still writes an "items" array, which is
// not the same case as a scene where that member is absent.
QByteArray scene(const QByteArray &name, const QList<QByteArray> &items)
{
    QByteArray list;
    // The comma goes in front of each item but the first, as JSON allows none at the end.
    for (const QByteArray &item : items)
        list += (list.isEmpty() ? "" : ",") + QByteArray("{\"name\": \"") + item + "\"}";
    return "{\"id\": \"scene\", \"name\": \"" + name + "\", \"settings\": {\"items\": [" + list +
           "]}}";
}

Catalogue analyse(const QByteArray &bytes)
{
    // The path style is fixed, so the results do not depend on the host.
    const AnalysisOutcome outcome =
        analyseCollection(HeldText::fromFileBytes(bytes), PathStyle::Windows);
    // A failure is recorded but does not stop the test, so callers check a count before they index
    // the scene list.
    EXPECT_TRUE(outcome.ok()) << outcome.failure.toStdString();
    return outcome.catalogue;
}

QStringList sceneNames(const Catalogue &c)
{
    QStringList names;
    for (const TScene &s : c.SceneList)
        names << s.Name;
    return names;
}

} // namespace

TEST(ScenePrePass, OnlyEntriesWithIdExactlySceneAreScenes)
{
    // "Scene" differs in case and " scene" has a leading blank. Either would turn up in the list
    // if the id were compared loosely.
    const Catalogue c =
        analyse(collection(scene("Main", {"Logo"}) + "," +
                           R"({"id": "Scene", "name": "Capital", "settings": {"items": []}},)"
                           R"({"id": " scene", "name": "Blank", "settings": {"items": []}},)"
                           R"({"id": "image_source", "name": "Logo", "settings": {}})"));
    EXPECT_EQ(c.CollectionName, QStringLiteral("Show"));
    EXPECT_EQ(sceneNames(c), QStringList{QStringLiteral("Main")});
    ASSERT_EQ(c.SceneList[1].Numsources(), 1);
    EXPECT_EQ(c.SceneList[1].Sources[1].Source, QStringLiteral("Logo"));
}

TEST(ScenePrePass, NoScenesGivesAnEmptySceneList)
{
    const Catalogue c = analyse(collection(R"({"id": "image_source", "name": "Logo"})"));
    EXPECT_EQ(c.SceneCount(), 0);
    // In Qt a null and an empty string compare equal, so this accepts both.
    EXPECT_EQ(SceneAssociation(c).ListAssociatedScenes(QStringLiteral("Logo")), QString());
}

TEST(ScenePrePass, ASceneWithoutItemsEndsThePassButIsKept)
{
    const Catalogue c =
        analyse(collection(scene("One", {"Logo"}) + "," + scene("Two", {"Logo"}) + "," +
                           R"({"id": "scene", "name": "Three", "settings": {"nothing": 1}},)" +
                           scene("Four", {"Logo"}) + "," + scene("Five", {"Logo"})));
    // Three is entered before its missing items are noticed, so it stays. Four and Five are sound
    // but come after the stop and are not reached.
    EXPECT_EQ(sceneNames(c), (QStringList{"One", "Two", "Three"}));
    EXPECT_EQ(c.SceneList[3].Numsources(), 0);
    // The last scene in use has no items, so no source is associated.
    EXPECT_EQ(SceneAssociation(c).ListAssociatedScenes(QStringLiteral("Logo")), QString());
}

TEST(ScenePrePass, SettingsThatAreNoObjectEndThePassToo)
{
    // Here "settings" exists but is a string. Two is kept like a scene without items, and Three is
    // not reached.
    const Catalogue c = analyse(collection(scene("One", {"Logo"}) + "," +
                                           R"({"id": "scene", "name": "Two", "settings": "x"},)" +
                                           scene("Three", {"Logo"})));
    EXPECT_EQ(sceneNames(c), (QStringList{"One", "Two"}));
}

TEST(SceneAssociation, NamesEveryMatchingSceneInOrder)
{
    // End has an item on purpose: with an empty last scene every lookup below would return
    // nothing.
    const Catalogue c = analyse(collection(scene("Intro", {"Logo", "Cam"}) + "," +
                                           scene("Main", {"Logo", "logo", "Logo"}) + "," +
                                           scene("", {"Logo"}) + "," + scene("End", {"Cam"})));
    const SceneAssociation association(c);
    // A scene is named once per matching item, so Main comes twice. The nameless scene adds an
    // empty name, which leaves the separator at the end.
    EXPECT_EQ(association.ListAssociatedScenes("Logo"), QStringLiteral("Intro, Main, Main, "));
    EXPECT_EQ(association.ListAssociatedScenes("logo"), QStringLiteral("Main"));
    EXPECT_EQ(association.ListAssociatedScenes("Cam"), QStringLiteral("Intro, End"));
    // Names are compared exactly: the blank at the end is enough to miss.
    EXPECT_EQ(association.ListAssociatedScenes("Logo "), QString());
}

TEST(SceneAssociation, AnEmptyLastSceneEmptiesEveryAnswer)
{
    const Catalogue c = analyse(collection(scene("Intro", {"Logo"}) + "," + scene("Empty", {})));
    // Both scenes are listed, so the empty answer comes from the lookup and not from a gathering
    // that stopped early.
    EXPECT_EQ(c.SceneCount(), 2);
    EXPECT_EQ(SceneAssociation(c).ListAssociatedScenes("Logo"), QString());
}

// The same collection, with the letter ä in a scene, an item and the
// collection name, in every way a file can carry it.
TEST(ScenePrePass, NamesOutsideAsciiArriveAsRealLetters)
{
    const QString bar = QStringLiteral("B\u00e4r");
    const QByteArray utf8 = collection(scene("B\xC3\xA4r", {"Logo B\xC3\xA4r"}), "Show B\xC3\xA4r");
    const QString text = QString::fromUtf8(utf8);
    // Writes the byte order mark, then two bytes per code unit: ä, U+00E4, becomes E4 00 in little
    // endian and 00 E4 in big endian. The explicit length of 1 keeps the zero bytes, which would
    // otherwise count as the end of a string.
    auto utf16 = [&](bool bigEndian) {
        QByteArray out = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
        for (const QChar ch : text) {
            const char hi = char(ch.unicode() >> 8), lo = char(ch.unicode() & 0xFF);
            out += bigEndian ? QByteArray{&hi, 1} + QByteArray{&lo, 1}
                             : QByteArray{&lo, 1} + QByteArray{&hi, 1};
        }
        return out;
    };
    struct Case
    {
        const char *what;
        QByteArray bytes;
        QString collectionName; // as read: unrepaired
    };
    // Scene and item names come out the same in every case, but the collection name does not. In
    // UTF-8 without a mark the bytes C3 A4 stay two letters there, while a mark or the
    // Windows-1252 byte E4 gives a real ä.
    const Case cases[] = {
        {"UTF-8 without mark", utf8, QStringLiteral("Show B\u00c3\u00a4r")},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + utf8, QStringLiteral("Show ") + bar},
        {"UTF-16 LE", utf16(false), QStringLiteral("Show ") + bar},
        {"UTF-16 BE", utf16(true), QStringLiteral("Show ") + bar},
        // An escape reads in the text's form, as the raw letter would.
        {"\\u escapes", collection(scene("B\\u00e4r", {"Logo B\\u00e4r"}), "Show B\\u00e4r"),
         QStringLiteral("Show B\u00c3\u00a4r")},
        {"Windows-1252", collection(scene("B\xE4r", {"Logo B\xE4r"}), "Show B\xE4r"),
         QStringLiteral("Show ") + bar},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Catalogue catalogue = analyse(c.bytes);
        ASSERT_EQ(catalogue.SceneCount(), 1);
        EXPECT_EQ(catalogue.SceneList[1].Name, bar);
        EXPECT_EQ(catalogue.SceneList[1].Sources[1].Source, QStringLiteral("Logo ") + bar);
        EXPECT_EQ(catalogue.CollectionName, c.collectionName);
        // The lookup takes the repaired item name, so scene names and item names must have been
        // repaired alike.
        EXPECT_EQ(SceneAssociation(catalogue).ListAssociatedScenes(QStringLiteral("Logo ") + bar),
                  bar);
    }
}

TEST(OpenCollection, OpeningTwiceGivesTheSameCatalogueAndASecondFileReplacesTheFirst)
{
    test::TempFolder dir;
    const QString first =
        dir.write("first.json", collection(scene("A", {"x"}) + "," + scene("B", {"y"})));
    const QString second = dir.write("second.json", collection(scene("C", {"z"}), "Other"));

    const OpenedCollection once = openCollection(first, PathStyle::Windows);
    const OpenedCollection twice = openCollection(first, PathStyle::Windows);
    // Whole catalogues are compared, so anything carried over from the first opening would show.
    EXPECT_EQ(once.analysis.catalogue, twice.analysis.catalogue);
    EXPECT_EQ(once.JSONfile, twice.JSONfile);

    Catalogue held;
    held.adoptAnalysis(once.analysis.catalogue);
    // Set between the two adoptions, so the second one has a value it could wrongly clear.
    held.SelectedItemPath = QStringLiteral("C:\\kept.png");
    held.adoptAnalysis(openCollection(second, PathStyle::Windows).analysis.catalogue);
    // A and B are gone: adopting replaces the scenes and does not append to them, while the
    // selected path below survives.
    EXPECT_EQ(sceneNames(held), QStringList{"C"});
    EXPECT_EQ(held.CollectionName, QStringLiteral("Other"));
    EXPECT_EQ(held.SelectedItemPath, QStringLiteral("C:\\kept.png"));
}
