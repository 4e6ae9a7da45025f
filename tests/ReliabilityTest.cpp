// The saver when the window system lets it down: the pointer cannot be read, there is no
// taskbar, input keeps arriving after the close, the screen changes size under the running saver.
#include "forms/WinApi.h"
#include "shell/SimProgram.h"
#include "tests/Printers.h"

#include <gtest/gtest.h>

#include <algorithm>

using forms::sim::World;
using tavik::SimProgram;

namespace {

constexpr std::uint64_t kFrame = 20;

bool HasColour(const forms::raster::Surface& surface, forms::TColor colour) {
    const auto pixels = surface.Pixels();
    return std::find(pixels.begin(), pixels.end(), colour) != pixels.end();
}

bool ColumnHasColour(const forms::raster::Surface& surface, int x, forms::TColor colour) {
    for (int y = 0; y < surface.Height(); ++y)
        if (surface.Pixel(x, y) == colour)
            return true;
    return false;
}

} // namespace

// --- the pointer's position cannot be read ---

struct PointerFault {
    const char* name;
    bool atTheStart; // the start's own read fails; otherwise a move's read while running
    bool nudge;      // the move reports an unchanged position
    bool taskbar;
};

void PrintTo(const PointerFault& fault, std::ostream* out) { *out << fault.name; }

class PointerCannotBeRead : public testing::TestWithParam<PointerFault> {};

// The failing read ends its handler with the default error report and the system's text. At the
// start that leaves the start-up window up with saver mode chosen but nothing hidden and nothing
// drawn; while running, the saver keeps running. Either way a key press still ends the program
// and undoes what the start did.
TEST_P(PointerCannotBeRead, ReportsAndAKeyStillEnds) {
    const PointerFault& fault = GetParam();
    SimProgram program({640, 480, "Tavik.scr /s", fault.taskbar});
    World& world = program.World();
    const TMain& form = program.Form();
    if (fault.atTheStart) {
        world.failCursorReads = true;
        world.Advance(100);
    } else {
        world.Advance(100 + 5 * kFrame);
        world.failCursorReads = true;
        if (fault.nudge)
            world.NudgePointer();
        else
            world.MovePointer(world.Pointer().x + 1, world.Pointer().y);
        world.Pump();
    }
    EXPECT_EQ(world.ErrorReports(),
              (std::vector<forms::sim::ErrorReport>{{"Tavik", "Access is denied."}}));

    const std::uint32_t seed = form.Random.Seed();
    world.Advance(50 * kFrame);
    EXPECT_FALSE(program.Ended());
    EXPECT_TRUE(form.Running);
    EXPECT_EQ(world.ErrorReports().size(), 1u);
    if (fault.atTheStart) {
        EXPECT_TRUE(program.Window().hasFrame);
        EXPECT_FALSE(program.Window().maximized);
        EXPECT_EQ(tavik::TaskbarVisible(), fault.taskbar);
        EXPECT_EQ(form.Cursor(), forms::crDefault);
        EXPECT_TRUE(form.Label1->Visible());
        EXPECT_FALSE(form.TimerMaluj->Enabled());
        EXPECT_EQ(form.Random.Seed(), 0u) << "no frame drawn";
    } else {
        EXPECT_TRUE(program.Window().maximized);
        EXPECT_FALSE(tavik::TaskbarVisible());
        EXPECT_EQ(form.Cursor(), forms::crNone);
        EXPECT_NE(form.Random.Seed(), seed) << "frames go on";
    }

    world.PressKey('A');
    world.Pump();
    EXPECT_TRUE(program.Ended());
    EXPECT_EQ(tavik::TaskbarVisible(), fault.taskbar);
    EXPECT_EQ(form.Cursor(), forms::crDefault);
    EXPECT_EQ(world.ErrorReports().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Reliability, PointerCannotBeRead,
    testing::Values(PointerFault{"AtTheStart", true, false, true},
                    PointerFault{"AtTheStartWithoutATaskbar", true, false, false},
                    PointerFault{"OnAMove", false, false, true},
                    PointerFault{"OnANudge", false, true, true},
                    PointerFault{"OnAMoveWithoutATaskbar", false, false, false}),
    [](const auto& p) { return std::string(p.param.name); });

// --- input queued behind the ending one ---

// Every input already queued when the first one closes the form closes it again before the quit
// message comes: the close handler runs each time, the program ends once, and nothing queued or
// due after the quit is handled.
TEST(Reliability, InputQueuedBeforeTheQuitClosesAgainAndNothingAfter) {
    SimProgram program({640, 480, "Tavik.scr /s", true});
    World& world = program.World();
    TMain& form = program.Form();
    int closes = 0;
    form.OnClose = [&closes, handler = form.OnClose](forms::TObject* sender,
                                                     forms::TCloseAction& action) {
        ++closes;
        handler(sender, action);
    };
    world.Advance(100 + 3 * kFrame);
    forms::api::ShowWindow(forms::api::FindWindowA(tavik::kTaskbarClass, nullptr),
                           forms::api::SW_HIDE);

    world.PressKey('A');
    world.PressButton(forms::sim::Button::Left);
    world.MovePointer(world.Pointer().x + 5, world.Pointer().y);
    world.PressButton(forms::sim::Button::Right, true);
    world.PressKey(0x1B, forms::ssShift);
    world.Pump();
    EXPECT_TRUE(program.Ended());
    EXPECT_EQ(closes, 5);
    EXPECT_TRUE(tavik::TaskbarVisible());
    EXPECT_EQ(form.Cursor(), forms::crDefault);
    EXPECT_TRUE(world.ErrorReports().empty());

    const std::uint32_t seed = form.Random.Seed();
    forms::api::ShowWindow(forms::api::FindWindowA(tavik::kTaskbarClass, nullptr),
                           forms::api::SW_HIDE);
    world.PressKey('B');
    world.PressButton(forms::sim::Button::Middle);
    world.NudgePointer();
    world.Advance(10 * kFrame);
    EXPECT_EQ(closes, 5);
    EXPECT_FALSE(tavik::TaskbarVisible()) << "no close after the quit";
    EXPECT_EQ(form.Random.Seed(), seed) << "no frame after the quit";

    // The message loop, run now, ends at once.
    forms::Application->Run();
    EXPECT_TRUE(forms::Application->Terminated());
    EXPECT_EQ(closes, 5);
}

// --- the screen changes size under the running saver ---

struct ScreenChange {
    const char* what;
    int width;
    int height;
    bool rightEdgeLit; // the line's pixel in the rightmost column is on the screen
    bool bicycle;      // silver on the screen
};

// One saver through a series of screens. On each, once the columns computed for the screen
// before have scrolled out, the landscape keeps to the new margins (below 20 rows the bottom
// margin wins), the picture fills the new size and the line runs to its right edge.
TEST(Reliability, PictureFollowsTheScreenThroughResizes) {
    const ScreenChange changes[] = {
        {"wider than the start plus 79", 420, 240, true, true},
        {"narrower than 40", 30, 240, true, false},
        {"lower than 20", 320, 19, true, true},
        {"a single pixel", 1, 1, false, false},
        {"taller than the start", 200, 700, true, true},
        {"back to the start's size", 320, 240, true, true},
    };
    SimProgram program({320, 240, "Tavik.scr /s", true});
    World& world = program.World();
    const TMain& form = program.Form();
    world.Advance(100 + 10 * kFrame);

    for (const ScreenChange& change : changes) {
        SCOPED_TRACE(change.what);
        const int w = change.width;
        const int h = change.height;
        world.ResizeScreen(w, h);
        world.Advance(std::uint64_t((w + 21) / tavik::kScroll + 2) * kFrame);
        ASSERT_FALSE(program.Ended());
        ASSERT_TRUE(world.ErrorReports().empty());
        const auto& window = program.Window();
        EXPECT_EQ(window.rect, (forms::TRect{0, 0, w, h}));
        const forms::raster::Surface& client = window.Client();
        ASSERT_EQ(client.Width(), w);
        ASSERT_EQ(client.Height(), h);

        for (int x = 0; x <= w + 20; ++x) {
            const std::int32_t row = form.Heights[std::size_t(x)];
            if (h >= 20) {
                ASSERT_TRUE(row >= 10 && row <= h - 10) << "column " << x << " row " << row;
            } else {
                ASSERT_EQ(row, h - 10) << "column " << x;
            }
        }
        const int m = w / 2;
        for (int x = 0; x < w; ++x) {
            const std::int32_t row = form.Heights[std::size_t(x)];
            bool underTheBicycle = m >= 20 && x >= m - 30 && x < m + 20;
            if (!underTheBicycle && row >= 0 && row < h) {
                ASSERT_EQ(client.Pixel(x, row), forms::clWhite) << "column " << x;
            }
        }
        EXPECT_EQ(ColumnHasColour(client, w - 1, forms::clWhite), change.rightEdgeLit);
        EXPECT_EQ(HasColour(client, forms::clSilver), change.bicycle);
    }
}
