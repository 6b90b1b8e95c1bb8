/*
 * Checks that the size of a PNG is read from its signature and first chunk, and that damaged,
 * truncated or foreign data gives no size. Images are written as hex strings and turned into bytes
 * by fromHex(), first passed directly and then through files on disk.
 */
#include "platform/image_info.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "temp_folder.h"

using platform::ImageSize;
namespace image_info = platform::image_info;

namespace {

std::vector<std::uint8_t> fromHex(std::string_view hex) {
  std::vector<std::uint8_t> bytes;
  // Two digits make one byte, so "8950" gives 0x89 and 0x50. An odd last digit is dropped, and the
  // i + 1 form also copes with an empty string.
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return bytes;
}

const std::string signature = "89504e470d0a1a0a";
// The signature, the IHDR chunk of a 1 by 1 RGBA image, and the start of the next chunk.
const std::string onePixel =
    signature + "0000000d49484452000000010000000108060000001f15c489" + "0000000d4944";

}  // namespace

TEST(ImageInfo, ReadsPngSizesAndRefusesEverythingElse) {
  struct Case {
    const char* what;
    std::string hex;
    std::optional<ImageSize> size;
  };
  // Signature (8 bytes) and IHDR chunk (25) end at byte 33. The truncated case keeps 64 digits, 32
  // bytes, and so lacks the last checksum byte. In the second case 0x280 is 640 and 0x1e0 is 480;
  // the width 0x80000000 is one above the PNG maximum.
  const Case cases[] = {
      {"1 x 1", onePixel, ImageSize{1, 1}},
      {"640 x 480", signature + "0000000d4948445200000280000001e00802000000bab34bb3", ImageSize{640, 480}},
      {"truncated", onePixel.substr(0, 64), std::nullopt},
      {"empty", "", std::nullopt},
      {"bad signature", "89504e470d0a1a0b" + onePixel.substr(16), std::nullopt},
      {"bad checksum", signature + "0000000d49484452000000010000000108060000001f15c488", std::nullopt},
      {"zero width", signature + "0000000d4948445200000000000000050802000000e4247af6", std::nullopt},
      {"too wide", signature + "0000000d4948445280000000000000010802000000dfdf1df7", std::nullopt},
      {"other first chunk", signature + "0000000d49444154000000010000000108060000001f15c489", std::nullopt},
      {"jpeg", "ffd8ffe000104a46494600010100000100010000ffdb004300080606070605080707070909", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(image_info::pngSize(fromHex(c.hex)), c.size) << c.what;
}

TEST(ImageInfo, ReadsOnlyTheHeaderOfAFile) {
  TempFolder folder;
  auto bytes = fromHex(onePixel);
  // The filler is not valid PNG data, so reading on past the header would fail.
  bytes.resize(4096, 0xee);
  ASSERT_TRUE(platform::files::writeBytes(folder.path() / "a.png", bytes));
  // 40 digits are 20 bytes, which end right after the width.
  ASSERT_TRUE(platform::files::writeBytes(folder.path() / "short.png", fromHex(onePixel.substr(0, 40))));
  EXPECT_EQ(image_info::pngSize(folder.path() / "a.png"), (ImageSize{1, 1}));
  EXPECT_FALSE(image_info::pngSize(folder.path() / "short.png"));
  EXPECT_FALSE(image_info::pngSize(folder.path() / "missing.png"));
  EXPECT_FALSE(image_info::pngSize(folder.path()));
}
