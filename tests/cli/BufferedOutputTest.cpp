// Standard output leaves in large writes, as UTF-8 with "\n" line ends, and
// a line never waits long.
#include "cli/BufferedOutput.h"

#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <thread>

namespace {

// A file written through its own stream and read back by name.
class OutputFile
{
public:
    OutputFile() : m_path(m_dir.filePath(QStringLiteral("out")).toStdString())
    {
        m_stream = std::fopen(m_path.c_str(), "ab");
    }
    ~OutputFile() { std::fclose(m_stream); }
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    std::FILE *stream() const { return m_stream; }
    std::string contents() const
    {
        std::ifstream in(m_path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    QTemporaryDir m_dir;
    std::string m_path;
    std::FILE *m_stream = nullptr;
};

} // namespace

TEST(BufferedOutput, GathersLinesIntoLargeWritesOfUtf8)
{
    OutputFile file;
    ASSERT_TRUE(file.stream());
    {
        tessary::cli::BufferedOutput out(file.stream(), std::chrono::hours(1),
                                         std::chrono::hours(1));
        out.write(QStringLiteral("Bär\n"));
        out.write(QStringLiteral("second\n"));
        EXPECT_EQ(file.contents(), ""); // gathered
        out.flush();
        EXPECT_EQ(file.contents(), "B\xC3\xA4r\nsecond\n");
        // Surrogates as QString::toUtf8() writes them: a lone one as "?".
        const QString odd =
            QString(QChar(0xD83D)) + QChar(0xDE00) + u'x' + QChar(0xD800) + QStringLiteral("y\n");
        out.write(odd);
        out.flush();
        EXPECT_EQ(file.contents(), "B\xC3\xA4r\nsecond\n" + odd.toUtf8().toStdString());
        EXPECT_EQ(odd.toUtf8(), "\xF0\x9F\x98\x80x?y\n");

        // A large amount leaves without waiting for the end.
        const QString line = QString(1000, QLatin1Char('x')) + QLatin1Char('\n');
        for (int i = 0; i < 100; ++i)
            out.write(line);
        EXPECT_GE(file.contents().size(), std::size_t(64 * 1024));
        out.write(QStringLiteral("last\n"));
        EXPECT_FALSE(out.failed());
    }
    const std::string all = file.contents();
    EXPECT_EQ(all.size(), std::size_t(12 + 8 + 100 * 1001 + 5)); // the rest leaves at the end
    EXPECT_EQ(all.substr(all.size() - 5), "last\n");
}

// A line leaves by itself once it has waited the longest wait, or once no
// other line has come for the quiet time: a long copy must not hide the log
// line that announced it.
TEST(BufferedOutput, ALineLeavesAfterAMomentWithoutAnotherWrite)
{
    using std::chrono::hours;
    using std::chrono::milliseconds;
    const struct
    {
        const char *name;
        milliseconds longestWait, quiet;
    } cases[] = {{"longest wait", milliseconds(10), hours(1)},
                 {"quiet", hours(1), milliseconds(10)}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        OutputFile file;
        ASSERT_TRUE(file.stream());
        tessary::cli::BufferedOutput out(file.stream(), c.longestWait, c.quiet);
        out.write(QStringLiteral("File copy started...\n"));
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        std::string seen;
        while (seen.empty() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            seen = file.contents();
        }
        EXPECT_EQ(seen, "File copy started...\n");
    }
}
