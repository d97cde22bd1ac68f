#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "db/database.h"

namespace kinfolio::cli::setup {

inline constexpr std::string_view kAccountSetting = "email_account";
inline constexpr std::string_view kSignatureSetting = "email_signature";
inline constexpr std::string_view kDefaultSubjectSetting = "email_default_subject";

// A setting that cannot be read counts as absent: an e-mail can be written without it.

inline std::optional<std::string> get_email_account(Database& db) {
  return db.get_setting(kAccountSetting).value_or(std::nullopt);
}

inline std::optional<std::string> get_email_signature(Database& db) {
  return db.get_setting(kSignatureSetting).value_or(std::nullopt);
}

inline std::optional<std::string> get_default_subject(Database& db) {
  return db.get_setting(kDefaultSubjectSetting).value_or(std::nullopt);
}

}  // namespace kinfolio::cli::setup
