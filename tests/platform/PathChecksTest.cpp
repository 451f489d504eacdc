// The pooled existence checks: answers in the paths' order, one call per
// path, a time limit for a check that hangs, and a stop.
#include "platform/PathChecks.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <mutex>

using namespace std::chrono_literals;
using platform::PathAnswer;
using platform::Presence;

namespace {

// Holds every check of a "hang" path until the test ends: a share that has
// stopped answering. Shared with the checks, which outlive checkPaths().
struct Gate
{
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;

    void wait()
    {
        std::unique_lock<std::mutex> lock(mutex);
        opened.wait(lock, [this] { return open; });
    }
    void release()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            open = true;
        }
        opened.notify_all();
    }
};

// A disk that knows a few names, counts its calls and hangs on "hang...".
struct FakeDisk
{
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
    std::shared_ptr<std::atomic<int>> calls = std::make_shared<std::atomic<int>>(0);

    ~FakeDisk() { gate->release(); }

    platform::PresenceCheck check() const
    {
        return [gate = gate, calls = calls](const std::u16string &path) {
            ++*calls;
            if (path.rfind(u"hang", 0) == 0)
                gate->wait();
            if (path.rfind(u"file", 0) == 0)
                return Presence::File;
            return path.rfind(u"folder", 0) == 0 ? Presence::Folder : Presence::Missing;
        };
    }
};

const PathAnswer kFile{Presence::File, true};
const PathAnswer kFolder{Presence::Folder, true};
const PathAnswer kMissing{Presence::Missing, true};
const PathAnswer kNoAnswer{Presence::Missing, false};

} // namespace

TEST(PathChecks, AnswersEveryPathOnceInItsOrder)
{
    FakeDisk disk;
    std::vector<std::u16string> paths;
    std::vector<PathAnswer> expected;
    for (int i = 0; i < 300; ++i) {
        const char16_t *kinds[] = {u"file", u"folder", u"gone"};
        paths.push_back(kinds[i % 3] + std::u16string(1, char16_t(u'A' + i % 26)) +
                        std::u16string(size_t(i / 26), u'x'));
        expected.push_back(i % 3 == 0 ? kFile : i % 3 == 1 ? kFolder : kMissing);
    }
    std::vector<std::size_t> progress;
    platform::PathCheckHooks hooks;
    hooks.progress = [&](std::size_t settled) { progress.push_back(settled); };

    const platform::PathCheckResult result =
        platform::checkPaths(paths, platform::withLatency(disk.check(), 200us), {16, 5s}, hooks);
    EXPECT_FALSE(result.stopped);
    EXPECT_EQ(result.answers, expected);
    EXPECT_EQ(*disk.calls, 300);
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 300u);

    EXPECT_TRUE(platform::checkPaths({}, disk.check()).answers.empty());
}

TEST(PathChecks, ACheckThatHangsIsGivenUpAtTheTimeLimit)
{
    // Two workers: one hangs, the other answers the rest meanwhile.
    FakeDisk disk;
    const platform::PathCheckResult result =
        platform::checkPaths({u"hang1", u"file1", u"gone", u"folder1"}, disk.check(), {2, 50ms});
    EXPECT_EQ(result.answers, (std::vector<PathAnswer>{kNoAnswer, kFile, kMissing, kFolder}));

    // As many hanging checks as workers: the paths behind them are not tried.
    FakeDisk dead;
    const platform::PathCheckResult share =
        platform::checkPaths({u"hang1", u"file1", u"file2"}, dead.check(), {1, 50ms});
    EXPECT_EQ(share.answers, (std::vector<PathAnswer>{kNoAnswer, kNoAnswer, kNoAnswer}));
    EXPECT_EQ(*dead.calls, 1);
}

TEST(PathChecks, AStopEndsTheChecksAtOnce)
{
    FakeDisk disk;
    platform::PathCheckHooks hooks;
    hooks.stopRequested = [&] { return *disk.calls >= 2; };
    const platform::PathCheckResult result =
        platform::checkPaths({u"hang1", u"hang2", u"file1"}, disk.check(), {2, 1h}, hooks);
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(*disk.calls, 2);
}
