#pragma once

#include <string>
#include <string_view>

#include "db/database.h"

/// What the queries that give persons have in common. They call the table `p`.
namespace kinfolio::db {

/// "SELECT <the columns that `row_to_person` reads> ", then `rest`.
std::string select_persons(std::string_view rest);
Person row_to_person(Row& row);

/// The terms of an ORDER BY. Persons that tie stay in the order in which they were added.
std::string person_order(SortField field = SortField::Name, SortOrder order = SortOrder::Ascending);

}  // namespace kinfolio::db
