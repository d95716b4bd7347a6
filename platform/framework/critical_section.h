// CCriticalSection: the lock that the device list shares between the discovery thread and the window.
#pragma once

#include "platform/os/win_types.h"

#include <mutex>

class CCriticalSection {
public:
  BOOL Lock() {
    mutex_.lock();
    return TRUE;
  }
  BOOL Unlock() {
    mutex_.unlock();
    return TRUE;
  }
  // For std::lock_guard and std::unique_lock.
  void lock() { mutex_.lock(); }
  void unlock() { mutex_.unlock(); }

private:
  std::mutex mutex_;
};
