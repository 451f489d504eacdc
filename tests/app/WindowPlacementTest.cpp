// Where the window opens on a screen, for screens of several sizes, scale
// factors (all in logical pixels) and places in a desktop of several screens.
#include "app/WindowPlacement.h"

#include <gtest/gtest.h>

using namespace tessary;

namespace {

const QSize kDesigned(1107, 761);
const QSize kMinimum(800, 450);
const QMargins kFrame(8, 31, 8, 8);

struct PlacementCase
{
    const char *screen;
    QRect available;
    QRect expected; // the client area
};

} // namespace

TEST(WindowPlacement, OpensAtTheDesignedSizeWhereItFitsElseFillsTheFreeArea)
{
    const PlacementCase cases[] = {
        // Room to spare: the designed size, centred.
        {"1920x1080, task bar below", {0, 0, 1920, 1040}, {406, 151, 1107, 761}},
        // Too low for the designed height: as high as the free area allows.
        {"1366x768", {0, 0, 1366, 728}, {129, 31, 1107, 689}},
        // Just fits, frame included.
        {"exact fit", {0, 0, 1123, 800}, {8, 31, 1107, 761}},
        // 1920x1080 at a scale of 2: too narrow and too low.
        {"1920x1080 at 200%", {0, 0, 960, 510}, {8, 31, 944, 471}},
        // A second screen, right of the first and higher, task bar on its left.
        {"second screen", {1980, -200, 1860, 1080}, {2356, -29, 1107, 761}},
        // Smaller than the minimum: the minimum, from the top left corner, so
        // that the title bar stays on the screen.
        {"640x480", {0, 0, 640, 440}, {8, 31, 800, 450}},
        {"narrow and tall", {0, 0, 700, 1000}, {8, 131, 800, 761}},
    };
    for (const PlacementCase &c : cases) {
        const QRect placed = windowPlacement(c.available, kDesigned, kMinimum, kFrame);
        EXPECT_EQ(placed, c.expected) << c.screen;
        if (c.available.width() >= kMinimum.width() + 16 &&
            c.available.height() >= kMinimum.height() + 39) {
            EXPECT_TRUE(c.available.contains(placed.marginsAdded(kFrame))) << c.screen;
        }
    }
}

TEST(WindowPlacement, AFrameNotKnownYetIsTakenAsAUsualTitleBar)
{
    EXPECT_EQ(expectedFrame(QMargins(2, 2, 2, 2)), QMargins(2, 2, 2, 2));
    const QMargins guessed = expectedFrame(QMargins());
    EXPECT_GT(guessed.top(), guessed.bottom());
    EXPECT_GT(guessed.left(), 0);
}
