#include "cli/task/all_tasks.h"

#include "cli/task/deadline.h"
#include "cli/task/list_screen.h"
#include "cli/task/quadrant.h"
#include "cli/ui/prompts.h"

namespace kinfolio::cli::task {
namespace {

Result<void> task_add_prompt(Database& db) {
  std::optional<Task> task = TRY(ask_new_task("title:"));
  if (!task) return {};
  task->quadrant = TRY(ask_quadrant(kLastQuadrant, " (default)")).value_or(kLastQuadrant);
  const std::optional<std::string> deadline =
      TRY(ui::ask_text({.message = "deadline (YYYY-MM-DD, optional):"}));
  if (deadline) task->deadline = parse_date_input(*deadline, Date::today());
  return db.insert_task(*task);
}

Result<void> confirm_and_delete(Database& db, const Task& task) {
  ignore_failure(ui::clear_screen());
  const bool is_confirmed = TRY(ui::confirm(fmt::format("Delete \"{}\"?", task.title)));
  if (is_confirmed) TRY(db.delete_task(task.id));
  return {};
}

class AllTasks : public ListScreen {
 public:
  explicit AllTasks(Database& db) : ListScreen(db) {}

 private:
  Result<Content> load(Order order) override {
    Content content{.text_when_empty = "No tasks. Press [n] to add one."};
    content.tasks = TRY(order == Order::ByQuadrant ? db().list_tasks(filter_)
                                                   : db().list_tasks_by_deadline(filter_));
    const uint32_t pending = TRY(db().count_pending_tasks());
    const uint32_t done = TRY(db().count_completed_tasks());
    content.heading = filter_ == TaskFilter::All
                          ? fmt::format("TASKS ({} pending, {} done)", pending, done)
                          : fmt::format("TASKS ({} pending)", pending);
    return content;
  }

  void add_legend(ui::StatusBar& legend) const override {
    legend.add("n", "ew").add("c", "heck").add("d", "el").add("h", "ide done");
  }

  Result<void> handle_own_key(const ui::Key& key, const Task* selected) override {
    if (key.is('n')) return task_add_prompt(db());
    if (key.is('d') && selected != nullptr) return confirm_and_delete(db(), *selected);
    if (key.is('h')) filter_ = filter_ == TaskFilter::All ? TaskFilter::Open : TaskFilter::All;
    return {};
  }

  TaskFilter filter_ = TaskFilter::Open;
};

}  // namespace

Result<ui::Exit> run_task_list(Database& db) { return AllTasks(db).run(); }

}  // namespace kinfolio::cli::task
