#pragma once

#include "cli/contacts/import/rows.h"
#include "db/database.h"

namespace kinfolio::cli::import {

/// A new organization from a row; an error when the row names none.
Result<Organization> to_organization(const ImportRow& row);

/// Stores the organization, and a contact that stands for it and has the details of the row.
Result<void> store_company(Database& db, const Organization& organization, const ImportRow& row);

}  // namespace kinfolio::cli::import
