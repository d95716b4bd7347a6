// A temporary folder for tests, removed with everything in it by the destructor.
#pragma once

#include <string>

namespace testsupport {

class TempDir {
public:
  TempDir();
  ~TempDir();
  const std::string &Path() const { return path_; } // no trailing "/"
  // Writes a file below the folder (creating its folders).
  void Write(const std::string &relativePath, const std::string &content = {}) const;

private:
  std::string path_;
};

} // namespace testsupport
