#pragma once

#include <cstdint>
#include <cstdlib>
#include <string_view>

/// Included by the one source file of each fuzzer.
namespace kinfolio {

void fuzz(std::string_view bytes);

inline void require(bool holds) {
  if (!holds) std::abort();
}

}  // namespace kinfolio

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kinfolio::fuzz({reinterpret_cast<const char*>(data), size});
  return 0;
}
