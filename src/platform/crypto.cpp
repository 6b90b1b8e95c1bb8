/*
 * Wraps OpenSSL's EVP calls behind functions that take and return whole strings. A Cipher comes
 * from create, which checks the key and vector lengths, so encrypt and decrypt can hand run
 * pointers to arrays of exactly the size the algorithm reads. Both directions share run, which
 * makes one init, update and final pass in a fresh context, so no cipher state carries over
 * between calls. The base64 functions do not depend on the cipher; decoding checks the text before
 * OpenSSL sees it.
 */
#include "platform/crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace platform::crypto {
namespace {

using ContextPtr = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The values are those EVP_CipherInit_ex takes as its last argument, so run casts them straight
// through.
enum class Direction { Decrypt = 0, Encrypt = 1 };

// EVP counts in int; anything near that limit is refused rather than truncated.
constexpr size_t maxInput = INT_MAX - 64;

std::optional<std::string> run(Direction direction, std::string_view input, const unsigned char* key,
                               const unsigned char* iv) {
  if (input.size() > maxInput) return std::nullopt;
  ContextPtr context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!context) return std::nullopt;
  if (EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key, iv, static_cast<int>(direction)) != 1)
    return std::nullopt;
  // Leaves room for padding: 16 bytes of plain text encrypt to 32, since a full block is added
  // when the length is already a multiple of 16.
  std::string output(input.size() + EVP_MAX_BLOCK_LENGTH, '\0');
  auto* out = reinterpret_cast<unsigned char*>(output.data());
  int written = 0;
  if (EVP_CipherUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char*>(input.data()),
                       static_cast<int>(input.size())) != 1)
    return std::nullopt;
  int tail = 0;
  // Final writes the padded last block when encrypting and checks the padding when decrypting; on
  // failure the bytes already in output are dropped.
  if (EVP_CipherFinal_ex(context.get(), out + written, &tail) != 1) return std::nullopt;
  output.resize(static_cast<size_t>(written) + static_cast<size_t>(tail));
  return output;
}

bool isBase64Char(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// The number of "=" at the end, or std::nullopt when the text is not canonical base64.
std::optional<size_t> base64Padding(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  // Counting stops at two, so in "A===" the third "=" is left to the alphabet loop, which rejects
  // it.
  size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  for (size_t i = 0; i < text.size() - padding; ++i)
    if (!isBase64Char(static_cast<unsigned char>(text[i]))) return std::nullopt;
  return padding;
}

}  // namespace

std::optional<Cipher> Cipher::create(std::string_view key, std::string_view iv) {
  // The arrays have fixed sizes: a longer input would make std::copy write past them, a shorter
  // one would leave zero bytes in the key.
  if (key.size() != keySize || iv.size() != ivSize) return std::nullopt;
  Cipher cipher;
  std::copy(key.begin(), key.end(), cipher.key.begin());
  std::copy(iv.begin(), iv.end(), cipher.iv.begin());
  return cipher;
}

// OPENSSL_cleanse is used because a plain memset before destruction may be optimised away. Each
// copy of a Cipher wipes its own arrays.
Cipher::~Cipher() {
  OPENSSL_cleanse(key.data(), key.size());
  OPENSSL_cleanse(iv.data(), iv.size());
}

std::optional<std::string> Cipher::encrypt(std::string_view plain) const {
  return run(Direction::Encrypt, plain, key.data(), iv.data());
}

std::optional<std::string> Cipher::decrypt(std::string_view encrypted) const {
  // ivSize equals the AES block size, so it serves as the block length here. Even an empty plain
  // text encrypts to one block, so empty input cannot be a valid message.
  if (encrypted.empty() || encrypted.size() % ivSize != 0) return std::nullopt;
  return run(Direction::Decrypt, encrypted, key.data(), iv.data());
}

std::string base64Encode(std::string_view bytes) {
  std::string text;
  // EVP_EncodeBlock works in int lengths: encode in whole 3-byte groups.
  constexpr size_t chunk = 3 * (1 << 24);
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t start = 0; start < bytes.size(); start += chunk) {
    const size_t length = std::min(chunk, bytes.size() - start);
    const size_t offset = text.size();
    // The extra byte holds the NUL that EVP_EncodeBlock appends: 4 bytes need 8 characters plus 1,
    // and the resize below cuts it off again.
    text.resize(offset + (length + 2) / 3 * 4 + 1);
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data() + offset),
                                        reinterpret_cast<const unsigned char*>(bytes.data() + start),
                                        static_cast<int>(length));
    text.resize(offset + static_cast<size_t>(written));
  }
  return text;
}

std::optional<std::string> base64Decode(std::string_view text) {
  const auto padding = base64Padding(text);
  if (!padding || text.size() > maxInput) return std::nullopt;
  std::string bytes(text.size() / 4 * 3, '\0');
  const int decoded =
      EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                      reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  // EVP_DecodeBlock counts padding as zero bytes: "TWE=" decodes to 3 bytes, and removing one for
  // the single "=" leaves "Ma".
  if (decoded < 0 || static_cast<size_t>(decoded) != bytes.size()) return std::nullopt;
  bytes.resize(bytes.size() - *padding);
  return bytes;
}

}  // namespace platform::crypto
