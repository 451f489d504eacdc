// What a value looks like on its way to a terminal.
#include "cli/TerminalText.h"

#include <gtest/gtest.h>

namespace tessary::cli {
namespace {

TEST(TerminalText, ControlCharactersBecomeVisibleAndEverythingElseStays)
{
    // The first row's "\n" and "\x" are a plain backslash and a letter, and they stay unchanged,
    // so the shown form is for reading and cannot be decoded back.
    const struct
    {
        QString value;
        QString shown;
    } cases[] = {
        {QStringLiteral("Bühne – 日本 C:\\new\\x.png"),
         QStringLiteral("Bühne – 日本 C:\\new\\x.png")},
        {QStringLiteral("Evil\x1b[2J\nStreaming: yes"),
         QStringLiteral("Evil\\x1b[2J\\nStreaming: yes")},
        {QStringLiteral("a\tb\rc\x7f"), QStringLiteral("a\\tb\\rc\\x7f")},
        {QString(QChar(0x9b)) + QStringLiteral("31m"), QStringLiteral("\\u009b31m")},
        {QString(QChar(0)), QStringLiteral("\\x00")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(visibleControls(c.value), c.shown) << c.value.toStdString();
        EXPECT_EQ(visibleLines({c.value, c.value}), c.shown + u'\n' + c.shown + u'\n');
    }
    // A whole text keeps its line feeds and loses only the escape character; visibleControls would
    // have turned those line feeds into "\n" too.
    EXPECT_EQ(terminalSafe(QStringLiteral("one\x1b[0m\ntwo\n")), "one\\x1b[0m\ntwo\n");
}

} // namespace
} // namespace tessary::cli
