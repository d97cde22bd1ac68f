#include "cli/ui/editors.h"

#include <array>

#include "base/text.h"
#include "cli/ui/line_input.h"
#include "cli/ui/list_cursor.h"
#include "cli/ui/screen.h"

namespace kinfolio::cli::ui {
namespace {

constexpr std::array kSearchFieldLabels = {"All fields", "Name", "City", "State", "Tag"};

size_t cells_of(std::string_view text) {
  size_t cells = 0;
  while (!text.empty()) {
    const text::Decoded next = text::decode_first(text);
    cells += text::display_width(next.character);
    text.remove_prefix(next.size);
  }
  return cells;
}

Page search_form(const std::string& first_line, size_t field) {
  Page page;
  page.add("{}\n\n", first_line);
  for (size_t i = 0; i < kSearchFieldLabels.size(); ++i) {
    page.add("{} {}\n", i == field ? '>' : ' ', kSearchFieldLabels[i]);
  }
  const size_t cells = cells_of(first_line);
  const size_t columns = term_size().columns;
  page.add("\x1b[{};{}H", cells / columns + 1, cells % columns + 1);
  return page;
}

/// The text of the multi-line editor. The cursor is always at its end.
class Draft {
 public:
  std::string_view current_line() const {
    return std::string_view(text_).substr(text_.rfind('\n') + 1);
  }

  /// Without the empty lines at its end.
  std::optional<std::string> finished() const {
    return text::non_empty(text_.substr(0, text_.find_last_not_of('\n') + 1));
  }

  /// Applies a key and shows its effect.
  Result<void> edit(const Key& key) {
    if (key.is(KeyCode::Backspace)) return erase();
    if (!key.is(KeyCode::Character, KeyCode::Enter)) return {};
    const std::string typed = key.is(KeyCode::Enter) ? "\n" : text::encode(key.character);
    text_ += typed;
    return print("{}", Lines{typed});
  }

 private:
  Result<void> erase() {
    const std::string last(text::last_chars(text_, 1));
    text_.resize(text_.size() - last.size());
    if (last == "\n") return print("\x1b[A\r\x1b[K{}", current_line());
    return print(Page().add_trusted(text::repeat("\b \b", cells_of(last))));
  }

  std::string text_;
};

enum class Command { Accept, Discard, Resume };

Result<Command> ask_command(std::string_view action) {
  const char letter = text::to_ascii_lower(action).front();
  const char capital = static_cast<char>(letter - 'a' + 'A');
  const Key key = TRY(print_and_await(
      Page().add("\n\n[{}]{} [q]uit [r]eturn: ", letter, action.substr(1)), [&](const Key& typed) {
        return typed.is(letter, capital, 'q', 'Q', 'r', 'R', KeyCode::Esc);
      }));
  if (key.is(letter, capital)) return Command::Accept;
  return key.is('q', 'Q') ? Command::Discard : Command::Resume;
}

Result<Command> edit_until_command(Draft& draft, std::string_view action) {
  while (true) {
    const Key key = TRY(platform::read_key());
    if (key.is_control('c')) return Command::Discard;
    if (key.is(KeyCode::Esc)) return ask_command(action);
    TRY(draft.edit(key));
  }
}

}  // namespace

Result<std::optional<SearchRequest>> search_input_combined(std::string_view prompt) {
  const RawModeGuard raw = TRY(RawModeGuard::create());
  LineInput query;
  ListCursor field(kSearchFieldLabels.size());
  while (true) {
    const Key key =
        TRY(draw_and_read_key(search_form(std::string(prompt) + query.text(), field.index())));
    if (key.is(KeyCode::Enter, KeyCode::Esc) || key.is_control('c')) {
      // The field list goes, so that what is printed next does not run into it.
      TRY(print("\n\x1b[J"));
      if (!key.is(KeyCode::Enter)) return std::nullopt;
      return SearchRequest{query.text(), static_cast<SearchField>(field.index())};
    }
    if (key.is(KeyCode::Character, KeyCode::Backspace)) {
      query.edit(key);
    } else {
      field.move_by_key(key);
    }
  }
}

Result<std::optional<std::string>> multiline_input_raw(std::string_view heading,
                                                       std::string_view action) {
  const RawModeGuard raw = TRY(RawModeGuard::create());
  TRY(print("{}\n\n", heading));
  Draft draft;
  while (true) {
    const Command command = TRY(edit_until_command(draft, action));
    if (command != Command::Resume) {
      TRY(print("\n"));
      return command == Command::Accept ? draft.finished() : std::nullopt;
    }
    TRY(print("\x1b[2A\r\x1b[J{}", draft.current_line()));
  }
}

Result<std::optional<std::string>> multiline_input_email(std::string_view signature) {
  const std::string_view trimmed = text::trim(signature);
  if (!trimmed.empty()) {
    Page box;
    box.add("┌─ signature ─────────────────┐\n");
    for (const std::string_view line : text::split_lines(signature)) box.add("│ {}\n", line);
    TRY(print(box.add("└─────────────────────────────┘\n\n")));
  }
  const std::optional<std::string> body =
      TRY(multiline_input_raw("Message: ([esc] for commands)", "send"));
  if (!body || trimmed.empty()) return body;
  return fmt::format("{}\n\n{}", *body, trimmed);
}

}  // namespace kinfolio::cli::ui
