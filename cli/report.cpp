/*
 * Turns camera results into text for other programs: a CSV file through ResultsCsv and single JSON
 * objects through ResultJson. Every free text goes through CsvField or JsonString, which do the
 * escaping for their format, so the row builders can simply join the pieces.
 */
#include "cli/report.h"

#include "cli/plan.h"

#include <cstdio>

namespace cli {

namespace {

// A spreadsheet runs a field as a formula when it starts with = + - @ (or their fullwidth forms, which some
// take alike), also after blanks; a leading tab or carriage return starts one too.
bool StartsLikeFormula(const std::string &s) {
  // Has to come before the blanks are skipped, since LeadingBlanks would take the tab or carriage
  // return away.
  if (s.starts_with('\t') || s.starts_with('\r'))
    return true;
  const std::string rest = s.substr(LeadingBlanks(s));
  for (const char *start : {"=", "+", "-", "@", "\uff1d", "\uff0b", "\uff0d", "\uff20"})
    if (rest.starts_with(start))
      return true;
  return false;
}

} // namespace

std::string CsvField(const std::string &value) {
  std::string s = value;
  // The apostrophe goes in before the quoting, so it ends up inside the quotes: =1,2 becomes
  // "'=1,2".
  if (StartsLikeFormula(s))
    s = "'" + s;
  if (s.find_first_of("\",;\r\n") == std::string::npos)
    return s;
  std::string quoted = "\"";
  for (char c : s)
    quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string ResultsCsv(const std::vector<ResultRow> &rows) {
  std::string out = "MAC,label,address,password changed,Wi-Fi,message\r\n";
  for (const auto &r : rows)
    out += CsvField(r.mac) + "," + CsvField(r.label) + "," + CsvField(r.address) + "," +
           (r.passwordChanged ? "yes" : "no") + "," + CsvField(r.wifi) + "," + CsvField(r.message) + "\r\n";
  return out;
}

std::string JsonString(const std::string &text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The number of continuation bytes that the lead byte announces; 0 for ASCII and for bytes
    // that cannot start a character.
    std::size_t extra = c >= 0xf0 && c <= 0xf4   ? 3
                        : c >= 0xe0 && c <= 0xef ? 2
                        : c >= 0xc2 && c <= 0xdf ? 1
                                                 : 0;
    // The length is checked first, so that a character cut off at the end of the text is not read
    // past it.
    bool whole = extra > 0 && i + extra < text.size();
    for (std::size_t k = 1; whole && k <= extra; ++k)
      whole = (static_cast<unsigned char>(text[i + k]) & 0xc0) == 0x80;
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 0x20 || c == 0x7f || (c >= 0x80 && !whole)) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else if (c >= 0x80) {
      out.append(text, i, extra + 1);
      // The loop's own ++i steps over the lead byte, so only the continuation bytes are added
      // here.
      i += extra;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// Stays on one line because JsonString escapes line breaks within the values.
std::string ResultJson(const ResultRow &r) {
  return "{\"mac\":" + JsonString(r.mac) + ",\"label\":" + JsonString(r.label) +
         ",\"address\":" + JsonString(r.address) + ",\"status\":" + JsonString(r.status) +
         ",\"password_changed\":" + (r.passwordChanged ? "true" : "false") +
         ",\"wifi\":" + JsonString(r.wifi) + ",\"message\":" + JsonString(r.message) +
         ",\"library\":" + (r.library == Library::kNone ? "null" : JsonString(LibraryName(r.library))) +
         ",\"code\":" + (r.library == Library::kNone ? "null" : std::to_string(r.code)) + "}";
}

} // namespace cli
