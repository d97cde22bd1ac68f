#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/enum_names.h"
#include "base/result.h"

namespace kinfolio::platform {

enum class ImageFormat { Jpeg, Png, Gif, WebP, Bmp, Tiff };
constexpr auto names_of(ImageFormat) {
  return std::array{"JPEG", "PNG", "GIF", "WebP", "BMP", "TIFF"};
}

/// For an extension with its dot, in any letter case.
std::optional<ImageFormat> format_of_extension(std::string_view extension);

/// Where the rows of a BMP with the bytes blue, green, red and a fourth in each pixel lie.
struct BgraRows {
  size_t offset = 0;
  bool is_top_down = false;
  bool has_alpha = false;
};

/// What an image says of itself, found without decoding it.
struct ImageHeader {
  ImageFormat format = ImageFormat::Jpeg;
  uint32_t width = 0;
  uint32_t height = 0;
  /// The palette entry that a GIF leaves transparent.
  std::optional<uint8_t> transparent_index;
  std::optional<BgraRows> bgra_rows;
};

/// Refuses an image that claims more pixels than any photo has.
Result<ImageHeader> read_image_header(std::string_view bytes);

}  // namespace kinfolio::platform
