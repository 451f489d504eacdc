// "./" values of a packed collection: resolved inside the bundle folder only.
#include "migration/BundlePaths.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace tessary;

namespace {

TEST(BundlePaths, OnlyPathsThatStayInsideTheFolderAreResolved)
{
    const struct
    {
        const char *value;
        PathStyle style;
        const char *folder;
        const char *path; // empty: left as it is
    } cases[] = {
        {"./media/a.png", PathStyle::Posix, "/b", "/b/media/a.png"},
        {"./media/a.png", PathStyle::Windows, "E:\\Bundle\\", "E:\\Bundle\\media\\a.png"},
        {"./a/./b/../c.png", PathStyle::Posix, "/b/", "/b/a/c.png"},
        {"./../x.png", PathStyle::Posix, "/b", ""},
        {"./a/../../x.png", PathStyle::Windows, "E:\\B", ""},
        {"./C:\\x.png", PathStyle::Windows, "E:\\B", ""},
        {"./", PathStyle::Posix, "/b", ""},
        {"media/a.png", PathStyle::Posix, "/b", ""},
        {".//media//Bühne.png", PathStyle::Posix, "/b", "/b/media/Bühne.png"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(bundlePathInside(QString::fromUtf8(c.value), QString::fromUtf8(c.folder), c.style)
                      .toStdString(),
                  std::string(c.path))
            << c.value;
    }
}

TEST(BundlePaths, ResolvingKeepsTheEncodingAndEverythingElse)
{
    const QByteArray json = R"({"name":"./not a path?","sources":[)"
                            R"({"settings":{"file":"./media/Bühne.png"}},)"
                            R"({"settings":{"file":"./../outside.png"}},)"
                            R"({"settings":{"file":"/elsewhere/a.png"}}]})";
    for (const QByteArray &bytes : {json, QByteArray("\xEF\xBB\xBF") + json}) {
        const HeldText text = HeldText::fromFileBytes(bytes);
        const ResolvedBundle resolved =
            resolveBundlePaths(text, QStringLiteral("/moved/bundle"), PathStyle::Posix);
        EXPECT_EQ(resolved.resolved,
                  (QStringList{"./media/Bühne.png", "./not a path?"})); // a name is a value too
        EXPECT_EQ(resolved.leftAsIs, QStringList{"./../outside.png"});
        QByteArray saved = resolved.JSONfile.toFileBytes();
        if (bytes.startsWith("\xEF"))
            saved = saved.mid(3);
        QJsonParseError error;
        QJsonDocument::fromJson(saved, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError);
        EXPECT_TRUE(saved.contains("\"/moved/bundle/media/Bühne.png\""));
        EXPECT_TRUE(saved.contains("\"./../outside.png\""));
        EXPECT_TRUE(saved.contains("\"/elsewhere/a.png\""));
    }
}

} // namespace
