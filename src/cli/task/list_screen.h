#pragma once

#include <string>
#include <vector>

#include "cli/task/table.h"
#include "cli/ui/list_cursor.h"
#include "cli/ui/screen.h"
#include "cli/ui/status_bar.h"
#include "db/database.h"

namespace kinfolio::cli::task {

/// What the lists of tasks share: drawing, moving, sorting, opening, ticking off and leaving.
class ListScreen {
 public:
  virtual ~ListScreen() = default;

  Result<ui::Exit> run();

 protected:
  struct Content {
    std::string heading;
    std::vector<Task> tasks;
    std::string_view text_when_empty;
  };

  explicit ListScreen(Database& db) : db_(db) {}
  Database& db() const { return db_; }

 private:
  /// Called before every redraw.
  virtual Result<Content> load(Order order) = 0;
  /// Adds the entries that come before the sorting key's.
  virtual void add_legend(ui::StatusBar& legend) const = 0;
  /// For the keys that this class does not know. `selected` is null in an empty list.
  virtual Result<void> handle_own_key(const ui::Key& key, const Task* selected) = 0;

  ui::Page render(const Content& content) const;
  Result<void> handle_key(const ui::Key& key, const Task* selected);
  Result<void> open(const Task& task);
  Result<void> toggle_completed(const Task& task);

  Database& db_;
  ui::ListCursor cursor_;
  Order order_ = Order::ByQuadrant;
};

/// Asks on a cleared screen for the title of a new task; absent for Esc or a blank answer.
Result<std::optional<Task>> ask_new_task(const std::string& question);

}  // namespace kinfolio::cli::task
