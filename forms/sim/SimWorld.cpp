#include "forms/sim/SimWorld.h"

#include <algorithm>

namespace forms::sim {

namespace {

TRect Centred(TRect rect, int screenWidth, int screenHeight) {
    int left = (screenWidth - rect.Width()) / 2;
    int top = (screenHeight - rect.Height()) / 2;
    return {left, top, left + rect.Width(), top + rect.Height()};
}

bool Inside(TRect rect, TPoint point) {
    return point.x >= rect.Left && point.x < rect.Right && point.y >= rect.Top &&
           point.y < rect.Bottom;
}

int FrameOf(const Window& window) { return window.hasFrame ? kFrameWidth : 0; }
int CaptionOf(const Window& window) { return window.hasFrame ? kCaptionHeight : 0; }

// The client area's size for the window's outer rectangle.
TRect ClientOf(const Window& window) {
    return {0, 0, std::max(0, window.rect.Width() - 2 * FrameOf(window)),
            std::max(0, window.rect.Height() - 2 * FrameOf(window) - CaptionOf(window))};
}

// The screen position of the client area's top-left corner.
TPoint ClientOrigin(const Window& window) {
    return {window.rect.Left + FrameOf(window),
            window.rect.Top + FrameOf(window) + CaptionOf(window)};
}

} // namespace

World& World::Get() {
    static World world;
    return world;
}

// A screen has at least one pixel each way, as any real display mode has.
void World::Reset(int screenWidth, int screenHeight) {
    *this = World();
    screenWidth_ = std::max(1, screenWidth);
    screenHeight_ = std::max(1, screenHeight);
    pointer_ = {screenWidth_ / 2, screenHeight_ / 2};
}

// ---------------------------------------------------------------------------------------------
// Time and the message queue

void World::Advance(std::uint64_t ms) {
    std::uint64_t until = now_ + ms;
    while (!quit_) {
        if (DispatchQueued())
            continue;
        PaintPending();
        if (!FireNextTimer(until))
            break;
    }
    if (!quit_)
        now_ = std::max(now_, until);
}

bool World::DispatchQueued() {
    if (queue_.empty())
        return false;
    auto message = std::move(queue_.front());
    queue_.pop_front();
    message();
    PresentChanges();
    return true;
}

// Like the real window system, a repaint comes after all posted messages and input, before
// timers.
void World::PaintPending() {
    for (auto& window : windows_) {
        if (window->needsPaint && window->visible && !holdPaints) {
            window->needsPaint = false;
            window->form->Paint();
        }
    }
    PresentChanges();
}

bool World::FireNextTimer(std::uint64_t until) {
    std::optional<std::uint64_t> due = timers_.NextDue();
    if (!due || *due > until)
        return false;
    now_ = std::max(now_, *due);
    bool fired = timers_.FireDue(now_);
    PresentChanges();
    return fired;
}

// A hidden window keeps its changes: they reach the screen once it shows again.
void World::PresentChanges() {
    for (auto& window : windows_)
        if (window->visible && window->client.HasChanges())
            Present(*window, window->client.TakeChanges().rects);
}

void World::Present(Window& window, std::span<const TRect> changed) {
    const Surface& drawn = window.client.Client();
    if (window.shown.Width() != drawn.Width() || window.shown.Height() != drawn.Height())
        window.shown = Surface(drawn.Width(), drawn.Height());
    for (const TRect& rect : changed)
        window.shown.CopyRect(drawn, rect);
    if (recordPresentations)
        presentations.push_back({&window, {changed.begin(), changed.end()}});
}

// With nothing queued and no timer armed, nothing will ever arrive again: false, as for quit.
bool World::HandleMessage() {
    if (quit_)
        return false;
    if (DispatchQueued())
        return !quit_;
    PaintPending();
    return FireNextTimer(UINT64_MAX) && !quit_;
}

void World::PostQuit() {
    Enqueue([this] { quit_ = true; });
}

std::uintptr_t World::ArmTimer(TTimer& timer) { return timers_.Arm(timer, now_); }

void World::DisarmTimer(std::uintptr_t id) { timers_.Disarm(id); }

// ---------------------------------------------------------------------------------------------
// Input

void World::PressKey(WORD key, TShiftState shift) {
    Enqueue([this, key, shift] {
        if (active_ != nullptr)
            active_->form->DoKeyDown(key, shift);
    });
}

void World::PressButton(Button button, bool doubleClick) {
    (void)doubleClick; // a double click reaches the form as a press of the same button
    Enqueue([this, button] {
        Window* window = WindowUnderPointer();
        if (window == nullptr)
            return;
        TPoint origin = ClientOrigin(*window);
        TPoint at{pointer_.x - origin.x, pointer_.y - origin.y};
        switch (button) {
        case Button::Left:
            return window->form->DoMouseDown(mbLeft, ssLeft, at.x, at.y);
        case Button::Right:
            return window->form->DoMouseDown(mbRight, ssRight, at.x, at.y);
        case Button::Middle:
            return window->form->DoMouseDown(mbMiddle, ssMiddle, at.x, at.y);
        case Button::X1:
        case Button::X2:
            return; // the fourth and fifth buttons raise no mouse-down
        }
    });
}

void World::TurnWheel(int delta) {
    (void)delta; // the wheel scrolls; it raises neither a mouse-down nor a move
}

void World::MovePointer(int x, int y) {
    TPoint to{std::clamp(x, 0, screenWidth_ - 1), std::clamp(y, 0, screenHeight_ - 1)};
    if (to == pointer_)
        return;
    pointer_ = to;
    SendMoveToWindowUnderPointer();
}

void World::NudgePointer() { SendMoveToWindowUnderPointer(); }

void World::SendMoveToWindowUnderPointer() {
    Enqueue([this] {
        Window* window = WindowUnderPointer();
        if (window == nullptr)
            return;
        TRect client = ClientOf(*window);
        TPoint origin = ClientOrigin(*window);
        TPoint at{pointer_.x - origin.x, pointer_.y - origin.y};
        if (at.x >= 0 && at.y >= 0 && at.x < client.Right && at.y < client.Bottom)
            window->form->DoMouseMove(ssNone, at.x, at.y);
    });
}

Window* World::WindowUnderPointer() {
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
        if ((*it)->visible && Inside((*it)->rect, pointer_))
            return it->get();
    return nullptr;
}

void World::ResizeScreen(int width, int height) {
    Enqueue([this, width, height] {
        screenWidth_ = std::max(1, width);
        screenHeight_ = std::max(1, height);
        pointer_ = {std::min(pointer_.x, screenWidth_ - 1),
                    std::min(pointer_.y, screenHeight_ - 1)};
        for (auto& window : windows_)
            if (window->maximized)
                Resize(window.get(), {0, 0, screenWidth_, screenHeight_});
    });
}

bool World::PointerVisible() const {
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
        if ((*it)->visible && Inside((*it)->rect, pointer_))
            return (*it)->cursor != crNone;
    return true;
}

bool World::ReadPointer(TPoint& point) const {
    if (failCursorReads)
        return false;
    point = pointer_;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Windows

Window* World::CreateWindow(TForm& form) {
    form.ScaleTo(pixelsPerInch);
    auto window = std::make_unique<Window>();
    window->form = &form;
    window->cursor = form.Cursor();
    window->hasFrame = form.BorderStyle() != bsNone;
    TRect outer{form.Left, form.Top, form.Left + form.ClientWidth + 2 * FrameOf(*window),
                form.Top + form.ClientHeight + 2 * FrameOf(*window) + CaptionOf(*window)};
    if (form.Position == poScreenCenter)
        outer = Centred(outer, screenWidth_, screenHeight_);
    window->normalRect = outer;
    Resize(window.get(), outer);
    windows_.push_back(std::move(window));
    ApplyStyle(windows_.back().get());
    return windows_.back().get();
}

void World::DestroyWindow(Window* window) {
    if (active_ == window)
        active_ = nullptr;
    std::erase_if(windows_, [window](const auto& w) { return w.get() == window; });
}

void World::Resize(Window* window, TRect rect) {
    window->rect = rect;
    TRect client = ClientOf(*window);
    if (client.Right != window->client.Width() || client.Bottom != window->client.Height())
        window->client.Resize(client.Right, client.Bottom, ColorToRGB(window->form->Color()));
    window->needsPaint = true;
}

void World::ShowWindow(Window* window) {
    if (window->visible)
        return;
    window->visible = true;
    window->needsPaint = true;
    // The window system tells a window the pointer is over it when it appears there.
    SendMoveToWindowUnderPointer();
    Activate(window);
}

void World::Activate(Window* window) {
    active_ = window;
    ++activations_;
    window->form->DoActivate();
}

void World::HideWindow(Window* window) {
    window->visible = false;
    if (active_ == window)
        active_ = nullptr;
}

// Restyling moves the window under the pointer, and the window system sends a move event that
// reports the unchanged position.
void World::ApplyStyle(Window* window) {
    const TForm& form = *window->form;
    window->hasFrame = form.BorderStyle() != bsNone;
    window->topmost = form.FormStyle() == fsStayOnTop;
    window->maximized = form.WindowState() == wsMaximized;
    TRect rect = window->maximized ? TRect{0, 0, screenWidth_, screenHeight_} : window->normalRect;
    Resize(window, rect);
    if (window->topmost) {
        auto it = std::find_if(windows_.begin(), windows_.end(),
                               [window](const auto& w) { return w.get() == window; });
        if (it != windows_.end())
            std::rotate(it, it + 1, windows_.end());
    }
    if (window->visible) {
        SendMoveToWindowUnderPointer();
        if (activateOnRestyle)
            Activate(window);
    }
}

void World::ShowWindowByHandle(std::uintptr_t handle, int command) {
    if (handle == kTaskbarHandle && taskbarExists_)
        taskbarVisible_ = command != 0;
}

Window* World::FindWindowOf(const TForm& form) {
    for (auto& window : windows_)
        if (window->form == &form)
            return window.get();
    return nullptr;
}

Surface World::Screenshot() const {
    Surface screen(screenWidth_, screenHeight_, kDesktopColor);
    if (TaskbarVisible())
        screen.FillRect({0, screenHeight_ - kTaskbarHeight, screenWidth_, screenHeight_},
                        kButtonFaceColor);
    for (const auto& window : windows_) {
        if (!window->visible)
            continue;
        TPoint origin = ClientOrigin(*window);
        if (window->hasFrame) {
            screen.FillRect(window->rect, kButtonFaceColor);
            screen.FillRect(
                {origin.x, origin.y - kCaptionHeight, window->rect.Right - kFrameWidth, origin.y},
                kCaptionColor);
        }
        screen.Blit(window->shown, origin.x, origin.y);
    }
    return screen;
}

} // namespace forms::sim
