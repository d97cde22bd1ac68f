#pragma once

#include <cstddef>

#include "cli/ui/output.h"
#include "models/contact_list_row.h"

/// The contact table, with one line for each person, laid out for a terminal of `columns`.
namespace kinfolio::cli::list {

void print_table_header(ui::Page& page, size_t columns);
void print_contact_row(ui::Page& page, const ContactListRow& row, size_t columns,
                       ui::Highlight highlight);

}  // namespace kinfolio::cli::list
