#pragma once

#include <stdexcept>
#include <string>

#include "base/result.h"

namespace kinfolio::test {

/// The value of a result that must be a success; a failure ends the test.
template <class T>
T must(Result<T> result) {
  if (!result) throw std::runtime_error("unexpected failure: " + result.error().message);
  return detail::unwrap(result);
}

/// The message of a failure, or "(no error)".
template <class T>
std::string error_of(const Result<T>& result) {
  return result ? "(no error)" : result.error().message;
}

}  // namespace kinfolio::test
