// One ordered record of what the doubles were asked, shared by all of them, so that a test can check the
// order of events across the platform and both libraries.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace platform::testing {

class Journal {
public:
  void Add(std::string entry);
  std::vector<std::string> Entries() const;
  void Clear();

private:
  mutable std::mutex mutex_;
  std::vector<std::string> entries_;
};

// The journal every double writes to.
Journal &TheJournal();

} // namespace platform::testing
