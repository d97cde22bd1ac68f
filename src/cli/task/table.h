#pragma once

#include <vector>

#include "cli/ui/output.h"
#include "models/task.h"

namespace kinfolio::cli::task {

enum class Order { ByQuadrant, ByDeadline };

/// Draws tasks in columns that suit the width of the terminal.
class TaskTable {
 public:
  TaskTable(size_t columns, Date today);

  void add_header(ui::Page& page) const;
  /// `tasks` are in `order` already. By quadrant, each group gets a heading.
  void add_rows(ui::Page& page, const std::vector<Task>& tasks, Order order, size_t selected) const;

 private:
  std::string format_line(std::string_view checkbox, std::string_view title, std::string_view due,
                          std::string_view quadrant) const;
  std::string format_due(const Task& task) const;

  struct Layout {
    size_t checkbox_width;
    size_t title_width;
    size_t due_width;
  };
  static constexpr Layout kNarrow{3, 30, 12};
  static constexpr Layout kWide{3, 40, 16};
  static constexpr size_t kWideFromColumns = 80;

  Layout layout_;
  Date today_;
};

}  // namespace kinfolio::cli::task
