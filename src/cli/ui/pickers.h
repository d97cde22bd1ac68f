#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "cli/ui/prompts.h"
#include "db/database.h"

namespace kinfolio::cli::ui {

/// The best name that a person has: the display name, else one made of the name parts.
std::string get_display_name(const Person& person);
/// The display name as stored, or "(unnamed)" when there is none.
std::string stored_name(const Person& person);

/// Lets the user choose among several persons; a single one is chosen without asking.
Result<std::optional<Person>> select_contact(Database& db, const std::vector<Person>& persons);
/// By UUID, or by words to search for. Absent without a match, or when the picker is cancelled.
Result<std::optional<Person>> find_person_by_identifier(Database& db, std::string_view identifier);

/// Lets the user choose one of `tags`, and gives its name.
Result<std::optional<std::string>> select_tag(Database& db, std::string_view message,
                                              const std::vector<Tag>& tags, CtrlC ctrl_c);

}  // namespace kinfolio::cli::ui
