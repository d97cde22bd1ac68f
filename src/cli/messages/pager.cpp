/*
 * Shows grouped search hits on the terminal, one page per group, with a cursor over the messages
 * and a full view of the selected one. `run_pager` builds a Pager, whose loop draws a page, reads
 * a key and changes the group or the cursor before drawing again. List rows go through `snippet`,
 * which cuts a message down around a search word, and the full view goes through `wrap_text`.
 * Lengths and positions are counted in characters, not bytes.
 */
#include "cli/messages/pager.h"

#include <algorithm>

#include "base/text.h"
#include "cli/ui/display.h"
#include "cli/ui/list_cursor.h"
#include "cli/ui/screen.h"

namespace kinfolio::cli::messages::macos {
namespace {

using ui::KeyCode;

constexpr size_t kSnippetLength = 50;
constexpr std::string_view kCut = "...";
/// The characters that a snippet keeps on either side of the place where a word begins.
constexpr size_t kContext = 22;
// The full view indents its lines by two spaces, so they take up to 78 columns for text of
// single-width characters.
constexpr size_t kWrapWidth = 76;

/// How many characters stand before the first of the words; 0 when none occurs.
size_t first_word_position(std::string_view line, const std::vector<std::string>& words) {
  const std::string lowered = text::to_lower(line);
  size_t first = std::string::npos;
  // "Not found" is the largest value of the type, so the minimum ignores words that do not occur
  // and stays there if none does.
  for (const std::string& word : words) first = std::min(first, lowered.find(word));
  if (first == std::string::npos) return 0;
  // The offset is a byte offset into the lowered copy, and lowering may change the byte length of
  // a character. It is therefore turned into a character count on that same copy and not on the
  // original line.
  return text::char_count(std::string_view(lowered).substr(0, first));
}

std::string_view direction_mark(const LastMessage& message) {
  return message.is_from_me ? ">" : "<";
}

Result<void> show_message(const MessageGroup& group, const LastMessage& message) {
  ui::Page page;
  page.add("{} {}\n\n", direction_mark(message), group.name);
  page.add("  {}\n  {}\n\n", display::format_message_date(message.date), message.handle);
  for (const std::string& line : wrap_text(message.text, kWrapWidth)) page.add("  {}\n", line);
  TRY(ui::draw(page.add("\n[enter] or [q]uit: ")));
  // Whatever key is read returns to the list, and so does a failure to read one.
  ignore_failure(platform::read_key());
  return {};
}

class Pager {
 public:
  // Needs at least one group, because the cursor is set up from the first. The groups and words
  // are kept by reference and must outlive the Pager.
  Pager(const std::vector<MessageGroup>& groups, const std::vector<std::string>& words)
      : groups_(groups), words_(words), cursor_(groups.front().messages.size()) {
    for (const MessageGroup& each : groups) hit_count_ += each.messages.size();
  }

  Result<void> run() {
    // Must stay alive for the whole loop: it is tied to this scope, so leaving by a key or by an
    // error in TRY releases it alike.
    const ui::RawModeGuard raw = TRY(ui::RawModeGuard::create());
    while (true) {
      // The page size is asked for on each round, so a changed window takes effect at the next
      // key.
      const ui::Key key = TRY(ui::draw_and_read_key(render(ui::page_size())));
      if (key.is('q', 'Q', KeyCode::Esc)) return ui::clear_screen();
      // At the first group this key does not match here and falls through to the cursor, as the
      // keys for the next group do at the last one.
      if (key.is(KeyCode::Left, 'h') && current_ > 0) {
        open_group(current_ - 1);
      } else if (key.is(KeyCode::Right, 'l', ' ') && current_ + 1 < groups_.size()) {
        open_group(current_ + 1);
      } else if (key.is(KeyCode::Enter)) {
        TRY(show_message(group(), group().messages[cursor_.index()]));
      } else {
        cursor_.move_by_key(key);
      }
    }
  }

 private:
  const MessageGroup& group() const { return groups_[current_]; }

  void open_group(size_t index) {
    current_ = index;
    // The groups differ in length, so an index from the old group could lie beyond the end of the
    // new one. A fresh cursor with the new count avoids that.
    cursor_ = ui::ListCursor(group().messages.size());
  }

  ui::Page render(size_t rows) {
    ui::Page page;
    page.add("Messages: {} ({} matches across {} contacts)\n\n", group().name, hit_count_,
             groups_.size());
    if (group().location && !group().location->empty()) page.add("  {}\n", *group().location);
    page.add("  {}\n\n", group().handle);

    const ui::ListCursor::Window window = cursor_.window(rows);
    // `window.end` is one past the last visible message.
    for (size_t i = window.first; i < window.end; ++i) {
      const LastMessage& message = group().messages[i];
      page.add("{} {} {} \"{}\"\n", i == cursor_.index() ? ">" : " ", direction_mark(message),
               display::format_message_date(message.date), snippet(message.text, words_));
    }
    // Blank lines fill the rest of the page so that the footer stays in place: 3 messages on a
    // page of 10 rows are followed by 7 empty lines.
    for (size_t i = window.end - window.first; i < rows; ++i) page.add("\n");

    const size_t count = cursor_.count();
    page.add("\n{} of {}  {} message(s)", current_ + 1, groups_.size(), count);
    // The range appears only when the messages do not fit on one page. A window from index 10 to
    // 20 of 35 messages reads "11-20 of 35".
    if (count > rows) page.add("  {}-{} of {}", window.first + 1, window.end, count);
    page.add("\n[←/→] contact [↑/↓] select [enter] expand [q]uit: ");
    return page;
  }

  const std::vector<MessageGroup>& groups_;
  const std::vector<std::string>& words_;
  size_t hit_count_ = 0;
  size_t current_ = 0;
  ui::ListCursor cursor_;
};

}  // namespace

std::string snippet(std::string_view message, const std::vector<std::string>& words) {
  const std::string_view line = text::trim(text::first_line(message));
  const size_t length = text::char_count(line);
  if (length <= kSnippetLength) return std::string(line);

  // Leaves room for one cut mark: 50 less 3 is 47 characters.
  const size_t kept = kSnippetLength - kCut.size();
  const size_t position = first_word_position(line, words);
  // The word begins close enough to the start to be shown from there. A line in which no word
  // occurs has position 0 and also ends up here.
  if (position <= kContext) {
    return fmt::format("{}{}", text::trim(text::first_chars(line, kept)), kCut);
  }
  // Fewer than 22 characters would remain after the window, or none, so the end of the line is
  // shown with a single mark in front. In a line of 60 characters, this applies from position 38.
  if (position + kContext >= length) {
    return fmt::format("{}{}", kCut, text::trim(text::last_chars(line, kept)));
  }
  // Cut on both sides: 44 characters and two marks make 50. For position 40 in a line of 100, 18
  // characters are skipped and the 44 from there are kept; trimming may shorten them.
  const auto middle = text::first_chars(text::skip_chars(line, position - kContext), 2 * kContext);
  return fmt::format("{}{}{}", kCut, text::trim(middle), kCut);
}

std::vector<std::string> wrap_text(std::string_view message, size_t width) {
  std::vector<std::string> wrapped;
  for (const std::string_view line : text::split_lines(message)) {
    // An empty line has no words and would be lost in the loop below, so it is added here to keep
    // the gaps between paragraphs.
    if (line.empty()) wrapped.emplace_back();
    // Zero means that this source line has no output line yet, so its first word starts one and is
    // not joined to the text of the line before.
    size_t used = 0;
    for (const std::string& word : text::split_words(line)) {
      const size_t length = text::char_count(word);
      // The extra 1 is the space. At width 10, "hello" and "big" make 9 and share a line, while
      // "world" would bring it to 15 and starts the next.
      if (used > 0 && used + 1 + length <= width) {
        wrapped.back().append(" ").append(word);
        used += 1 + length;
      } else {
        wrapped.push_back(word);
        used = length;
      }
    }
  }
  return wrapped;
}

Result<void> run_pager(const std::vector<MessageGroup>& groups,
                       const std::vector<std::string>& words) {
  // The temporary Pager lives until `run` returns, and so within the lifetime of both arguments.
  return Pager(groups, words).run();
}

}  // namespace kinfolio::cli::messages::macos
