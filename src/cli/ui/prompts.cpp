/*
 * Runs the interactive prompts and the form questions built on them. Each widget takes raw mode,
 * then loops: draw the view, read one key, and check first whether the user gives up. Other keys
 * edit the input, move the selection or accept the answer. Accepting and giving up both replace
 * the prompt with one line that records the outcome. The form helpers choose how Ctrl+C behaves
 * and interpret what the widget returns.
 */
#include "cli/ui/prompts.h"

#include <algorithm>

#include "base/text.h"
#include "cli/ui/list_cursor.h"
#include "cli/ui/prompt_area.h"

namespace kinfolio::cli::ui {
namespace {

constexpr size_t kLongestShownValue = 30;

bool gives_up(const Key& key) { return key.is(KeyCode::Esc) || key.is_control('c'); }

// The prompt is closed on the screen before the outcome is decided, so the error case leaves a
// finished line as well.
template <class Answer>
Result<std::optional<Answer>> give_up(PromptArea& area, std::string_view question, const Key& key,
                                      CtrlC ctrl_c) {
  TRY(area.finish(question, "<canceled>"));
  if (key.is(KeyCode::Esc) || ctrl_c == CtrlC::Cancels) return std::nullopt;
  return fail("Operation was interrupted by the user");
}

/// A shortcut is not text.
bool edit(LineInput& input, const Key& key) {
  // Only characters are held back; a key such as Left still reaches the input when a modifier is
  // down.
  return !(key.is(KeyCode::Character) && key.has_modifier()) && input.edit(key);
}

std::string masked(std::string_view text) { return text::repeat("*", text::char_count(text)); }

// Works on a copy, so the real text stays with the caller. A new input has its cursor at the end,
// so it is moved left by the number of characters that followed it: "abcd" with the cursor after
// "ab" becomes "****" and two steps left.
PromptView masked(PromptView view) {
  const size_t after_cursor = text::char_count(view.input.after_cursor());
  view.input = LineInput(masked(view.input.text()));
  for (size_t i = 0; i < after_cursor; ++i) view.input.edit({.code = KeyCode::Left});
  return view;
}

/// The options of a list that its filter lets through, and the cursor among them.
class Choices {
 public:
  // The prompt is kept by reference and must outlive this object. Filtering comes first because it
  // replaces the cursor, which would lose the start position.
  explicit Choices(const ListPrompt& prompt) : prompt_(prompt) {
    filter("");
    cursor_.move_to(prompt.start);
  }

  void filter(std::string_view typed) {
    const std::string wanted = text::to_lower(typed);
    shown_.clear();
    for (size_t i = 0; i < prompt_.options.size(); ++i) {
      // `shown_` holds positions in the full list, so a selection means the same to the caller
      // whatever the filter hides.
      if (text::contains(text::to_lower(prompt_.options[i]), wanted)) shown_.push_back(i);
    }
    cursor_ = ListCursor(shown_.size());
  }

  std::optional<size_t> selected() const {
    // The cursor reports index 0 in an empty list too, where there is no entry to read.
    if (shown_.empty()) return std::nullopt;
    return shown_[cursor_.index()];
  }

  /// Up and Down wrap around at the ends.
  bool move_by_key(const Key& key) {
    const bool vim = prompt_.vim_keys == Switch::On;
    // At least 1, because the remainder by 0 is undefined. Adding `count` before subtracting 1
    // keeps the unsigned value from wrapping: at index 0 of 5, Up gives (0 + 5 - 1) % 5 = 4.
    const size_t count = std::max<size_t>(shown_.size(), 1);
    if (key.is(KeyCode::Up) || (vim && key.is('k'))) {
      cursor_.move_to((cursor_.index() + count - 1) % count);
    } else if (key.is(KeyCode::Down) || (vim && key.is('j'))) {
      cursor_.move_to((cursor_.index() + 1) % count);
    } else if (key.is(KeyCode::PageUp, KeyCode::Home)) {
      // Page and end keys stop at the ends of the list. Home and End simply step by the whole
      // count and let the cursor clamp it.
      cursor_.up(key.is(KeyCode::Home) ? count : page());
    } else if (key.is(KeyCode::PageDown, KeyCode::End)) {
      cursor_.down(key.is(KeyCode::End) ? count : page());
    } else {
      return false;
    }
    return true;
  }

  // Call this before each draw, as it also scrolls. The view gets the visible rows alone, so the
  // selection is counted from the window: index 9 in a window that starts at 5 is row 4.
  void show_in(PromptView& view) {
    const ListCursor::Window window = cursor_.window(page());
    view.options.clear();
    for (size_t i = window.first; i < window.end; ++i) {
      view.options.push_back(fmt::format("{} {}", marker(i, window), prompt_.options[shown_[i]]));
    }
    view.selected_option = cursor_.index() - window.first;
  }

 private:
  /// The question and the help line need a row each.
  size_t page() const {
    // A page size of 7 on a screen of 6 rows gives 4. The floor of 3 keeps the subtraction from
    // reaching 0 or wrapping on a tiny terminal.
    return std::min(prompt_.page_size, std::max<size_t>(term_size().rows, 3) - 2);
  }

  char marker(size_t row, ListCursor::Window window) const {
    // The cursor's mark wins over the arrows, which tell that more entries lie above or below the
    // window.
    if (row == cursor_.index()) return '>';
    if (row == window.first && row > 0) return '^';
    return row + 1 == window.end && window.end < shown_.size() ? 'v' : ' ';
  }

  const ListPrompt& prompt_;
  std::vector<size_t> shown_;
  ListCursor cursor_;
};

// Absent means that the text was neither yes nor no, and makes the caller ask again.
std::optional<bool> parse_yes_no(std::string_view typed, bool default_answer) {
  const std::string answer = text::to_lower(text::trim(typed));
  if (answer.empty()) return default_answer;
  if (answer == "y" || answer == "yes") return true;
  if (answer == "n" || answer == "no") return false;
  return std::nullopt;
}

}  // namespace

Result<std::optional<std::string>> ask_text(const TextPrompt& prompt) {
  const RawModeGuard raw = TRY(RawModeGuard::create());
  const bool is_masked = prompt.echo == Echo::Masked;
  PromptArea area;
  PromptView view{
      .question = prompt.message, .input = LineInput(prompt.initial), .help = prompt.help};
  // The default is added to the view alone; the finished line repeats the plain message.
  if (!prompt.default_answer.empty()) view.question += fmt::format(" ({})", prompt.default_answer);

  while (true) {
    const bool is_empty = view.input.before_cursor().empty() && view.input.after_cursor().empty();
    view.hint = is_empty ? prompt.placeholder : "";
    // The stars exist only in the drawn copy, while `view` keeps the typed text for editing and
    // for the answer.
    const Key key =
        TRY(is_masked ? area.draw_and_read_key(masked(view)) : area.draw_and_read_key(view));
    if (gives_up(key)) return give_up<std::string>(area, prompt.message, key, prompt.ctrl_c);
    if (key.is(KeyCode::Enter)) {
      const std::string answer = is_empty ? prompt.default_answer : view.input.text();
      TRY(area.finish(prompt.message, is_masked ? masked(answer) : answer));
      return answer;
    }
    edit(view.input, key);
  }
}

Result<std::optional<size_t>> ask_choice(const ListPrompt& prompt) {
  // An empty list gives the same absent answer as Esc, without touching the terminal.
  if (prompt.options.empty()) return std::nullopt;
  const RawModeGuard raw = TRY(RawModeGuard::create());
  PromptArea area;
  PromptView view{.question = prompt.message,
                  .help = "↑↓ to move, enter to select, type to filter"};
  Choices choices(prompt);

  while (true) {
    choices.show_in(view);
    const Key key = TRY(area.draw_and_read_key(view));
    if (gives_up(key)) return give_up<size_t>(area, prompt.message, key, prompt.ctrl_c);
    // Enter is accepted only with an entry selected; when the filter matches nothing, the prompt
    // stays open.
    if (const std::optional<size_t> selected = choices.selected();
        selected && key.is(KeyCode::Enter)) {
      TRY(area.finish(prompt.message, prompt.options[*selected]));
      return selected;
    }
    // Moving comes before editing, so Home and End act on the list, and with `vim_keys` on, j and
    // k cannot be typed into the filter.
    if (choices.move_by_key(key)) continue;
    if (prompt.filter == Switch::On && edit(view.input, key)) choices.filter(view.input.text());
  }
}

Result<std::optional<bool>> ask_yes_no(const YesNoPrompt& prompt) {
  const RawModeGuard raw = TRY(RawModeGuard::create());
  PromptArea area;
  PromptView view{.question = prompt.message + (prompt.default_answer ? " (Y/n)" : " (y/N)")};

  while (true) {
    const Key key = TRY(area.draw_and_read_key(view));
    if (gives_up(key)) return give_up<bool>(area, prompt.message, key, prompt.ctrl_c);
    edit(view.input, key);
    if (!key.is(KeyCode::Enter)) continue;
    if (const std::optional<bool> answer = parse_yes_no(view.input.text(), prompt.default_answer)) {
      TRY(area.finish(prompt.message, *answer ? "Yes" : "No"));
      return answer;
    }
    // The rejected text is cleared for a new try, and the message stays until the prompt ends.
    view.input = LineInput();
    view.help = "Invalid input.";
  }
}

Failure canceled() { return fail("Operation was canceled by the user"); }

Result<std::optional<std::string>> prompt_field(std::string_view label,
                                                const std::optional<std::string>& current) {
  const std::string value = current.value_or("");
  const std::string question =
      value.empty() ? std::string(label)
                    : fmt::format("{} [{}] (- clears)", label, truncate(value, kLongestShownValue));
  const std::optional<std::string> answer = TRY(prompt_field_optional(question));
  // An absent answer equals neither text, so Esc reaches the last line. "-" clears only a value
  // that exists; without one it is returned as typed.
  if (answer == "") return value;
  if (answer == "-" && !value.empty()) return std::string();
  return answer;
}

Result<std::optional<std::string>> prompt_field_optional(std::string_view label) {
  const TextPrompt prompt{.message = fmt::format("{}: ", label), .ctrl_c = CtrlC::Cancels};
  const std::optional<std::string> answer = TRY(ask_text(prompt));
  if (!answer) return std::nullopt;
  // Trimming makes an answer of blanks count as empty, which `prompt_field` takes as keeping the
  // value.
  return std::string(text::trim(*answer));
}

Result<std::optional<size_t>> select(std::string_view message, std::vector<std::string> options) {
  return ask_choice({.message = std::string(message),
                     .options = std::move(options),
                     .page_size = page_size(),
                     .ctrl_c = CtrlC::Cancels});
}

Result<bool> confirm(std::string_view message) {
  const std::optional<bool> answer = TRY(ask_yes_no({.message = std::string(message)}));
  // Ctrl+C has already failed inside the widget, and Esc becomes an error here, so false always
  // means an answered no.
  if (!answer) return canceled();
  return *answer;
}

void wait_for_continue() {
  ignore_failure(print("\n"));
  // Enter, Esc and Ctrl+C all end the pause, since the result is dropped along with its error.
  ignore_failure(ask_text({.message = "[enter]"}));
}

bool is_valid_email(std::string_view text) {
  const std::vector<std::string_view> parts = text::split(text, '@');
  return parts.size() == 2 && !parts[0].empty() && text::contains(parts[1], ".");
}

}  // namespace kinfolio::cli::ui
