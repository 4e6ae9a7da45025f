// The win32 thread model of this compiler has no std::mutex or std::condition_variable, which
// GoogleTest's thread-start notification is written with. It takes this one instead, built on a
// Win32 event (Notification.cpp); the header is included ahead of every source that sees
// GoogleTest's own, and keeps <windows.h> and its macros out of them.
#pragma once

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing::internal {

class Notification {
  public:
    Notification();
    ~Notification();
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    void Notify();
    void WaitForNotification();

  private:
    void* event_;
};

} // namespace testing::internal
