// A whole run of the program on the simulated window system, driven by a script decoded from the
// fuzz input: keys with modifiers, pointer buttons, pointer moves, the wheel, screen resizes and
// time, one event or a burst of queued events at a time. After every event the run is held
// against a model of when the program must end, and after every frame the landscape and the
// picture are held against the screen each column was computed for.
#include "shell/SimProgram.h"
#include "tests/fuzz/FuzzCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using forms::TPoint;
using forms::TShiftState;
using forms::sim::Button;
using tavik::fuzz::Fail;

namespace {

constexpr std::uint64_t kStartTick = 100;
constexpr std::uint64_t kFrameInterval = 20;
constexpr std::uint64_t kMaxTime = 1500; // keeps a run to about 70 frames
constexpr int kMaxOperations = 64;
constexpr int kMaxSide = 2000;

// Reads the script front to back; past its end every byte reads as zero.
class Script {
  public:
    Script(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool AtEnd() const { return pos_ >= size_; }
    std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::uint16_t Word() {
        const std::uint8_t high = Byte();
        return std::uint16_t(high << 8 | Byte());
    }
    // A screen side: mostly the sizes where the saver changes behaviour, or any up to kMaxSide.
    int Side() {
        static constexpr int kSides[] = {1,   2,   19,  20,  21,   39,   40,   41,   79,
                                         120, 200, 480, 640, 1024, 1080, 1280, 1920, kMaxSide};
        std::uint16_t word = Word();
        if (word & 0x8000)
            return 1 + (word & 0x7FFF) % kMaxSide;
        return kSides[word % std::size(kSides)];
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

struct Mode {
    const char* commandLine;
    bool starts;
};

constexpr Mode kModes[] = {
    {"Tavik.scr /s", true},       {"Tavik.scr /S", true},
    {"Tavik.scr s", true},        {"\"C:\\Saver Dir\\Tavik.scr\" S extra", true},
    {"Tavik.scr", false},         {"Tavik.scr /c", false},
    {"Tavik.scr /p 1234", false}, {"Tavik.scr /sx", false},
};

// Tab first: the one key that must not end the saver when pressed without Ctrl and Alt.
constexpr forms::WORD kKeys[] = {forms::VK_TAB, 'A',  0x10, 0x11, 0x12, 0x1B,
                                 0x0D,          0x79, 0x25, 0x5B, 0x20};

// An input event as queued, and what the model must decide when it is dispatched.
struct Queued {
    enum class Kind { Key, Button, Move, Resize } kind;
    bool endsWhileRunning = false; // keys and buttons
    int width = 0;                 // resizes
    int height = 0;
};

// What the column of the landscape was computed for: the start's fill of half the height, or a
// step on a screen that many rows high.
struct Column {
    int height;
    bool fill;
};

class Run {
  public:
    Run(const Mode& mode, bool taskbar, int width, int height)
        : mode_(mode), taskbar_(taskbar), width_(width),
          height_(height), pointer_{width / 2, height / 2},
          program_(tavik::SimRun{width, height, mode.commandLine, taskbar}) {
        Check();
    }

    bool Ended() const { return ended_; }
    std::uint64_t Now() { return program_.World().Now(); }

    // --- input, queued now and dispatched by Dispatch ---
    void Key(forms::WORD key, TShiftState shift) {
        program_.World().PressKey(key, shift);
        bool keptByTheWindow =
            key == forms::VK_TAB && (shift & (forms::ssCtrl | forms::ssAlt)) == 0;
        queue_.push_back({Queued::Kind::Key, !keptByTheWindow});
    }
    void Press(Button button, bool doubleClick) {
        program_.World().PressButton(button, doubleClick);
        bool raisesMouseDown =
            button == Button::Left || button == Button::Middle || button == Button::Right;
        queue_.push_back({Queued::Kind::Button, raisesMouseDown});
    }
    // A move to the same position raises no event at all; a nudge always raises one.
    void MoveTo(int x, int y) {
        program_.World().MovePointer(x, y);
        TPoint to{std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1)};
        if (to == pointer_)
            return;
        pointer_ = to;
        queue_.push_back({Queued::Kind::Move});
    }
    void Nudge() {
        program_.World().NudgePointer();
        queue_.push_back({Queued::Kind::Move});
    }
    void Resize(int width, int height) {
        program_.World().ResizeScreen(width, height);
        queue_.push_back({Queued::Kind::Resize, false, width, height});
    }
    TPoint Pointer() const { return pointer_; }

    // Dispatches what is queued, in order. A move's handler reads the pointer when it runs, so it
    // sees where the pointer is by then, not where the move took it.
    void Dispatch() {
        program_.World().Pump();
        for (const Queued& event : queue_) {
            switch (event.kind) {
            case Queued::Kind::Key:
            case Queued::Kind::Button:
                if (Running() && event.endsWhileRunning)
                    ended_ = true;
                break;
            case Queued::Kind::Move:
                if (Running() && pointer_ != start_)
                    ended_ = true;
                break;
            case Queued::Kind::Resize:
                width_ = event.width;
                height_ = event.height;
                pointer_ = {std::min(pointer_.x, width_ - 1), std::min(pointer_.y, height_ - 1)};
                break;
            }
        }
        queue_.clear();
        Check();
    }

    // Lets the clock run one millisecond at a time, checking after each.
    void Wait(std::uint64_t ms) {
        for (; ms > 0 && !ended_ && Now() < kMaxTime; --ms)
            Tick();
    }

  private:
    bool Running() const { return started_ && mode_.starts && !ended_; }

    void Tick() {
        std::uint32_t seed = program_.Form().Random.Seed();
        program_.World().Advance(1);
        const std::uint64_t now = Now();
        if (now == kStartTick) {
            started_ = true;
            start_ = pointer_;
            if (mode_.starts)
                Started();
            else
                ended_ = true;
        }
        bool frame = program_.Form().Random.Seed() != seed;
        bool due = Running() && now > kStartTick && (now - kStartTick) % kFrameInterval == 0;
        if (frame != due)
            Fail((frame ? "a frame at " : "no frame at ") + std::to_string(now));
        if (frame)
            Frame();
        Check();
    }

    // The start fills the landscape at half the height, one column more than the screen's width
    // plus the spare ones.
    void Started() {
        const TMain& form = program_.Form();
        if (form.Heights.size() != std::size_t(width_) + tavik::kSpareColumns)
            Fail("landscape of " + std::to_string(form.Heights.size()) + " columns at the start");
        for (std::int32_t row : form.Heights)
            if (row != height_ / 2)
                Fail("start row " + std::to_string(row));
        columns_.assign(form.Heights.size(), {height_, true});
    }

    // One step of the columns' history, told apart from the saver's own landscape code: the
    // landscape grows to the width plus its spare columns with copies of its last column, scrolls
    // left, and computes its last 21 columns for this screen.
    void Frame() {
        const std::size_t width = std::size_t(width_);
        if (columns_.size() < width + tavik::kSegmentColumns)
            columns_.resize(width + tavik::kSpareColumns, columns_.back());
        for (std::size_t x = 0; x <= width; ++x)
            columns_[x] = columns_[x + tavik::kScroll];
        for (std::size_t j = 0; j < tavik::kSegmentColumns; ++j)
            columns_[width + j] = {height_, false};
        CheckLandscape();
        CheckPicture();
    }

    // Every column holds a row its own screen allows: computed on a screen of 20 rows or more, it
    // lies 10 rows inside both edges; on a lower one the bottom margin wins. Measured against the
    // present screen, that is 10..height-10 for every column computed for a screen no higher
    // than this one; columns computed for a higher screen keep their rows until they scroll out.
    void CheckLandscape() {
        const tavik::Heights& heights = program_.Form().Heights;
        if (heights.size() != columns_.size())
            Fail("landscape of " + std::to_string(heights.size()) + " columns, not " +
                 std::to_string(columns_.size()));
        for (int x = 0; x <= width_ + 20; ++x) {
            const std::int32_t row = heights[std::size_t(x)];
            const Column& column = columns_[std::size_t(x)];
            bool holds = column.fill           ? row == column.height / 2
                         : column.height >= 20 ? row >= 10 && row <= column.height - 10
                                               : row == column.height - 10;
            if (height_ >= 20 && !column.fill && column.height >= 20 && column.height <= height_)
                holds = holds && row >= 10 && row <= height_ - 10;
            if (!holds)
                Fail("column " + std::to_string(x) + " at row " + std::to_string(row) +
                     ", computed for a screen " + std::to_string(column.height) + " rows high" +
                     (column.fill ? " by the start" : "") + ", now " + std::to_string(height_));
        }
    }

    // Each column's own row of the line is lit white, except under the bicycle, whose black
    // wheels may cover it.
    void CheckPicture() {
        const auto& window = program_.Window();
        if (window.Client().Width() != width_ || window.Client().Height() != height_)
            Fail("client area not the screen's size");
        const tavik::Heights& heights = program_.Form().Heights;
        const int m = width_ / 2;
        for (int x = 0; x < width_; ++x) {
            if (m >= 20 && x >= m - 30 && x < m + 20)
                continue;
            const std::int32_t row = heights[std::size_t(x)];
            if (row >= 0 && row < height_ && window.Client().Pixel(x, row) != forms::clWhite)
                Fail("line missing at column " + std::to_string(x));
        }
    }

    void Check() {
        auto& world = program_.World();
        const TMain& form = program_.Form();
        auto at = [&] { return " at " + std::to_string(Now()) + " ms"; };
        if (program_.Ended() != ended_)
            Fail((ended_ ? "not ended" : "ended") + at());
        if (world.Pointer() != pointer_)
            Fail("pointer not where it was taken" + at());
        if (!world.ErrorReports().empty())
            Fail("error report: " + world.ErrorReports().front().text);
        if (ended_) {
            if (tavik::TaskbarVisible() != taskbar_)
                Fail("taskbar hidden after the end" + at());
            if (form.Cursor() != forms::crDefault)
                Fail("cursor not restored" + at());
        } else if (Running()) {
            if (tavik::TaskbarVisible())
                Fail("taskbar shown while running" + at());
            if (form.Cursor() != forms::crNone)
                Fail("cursor shown while running" + at());
            if (program_.Window().rect != forms::TRect{0, 0, width_, height_})
                Fail("window does not cover the screen" + at());
        } else {
            if (tavik::TaskbarVisible() != taskbar_)
                Fail("taskbar changed before the start" + at());
            if (!program_.Window().hasFrame)
                Fail("start-up window lost its frame" + at());
        }
    }

    Mode mode_;
    bool taskbar_;
    int width_; // the screen as the program sees it, once queued resizes are dispatched
    int height_;
    TPoint pointer_; // where the pointer is now
    TPoint start_;   // where it was at the start tick
    bool started_ = false;
    bool ended_ = false;
    std::vector<Queued> queue_;
    std::vector<Column> columns_;
    tavik::SimProgram program_;
};

TShiftState Modifiers(std::uint8_t byte) { return TShiftState(byte & 7u); }

// Queues one input event of any kind but time.
void QueueEvent(Run& run, Script& script, int startWidth) {
    switch (script.Byte() % 7) {
    case 0: {
        std::uint8_t which = script.Byte();
        forms::WORD key =
            which & 0x80 ? forms::WORD(which & 0x7F) : kKeys[which % std::size(kKeys)];
        return run.Key(key, Modifiers(script.Byte()));
    }
    case 1: {
        std::uint8_t which = script.Byte();
        return run.Press(Button(which % 9), (which & 16) != 0);
    }
    case 2: {
        auto x = std::int16_t(script.Word());
        auto y = std::int16_t(script.Word());
        return run.MoveTo(x, y);
    }
    case 3: {
        // Mostly zero: a move by nothing is a nudge, as xdotool gives it.
        int dx = std::int8_t(script.Byte()) / 32;
        int dy = std::int8_t(script.Byte()) / 32;
        if (dx == 0 && dy == 0)
            return run.Nudge();
        return run.MoveTo(run.Pointer().x + dx, run.Pointer().y + dy);
    }
    case 4:
        return run.Press(script.Byte() & 1 ? Button::WheelUp : Button::WheelDown, false);
    case 5: {
        std::uint8_t how = script.Byte();
        // Past the landscape's spare columns, or any size.
        int width = how & 1 ? std::min(kMaxSide, startWidth + 80 + script.Byte()) : script.Side();
        return run.Resize(width, script.Side());
    }
    default:
        return run.Nudge();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Script script(data, size);
    const std::uint8_t header = script.Byte();
    const Mode& mode = kModes[header & 0x10 ? header & 7 : 0];
    const bool taskbar = (header & 0x20) == 0;
    const int width = script.Side();
    const int height = script.Side();
    Run run(mode, taskbar, width, height);

    for (int operation = 0; operation < kMaxOperations && !script.AtEnd() && !run.Ended();
         ++operation) {
        std::uint8_t what = script.Byte();
        switch (what % 4) {
        case 0:
            run.Wait(script.Byte());
            break;
        case 1: {
            // A burst: the events are all queued before any is dispatched.
            int count = 2 + (what >> 2) % 4;
            for (int i = 0; i < count; ++i)
                QueueEvent(run, script, width);
            run.Dispatch();
            break;
        }
        default:
            QueueEvent(run, script, width);
            run.Dispatch();
            break;
        }
    }
    // Every run reaches the start decision and a couple of frames.
    if (run.Now() < kStartTick + 2 * kFrameInterval)
        run.Wait(kStartTick + 2 * kFrameInterval - run.Now());
    return 0;
}
