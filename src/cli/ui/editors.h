#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace kinfolio::cli::ui {

enum class SearchField { AllFields, Name, City, State, Tag };

struct SearchRequest {
  std::string query;
  SearchField field = SearchField::AllFields;
};

/// A query line above a choice of field; absent when cancelled.
Result<std::optional<SearchRequest>> search_input_combined(std::string_view prompt);

/// An editor for several lines, left with Esc and the first letter of `action`. Absent when the
/// text was discarded or is empty.
Result<std::optional<std::string>> multiline_input_raw(std::string_view heading,
                                                       std::string_view action);

/// The same for an e-mail's body, to which the signature is appended.
Result<std::optional<std::string>> multiline_input_email(std::string_view signature);

}  // namespace kinfolio::cli::ui
