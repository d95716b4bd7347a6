#include "config/login_record.h"

#include "config/config_records.h"
#include "config/netsdk_binding.h"
#include "discovery/device_record.h"
#include "platform/os/termination.h"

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
  return open_;
}

LoginRecord::Attempt LoginRecord::LoginForOperation(const DeviceRecord &camera, const std::string &user,
                                                    const std::string &password) {
  const Ticket ticket = Login(camera, user, password);
  if (ticket.handle >= 0)
    return Attempt{ticket, nullptr};
  return Attempt{ticket, RefusedForPassword() ? "0" : "-1"};
}

bool LoginRecord::RefusedForPassword() {
  // A stopped library is asked nothing: the login ended for the close, not for the password.
  return !NetSdkCleanedUp() && NetSdk().NET_DVR_GetLastError() == 1;
}

void LoginRecord::Logout(Ticket ticket) {
  if (!IsOpen(ticket))
    return;
  open_ = Ticket{};
  if (!NetSdkCleanedUp())
    NetSdk().NET_DVR_Logout_V30(ticket.handle);
}
