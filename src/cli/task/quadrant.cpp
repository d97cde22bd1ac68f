#include "cli/task/quadrant.h"

#include <array>

#include "cli/ui/prompts.h"
#include "models/task.h"

namespace kinfolio::cli::task {
namespace {

constexpr std::array<std::string_view, kLastQuadrant> kMeanings = {"Urgent & Important",
                                                                   "Important", "Urgent", "Later"};

size_t index_of(uint8_t quadrant) {
  return (quadrant >= 1 && quadrant <= kLastQuadrant ? quadrant : kLastQuadrant) - size_t{1};
}

}  // namespace

std::string quadrant_name(uint8_t quadrant) {
  const size_t index = index_of(quadrant);
  return fmt::format("Q{}: {}", index + 1, kMeanings[index]);
}

Result<std::optional<uint8_t>> ask_quadrant(uint8_t current, std::string_view mark) {
  ui::ListPrompt prompt{.message = "quadrant:", .start = index_of(current)};
  for (size_t i = 0; i < kMeanings.size(); ++i) {
    prompt.options.push_back(fmt::format("{}. {}", i + 1, kMeanings[i]));
  }
  prompt.options[prompt.start] += mark;
  const std::optional<size_t> chosen = TRY(ui::ask_choice(prompt));
  if (!chosen) return std::nullopt;
  return static_cast<uint8_t>(*chosen + 1);
}

}  // namespace kinfolio::cli::task
