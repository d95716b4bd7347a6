// WS-Discovery as a discovery backend: every inquiry multicasts a Probe for network video transmitters to
// the WS-Discovery group out of every interface (with every inquiry's repeats), and the ProbeMatches that
// come back to its socket become device events; so do the Hello and Bye that cameras multicast to the
// group, heard on a second socket on the discovery port. The address change over ONVIF goes to a camera
// that this backend has seen, by the MAC it announced.
#pragma once

#include "sdk/onvif/certificate_pins.h"
#include "sdk/onvif/ws_discovery.h"
#include "sdk/sadp/discovery_backend.h"
#include "sdk/sadp/discovery_net.h"
#include "sdk/sadp/known_cameras.h"
#include "sdk/sadp/onvif_address_change.h"

#include <condition_variable>
#include <deque>
#include <map>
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
// and login port from its first https XAddr at an IPv4 address, else its first http one; the HTTP port
// from its first http one, 0 without; label and model from the name and hardware scopes; the MAC from the
// MacAddress scope, else from the kernel's neighbour table for sender on interfaceIndex. Mask and gateway
// stay empty. nullopt without an IPv4 XAddr or with an identity too long for the record.
std::optional<CameraDescription> DescribeTarget(const onvif::TargetService &service,
                                                const onvif::AppSequence &sequence, std::uint32_t sender,
                                                unsigned interfaceIndex);

struct WsDiscoveryTiming {
  // How long a camera that names no MAC waits for the answer to the unicast Probe that puts its sender in
  // the neighbour table, before it is reported with what the table has then.
  std::chrono::milliseconds macExchange{500};
  // Each SOAP request of an address change.
  std::chrono::milliseconds request{5000};
  // How long a changed camera has to answer at its new address, and how often it is probed there.
  std::chrono::milliseconds settle{15000};
  std::chrono::milliseconds probeInterval{500};
};

class WsDiscovery final : public DiscoveryBackend {
public:
  // port: where cameras listen and announce (tests move it); pins: the cameras' certificates.
  explicit WsDiscovery(std::uint16_t port = onvif::kDiscoveryPort, WsDiscoveryTiming timing = {},
                       onvif::CertificatePins pins = onvif::CertificatePins());
  ~WsDiscovery() override;
  WsDiscovery(const WsDiscovery &) = delete;
  WsDiscovery &operator=(const WsDiscovery &) = delete;

  bool Open() override;
  std::vector<int> Descriptors() const override { return {fd_, groupFd_}; }
  void Readable(int fd, DiscoveryEvents &events) override;
  void StartInquiry(Clock::time_point now, DiscoveryEvents &events) override;
  std::optional<Clock::time_point> NextDue() const override;
  void Due(Clock::time_point now, DiscoveryEvents &events) override;
  bool KnowsMac(const MacAddress &mac) const override;
  bool ReachesByAddress() const override { return true; } // HTTP to the camera's address
  std::int32_t ChangeAddress(const MacAddress &mac, const std::string &password,
                             const AddressSettings &settings) override;

private:
  // A camera that named no MAC, held back until its sender has answered a unicast Probe.
  struct Pending {
    onvif::TargetService service;
    onvif::AppSequence sequence;
    Peer from;
    bool hello = false;
    Clock::time_point until;
  };
  // What the address change needs of a camera beyond its description.
  struct Seen {
    CameraDescription camera;
    std::vector<std::string> xaddrs;
    unsigned interfaceIndex = 0;
    bool hello = false;         // the last sighting was its own announcement
    std::uint64_t sighting = 0; // counts up with every sighting
  };

  void Handle(std::string_view datagram, const Peer &from, bool group, DiscoveryEvents &events);
  void Sighted(const onvif::TargetService &service, const onvif::AppSequence &sequence, const Peer &from,
               bool hello, bool exchanged, DiscoveryEvents &events);
  void JoinGroup();
  // Waits until the camera identity answers at address (0: anywhere but from, after an announcement) or the
  // deadline passes, sending Probes to address meanwhile. True when it answered.
  bool AwaitAt(const std::string &identity, std::uint32_t address, std::uint32_t from, std::uint64_t after,
               Clock::time_point deadline);

  std::uint16_t port_;
  WsDiscoveryTiming timing_;
  int fd_ = -1;                      // Probes go out here; ProbeMatches come back here
  int groupFd_ = -1;                 // the group on the discovery port: Hello and Bye
  std::string probe_;                // the current inquiry's Probe, the same text for every repeat
  std::deque<std::string> probeIds_; // the MessageIDs of the last inquiries, whose answers still count
  InquiryRepeats repeats_;
  std::map<std::string, Pending> pending_; // by the unicast Probe's MessageID
  KnownCameras table_;

  // The receive thread writes these, an address change reads them.
  mutable std::mutex mutex_;
  std::condition_variable sighted_;
  std::map<std::string, Seen> seen_; // by identity
  std::uint64_t sightings_ = 0;
  std::vector<std::string> directedIds_; // Probes of an address change, whose answers count
  onvif::CertificatePins pins_;
};

} // namespace sdk::sadp
