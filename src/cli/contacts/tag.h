/*
 * Offers the tag commands through one entry point, `run_tag`.
 */
#pragma once

#include "cli/args.h"
#include "db/database.h"

namespace kinfolio::cli::tag {

Result<void> run_tag(Database& db, const TagArgs& args);

}  // namespace kinfolio::cli::tag
