// Byte strings and the big-endian readers and writers of the protocol's own messages. Records keep their
// little-endian layouts (sdk/layout/record_bytes.h); these helpers are only for the framing around them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sdk::protocol {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

inline ByteView AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t *>(text.data()), text.size()};
}

// Appends big-endian numbers and length-prefixed fields to a message.
class ByteWriter {
public:
  void U8(std::uint8_t value) { bytes_.push_back(value); }
  void U16(std::uint16_t value);
  void U32(std::uint32_t value);
  void U64(std::uint64_t value);
  void Raw(ByteView data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
  // A 16-bit length, then the bytes; longer fields are the caller's error and are cut.
  void Field(ByteView data);
  Bytes Take() { return std::move(bytes_); }

private:
  Bytes bytes_;
};

// Reads what ByteWriter wrote; every read fails cleanly (nullopt) past the end.
class ByteReader {
public:
  explicit ByteReader(ByteView data) : data_(data) {}
  std::optional<std::uint8_t> U8();
  std::optional<std::uint16_t> U16();
  std::optional<std::uint32_t> U32();
  std::optional<std::uint64_t> U64();
  std::optional<ByteView> Raw(std::size_t size);
  // A 16-bit length, then at most maxSize bytes.
  std::optional<ByteView> Field(std::size_t maxSize);
  bool AtEnd() const { return offset_ == data_.size(); }
  ByteView Rest() const { return data_.subspan(offset_); }

private:
  ByteView data_;
  std::size_t offset_ = 0;
};

} // namespace sdk::protocol
