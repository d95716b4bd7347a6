/*
 * Collects entries from any thread in one list under a mutex; Entries returns a copy, which the
 * caller reads without the lock.
 */
#include "platform/testing/journal.h"

namespace platform::testing {

void Journal::Add(std::string entry) {
  std::lock_guard lock(mutex_);
  entries_.push_back(std::move(entry));
}

std::vector<std::string> Journal::Entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

void Journal::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

Journal &TheJournal() {
  static Journal journal;
  return journal;
}

} // namespace platform::testing
