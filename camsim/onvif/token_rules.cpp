/*
 * Judges a login token in two steps: Admit weighs its creation time against the camera's clock and
 * keeps nothing, while Remember records its nonce in seen_ and tells a first use from a repeat.
 */
#include "camsim/onvif/token_rules.h"

#include <algorithm>

namespace camsim {

TokenVerdict TokenRules::Admit(bool hasNonce, const std::optional<TimePoint> &created,
                               TimePoint cameraNow) const {
  if (!hasNonce || !created)
    return TokenVerdict::kNoNonceOrCreated;
  // Both ends are inclusive: a token exactly kWindow old or ahead still passes.
  if (*created < cameraNow - kWindow || *created > cameraNow + kWindow)
    return TokenVerdict::kStale;
  return TokenVerdict::kFresh;
}

TokenVerdict TokenRules::Remember(const std::string &nonce, const std::string &user,
                                  const std::string &source, TimePoint created, TimePoint cameraNow) {
  // Held from lookup to insertion, so two threads bringing one nonce cannot both get kFresh.
  std::lock_guard lock(mutex_);
  if (auto it = seen_.find(nonce); it != seen_.end()) {
    const Seen &seen = it->second;
    // Measured from the first use's created, so repeats don't prolong it.
    if (seen.created < cameraNow - kWindow)
      return TokenVerdict::kReplayed; // its session is over
    return seen.source == source && seen.user == user ? TokenVerdict::kReused : TokenVerdict::kReplayed;
  }
  // Nonces whose tokens the window refuses anyway need no memory.
  std::erase_if(seen_, [&](const auto &entry) { return entry.second.created < cameraNow - kWindow; });
  if (seen_.size() >= kCapacity) {
    auto oldest = std::min_element(seen_.begin(), seen_.end(), [](const auto &a, const auto &b) {
      return a.second.created < b.second.created;
    });
    seen_.erase(oldest);
  }
  seen_.emplace(nonce, Seen{user, source, created});
  return TokenVerdict::kFresh;
}

} // namespace camsim
