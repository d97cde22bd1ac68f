#pragma once

#include "base/result.h"

namespace kinfolio::cli::ui {

enum class HelpPage { ContactCard, List };

/// Shows the keys of a view until any key is pressed.
Result<void> show_help(HelpPage view);

}  // namespace kinfolio::cli::ui
