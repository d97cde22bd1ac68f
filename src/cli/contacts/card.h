#pragma once

#include <optional>
#include <vector>

#include "cli/ui/output.h"
#include "models/contact_detail.h"
#include "models/message.h"
#include "models/task.h"

namespace kinfolio::cli::display {

/// Adds the contact card, the one-screen summary of a person, to `page`.
void print_full_contact_with_tasks(ui::Page& page, const ContactDetail& detail,
                                   const std::optional<LastMessage>& last_message,
                                   const std::vector<Task>& pending_tasks);

}  // namespace kinfolio::cli::display
