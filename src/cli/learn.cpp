/*
 * Shows one tutorial on the terminal and records it as learned when the user confirms, or prints a
 * summary of the progress so far. `run_learn` picks a feature, draws its tutorial, prints a footer
 * with the statistics below it and waits for a key. The database is written to only after Enter.
 */
#include "cli/learn.h"

#include "base/text.h"
#include "cli/ui/screen.h"
#include "cli/ui/status_bar.h"

namespace kinfolio::cli::learn {
namespace {

using ui::KeyCode;

ui::Page render_tutorial(const Tutorial& tutorial) {
  ui::Page page;
  page.add("{}\n\n{}\n\nSteps:\n", tutorial.title, ui::Lines{tutorial.summary});
  for (size_t i = 0; i < tutorial.steps.size(); ++i) {
    page.add("  {}. {}\n", i + 1, ui::Lines{tutorial.steps[i]});
  }
  if (!tutorial.tips.empty()) page.add("\nTips:\n");
  for (const std::string& tip : tutorial.tips) page.add("  - {}\n", ui::Lines{tip});
  if (!tutorial.related_features.empty()) {
    page.add("\nRelated: {}\n", text::join(tutorial.related_features, ", "));
  }
  return page;
}

ui::Page render_footer(LearningStats stats) {
  const std::string legend = ui::StatusBar().add("enter", " got it").add("q", "/esc skip").render();
  return ui::Page()
      .add("\nProgress: {}/{} features learned\n", stats.learned, stats.total)
      .add("\n{}", ui::Lines{legend});
}

}  // namespace

Result<void> run_learn(Database& db, const std::optional<std::string>& query) {
  // The search by name needs a query with some text; an absent or empty one selects the next
  // feature to learn instead.
  const std::optional<LearnableFeature> feature =
      TRY(query && !query->empty() ? db.find_feature_by_name(*query) : db.get_next_to_learn());
  if (!feature && query) return ui::print("No feature found matching that query.\n");
  if (!feature) return ui::print("No tutorials available.\n");

  TRY(ui::draw(render_tutorial(feature->tutorial)));
  // Read before the feature is marked, so the footer's progress does not count the confirmation
  // that may follow.
  const LearningStats stats = TRY(db.get_learning_stats());
  const ui::Key key = TRY(ui::print_and_await(render_footer(stats), ui::dismisses));
  // Another key that ends the wait is a skip: it returns success and leaves the feature unmarked.
  if (!key.is(KeyCode::Enter)) return {};
  // A failure to store returns here, so the confirmation below is not printed for a mark that was
  // not saved.
  TRY(db.mark_feature_learned(feature->id));
  return ui::print("\r\nMarked as learned.\n");
}

Result<void> run_learn_progress(Database& db) {
  const LearningStats stats = TRY(db.get_learning_stats());
  // Both queries run before the first line is printed, so a failure of either leaves no
  // half-finished report.
  const bool has_seen_all = TRY(db.all_features_learned_once());
  TRY(ui::print("Learning progress: {}/{}\n", stats.learned, stats.total));
  if (has_seen_all) return ui::print("You've seen all features at least once.\n");
  // With 9 of 12 features learned, this prints 3.
  return ui::print("{} features remaining.\n", stats.total - stats.learned);
}

}  // namespace kinfolio::cli::learn
