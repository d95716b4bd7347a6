// The messages between the program and its web-process extension: one JSON object a line on the private
// socket. Texts are UTF-8 on the wire.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform::bridge {

// A JavaScript argument as it crosses: its type, and its value where the type has one.
struct WireValue {
  enum class Kind { Undefined, Null, Boolean, Number, String, Other };
  Kind kind = Kind::Undefined;
  bool boolean = false;
  double number = 0;
  std::string text; // String, and the string form of Other

  bool operator==(const WireValue &) const = default;
};

// Extension → program: the first message, proving that the extension was started by this program.
struct Hello {
  std::string token;
  bool operator==(const Hello &) const = default;
};

// Extension → program: the page called window.external[method](args...).
struct ExternalCall {
  std::uint64_t id = 0;
  std::string method;
  std::vector<WireValue> args;
  bool operator==(const ExternalCall &) const = default;
};

// Program → extension: external call id ended; a failure code (negative) is thrown into the script.
struct ExternalEnd {
  std::uint64_t id = 0;
  std::int32_t hresult = 0;
  bool operator==(const ExternalEnd &) const = default;
};

// Program → extension: call the global function of the top document with texts.
struct PageRequest {
  std::uint64_t id = 0;
  std::string function;
  std::vector<std::string> texts;
  bool operator==(const PageRequest &) const = default;
};

// How a page request ended.
enum class PageOutcome {
  Done,    // found and called without error
  Missing, // no global function of that name
  Threw,   // the function raised an error
  Refused, // the top document may not be called (not one of the program's pages)
};

// Extension → program: page request id ended.
struct PageDone {
  std::uint64_t id = 0;
  PageOutcome outcome = PageOutcome::Done;
  bool operator==(const PageDone &) const = default;
};

using Message = std::variant<Hello, ExternalCall, ExternalEnd, PageRequest, PageDone>;

// The message as one line of JSON, with its terminating newline.
std::string Encode(const Message &message);
// The message of one line (without its newline); nullopt when it is not a well-formed message.
std::optional<Message> Decode(const std::string &line);
// Writes the message's whole line to the socket fd, across interruptions and short writes; false when the
// socket failed, which leaves it for the caller to close.
bool WriteMessage(int fd, const Message &message);

// Collects bytes from the socket and hands out whole lines.
class LineBuffer {
public:
  void Append(const char *data, std::size_t size) { pending_.append(data, size); }
  // The next whole line without its newline, or nullopt until one has arrived.
  std::optional<std::string> NextLine();
  bool Empty() const { return pending_.empty(); }
  // Bytes held that are not yet a whole line (a bound against a peer that never ends its line).
  std::size_t Size() const { return pending_.size(); }

private:
  std::string pending_;
};

} // namespace platform::bridge
