#include "cli/task/contact_tasks.h"

#include <algorithm>

#include "base/text.h"
#include "cli/task/list_screen.h"
#include "cli/ui/prompts.h"

namespace kinfolio::cli::task {
namespace {

constexpr size_t kLinkTitleWidth = 40;

bool is_due_sooner(const Task& a, const Task& b) {
  if (a.deadline && b.deadline) return *a.deadline < *b.deadline;
  if (a.deadline || b.deadline) return a.deadline.has_value();
  return a.quadrant < b.quadrant;
}

Result<void> relink(Database& db, Task task, std::optional<Uuid> person_id) {
  task.person_id = person_id;
  return db.update_task(task);
}

Result<void> task_quick_add_for_contact(Database& db, Uuid person_id) {
  std::optional<Task> task = TRY(ask_new_task("task:"));
  if (!task) return {};
  task->person_id = person_id;
  return db.insert_task(*task);
}

Result<void> tell_of_no_unlinked_tasks() {
  TRY(ui::draw_and_read_key(
      ui::Page().add("No unlinked tasks available.\n\nPress any key to continue...\n")));
  return {};
}

Result<void> task_link_to_contact(Database& db, Uuid person_id) {
  const std::vector<Task> tasks = TRY(db.get_unlinked_pending_tasks());
  if (tasks.empty()) return tell_of_no_unlinked_tasks();

  ui::ListPrompt prompt{.message = "Link task:"};
  for (const Task& task : tasks) {
    prompt.options.push_back(
        fmt::format("Q{} {}", task.quadrant, text::ellipsize(task.title, kLinkTitleWidth, "...")));
  }
  ignore_failure(ui::clear_screen());
  const std::optional<size_t> chosen = TRY(ui::ask_choice(prompt));
  if (!chosen) return {};
  return relink(db, tasks[*chosen], person_id);
}

class ContactTasks : public ListScreen {
 public:
  ContactTasks(Database& db, Uuid person_id, std::string_view name)
      : ListScreen(db), person_id_(person_id), name_(name) {}

 private:
  Result<Content> load(Order order) override {
    std::vector<Task> tasks = TRY(db().get_tasks_for_person(person_id_));
    if (order == Order::ByDeadline) std::stable_sort(tasks.begin(), tasks.end(), is_due_sooner);
    const auto pending = std::count_if(tasks.begin(), tasks.end(),
                                       [](const Task& task) { return !task.completed_at; });
    return Content{.heading = fmt::format("TASKS for {} ({} pending)", name_, pending),
                   .tasks = std::move(tasks),
                   .text_when_empty = "No tasks for this contact. Press [a] to add one."};
  }

  void add_legend(ui::StatusBar& legend) const override {
    legend.add("a", "dd").add("l", "ink").add("c", "heck").add("u", "nlink");
  }

  Result<void> handle_own_key(const ui::Key& key, const Task* selected) override {
    if (key.is('a')) return task_quick_add_for_contact(db(), person_id_);
    if (key.is('l')) return task_link_to_contact(db(), person_id_);
    if (key.is('u') && selected != nullptr) return relink(db(), *selected, std::nullopt);
    return {};
  }

  Uuid person_id_;
  std::string_view name_;
};

}  // namespace

Result<ui::Exit> run_tasks_for_contact(Database& db, Uuid person_id, std::string_view name) {
  return ContactTasks(db, person_id, name).run();
}

}  // namespace kinfolio::cli::task
