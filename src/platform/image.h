#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "base/result.h"

struct Pix;

namespace kinfolio::platform {

struct Colour {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
};

struct PixelSize {
  size_t width;
  size_t height;
};

struct PixDeleter {
  void operator()(Pix* pix) const;
};
using OwnedPix = std::unique_ptr<Pix, PixDeleter>;

/// A decoded JPEG, PNG, GIF, WebP, BMP or TIFF picture, with whatever was transparent in white.
class Image {
 public:
  static Result<Image> decode(std::string_view bytes);
  /// The file must hold the format that its extension names.
  static Result<Image> open(const std::filesystem::path& file);
  /// Scaled to fit `box` in its own proportions. For a large JPEG this saves most of the decoding.
  static Result<Image> decode_to_fit(std::string_view bytes, PixelSize box);

  PixelSize size() const;
  Colour pixel(size_t x, size_t y) const;
  Result<std::string> to_jpeg() const;

 private:
  explicit Image(OwnedPix pix) : pix_(std::move(pix)) {}

  OwnedPix pix_;
};

}  // namespace kinfolio::platform
