#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "cli/email/google_auth.h"

namespace kinfolio::cli::email {

/// How the writing of a message ended. A failed send is no error: the user reads why and goes on.
struct ComposeOutcome {
  enum class Kind { Done, Cancelled, Failed };

  Kind kind;
  std::string failure;

  static ComposeOutcome done() { return {Kind::Done}; }
  static ComposeOutcome cancelled() { return {Kind::Cancelled}; }
  static ComposeOutcome failed(std::string why) { return {Kind::Failed, std::move(why)}; }
};

inline constexpr std::chrono::milliseconds kSentPause{800};

/// The outcome of a delivery. A success is told by `report`, a text of ours, which stays up for
/// `pause`.
Result<ComposeOutcome> finish_delivery(const Result<void>& delivery, std::string_view report,
                                       std::chrono::milliseconds pause = kSentPause);

/// Asks for a subject and a body. With a Google sign-in it sends them, else it opens them in Mail.
Result<ComposeOutcome> compose_and_send_email(Database& db, std::string_view address,
                                              std::string_view name,
                                              const google_auth::GoogleEndpoints& endpoints = {});

Result<void> show_email_error(std::string_view message);

}  // namespace kinfolio::cli::email
