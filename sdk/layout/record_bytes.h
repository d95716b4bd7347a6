// Reading and writing the fixed byte layouts exchanged with the libraries: little-endian numbers and
// texts in fixed fields. Every record goes through these; nothing else touches raw offsets.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace record_bytes {

// The text at offset, up to its terminating zero, never beyond width bytes nor the record's end.
inline std::string ReadText(std::span<const std::uint8_t> record, std::size_t offset, std::size_t width) {
  if (offset >= record.size())
    return {};
  const std::size_t limit = std::min(width, record.size() - offset);
  const auto *begin = record.data() + offset;
  const auto *end = std::find(begin, begin + limit, std::uint8_t{0});
  return std::string(reinterpret_cast<const char *>(begin), static_cast<std::size_t>(end - begin));
}

// The fixed-field copy: the first width bytes of text, zero-padded, with no terminating zero when the
// text has width bytes or more.
inline void WriteText(std::span<std::uint8_t> record, std::size_t offset, std::size_t width,
                      std::string_view text) {
  auto field = record.subspan(offset, width);
  std::fill(field.begin(), field.end(), std::uint8_t{0});
  std::memcpy(field.data(), text.data(), std::min(width, text.size()));
}

inline std::uint16_t ReadU16(std::span<const std::uint8_t> record, std::size_t offset) {
  return static_cast<std::uint16_t>(record[offset] | record[offset + 1] << 8);
}

inline std::uint32_t ReadU32(std::span<const std::uint8_t> record, std::size_t offset) {
  return static_cast<std::uint32_t>(record[offset]) | static_cast<std::uint32_t>(record[offset + 1]) << 8 |
         static_cast<std::uint32_t>(record[offset + 2]) << 16 |
         static_cast<std::uint32_t>(record[offset + 3]) << 24;
}

inline std::int32_t ReadI32(std::span<const std::uint8_t> record, std::size_t offset) {
  return static_cast<std::int32_t>(ReadU32(record, offset));
}

inline void WriteU8(std::span<std::uint8_t> record, std::size_t offset, std::uint8_t value) {
  record[offset] = value;
}

inline void WriteU16(std::span<std::uint8_t> record, std::size_t offset, std::uint16_t value) {
  record[offset] = static_cast<std::uint8_t>(value);
  record[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

inline void WriteU32(std::span<std::uint8_t> record, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i)
    record[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

} // namespace record_bytes
