#pragma once

#include <string>
#include <string_view>

#include "base/time.h"

/// Forms of text that the gateway's output shares. Its times are all in UTC.
namespace kinfolio::cli::gateway {

std::string utc_date(Timestamp time);
std::string utc_to_the_minute(Timestamp time);
std::string utc_to_the_second(Timestamp time);

std::string rule(size_t width);
/// A line of text, underlined.
std::string title(std::string_view words);

/// `whole` when it has at most `limit` bytes, else its start and "...", cut between characters.
std::string shorten(std::string_view whole, size_t limit);

}  // namespace kinfolio::cli::gateway
