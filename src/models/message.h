#pragma once

#include <cstdint>
#include <string>

#include "base/time.h"

namespace kinfolio {

enum class MessageService : uint8_t { IMessage, Sms, Unknown };

/// One message of the Messages database.
struct LastMessage {
  std::string text;
  /// The other party's phone number or e-mail address, as Messages spells it.
  std::string handle;
  Timestamp date;
  bool is_from_me = false;
};

/// Someone with whom messages were exchanged lately.
struct RecentHandle {
  std::string handle;
  Timestamp last_date;
  MessageService service = MessageService::Unknown;
};

}  // namespace kinfolio
