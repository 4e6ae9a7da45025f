// A backend that paces its frames: a present the screen cannot take is held, and once the backend
// reports that it can take a frame, the host presents the window again, with its pixels as they
// are then, after its repaint and after the timers due by then. The backend here is a small fake
// whose screen takes a frame only when the case says so.
#include "forms/Components.h"
#include "forms/Forms.h"
#include "forms/Graphics.h"
#include "forms/host/Host.h"
#include "forms/sim/SimWorld.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using forms::PlatformWindow;
using forms::TColor;
namespace host = forms::host;
namespace raster = forms::raster;

constexpr int kWidth = 8, kHeight = 6;
constexpr TColor kFirst = 0x0000FF, kSecond = 0x00FF00, kMark = 0xFFFFFF;
constexpr int kMarkX = 3, kMarkY = 2;

// What the screen was given by one present.
struct Shown {
    bool held;
    std::uint32_t changed; // pixels the present's changes name
    TColor corner;         // the window's pixels at 0,0 then
    TColor mark;           // and where the timer draws
    friend bool operator==(const Shown&, const Shown&) = default;
};

void PrintTo(const Shown& s, std::ostream* out) {
    *out << (s.held ? "held" : "shown") << " changed " << s.changed << " corner " << std::hex
         << s.corner << " mark " << s.mark << std::dec;
}

struct FakeWindow : host::BackendWindow {};

struct Fake {
    std::uint64_t now = 0;
    std::deque<std::function<void()>> events;
    bool screenTakesFrames = true;
    std::vector<Shown> shown;
    PlatformWindow* window = nullptr;
    FakeWindow backendWindow;
    std::vector<host::Monitor> monitors{{"ONE", {0, 0, 640, 480}, 1.0, true}};
};

Fake fake;

host::BackendWindow* CreateWindow(const forms::platform::WindowSpec& spec, PlatformWindow* w) {
    fake.window = w;
    host::Placed(w, {0, 0, spec.clientWidth, spec.clientHeight}, spec.clientWidth,
                 spec.clientHeight);
    return &fake.backendWindow;
}

void ShowWindow(host::BackendWindow*) { host::Viewable(fake.window, true); }

host::PresentStats Present(host::BackendWindow*, const raster::Surface& pixels,
                           raster::UnreadChanges& changes) {
    bool held = !fake.screenTakesFrames;
    fake.shown.push_back({held, changes.Count(pixels.Width(), pixels.Height()), pixels.Pixel(0, 0),
                          pixels.Pixel(kMarkX, kMarkY)});
    std::uint32_t count = changes.Count(pixels.Width(), pixels.Height());
    return held ? host::PresentStats{0, count, 0, true} : host::PresentStats{1, count, count};
}

bool Dispatch(bool) {
    if (fake.events.empty())
        return false;
    std::function<void()> event = std::move(fake.events.front());
    fake.events.pop_front();
    event();
    return true;
}

bool Wait(std::optional<std::uint64_t> deadline) {
    if (!deadline)
        return false;
    fake.now = std::max(fake.now, *deadline);
    return true;
}

const host::Backend kFakeTable{
    .createWindow = CreateWindow,
    .destroyWindow = [](host::BackendWindow*) {},
    .showWindow = ShowWindow,
    .hideWindow = [](host::BackendWindow*) {},
    .applyLook = [](host::BackendWindow*, const forms::platform::WindowLook&) {},
    .applyCursor = [](host::BackendWindow*, forms::TCursor) {},
    .present = Present,
    .flush = nullptr,
    .drawText = nullptr,
    .dispatch = Dispatch,
    .wait = Wait,
    .now = [] { return fake.now; },
    .monitors = [] { return std::span<const host::Monitor>(fake.monitors); },
    .readPointer = nullptr,
    .lastErrorText = [] { return std::string(); },
    .findWindow = nullptr,
    .showWindowByHandle = nullptr,
    .pixelsPerInch = nullptr,
    .reportError = nullptr,
    .close = nullptr,
};

// Runs the loop as the message loop does, until nothing is left to do by that time.
void RunUntil(std::uint64_t until) {
    for (;;) {
        if (host::DispatchOne() != host::Step::Idle)
            continue;
        std::optional<std::uint64_t> due = host::NextTimerDue();
        if (!due || *due > until)
            break;
        fake.now = std::max(fake.now, *due);
    }
    fake.now = std::max(fake.now, until);
}

// What happens while the present of the first paint is held, before the screen can take a frame;
// the backend reports that it can along with the last of these events.
struct Pacing {
    const char* name;
    bool recolour;     // the form changes its colour: its repaint is pending
    bool timerDue;     // a timer that marks a pixel is due when the frame is wanted
    Shown afterWanted; // the one present that follows the report
};

void PrintTo(const Pacing& p, std::ostream* out) { *out << p.name; }

class HeldPresent : public testing::TestWithParam<Pacing> {};

TEST_P(HeldPresent, GoesOutOnceTheFrameIsWantedWithTheWindowsPixelsThen) {
    const Pacing& c = GetParam();
    forms::sim::World::Get().Close();
    fake = Fake{};
    host::Options options;
    host::Session session(kFakeTable, options);
    {
        forms::TApplication application;
        forms::TForm form(&application);
        form.ClientWidth = kWidth;
        form.ClientHeight = kHeight;
        form.SetColor(kFirst);
        forms::TTimer timer(&application);
        timer.SetEnabled(false);
        timer.SetInterval(20);
        timer.SetOnTimer([&](forms::TObject*) {
            form.Canvas()->Pen.Color = kMark;
            form.Canvas()->MoveToEx(kMarkX, kMarkY);
            form.Canvas()->LineTo(kMarkX + 1, kMarkY);
            timer.SetEnabled(false);
        });

        fake.screenTakesFrames = false;
        form.Show();
        RunUntil(0);
        ASSERT_EQ(fake.shown, (std::vector<Shown>{{true, kWidth * kHeight, kFirst, kFirst}}));
        RunUntil(100);
        ASSERT_EQ(fake.shown.size(), 1u) << "nothing more is presented until a frame is wanted";

        if (c.timerDue)
            timer.SetEnabled(true);
        host::HoldPaints(c.recolour); // a repaint that comes late is still to come with the report
        fake.now += 20;               // the timer comes due
        fake.events.push_back([&] {
            if (c.recolour)
                form.SetColor(kSecond);
            fake.screenTakesFrames = true;
            host::FrameWanted(fake.window);
        });
        RunUntil(fake.now);
        host::HoldPaints(false);
        RunUntil(fake.now);
        ASSERT_EQ(fake.shown.size(), 2u);
        EXPECT_EQ(fake.shown[1], c.afterWanted);
        RunUntil(fake.now + 100);
        EXPECT_EQ(fake.shown.size(), 2u) << "a frame wanted is presented once";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Host, HeldPresent,
    testing::Values(
        // Nothing new: the held change goes out as it is, with no changes of its own.
        Pacing{"HeldThenWanted", false, false, {false, 0, kFirst, kFirst}},
        // The repaint, however late, comes first, and the present carries it, never the pixels
        // before it.
        Pacing{"HeldWithARepaintPending", true, false, {false, kWidth* kHeight, kSecond, kSecond}},
        // The timer's frame joins the held change: one present, with the timer's pixel.
        Pacing{"HeldWithATimerDue", false, true, {false, 1, kFirst, kMark}}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
