/*
 * Formats UTC times, underlined titles and shortened text for the gateway's output.
 */
#include "cli/gateway/formats.h"

#include <fmt/format.h>

#include "base/text.h"

namespace kinfolio::cli::gateway {

std::string utc_date(Timestamp time) { return time.utc().date.to_string(); }

std::string utc_to_the_minute(Timestamp time) {
  const WallTime wall = time.utc();
  return fmt::format("{} {:02}:{:02}", wall.date.to_string(), wall.hour, wall.minute);
}

std::string utc_to_the_second(Timestamp time) {
  return fmt::format("{}:{:02}", utc_to_the_minute(time), time.utc().second);
}

std::string rule(size_t width) { return text::repeat("─", width); }

std::string title(std::string_view words) {
  // The underline is measured in characters, as a byte count would make it too long for non-ASCII
  // words.
  return fmt::format("{}\n{}\n", words, rule(text::char_count(words)));
}

std::string shorten(std::string_view whole, size_t limit) {
  constexpr std::string_view kMark = "...";
  if (whole.size() <= limit) return std::string(whole);
  size_t kept = 0;
  while (true) {
    const size_t next = kept + text::decode_first(whole.substr(kept)).size;
    // With a limit of 6, "abcdefgh" becomes "abc...". The loop must end, because the text is
    // longer than the limit.
    if (next + kMark.size() > limit) return std::string(whole.substr(0, kept)).append(kMark);
    kept = next;
  }
}

}  // namespace kinfolio::cli::gateway
