/*
 * Checks an AES-256-CBC cipher and the Base64 functions against answers from the openssl command
 * line, then checks that wrong sizes, damaged ciphertext and malformed text give an empty result.
 * The known answers run from plain text through the cipher to Base64 and back again.
 */
#include "platform/crypto.h"

#include <gtest/gtest.h>

namespace crypto = platform::crypto;

namespace {

// Made with: printf '%s' "$PLAIN" | openssl enc -aes-256-cbc -K <hex of key> -iv <hex of iv> -base64 -A
constexpr std::string_view key = "abcdefghijklmnopqrstuvwxyz012345";
// One AES block of 16 bytes; the key has the 32 bytes of AES-256.
constexpr std::string_view iv = "0123456789abcdef";

struct KnownAnswer {
  std::string plain;
  std::string encoded;
};

// The lengths probe the padding, which is always added: the empty text gives one block, and 16
// bytes give two.
const KnownAnswer knownAnswers[] = {
    {"", "V4Wt5eYtd55G8YQ8RaiAHw=="},
    {R"({"action":"connected"})", "yo0DI4FSjm21G9KaJ6uZByr1OoZtkzMcQRqCUfK7Fgs="},
    {"0123456789abcdef", "wCP04SPQAGzZMT+VRDVm8nbkcu7NCyzQPzyZm4nsLwI="},
    {"Ünïcödé Ёлка — ok", "oemSdppLrsvRjNJDWX1jYYSgrpcwpvKH10AmzJFR3to="},
    {std::string(300, 'x'),
     "+tc1NHUJIJhw2keppBFWT/uxGA4/"
     "UGdNP+nPaQVQ34aQGQGl3PhHo1vXG48PyWEuBARCSZfbMdcSn2YoXp10p1sfqaOEH9O5tZ9BDyVfWE64"
     "SzXCJbIRFh6oO8sA1XNEzgDCiiupq4cVY7EAI5Stni4LmSO2DwnunP4AJJF38wZHUI/"
     "01OivyCXwy3ONJo8yqaL1Y5aVmVDf2M5vqGNKtwCQ"
     "/NWT1v5sIJ9+yymkrUBdQbUrEHCrzsYZ7mNEm1GRW89JhCk2zS2cohxmy6UJ6wVsRiCkbqbhm0DD5n0YB2ZNmPYVpnvWql+"
     "mMxlHV6Svf1eh"
     "uiEFhc6+M6yV5xpo+WAbcC1mjNL0NiTyqwcpm5gtD7YZTR5o9ye5bkQews03hAGJYCdJFUzQTN7oLhlhDg=="},
};

crypto::Cipher testCipher() {
  return *crypto::Cipher::create(key, iv);
}

}  // namespace

TEST(Crypto, MatchesTheOpensslCommandLineBothWays) {
  const auto cipher = testCipher();
  for (const auto& [plain, encoded] : knownAnswers) {
    SCOPED_TRACE(plain);
    const auto encrypted = cipher.encrypt(plain);
    ASSERT_TRUE(encrypted);
    EXPECT_EQ(crypto::base64Encode(*encrypted), encoded);
    const auto decoded = crypto::base64Decode(encoded);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(cipher.decrypt(*decoded), plain);
  }
}

TEST(Crypto, CorruptedOrTruncatedCiphertextIsAnError) {
  const auto cipher = testCipher();
  auto encrypted = *crypto::base64Decode(knownAnswers[1].encoded);
  // Flipping a bit of the first block changes the padding bytes of the second.
  auto corrupted = encrypted;
  // CBC XORs each decrypted block with the ciphertext block before it. The 22-byte text is padded
  // with ten bytes of 0x0A; the last becomes 0x0B, which no longer matches the others.
  corrupted[15] = static_cast<char>(corrupted[15] ^ 0x01);
  EXPECT_FALSE(cipher.decrypt(corrupted));
  // 31 bytes are not whole blocks, and even an empty text encrypts to one block, so no ciphertext
  // is empty.
  EXPECT_FALSE(cipher.decrypt(encrypted.substr(0, 31)));
  EXPECT_FALSE(cipher.decrypt(""));
}

TEST(Crypto, KeyAndVectorMustHaveTheirExactSizes) {
  EXPECT_FALSE(crypto::Cipher::create(key.substr(1), iv));
  EXPECT_FALSE(crypto::Cipher::create(key, std::string(iv) + "x"));
  EXPECT_TRUE(crypto::Cipher::create(key, iv));
}

TEST(Crypto, Base64IsStandardAndStrict) {
  EXPECT_EQ(crypto::base64Encode("hello"), "aGVsbG8=");
  // The explicit length keeps the leading zero byte, which would otherwise end the string at once.
  EXPECT_EQ(crypto::base64Encode(std::string("\x00\xff\xfe binary", 10)), "AP/+IGJpbmFyeQ==");
  EXPECT_EQ(crypto::base64Decode("aGkhPw=="), "hi!?");
  EXPECT_EQ(crypto::base64Decode(""), "");
  // Covers a bad length, padding inside, alone or in excess, white space, and the URL alphabet's
  // dash.
  for (const char* bad : {"abc", "ab=c", "a b=", "====", "aGVsbG8=\n", "aGV-bG8=", "a==="}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(crypto::base64Decode(bad));
  }
}
