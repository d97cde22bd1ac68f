#pragma once

#include "db/database.h"
#include "platform/address_book.h"

namespace kinfolio::cli::sync::macos {

struct WriteCounts {
  size_t created = 0;
  size_t updated = 0;
};

/// Turns address book contacts into persons. The store has no index on external identifiers or on
/// the names of organizations, so both are read once and then kept up to date here.
class ContactWriter {
 public:
  static Result<ContactWriter> create(Database& db);

  /// Creates the contact's person, or updates the one from an earlier run. It takes several
  /// writes, which the caller makes one step. After a failure the writer is of no further use.
  Result<void> write(const platform::Contact& contact);

  WriteCounts counts() const { return counts_; }

 private:
  explicit ContactWriter(Database& db) : db_(db) {}

  Result<void> create_person(const platform::Contact& contact);
  Result<void> update_person(Person person, const platform::Contact& contact);
  Result<void> import_organization(const platform::Contact& contact, Uuid person_id);

  Database& db_;
  IdsByText persons_;
  IdsByText organizations_;
  WriteCounts counts_;
};

}  // namespace kinfolio::cli::sync::macos
