#include "config/login_record.h"

#include "config/config_records.h"
#include "config/netsdk_binding.h"
#include "discovery/device_record.h"

namespace {

// The device library's codes that the page is told apart: a wrong user name or password, and a camera
// that refused the login for load (someone else is crowding it), which a try a moment later gets past.
constexpr std::uint32_t kWrongUserOrPassword = 1;
constexpr std::uint32_t kCameraBusy = 15;

} // namespace

LoginRecord::Ticket LoginRecord::Login(const DeviceRecord &camera, const std::string &user,
                                       const std::string &password) {
  Logout(open_);
  LoginInfoBlock info;
  const std::string address = camera.ipAddress();
  const LONG handle = NetSdk().NET_DVR_Login_V30(address.c_str(), camera.loginPort(), user.c_str(),
                                                 password.c_str(), info.bytes.data());
  if (handle < 0)
    return Ticket{handle, 0};
  open_ = Ticket{handle, ++lastSerial_};
  return open_;
}

LoginRecord::Attempt LoginRecord::LoginForOperation(const DeviceRecord &camera, const std::string &user,
                                                    const std::string &password) {
  const Ticket ticket = Login(camera, user, password);
  if (ticket.handle >= 0)
    return Attempt{ticket, nullptr};
  const std::uint32_t code = NetSdk().NET_DVR_GetLastError();
  return Attempt{ticket, code == kWrongUserOrPassword ? "0" : code == kCameraBusy ? "-5" : "-1"};
}

bool LoginRecord::RefusedForPassword() {
  return NetSdk().NET_DVR_GetLastError() == kWrongUserOrPassword;
}

void LoginRecord::Logout(Ticket ticket) {
  if (!IsOpen(ticket))
    return;
  open_ = Ticket{};
  NetSdk().NET_DVR_Logout_V30(ticket.handle);
}
