/*
 * Settles a queued message in a fixed order: read it, claim it by changing its status, deliver it
 * if it was approved, then notify the webhook. The claim decides between rival callers, and the
 * loser gets a Refused that names the status it found.
 */
#include "cli/gateway/decision.h"

#include "cli/gateway/execute.h"
#include "cli/gateway/webhook.h"

namespace kinfolio::cli::gateway {
namespace {

using types::QueueStatus;

// A failed delivery is an outcome, not an error: it is marked failed and returned as Settled.
// Trouble in storing the outcome is kept apart in not_recorded, so it cannot hide that the message
// went out.
Settled deliver(Database& db, const QueueEntry& entry) {
  const Result<void> sent = execute::execute_send(db, entry);
  const Result<bool> recorded =
      sent ? db.mark_queue_sent(entry.id) : db.mark_queue_failed(entry.id, sent.error().message);

  Settled settled{.action = {.action_id = entry.id, .status = QueueStatus::Sent}};
  if (sent) {
    settled.action.sent_at = Timestamp::now();
  } else {
    settled.action.status = QueueStatus::Failed;
    settled.action.error_message = sent.error().message;
  }
  if (!recorded) settled.not_recorded = recorded.error();
  return settled;
}

Refused not_found() {
  return {.reason = Refused::Reason::NotFound, .message = "Message not found"};
}

/// The status is read anew, for another decider may have set it only just now.
Result<Refused> explain_lost_claim(Database& db, std::string_view id, Decision decision) {
  const std::optional<QueueEntry> entry = TRY(db.get_queue_entry(id));
  if (!entry) return not_found();
  // Approving an entry that was denied meanwhile gives "Cannot approve: status is denied".
  return Refused{
      .reason = Refused::Reason::AlreadyDecided,
      .message = fmt::format("Cannot {}: status is {}", name_of(decision), entry->status)};
}

}  // namespace

Result<DecisionOutcome> decide(Database& db, std::string_view id, Decision decision) {
  const std::optional<QueueEntry> entry = TRY(db.get_queue_entry(id));
  if (!entry) return not_found();

  // Claim the entry first: two deciders may race, and only one of them may act.
  const bool approves = decision == Decision::Approve;
  const QueueStatus status = approves ? QueueStatus::Approved : QueueStatus::Denied;
  const bool claimed = TRY(db.claim_queue_entry(id, name_of(status)));
  if (!claimed) return TRY(explain_lost_claim(db, id, decision));

  // A denial is complete once claimed, since the claim has already stored its status.
  const Settled settled = approves ? deliver(db, *entry)
                                   : Settled{.action = {.action_id = entry->id, .status = status}};
  webhook::notify_status_change(db, *entry, settled.action);
  return settled;
}

}  // namespace kinfolio::cli::gateway
