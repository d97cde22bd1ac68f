/*
 * Carries a message search from the typed text to the pager: it splits the query into words, reads
 * the optional first day, searches, groups the hits by handle and shows them. Bad or empty input
 * and an empty result end the run early.
 */
#include "cli/messages/command.h"

#include "base/text.h"
#include "cli/messages/groups.h"
#include "cli/messages/pager.h"
#include "cli/messages/search.h"
#include "cli/ui/output.h"

namespace kinfolio::cli::messages::macos {

Result<void> run_messages(Database& db, std::string_view query,
                          const std::optional<std::string>& since) {
  // Lower case is required further on: the pager's snippets look for these words in lowered text.
  const std::vector<std::string> words = text::split_words(text::to_lower(query));
  if (words.empty()) {
    return ui::print("Usage: kinfolio messages \"search terms\" [--since YYYY-MM-DD]\n");
  }
  const std::optional<Date> first_day = since ? Date::parse(*since) : std::nullopt;
  // An absent date is fine; only one that was given and could not be parsed is an error.
  if (since && !first_day) return fail("Invalid --since date: {}. Use YYYY-MM-DD.", *since);

  std::vector<LastMessage> hits = TRY(search_messages(words, first_day));
  // This return also keeps a rule of the pager, which reads the first group and so needs at least
  // one.
  if (hits.empty()) return ui::print("No messages found matching \"{}\".\n", query);
  const std::vector<MessageGroup> groups = TRY(group_by_handle(db, std::move(hits)));
  return run_pager(groups, words);
}

}  // namespace kinfolio::cli::messages::macos
