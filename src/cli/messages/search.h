#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "models/message.h"

namespace kinfolio::cli::messages::macos {

inline constexpr size_t kMostHits = 10'000;

/// The newest `limit` messages that hold all the `words`, newest first. The words are in lower
/// case, and `since` begins at midnight UTC.
Result<std::vector<LastMessage>> search_messages(const std::vector<std::string>& words,
                                                 std::optional<Date> since,
                                                 size_t limit = kMostHits);

}  // namespace kinfolio::cli::messages::macos
