// The program's resources: string table, accelerators, About box, icon and version.
#pragma once

#include "platform/framework/resources.h"

#include <string>

namespace res {

// File and product version.
inline constexpr const char *kVersion = "1.0.0.1";

struct VersionBlock {
  const char *fileVersion;
  const char *productVersion;
  const char *companyName;
  const char *fileDescription;
  const char *productName;
  const char *internalName;
  const char *originalFilename;
};
const VersionBlock &Version();

// The resources, with the icon's path below programDir (ending in "/").
const platform::ResourceTable &LaunaraResources(const std::string &programDir);

} // namespace res
