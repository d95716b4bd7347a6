#include "tests/unit/config/config_fixture.h"

#include "config/netsdk_binding.h"
#include "platform/os/termination.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace configtest {
namespace {

// A 4-byte size and 32 entries of 792 bytes: 4 + 32 * 792 = 25348.
constexpr std::size_t kAccounts = 25348;

// Offset of entry k, from 0 to 31. Entry 3 starts at 4 + 3 * 792 = 2380.
std::size_t Entry(std::size_t k) {
  return 4 + 792 * k;
}

// The camera's accounts: names at the given entries, each with an old password and bytes of its own after it.
Bytes Accounts(const std::vector<std::pair<std::size_t, std::string>> &names) {
  Bytes accounts(kAccounts);
  accounts.U32(0, kAccounts);
  // In an entry the name takes the first 32 bytes and the password the next 16. The text at offset
  // 48 shows at once when a password runs over its field.
  for (const auto &[k, name] : names)
    accounts.Put(Entry(k), name).Put(Entry(k) + 32, "old-password").Put(Entry(k) + 48, "rest of " + name);
  return accounts;
}

class AuthorInfo : public ConfigTest {
protected:
  AuthorInfo() {
    // The list is filled directly, without a search. The two ports differ, so the port of a login
    // tells which camera was picked.
    view.m_listedDevices = {MakeCamera("192.168.1.64", "02-00-00-00-00-01", 8000),
                            MakeCamera("192.168.1.65", "02-00-00-00-00-02", 8123)};
    harness.netsdk.reads[1006] = {true, Accounts({{0, "operator"}, {3, "admin"}}).data};
  }

  // The old password goes third and the new one last. The fourth value has no effect that these
  // tests look for.
  void SetAuthor(VARIANT newPassword, VARIANT userName = Text("admin")) {
    Invoke("CB_SetAuthorInfo",
           {Text("192.168.1.65"), std::move(userName), Text("old"), Text("unused"), std::move(newPassword)});
  }
  // Compared with all page calls so far, so a second or a different call fails the test as well.
  std::vector<Call> Status(const char *status) { return {{"CB_ResultSetAuthorInfo", status}}; }
};

TEST_F(AuthorInfo, ChangesThePasswordOfTheLoginsAccount) {
  SetAuthor(Text("new-secret"));

  EXPECT_EQ(PageCalls(), Status("1"));
  ASSERT_EQ(harness.netsdk.Logins().size(), 1u);
  const auto &login = harness.netsdk.Logins()[0];
  EXPECT_EQ(login.address, "192.168.1.65");
  EXPECT_EQ(login.port, 8123);
  EXPECT_EQ(login.user, "admin");
  EXPECT_EQ(login.password, "old");
  EXPECT_TRUE(login.infoZeroed);
  ASSERT_EQ(harness.netsdk.Reads().size(), 1u);
  EXPECT_EQ(harness.netsdk.Reads()[0].command, 1006u);
  EXPECT_EQ(harness.netsdk.Reads()[0].channel, -1);
  EXPECT_TRUE(SameBytes(harness.netsdk.Reads()[0].buffer, Bytes(kAccounts))) << "zeroed before the read";
  ASSERT_EQ(harness.netsdk.Writes().size(), 1u);
  const auto &write = harness.netsdk.Writes()[0];
  EXPECT_EQ(write.command, 1007u);
  EXPECT_EQ(write.channel, -1);
  EXPECT_EQ(write.size, kAccounts);
  EXPECT_TRUE(SameBytes(
      write.buffer,
      Accounts({{0, "operator"}, {3, "admin"}}).Zero(Entry(3) + 32, 16).Put(Entry(3) + 32, "new-secret")));
  EXPECT_EQ(view.m_strUserName, "admin");
  // The view takes over the new password only after the camera accepted a write, so later logins
  // use the one that is valid.
  EXPECT_EQ(view.m_strPassword, "new-secret");
  EXPECT_EQ(view.m_strNewPassword, "new-secret");
  // Logged out before the page hears of it.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"NET_DVR_Login_V30", "NET_DVR_GetDVRConfig 1006",
                                                 "NET_DVR_SetDVRConfig 1007", "NET_DVR_Logout_V30",
                                                 "page CB_ResultSetAuthorInfo"}));
  EXPECT_TRUE(harness.netsdk.OpenHandles().empty());
}

struct PasswordFieldCase {
  const char *what;
  std::string password;
  std::string field; // the 16 bytes at the entry's offset 32, up to where they turn zero
};

// Sixteen bytes fill the field to the end. The empty password matters because the old one is 12
// bytes long: without clearing the field first, it would simply stay in force.
const PasswordFieldCase kPasswordFields[] = {
    {"empty", "", ""},
    {"15 bytes", TextOf(15), TextOf(15)},
    {"16 bytes, no terminating zero", TextOf(16), TextOf(16)},
};

void PrintTo(const PasswordFieldCase &c, std::ostream *os) {
  *os << c.what;
}

class PasswordField : public AuthorInfo, public testing::WithParamInterface<PasswordFieldCase> {};

TEST_P(PasswordField, TakesTheNewPasswordPaddedWithZeros) {
  SetAuthor(Text(GetParam().password));
  EXPECT_EQ(PageCalls(), Status("1"));
  ASSERT_EQ(harness.netsdk.Writes().size(), 1u);
  EXPECT_TRUE(SameBytes(harness.netsdk.Writes()[0].buffer, Accounts({{0, "operator"}, {3, "admin"}})
                                                               .Zero(Entry(3) + 32, 16)
                                                               .Put(Entry(3) + 32, GetParam().field)));
}

INSTANTIATE_TEST_SUITE_P(Lengths, PasswordField, testing::ValuesIn(kPasswordFields));

// Each matching entry gets a write of the whole record. The second write starts from the buffer of
// the first, so it carries both new passwords and does not undo the first one.
TEST_F(AuthorInfo, TwoAccountsOfTheNameAreWrittenInTurn) {
  harness.netsdk.reads[1006] = {true, Accounts({{1, "admin"}, {31, "admin"}}).data};
  SetAuthor(Text("new"));

  EXPECT_EQ(PageCalls(), Status("1"));
  ASSERT_EQ(harness.netsdk.Writes().size(), 2u);
  Bytes first = Accounts({{1, "admin"}, {31, "admin"}}).Zero(Entry(1) + 32, 16).Put(Entry(1) + 32, "new");
  EXPECT_TRUE(SameBytes(harness.netsdk.Writes()[0].buffer, first));
  EXPECT_TRUE(SameBytes(harness.netsdk.Writes()[1].buffer,
                        first.Zero(Entry(31) + 32, 16).Put(Entry(31) + 32, "new")));
}

TEST_F(AuthorInfo, OneAcceptedWriteOfTwoIsASuccess) {
  harness.netsdk.reads[1006] = {true, Accounts({{1, "admin"}, {2, "admin"}}).data};
  int writes = 0;
  // Refuses the first write and accepts the second, so a refusal must not end the loop over the
  // accounts.
  harness.netsdk.onWrite = [&](const testsupport::ConfigCall &) { return ++writes == 2; };
  SetAuthor(Text("new"));
  EXPECT_EQ(PageCalls(), Status("1"));
  EXPECT_EQ(view.m_strPassword, "new");
}

// Logged in, yet no password changed: the page must not hear "1".
struct UnchangedCase {
  const char *what;
  bool readSucceeds;
  std::string accountName;
  bool writeSucceeds;
  std::size_t writes;
};

// In the second row the names differ only in the case of one letter, which is enough for no match
// and no write.
const UnchangedCase kUnchanged[] = {
    {"the account record cannot be read", false, "admin", true, 0},
    {"no account has the user's name", true, "Admin", true, 0},
    {"the only write is refused", true, "admin", false, 1},
};

void PrintTo(const UnchangedCase &c, std::ostream *os) {
  *os << c.what;
}

class PasswordUnchanged : public AuthorInfo, public testing::WithParamInterface<UnchangedCase> {};

TEST_P(PasswordUnchanged, ReportsMinusFourAndLogsOut) {
  const UnchangedCase &c = GetParam();
  harness.netsdk.reads[1006] = {c.readSucceeds, Accounts({{3, c.accountName}}).data};
  harness.netsdk.writeResults[1007] = c.writeSucceeds;
  SetAuthor(Text("new"));

  EXPECT_EQ(PageCalls(), Status("-4"));
  EXPECT_EQ(harness.netsdk.Writes().size(), c.writes);
  // The old password is still the valid one, so the view keeps it for logging in, while the
  // refused one is kept apart as the new password.
  EXPECT_EQ(view.m_strPassword, "old");
  EXPECT_EQ(view.m_strNewPassword, "new");
  EXPECT_EQ(harness.netsdk.Logouts().size(), 1u);
  EXPECT_TRUE(harness.netsdk.OpenHandles().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, PasswordUnchanged, testing::ValuesIn(kUnchanged));

TEST_F(AuthorInfo, AnAccountNameIsComparedWithinItsField) {
  // A name that fills its 32 bytes runs on into the password bytes that follow it.
  const std::string full(32, 'u');
  harness.netsdk.reads[1006] = {true, Accounts({{2, full}}).data};
  SetAuthor(Text("new"), Text(full + "old-password"));
  EXPECT_EQ(PageCalls(), Status("-4"));

  // Status expects a single call, so the answer to the first attempt has to go.
  harness.Page().ClearCalls();
  SetAuthor(Text("new"), Text(full));
  EXPECT_EQ(PageCalls(), Status("1"));
}

// Error 1 has a status of its own, "0". Error 7 gives "-1", the same status as a camera that is
// not in the list.
struct LoginRefusalCase {
  std::uint32_t error;
  const char *status;
};

class AuthorLoginRefused : public AuthorInfo, public testing::WithParamInterface<LoginRefusalCase> {};

TEST_P(AuthorLoginRefused, TellsTheReasonAndKeepsTheLogin) {
  harness.netsdk.onLogin = [&](const testsupport::LoginCall &) {
    // Set inside the login, as a real failure would, so the code must ask for the error after the
    // call.
    harness.netsdk.lastError = GetParam().error;
    return -1;
  };
  SetAuthor(Text("new"));

  EXPECT_EQ(PageCalls(), Status(GetParam().status));
  EXPECT_EQ(view.m_lUserID, -1);
  EXPECT_EQ(view.m_strUserName, "admin");
  EXPECT_EQ(view.m_strPassword, "old");
  EXPECT_TRUE(harness.netsdk.Reads().empty());
  // A refused login opened no session, so there is nothing to log out from.
  EXPECT_TRUE(harness.netsdk.Logouts().empty());
}

INSTANTIATE_TEST_SUITE_P(Codes, AuthorLoginRefused,
                         testing::Values(LoginRefusalCase{1, "0"}, LoginRefusalCase{7, "-1"},
                                         LoginRefusalCase{12, "-1"}, LoginRefusalCase{15, "-5"}));

// A termination request while the login waits for a camera that went away stops the library to end it;
// the library is asked nothing more, and no login starts after it.
TEST_F(AuthorInfo, ATerminationRequestDuringTheLoginStopsTheLibraryOnce) {
  struct Clear {
    ~Clear() { platform::ClearTermination(); }
  } clear;
  harness.netsdk.onLogin = [](const testsupport::LoginCall &) {
    platform::NoteTermination(); // the signal's thread, while the library waits
    return 0;                    // the library handed out a handle just as it stopped
  };
  SetAuthor(Text("new"));
  SetAuthor(Text("new"));
  CleanupNetSdk(); // the view's teardown

  EXPECT_EQ(PageCalls(),
            (std::vector<Call>{{"CB_ResultSetAuthorInfo", "-1"}, {"CB_ResultSetAuthorInfo", "-1"}}));
  const auto calls = harness.netsdk.Calls();
  const std::vector<std::string> afterInit(std::find(calls.begin(), calls.end(), "NET_DVR_Login_V30"),
                                           calls.end());
  EXPECT_EQ(afterInit, (std::vector<std::string>{"NET_DVR_Login_V30", "NET_DVR_Cleanup"}));
  EXPECT_TRUE(harness.netsdk.Reads().empty());
}

TEST_F(AuthorInfo, ACameraNotInTheListIsReportedWithoutALogin) {
  // A made-up handle that must survive, since no login is tried that could replace it.
  view.m_lUserID = 42;
  Invoke("CB_SetAuthorInfo", {Text("192.168.1.99"), Text("admin"), Text("old"), Text(""), Text("new")});
  EXPECT_EQ(PageCalls(), Status("-1"));
  EXPECT_TRUE(harness.netsdk.Logins().empty());
  EXPECT_EQ(view.m_lUserID, 42);
  EXPECT_EQ(view.m_strUserName, "admin");
  EXPECT_EQ(view.m_strPassword, "old");
}

// A new password the camera could not take whole, or one the page never gave.
struct RefusedPasswordCase {
  const char *what;
  VARIANT value;
  std::string stored;
};

// Nine times the two bytes c3 a9, so 18 bytes for a field of 16.
const std::string kNineE = "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9";

void PrintTo(const RefusedPasswordCase &c, std::ostream *os) {
  *os << c.what;
}

class NewPasswordRefused : public AuthorInfo, public testing::WithParamInterface<RefusedPasswordCase> {};

TEST_P(NewPasswordRefused, BeforeAnyLogin) {
  view.m_lUserID = 42;
  SetAuthor(GetParam().value);

  EXPECT_EQ(PageCalls(), Status("-3"));
  EXPECT_TRUE(harness.netsdk.Logins().empty());
  EXPECT_EQ(view.m_lUserID, 42);
  // The login details are taken all the same.
  EXPECT_EQ(view.m_strUserName, "admin");
  EXPECT_EQ(view.m_strPassword, "old");
  // The refused text is kept in full, not cut to the size of the field.
  EXPECT_EQ(view.m_strNewPassword, GetParam().stored);
}

// The last three values turn into "(null)", which is only 6 bytes. A check of the length alone
// would let it through and make it the camera's password, so the kind of value has to be checked
// too.
INSTANTIATE_TEST_SUITE_P(
    Values, NewPasswordRefused,
    testing::Values(RefusedPasswordCase{"17 bytes", Text(TextOf(17)), TextOf(17)},
                    // Nine characters, but 18 bytes in UTF-8.
                    RefusedPasswordCase{"17 bytes or more in the code page", Text(kNineE), kNineE},
                    RefusedPasswordCase{"null", VariantNull(), "(null)"},
                    RefusedPasswordCase{"a null string", VariantFromNullString(), "(null)"},
                    RefusedPasswordCase{"missing", VariantFromError(DISP_E_PARAMNOTFOUND), "(null)"}));

// Both the address and the password are wrong here; "-3" instead of "-1" shows which check runs
// first.
TEST_F(AuthorInfo, ARefusedNewPasswordComesBeforeTheCameraIsLookedUp) {
  Invoke("CB_SetAuthorInfo", {Text("192.168.1.99"), Text("admin"), Text("old"), Text(""), Text(TextOf(17))});
  EXPECT_EQ(PageCalls(), Status("-3"));
  EXPECT_TRUE(harness.netsdk.Logins().empty());
}

TEST_F(AuthorInfo, NewPasswordLengthCountsBytesOfTheCodePage) {
  // The limit applies after conversion to the thread's code page: the same nine letters take 18
  // bytes in UTF-8 and are refused above, but fit here.
  platform::SetThreadCodePage(1252);
  SetAuthor(Text(kNineE)); // 9 bytes in 1252
  EXPECT_EQ(PageCalls(), Status("1"));
  EXPECT_EQ(view.m_strPassword, std::string(9, '\xe9'));
}

// A number is converted to its text first, so four digits make a password of 4 bytes.
TEST_F(AuthorInfo, TheTextOfAnyValueIsAPassword) {
  SetAuthor(VariantFromInt(1234));
  EXPECT_EQ(PageCalls(), Status("1"));
  EXPECT_EQ(view.m_strPassword, "1234");
}

// The login still goes out with "(null)" as the name; a later step needs real text and throws. The
// handle must be closed on that way out as well, though the page gets no status.
TEST_F(AuthorInfo, AUserNameWithoutTextEndsTheCallButClosesItsLogin) {
  HRESULT exception = S_OK;
  const HRESULT hr =
      harness.Call("CB_SetAuthorInfo",
                   {Text("192.168.1.65"), VariantNull(), Text("old"), Text(""), Text("new")}, &exception);

  // In a dispatch call the return value says only that an exception occurred; the actual code
  // comes in the exception details.
  EXPECT_EQ(hr, DISP_E_EXCEPTION);
  EXPECT_EQ(exception, DISP_E_TYPEMISMATCH);
  ASSERT_EQ(harness.netsdk.Logins().size(), 1u);
  EXPECT_EQ(harness.netsdk.Logins()[0].user, "(null)");
  EXPECT_TRUE(PageCalls().empty());
  EXPECT_EQ(harness.netsdk.Logouts().size(), 1u);
  EXPECT_TRUE(harness.netsdk.OpenHandles().empty());
}

} // namespace
} // namespace configtest
