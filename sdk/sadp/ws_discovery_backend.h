// WS-Discovery as a discovery backend, its socket side: every inquiry multicasts a Probe for network video
// transmitters to the WS-Discovery group out of every interface (with every inquiry's repeats),
// and the ProbeMatches that come back to its socket become device events. The address change over ONVIF
// is not built yet: this backend claims no MAC for it.
#pragma once

#include "sdk/onvif/ws_discovery.h"
#include "sdk/sadp/discovery_backend.h"
#include "sdk/sadp/discovery_net.h"
#include "sdk/sadp/known_cameras.h"

#include <deque>
#include <mutex>

namespace sdk::sadp {

// Where the device service answers, from one XAddr: "http(s)://a.b.c.d[:port]/…"; nullopt for a name, an
// IPv6 address or another scheme.
struct ServiceAddress {
  std::uint32_t address = 0;
  std::uint16_t port = 0;
  bool https = false;
};
std::optional<ServiceAddress> ParseServiceAddress(std::string_view xaddr);

// The description of a camera from its ProbeMatch or Hello: the endpoint reference as identity; address
// and login port from its first IPv4 XAddr (the HTTP port from its http one); label and model from the
// name and hardware scopes; the MAC from the MacAddress scope, else from the kernel's neighbour table for
// sender on interfaceIndex. Mask and gateway stay empty. nullopt without an IPv4 XAddr or with an identity
// too long for the record.
std::optional<CameraDescription> DescribeTarget(const onvif::TargetService &service,
                                                const onvif::AppSequence &sequence, std::uint32_t sender,
                                                unsigned interfaceIndex);

class WsDiscovery final : public DiscoveryBackend {
public:
  // port: where cameras listen (tests move it).
  explicit WsDiscovery(std::uint16_t port = onvif::kDiscoveryPort) : port_(port) {}
  ~WsDiscovery() override;
  WsDiscovery(const WsDiscovery &) = delete;
  WsDiscovery &operator=(const WsDiscovery &) = delete;

  bool Open() override;
  std::vector<int> Descriptors() const override { return {fd_}; }
  void Readable(int fd, DiscoveryEvents &events) override;
  void StartInquiry(Clock::time_point now, DiscoveryEvents &events) override;
  std::optional<Clock::time_point> NextDue() const override;
  void Due(Clock::time_point now) override;
  bool KnowsMac(const MacAddress &) const override { return false; }
  std::int32_t ChangeAddress(const MacAddress &mac, const std::string &password,
                             const AddressSettings &settings) override;

private:
  void Handle(std::string_view datagram, const Peer &from, DiscoveryEvents &events);

  std::uint16_t port_;
  int fd_ = -1;                      // Probes go out here; ProbeMatches come back here
  std::string probe_;                // the current inquiry's Probe, the same text for every repeat
  std::deque<std::string> probeIds_; // the MessageIDs of the last inquiries, whose answers still count
  InquiryRepeats repeats_;
  KnownCameras table_;
};

} // namespace sdk::sadp
