#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/ui/screen.h"
#include "cli/ui/status_bar.h"
#include "db/database.h"
#include "models/message.h"

/// What the browser, the search review and the detail screen have in common.
namespace kinfolio::cli::card_view {

/// What one frame shows. It is read anew for each, so that every change shows at once.
struct Card {
  ContactDetail detail;
  std::vector<Task> pending_tasks;
  std::optional<LastMessage> last_message;

  /// What follows "[t]" in the legend.
  std::string task_label() const;
};

enum class MessageLine { Omitted, Shown };

/// Absent when the person is gone.
Result<std::optional<Card>> read_card(Database& db, Uuid person_id, MessageLine message_line);

Result<ui::Key> draw_and_read_key(const Card& card, const ui::StatusBar& legend);

/// Opens the edit form for e, the messages for m, the notes for n and the tasks for t. Any other
/// key does nothing, and so does a person who is gone.
Result<ui::Exit> handle_key(Database& db, const ui::Key& key, Uuid person_id);

/// Clears the screen on the way out of a view.
Result<ui::Exit> leave(ui::Exit exit);

}  // namespace kinfolio::cli::card_view
