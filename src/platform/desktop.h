#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/result.h"

namespace kinfolio::platform {

/// Shows an address in the user's browser, and does not wait for the browser to close.
Result<void> open_in_browser(const std::string& url);

struct FileDialog {
  std::string title;
  std::string filter_name;
  std::vector<std::string> extensions;
};

/// The path chosen in the system's file dialog; absent when cancelled or when there is no dialog.
std::optional<std::string> choose_file(const FileDialog& dialog);

}  // namespace kinfolio::platform
