// The one table of file types: well formed, and found whatever the case.
#include "analysis/FileTypes.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace tessary;

// Goes through the table once and gathers the extensions and picture names in sets, which shows up
// duplicates between rows that a check of single rows would miss.
TEST(FileTypes, EveryRowIsCompleteAndUnique)
{
    QSet<QString> extensions;
    QSet<QString> pictures;
    for (const FileType &type : fileTypes()) {
        const QString extension = type.extension.toString();
        SCOPED_TRACE(extension.toStdString());
        EXPECT_TRUE(extension.startsWith(u'.'));
        // The lookup upper-cases the letters of the extension it is given, so a row in lower case
        // would not be found.
        EXPECT_EQ(extension, extension.toUpper());
        // Tested before the insertion, or the row would find itself.
        EXPECT_FALSE(extensions.contains(extension));
        extensions.insert(extension);

        EXPECT_NE(type.preview, PreviewRole::None);
        // A badge has its own picture; a row without one has none.
        EXPECT_EQ(type.picture.isEmpty(), type.badge == ItemIcon::None);
        if (type.badge != ItemIcon::None) {
            EXPECT_EQ(pictureNameOf(type.badge), type.picture.toString());
            EXPECT_FALSE(pictures.contains(type.picture.toString()));
            pictures.insert(type.picture.toString());
        }
        // Compares addresses: the lookup has to return this very row of the table, not a copy. The
        // loop variable must therefore stay a reference.
        EXPECT_EQ(fileTypeOfExtension(type.extension), &type);
    }
    // These two badges mark a status and not a file type, so their pictures must differ from those
    // gathered from the table.
    for (const ItemIcon status : {ItemIcon::Status404, ItemIcon::StatusDir}) {
        EXPECT_FALSE(pictureNameOf(status).isEmpty());
        EXPECT_FALSE(pictures.contains(pictureNameOf(status)));
    }
    EXPECT_TRUE(pictureNameOf(ItemIcon::None).isEmpty());
}

TEST(FileTypes, LookupIgnoresTheCaseOfLettersAToZ)
{
    // Badge and role are given separately because a known type may lack a badge: ".jpeg" previews
    // as a picture without one, while ".flac" has neither. The last path has its only dot in a
    // folder name, which must not count as an extension; that depends on the backslash being a
    // separator in the Windows style.
    const struct
    {
        const char *path;
        PathStyle style;
        ItemIcon badge;
        PreviewRole role;
    } cases[] = {
        {"/m/logo.png", PathStyle::Posix, ItemIcon::PNG, PreviewRole::Picture},
        {"/m/logo.Png", PathStyle::Posix, ItemIcon::PNG, PreviewRole::Picture},
        {"C:\\M\\CLIP.MP4", PathStyle::Windows, ItemIcon::MP4, PreviewRole::Video},
        {"C:\\m\\phone.3Gp", PathStyle::Windows, ItemIcon::GP3, PreviewRole::Video},
        {"/m/song.Mp3", PathStyle::Posix, ItemIcon::MP3, PreviewRole::Sound},
        {"/m/photo.jpeg", PathStyle::Posix, ItemIcon::None, PreviewRole::Picture},
        {"/m/glow.Shader", PathStyle::Posix, ItemIcon::SHADER, PreviewRole::Shader},
        // Only a to z are upper-cased: a long s stays and finds nothing.
        {"/m/glow.\u017Fhader", PathStyle::Posix, ItemIcon::None, PreviewRole::None},
        {"/m/song.flac", PathStyle::Posix, ItemIcon::None, PreviewRole::None},
        {"/m/readme", PathStyle::Posix, ItemIcon::None, PreviewRole::None},
        {"C:\\m.png\\readme", PathStyle::Windows, ItemIcon::None, PreviewRole::None},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const QString path = QString::fromUtf8(c.path);
        const FileType *type = fileTypeOf(path, c.style);
        // A null row reads as no badge, so unknown types fit the same table as types without a
        // badge.
        EXPECT_EQ(type ? type->badge : ItemIcon::None, c.badge);
        EXPECT_EQ(previewRoleOf(path, c.style), c.role);
    }
}
