#pragma once

#include <string_view>

#include "cli/chat/session.h"
#include "cli/ui/screen.h"

/// Finding, listing and opening the chat's last results. `Exit::Back` leads back to the prompt.
namespace kinfolio::cli::chat {

/// Whether "in" and "at" are words to look for, or mark a place and an organization.
enum class QueryForm { PlainWords, WithMarkers };

/// Opens a single hit at once. Without a hit, `last_results` is empty afterwards.
Result<ui::Exit> do_search_with_prompt(ChatSession& session, std::string_view query,
                                       QueryForm form);
Result<void> do_list_with_prompt(ChatSession& session);

/// Opens the browser, and comes back to a fresh chat screen.
Result<ui::Exit> browse_last_results(ChatSession& session);

}  // namespace kinfolio::cli::chat
