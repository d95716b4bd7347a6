// libSadp.so and the cameras' responders across real Ethernet segments, in network namespaces that the
// tests make: a camera in a foreign subnet, a computer with two network cards, and a host firewall.
#include "tests/integration/sadp_harness.h"

#include "sdk/sadp/sadp_errors.h"
#include "tests/support/netns/netns.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <thread>

using namespace sadp_test;
using namespace sdk::sadp;

namespace {

class SadpNetns : public ::testing::Test {
protected:
  void SetUp() override {
    if (!netns::Available())
      GTEST_SKIP() << "needs root and ip(8) to make network namespaces";
  }
};

// One simulated camera inside a namespace of its own: made, started, stopped and destroyed there, since its
// sockets and its interface list are that namespace's.
class CameraHost {
public:
  CameraHost(const std::string &name, const std::string &address, const std::string &mask)
      : ns_(name), address_(address), mask_(mask) {}
  ~CameraHost() {
    ns_.Within([&] { cameras_.reset(); });
  }
  const netns::Namespace &Ns() const { return ns_; }
  void Start() {
    ns_.Within([&] {
      camsim::DiscoveryOptions options;
      ASSERT_TRUE(options.moveInterfaceAddresses); // inside a namespace of its own
      static std::size_t number = 0;
      cameras_ = std::make_unique<Cameras>(std::vector<std::string>{address_}, options,
                                           std::vector<std::string>{mask_}, number++);
      cameras_->Start();
    });
  }
  std::string Mac() { return cameras_->Mac(0); }
  camsim::CameraStore &Store() { return cameras_->Store(); }
  // The IPv4 addresses on the camera's interfaces, loopback left out.
  std::vector<std::string> InterfaceAddresses() {
    std::vector<std::string> addresses;
    ns_.Within([&] {
      for (const auto &interface : ListIpv4Interfaces())
        if (!interface.loopback)
          addresses.push_back(AddressText(interface.address));
    });
    return addresses;
  }

private:
  netns::Namespace ns_;
  std::string address_;
  std::string mask_;
  std::unique_ptr<Cameras> cameras_;
};

// True when a TCP connection from the calling thread's namespace reaches a listener at address:port in
// the camera's namespace.
bool Reachable(CameraHost &camera, const std::string &address, std::uint16_t port) {
  int listener = -1;
  camera.Ns().Within([&] {
    listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_port = htons(port);
    bind(listener, reinterpret_cast<sockaddr *>(&any), sizeof any);
    listen(listener, 1);
  });
  const int client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  inet_pton(AF_INET, address.c_str(), &to.sin_addr);
  const bool connected = connect(client, reinterpret_cast<sockaddr *>(&to), sizeof to) == 0;
  close(client);
  close(listener);
  return connected;
}

TEST_F(SadpNetns, ForeignSubnetCameraIsFoundAndReaddressed) {
  UseOwnDiscoveryPort();
  netns::Segment lan("lan");
  netns::Namespace pc("pc");
  CameraHost camera("cam", "192.168.7.20", "255.255.255.0");
  ASSERT_TRUE(lan.Attach(pc, "eth0", "10.1.0.1/24"));
  ASSERT_TRUE(lan.Attach(camera.Ns(), "eth0", "192.168.7.20/24"));
  camera.Start();

  netns::Entered inPc(pc);
  Library library;
  SADP_SendInquiry();
  auto found = library.Log().WaitForKind(kDeviceAppeared, camera.Mac());
  ASSERT_TRUE(found);
  EXPECT_EQ(found->Address(), "192.168.7.20");

  const auto record = ChangeRecord("10.1.0.50", "255.255.255.0", "10.1.0.1");
  ASSERT_NE(SADP_ModifyDeviceNetParam(camera.Mac().c_str(), kPassword.c_str(), record.data()), 0)
      << SADP_GetLastError();
  auto moved = library.Log().WaitForKind(kDeviceChanged, camera.Mac());
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->Address(), "10.1.0.50");
  EXPECT_EQ(camera.InterfaceAddresses(), std::vector<std::string>{"10.1.0.50"});
  EXPECT_TRUE(Reachable(camera, "10.1.0.50", 8000));
}

TEST_F(SadpNetns, TwoNetworkCardsWithCamerasBehindEach) {
  UseOwnDiscoveryPort();
  netns::Segment first("lan1");
  netns::Segment second("lan2");
  netns::Namespace pc("pc");
  CameraHost near("cam1", "10.1.0.20", "255.255.255.0");
  CameraHost foreign("cam2", "172.16.5.5", "255.255.255.0");
  ASSERT_TRUE(first.Attach(pc, "eth0", "10.1.0.1/24"));
  ASSERT_TRUE(second.Attach(pc, "eth1", "10.2.0.1/24"));
  ASSERT_TRUE(first.Attach(near.Ns(), "eth0", "10.1.0.20/24"));
  ASSERT_TRUE(second.Attach(foreign.Ns(), "eth0", "172.16.5.5/24"));
  // A default route on the first card only: the classic way in which a second card's cameras get lost.
  ASSERT_TRUE(pc.Ip({"route", "add", "default", "via", "10.1.0.254"}));
  near.Start();
  foreign.Start();

  netns::Entered inPc(pc);
  Library library;
  SADP_SendInquiry();
  EXPECT_TRUE(library.Log().WaitForKind(kDeviceAppeared, near.Mac()));
  auto behindSecond = library.Log().WaitForKind(kDeviceAppeared, foreign.Mac());
  ASSERT_TRUE(behindSecond);
  EXPECT_EQ(behindSecond->Address(), "172.16.5.5");

  // The address change reaches the camera behind the second card too.
  const auto record = ChangeRecord("10.2.0.30", "255.255.255.0", "10.2.0.1");
  ASSERT_NE(SADP_ModifyDeviceNetParam(foreign.Mac().c_str(), kPassword.c_str(), record.data()), 0)
      << SADP_GetLastError();
  EXPECT_TRUE(Reachable(foreign, "10.2.0.30", 8000));
}

TEST_F(SadpNetns, HostFirewallThatAdmitsOnlyAnswersToWhatWasSent) {
  if (!netns::Run({"nft", "--version"}))
    GTEST_SKIP() << "needs nft";
  UseOwnDiscoveryPort();
  netns::Segment lan("lan");
  netns::Namespace pc("pc");
  CameraHost camera("cam", "10.1.0.20", "255.255.255.0");
  ASSERT_TRUE(lan.Attach(pc, "eth0", "10.1.0.1/24"));
  ASSERT_TRUE(lan.Attach(camera.Ns(), "eth0", "10.1.0.20/24"));
  ASSERT_TRUE(
      pc.Exec({"nft", "add table inet host; add chain inet host input { type filter hook input priority 0; "
                      "policy drop; ct state established,related accept; iif lo accept; }"}));
  camera.Start();

  netns::Entered inPc(pc);
  Library library;
  SADP_SendInquiry();
  ASSERT_TRUE(library.Log().WaitForKind(kDeviceAppeared, camera.Mac()));
  const auto record = ChangeRecord("10.1.0.21", "255.255.255.0", "10.1.0.1");
  EXPECT_NE(SADP_ModifyDeviceNetParam(camera.Mac().c_str(), kPassword.c_str(), record.data()), 0)
      << SADP_GetLastError();
}

// Sends one inquiry from a socket of the calling thread's namespace, to address or to every segment, and
// tells whether a camera answered it within the time a camera takes.
bool Answered(const std::optional<std::string> &address, std::uint32_t id) {
  const int fd = OpenUdpSocket(0, false);
  if (address) {
    Peer to;
    to.address = *ParseAddress(*address);
    to.port = DiscoveryPort();
    SendToPeer(fd, Encode(Inquiry{id}), to, false, 0);
  } else {
    SendToEveryInterface(fd, Encode(Inquiry{id}), DiscoveryPort());
  }
  std::array<std::uint8_t, kMaxDatagramSize> buffer;
  bool answered = false;
  const auto end = std::chrono::steady_clock::now() + 1s;
  while (!answered && std::chrono::steady_clock::now() < end) {
    pollfd ready{fd, POLLIN, 0};
    poll(&ready, 1, 50);
    Peer from;
    const long size = ReceiveDatagram(fd, buffer.data(), buffer.size(), from);
    auto answer =
        size > 0 ? DecodeAnswer(ByteView(buffer.data(), static_cast<std::size_t>(size))) : std::nullopt;
    answered = answer && answer->inquiryId == id;
  }
  close(fd);
  return answered;
}

TEST_F(SadpNetns, OnlyInquiriesByBroadcastAreAnswered) {
  UseOwnDiscoveryPort();
  netns::Segment lan("lan");
  netns::Namespace pc("pc");
  CameraHost camera("cam", "10.1.0.20", "255.255.255.0");
  ASSERT_TRUE(lan.Attach(pc, "eth0", "10.1.0.1/24"));
  ASSERT_TRUE(lan.Attach(camera.Ns(), "eth0", "10.1.0.20/24"));
  camera.Start();

  // A broadcast stays on the segment. A unicast inquiry may have come through a router with a forged
  // sender, to aim the answer at a victim: the camera can't tell, so it answers none.
  bool byBroadcast = false;
  bool byUnicast = true;
  pc.Within([&] {
    byBroadcast = Answered(std::nullopt, 1);
    byUnicast = Answered("10.1.0.20", 2);
  });
  EXPECT_TRUE(byBroadcast);
  EXPECT_FALSE(byUnicast);
}

TEST_F(SadpNetns, NeighbourFloodingInquiriesHidesNoCamera) {
  UseOwnDiscoveryPort();
  netns::Segment lan("lan");
  netns::Namespace pc("pc");
  netns::Namespace neighbour("nb");
  CameraHost camera("cam", "10.1.0.20", "255.255.255.0");
  ASSERT_TRUE(lan.Attach(pc, "eth0", "10.1.0.1/24"));
  ASSERT_TRUE(lan.Attach(neighbour, "eth0", "10.1.0.66/24"));
  ASSERT_TRUE(lan.Attach(camera.Ns(), "eth0", "10.1.0.20/24"));
  camera.Start();

  // Unanswerable unicast inquiries and answerable broadcast ones, far above the camera's cap, until the
  // searches are done; bounded in count and time all the same.
  std::atomic<bool> searching{true};
  std::thread flood([&] {
    neighbour.Within([&] {
      const int fd = OpenUdpSocket(0, true);
      Peer to;
      to.address = *ParseAddress("10.1.0.20");
      to.port = DiscoveryPort();
      const auto end = std::chrono::steady_clock::now() + 8s;
      for (std::uint32_t n = 0; n < 40'000 && searching && std::chrono::steady_clock::now() < end; ++n) {
        const auto inquiry = Encode(Inquiry{0x10000 + n});
        if (n % 2)
          SendToPeer(fd, inquiry, to, false, 0);
        else
          SendToEveryInterface(fd, inquiry, DiscoveryPort());
        std::this_thread::sleep_for(500us);
      }
      close(fd);
    });
  });
  int found = 0;
  constexpr int kSearches = 4;
  pc.Within([&] {
    for (int search = 0; search < kSearches; ++search)
      found += Answered(std::nullopt, 100 + static_cast<std::uint32_t>(search)) ? 1 : 0;
  });
  searching = false;
  flood.join();
  EXPECT_EQ(found, kSearches);
}

} // namespace
