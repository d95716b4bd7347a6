/*
 * Turns integers and length-prefixed fields into big-endian bytes and reads them back. Wider
 * integers are built from narrower ones, high half first, so U16 alone decides the byte order.
 * Reads all end up in Raw, which checks what is left before it moves the offset.
 */
#include "sdk/protocol/bytes.h"

#include <algorithm>

namespace sdk::protocol {

void ByteWriter::U16(std::uint16_t value) {
  U8(static_cast<std::uint8_t>(value >> 8));
  U8(static_cast<std::uint8_t>(value));
}

void ByteWriter::U32(std::uint32_t value) {
  U16(static_cast<std::uint16_t>(value >> 16));
  U16(static_cast<std::uint16_t>(value));
}

void ByteWriter::U64(std::uint64_t value) {
  U32(static_cast<std::uint32_t>(value >> 32));
  U32(static_cast<std::uint32_t>(value));
}

void ByteWriter::Field(ByteView data) {
  const auto size = std::min<std::size_t>(data.size(), 0xffff);
  U16(static_cast<std::uint16_t>(size));
  Raw(data.first(size));
}

std::optional<ByteView> ByteReader::Raw(std::size_t size) {
  // offset_ never passes data_.size(), so this subtraction can't wrap, while offset_ + size could
  // for a huge size.
  if (size > data_.size() - offset_)
    return std::nullopt;
  auto part = data_.subspan(offset_, size);
  offset_ += size;
  return part;
}

std::optional<std::uint8_t> ByteReader::U8() {
  auto part = Raw(1);
  if (!part)
    return std::nullopt;
  return (*part)[0];
}

std::optional<std::uint16_t> ByteReader::U16() {
  auto part = Raw(2);
  if (!part)
    return std::nullopt;
  return static_cast<std::uint16_t>((*part)[0] << 8 | (*part)[1]);
}

std::optional<std::uint32_t> ByteReader::U32() {
  // Unlike Field, a short read isn't rolled back: with three bytes left, high consumes two before
  // low fails.
  auto high = U16();
  auto low = U16();
  if (!high || !low)
    return std::nullopt;
  return static_cast<std::uint32_t>(*high) << 16 | *low;
}

std::optional<std::uint64_t> ByteReader::U64() {
  auto high = U32();
  auto low = U32();
  if (!high || !low)
    return std::nullopt;
  return static_cast<std::uint64_t>(*high) << 32 | *low;
}

std::optional<ByteView> ByteReader::Field(std::size_t maxSize) {
  // Kept so that an oversized or cut-off field leaves the reader in front of its length prefix.
  const auto start = offset_;
  auto size = U16();
  if (!size || *size > maxSize) {
    offset_ = start;
    return std::nullopt;
  }
  auto part = Raw(*size);
  if (!part)
    offset_ = start;
  return part;
}

} // namespace sdk::protocol
