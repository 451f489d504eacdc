// A collection handed over from outside the open dialog: on the command
// line at start.
#include "app/StartupRun.h"
#include "app/WindowHarness.h"
#include "support/PathStyles.h"

#include <QTabWidget>
#include <gtest/gtest.h>

using namespace tessary;
using namespace tessary::test;

namespace {

class OpenAnyWayTest : public ::testing::TestWithParam<PathStyle>
{
protected:
    WindowHarness window{GetParam()};

    QString goodCollection(const QString &fileName)
    {
        const QString logo = window.picture(QStringLiteral("media/logo.png"), {4, 4});
        return window.collection(fileName, QStringLiteral("Show"), {{"Logo", logo}});
    }
};

INSTANTIATE_TEST_SUITE_P(BothStyles, OpenAnyWayTest, bothPathStyles(), pathStyleName);

TEST_P(OpenAnyWayTest, AFileOnTheCommandLineIsOpenedAndAnalysedInNativeForm)
{
    const QString path = goodCollection(QStringLiteral("scenes/Show.json"));
    bool quit = false;
    // As the system hands it over: on Windows, possibly with forward slashes.
    startWith(*window.form, {window.dialogForm(path), false},
              [&](int, const QString &, const QString &) { quit = true; });
    EXPECT_TRUE(window.form->isAnalysing());
    window.form->waitForAnalysis();
    EXPECT_EQ(window.form->openedFileName(), path);
    EXPECT_EQ(window.form->windowTitle(), QStringLiteral("Tessary V 2.1 - Show"));
    EXPECT_EQ(window.form->statusText(), QStringLiteral("All media files verified"));
    EXPECT_FALSE(quit); // only when asked to
}

TEST_P(OpenAnyWayTest, QuitAfterAnalysisReportsTheFirstAnalysisOnly)
{
    const QString good = goodCollection(QStringLiteral("Show.json"));
    const QString absent = window.place(QStringLiteral("Absent.json"));
    for (const auto &[path, status] : {std::pair{good, 0}, std::pair{absent, 2}}) {
        SCOPED_TRACE(path.toStdString());
        int calls = 0;
        int quitStatus = -1;
        QString out, err;
        startWith(*window.form, {window.dialogForm(path), true},
                  [&](int s, const QString &o, const QString &e) {
                      ++calls;
                      quitStatus = s;
                      out = o;
                      err = e;
                  });
        window.form->waitForAnalysis();
        const QString line = window.form->statusText() + QStringLiteral("\n");
        // A later analysis of the same window says nothing more.
        window.open(good);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(quitStatus, status);
        EXPECT_EQ(status == 0 ? out : err, line);
        EXPECT_TRUE((status == 0 ? err : out).isEmpty());
        EXPECT_GT(line.size(), 1);
    }
}

} // namespace
