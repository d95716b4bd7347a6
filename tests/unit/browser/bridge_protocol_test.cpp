/*
 * Follows bridge messages from encoding to delivery: each message must become a single line that
 * decodes to an equal message, and malformed lines must be refused. Lines are also rebuilt from
 * arbitrary chunks and sent through a real socket pair, since a stream keeps no message
 * boundaries. The last test takes argument values one step further, into the VARIANT that an
 * external method receives. Decoding works on a line without its newline, so the tests strip it
 * first.
 */
#include "platform/browser/bridge_protocol.h"

#include "platform/automation/variant.h"
#include "platform/browser/page_bridge.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <thread>

namespace {

using namespace platform;
using namespace platform::bridge;

// Sets all the fields whatever the kind. Those a kind doesn't use keep their zero or empty
// defaults, which matters because the round trip compares whole messages.
WireValue Of(WireValue::Kind kind, double number = 0, std::string text = {}, bool flag = false) {
  WireValue value;
  value.kind = kind;
  value.number = number;
  value.text = std::move(text);
  value.boolean = flag;
  return value;
}

TEST(BridgeProtocol, EveryMessageSurvivesTheWire) {
  // Chosen for what a line of text can damage: quotes, a newline and a character beyond 16 bits in
  // a string, empty strings and empty lists, and an HRESULT with its top bit set. 0x8002000E is
  // stored as -2147352562, so the sign has to survive.
  const Message messages[] = {
      Hello{"0123abcd"},
      ExternalCall{7,
                   "CB_SetTitle",
                   {Of(WireValue::Kind::String, 0, "Kestrova \"LQ\"\n\u00e9\U0001F600"),
                    Of(WireValue::Kind::Number, 42), Of(WireValue::Kind::Number, -4.25),
                    Of(WireValue::Kind::Boolean, 0, {}, true), Of(WireValue::Kind::Null),
                    Of(WireValue::Kind::Undefined), Of(WireValue::Kind::Other, 0, "[object Object]"),
                    Of(WireValue::Kind::String)}},
      ExternalCall{8, "cb_exit", {}},
      ExternalEnd{7, 0},
      ExternalEnd{9, static_cast<std::int32_t>(0x8002000EU)},
      PageRequest{3, "CB_ResultSearchIPCam", {"1", "", "line\r\nnext"}},
      PageRequest{4, "CB_ResultSendIPAddress", {}},
      PageDone{3, PageOutcome::Done},
      PageDone{4, PageOutcome::Missing},
      PageDone{5, PageOutcome::Threw},
      PageDone{6, PageOutcome::Refused},
  };
  for (const auto &message : messages) {
    std::string line = Encode(message);
    // Stops the test here if the newline is missing, because pop_back below would otherwise cut
    // off a byte of the message itself.
    ASSERT_EQ(line.back(), '\n');
    // One message a line: nothing inside may end the line early.
    EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
    line.pop_back();
    auto decoded = Decode(line);
    ASSERT_TRUE(decoded) << line;
    EXPECT_EQ(*decoded, message) << line;
  }
}

TEST(BridgeProtocol, NumbersKeepTheirValue) {
  // These go past what an int32 or a short decimal form can carry: 2147483648 is one above the
  // largest int32, and JSON has no literal for the infinities. Comparison treats -0.0 and 0.0 as
  // equal, so that case checks the value and not the sign.
  const double numbers[] = {0.1,
                            1e300,
                            -1e-300,
                            1e21,
                            2147483648.0,
                            -0.0,
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity()};
  for (double number : numbers) {
    std::string line = Encode(ExternalCall{1, "m", {Of(WireValue::Kind::Number, number)}});
    line.pop_back();
    auto decoded = Decode(line);
    ASSERT_TRUE(decoded) << line;
    EXPECT_EQ(std::get<ExternalCall>(*decoded).args.at(0).number, number) << line;
  }
  // NaN is tested apart from the table because it is unequal even to itself, so EXPECT_EQ would
  // fail on a correct result.
  std::string line = Encode(ExternalCall{1, "m", {Of(WireValue::Kind::Number, std::nan(""))}});
  line.pop_back();
  EXPECT_TRUE(std::isnan(std::get<ExternalCall>(*Decode(line)).args.at(0).number));
}

TEST(BridgeProtocol, MalformedLinesAreRefused) {
  // Each entry is refused for its own reason, such as a missing field, a negative id, one argument
  // with two kinds, or a bare argument without a kind. "1e999" is well formed but overflows a
  // double, and 4294967295 is above 2147483647, the most that the signed 32-bit hresult holds.
  const char *lines[] = {
      "",
      "not json",
      "[1,2]",
      R"({"type":"call"})",
      R"({"type":"shout","id":1})",
      R"({"type":"call","id":"1","method":"m","args":[]})",
      R"({"type":"call","id":-1,"method":"m","args":[]})",
      R"({"type":"call","id":1,"method":5,"args":[]})",
      R"({"type":"call","id":1,"method":"m","args":{}})",
      R"({"type":"call","id":1,"method":"m","args":["bare"]})",
      R"({"type":"call","id":1,"method":"m","args":[{"string":"a","number":1}]})",
      R"({"type":"call","id":1,"method":"m","args":[{"number":"lots"}]})",
      R"({"type":"call","id":1,"method":"m","args":[{"number":"1e999"}]})",
      R"({"type":"call","id":1,"method":"m","args":[{"boolean":1}]})",
      R"({"type":"end","id":1,"hresult":4294967295})",
      R"({"type":"end","id":1})",
      R"({"type":"page","id":1,"function":"f","texts":[1]})",
      R"({"type":"done","id":1,"outcome":"maybe"})",
      R"({"type":"hello"})",
  };
  for (const char *line : lines)
    EXPECT_FALSE(Decode(line)) << line;
}

TEST(BridgeProtocol, LinesArriveWholeWhateverTheChunks) {
  LineBuffer buffer;
  buffer.Append("{\"a\":", 5);
  EXPECT_FALSE(buffer.NextLine());
  // These seven bytes finish the first line, bring a whole second one and start a third, so one
  // Append has to yield two lines and then none.
  buffer.Append("1}\n{}\n{", 7);
  EXPECT_EQ(buffer.NextLine(), "{\"a\":1}");
  EXPECT_EQ(buffer.NextLine(), "{}");
  EXPECT_FALSE(buffer.NextLine());
  // Lines already handed out no longer count; only the opening brace of the unfinished third line
  // is left.
  EXPECT_EQ(buffer.Size(), 1u);
}

// A line longer than the socket's buffer goes out in several writes and still arrives whole; a peer that
// has gone is a failed write, not a signal that ends the process.
TEST(BridgeProtocol, WriteMessageSendsTheWholeLine) {
  int fds[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  const int small = 4096;
  // Keeps the send buffer far below the 1 MiB text, so the message can't be taken in a single
  // write.
  setsockopt(fds[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
  const Message message = PageRequest{7, "CB_Result", {std::string(1 << 20, 'x')}};
  std::string received;
  // The reader has to run alongside the write: with nobody draining the socket, the blocking write
  // would fill the buffer and never return.
  std::thread reader([&] {
    char chunk[8192];
    ssize_t n;
    while ((n = read(fds[1], chunk, sizeof chunk)) > 0)
      received.append(chunk, static_cast<std::size_t>(n));
  });
  EXPECT_TRUE(WriteMessage(fds[0], message));
  // Ends the stream so that the reader's last read returns 0. Without it, join would wait forever.
  shutdown(fds[0], SHUT_WR);
  reader.join();
  EXPECT_EQ(received, Encode(message));

  // With the reading end closed, the next write meets a broken pipe.
  close(fds[1]);
  EXPECT_FALSE(WriteMessage(fds[0], Hello{"token"}));
  close(fds[0]);
}

// What an external method receives for each kind of JavaScript argument.
TEST(BridgeArguments, KeepTheirJavaScriptType) {
  // Whole numbers within int32 become VT_I4 and others VT_R8: -2147483648 is the smallest int32
  // and still fits, while 2147483648 is one too large. Other values arrive as their text.
  struct Case {
    WireValue wire;
    VARTYPE vt;
  } cases[] = {
      {Of(WireValue::Kind::String, 0, "x"), VT_BSTR},
      {Of(WireValue::Kind::String), VT_BSTR},
      {Of(WireValue::Kind::Number, 42), VT_I4},
      {Of(WireValue::Kind::Number, -2147483648.0), VT_I4},
      {Of(WireValue::Kind::Number, 2147483648.0), VT_R8},
      {Of(WireValue::Kind::Number, 4.5), VT_R8},
      {Of(WireValue::Kind::Boolean, 0, {}, true), VT_BOOL},
      {Of(WireValue::Kind::Null), VT_NULL},
      {Of(WireValue::Kind::Undefined), VT_EMPTY},
      {Of(WireValue::Kind::Other, 0, "[object Object]"), VT_BSTR},
  };
  for (const auto &c : cases) {
    VARIANT value = VariantFromScriptValue(ToScriptValue(c.wire));
    EXPECT_EQ(value.vt, c.vt) << c.wire.text << " " << c.wire.number;
  }
  EXPECT_EQ(VariantFromScriptValue(ToScriptValue(Of(WireValue::Kind::Number, 42))).lVal, 42);
  VARIANT empty = VariantFromScriptValue(ToScriptValue(Of(WireValue::Kind::String)));
  // An empty string must still own a string object; the next line dereferences it, so a null
  // pointer ends the test here.
  ASSERT_TRUE(empty.bstrVal);
  EXPECT_EQ(*empty.bstrVal, u"");
  // The two UTF-8 bytes c3 a9 must become one UTF-16 unit, not two.
  VARIANT text = VariantFromScriptValue(ToScriptValue(Of(WireValue::Kind::String, 0, "\xc3\xa9")));
  EXPECT_EQ(*text.bstrVal, u"\u00e9");
  EXPECT_EQ(VariantFromScriptValue(ToScriptValue(Of(WireValue::Kind::Boolean, 0, {}, true))).boolVal,
            VARIANT_TRUE);
}

} // namespace
