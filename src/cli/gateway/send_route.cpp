/*
 * Takes an agent's send request through a fixed series of checks and, if it passes them, stores it
 * as a queue entry. The order is rate limits, form of the request, recipient, then content; the
 * first check that objects decides the answer. Refusals travel as ordinary responses, while a
 * failing store travels as an error in the Result. Nothing is written before the last check has
 * passed, so a refused request leaves no entry behind.
 */
#include "cli/gateway/send_route.h"

#include "base/json_record.h"
#include "base/text.h"
#include "cli/gateway/answers.h"
#include "cli/gateway/recipient.h"

namespace kinfolio::cli::gateway::server {
namespace {

using filter::Verdict;
using net::Response;
using net::Status;
using types::GatewayChannel;
using types::QueueStatus;
using types::SendRequest;

/// The answer of a check that refuses the request; absent when it may go on.
using Objection = std::optional<Response>;

// The limit is a pointer to a member of ApiKey, so that one loop can read a different field of the
// key for each window.
struct RateWindow {
  const char* name;
  int64_t seconds;
  int32_t ApiKey::*limit;
};

constexpr std::array kRateWindows{
    RateWindow{"hourly", kSecondsPerHour, &ApiKey::rate_limit_per_hour},
    RateWindow{"daily", kSecondsPerDay, &ApiKey::rate_limit_per_day},
};

// The window slides: it reaches back from `now` and does not start with the clock hour or day.
// With a limit of 10, a count of 9 passes and a count of 10 is refused; a limit of 0 refuses every
// request. The hourly window comes first and is the one reported when both are used up.
Result<Objection> check_rate_limits(Database& db, const ApiKey& key, Timestamp now) {
  for (const RateWindow& window : kRateWindows) {
    const int64_t count = TRY(db.count_queue_since(key.id, now.plus_seconds(-window.seconds)));
    if (count < key.*window.limit) continue;
    return detailed_refusal(Status::TooManyRequests,
                            types::RateLimitErrorResponse{.retry_after_seconds = window.seconds,
                                                          .limit_type = window.name,
                                                          .current_count = count,
                                                          .limit = key.*window.limit});
  }
  return std::nullopt;
}

Result<SendRequest> read_send_request(std::string_view request_body) {
  Result<SendRequest> request = json::parse_as<SendRequest>(request_body);
  if (!request) return fail("Invalid request: {}", request.error().message);
  if (text::is_blank(request->body)) return fail("Message body cannot be empty");
  if (text::is_blank(request->recipient_address)) return fail("Recipient address is required");
  // The subject of an email may be empty, but it must be given.
  if (request->channel == GatewayChannel::Email && !request->subject) {
    return fail("Email requires a subject");
  }
  // Needed before the allowlist check: a "*@" pattern compares only the end of the text, so a list
  // of addresses whose last one is allowed would match as a whole.
  if (!is_single_recipient(request->recipient_address)) {
    return fail("Recipient must be a single address");
  }
  return request;
}

Result<Objection> check_recipient(Database& db, const ApiKey& key, const std::string& recipient) {
  const std::vector<AllowlistEntry> allowlist = TRY(db.list_allowlist_entries(key.id));
  std::vector<std::string> patterns;
  for (const AllowlistEntry& entry : allowlist) patterns.push_back(entry.recipient_pattern);
  // A key without allowlist entries is not restricted to certain recipients. The consent check
  // below still applies to it.
  if (!patterns.empty() && !recipient_matches_allowlist(recipient, patterns)) {
    return detailed_refusal(Status::Forbidden, types::AllowlistErrorResponse{patterns});
  }
  if (TRY(refuses_ai_contact(db, recipient))) {
    return detailed_refusal(Status::Forbidden, types::ConsentDeniedErrorResponse{recipient});
  }
  return std::nullopt;
}

QueueEntry to_queue_entry(const SendRequest& request, const ApiKey& key) {
  QueueEntry entry{.id = Uuid::random().to_string(),
                   .api_key_id = key.id,
                   .channel = std::string(name_of(request.channel)),
                   .recipient_address = request.recipient_address,
                   .recipient_name = request.recipient_name,
                   .subject = request.subject,
                   .body = request.body,
                   .priority = std::string(name_of(request.priority))};
  // Stored as JSON text, which types::read_agent_context parses again for the views and the queue
  // list.
  if (request.context) entry.agent_context = json::write(*request.context, json::KeyOrder::Sorted);
  return entry;
}

/// In one step, so that a flagged message is never seen, or left, as merely pending.
Result<void> enqueue(Database& db, const QueueEntry& entry, QueueStatus status) {
  db::Transaction transaction = TRY(db.begin());
  TRY(db.insert_queue_entry(entry));
  // The new entry carries no status of its own, so any status but pending needs this second write.
  // If a step fails, TRY returns before the commit.
  if (status != QueueStatus::Pending) TRY(db.update_queue_status(entry.id, name_of(status)));
  TRY(db.touch_api_key(entry.api_key_id));
  return transaction.commit();
}

}  // namespace

Result<Response> submit_message(Database& db, const ApiKey& key,
                                const filter::ContentFilterMatcher& filters,
                                std::string_view request_body) {
  // Comes before parsing, so an agent over its limit gets that answer even for a malformed body.
  if (const Objection objection = TRY(check_rate_limits(db, key, Timestamp::now()))) {
    return *objection;
  }
  const Result<SendRequest> request = read_send_request(request_body);
  if (!request) return refusal(Status::BadRequest, request.error().message);
  if (const Objection objection = TRY(check_recipient(db, key, request->recipient_address))) {
    return *objection;
  }

  const filter::FilterResult screened = request->channel == GatewayChannel::Email
                                            ? filters.check_email(request->subject, request->body)
                                            : filters.check(request->body);
  // Only a blocked message is turned away here. A flagged one is queued like the rest, and its
  // status tells both the agent and the approval screen.
  if (screened.verdict == Verdict::Blocked) {
    return detailed_refusal(Status::BadRequest, types::ContentBlockedErrorResponse{
                                                    screened.name, screened.description});
  }

  const QueueStatus status =
      screened.verdict == Verdict::Flagged ? QueueStatus::Flagged : QueueStatus::Pending;
  const QueueEntry entry = to_queue_entry(*request, key);
  TRY(enqueue(db, entry, status));
  return success(types::SendResponse{.action_id = entry.id, .status = status});
}

}  // namespace kinfolio::cli::gateway::server
