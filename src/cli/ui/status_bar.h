#pragma once

#include <string>
#include <string_view>

#include "platform/terminal.h"

namespace kinfolio::cli::ui {

/// The key legend of a view, such as "3/12 [e]dit | [q]". It shows at most eight entries.
class StatusBar {
 public:
  StatusBar() = default;
  /// With the position "current/total" in front.
  StatusBar(size_t current, size_t total);

  StatusBar& add(std::string_view key, std::string_view label = "");
  StatusBar& separator() { return add("|"); }

  /// One line, or two when it is too wide; so print it as `Lines`.
  std::string render(size_t columns = platform::terminal_size().columns) const;

 private:
  std::string position_;
  std::string entries_;
  size_t count_ = 0;
};

}  // namespace kinfolio::cli::ui
