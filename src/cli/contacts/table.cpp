/*
 * Lays out the header and the rows of the contact table, with two columns on a narrow terminal and
 * three on a wide one. Both functions pick the layout from `columns` by the same test, so they
 * must be given the same value for the header to line up with the rows.
 */
#include "cli/contacts/table.h"

#include "base/text.h"
#include "cli/ui/screen.h"

namespace kinfolio::cli::list {
namespace {

/// From this width on there is room for the location.
constexpr size_t kWideTerminal = 80;
constexpr size_t kNameWidth = 30;
constexpr size_t kContactWidth = 28;
constexpr size_t kLocationWidth = 20;
constexpr size_t kNarrowNameWidth = 25;
// The header writes this gap as two literal spaces, so a change here has to be made there too.
constexpr size_t kGap = 2;

/// Appends `value` cut to `width` characters, and tells how many of them are left unused.
size_t append_cut(std::string& line, std::string_view value, size_t width) {
  const size_t length = text::char_count(value);
  if (length > width) {
    line += ui::truncate(value, width);
    return 0;
  }
  line += value;
  return width - length;
}

// "Anna" in a width of 30 is followed by 26 spaces and the gap; a value that was cut is followed
// by the gap alone.
void append_column(std::string& line, std::string_view value, size_t width) {
  const size_t unused = append_cut(line, value, width);
  line.append(unused + kGap, ' ');
}

// The result points into `value` or `fallback`, so it must not outlive them.
std::string_view or_else(const std::optional<std::string>& value, std::string_view fallback) {
  return value ? std::string_view(*value) : fallback;
}

}  // namespace

void print_table_header(ui::Page& page, size_t columns) {
  if (columns < kWideTerminal) {
    page.add("{}  EMAIL/PHONE\n", text::pad_right("NAME", kNarrowNameWidth));
  } else {
    page.add("{}  {}  LOCATION\n", text::pad_right("NAME", kNameWidth),
             text::pad_right("EMAIL/PHONE", kContactWidth));
  }
}

void print_contact_row(ui::Page& page, const ContactListRow& row, size_t columns,
                       ui::Highlight highlight) {
  // The e-mail address comes first, and the phone number is shown only without one.
  const std::string_view contact = or_else(row.email, or_else(row.phone, ""));
  std::string line;
  line.reserve(kNameWidth + kGap + kContactWidth + kGap + kLocationWidth);
  if (columns < kWideTerminal) {
    constexpr size_t kTaken = kNarrowNameWidth + kGap;
    append_column(line, row.name, kNarrowNameWidth);
    // At 60 columns, 33 characters are left for the contact. At 27 or fewer nothing is left, and
    // the test keeps the unsigned subtraction from wrapping.
    append_cut(line, contact, columns > kTaken ? columns - kTaken : 0);
  } else {
    append_column(line, row.name, kNameWidth);
    append_column(line, contact, kContactWidth);
    append_cut(line, or_else(row.location, ""), kLocationWidth);
  }
  page.add_row(line, highlight);
}

}  // namespace kinfolio::cli::list
