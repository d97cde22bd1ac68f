/*
 * Collects formatted lines while the bridge runs and prints them in order of arrival. A kill
 * request closes the log for good, and a cap limits how many errors it stores.
 */
#include "cli/bridge/events.h"

#include "base/enum_names.h"
#include "cli/ui/output.h"

namespace kinfolio::cli::bridge {

void EventLog::add_outbound(const OutboundMessage& message) {
  if (is_closed_) return;
  events_.push_back(
      {Kind::Notice, fmt::format("Received outbound message: {} -> {} via {}", message.id,
                                 message.recipient, name_of(message.channel))});
}

void EventLog::add_kill(const KillRequest& kill) {
  if (is_closed_) return;
  events_.push_back({Kind::Notice, "Kill request received: " + kill.reason.value_or("no reason")});
  // Set after the push, so that the kill request itself is the last event listed.
  is_closed_ = true;
}

void EventLog::add_error(std::string_view message) {
  // A closed log returns before the increment, so later errors are not even counted. The 1000th
  // error is stored; the 1001st only raises the count.
  if (is_closed_ || ++error_count_ > kMaxErrors) return;
  events_.push_back({Kind::Error, std::string(message)});
}

Result<void> EventLog::print() const {
  for (const Event& event : events_) {
    if (event.kind == Kind::Error) {
      ui::eprint("Bridge error: {}\n", event.line);
    } else {
      TRY(ui::print("{}\n", event.line));
    }
  }
  // After 1003 errors, 1000 were stored and this line reports 3 more.
  if (error_count_ > kMaxErrors) {
    ui::eprint("Bridge error: {} more not listed\n", error_count_ - kMaxErrors);
  }
  return {};
}

}  // namespace kinfolio::cli::bridge
