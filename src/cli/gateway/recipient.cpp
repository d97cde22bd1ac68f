#include "cli/gateway/recipient.h"

#include <algorithm>

#include "base/text.h"
#include "cli/messages/reader.h"

namespace kinfolio::cli::gateway::server {
namespace {

constexpr size_t kFewestPhoneDigits = 7;
/// What separates, groups, names or comments on addresses in a mail header.
constexpr std::string_view kAddressListSyntax = ",;:<>()\"";

bool has_blank_or_control(std::string_view address) {
  while (!address.empty()) {
    const auto [character, size] = text::decode_first(address);
    if (text::is_white_space(character) || text::is_control(character)) return true;
    address.remove_prefix(size);
  }
  return false;
}

std::string allowlist_form(std::string_view address) {
  return is_phone_number(address) ? text::keep_digits_and_plus(address) : text::to_lower(address);
}

/// Looser than the allowlist's form: here a doubt must count as a match.
std::string consent_form(std::string_view address) {
  if (!text::contains(address, "@")) {
    std::string digits = messages::macos::normalize_phone(address);
    if (!digits.empty()) return digits;
  }
  return text::to_lower(text::trim(address));
}

/// A LIKE pattern that every address with this consent form matches, so that the store can pass
/// over the others: the form's digits, "@" and ASCII letters, in order. Only the same character,
/// or an ASCII capital, lower-cases to one of them, except that the Kelvin sign becomes "k" and a
/// capital I with a dot becomes "i"; those two letters are left out. The first few characters
/// narrow enough, and SQLite refuses a long pattern.
std::string could_have_form(std::string_view form) {
  constexpr size_t kMostCharacters = 64;
  std::string pattern = "%";
  size_t kept = 0;
  for (const char character : form) {
    const bool is_kept_letter =
        character >= 'a' && character <= 'z' && character != 'i' && character != 'k';
    if (!is_kept_letter && !text::is_digit(character) && character != '@') continue;
    pattern += character;
    pattern += '%';
    if (++kept == kMostCharacters) break;
  }
  return pattern;
}

}  // namespace

bool is_phone_number(std::string_view recipient) {
  return text::keep_digits(recipient).size() >= kFewestPhoneDigits &&
         (recipient.front() == '+' || text::is_digit(recipient.front())) &&
         recipient.find_first_not_of("0123456789 ()+-.") == std::string_view::npos;
}

bool is_single_recipient(std::string_view recipient) {
  const std::string_view address = text::trim(recipient);
  const auto at_signs = std::count(address.begin(), address.end(), '@');
  if (at_signs == 0) return true;
  return at_signs == 1 && address.find_first_of(kAddressListSyntax) == std::string_view::npos &&
         !has_blank_or_control(address);
}

bool recipient_matches_allowlist(std::string_view recipient,
                                 const std::vector<std::string>& patterns) {
  const std::string address = allowlist_form(text::trim(recipient));
  return std::any_of(patterns.begin(), patterns.end(), [&](const std::string& stored) {
    const std::string pattern = allowlist_form(stored);
    return pattern.starts_with("*@") ? address.ends_with(pattern.substr(1)) : address == pattern;
  });
}

Result<bool> refuses_ai_contact(Database& db, std::string_view recipient) {
  const std::string address = consent_form(recipient);
  const std::vector<std::string> refusing =
      TRY(db.list_addresses_refusing_ai_contact(could_have_form(address)));
  return std::any_of(refusing.begin(), refusing.end(),
                     [&](const std::string& stored) { return consent_form(stored) == address; });
}

}  // namespace kinfolio::cli::gateway::server
