// The simulator's state file, as it reads it back at start: any bytes must give cameras or a reason.
#include "camsim/camera_state.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("launara-camsim-fuzz-" + std::to_string(getpid()) + ".json");
  {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
  }
  std::string error;
  auto cameras = camsim::LoadCameras(path, error);
  if (!cameras && error.empty())
    std::abort();
  if (cameras) {
    // What was read must save and read back the same.
    const std::filesystem::path again = path.string() + ".again";
    if (camsim::SaveCameras(again, *cameras, error)) {
      auto reread = camsim::LoadCameras(again, error);
      if (!reread || !(*reread == *cameras))
        std::abort();
    }
    std::filesystem::remove(again);
  }
  return 0;
}
