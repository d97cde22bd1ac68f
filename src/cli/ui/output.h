#pragma once

#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/result.h"
#include "platform/terminal.h"

namespace kinfolio::cli::ui {

// All that the program shows passes through here. A format is ours and is trusted; the texts put
// into it may come from anyone, so each is made harmless and kept on one line unless it is `Lines`.

enum class LineBreaks { Keep, Blank };

/// Replaces each control character with a mark, one for one, so that padding still holds.
std::string harmless(std::string_view text, LineBreaks line_breaks = LineBreaks::Blank);

/// An argument whose line breaks are kept.
struct Lines {
  std::string_view text;
};

namespace detail {

template <class T>
auto shown(const T& value) {
  if constexpr (std::is_same_v<T, Lines>) {
    return harmless(value.text, LineBreaks::Keep);
  } else if constexpr (std::is_convertible_v<T, std::string_view>) {
    return harmless(value);
  } else {
    static_assert(std::is_arithmetic_v<T>, "pass a text or a number");
    return value;
  }
}

}  // namespace detail

template <class... Args>
using Format = fmt::format_string<decltype(detail::shown(std::declval<const Args&>()))...>;

enum class Highlight { Off, On };
inline Highlight highlight_if(bool selected) { return selected ? Highlight::On : Highlight::Off; }

/// Output that is put together first and then written in one go.
class Page {
 public:
  template <class... Args>
  Page& add(Format<Args...> format, const Args&... args) {
    fmt::format_to(std::back_inserter(bytes_), format, detail::shown(args)...);
    return *this;
  }

  /// One line and its line break, in reverse video when highlighted.
  Page& add_row(std::string_view line, Highlight highlight);
  /// Terminal sequences that we made ourselves, unchanged.
  Page& add_trusted(std::string_view bytes);

  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

inline Result<void> print(const Page& page) { return platform::write_output(page.bytes()); }

template <class... Args>
Result<void> print(Format<Args...> format, const Args&... args) {
  return print(Page().add(format, args...));
}

/// To standard error, where a failure to write has nobody left to hear of it.
template <class... Args>
void eprint(Format<Args...> format, const Args&... args) {
  ignore_failure(platform::write_error_output(Page().add(format, args...).bytes()));
}

}  // namespace kinfolio::cli::ui
