// The library's side of an address change: proves the admin password to the camera with that MAC through
// SRP-6a, sends the new settings sealed under the exchange's key, and checks that the camera's answer is
// its own. The receive thread hands the camera's messages over through an ExchangeRegistry.
#pragma once

#include "sdk/sadp/discovery_wire.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

namespace sdk::sadp {

// Messages of open exchanges, by transaction, from the receive thread to the callers that wait for them.
class ExchangeRegistry {
public:
  using Clock = std::chrono::steady_clock;

  void Open(const TransactionId &transaction);
  void Close(const TransactionId &transaction);
  // Queues a datagram for its exchange; dropped when no exchange of that transaction is open.
  void Deliver(const TransactionId &transaction, Bytes datagram);
  // The next datagram of the exchange, or nullopt at the deadline.
  std::optional<Bytes> Wait(const TransactionId &transaction, Clock::time_point deadline);

private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::map<TransactionId, std::deque<Bytes>> queues_;
};

struct AddressChangeTiming {
  std::chrono::milliseconds resendInterval{400};
  // Long enough for the camera's delay after failed proofs, which is capped well below it.
  std::chrono::milliseconds stepTimeout{3000};
};

// Sends one datagram to every segment; false when nothing went out.
using BroadcastSender = std::function<bool(ByteView datagram)>;

// Runs the exchange; kSadpNoError when the camera applied the change, else the cause. macKnown tells "no
// answer" from "no such camera".
std::int32_t RunAddressChange(ExchangeRegistry &registry, const BroadcastSender &send, const MacAddress &mac,
                              const std::string &password, const AddressSettings &settings, bool macKnown,
                              AddressChangeTiming timing = {});

} // namespace sdk::sadp
