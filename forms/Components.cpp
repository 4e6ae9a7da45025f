#include "forms/Components.h"

#include "forms/Forms.h"
#include "forms/Platform.h"

namespace forms {

TComponent::TComponent(TComponent* owner) : owner_(owner) {}

TComponent::~TComponent() { DestroyComponents(); }

// Newest first, so that nothing outlives what it was created after.
void TComponent::DestroyComponents() {
    while (!owned_.empty())
        owned_.pop_back();
}

TTimer::~TTimer() {
    if (platformId != 0)
        platform::disarmTimer(platformId);
}

void TTimer::SetInterval(unsigned ms) {
    if (interval_ == ms)
        return;
    interval_ = ms;
    Update();
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    Update();
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
    onTimer_ = std::move(handler);
    Update();
}

void TTimer::Tick() {
    if (enabled_ && onTimer_)
        Application->Guard([&] { onTimer_(this); });
}

// Any change re-arms the timer, so the next tick comes a full interval after the change.
void TTimer::Update() {
    if (platformId != 0) {
        platform::disarmTimer(platformId);
        platformId = 0;
    }
    if (enabled_ && interval_ > 0 && onTimer_)
        platformId = platform::armTimer(*this);
}

} // namespace forms
