#include "config/login_record.h"

#include "config/config_records.h"
#include "config/netsdk_binding.h"
#include "discovery/device_record.h"
#include "platform/os/termination.h"

namespace {

// The device library's codes that the page is told apart: a wrong user name or password, and a camera
// that refused the login for load (someone else is crowding it), which a try a moment later gets past.
constexpr std::uint32_t kWrongUserOrPassword = 1;
constexpr std::uint32_t kCameraBusy = 15;

// The library's code for the last login; none once the library was stopped, which is asked nothing more:
// that login ended for the close.
std::uint32_t LastLoginError() {
  return NetSdkCleanedUp() ? 0 : NetSdk().NET_DVR_GetLastError();
}

} // namespace

LoginRecord::Ticket LoginRecord::Login(const DeviceRecord &camera, const std::string &user,
                                       const std::string &password) {
  Logout(open_);
  // A login to a camera that went away waits for the library's time-out: a termination request ends it by
  // stopping the library, and none starts once one has come.
  platform::InterruptibleCall call(&CleanupNetSdk);
  if (!call.Admitted() || NetSdkCleanedUp())
    return Ticket{};
  LoginInfoBlock info;
  const std::string address = camera.ipAddress();
  const LONG handle = NetSdk().NET_DVR_Login_V30(address.c_str(), camera.loginPort(), user.c_str(),
                                                 password.c_str(), info.bytes.data());
  // A handle from a library stopped meanwhile names nothing.
  if (handle < 0 || call.Interrupted())
    return Ticket{handle < 0 ? handle : -1, 0};
  open_ = Ticket{handle, ++lastSerial_};
  if (consented_ && consented_->HasSameKey(camera) && NetSdk().NET_DVR_AllowUnencryptedSecrets)
    NetSdk().NET_DVR_AllowUnencryptedSecrets(handle, 1);
  return open_;
}

bool LoginRecord::AllowUnencryptedSecrets(const DeviceRecord &camera) {
  if (!NetSdk().NET_DVR_AllowUnencryptedSecrets) {
    consented_.reset();
    return false;
  }
  consented_ = camera;
  return true;
}

void LoginRecord::WithdrawConsent() {
  consented_.reset();
}

LoginRecord::Attempt LoginRecord::LoginForOperation(const DeviceRecord &camera, const std::string &user,
                                                    const std::string &password) {
  const Ticket ticket = Login(camera, user, password);
  if (ticket.handle >= 0)
    return Attempt{ticket, nullptr};
  const std::uint32_t code = LastLoginError();
  return Attempt{ticket, code == kWrongUserOrPassword ? "0" : code == kCameraBusy ? "-5" : "-1"};
}

bool LoginRecord::RefusedForPassword() {
  return LastLoginError() == kWrongUserOrPassword;
}

void LoginRecord::Logout(Ticket ticket) {
  if (!IsOpen(ticket))
    return;
  open_ = Ticket{};
  if (!NetSdkCleanedUp())
    NetSdk().NET_DVR_Logout_V30(ticket.handle);
}
