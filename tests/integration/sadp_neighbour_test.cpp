// The MAC behind a sender's address, from the neighbour table of a network namespace that the test makes:
// entries set by hand in each state, and one that the kernel learns from real traffic to a second host.
#include "sdk/sadp/neighbour_table.h"

#include "sdk/protocol/mac_text.h"
#include "sdk/sadp/discovery_net.h"
#include "tests/support/netns/netns.h"

#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using sdk::protocol::FormatMac;
using sdk::sadp::NeighbourMac;
using sdk::sadp::ParseAddress;

class NeighbourTable : public testing::Test {
protected:
  void SetUp() override {
    if (!netns::Available())
      GTEST_SKIP() << "needs root and ip(8) to make network namespaces";
  }
  // The MAC text for address in host's namespace, or "none".
  static std::string Lookup(const netns::Namespace &host, const char *address,
                            const char *interface = nullptr) {
    std::string text = "none";
    host.Within([&] {
      const unsigned index = interface ? if_nametoindex(interface) : 0;
      if (auto mac = NeighbourMac(*ParseAddress(address), index))
        text = FormatMac(*mac);
    });
    return text;
  }
};

TEST_F(NeighbourTable, OnlyAResolvedEntryGivesItsMac) {
  netns::Namespace host("neigh");
  ASSERT_TRUE(host.Ip({"link", "add", "n0", "type", "veth", "peer", "name", "n1"}));
  for (const char *link : {"n0", "n1"})
    ASSERT_TRUE(host.Ip({"link", "set", link, "up"}));
  ASSERT_TRUE(host.Ip({"addr", "add", "192.0.2.1/24", "dev", "n0"}));
  ASSERT_TRUE(host.Ip({"addr", "add", "198.51.100.1/24", "dev", "n1"}));
  const struct {
    const char *address;
    const char *state;
    const char *device;
  } entries[] = {
      {"192.0.2.10", "permanent", "n0"},    {"192.0.2.11", "stale", "n0"},
      {"192.0.2.12", "reachable", "n0"},    {"192.0.2.13", "failed", "n0"},
      {"198.51.100.10", "permanent", "n1"},
  };
  for (const auto &entry : entries) {
    const std::string last = std::string(entry.address).substr(std::string(entry.address).rfind('.') + 1);
    ASSERT_TRUE(host.Ip({"neigh", "replace", entry.address, "lladdr", "02:00:00:00:00:" + last, "nud",
                         entry.state, "dev", entry.device}))
        << entry.address;
  }
  const struct {
    const char *address;
    const char *interface;
    const char *mac;
  } cases[] = {
      {"192.0.2.10", nullptr, "02-00-00-00-00-10"},
      {"192.0.2.11", nullptr, "02-00-00-00-00-11"},
      {"192.0.2.12", "n0", "02-00-00-00-00-12"},
      {"192.0.2.13", nullptr, "none"}, // its resolution failed
      {"192.0.2.14", nullptr, "none"}, // never seen
      {"198.51.100.10", "n0", "none"}, // on another interface
      {"198.51.100.10", "n1", "02-00-00-00-00-10"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(Lookup(host, c.address, c.interface), c.mac) << c.address;
}

TEST_F(NeighbourTable, AnEntryLearnedFromTrafficGivesThePeersMac) {
  netns::Namespace computer("neighpc"), camera("neighcam");
  netns::Segment lan("neighlan");
  ASSERT_TRUE(lan.Attach(computer, "eth0", "192.0.2.1/24"));
  ASSERT_TRUE(lan.Attach(camera, "eth0", "192.0.2.64/24"));
  ASSERT_TRUE(camera.Ip({"link", "set", "eth0", "address", "02:4b:00:00:00:64"}));
  EXPECT_EQ(Lookup(computer, "192.0.2.64"), "none");
  // A datagram to the camera makes the computer resolve its address; the answer to its ARP comes soon.
  computer.Within([] {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{AF_INET, htons(9), {htonl(*ParseAddress("192.0.2.64"))}, {}};
    sendto(fd, "x", 1, 0, reinterpret_cast<const sockaddr *>(&to), sizeof to);
    close(fd);
  });
  std::string mac = "none";
  for (int i = 0; i < 200 && mac == "none"; ++i) {
    mac = Lookup(computer, "192.0.2.64");
    if (mac == "none")
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(mac, "02-4B-00-00-00-64");
}

} // namespace
