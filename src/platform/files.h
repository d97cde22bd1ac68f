#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/file_descriptor.h"
#include "base/result.h"

namespace kinfolio::platform {

Result<std::string> read_file(const std::filesystem::path& file);

/// Writes beside `file` and then renames, so that a failure leaves the earlier content intact.
Result<void> replace_file(const std::filesystem::path& file, std::string_view content);

/// Writes to an open file or pipe until all is written.
Result<void> write_all(int descriptor, std::string_view bytes);

/// Both ends are closed in a program that the process starts.
struct Pipe {
  FileDescriptor reading;
  FileDescriptor writing;
};

Result<Pipe> open_pipe();

}  // namespace kinfolio::platform
