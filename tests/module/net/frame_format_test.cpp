// The frame format checked against the openssl command line, so a slip that
// the test servers (which frame with the client's own encoder) would share
// cannot pass unseen.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "module/net/socket_manager.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/temp_folder.h"

namespace {

// A pair of the form the build settings take: 32 and 16 characters, used as bytes.
constexpr std::string_view key = "0123456789abcdefghijklmnopqrstuv";
constexpr std::string_view iv = "abcdef0123456789";

std::string hex(std::string_view bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  for (const unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

platform::crypto::Cipher cipher() {
  return *platform::crypto::Cipher::create(key, iv);
}

// Made with: printf '%s' TEXT | openssl enc -aes-256-cbc -K <hex key> -iv <hex iv> -base64 -A,
// followed by the delimiter.
TEST(FrameFormat, FramesMadeByOpensslDecode) {
  struct Case {
    std::string frame;
    Json message;
  };
  const Case cases[] = {
      {"0eznud1H1x8JrjeM3vP2Yk8gnq5YuF/30VV1qzxEK6A=__PHPAONO03__", {{"action", "connected"}, {"n", 1}}},
      {"lTBAnLbVwtDb72j96aMvZaWoMMUyAT4UczWyGDH/1lVUSoQ7K1Ogv25lsyI+8y5b__PHPAONO03__",
       {{"action", "uChat"}, {"text", "Grüße aus Köln"}}},
  };
  frame::Reader reader;
  for (const Case& c : cases) reader.input() += c.frame;
  for (const Case& c : cases) {
    const auto cut = reader.next(cipher());
    ASSERT_TRUE(cut && cut->message) << c.frame;
    EXPECT_EQ(*cut->message, c.message);
  }
  EXPECT_TRUE(reader.pending().empty());
}

TEST(FrameFormat, FramesTheClientMakesDecodeWithOpenssl) {
  const std::string text = R"({"action":"uChat","text":"Grüße aus Köln, 16 bytes and more"})";
  const std::string framed = frame::encode(cipher(), text);
  const std::string_view delimiter = "__PHPAONO03__";
  ASSERT_TRUE(framed.ends_with(delimiter));
  const std::string body = framed.substr(0, framed.size() - delimiter.size());
  EXPECT_EQ(body.find_first_of("\r\n"), std::string::npos);

  TempFolder folder;
  const auto file = folder.path() / "body.txt";
  ASSERT_TRUE(platform::files::writeText(file, body));
  const auto result = platform::process::run({"openssl", "enc", "-d", "-aes-256-cbc", "-K", hex(key), "-iv",
                                              hex(iv), "-base64", "-A", "-in", file.string()},
                                             std::chrono::seconds(10));
  ASSERT_TRUE(result) << "openssl cannot be run";
  EXPECT_EQ(result->exitCode, 0);
  EXPECT_EQ(result->output, text);
}

}  // namespace
