#pragma once

namespace kinfolio::cli::sync {

/// A dry run only tells what would change.
enum class Mode { Write, DryRun };

}  // namespace kinfolio::cli::sync
