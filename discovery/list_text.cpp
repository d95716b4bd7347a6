/*
 * Replaces separators one for one, so the text's length stays unchanged.
 */
#include "discovery/list_text.h"

std::string ListTextField(std::string_view field) {
  std::string text(field);
  for (char &c : text) {
    if (c == ',' || c == ';')
      c = '?';
  }
  return text;
}
