#include "cli/task/detail.h"

#include <array>

#include "base/text.h"
#include "cli/task/deadline.h"
#include "cli/task/quadrant.h"
#include "cli/ui/pickers.h"
#include "cli/ui/prompts.h"
#include "cli/ui/screen.h"

namespace kinfolio::cli::task {
namespace {

Result<void> edit_title(Task& task) {
  const std::optional<std::string> answer =
      TRY(ui::ask_text({.message = "title:", .default_answer = task.title}));
  if (answer && !text::is_blank(*answer)) task.title = text::trim(*answer);
  return {};
}

Result<void> edit_quadrant(Task& task) {
  task.quadrant = TRY(ask_quadrant(task.quadrant)).value_or(task.quadrant);
  return {};
}

Result<void> edit_deadline(Task& task) {
  const std::string current = task.deadline ? deadline_date(*task.deadline).to_string() : "";
  const std::optional<std::string> answer = TRY(
      ui::ask_text({.message = "deadline (YYYY-MM-DD, empty to clear):", .placeholder = current}));
  if (!answer) return {};
  // Only an empty answer clears it: a typing mistake must not cost the deadline.
  const std::optional<Timestamp> deadline = parse_date_input(*answer, Date::today());
  if (deadline || text::is_blank(*answer)) task.deadline = deadline;
  return {};
}

Result<void> edit_description(Task& task) {
  const std::string current = task.description.value_or("");
  const std::optional<std::string> answer =
      TRY(ui::ask_text({.message = "description:", .default_answer = current}));
  if (answer && *answer != current) task.description = text::non_empty(text::trim(*answer));
  return {};
}

struct Action {
  std::string_view label;
  Result<void> (*edit)(Task&);
};

constexpr std::array<Action, 4> kActions = {{{"Edit title", edit_title},
                                             {"Edit quadrant", edit_quadrant},
                                             {"Edit deadline", edit_deadline},
                                             {"Edit description", edit_description}}};

/// Null when the user wants to go back.
Result<const Action*> ask_action() {
  ui::ListPrompt prompt{.message = "Action:", .start = kActions.size()};
  for (const Action& action : kActions) prompt.options.emplace_back(action.label);
  prompt.options.emplace_back("Back");
  const std::optional<size_t> chosen = TRY(ui::ask_choice(prompt));
  return chosen && *chosen < kActions.size() ? &kActions[*chosen] : nullptr;
}

Result<void> draw_summary(Database& db, const Task& task) {
  ui::Page page;
  page.add("Task: {}\n\n", task.title).add("  Quadrant: {}\n", quadrant_name(task.quadrant));
  if (task.deadline) page.add("  Deadline: {}\n", format_deadline(*task.deadline, Date::today()));
  if (task.description) page.add("  Description: {}\n", ui::Lines{*task.description});
  if (task.completed_at) page.add("  Status: Completed\n");
  if (task.person_id) {
    const std::optional<Person> person = TRY(db.get_person_by_id(*task.person_id));
    if (person) page.add("  Linked to: {}\n", ui::stored_name(*person));
  }
  return ui::draw(page.add("\n"));
}

}  // namespace

Result<std::optional<Task>> task_detail_screen(Database& db, const Task& task) {
  TRY(draw_summary(db, task));
  Task edited = task;
  while (const Action* action = TRY(ask_action())) {
    const Task before = edited;
    TRY(action->edit(edited));
    if (edited != before) edited.updated_at = Timestamp::now();
  }
  if (edited == task) return std::nullopt;
  return edited;
}

}  // namespace kinfolio::cli::task
