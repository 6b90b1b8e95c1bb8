// Reading the generated resources back: an image's size and its pixels.
#pragma once
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/image_info.h"

namespace resource_images {

inline const std::string resources = std::string(VEXMORA_RESOURCE_DIR) + "/";

// A resource image (path relative to the resource folder) is there at width x height.
inline void expectSize(const std::string& path, int width, int height) {
  const auto size = platform::image_info::pngSize(resources + path);
  ASSERT_TRUE(size) << path;
  EXPECT_EQ(size->width, width) << path;
  EXPECT_EQ(size->height, height) << path;
}

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// The RGBA pixels of a PNG file; nothing when it does not read.
inline std::optional<Pixels> readPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_RGBA;
  Pixels pixels{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  pixels.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.rgba.data(), 0, nullptr)) return std::nullopt;
  return pixels;
}

}  // namespace resource_images
