#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

// AES-256-CBC with PKCS#7 padding, and standard base64 ("=" padding, no line
// breaks). Failures are returned as std::nullopt; nothing here prints, so a key
// never reaches the console.
namespace platform::crypto {

class Cipher {
 public:
  static constexpr size_t keySize = 32;
  static constexpr size_t ivSize = 16;

  // std::nullopt unless the key is exactly 32 bytes and the vector 16.
  static std::optional<Cipher> create(std::string_view key, std::string_view iv);

  Cipher(const Cipher&) = default;
  Cipher& operator=(const Cipher&) = default;
  ~Cipher();

  std::optional<std::string> encrypt(std::string_view plain) const;
  // std::nullopt for a length that is not a whole number of blocks or a bad padding.
  std::optional<std::string> decrypt(std::string_view encrypted) const;

 private:
  Cipher() = default;
  std::array<unsigned char, keySize> key{};
  std::array<unsigned char, ivSize> iv{};
};

std::string base64Encode(std::string_view bytes);
// Accepts only the canonical form: a multiple of 4 characters of the standard
// alphabet, with at most two "=" at the end.
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace platform::crypto
