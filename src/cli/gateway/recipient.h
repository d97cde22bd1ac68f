#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "db/database.h"

/// Whom an agent may address.
namespace kinfolio::cli::gateway::server {

bool is_phone_number(std::string_view recipient);

/// False for a text with an "@" that a mail system could read as more than one plain address.
bool is_single_recipient(std::string_view recipient);

/// A pattern is an address, a phone number, or "*@" and a domain.
bool recipient_matches_allowlist(std::string_view recipient,
                                 const std::vector<std::string>& patterns);

/// Whether any contact with this address, however it is spelled, refuses to be contacted by AI.
Result<bool> refuses_ai_contact(Database& db, std::string_view recipient);

}  // namespace kinfolio::cli::gateway::server
