#pragma once

#include <unistd.h>

#include <utility>

namespace kinfolio {

/// Owns a file, pipe or socket, and closes it.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  /// A negative `number` owns nothing, so the result of a failed system call can be passed.
  explicit FileDescriptor(int number) : number_(number) {}
  FileDescriptor(FileDescriptor&& other) noexcept : number_(std::exchange(other.number_, -1)) {}
  FileDescriptor& operator=(FileDescriptor other) noexcept {
    std::swap(number_, other.number_);
    return *this;
  }
  ~FileDescriptor() { close(); }

  int get() const { return number_; }
  explicit operator bool() const { return number_ >= 0; }

  void close() {
    if (number_ >= 0) ::close(std::exchange(number_, -1));
  }

 private:
  int number_ = -1;
};

}  // namespace kinfolio
