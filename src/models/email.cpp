/*
 * Turns text into an e-mail type, lower-casing it before the lookup: "WORK" gives Work.
 */
#include "models/email.h"

#include "base/text.h"

namespace kinfolio {

EmailType parse_email_type(std::string_view text) {
  return from_name<EmailType>(text::to_lower(text)).value_or(EmailType::Personal);
}

}  // namespace kinfolio
