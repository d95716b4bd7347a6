/*
 * Turns bridge messages into lines of JSON and back, and writes them to a socket. On the way out,
 * Encode picks the Build overload for the message's type and WriteMessage sends the line. On the
 * way in, LineBuffer cuts the received bytes at newlines and Decode chooses a reader by the "type"
 * member. A Build overload and its reader must agree on member names and types, since a required
 * member that is absent or of the wrong type makes the whole message nullopt.
 */
#include "platform/browser/bridge_protocol.h"

#include <glib.h>
#include <nlohmann/json.hpp>

#include <sys/socket.h>

#include <cerrno>

#include <cmath>
#include <cstring>
#include <limits>

namespace platform::bridge {
namespace {

// nlohmann's parser and writer: json-glib's builder, generator and parser objects cost a quarter of the
// bridge's round trip.
using nlohmann::json;

// Numbers travel as their shortest exact text: JSON has no NaN or infinities, and exponent forms must
// come back exactly.
json NumberText(double value) {
  if (std::isnan(value))
    return "NaN";
  if (std::isinf(value))
    return value > 0 ? "Infinity" : "-Infinity";
  char text[G_ASCII_DTOSTR_BUF_SIZE];
  // The ASCII variant writes a decimal point whatever the locale, so g_ascii_strtod in NumberOf
  // can read the text back.
  return g_ascii_dtostr(text, sizeof text, value);
}

// The kind becomes the key of a one-member object: the number 1.5 gives {"number":"1.5"}, null
// gives {"null":true}.
json ValueJson(const WireValue &value) {
  switch (value.kind) {
  case WireValue::Kind::Undefined:
    return {{"undefined", true}};
  case WireValue::Kind::Null:
    return {{"null", true}};
  case WireValue::Kind::Boolean:
    return {{"boolean", value.boolean}};
  case WireValue::Kind::Number:
    return {{"number", NumberText(value.number)}};
  case WireValue::Kind::String:
    return {{"string", value.text}};
  case WireValue::Kind::Other:
    return {{"other", value.text}};
  }
  // Only a kind outside the enumeration gets here; ValueOf refuses the empty object.
  return json::object();
}

// These names are the wire form for both directions, because DecodeDone compares against them too.
const char *OutcomeName(PageOutcome outcome) {
  switch (outcome) {
  case PageOutcome::Done:
    return "done";
  case PageOutcome::Missing:
    return "missing";
  case PageOutcome::Threw:
    return "threw";
  case PageOutcome::Refused:
    return "refused";
  }
  return "";
}

json Build(const Hello &hello) {
  return {{"type", "hello"}, {"token", hello.token}};
}
json Build(const ExternalCall &call) {
  // Starts as an explicit array: a default json is null, and a call without arguments would then
  // be refused by ArrayMember.
  json args = json::array();
  for (const auto &arg : call.args)
    args.push_back(ValueJson(arg));
  return {{"type", "call"}, {"id", call.id}, {"method", call.method}, {"args", std::move(args)}};
}
json Build(const ExternalEnd &end) {
  return {{"type", "end"}, {"id", end.id}, {"hresult", end.hresult}};
}
json Build(const PageRequest &request) {
  return {{"type", "page"}, {"id", request.id}, {"function", request.function}, {"texts", request.texts}};
}
json Build(const PageDone &done) {
  return {{"type", "done"}, {"id", done.id}, {"outcome", OutcomeName(done.outcome)}};
}

// Readers that refuse a member of the wrong type instead of taking a default.
const json *Member(const json &object, const char *name) {
  auto it = object.find(name);
  // Points into object, so it is valid only while that object lives unchanged.
  return it == object.end() ? nullptr : &*it;
}
std::optional<std::string> StringMember(const json &object, const char *name) {
  const json *node = Member(object, name);
  if (!node || !node->is_string())
    return std::nullopt;
  return node->get<std::string>();
}
std::optional<std::int64_t> IntMember(const json &object, const char *name) {
  const json *node = Member(object, name);
  if (!node)
    return std::nullopt;
  // Tested first because is_number_integer is also true for unsigned values: 9223372036854775808
  // would otherwise turn negative instead of being refused. A number written as 1.0 is a float and
  // fails both tests.
  if (node->is_number_unsigned()) {
    auto value = node->get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return std::nullopt;
    return static_cast<std::int64_t>(value);
  }
  if (node->is_number_integer())
    return node->get<std::int64_t>();
  return std::nullopt;
}
// Ids are unsigned in the messages, but IntMember limits what can be read to 0 through
// 9223372036854775807.
std::optional<std::uint64_t> IdMember(const json &object) {
  auto id = IntMember(object, "id");
  if (!id || *id < 0)
    return std::nullopt;
  return static_cast<std::uint64_t>(*id);
}
const json *ArrayMember(const json &object, const char *name) {
  const json *node = Member(object, name);
  return node && node->is_array() ? node : nullptr;
}

std::optional<double> NumberOf(const json &node) {
  if (node.is_number())
    return node.get<double>();
  if (!node.is_string())
    return std::nullopt;
  const std::string &text = node.get_ref<const std::string &>();
  if (text == "NaN")
    return std::numeric_limits<double>::quiet_NaN();
  if (text == "Infinity")
    return std::numeric_limits<double>::infinity();
  if (text == "-Infinity")
    return -std::numeric_limits<double>::infinity();
  char *end = nullptr;
  double value = g_ascii_strtod(text.c_str(), &end);
  // Refuses text without a number, trailing characters as in "12px", and overflow as in "1e999".
  // Non-finite values therefore come only from the three names above.
  if (end == text.c_str() || *end != '\0' || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// Demands exactly one member, so a value can't claim two kinds at once.
std::optional<WireValue> ValueOf(const json &node) {
  if (!node.is_object() || node.size() != 1)
    return std::nullopt;
  WireValue value;
  // For undefined and null the key alone decides; the member's value is not looked at.
  if (node.contains("undefined")) {
    value.kind = WireValue::Kind::Undefined;
  } else if (node.contains("null")) {
    value.kind = WireValue::Kind::Null;
  } else if (const json *flag = Member(node, "boolean")) {
    if (!flag->is_boolean())
      return std::nullopt;
    value.kind = WireValue::Kind::Boolean;
    value.boolean = flag->get<bool>();
  } else if (const json *number = Member(node, "number")) {
    auto parsed = NumberOf(*number);
    if (!parsed)
      return std::nullopt;
    value.kind = WireValue::Kind::Number;
    value.number = *parsed;
  } else if (auto text = StringMember(node, "string")) {
    value.kind = WireValue::Kind::String;
    value.text = std::move(*text);
  } else if (auto other = StringMember(node, "other")) {
    value.kind = WireValue::Kind::Other;
    value.text = std::move(*other);
  } else {
    return std::nullopt;
  }
  return value;
}

// One unreadable argument refuses the whole call, since dropping it would shift the later
// arguments to wrong positions.
std::optional<Message> DecodeCall(const json &object) {
  auto id = IdMember(object);
  auto method = StringMember(object, "method");
  const json *args = ArrayMember(object, "args");
  if (!id || !method || !args)
    return std::nullopt;
  ExternalCall call{*id, std::move(*method), {}};
  for (const json &arg : *args) {
    auto value = ValueOf(arg);
    if (!value)
      return std::nullopt;
    call.args.push_back(std::move(*value));
  }
  return call;
}

std::optional<Message> DecodePageRequest(const json &object) {
  auto id = IdMember(object);
  auto function = StringMember(object, "function");
  const json *texts = ArrayMember(object, "texts");
  if (!id || !function || !texts)
    return std::nullopt;
  PageRequest request{*id, std::move(*function), {}};
  for (const json &text : *texts) {
    if (!text.is_string())
      return std::nullopt;
    request.texts.push_back(text.get<std::string>());
  }
  return request;
}

std::optional<Message> DecodeDone(const json &object) {
  auto id = IdMember(object);
  auto outcome = StringMember(object, "outcome");
  if (!id || !outcome)
    return std::nullopt;
  // A new outcome needs an entry in this list as well as in OutcomeName, or its message is
  // refused.
  for (auto known : {PageOutcome::Done, PageOutcome::Missing, PageOutcome::Threw, PageOutcome::Refused})
    if (*outcome == OutcomeName(known))
      return PageDone{*id, known};
  return std::nullopt;
}

// The range is checked before narrowing. The failure 0x80004005 travels as -2147467259; the same
// bits written as 2147500037 are refused.
std::optional<Message> DecodeEnd(const json &object) {
  auto id = IdMember(object);
  auto hresult = IntMember(object, "hresult");
  if (!id || !hresult || *hresult < std::numeric_limits<std::int32_t>::min() ||
      *hresult > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return ExternalEnd{*id, static_cast<std::int32_t>(*hresult)};
}

} // namespace

std::string Encode(const Message &message) {
  json object = std::visit([](const auto &m) { return Build(m); }, message);
  // A text that is not UTF-8 travels with U+FFFD in place of what cannot be carried, never as an error.
  std::string line = object.dump(-1, ' ', false, json::error_handler_t::replace);
  // dump escapes line breaks inside texts and adds none at indent -1, so this is the only raw
  // newline and NextLine can cut at it.
  line.push_back('\n');
  return line;
}

std::optional<Message> Decode(const std::string &line) {
  // With exceptions off, a syntax error yields a discarded value, which the is_object test catches
  // together with arrays and plain values.
  json object = json::parse(line, nullptr, false);
  if (!object.is_object())
    return std::nullopt;
  auto type = StringMember(object, "type");
  if (!type)
    return std::nullopt;
  if (*type == "hello") {
    auto token = StringMember(object, "token");
    if (!token)
      return std::nullopt;
    return Hello{std::move(*token)};
  }
  if (*type == "call")
    return DecodeCall(object);
  if (*type == "end")
    return DecodeEnd(object);
  if (*type == "page")
    return DecodePageRequest(object);
  if (*type == "done")
    return DecodeDone(object);
  return std::nullopt;
}

bool WriteMessage(int fd, const Message &message) {
  const std::string line = Encode(message);
  std::size_t written = 0;
  while (written < line.size()) {
    // MSG_NOSIGNAL: a peer that went away is a failed write, not the end of the process.
    const ssize_t n = send(fd, line.data() + written, line.size() - written, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR)
      continue;
    // Every error but EINTR ends the write, including EAGAIN on a non-blocking socket. Part of the
    // line may already have been sent, so the stream can't be continued with another message.
    if (n <= 0)
      return false;
    // If 60 of 100 bytes went out, the next send starts at offset 60 with 40 left.
    written += static_cast<std::size_t>(n);
  }
  return true;
}

// From "ab\ncd" this returns "ab" and keeps "cd" for the next Append to complete. One Append may
// bring several lines, so call until nullopt; a bare newline gives an empty string, not nullopt.
std::optional<std::string> LineBuffer::NextLine() {
  auto newline = pending_.find('\n');
  if (newline == std::string::npos)
    return std::nullopt;
  std::string line = pending_.substr(0, newline);
  pending_.erase(0, newline + 1);
  return line;
}

} // namespace platform::bridge
