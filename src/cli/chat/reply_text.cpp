/*
 * Works on text alone, with no session or output: it separates commands from prose in the model's
 * replies and derives a search from the user's request when the model suggests none.
 */
#include "cli/chat/reply_text.h"

#include "base/text.h"

namespace kinfolio::cli::chat {
namespace {

constexpr size_t kFallbackWords = 2;

struct Keyword {
  std::string_view word;
  std::string_view query_start;
};

// Tried in this order, not by place in the request: "who is at Acme in Berlin" gives "Berlin". The
// "at " is put back because a search with markers reads it as an organization.
constexpr Keyword kKeywords[] = {{" in ", ""}, {" at ", "at "}, {" from ", ""}};

}  // namespace

std::string without_command_lines(std::string_view response) {
  std::vector<std::string> kept;
  for (const std::string_view line : text::split_lines(response)) {
    if (!text::trim(line).starts_with('/')) kept.emplace_back(line);
  }
  return std::string(text::trim(text::join(kept, "\n")));
}

ai::AiChatResult read_alternative(const ai::AiChatResult& reply) {
  std::vector<std::string> kept;
  std::optional<std::string> set_aside;
  for (const std::string_view untrimmed : text::split_lines(reply.response)) {
    const std::string_view line = text::trim(untrimmed);
    // Only the first command line is taken out; later ones stay in the text.
    if (!set_aside && line.starts_with('/')) {
      set_aside = line;
    } else if (!line.empty()) {
      kept.emplace_back(line);
    }
  }
  return {text::join(kept, "\n"), reply.suggested_command ? reply.suggested_command : set_aside};
}

std::optional<std::string> fallback_query(std::string_view request) {
  // ASCII lowering keeps every byte in its place, so a position found here also fits the original
  // request.
  const std::string lower = text::to_ascii_lower(request);
  for (const Keyword& keyword : kKeywords) {
    const size_t position = lower.find(keyword.word);
    if (position == std::string::npos) continue;
    auto words = text::split_words(request.substr(position + keyword.word.size()));
    if (words.empty()) return std::nullopt;
    // "people at Blue Door Cafe" becomes "at Blue Door".
    if (words.size() > kFallbackWords) words.resize(kFallbackWords);
    return std::string(keyword.query_start) + text::join(words, " ");
  }
  return std::nullopt;
}

}  // namespace kinfolio::cli::chat
