#pragma once

#include <optional>
#include <string>
#include <vector>

#include "db/database.h"
#include "models/message.h"

namespace kinfolio::cli::messages::macos {

/// The hits of one handle.
struct MessageGroup {
  std::string handle;
  /// The matching contact's display name, else the handle.
  std::string name;
  std::vector<LastMessage> messages;
  std::optional<std::string> location;
};

/// In the order in which the handles first appear.
Result<std::vector<MessageGroup>> group_by_handle(Database& db, std::vector<LastMessage> hits);

}  // namespace kinfolio::cli::messages::macos
