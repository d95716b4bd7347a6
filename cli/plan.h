// The checks of everything a person hands launara-setup before a camera is touched: address settings, the
// CSV plan, the new password and the Wi-Fi key. They are the wizard page's checks, line for line and text
// for text, so that a plan the page refuses is refused here with the same words.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace cli {

// A dotted IPv4 text as a number: four decimal parts of 0 to 255, no leading zeros.
std::optional<std::uint32_t> ParseIPv4(const std::string &text);
std::string IPv4Text(std::uint32_t address);

struct AddressSettings {
  std::string ip, mask, gateway, dns1, dns2;
};

// One message per field, empty when the field is fine. Gateway and DNS servers may be empty.
struct AddressProblems {
  std::string ip, mask, gateway, dns1, dns2;
  bool Any() const { return !(ip + mask + gateway + dns1 + dns2).empty(); }
};
// own: the computer's own addresses, which no camera may take. Every check on an address that a camera is
// given lives here: the page's, for every command.
AddressProblems CheckAddressSettings(const AddressSettings &settings,
                                     const std::vector<std::uint32_t> &own = {});

// The MAC spelled loosely (case, "-", ":" or "." apart) as twelve lower-case hex digits; nullopt otherwise.
std::optional<std::string> MacKey(const std::string &text);

// One CSV line split at sep, with "..." quoting; nullopt when a quote is left open.
std::optional<std::vector<std::string>> SplitCsvLine(const std::string &line, char sep);

// A camera of the last search, as the plan sees it.
struct ListedCamera {
  std::string mac, label, ip;
};

struct PlanRow {
  int line = 0;
  std::string mac; // as the camera was listed
  bool dhcp = false;
  AddressSettings target;
};

struct LineError {
  std::string code; // csv-quote, csv-columns, csv-mac, csv-not-listed, ...
  int line = 0;     // 0: about the whole file
  std::string value;
  int other = 0;                      // the earlier line, for duplicates
  std::optional<ListedCamera> camera; // the camera that holds the address
  std::string reason;                 // why the address check refused the value
};

struct ParsedPlan {
  std::vector<PlanRow> rows;
  std::vector<LineError> errors;
};

// The plan file: MAC, address and optionally mask, gateway, DNS 1, DNS 2 per line, "DHCP" as the address
// for a camera that asks the network; a first line of column names, blank lines and # lines are skipped.
// chosen: the MACs that must and may appear, or nullopt when the file itself chooses among the listed
// cameras. defaults fill the fields a line leaves empty (its ip is not used); own: the computer's addresses.
ParsedPlan ParseAddressFile(const std::string &text, const std::vector<ListedCamera> &listed,
                            const std::optional<std::vector<std::string>> &chosen,
                            const AddressSettings &defaults, const std::vector<std::uint32_t> &own = {});

// The English text of one line error, as the wizard shows it.
std::string LineErrorText(const LineError &error);

// The key lengths in bytes that a network's security modes allow together.
struct KeyRule {
  std::size_t min = 0;
  std::size_t max = std::numeric_limits<std::size_t>::max();
};
KeyRule KeyRuleForMode(std::uint32_t securityMode);
KeyRule Combine(KeyRule a, KeyRule b);
// Empty when key fits the rule, else the reason.
std::string CheckKey(const KeyRule &rule, const std::string &key);

// The camera keeps 16 bytes of a password.
constexpr std::size_t kPasswordBytes = 16;
// Empty when the new password can be set, else the reason.
std::string CheckNewPassword(const std::string &password);

// The bytes of blanks (white space, no-break and other Unicode spaces) that text starts with.
std::size_t LeadingBlanks(const std::string &text);

// Number of characters of a UTF-8 text (bytes that do not continue a character).
std::size_t Utf8Characters(const std::string &text);

} // namespace cli
