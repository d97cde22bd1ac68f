/*
 * Prints tutorials stored in the database, either the next one due or one asked for by topic. Both
 * ways share render_tutorial, but only learn_next records the feature as learned; teach changes
 * nothing. Lookup errors are printed so that the chat goes on, while a failure to print or to
 * record is returned.
 */
#include "cli/chat/tutorials.h"

#include "base/text.h"
#include "cli/ui/output.h"

namespace kinfolio::cli::chat {
namespace {

constexpr size_t kRuleWidth = 37;

ui::Page render_tutorial(std::string_view heading, const Tutorial& tutorial) {
  ui::Page page;
  page.add("\n{}: {}\n{}\n\n", heading, tutorial.title, text::repeat("─", kRuleWidth));
  page.add("{}\n\nSTEPS:\n", ui::Lines{tutorial.summary});
  for (size_t i = 0; i < tutorial.steps.size(); ++i) {
    page.add("  {}. {}\n", i + 1, ui::Lines{tutorial.steps[i]});
  }
  page.add("\n");
  // Tips and related features are optional, and their headings are left out along with them.
  if (!tutorial.tips.empty()) {
    page.add("TIPS:\n");
    for (const std::string& tip : tutorial.tips) page.add("  - {}\n", ui::Lines{tip});
    page.add("\n");
  }
  if (!tutorial.related_features.empty()) {
    page.add("Related: {}\n", text::join(tutorial.related_features, ", "));
  }
  return page;
}

}  // namespace

Result<void> learn_next(Database& db) {
  const auto next = db.get_next_to_learn();
  if (!next) return ui::print("Error loading tutorial: {}\n\n", next.error().message);
  // The result has two layers: the check above catches a failed query, this one a query that found
  // no feature.
  if (!*next) return ui::print("No tutorials available.\n\n");
  const LearnableFeature& feature = **next;

  ui::Page page =
      render_tutorial(feature.times_learned > 0 ? "REFRESHER" : "LEARN", feature.tutorial);
  // The related features end the page without a blank line; a page without them already has one.
  if (!feature.tutorial.related_features.empty()) page.add("\n");
  TRY(ui::print(page));
  // Marked after printing, so a tutorial that could not be shown is not counted, and before the
  // statistics are read, so the progress line includes it.
  TRY(db.mark_feature_learned(feature.id));
  if (const auto stats = db.get_learning_stats()) {
    TRY(ui::print("Progress: {}/{} features learned\n", stats->learned, stats->total));
  }
  return ui::print("\n");
}

Result<void> teach(Database& db, std::string_view topic) {
  if (topic.empty()) {
    return ui::print("Usage: /teach <topic>\n       /teach search\n       /teach messages\n\n");
  }
  const auto found = db.find_feature_by_name(topic);
  if (!found) return ui::print("Error: {}\n\n", found.error().message);
  if (*found) return ui::print(render_tutorial("TUTORIAL", (*found)->tutorial).add("\n"));
  return ui::print(
      "No tutorial found for '{}'. Try:\n"
      "  /teach search\n  /teach messages\n  /teach sync\n  /teach import\n\n",
      topic);
}

}  // namespace kinfolio::cli::chat
