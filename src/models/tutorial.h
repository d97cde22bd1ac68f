#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kinfolio {

struct Tutorial {
  std::string title;
  std::string summary;
  std::vector<std::string> steps;
  std::vector<std::string> tips;
  std::vector<std::string> related_features;

  bool operator==(const Tutorial&) const = default;
};

/// A stored tutorial.
struct LearnableFeature {
  std::string id;
  std::string feature_name;
  std::string category;
  Tutorial tutorial;
  int32_t times_learned = 0;

  bool operator==(const LearnableFeature&) const = default;
};

/// How many tutorials were learned at least once, and how many there are.
struct LearningStats {
  int32_t learned = 0;
  int32_t total = 0;

  bool operator==(const LearningStats&) const = default;
};

}  // namespace kinfolio
