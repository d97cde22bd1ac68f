#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/messages/groups.h"

namespace kinfolio::cli::messages::macos {

/// At most 50 characters of a message's first line, around the first of the lower-case `words`.
std::string snippet(std::string_view message, const std::vector<std::string>& words);

/// Breaks lines between words; a word longer than `width` stays whole.
std::vector<std::string> wrap_text(std::string_view message, size_t width);

/// Shows one page for each group, of which there is at least one, until the user leaves.
Result<void> run_pager(const std::vector<MessageGroup>& groups,
                       const std::vector<std::string>& words);

}  // namespace kinfolio::cli::messages::macos
