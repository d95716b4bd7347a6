/*
 * Turns what a person typed or put in a file into checked values, or into messages that say why
 * not. ParseAddressFile is the largest path: it cuts the text into lines, splits each with
 * SplitCsvLine, matches the MAC through MacKey and hands the address fields to
 * CheckAddressSettings, which relies on ParseIPv4 and bit tests on the numbers. It yields rows and
 * coded errors, and LineErrorText later words those errors. The key and password checks stand
 * apart and count bytes, not characters. No state is kept between calls.
 */
#include "cli/plan.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string_view>

namespace cli {
namespace {

// A fixed set of bytes, so the answer does not depend on the locale as std::isspace would.
bool IsSpace(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The blanks that the page's trim() takes off besides ASCII white space, in UTF-8.
constexpr const char *kUnicodeBlanks[] = {"\xc2\xa0",     "\xef\xbb\xbf", "\xe1\x9a\x80", "\xe2\x80\xa8",
                                          "\xe2\x80\xa9", "\xe2\x80\xaf", "\xe2\x81\x9f", "\xe3\x80\x80"};

// The length of the blank that text has at position at (from the end when back), or 0.
std::size_t BlankAt(const std::string &text, std::size_t at, bool back) {
  // Backwards, the blank has to end at position at, so the size test keeps the subtraction from
  // going below zero.
  const auto matches = [&](std::string_view blank) {
    if (back)
      return at >= blank.size() && text.compare(at - blank.size(), blank.size(), blank) == 0;
    return text.compare(at, blank.size(), blank) == 0;
  };
  // With back and at 0 this wraps round to a huge number; the next condition tests at > 0 before
  // it is used as an index.
  const std::size_t ascii = back ? at - 1 : at;
  if ((back ? at > 0 : at < text.size()) && IsSpace(static_cast<unsigned char>(text[ascii])))
    return 1;
  for (std::string_view blank : kUnicodeBlanks)
    if (matches(blank))
      return blank.size();
  // U+2000 to U+200A
  for (unsigned last = 0x80; last <= 0x8a; ++last)
    if (matches(std::string("\xe2\x80") + static_cast<char>(last)))
      return 3;
  // Callers loop until they get 0, so every match above must return a length greater than 0.
  return 0;
}

// The front is trimmed first and the back then stops at begin, so a text of blanks alone ends with
// begin == end and gives an empty string. Blanks inside the text stay.
std::string Trim(const std::string &text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end)
    if (const auto n = BlankAt(text, begin, false); n > 0 && begin + n <= end)
      begin += n;
    else
      break;
  while (end > begin)
    if (const auto n = BlankAt(text, end, true); n > 0 && end - n >= begin)
      end -= n;
    else
      break;
  return text.substr(begin, end - begin);
}

std::string Lower(std::string text) {
  // The cast matters: std::tolower is undefined for negative values other than EOF, which bytes of
  // 0x80 and up become where char is signed.
  for (auto &c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool IsAscii(const std::string &text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// {name} replaced by its value in a message.
std::string Fill(std::string message, const std::map<std::string, std::string> &values) {
  for (const auto &[name, value] : values) {
    const std::string key = "{" + name + "}";
    // The search goes on behind the inserted value, so a value that contains its own placeholder
    // is not expanded again and cannot loop forever.
    for (auto at = message.find(key); at != std::string::npos; at = message.find(key, at + value.size()))
      message.replace(at, key.size(), value);
  }
  return message;
}

const char kNotDotted[] = "Write four numbers from 0 to 255 with dots between them, such as 192.168.1.64.";
const char kWholeSubnet[] = "This address names the whole subnet or its broadcast; choose another.";

// The reason no camera and no gateway may have an address of a special kind, or null for an ordinary one.
const char *SpecialKind(std::uint32_t n) {
  // The order of the tests counts: 240 and up is answered here, so the later test for 224 and up
  // is left with 224 to 239 only.
  const std::uint32_t first = n >> 24;
  if (first == 0 || first >= 240)
    return "Addresses starting with 0 or from 240 up are reserved; choose another.";
  if (first == 127)
    return "Addresses starting with 127 stay inside each device (loopback); choose another.";
  // 169 is 0xa9 and 254 is 0xfe, so the upper 16 bits of 169.254.x.x are 0xa9fe.
  if (n >> 16 == 0xa9fe)
    return "Addresses starting with 169.254 are only for devices that found no address; choose another.";
  if (first >= 224)
    return "Addresses from 224 to 239 are for multicast groups, not for one camera; choose another.";
  return nullptr;
}

bool IsSubnetMask(std::uint32_t mask) {
  const std::uint32_t inverse = ~mask;
  return mask != 0 && inverse != 0 && (inverse & (inverse + 1)) == 0;
}

// Whether n is its subnet's own (network) or broadcast address.
bool NamesSubnet(std::uint32_t n, std::uint32_t mask) {
  const std::uint32_t host = n & ~mask;
  return host == 0 || (host | mask) == 0xffffffffu;
}

std::string CameraText(const ListedCamera &camera) {
  // Trimming serves only to find out whether there is a name to show; a label with visible text is
  // printed as it was given.
  if (Trim(camera.label).empty())
    return "(no name) (" + camera.mac + ")";
  return "\u201c" + camera.label + "\u201d (" + camera.mac + ")";
}

} // namespace

std::optional<std::uint32_t> ParseIPv4(const std::string &text) {
  std::uint32_t address = 0;
  std::size_t at = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (at >= text.size() || text[at] != '.')
        return std::nullopt;
      ++at;
    }
    const std::size_t begin = at;
    // Up to four digits are taken, one more than allowed, so that a longer run is seen as too long
    // below and std::stoi never gets a number that overflows.
    while (at < text.size() && at - begin < 4 && text[at] >= '0' && text[at] <= '9')
      ++at;
    const std::size_t digits = at - begin;
    // A single "0" is a valid part, but "01" is refused. Each address therefore has exactly one
    // accepted spelling, which lets ParseAddressFile compare addresses as text.
    if (digits == 0 || digits > 3 || (digits > 1 && text[begin] == '0'))
      return std::nullopt;
    const int value = std::stoi(text.substr(begin, digits));
    if (value > 255)
      return std::nullopt;
    address = address << 8 | static_cast<std::uint32_t>(value);
  }
  // Anything after the fourth part refuses the text, blanks included; callers trim beforehand if
  // they want to allow them.
  if (at != text.size())
    return std::nullopt;
  return address;
}

std::string IPv4Text(std::uint32_t address) {
  return std::to_string(address >> 24) + "." + std::to_string(address >> 16 & 255) + "." +
         std::to_string(address >> 8 & 255) + "." + std::to_string(address & 255);
}

// Each field is first judged alone, then ip, mask and gateway against each other. A field gets at
// most one message.
AddressProblems CheckAddressSettings(const AddressSettings &s, const std::vector<std::uint32_t> &own) {
  AddressProblems e;
  const auto ip = ParseIPv4(s.ip);
  const auto mask = ParseIPv4(s.mask);
  const auto gateway = ParseIPv4(s.gateway);
  if (!ip)
    e.ip = s.ip.empty() ? "Enter the camera\u2019s new address." : kNotDotted;
  else if (const char *special = SpecialKind(*ip))
    e.ip = special;
  if (!mask)
    e.mask = s.mask.empty() ? "Enter the subnet mask." : kNotDotted;
  else if (!IsSubnetMask(*mask))
    e.mask = "Not a subnet mask: it must be ones then zeros, such as 255.255.255.0.";
  // An empty gateway does not parse either, but it is allowed: it fails both conditions and leaves
  // the message empty.
  if (!s.gateway.empty() && !gateway)
    e.gateway = kNotDotted;
  else if (const char *special = gateway ? SpecialKind(*gateway) : nullptr)
    e.gateway = special;
  // Empty messages for ip and mask mean that both parsed, so they can be dereferenced here;
  // without this condition a bad text would lead to reading an empty optional.
  if (e.ip.empty() && e.mask.empty()) {
    if (NamesSubnet(*ip, *mask))
      e.ip = kWholeSubnet;
    else if (gateway && *ip == *gateway)
      e.ip = "That is the gateway\u2019s address; give the camera an address of its own.";
    else if (std::find(own.begin(), own.end(), *ip) != own.end())
      e.ip = "That is this computer\u2019s own address; give the camera an address of its own.";
  }
  if (e.ip.empty() && e.mask.empty() && e.gateway.empty() && gateway && *ip != *gateway) {
    if ((*gateway & *mask) != (*ip & *mask))
      e.gateway = "The gateway must be in the camera\u2019s subnet: check the address and the mask.";
    else if (NamesSubnet(*gateway, *mask))
      e.gateway = kWholeSubnet;
  }
  // DNS servers need only be well formed; neither SpecialKind nor the subnet applies to them, as
  // they may lie in another network.
  if (!s.dns1.empty() && !ParseIPv4(s.dns1))
    e.dns1 = kNotDotted;
  if (!s.dns2.empty() && !ParseIPv4(s.dns2))
    e.dns2 = kNotDotted;
  return e;
}

std::optional<std::string> MacKey(const std::string &text) {
  std::string hex;
  // Separators are dropped wherever they stand, so 00-11-22-AA-BB-CC and 0011.22aa.bbcc both
  // become 001122aabbcc and compare equal.
  for (char c : Lower(Trim(text)))
    if (c != '-' && c != ':' && c != '.')
      hex += c;
  if (hex.size() != 12 || !std::all_of(hex.begin(), hex.end(), [](char c) { return std::isxdigit(c); }))
    return std::nullopt;
  return hex;
}

// Works through the line one character at a time, with quoted telling whether sep is data or ends
// a field. For a,"b,c", with a comma as sep it returns three fields: a, then b,c and an empty one.
std::optional<std::vector<std::string>> SplitCsvLine(const std::string &line, char sep) {
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      // Inside quotes a doubled quote stands for one quote character; the extra step of i keeps
      // its second half from closing the field.
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"' && Trim(field).empty()) {
      field.clear();
      quoted = true;
    } else if (c == sep) {
      fields.push_back(Trim(field));
      field.clear();
    } else {
      field += c;
    }
  }
  if (quoted)
    return std::nullopt;
  // The last field has no separator behind it, so it is added here. The result thus holds at least
  // one field, even for an empty line, and ParseAddressFile may read f[0] unchecked.
  fields.push_back(Trim(field));
  return fields;
}

// Each line passes a chain of checks and the first that fails adds one error and ends that line,
// while later lines are still examined. Rows that passed stay in the plan beside the errors, so a
// caller must look at errors before taking rows as the whole file.
ParsedPlan ParseAddressFile(const std::string &text, const std::vector<ListedCamera> &listed,
                            const std::optional<std::vector<std::string>> &chosen,
                            const AddressSettings &defaults, const std::vector<std::uint32_t> &own) {
  constexpr std::size_t kMaxFields = 6;
  ParsedPlan plan;
  // The pointers refer to elements of listed, which outlives this map. If two entries share a MAC,
  // emplace keeps the first; entries whose MAC does not parse are left out.
  std::map<std::string, const ListedCamera *> byMac;
  for (const auto &camera : listed)
    if (auto key = MacKey(camera.mac))
      byMac.emplace(*key, &camera);
  std::set<std::string> chosenKeys;
  if (chosen)
    for (const auto &mac : *chosen)
      if (auto key = MacKey(mac))
        chosenKeys.insert(*key);
  // Both maps give the line of the first use, which a duplicate error reports as other.
  std::map<std::string, int> seenMac;
  std::map<std::string, int> seenIp;

  std::string body = text.starts_with("\xef\xbb\xbf") ? text.substr(3) : text;
  std::vector<std::string> lines;
  std::string current;
  for (std::size_t i = 0; i < body.size(); ++i) {
    // Lines are cut before quotes are looked at, so a quoted field cannot run over a line end. CR
    // LF counts as one break, which keeps the line numbers as an editor shows them.
    if (body[i] == '\r' || body[i] == '\n') {
      lines.push_back(current);
      current.clear();
      if (body[i] == '\r' && i + 1 < body.size() && body[i + 1] == '\n')
        ++i;
    } else {
      current += body[i];
    }
  }
  lines.push_back(current);

  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string &raw = lines[i];
    const int line = static_cast<int>(i) + 1;
    const std::string trimmed = Trim(raw);
    if (trimmed.empty() || trimmed[0] == '#')
      continue;
    // Chosen line by line: a semicolon separates only where the line has no comma at all, even a
    // quoted one.
    const char sep = raw.find(',') == std::string::npos && raw.find(';') != std::string::npos ? ';' : ',';
    auto split = SplitCsvLine(raw, sep);
    if (!split) {
      plan.errors.push_back({"csv-quote", line, "", 0, std::nullopt, {}});
      continue;
    }
    auto &f = *split;
    // Column names are accepted only before the first row or error; after that, "mac" in the first
    // field is reported as a bad MAC.
    if (plan.rows.empty() && plan.errors.empty()) {
      const std::string first = Lower(f[0]);
      if (first == "mac" || first == "mac address")
        continue; // the column names
    }
    // Spreadsheets may pad lines with empty columns, so a line of MAC, address and six empty
    // fields shrinks to two. Stopping at two keeps f[1] present, and an empty address then gets
    // its own message from CheckAddressSettings.
    while (f.size() > 2 && f.back().empty())
      f.pop_back();
    if (f.size() < 2 || f.size() > kMaxFields) {
      plan.errors.push_back({"csv-columns", line, std::to_string(f.size()), 0, std::nullopt, {}});
      continue;
    }
    const auto key = MacKey(f[0]);
    if (!key) {
      plan.errors.push_back({"csv-mac", line, f[0], 0, std::nullopt, {}});
      continue;
    }
    const auto camera = byMac.find(*key);
    if (camera == byMac.end()) {
      plan.errors.push_back({"csv-not-listed", line, f[0], 0, std::nullopt, {}});
      continue;
    }
    if (chosen && !chosenKeys.contains(*key)) {
      plan.errors.push_back({"csv-not-chosen", line, f[0], 0, std::nullopt, {}});
      continue;
    }
    if (auto seen = seenMac.find(*key); seen != seenMac.end()) {
      plan.errors.push_back({"csv-duplicate-mac", line, f[0], seen->second, std::nullopt, {}});
      continue;
    }
    // Noted before the address is checked, so a line with a bad address still counts as this
    // camera's line: a second one is a duplicate, and the camera is not reported as missing.
    seenMac[*key] = line;
    PlanRow row;
    row.line = line;
    row.mac = camera->second->mac;
    row.dhcp = Lower(f[1]) == "dhcp";
    // A field that is missing and one that is empty both take the default. The address in f[1] has
    // no such fallback.
    const auto field = [&](std::size_t n, const std::string &fallback) {
      const std::string value = n < f.size() ? f[n] : "";
      return value.empty() ? fallback : value;
    };
    row.target = {f[1], field(2, defaults.mask), field(3, defaults.gateway), field(4, defaults.dns1),
                  field(5, defaults.dns2)};
    // A DHCP row skips the address checks and is not noted in seenIp, so any number of cameras may
    // ask for DHCP. Its target.ip keeps the word from the file.
    if (row.dhcp) {
      plan.rows.push_back(row);
      continue;
    }
    const auto bad = CheckAddressSettings(row.target, own);
    // checks and problems must keep the same order, since index k pairs a value with its message.
    // Only the first problem of a line is reported.
    const std::pair<const char *, const std::string *> checks[] = {{"ip", &row.target.ip},
                                                                   {"mask", &row.target.mask},
                                                                   {"gateway", &row.target.gateway},
                                                                   {"dns1", &row.target.dns1},
                                                                   {"dns2", &row.target.dns2}};
    const std::string *problems[] = {&bad.ip, &bad.mask, &bad.gateway, &bad.dns1, &bad.dns2};
    bool refused = false;
    for (std::size_t k = 0; k < 5 && !refused; ++k)
      if (!problems[k]->empty()) {
        plan.errors.push_back({std::string("csv-bad-") + checks[k].first, line, *checks[k].second, 0,
                               std::nullopt, *problems[k]});
        refused = true;
      }
    if (refused)
      continue;
    if (auto seen = seenIp.find(row.target.ip); seen != seenIp.end()) {
      plan.errors.push_back({"csv-duplicate-address", line, row.target.ip, seen->second, std::nullopt, {}});
      continue;
    }
    // A camera may keep the address it has now, hence the comparison of MACs. The listed addresses
    // count even if the file moves their holder elsewhere, so two cameras cannot swap addresses in
    // one plan.
    const auto holder = std::find_if(listed.begin(), listed.end(), [&](const ListedCamera &c) {
      return c.ip == row.target.ip && MacKey(c.mac) != key;
    });
    if (holder != listed.end()) {
      plan.errors.push_back({"csv-address-in-use", line, row.target.ip, 0, *holder, {}});
      continue;
    }
    seenIp[row.target.ip] = line;
    plan.rows.push_back(row);
  }
  // Missing cameras are looked for only while there are no errors, as a refused line may be the
  // very one that seems missing. The first one found is itself an error, so at most one is
  // reported.
  if (chosen)
    for (const auto &mac : *chosen)
      if (!seenMac.contains(MacKey(mac).value_or("")) && plan.errors.empty())
        plan.errors.push_back({"csv-missing", 0, mac, 0, std::nullopt, {}});
  return plan;
}

std::string LineErrorText(const LineError &e) {
  static const std::map<std::string, std::string> kTexts = {
      {"csv-quote", "a quote is not closed."},
      {"csv-mac", "\u201c{value}\u201d is not a MAC address."},
      {"csv-not-listed", "no camera with MAC {value} was found in the search."},
      {"csv-not-chosen", "the camera with MAC {value} is not chosen."},
      {"csv-duplicate-mac", "MAC {value} is given on line {other} already."},
      {"csv-duplicate-address", "address {value} is given on line {other} already."},
      {"csv-address-in-use", "address {value} is that of {camera}."},
      {"csv-missing", "the file has no line for the chosen camera with MAC {value}."},
  };
  std::string message;
  // An address the check refused says why; the code's own text says only which field.
  if (!e.reason.empty())
    message = "\u201c" + e.value + "\u201d: " + e.reason;
  else if (e.code == "csv-columns")
    message = e.value == "1"
                  ? "{value} field; 2 to 6 are expected (MAC, address, mask, gateway, DNS 1, DNS 2)."
                  : "{value} fields; 2 to 6 are expected (MAC, address, mask, gateway, DNS 1, DNS 2).";
  else if (auto text = kTexts.find(e.code); text != kTexts.end())
    message = text->second;
  else
    message = e.code;
  message = Fill(message, {{"value", e.value},
                           {"other", std::to_string(e.other)},
                           {"camera", e.camera ? CameraText(*e.camera) : ""}});
  return e.line ? "Line " + std::to_string(e.line) + ": " + message : message;
}

KeyRule KeyRuleForMode(std::uint32_t mode) {
  if (mode == 1)
    return {0, 33};
  if (mode == 2 || mode == 4)
    return {8, 63};
  // Any other mode gets the default rule, which allows every length and changes nothing in
  // Combine.
  return {};
}

// Keeps the lengths that both rules allow: {0, 33} with {8, 63} gives {8, 33}.
KeyRule Combine(KeyRule a, KeyRule b) {
  return {std::max(a.min, b.min), std::min(a.max, b.max)};
}

std::string CheckKey(const KeyRule &rule, const std::string &key) {
  // The limits apply to bytes. The messages say characters only for pure ASCII keys, where both
  // counts agree; otherwise the number could differ from what the person counts.
  const std::size_t n = key.size();
  if (n >= rule.min && n <= rule.max)
    return "";
  const bool chars = IsAscii(key);
  const std::map<std::string, std::string> values = {
      {"count", std::to_string(n)}, {"min", std::to_string(rule.min)}, {"max", std::to_string(rule.max)}};
  if (n < rule.min) {
    if (chars)
      return Fill(n == 1 ? "The key is too short: {count} character, at least {min} needed."
                         : "The key is too short: {count} characters, at least {min} needed.",
                  values);
    return Fill(n == 1 ? "The key is too short: {count} byte, at least {min} needed."
                       : "The key is too short: {count} bytes (letters beyond A\u2013Z count 2 or more), at "
                         "least {min} needed.",
                values);
  }
  return Fill(chars ? "The key is too long: {count} characters, at most {max} allowed."
                    : "The key is too long: {count} bytes (letters beyond A\u2013Z count 2 or more), at most "
                      "{max} allowed.",
              values);
}

std::string CheckNewPassword(const std::string &password) {
  const std::size_t n = password.size();
  if (n == 0)
    return "Choose a new password.";
  // Exactly 16 bytes still pass. Eight letters of two bytes each fit; a ninth makes 18 bytes and
  // is refused.
  if (n > kPasswordBytes)
    return Fill(
        IsAscii(password)
            ? "Too long: {count} characters, the camera keeps at most {max}."
            : "Too long: {count} bytes, the camera keeps at most {max} (letters beyond A\u2013Z count "
              "2 or more).",
        {{"count", std::to_string(n)}, {"max", std::to_string(kPasswordBytes)}});
  return "";
}

std::size_t LeadingBlanks(const std::string &text) {
  std::size_t at = 0;
  // Ends at the end of the text too, because BlankAt finds nothing there and returns 0.
  while (const auto n = BlankAt(text, at, false))
    at += n;
  return at;
}

std::size_t Utf8Characters(const std::string &text) {
  return static_cast<std::size_t>(std::count_if(
      text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
}

} // namespace cli
