#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

// An image's size read from its header alone, without decoding the picture.
namespace platform {

struct ImageSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool operator==(const ImageSize&) const = default;
};

namespace image_info {

// The size from the first bytes of a PNG file (signature and a checked IHDR
// chunk); nothing for anything else, a truncated header or a zero size.
std::optional<ImageSize> pngSize(std::span<const std::uint8_t> bytes);
std::optional<ImageSize> pngSize(const std::filesystem::path& file);

}  // namespace image_info
}  // namespace platform
