#include "cli/ui/line_input.h"

#include <utility>

#include "base/text.h"

namespace kinfolio::cli::ui {
namespace {

std::string take_last(std::string& text) {
  std::string last(text::last_chars(text, 1));
  text.resize(text.size() - last.size());
  return last;
}

std::string take_first(std::string& text) {
  std::string first(text::first_chars(text, 1));
  text.erase(0, first.size());
  return first;
}

}  // namespace

bool LineInput::edit(const platform::Key& key) {
  using platform::KeyCode;
  const std::pair sizes(before_.size(), after_.size());
  switch (key.code) {
    case KeyCode::Character: before_ += text::encode(key.character); break;
    case KeyCode::Backspace: take_last(before_); break;
    case KeyCode::Delete: take_first(after_); break;
    case KeyCode::Left: after_.insert(0, take_last(before_)); break;
    case KeyCode::Right: before_ += take_first(after_); break;
    case KeyCode::Home: after_.insert(0, std::exchange(before_, "")); break;
    case KeyCode::End: before_ += std::exchange(after_, ""); break;
    default: break;
  }
  return sizes != std::pair(before_.size(), after_.size());
}

}  // namespace kinfolio::cli::ui
