#include "cli/messages/search.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>

#include "base/text.h"
#include "cli/messages/messages_db.h"

namespace kinfolio::cli::messages::macos {
namespace {

using HandleNames = std::unordered_map<int64_t, std::string>;

class WordFilter {
 public:
  explicit WordFilter(const std::vector<std::string>& words)
      : words_(words), are_ascii_(std::all_of(words.begin(), words.end(), text::is_ascii)) {}

  bool accepts(std::string_view message) const {
    const std::string lowered =
        needs_unicode(message) ? text::to_lower(message) : text::to_ascii_lower(message);
    return std::all_of(words_.begin(), words_.end(),
                       [&](const std::string& word) { return text::contains(lowered, word); });
  }

 private:
  /// Unicode lower-casing is slow, and turns only two other letters into ASCII ones: the dotted
  /// capital I and the Kelvin sign.
  bool needs_unicode(std::string_view message) const {
    return !are_ascii_ || text::contains(message, "\u0130") || text::contains(message, "\u212A");
  }

  const std::vector<std::string>& words_;
  bool are_ascii_;
};

struct Hit {
  int64_t stored_date;
  int64_t row;
  std::string text;
  const std::string* handle;
  bool is_from_me;
};

bool is_newer(const Hit& a, const Hit& b) {
  return std::tie(a.stored_date, a.row) > std::tie(b.stored_date, b.row);
}

void keep_newest(std::vector<Hit>& hits, size_t limit) {
  if (hits.size() <= limit) return;
  const auto end = hits.begin() + static_cast<std::ptrdiff_t>(limit);
  std::nth_element(hits.begin(), end, hits.end(), is_newer);
  hits.erase(end, hits.end());
}

Result<HandleNames> read_handles(db::Connection& connection) {
  db::Query query = connection.query("SELECT ROWID, id FROM handle");
  TRY(query.prepared());
  HandleNames handles;
  while (std::optional<db::Row> row = next_row(query)) {
    std::string name = row->text(1);
    if (!row->error()) handles.emplace(row->int64(0), std::move(name));
  }
  return handles;
}

/// SQL cannot see into the archived texts, so every message is read. Joining and ordering them all
/// would cost more than the reading does, so both are left for the hits.
db::Query select_messages(db::Connection& connection, std::optional<Date> since) {
  const std::string all =
      "SELECT text, attributedBody, date, is_from_me, handle_id, ROWID FROM message";
  if (!since) return connection.query(all);
  return connection.query(all + " WHERE date >= ?",
                          to_apple_timestamp(Timestamp::from_utc({.date = *since})));
}

std::vector<Hit> newest_hits(db::Query& query, const WordFilter& filter, const HandleNames& handles,
                             size_t limit) {
  std::vector<Hit> hits;
  while (std::optional<db::Row> row = next_row(query)) {
    const std::optional<std::string_view> content = read_message_text(*row);
    if (!content || !filter.accepts(*content)) continue;
    const auto handle = handles.find(row->int64(4));
    if (handle == handles.end()) continue;
    Hit hit{.stored_date = row->int64(2),
            .row = row->int64(5),
            .text = std::string(*content),
            .handle = &handle->second,
            .is_from_me = row->int32(3) != 0};
    if (!row->error()) hits.push_back(std::move(hit));
    if (hits.size() > 2 * limit) keep_newest(hits, limit);
  }
  keep_newest(hits, limit);
  std::sort(hits.begin(), hits.end(), is_newer);
  return hits;
}

Result<std::vector<LastMessage>> search_in(db::Connection& connection, const WordFilter& filter,
                                           std::optional<Date> since, size_t limit) {
  const HandleNames handles = TRY(read_handles(connection));
  db::Query query = select_messages(connection, since);
  TRY(query.prepared());
  std::vector<LastMessage> messages;
  for (Hit& hit : newest_hits(query, filter, handles, limit)) {
    messages.push_back({.text = std::move(hit.text),
                        .handle = *hit.handle,
                        .date = apple_timestamp_to_datetime(hit.stored_date),
                        .is_from_me = hit.is_from_me});
  }
  return messages;
}

}  // namespace

Result<std::vector<LastMessage>> search_messages(const std::vector<std::string>& words,
                                                 std::optional<Date> since, size_t limit) {
  const std::vector<LastMessage> none;
  std::optional<db::Connection> connection = TRY(open_messages_db());
  if (!connection) return none;
  Result<std::vector<LastMessage>> hits = search_in(*connection, WordFilter(words), since, limit);
  if (hits) return hits;
  return empty_or_failure(none, hits.error(), "Failed to query Messages database");
}

}  // namespace kinfolio::cli::messages::macos
