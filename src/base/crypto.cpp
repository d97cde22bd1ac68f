/*
 * Wraps libsodium's random, hashing and encoding functions for callers that keep bytes in
 * `std::string`. Each function that returns a string sizes it first and lets the library write
 * straight into it. The two encoders to text make room for a terminator as well and drop it
 * afterwards.
 */
#include "base/crypto.h"

#include <sodium.h>

namespace kinfolio::crypto {
namespace {

const unsigned char* bytes_of(std::string_view text) {
  // libsodium takes no null pointer, which is what an empty view may hold.
  return reinterpret_cast<const unsigned char*>(text.empty() ? "" : text.data());
}

// The pointer holds only until the string is resized or moved.
unsigned char* writable(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }

std::string encode_base64(std::string_view bytes, int variant) {
  // The computed length includes the terminator: one byte in the padded variant needs 5, of which
  // 4 remain after `pop_back`.
  std::string text(sodium_base64_encoded_len(bytes.size(), variant), '\0');
  sodium_bin2base64(text.data(), text.size(), bytes_of(bytes), bytes.size(), variant);
  text.pop_back();  // the terminator
  return text;
}

}  // namespace

// The static local starts the library once, on the first call, even when several threads arrive
// together.
void fill_random(std::span<uint8_t> bytes) {
  // A failed start needs no handling: the generator aborts rather than give weak bytes.
  [[maybe_unused]] static const int started = sodium_init();
  randombytes_buf(bytes.data(), bytes.size());
}

std::string random_bytes(size_t count) {
  std::string bytes(count, '\0');
  fill_random({writable(bytes), count});
  return bytes;
}

std::string sha256(std::string_view bytes) {
  std::string digest(crypto_hash_sha256_BYTES, '\0');
  crypto_hash_sha256(writable(digest), bytes_of(bytes), bytes.size());
  return digest;
}

// Goes through the state functions because the one-call form takes only a key of fixed length,
// while `init` takes one of any length.
std::string hmac_sha256(std::string_view key, std::string_view message) {
  std::string digest(crypto_auth_hmacsha256_BYTES, '\0');
  crypto_auth_hmacsha256_state state;
  crypto_auth_hmacsha256_init(&state, bytes_of(key), key.size());
  crypto_auth_hmacsha256_update(&state, bytes_of(message), message.size());
  crypto_auth_hmacsha256_final(&state, writable(digest));
  return digest;
}

bool equals_constant_time(std::string_view a, std::string_view b) {
  // `sodium_memcmp` takes a single length for both sides, so the sizes must be equal before it
  // runs.
  return a.size() == b.size() && sodium_memcmp(bytes_of(a), bytes_of(b), a.size()) == 0;
}

std::string to_hex(std::string_view bytes) {
  // Two digits for each byte and one place for the terminator: 3 bytes need 7, and 6 remain.
  std::string text(bytes.size() * 2 + 1, '\0');
  sodium_bin2hex(text.data(), text.size(), bytes_of(bytes), bytes.size());
  text.pop_back();  // the terminator
  return text;
}

std::string to_base64(std::string_view bytes) {
  return encode_base64(bytes, sodium_base64_VARIANT_ORIGINAL);
}

std::string to_base64url(std::string_view bytes) {
  return encode_base64(bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
}

}  // namespace kinfolio::crypto
