/*
 * Imports organizations from a CSV file, or counts what an import would create. The file is read
 * into records first; `Importer` then takes them one by one, skips those that match a known
 * organization, and writes the others in batches. A bad record is reported with its line and does
 * not stop the rest. Rows count as created once their batch is committed, or at once in a dry run.
 */
#include "cli/contacts/import/import.h"

#include <filesystem>

#include "base/text.h"
#include "cli/contacts/import/company.h"
#include "cli/contacts/import/organization_index.h"
#include "cli/contacts/import/rows.h"
#include "cli/ui/output.h"
#include "db/batch.h"
#include "platform/files.h"

namespace kinfolio::cli::import {
namespace {

constexpr size_t kRecordsPerProgressLine = 100;

struct Counts {
  size_t created = 0;
  size_t phones = 0;
  size_t emails = 0;
  size_t websites = 0;
  size_t duplicates = 0;
  size_t errors = 0;

  void add_created(const ImportRow& row) {
    ++created;
    if (row.phone) ++phones;
    if (row.email) ++emails;
    if (row.website) ++websites;
  }
};

class Importer {
 public:
  Importer(Database& db, Mode mode) : db_(db), mode_(mode), batch_(db) {}

  Counts run(const std::vector<Record>& records);

 private:
  Result<void> take(const Record& record);
  Result<void> load_index();
  void commit();
  void report(const Record& record, const Error& error);

  Database& db_;
  Mode mode_;
  db::Batch batch_;
  // Absent until the first valid record needs it, and again after a failed commit.
  std::optional<OrganizationIndex> index_;
  // Points into the records given to `run`, which must not move or go away before the last commit
  // clears this list.
  std::vector<const Record*> uncommitted_;
  Counts counts_;
};

Counts Importer::run(const std::vector<Record>& records) {
  for (size_t i = 0; i < records.size(); ++i) {
    // For 250 records this shows 1, 101, 201 and 250. The carriage return makes each overwrite the
    // one before.
    if (i % kRecordsPerProgressLine == 0 || i + 1 == records.size()) {
      ui::eprint("\r  {}/{}", i + 1, records.size());
    }
    if (const Result<void> taken = take(records[i]); !taken) report(records[i], taken.error());
    if (batch_.is_due()) commit();
  }
  // Writes what is left in a batch that had not become due.
  commit();
  ui::eprint("\n");
  return counts_;
}

Result<void> Importer::take(const Record& record) {
  if (!record.row) return fail("parse error: {}", record.row.error().message);
  const Result<Organization> organization = to_organization(*record.row);
  if (!organization) return fail("validation error: {}", organization.error().message);

  // After a failed commit this reads the store again, so rows of the lost batch no longer make
  // later ones count as duplicates.
  if (!index_) TRY(load_index());
  if (index_->has_match(*organization)) {
    ++counts_.duplicates;
  } else if (mode_ == Mode::DryRun) {
    counts_.add_created(*record.row);
  } else {
    TRY(batch_.write([&] { return store_company(db_, *organization, *record.row); }));
    // Indexed before the commit, so that a second row for the same company in this file is found
    // to be a duplicate. If the write fails, this is not reached.
    index_->add(*organization);
    uncommitted_.push_back(&record);
  }
  return {};
}

Result<void> Importer::load_index() {
  const std::vector<Organization> stored =
      TRY(db_.search_organizations_by_name("", std::nullopt, std::nullopt));
  // Created after the search has succeeded. A failed search leaves the index absent, and the next
  // valid record tries again.
  index_.emplace();
  for (const Organization& organization : stored) index_->add(organization);
  return {};
}

void Importer::commit() {
  const Result<void> committed = batch_.commit();
  if (committed) {
    for (const Record* record : uncommitted_) counts_.add_created(*record->row);
  } else {
    // One failed commit loses the whole batch, so each of its rows is reported: three waiting rows
    // add three errors.
    for (const Record* record : uncommitted_) report(*record, committed.error());
    index_.reset();  // It holds organizations that the store has just lost.
  }
  uncommitted_.clear();
}

void Importer::report(const Record& record, const Error& error) {
  ui::eprint("\nLine {}: {}\n", record.line, error.message);
  ++counts_.errors;
}

Result<std::vector<Record>> read_import_file(const std::string& path) {
  std::error_code unreadable;
  // With an error code given, `exists` does not throw; a path whose status cannot be read is also
  // reported as not found.
  if (!std::filesystem::exists(path, unreadable)) return fail("File not found: {}", path);
  const std::string content =
      TRY(with_context(platform::read_file(path), "Failed to open CSV file"));
  return read_records(content);
}

ui::Page render_summary(const Counts& counts, Mode mode) {
  std::vector<std::string> details;
  if (counts.phones > 0) details.push_back(fmt::format("{} phones", counts.phones));
  if (counts.emails > 0) details.push_back(fmt::format("{} emails", counts.emails));
  if (counts.websites > 0) details.push_back(fmt::format("{} websites", counts.websites));

  ui::Page page;
  // The same number stands for both, because each organization is stored with one contact.
  page.add("\n{} {} organizations, {} contacts\n",
           mode == Mode::DryRun ? "Would create" : "Created", counts.created, counts.created);
  if (!details.empty()) page.add("  with {}\n", text::join(details, ", "));
  if (counts.duplicates > 0) page.add("Skipped {} duplicates\n", counts.duplicates);
  if (counts.errors > 0) page.add("Errors: {}\n", counts.errors);
  return page;
}

}  // namespace

// Fails when the file cannot be read or the summary cannot be printed. Errors in single records
// just show up in the counts.
Result<void> run_import(Database& db, const std::string& path, Mode mode) {
  const std::vector<Record> records = TRY(read_import_file(path));
  ui::eprint("{}: {}\n", mode == Mode::DryRun ? "Dry run" : "Importing", path);
  const Counts counts = Importer(db, mode).run(records);
  return ui::print(render_summary(counts, mode));
}

}  // namespace kinfolio::cli::import
