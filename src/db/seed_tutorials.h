#pragma once

#include <string_view>
#include <vector>

#include "models/tutorial.h"

namespace kinfolio::db::learn {

/// The tutorial's title is also the name of its feature.
struct SeedTutorial {
  std::string_view category;
  Tutorial tutorial;
};

/// The tutorials of a new store, in the order in which they are offered.
std::vector<SeedTutorial> get_seed_tutorials();

}  // namespace kinfolio::db::learn
