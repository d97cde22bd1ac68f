#include "cli/task/list_screen.h"

#include "base/text.h"
#include "cli/task/detail.h"
#include "cli/ui/prompts.h"

namespace kinfolio::cli::task {

using ui::KeyCode;

Result<ui::Exit> ListScreen::run() {
  const ui::RawModeGuard raw = TRY(ui::RawModeGuard::create());
  while (true) {
    const Content content = TRY(load(order_));
    cursor_.set_count(content.tasks.size());
    const ui::Key key = TRY(ui::draw_and_read_key(render(content)));
    if (key.is_control('c') || key.is('q', KeyCode::Esc)) return ui::Exit::Back;
    if (key.is('Q')) return ui::Exit::Quit;
    TRY(handle_key(key, content.tasks.empty() ? nullptr : &content.tasks[cursor_.index()]));
  }
}

ui::Page ListScreen::render(const Content& content) const {
  const TaskTable table(ui::term_size().columns, Date::today());
  ui::Page page;
  page.add("{}\n", content.heading);
  table.add_header(page);
  if (content.tasks.empty()) page.add("  {}\n\n", content.text_when_empty);
  table.add_rows(page, content.tasks, order_, cursor_.index());

  ui::StatusBar legend(cursor_.position(), cursor_.count());
  add_legend(legend);
  legend.add("s", order_ == Order::ByQuadrant ? "by:date" : "by:quad");
  legend.add("↑/↓").add("q", "/esc").add("Q", "uit");
  page.add("\n{}\n", ui::Lines{legend.render()});
  return page;
}

Result<void> ListScreen::handle_key(const ui::Key& key, const Task* selected) {
  if (cursor_.move_by_key(key)) return {};
  if (key.is('s')) {
    order_ = order_ == Order::ByQuadrant ? Order::ByDeadline : Order::ByQuadrant;
    return {};
  }
  if (selected != nullptr && key.is(KeyCode::Enter)) return open(*selected);
  if (selected != nullptr && key.is('c')) return toggle_completed(*selected);
  return handle_own_key(key, selected);
}

Result<void> ListScreen::open(const Task& task) {
  const std::optional<Task> changed = TRY(task_detail_screen(db_, task));
  if (!changed) return {};
  return db_.update_task(*changed);
}

Result<void> ListScreen::toggle_completed(const Task& task) {
  TRY(task.completed_at ? db_.uncomplete_task(task.id) : db_.complete_task(task.id));
  return {};
}

Result<std::optional<Task>> ask_new_task(const std::string& question) {
  ignore_failure(ui::clear_screen());
  const std::optional<std::string> title = TRY(ui::ask_text({.message = question}));
  if (!title || text::is_blank(*title)) return std::nullopt;
  return Task::create(std::string(text::trim(*title)));
}

}  // namespace kinfolio::cli::task
