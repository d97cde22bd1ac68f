#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "models/message.h"

namespace kinfolio::cli::messages::macos {

// Reads the Messages database, never writes it. When it is missing, forbidden, locked or
// encrypted, the result is empty and not an error.

/// The digits alone, without the "1" in front of an eleven-digit number.
std::string normalize_phone(std::string_view number);

/// The ways in which Messages may spell a number; none for a text without digits.
std::vector<std::string> phone_handle_patterns(std::string_view number);

/// A number that was normalised once, to be compared many times.
struct PhoneDigits {
  explicit PhoneDigits(std::string_view number) : digits(normalize_phone(number)) {}
  std::string digits;
};

/// Whether one number ends with the other, as it does with and without its area or country code.
bool phones_match(const PhoneDigits& a, const PhoneDigits& b);

Result<MessageService> detect_service_for_phone(std::string_view number);

/// Newest first.
Result<std::vector<LastMessage>> get_messages_for_handles(const std::vector<std::string>& phones,
                                                          const std::vector<std::string>& emails,
                                                          int32_t limit);
Result<std::optional<LastMessage>> get_last_message_for_handles(
    const std::vector<std::string>& phones, const std::vector<std::string>& emails);

/// Newest first.
Result<std::vector<RecentHandle>> get_recent_message_handles(uint32_t days);

}  // namespace kinfolio::cli::messages::macos
