#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "cli/bridge/types.h"

namespace kinfolio::cli::bridge {

/// What happened while the bridge ran, up to the first kill request, to be listed when it stops.
class EventLog {
 public:
  /// Errors beyond these are only counted: any peer can cause one, without the secret.
  static constexpr size_t kMaxErrors = 1000;

  void add_outbound(const OutboundMessage& message);
  void add_kill(const KillRequest& kill);
  void add_error(std::string_view message);

  /// Oldest first; errors go to standard error.
  Result<void> print() const;

 private:
  enum class Kind { Notice, Error };
  struct Event {
    Kind kind;
    std::string line;
  };

  std::vector<Event> events_;
  size_t error_count_ = 0;
  bool is_closed_ = false;
};

}  // namespace kinfolio::cli::bridge
