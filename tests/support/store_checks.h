#pragma once

#include <string>
#include <vector>

#include "support/home.h"

/// What a store must show after the program was killed or ran out of space at any moment.
namespace kinfolio::test {

/// The details that each contact of a test's fixture has, each exactly once.
struct ContactShape {
  int emails = 1;
  int phones = 1;
  int addresses = 1;
  /// With links, an organization that no contact is linked to is half-written too.
  int organizations = 0;
};

/// Everything wrong with the store, one line each: what SQLite's own checks of the file and of
/// its references find, and each contact that does not have the `shape` of the fixture's.
std::vector<std::string> store_faults(Home& home, ContactShape shape = {});

/// How many times a test kills the program: KINFOLIO_KILL_ROUNDS, else `usual`.
int kill_rounds(int usual = 3);

}  // namespace kinfolio::test
