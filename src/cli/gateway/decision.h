#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "cli/gateway/types.h"
#include "db/database.h"

namespace kinfolio::cli::gateway {

enum class Decision { Approve, Deny };
constexpr auto names_of(Decision) { return std::array{"approve", "deny"}; }

/// The decision took effect: the entry was sent, failed or was denied.
struct Settled {
  types::ActionStatusResponse action;
  /// Why the outcome of a delivery could not be stored. The entry then stays approved.
  std::optional<Error> not_recorded;
};

/// Nothing was changed, sent or posted.
struct Refused {
  enum class Reason { NotFound, AlreadyDecided };
  Reason reason;
  std::string message;
};

using DecisionOutcome = std::variant<Settled, Refused>;

/// Approves and delivers a waiting entry, or denies it, and tells its agent. This is the only way
/// out of the queue. After an error nothing has been sent.
Result<DecisionOutcome> decide(Database& db, std::string_view id, Decision decision);

}  // namespace kinfolio::cli::gateway
