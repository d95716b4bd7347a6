// A camera's rules for the UsernameTokens it takes, beyond the digest: the creation time must lie within
// a window of the camera's own clock, and a nonce seen before is taken again only from the same source
// address for the same user (a client that reuses one nonce for a whole session, as some do), while the
// window still holds its first use. A token recorded by someone else and sent from another address is
// refused, and so is one that lacks its nonce or creation time.
#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace camsim {

enum class TokenVerdict { kFresh, kReused, kNoNonceOrCreated, kStale, kReplayed };

class TokenRules {
public:
  using TimePoint = std::chrono::system_clock::time_point;
  // How far a token's creation time may lie from the camera's clock, either way.
  static constexpr std::chrono::seconds kWindow{300};
  // Nonces remembered at once; older ones go first once the window no longer holds them all.
  static constexpr std::size_t kCapacity = 4096;

  // Whether a token may be taken before its digest is checked: fresh enough, with nonce and created.
  // created is nullopt when absent or unreadable.
  TokenVerdict Admit(bool hasNonce, const std::optional<TimePoint> &created, TimePoint cameraNow) const;
  // After a proven digest: kFresh (remembered now), kReused (the same source's token again) or kReplayed.
  TokenVerdict Remember(const std::string &nonce, const std::string &user, const std::string &source,
                        TimePoint created, TimePoint cameraNow);

private:
  struct Seen {
    std::string user;
    std::string source;
    TimePoint created;
  };
  std::mutex mutex_;
  std::map<std::string, Seen> seen_;
};

} // namespace camsim
