/*
 * Builds failures from an earlier error or an `errno` value.
 */
#include "base/result.h"

#include <system_error>

namespace kinfolio {

Failure fail_because(Error cause, std::string message) {
  // `exchange` puts the new message on top and hands back the old one, which goes ahead of the
  // deeper causes.
  cause.causes.insert(cause.causes.begin(), std::exchange(cause.message, std::move(message)));
  return fail(std::move(cause));
}

Error system_error(int code) { return {.message = std::generic_category().message(code)}; }

}  // namespace kinfolio
