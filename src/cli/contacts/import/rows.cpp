/*
 * Turns CSV text into rows. The first record becomes a layout that maps each position to a member
 * of ImportRow, and each later record is read through that layout. Failures are stored per record,
 * so one bad record leaves the others usable, while a bad header makes every record below it fail
 * with the same error.
 */
#include "cli/contacts/import/rows.h"

#include <algorithm>
#include <array>

#include "base/text.h"
#include "cli/contacts/import/csv.h"

namespace kinfolio::cli::import {
namespace {

using Fields = std::vector<std::string>;
using Member = std::optional<std::string> ImportRow::*;
/// Where each field of a record goes; null for a column that is not ours.
using Layout = std::vector<Member>;

struct Column {
  std::string_view name;
  Member member;
  bool is_required = false;
};

constexpr std::array<Column, 10> kColumns = {{
    {.name = "company_name", .member = &ImportRow::company_name, .is_required = true},
    {"street", &ImportRow::street},
    {"city", &ImportRow::city},
    {"state", &ImportRow::state},
    {"zip_code", &ImportRow::zip_code},
    {"phone", &ImportRow::phone},
    {"email", &ImportRow::email},
    {"website", &ImportRow::website},
    {"industry", &ImportRow::industry},
    {"external_id", &ImportRow::external_id},
}};

Result<void> require_utf8(const Fields& fields) {
  const auto bad = std::find_if_not(fields.begin(), fields.end(), text::is_valid_utf8);
  if (bad == fields.end()) return {};
  // The number in the message counts from 1.
  return fail("field {} is not valid UTF-8", bad - fields.begin() + 1);
}

Result<Layout> read_layout(const CsvRecord& header) {
  if (!header) return fail("the header row is unreadable: {}", header.error().message);
  // Positions whose header name is not in kColumns stay null, and read_row() drops their fields.
  Layout layout(header->size(), nullptr);
  for (const Column& column : kColumns) {
    // Names are compared exactly, so "City" is not taken for "city". Only the known columns are
    // checked for repeats.
    const auto count = std::count(header->begin(), header->end(), column.name);
    if (count > 1) return fail("the column {} is given twice", column.name);
    if (count == 0 && column.is_required) return fail("the column {} is missing", column.name);
    for (size_t i = 0; i < layout.size(); ++i) {
      if ((*header)[i] == column.name) layout[i] = column.member;
    }
  }
  return layout;
}

Result<ImportRow> read_row(const Result<Layout>& layout, CsvRecord record) {
  if (!layout) return fail(layout.error());
  Fields fields = TRY(std::move(record));
  // The loop below indexes the layout by field position, so both sizes must agree before it runs.
  if (fields.size() != layout->size()) {
    return fail("found {} field{}, but the header row has {}", fields.size(),
                text::plural(fields.size()), layout->size());
  }
  TRY(require_utf8(fields));
  ImportRow row;
  for (size_t i = 0; i < fields.size(); ++i) {
    const Member member = (*layout)[i];
    // A blank company_name stays absent too and is no error here; only the column itself is
    // required.
    if (member != nullptr && !text::is_blank(fields[i])) row.*member = std::move(fields[i]);
  }
  return row;
}

}  // namespace

std::vector<Record> read_records(std::string_view content) {
  std::vector<Record> records;
  std::optional<Result<Layout>> layout;
  Result<void> header_text;
  size_t line = 1;
  read_csv(content, [&](CsvRecord record) {
    if (layout) {
      records.push_back({++line, read_row(*layout, std::move(record))});
    } else {
      layout = read_layout(record);
      // Kept apart from the layout because it tells only whether the header is readable text. A
      // missing or doubled column is reported through the rows instead.
      header_text = record ? require_utf8(*record) : fail(record.error());
    }
  });
  // A binary file, or a header whose quote runs to the end, must not pass for an empty table.
  if (records.empty() && !header_text) records.push_back({1, fail(header_text.error())});
  return records;
}

}  // namespace kinfolio::cli::import
