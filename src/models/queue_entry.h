/*
 * Describes a message queued by an agent and, for the history, the same message beside the agent's
 * name.
 */
#pragma once

#include <optional>
#include <string>

#include "base/time.h"

namespace kinfolio {

/// A message that an agent asked to have sent.
struct QueueEntry {
  std::string id;
  std::string api_key_id;
  std::string channel;
  std::string recipient_address;
  std::optional<std::string> recipient_name;
  std::optional<std::string> subject;
  std::string body;
  // Priority and status are free text here; this type does not restrict their values.
  std::string priority;
  std::string status;
  std::optional<std::string> agent_context;
  Timestamp created_at;
  std::optional<Timestamp> reviewed_at;
  std::optional<Timestamp> sent_at;
  std::optional<std::string> error_message;

  bool operator==(const QueueEntry&) const = default;
};

// Wraps the entry rather than extending it, since the entry itself refers to its key only by
// `api_key_id`.
struct HistoryEntry {
  QueueEntry entry;
  std::string agent_name;

  bool operator==(const HistoryEntry&) const = default;
};

}  // namespace kinfolio
