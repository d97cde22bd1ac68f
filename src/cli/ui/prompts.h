#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace kinfolio::cli::ui {

// The three prompt widgets. Each gives an absent answer for Esc.

/// Ctrl+C is the error "Operation was interrupted by the user", or is the same as Esc.
enum class CtrlC { Fails, Cancels };
enum class Echo { Plain, Masked };
enum class Switch { Off, On };

struct TextPrompt {
  std::string message;
  /// Stands in the input from the start, and can be edited.
  std::string initial;
  /// Shown beside the question, and given for an empty answer.
  std::string default_answer;
  /// Shown in the empty input, for reference only.
  std::string placeholder;
  std::string help;
  Echo echo = Echo::Plain;
  CtrlC ctrl_c = CtrlC::Fails;
};

struct ListPrompt {
  std::string message;
  std::vector<std::string> options;
  size_t start = 0;
  size_t page_size = 7;
  Switch filter = Switch::On;
  Switch vim_keys = Switch::Off;
  CtrlC ctrl_c = CtrlC::Fails;
};

struct YesNoPrompt {
  std::string message;
  bool default_answer = false;
  CtrlC ctrl_c = CtrlC::Fails;
};

/// The text as typed.
Result<std::optional<std::string>> ask_text(const TextPrompt& prompt);
/// The position of the chosen option.
Result<std::optional<size_t>> ask_choice(const ListPrompt& prompt);
Result<std::optional<bool>> ask_yes_no(const YesNoPrompt& prompt);

/// "Operation was canceled by the user", for callers to whom Esc is an error.
Failure canceled();

// The questions that forms are made of. Ctrl+C is the same as Esc, except in `confirm`.

/// Edits one value: an empty answer keeps `current`, and "-" gives the empty text.
Result<std::optional<std::string>> prompt_field(std::string_view label,
                                                const std::optional<std::string>& current);
/// The trimmed answer, which may be empty.
Result<std::optional<std::string>> prompt_field_optional(std::string_view label);
/// A filterable list as tall as the screen.
Result<std::optional<size_t>> select(std::string_view message, std::vector<std::string> options);
/// No by default. Esc and Ctrl+C are errors.
Result<bool> confirm(std::string_view message);

/// The "[enter]" pause, which keeps the output on the screen until the user has read it.
void wait_for_continue();

bool is_valid_email(std::string_view text);

}  // namespace kinfolio::cli::ui
