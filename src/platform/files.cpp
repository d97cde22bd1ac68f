#include "platform/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "base/file_descriptor.h"

namespace kinfolio::platform {
namespace {

Result<void> fill_and_rename(const FileDescriptor& draft, const std::string& draft_path,
                             const std::filesystem::path& file, std::string_view content) {
  TRY(write_all(draft.get(), content));
  if (fsync(draft.get()) != 0 || std::rename(draft_path.c_str(), file.c_str()) != 0) {
    return fail(system_error(errno));
  }
  return {};
}

}  // namespace

Result<std::string> read_file(const std::filesystem::path& file) {
  const FileDescriptor input(open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (!input) return fail(system_error(errno));
  std::string content;
  std::array<char, 65536> chunk;
  while (true) {
    const ssize_t size = read(input.get(), chunk.data(), chunk.size());
    if (size == 0) return content;
    if (size > 0) content.append(chunk.data(), static_cast<size_t>(size));
    if (size < 0 && errno != EINTR) return fail(system_error(errno));
  }
}

Result<void> replace_file(const std::filesystem::path& file, std::string_view content) {
  std::string draft_path = file.string() + ".XXXXXX";
  const FileDescriptor draft(mkstemp(draft_path.data()));
  if (!draft) return fail(system_error(errno));
  Result<void> replaced = fill_and_rename(draft, draft_path, file, content);
  if (!replaced) unlink(draft_path.c_str());
  return replaced;
}

Result<void> write_all(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t size = write(descriptor, bytes.data(), bytes.size());
    if (size > 0) bytes.remove_prefix(static_cast<size_t>(size));
    if (size < 0 && errno != EINTR) return fail(system_error(errno));
  }
  return {};
}

Result<Pipe> open_pipe() {
  std::array<int, 2> ends{};
  if (pipe(ends.data()) != 0) return fail(system_error(errno));
  for (const int end : ends) fcntl(end, F_SETFD, FD_CLOEXEC);
  return Pipe{FileDescriptor(ends[0]), FileDescriptor(ends[1])};
}

}  // namespace kinfolio::platform
