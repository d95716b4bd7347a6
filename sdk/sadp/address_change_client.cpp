#include "sdk/sadp/address_change_client.h"

#include "sdk/protocol/session_crypto.h"
#include "sdk/protocol/srp.h"
#include "sdk/sadp/sadp_errors.h"

#include <openssl/rand.h>

namespace sdk::sadp {
namespace {

using Clock = ExchangeRegistry::Clock;

// Sends request until decode accepts an answer for it, resending at every interval, up to the timeout.
template <typename Decode>
auto Exchange(ExchangeRegistry &registry, const BroadcastSender &send, const TransactionId &transaction,
              ByteView request, Decode decode, const AddressChangeTiming &timing, bool &sent)
    -> decltype(decode(ByteView{})) {
  const auto end = Clock::now() + timing.stepTimeout;
  while (Clock::now() < end) {
    sent |= send(request);
    const auto resend = std::min(end, Clock::now() + timing.resendInterval);
    while (auto datagram = registry.Wait(transaction, resend))
      if (auto answer = decode(*datagram))
        return answer;
  }
  return std::nullopt;
}

// The code of a result that proves itself the camera's: M2 checks and the sealed code is the plain one.
std::optional<std::int32_t> ProvenCode(const ChangeResult &result, const protocol::SrpClient &client,
                                       protocol::SessionCipher &cipher, const TransactionId &transaction) {
  if (result.serverProof.empty() || !client.VerifyServerProof(result.serverProof))
    return std::nullopt;
  auto code = cipher.Open(result.sealedCode,
                          ChangeAssociatedData(MessageType::kChangeResult, transaction, result.mac));
  auto decoded = code ? DecodeCode(*code) : std::nullopt;
  if (!decoded || *decoded != result.code)
    return std::nullopt;
  return result.code;
}

} // namespace

void ExchangeRegistry::Open(const TransactionId &transaction) {
  std::lock_guard lock(mutex_);
  queues_[transaction];
}

void ExchangeRegistry::Close(const TransactionId &transaction) {
  std::lock_guard lock(mutex_);
  queues_.erase(transaction);
}

void ExchangeRegistry::Deliver(const TransactionId &transaction, Bytes datagram) {
  {
    std::lock_guard lock(mutex_);
    auto queue = queues_.find(transaction);
    // A few messages per exchange are expected; more are a flood and are dropped.
    if (queue == queues_.end() || queue->second.size() >= 16)
      return;
    queue->second.push_back(std::move(datagram));
  }
  arrived_.notify_all();
}

std::optional<Bytes> ExchangeRegistry::Wait(const TransactionId &transaction, Clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  std::optional<Bytes> datagram;
  arrived_.wait_until(lock, deadline, [&] {
    auto queue = queues_.find(transaction);
    if (queue == queues_.end() || queue->second.empty())
      return false;
    datagram = std::move(queue->second.front());
    queue->second.pop_front();
    return true;
  });
  return datagram;
}

std::int32_t RunAddressChange(ExchangeRegistry &registry, const BroadcastSender &send, const MacAddress &mac,
                              const std::string &password, const AddressSettings &settings, bool macKnown,
                              AddressChangeTiming timing) {
  ChangeBegin begin;
  begin.mac = mac;
  if (RAND_bytes(begin.transaction.data(), static_cast<int>(begin.transaction.size())) != 1)
    return kSadpNetworkFailure;
  protocol::SrpClient client(protocol::DefaultSrpParameters(), "admin", password);
  begin.clientPublic = client.PublicKey();

  struct Closer {
    ExchangeRegistry &registry;
    const TransactionId &transaction;
    ~Closer() { registry.Close(transaction); }
  };
  registry.Open(begin.transaction);
  Closer closer{registry, begin.transaction};
  bool sent = false;

  const auto challenge = Exchange(
      registry, send, begin.transaction, Encode(begin),
      [&](ByteView datagram) {
        auto message = DecodeChangeChallenge(datagram);
        return message && message->mac == mac ? message : std::nullopt;
      },
      timing, sent);
  if (!sent)
    return kSadpNetworkFailure;
  if (!challenge)
    return macKnown ? kSadpNoAnswer : kSadpNoSuchCamera;

  ChangeProof proof;
  proof.transaction = begin.transaction;
  proof.mac = mac;
  auto clientProof = client.ProcessChallenge(challenge->salt, challenge->serverPublic);
  if (!clientProof)
    return kSadpCameraNotAuthentic;
  proof.clientProof = *clientProof;
  const auto transcript =
      ChangeTranscript(begin.transaction, mac, begin.clientPublic, challenge->serverPublic);
  protocol::SessionCipher cipher(client.SessionKey(), transcript, kAddressChangeLabel,
                                 protocol::SessionRole::kClient);
  auto sealed = cipher.Seal(EncodeSettings(settings),
                            ChangeAssociatedData(MessageType::kChangeProof, begin.transaction, mac));
  if (!sealed)
    return kSadpProtocolError;
  proof.sealedSettings = std::move(*sealed);

  // Anyone can send a result; only the camera can prove one. An unproven refusal ends nothing while the
  // camera's proven answer may still come: it counts only when none does within the bound.
  std::optional<std::int32_t> unproven;
  const auto proven = Exchange(
      registry, send, begin.transaction, Encode(proof),
      [&](ByteView datagram) -> std::optional<std::int32_t> {
        auto message = DecodeChangeResult(datagram);
        if (!message || message->mac != mac)
          return std::nullopt;
        if (auto code = ProvenCode(*message, client, cipher, begin.transaction))
          return code;
        // The camera itself sends a wrong password unproven, since it shares no key with a wrong guess.
        if (message->code == kSadpWrongPassword && message->serverProof.empty())
          unproven = kSadpWrongPassword;
        else if (!unproven)
          unproven = kSadpCameraNotAuthentic;
        return std::nullopt;
      },
      timing, sent);
  if (proven)
    return *proven;
  return unproven.value_or(kSadpNoAnswer);
}

} // namespace sdk::sadp
