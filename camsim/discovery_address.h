// Where a simulated camera's address comes from and where it lives: the simulated network's address pool
// for cameras in DHCP mode, and the real interface address that moves with the camera when the simulator
// runs in a network namespace of its own.
#pragma once

#include "camsim/camera_state.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace camsim {

// The simulated network's stand-in for a DHCP server: addresses first to last, with the pool's mask and
// gateway. A camera keeps its lease for as long as the simulator runs.
class AddressPool {
public:
  // "FIRST-LAST/PREFIX[,GATEWAY]", for example "192.168.1.100-192.168.1.199/24,192.168.1.1".
  static std::optional<AddressPool> Parse(std::string_view text);
  // LAUNARA_CAMSIM_DHCP_POOL, or else a pool on the loopback, which is reachable everywhere.
  static constexpr std::string_view kDefault = "127.0.1.100-127.0.1.199/8,127.0.0.1";
  static std::string Configured();

  // The camera's lease, or the first address that no other camera uses; nullopt when all are taken.
  std::optional<std::uint32_t> Lease(const MacAddress &mac, const std::vector<std::uint32_t> &inUse);
  std::uint32_t Mask() const { return mask_; }
  std::uint32_t Gateway() const { return gateway_; }
  // Puts a lease into settings as the pool hands it out: its address, the pool's mask and gateway, DHCP on.
  void ApplyLease(std::uint32_t lease, Ipv4Settings &settings) const;

private:
  std::uint32_t first_ = 0;
  std::uint32_t last_ = 0;
  std::uint32_t mask_ = 0;
  std::uint32_t gateway_ = 0;
  std::map<MacAddress, std::uint32_t> leases_;
};

// The address settings that a change asks of camera index among cameras: a lease from pool with its mask
// and gateway (dhcp), or the given fixed address, mask and gateway; DNS as it was. Nullopt when refused:
// fixed settings that AcceptsFixedSettings refuses (requester: the address the change came from, 0 when
// unknown), another camera's address, or an empty pool. Each face that changes addresses (the native
// address change, the ONVIF device service) goes through here, then through CameraStore::Update.
std::optional<Ipv4Settings> ChangedAddress(const std::vector<Camera> &cameras, std::size_t index, bool dhcp,
                                           const std::string &address, const std::string &mask,
                                           const std::string &gateway, AddressPool &pool,
                                           std::uint32_t requester);

// True unless this thread is plainly in the host's own network namespace, whose addresses the simulator
// must never touch.
bool InOwnNetworkNamespace();

// Puts address on the interface that holds near (or whose subnet holds it; else the loopback), with the
// mask's prefix (a single address on a loopback). An address that is there already is fine.
bool AddInterfaceAddress(std::uint32_t address, std::uint32_t mask, std::uint32_t near, std::string &error);
// Takes address off the interface that holds it exactly; nothing to do when none does.
bool RemoveInterfaceAddress(std::uint32_t address, std::string &error);
// Moves camera index's interface address from before's to after's (a change the store committed), keeping
// the old one while another camera of store still has it. Failures are printed; the camera keeps its state.
void FollowInterfaceAddress(const CameraStore &store, std::size_t index, const Camera &before,
                            const Camera &after);

} // namespace camsim
