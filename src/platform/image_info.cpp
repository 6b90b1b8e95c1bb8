/*
 * Takes a PNG's width and height from its first 33 bytes, so the cost is the same for a picture of
 * any size. The file overload reads just those bytes and passes them to the span overload, which
 * checks the signature, chunk length, chunk type and checksum before it believes the two sizes.
 */
#include "platform/image_info.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace platform::image_info {
namespace {

constexpr std::array<std::uint8_t, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Signature, chunk length, "IHDR", 13 bytes of data, CRC.
constexpr size_t headerSize = 8 + 4 + 4 + 13 + 4;
constexpr std::uint32_t largestSide = 0x7fffffff;

std::uint32_t bigEndian(std::span<const std::uint8_t> bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 |
         bytes[3];
}

// Works bit by bit without a table. The mask 0u - (crc & 1u) is all ones when the low bit is set
// and zero otherwise, which replaces a branch.
std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
  std::uint32_t crc = 0xffffffff;
  for (std::uint8_t byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

}  // namespace

std::optional<ImageSize> pngSize(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < headerSize || !std::equal(signature.begin(), signature.end(), bytes.begin()))
    return std::nullopt;
  // Offsets now count from the length field: type at 4, width at 8, height at 12, checksum at 21.
  // The checksum covers type and data but not the length.
  const auto chunk = bytes.subspan(8);
  const auto typeAndData = chunk.subspan(4, 4 + 13);
  if (bigEndian(chunk) != 13 || bigEndian(typeAndData) != 0x49484452 /* IHDR */ ||
      bigEndian(chunk.subspan(4 + 4 + 13)) != crc32(typeAndData))
    return std::nullopt;
  const ImageSize size{bigEndian(chunk.subspan(8)), bigEndian(chunk.subspan(12))};
  if (size.width == 0 || size.height == 0 || size.width > largestSide || size.height > largestSide)
    return std::nullopt;
  return size;
}

std::optional<ImageSize> pngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<std::uint8_t, headerSize> header{};
  if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return std::nullopt;
  return pngSize(std::span<const std::uint8_t>(header));
}

}  // namespace platform::image_info
