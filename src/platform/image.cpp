#include "platform/image.h"

#include <allheaders.h>
#include <fcntl.h>

#include <algorithm>

#include "base/file_descriptor.h"
#include "platform/files.h"
#include "platform/image_header.h"

namespace kinfolio::platform {
namespace {

constexpr int kJpegQuality = 75;
constexpr size_t kMaxJpegReduction = 8;
constexpr uint8_t kFull = 255;

/// The codecs beneath the library write their complaints straight to standard error.
class QuietErrorOutput {
 public:
  QuietErrorOutput() : original_(::dup(STDERR_FILENO)) {
    const FileDescriptor nowhere(::open("/dev/null", O_WRONLY));
    if (original_ && nowhere) ::dup2(nowhere.get(), STDERR_FILENO);
  }
  ~QuietErrorOutput() {
    if (original_) ::dup2(original_.get(), STDERR_FILENO);
  }

 private:
  FileDescriptor original_;
};

/// Versions of the library disagree on the order of the channels in a 32-bit BMP.
OwnedPix read_bgra_rows(std::string_view bytes, PixelSize size, const BgraRows& rows) {
  constexpr size_t kChannels = 4;
  if (bytes.size() < rows.offset + size.width * size.height * kChannels) return nullptr;
  OwnedPix pix(pixCreate(static_cast<int>(size.width), static_cast<int>(size.height), 32));
  if (!pix) return nullptr;
  pixSetSpp(pix.get(), rows.has_alpha ? 4 : 3);
  const auto* source = reinterpret_cast<const uint8_t*>(bytes.data()) + rows.offset;
  for (size_t row = 0; row < size.height; ++row) {
    const size_t y = rows.is_top_down ? row : size.height - 1 - row;
    l_uint32* line = pixGetData(pix.get()) + y * size.width;
    for (size_t x = 0; x < size.width; ++x, source += kChannels) {
      composeRGBAPixel(source[2], source[1], source[0], source[3], &line[x]);
    }
  }
  return pix;
}

OwnedPix read_pixels(std::string_view bytes, const ImageHeader& header, size_t jpeg_reduction) {
  const auto* data = reinterpret_cast<const l_uint8*>(bytes.data());
  if (header.bgra_rows) {
    return read_bgra_rows(bytes, {header.width, header.height}, *header.bgra_rows);
  }
  if (header.format != ImageFormat::Jpeg) return OwnedPix(pixReadMem(data, bytes.size()));
  const int reduction = static_cast<int>(jpeg_reduction);
  return OwnedPix(pixReadMemJpeg(data, bytes.size(), 0, reduction, nullptr, 0));
}

Result<OwnedPix> decode_on_white(std::string_view bytes, const ImageHeader& header,
                                 size_t jpeg_reduction = 1) {
  OwnedPix pix = read_pixels(bytes, header, jpeg_reduction);
  if (pix && header.transparent_index) {
    pixcmapResetColor(pixGetColormap(pix.get()), *header.transparent_index, kFull, kFull, kFull);
  }
  // The conversion below would take any palette of two colours for black and white.
  if (pix && pixGetColormap(pix.get()) != nullptr) {
    pix.reset(pixRemoveColormap(pix.get(), REMOVE_CMAP_TO_FULL_COLOR));
  }
  if (pix && pixGetDepth(pix.get()) != 32) pix.reset(pixConvertTo32(pix.get()));
  if (pix) pix.reset(pixRemoveAlpha(pix.get()));
  if (!pix) return fail("the {} data is damaged or of an unsupported kind", name_of(header.format));
  return pix;
}

PixelSize fit(PixelSize size, PixelSize box) {
  if (size.width * box.height > size.height * box.width) {
    return {box.width, std::max<size_t>(1, size.height * box.width / size.width)};
  }
  return {std::max<size_t>(1, size.width * box.height / size.height), box.height};
}

}  // namespace

void PixDeleter::operator()(Pix* pix) const { pixDestroy(&pix); }

Result<Image> Image::decode(std::string_view bytes) {
  const QuietErrorOutput quiet;
  const ImageHeader header = TRY(read_image_header(bytes));
  return Image(TRY(decode_on_white(bytes, header)));
}

Result<Image> Image::open(const std::filesystem::path& file) {
  const std::optional<ImageFormat> format = format_of_extension(file.extension().string());
  if (!format) return fail("the file's extension names no known image format");
  const std::string bytes = TRY(read_file(file));
  const QuietErrorOutput quiet;
  const ImageHeader header = TRY(read_image_header(bytes));
  if (header.format != *format) {
    return fail("the content is {}, not {}", name_of(header.format), name_of(*format));
  }
  return Image(TRY(decode_on_white(bytes, header)));
}

Result<Image> Image::decode_to_fit(std::string_view bytes, PixelSize box) {
  const QuietErrorOutput quiet;
  const ImageHeader header = TRY(read_image_header(bytes));
  const PixelSize target = fit({header.width, header.height}, box);
  size_t reduction = kMaxJpegReduction;
  while (reduction > 1 && header.width / reduction < target.width) reduction /= 2;
  const OwnedPix decoded = TRY(decode_on_white(bytes, header, reduction));
  OwnedPix scaled(pixScaleToSize(decoded.get(), static_cast<int>(target.width),
                                 static_cast<int>(target.height)));
  if (!scaled) return fail("the image cannot be scaled");
  return Image(std::move(scaled));
}

PixelSize Image::size() const {
  return {static_cast<size_t>(pixGetWidth(pix_.get())),
          static_cast<size_t>(pixGetHeight(pix_.get()))};
}

Colour Image::pixel(size_t x, size_t y) const {
  l_int32 red = 0;
  l_int32 green = 0;
  l_int32 blue = 0;
  pixGetRGBPixel(pix_.get(), static_cast<int>(x), static_cast<int>(y), &red, &green, &blue);
  return {static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue)};
}

Result<std::string> Image::to_jpeg() const {
  const QuietErrorOutput quiet;
  l_uint8* data = nullptr;
  size_t length = 0;
  const bool failed = pixWriteMemJpeg(&data, &length, pix_.get(), kJpegQuality, 0) != 0;
  const std::unique_ptr<l_uint8, decltype(&lept_free)> owner(data, lept_free);
  if (failed) return fail("the image cannot be encoded as JPEG");
  return std::string(reinterpret_cast<const char*>(data), length);
}

}  // namespace kinfolio::platform
