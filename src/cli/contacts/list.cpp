/*
 * Counts the contacts first, and then either prints a plain table or opens the browser on the
 * whole sorted list. The count also serves as the limit of an unpaged query and as the total in
 * the table's heading, so it has to come before both.
 */
#include "cli/contacts/list.h"

#include <algorithm>

#include "base/text.h"
#include "cli/contacts/browser.h"
#include "cli/contacts/table.h"

namespace kinfolio::cli::list {
namespace {

SortField sort_field(const ListArgs& args) {
  // An absent or unknown sort name falls back to sorting by name.
  const std::string name = text::to_lower(args.sort.value_or(""));
  if (name == "created") return SortField::Created;
  return name == "updated" ? SortField::Updated : SortField::Name;
}

SortOrder sort_order(const ListArgs& args) {
  return text::to_lower(args.order) == "desc" ? SortOrder::Descending : SortOrder::Ascending;
}

struct Range {
  uint32_t limit;
  uint32_t offset;
};

/// Pages count from 1, and page 0 is taken for the first.
Range range_to_print(const ListArgs& args, uint32_t total) {
  if (args.all || !args.paged) return {total, 0};
  const uint64_t pages_before = std::max(args.page, 1U) - 1;
  // With a limit of 20 and 45 contacts, page 3 starts at 40, and page 4 would start at 60 but is
  // capped to 45, which leaves it empty. The product is taken in 64 bits so that a huge page
  // number cannot wrap around to an early page.
  return {args.limit, static_cast<uint32_t>(std::min<uint64_t>(pages_before * args.limit, total))};
}

Result<void> print_table(Database& db, const ListArgs& args, uint32_t total) {
  const Range range = range_to_print(args, total);
  const std::vector<ContactListRow> rows =
      TRY(db.list_contact_rows(range.limit, range.offset, sort_field(args), sort_order(args)));
  const size_t columns = ui::term_size().columns;
  ui::Page page;
  page.add("Contacts ({} total)\n\n", total);
  print_table_header(page, columns);
  for (const ContactListRow& row : rows) print_contact_row(page, row, columns, ui::Highlight::Off);
  return ui::print(page);
}

}  // namespace

Result<ui::Exit> run_list(Database& db, const ListArgs& args) {
  const uint32_t total = TRY(db.count_persons());
  const bool wants_table = args.all || args.paged || !platform::output_is_terminal();
  if (total == 0) {
    TRY(ui::print("No contacts.\n"));
  } else if (wants_table && !args.review) {
    TRY(print_table(db, args, total));
  } else {
    const auto persons = TRY(db.list_persons_sorted(total, 0, sort_field(args), sort_order(args)));
    return run_browse(db, persons, args.review ? View::Card : View::Table);
  }
  return ui::Exit::Back;
}

}  // namespace kinfolio::cli::list
