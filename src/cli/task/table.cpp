#include "cli/task/table.h"

#include "base/text.h"
#include "cli/task/deadline.h"
#include "cli/task/quadrant.h"
#include "cli/ui/display.h"
#include "cli/ui/screen.h"

namespace kinfolio::cli::task {
namespace {

std::string cell(std::string_view content, size_t width) {
  return text::pad_right(ui::truncate(content, width), width);
}

}  // namespace

TaskTable::TaskTable(size_t columns, Date today)
    : layout_(columns < kWideFromColumns ? kNarrow : kWide), today_(today) {}

void TaskTable::add_header(ui::Page& page) const {
  page.add("{}\n", format_line("", "TASK", "DUE/DONE", "Q"));
}

void TaskTable::add_rows(ui::Page& page, const std::vector<Task>& tasks, Order order,
                         size_t selected) const {
  for (size_t i = 0; i < tasks.size(); ++i) {
    const Task& task = tasks[i];
    if (order == Order::ByQuadrant && (i == 0 || task.quadrant != tasks[i - 1].quadrant)) {
      if (i > 0) page.add("\n");
      page.add("--- {} ---\n", quadrant_name(task.quadrant));
    }
    page.add_row(format_line(task.completed_at ? "[x]" : "[ ]", task.title, format_due(task),
                             std::to_string(task.quadrant)),
                 ui::highlight_if(i == selected));
  }
}

std::string TaskTable::format_line(std::string_view checkbox, std::string_view title,
                                   std::string_view due, std::string_view quadrant) const {
  return fmt::format("{}  {}  {}  {}", cell(checkbox, layout_.checkbox_width),
                     cell(title, layout_.title_width), cell(due, layout_.due_width), quadrant);
}

std::string TaskTable::format_due(const Task& task) const {
  if (task.completed_at) {
    return "done " + display::format_short_date(task.completed_at->local().date, today_);
  }
  return task.deadline ? format_deadline(*task.deadline, today_) : "";
}

}  // namespace kinfolio::cli::task
