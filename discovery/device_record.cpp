#include "discovery/device_record.h"

#include "sdk/layout/record_bytes.h"

#include <algorithm>
#include <cstring>

namespace {

// The bounded text at offset, viewed in place; only for comparisons that must not allocate.
std::string_view TextView(const DeviceRecord &record, std::size_t offset) {
  if (offset >= DeviceRecord::kSize)
    return {};
  const auto *begin = record.bytes.data() + offset;
  // Without a zero the search stops at the record's end: from offset 490 that gives 10 bytes.
  const auto *end = std::find(begin, record.bytes.data() + DeviceRecord::kSize, std::uint8_t{0});
  return {reinterpret_cast<const char *>(begin), static_cast<std::size_t>(end - begin)};
}

} // namespace

DeviceRecord DeviceRecord::FromBytes(const void *record) {
  DeviceRecord copy;
  std::memcpy(copy.bytes.data(), record, kSize);
  return copy;
}

std::string DeviceRecord::Text(std::size_t offset) const {
  return record_bytes::ReadText(bytes, offset, kSize);
}

std::uint16_t DeviceRecord::loginPort() const {
  return record_bytes::ReadU16(bytes, kLoginPortOffset);
}

std::uint16_t DeviceRecord::httpPort() const {
  return record_bytes::ReadU16(bytes, kHttpPortOffset);
}

std::int32_t DeviceRecord::resultKind() const {
  return record_bytes::ReadI32(bytes, kResultKindOffset);
}

bool DeviceRecord::HasSameKey(const DeviceRecord &other) const {
  return TextView(*this, kIdentityOffset) == TextView(other, kIdentityOffset) &&
         TextView(*this, kMacAddressOffset) == TextView(other, kMacAddressOffset);
}

void DeviceRecord::SetText(std::size_t offset, std::size_t width, std::string_view text) {
  record_bytes::WriteText(bytes, offset, width, text);
}

void DeviceRecord::SetLoginPort(std::uint16_t port) {
  record_bytes::WriteU16(bytes, kLoginPortOffset, port);
}

void DeviceRecord::SetHttpPort(std::uint16_t port) {
  record_bytes::WriteU16(bytes, kHttpPortOffset, port);
}

void DeviceRecord::SetResultKind(std::int32_t kind) {
  // The cast keeps the bit pattern: -1 is passed on as 0xFFFFFFFF.
  record_bytes::WriteU32(bytes, kResultKindOffset, static_cast<std::uint32_t>(kind));
}
