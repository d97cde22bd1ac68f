#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace kinfolio::cli::email {

/// Opens the message in Mail, where the user has yet to send it.
Result<void> send_email_via_mail_app(std::string_view from, std::string_view to,
                                     std::string_view subject, std::string_view body);

/// The addresses of Mail's accounts; none when Mail cannot be asked.
std::vector<std::string> list_mail_accounts();

}  // namespace kinfolio::cli::email
