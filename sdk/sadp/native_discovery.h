// Our own discovery protocol as a backend: inquiries broadcast on every interface with their repeats, the
// answers, announcements and goodbyes of cameras, the packet tap below the firewall, and the address
// change through SRP-6a.
#pragma once

#include "sdk/sadp/address_change_client.h"
#include "sdk/sadp/discovery_backend.h"
#include "sdk/sadp/known_cameras.h"
#include "sdk/sadp/packet_tap.h"

#include <mutex>

namespace sdk::sadp {

class NativeDiscovery final : public DiscoveryBackend {
public:
  NativeDiscovery() = default;
  ~NativeDiscovery() override;
  NativeDiscovery(const NativeDiscovery &) = delete;
  NativeDiscovery &operator=(const NativeDiscovery &) = delete;

  bool Open() override;
  std::vector<int> Descriptors() const override;
  void Readable(int fd, DiscoveryEvents &events) override;
  void StartInquiry(Clock::time_point now, DiscoveryEvents &events) override;
  std::optional<Clock::time_point> NextDue() const override;
  void Due(Clock::time_point now, DiscoveryEvents &events) override;
  bool KnowsMac(const MacAddress &mac) const override;
  std::int32_t ChangeAddress(const MacAddress &mac, const std::string &password,
                             const AddressSettings &settings) override;

private:
  void Handle(ByteView datagram, DiscoveryEvents &events);
  bool Broadcast(ByteView datagram);

  int inquiryFd_ = -1;  // inquiries and address changes go out here; their answers come back here
  int announceFd_ = -1; // announcements and goodbyes, shared with every other listener on this host
  PacketTap tap_;
  TappedTwins twins_;
  std::uint16_t discoveryPort_ = DiscoveryPort();

  std::uint32_t inquiryId_ = 0;
  InquiryRepeats repeats_;

  mutable std::mutex tableMutex_; // the table is the thread's, but an address change asks it about a MAC
  KnownCameras table_;
  ExchangeRegistry exchanges_;
};

} // namespace sdk::sadp
