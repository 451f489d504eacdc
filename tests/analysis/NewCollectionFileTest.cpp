// New collections written beside the user's others.
#include "analysis/NewCollectionFile.h"

#include "core/NewCollectionNames.h"
#include "support/TestFiles.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace tessary;
using namespace tessary::test;

namespace {

TEST(NewCollectionFile, IsSavedBesideWithOnlyItsNameMarkedAndAFormerSuffixDropped)
{
    TempFolder disk;
    const QString scenes = disk.makeFolder(QStringLiteral("scenes"));
    // OBS Studio's own form: UTF-8 without a mark; the scene shares the name.
    const QByteArray bytes = R"({"name":"Bühne","sources":[{"id":"scene","name":"Bühne"}]})";
    const QString loaded = disk.write(QStringLiteral("scenes/Bühne.json"), bytes);
    const HeldText text = HeldText::fromFileBytes(bytes);

    // The last value, 42, does not show up in the suffix, and the numbers carry no leading zeros:
    // 3 stays 3, not 03.
    const QString suffix =
        newCollectionSuffix(QStringLiteral("relinked"), {2024, 3, 7, 9, 5, 3, 42});
    EXPECT_EQ(suffix, " (relinked 2024.3.7.9.5.3)");
    const SavedCollection saved =
        saveAsNewCollection(text, loaded, scenes, suffix, hostPathStyle());
    ASSERT_TRUE(saved.saved) << saved.error.toStdString();
    // (On Windows the name joins the folder with a backslash.)
    EXPECT_EQ(QDir::fromNativeSeparators(saved.path),
              scenes + "/Bühne (relinked 2024.3.7.9.5.3).json");
    // The scene called Bühne keeps its name, so the change has to hit the collection's own member
    // and not every equal string. The delimiter j is needed because the text contains a bracket
    // followed by a quote, which would end a plain raw string.
    EXPECT_EQ(readAll(saved.path), QByteArray(R"j({"name":"Bühne (relinked 2024.3.7.9.5.3)",)j"
                                              R"j("sources":[{"id":"scene","name":"Bühne"}]})j"));
    // The file that was loaded stays byte for byte as it was.
    EXPECT_EQ(readAll(loaded), bytes);

    // The target folder is not created on the way: the save fails and says why.
    const SavedCollection nowhere = saveAsNewCollection(
        text, loaded, disk.filePath(QStringLiteral("no such folder")), suffix, hostPathStyle());
    EXPECT_FALSE(nowhere.saved);
    EXPECT_FALSE(nowhere.error.isEmpty());

    // An unpacked bundle loses the packing's suffix, in both names.
    const QByteArray packed = R"j({"name":"Show (packed 2024.3.7.9.5.3)"})j";
    const QString bundle = disk.write(QStringLiteral("Show (packed 2024.3.7.9.5.3).json"), packed);
    // The last argument names the kind of suffix to drop. "Show (packed 2024.3.7.9.5.3)" is cut
    // back to "Show" before " (unpacked 2025.1.2.3.4.5)" is added, so suffixes do not pile up.
    const SavedCollection unpacked = saveAsNewCollection(
        HeldText::fromFileBytes(packed), bundle, scenes,
        newCollectionSuffix(QStringLiteral("unpacked"), {2025, 1, 2, 3, 4, 5, 0}), hostPathStyle(),
        QStringLiteral("packed"));
    ASSERT_TRUE(unpacked.saved);
    EXPECT_EQ(QDir::fromNativeSeparators(unpacked.path),
              scenes + "/Show (unpacked 2025.1.2.3.4.5).json");
    EXPECT_EQ(readAll(unpacked.path), R"j({"name":"Show (unpacked 2025.1.2.3.4.5)"})j");
}

} // namespace
