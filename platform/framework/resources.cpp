/*
 * Keeps a borrowed pointer to the resource table and finds strings in it by linear search, the
 * first matching id winning; without a table the result is empty.
 */
#include "platform/framework/resources.h"

namespace platform {

namespace {
const ResourceTable *table = nullptr;
} // namespace

void SetResources(const ResourceTable *resources) {
  table = resources;
}

const ResourceTable *Resources() {
  return table;
}

} // namespace platform

std::string LoadResourceString(UINT id) {
  if (const auto *resources = platform::Resources())
    for (const auto &entry : resources->strings)
      if (entry.id == id)
        return entry.text;
  return {};
}
