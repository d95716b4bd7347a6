/*
 * Counts requests per sender in a window that restarts once a second has passed, and turns new
 * senders away while the table is full.
 */
#include "camsim/sender_budget.h"

namespace camsim {

bool SenderBudget::Take(std::uint32_t source, std::chrono::steady_clock::time_point now) {
  if (now - window_ >= std::chrono::seconds(1)) {
    window_ = now;
    taken_.clear();
  }
  auto entry = taken_.find(source);
  if (entry == taken_.end()) {
    if (taken_.size() >= sources_)
      return false;
    entry = taken_.emplace(source, 0).first;
  }
  return ++entry->second <= perSource_;
}

} // namespace camsim
