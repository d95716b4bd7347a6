/*
 * Drives a DeviceLibrary with three scripted backends and checks which of them receives each
 * login, how handles are numbered and which calls are refused before a session sees them. Backends
 * and their sessions append to one shared journal, so a test can compare the exact order of calls
 * across all protocols. The backends' place in the list matters: a port that no later backend
 * claims falls to the first one.
 */
#include "sdk/netsdk/device_library.h"

#include "sdk/layout/config_records.h"
#include "sdk/protocol/error_codes.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

namespace proto = sdk::protocol;
namespace records = sdk::layout::records;
using namespace sdk::netsdk;

// A protocol that claims the ports it is told, and records what its sessions were asked.
struct Journal {
  std::vector<std::string> calls;
};

class RecordingSession : public DeviceSession {
public:
  RecordingSession(Journal &journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  std::uint32_t Get(std::uint32_t command, std::span<std::uint8_t>) override {
    journal_.calls.push_back(name_ + " get " + std::to_string(command));
    return proto::kNoError;
  }
  std::uint32_t Set(std::uint32_t command, std::span<const std::uint8_t>) override {
    journal_.calls.push_back(name_ + " set " + std::to_string(command));
    return proto::kNoError;
  }
  void Logout() override { journal_.calls.push_back(name_ + " logout"); }

private:
  Journal &journal_;
  std::string name_;
};

class RecordingBackend : public DeviceBackend {
public:
  RecordingBackend(Journal &journal, std::string name, std::uint16_t claimedPort)
      : journal_(journal), name_(std::move(name)), claimedPort_(claimedPort) {}
  // Only the port decides; address and options are ignored. Port 80 is claimed by two of the
  // fixture's backends, port 443 by one and port 8000 by none.
  bool Claims(const LoginTarget &target, const ClientOptions &) override {
    return target.port == claimedPort_;
  }
  void EndLogins() override { journal_.calls.push_back(name_ + " ends logins"); }
  std::uint32_t Login(const LoginTarget &target, const std::string &, const std::string &password,
                      const ClientOptions &, std::unique_ptr<DeviceSession> &session) override {
    // Written before the password is looked at, so a refused login leaves an entry as well.
    journal_.calls.push_back(name_ + " login " + target.address);
    if (password != "right")
      return proto::kWrongUserOrPassword;
    // Counts only the logins this backend accepted, so the first session of "second" is called
    // "second#0" whatever the library's handle is. On a refusal the session pointer is left
    // untouched.
    session = std::make_unique<RecordingSession>(journal_, name_ + "#" + std::to_string(logins_++));
    return proto::kNoError;
  }

private:
  Journal &journal_;
  std::string name_;
  std::uint16_t claimedPort_;
  int logins_ = 0;
};

class DeviceLibraryTest : public testing::Test {
protected:
  DeviceLibraryTest() : library_(Backends()) {}
  std::vector<std::unique_ptr<DeviceBackend>> Backends() {
    std::vector<std::unique_ptr<DeviceBackend>> backends;
    // The native one is never asked: its claimed port would take every login if it were.
    backends.push_back(std::make_unique<RecordingBackend>(journal_, "native", 80));
    backends.push_back(std::make_unique<RecordingBackend>(journal_, "second", 80));
    backends.push_back(std::make_unique<RecordingBackend>(journal_, "third", 443));
    return backends;
  }
  // Returns the library's handle, or -1 when refused, and keeps the code in lastCode_. The default
  // password is the one that RecordingBackend accepts.
  std::int32_t Login(std::uint16_t port, const std::string &password = "right") {
    std::uint32_t code = 0;
    const auto handle = library_.Login({"127.0.0.1", port}, "admin", password, {}, code);
    lastCode_ = code;
    return handle;
  }

  // Must stay above library_: the library's initializer calls Backends(), which binds references
  // to this member, and members are destroyed in reverse order, so the journal outlives the
  // sessions and backends that write to it.
  Journal journal_;
  DeviceLibrary library_;
  std::uint32_t lastCode_ = 0;
  // Exactly the record's size, so passing network_.size() gets through the library's size check.
  std::array<std::uint8_t, records::kNetworkConfigSize> network_{};
};

TEST_F(DeviceLibraryTest, EachHandleStaysWithTheProtocolThatTookItsLogin) {
  // Nobody but the first backend is left for port 8000. Handles count across all backends (0, 1,
  // 2), while the session numbers count within each backend, which is why the expected journal
  // shows #0 three times.
  const auto native = Login(8000);
  const auto second = Login(80);
  const auto third = Login(443);
  ASSERT_EQ(native, 0);
  ASSERT_EQ(second, 1);
  ASSERT_EQ(third, 2);
  EXPECT_EQ(library_.Get(third, records::kGetNetworkConfig, network_.data(), network_.size()),
            proto::kNoError);
  EXPECT_EQ(library_.Set(native, records::kSetNetworkConfig, network_.data(), network_.size()),
            proto::kNoError);
  EXPECT_EQ(library_.Logout(second), proto::kNoError);
  // The handle is gone after the first logout, so the repeat is refused without a second "logout"
  // entry in the journal.
  EXPECT_EQ(library_.Logout(second), proto::kInvalidHandle);
  const std::vector<std::string> expected = {"native login 127.0.0.1", "second login 127.0.0.1",
                                             "third login 127.0.0.1",  "third#0 get 1000",
                                             "native#0 set 1001",      "second#0 logout"};
  EXPECT_EQ(journal_.calls, expected);
}

TEST_F(DeviceLibraryTest, ARefusedLoginTakesNoHandleAndPassesTheProtocolsCodeOn) {
  EXPECT_EQ(Login(80, "wrong"), -1);
  EXPECT_EQ(lastCode_, proto::kWrongUserOrPassword);
  // Handle 0 is still free here: the refused attempt used up no number.
  EXPECT_EQ(Login(80), 0);
}

TEST_F(DeviceLibraryTest, RecordCallsAreCheckedBeforeTheSessionSeesThem) {
  const auto handle = Login(80);
  // Drops the login entry, so that the emptiness check at the end speaks only for the record
  // calls.
  journal_.calls.clear();
  // Each row has one thing wrong: a set command sent through Get, a get command sent through Set,
  // 12 bytes instead of the full record, and a command number that is not known.
  const struct {
    std::uint32_t command;
    std::uint32_t size;
    bool read;
    std::uint32_t code;
  } cases[] = {
      {records::kSetNetworkConfig, records::kNetworkConfigSize, true, proto::kUnknownCommand},
      {records::kGetNetworkConfig, records::kNetworkConfigSize, false, proto::kUnknownCommand},
      {records::kGetNetworkConfig, 12, true, proto::kWrongSize},
      {999, records::kNetworkConfigSize, true, proto::kUnknownCommand},
  };
  for (const auto &c : cases) {
    const auto code = c.read ? library_.Get(handle, c.command, network_.data(), c.size)
                             : library_.Set(handle, c.command, network_.data(), c.size);
    EXPECT_EQ(code, c.code) << c.command;
  }
  // The only handle issued is 0, so handle + 1 names no session.
  EXPECT_EQ(library_.Get(handle + 1, records::kGetNetworkConfig, network_.data(), network_.size()),
            proto::kInvalidHandle);
  EXPECT_TRUE(journal_.calls.empty());
}

TEST_F(DeviceLibraryTest, CloseAllEndsLoginsInProgressAndEveryHandleWithoutAGoodbye) {
  const auto first = Login(80);
  const auto second = Login(8000);
  library_.CloseAll();
  for (auto handle : {first, second})
    EXPECT_EQ(library_.Logout(handle), proto::kInvalidHandle);
  EXPECT_EQ(Login(80), 2); // handles are never issued twice
  // EndLogins reaches the backends in list order, including "third", which never had a login. No
  // "logout" entry appears for either open session, because closing all of them sends no goodbye.
  const std::vector<std::string> expected = {"second login 127.0.0.1", "native login 127.0.0.1",
                                             "native ends logins",     "second ends logins",
                                             "third ends logins",      "second login 127.0.0.1"};
  EXPECT_EQ(journal_.calls, expected);
}

} // namespace
