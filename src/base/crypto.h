#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

/// Bytes travel as `std::string`.
namespace kinfolio::crypto {

/// From the system's secure generator.
void fill_random(std::span<uint8_t> bytes);
std::string random_bytes(size_t count);

std::string sha256(std::string_view bytes);
std::string hmac_sha256(std::string_view key, std::string_view message);
/// Takes the same time wherever two texts of one length differ.
bool equals_constant_time(std::string_view a, std::string_view b);

/// In lower case.
std::string to_hex(std::string_view bytes);
/// The standard alphabet, padded.
std::string to_base64(std::string_view bytes);
/// The URL-safe alphabet, not padded.
std::string to_base64url(std::string_view bytes);

}  // namespace kinfolio::crypto
