/*
 * Turns a line of chat into a ChatCommand by looking its first word up in a table of spellings.
 * Lines with a slash and lines without use different tables, and a line found in neither becomes
 * Text. Adding a spelling means extending a table; a new command that takes an argument also needs
 * a case in parse.
 */
#include "cli/chat/command.h"

#include <algorithm>
#include <span>

#include "base/text.h"
#include "cli/ai/executor.h"

namespace kinfolio::cli::chat {
namespace {

using Kind = ChatCommand::Kind;

struct Spelling {
  Kind kind;
  /// Separated by blanks.
  std::string_view words;
};

// Compared with the whole line, so "help" shows the help but "help me find Bob" stays Text.
constexpr Spelling kBareWords[] = {{Kind::Help, "? help"}, {Kind::Quit, "q quit exit bye"}};

constexpr Spelling kSlashWords[] = {
    {Kind::Help, "? h help"},    {Kind::Search, "s search find"},
    {Kind::Browse, "b browse"},  {Kind::List, "l ls list"},
    {Kind::Add, "a add new"},    {Kind::Import, "i import"},
    {Kind::Sync, "sync"},        {Kind::Messages, "m msg messages"},
    {Kind::Recent, "r recent"},  {Kind::Bridge, "bridge"},
    {Kind::Setup, "setup"},      {Kind::Learn, "learn"},
    {Kind::Teach, "teach"},      {Kind::Clear, "cls clear"},
    {Kind::Quit, "q quit exit"},
};

Kind look_up(std::span<const Spelling> spellings, std::string_view word) {
  const std::string lower = text::to_lower(word);
  for (const Spelling& spelling : spellings) {
    for (const std::string_view known : text::split(spelling.words, ' ')) {
      if (known == lower) return spelling.kind;
    }
  }
  return Kind::Text;
}

}  // namespace

ChatCommand ChatCommand::parse(std::string_view line) {
  line = text::trim(line);
  if (line.empty()) return {Kind::Empty};
  // Without a blank, find gives npos, which substr would reject with an exception; the line's size
  // gives an empty argument instead. For "/r 7" blank is 2, the word is "r" and the argument "7".
  const size_t blank = std::min(line.find(' '), line.size());
  const std::string_view argument = text::trim(line.substr(blank));
  const Kind found = line.starts_with('/') ? look_up(kSlashWords, line.substr(1, blank - 1))
                                           : look_up(kBareWords, line);
  switch (found) {
    case Kind::Text: return {found, std::string(line)};
    case Kind::Search:
    case Kind::Messages:
    case Kind::Teach: return {found, std::string(argument)};
    // A missing or unreadable number falls back to the default, so "/recent" and "/recent abc" do
    // the same.
    case Kind::Recent:
      return {.kind = found,
              .days = text::parse_integer<uint32_t>(argument).value_or(ai::kDefaultRecentDays)};
    // Arguments are dropped here: "/list all" is the same as "/list".
    default: return {found};
  }
}

}  // namespace kinfolio::cli::chat
