// How many requests of each sender address a camera answers within one second. Every camera answers a
// discovery request, so a forged sender could turn all of them on a victim, and one flooding neighbour
// would crowd out everyone else's searches; a budget per sender stops both. Only requests that get answers
// should be counted.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>

namespace camsim {

class SenderBudget {
public:
  // perSource answered requests of one sender a second, from at most sources senders a second (a flood
  // from more forged senders than that crowds out the rest, and no more memory is taken).
  SenderBudget(int perSource, std::size_t sources) : perSource_(perSource), sources_(sources) {}
  // Whether a request of source that would be answered gets its answer at now.
  bool Take(std::uint32_t source, std::chrono::steady_clock::time_point now);

private:
  int perSource_;
  std::size_t sources_;
  std::chrono::steady_clock::time_point window_{};
  std::map<std::uint32_t, int> taken_;
};

} // namespace camsim
