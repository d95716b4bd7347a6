// The program's resources as data: string table, accelerators, dialog templates, version.
#pragma once

#include "platform/os/win_types.h"

#include <span>
#include <string>
#include <vector>

namespace platform {

struct ResourceString {
  UINT id;
  const char *text;
};

// One accelerator: a key as GTK names it ("<Control>n", "<Shift>Insert", "F6") and its command.
struct Accelerator {
  const char *key;
  UINT command;
};

struct DialogResource {
  UINT id;
  const char *caption;
  UINT icon;
  std::vector<std::string> lines;
  const char *button;
};

struct ResourceTable {
  std::span<const ResourceString> strings;
  std::span<const Accelerator> accelerators; // table of the frame's resource id
  UINT acceleratorId = 0;
  std::span<const DialogResource> dialogs;
  std::string iconFile; // the window icon, beside the program
};

// Makes table the program's resources (kept, not copied).
void SetResources(const ResourceTable *table);
const ResourceTable *Resources();

} // namespace platform

// The text of string id, or empty when there is none.
std::string LoadResourceString(UINT id);
