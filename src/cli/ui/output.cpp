/*
 * Replaces control characters in text bound for the terminal, and appends rows and raw sequences
 * to the buffer of a page.
 */
#include "cli/ui/output.h"

#include <algorithm>

#include "base/text.h"

namespace kinfolio::cli::ui {

std::string harmless(std::string_view text, LineBreaks line_breaks) {
  // Bytes of a multi-byte character fail this test whether `char` is signed or not, so only
  // printable ASCII takes the shortcut.
  const auto is_plain = [](char byte) { return byte >= ' ' && byte <= '~'; };
  if (std::all_of(text.begin(), text.end(), is_plain)) return std::string(text);

  std::string shown;
  while (!text.empty()) {
    const auto [character, size] = text::decode_first(text);
    // CR counts as a line break only before LF, and the two are replaced separately: "a\r\nb" gets
    // two blanks.
    if (character == '\n' || character == '\t' || text.starts_with("\r\n")) {
      shown += line_breaks == LineBreaks::Keep ? text.front() : ' ';
    } else if (text::is_control(character) || character == text::kReplacement) {
      shown += "\uFFFD";
    } else {
      shown += text.substr(0, size);
    }
    text.remove_prefix(size);
  }
  return shown;
}

Page& Page::add_row(std::string_view line, Highlight highlight) {
  return highlight == Highlight::On ? add("\x1b[7m{}\x1b[0m\n", line) : add("{}\n", line);
}

Page& Page::add_trusted(std::string_view bytes) {
  bytes_ += bytes;
  return *this;
}

}  // namespace kinfolio::cli::ui
