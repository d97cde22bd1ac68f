#pragma once

#include <fmt/format.h>

#include <string>
#include <tl/expected.hpp>
#include <type_traits>
#include <utility>
#include <vector>

namespace kinfolio {

/// A failure as the user reads it: what went wrong, then what caused it, outermost first.
struct Error {
  std::string message;
  std::vector<std::string> causes;
};

/// A value, or the reason why there is none.
template <class T>
class [[nodiscard]] Result : public tl::expected<T, Error> {
 public:
  using tl::expected<T, Error>::expected;
};

/// Converts to a `Result` of any type.
using Failure = tl::unexpected<Error>;

inline Failure fail(Error error) { return Failure(std::move(error)); }

template <class... Args>
Failure fail(fmt::format_string<Args...> format, Args&&... args) {
  return fail(Error{.message = fmt::format(format, std::forward<Args>(args)...)});
}

/// A failure with `message` on top and `cause` beneath it.
Failure fail_because(Error cause, std::string message);

/// The system's own words for an `errno` value.
Error system_error(int code);

/// Passes a success through, and puts `message` on top of a failure.
template <class T>
Result<T> with_context(Result<T> result, std::string_view message) {
  if (result) return result;
  return fail_because(std::move(result.error()), std::string(message));
}

/// Says that a failure is dropped on purpose.
template <class T>
void ignore_failure(const Result<T>& /*result*/) {}

namespace detail {

template <class T>
T unwrap(Result<T>& result) {
  if constexpr (!std::is_void_v<T>) return std::move(*result);
}

}  // namespace detail
}  // namespace kinfolio

/// Gives the value of a `Result`, or returns its error from the enclosing function.
/// Keep it out of brace initializers: GCC leaks the members built before an early return.
#define TRY(...) KINFOLIO_TRY(KINFOLIO_JOIN(tried_, __COUNTER__), __VA_ARGS__)

#define KINFOLIO_TRY(result, ...)                                    \
  ({                                                                 \
    auto result = (__VA_ARGS__);                                     \
    if (!result) return ::kinfolio::fail(std::move(result.error())); \
    ::kinfolio::detail::unwrap(result);                              \
  })
#define KINFOLIO_JOIN(a, b) KINFOLIO_JOIN_EXPANDED(a, b)
#define KINFOLIO_JOIN_EXPANDED(a, b) a##b
