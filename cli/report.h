// What launara-setup writes for others to read: the wizard's results file, and JSON texts.
#pragma once

#include "cli/failures.h"

#include <string>
#include <vector>

namespace cli {

// One camera's outcome, as the wizard's results file has it.
struct ResultRow {
  std::string mac, label, address;
  bool passwordChanged = false;
  std::string wifi = "not reached";   // not reached, joined, none, failed
  std::string status = "not started"; // done, failed, not started
  std::string message;
  bool refused = false; // the camera refused the password or the login (for the exit status, not reported)
  // The first failure's library and code (JSON only: the wizard's file has no column for them).
  Library library = Library::kNone;
  std::uint32_t code = 0;
};

// One field of the results file: one that starts like a formula (= + - @ or their fullwidth forms, also
// after blanks, or a tab or carriage return) gets a leading quote, so that no spreadsheet runs it; fields
// with separators or quotes are quoted.
std::string CsvField(const std::string &value);
// The results file: a header line and one line per camera, CRLF line ends, no password or key.
std::string ResultsCsv(const std::vector<ResultRow> &rows);
// A JSON string literal of text (UTF-8 passed through; control bytes and broken UTF-8 as \u escapes).
std::string JsonString(const std::string &text);
// A results row as one JSON object on one line; library and code are null where nothing failed.
std::string ResultJson(const ResultRow &row);

} // namespace cli
