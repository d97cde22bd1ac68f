#pragma once

#include <string>
#include <vector>

#include "models/person.h"

namespace kinfolio {

/// A person with everything under which Messages may know them.
struct ContactHandles {
  Person person;
  std::vector<std::string> phones;
  std::vector<std::string> emails;
};

}  // namespace kinfolio
