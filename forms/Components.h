// The objects without a window of their own: the owner/owned tree of components, and the timer.
#pragma once

#include "forms/Types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace forms {

class TObject {
  public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// A component is owned by its owner and destroyed with it.
class TComponent : public TObject {
  public:
    explicit TComponent(TComponent* owner);
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;
    ~TComponent() override;

    std::string Name;
    TComponent* Owner() const { return owner_; }
    const std::vector<std::unique_ptr<TComponent>>& Components() const { return owned_; }

    // Takes ownership of a component created for this owner.
    template <class T> T* Adopt(std::unique_ptr<T> component) {
        T* raw = component.get();
        owned_.push_back(std::move(component));
        return raw;
    }

  protected:
    // Destroys the owned components, newest first.
    void DestroyComponents();

  private:
    TComponent* owner_;
    std::vector<std::unique_ptr<TComponent>> owned_;
};

// Ticks on the user-interface thread no sooner than Interval milliseconds after being armed, and
// again every Interval until disabled. A timer is armed while it is enabled, has a handler and
// has an interval above zero.
class TTimer : public TComponent {
  public:
    explicit TTimer(TComponent* owner) : TComponent(owner) {}
    ~TTimer() override;

    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned ms);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    const TNotifyEvent& OnTimer() const { return onTimer_; }
    void SetOnTimer(TNotifyEvent handler);

    // Called by the window system for each tick.
    void Tick();
    // The backend's handle for the armed timer, 0 while disarmed.
    std::uintptr_t platformId = 0;

  private:
    void Update();
    unsigned interval_ = 1000;
    bool enabled_ = true;
    TNotifyEvent onTimer_;
};

} // namespace forms
