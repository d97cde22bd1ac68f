/*
 * Reads an image's format and size from its first bytes, before anything is decoded. The signature
 * picks the reader: BMP and GIF are parsed here byte by byte, while the other formats go to
 * Leptonica's header function. Each reader returns an `ImageHeader`, and the public entry then
 * refuses a size of zero or one above the pixel limit. GIF also has a limit of its own, on the sum
 * of its frames.
 */
#include "platform/image_header.h"

#include <allheaders.h>

#include <cstdlib>

#include "base/text.h"

namespace kinfolio::platform {
namespace {

constexpr uint64_t kMaxPixels = 128'000'000;
// The signature test is given no length, so shorter input must not reach it.
constexpr size_t kSignatureSize = 12;

constexpr std::pair<std::string_view, ImageFormat> kExtensions[] = {
    {".jpg", ImageFormat::Jpeg}, {".jpeg", ImageFormat::Jpeg}, {".jfif", ImageFormat::Jpeg},
    {".png", ImageFormat::Png},  {".gif", ImageFormat::Gif},   {".webp", ImageFormat::WebP},
    {".bmp", ImageFormat::Bmp},  {".tif", ImageFormat::Tiff},  {".tiff", ImageFormat::Tiff}};

Failure too_large() { return fail("the image is too large"); }

/// Bytes beyond the end count as zero.
uint32_t little_endian(std::string_view bytes, size_t offset, size_t size) {
  // The cast to `uint8_t` keeps a byte such as 0xff from being sign-extended over the higher ones.
  // The bytes 34 12 give 0x1234.
  uint32_t value = 0;
  for (size_t i = 0; i < size && offset + i < bytes.size(); ++i) {
    value |= uint32_t{static_cast<uint8_t>(bytes[offset + i])} << (8 * i);
  }
  return value;
}

// The library learns the size of a BMP or a GIF by decoding it, which is too late to refuse it.

ImageHeader read_bmp_header(std::string_view bytes) {
  constexpr uint32_t kUncompressed = 0;
  constexpr uint32_t kBitFields = 3;
  constexpr uint32_t kHeaderSizeWithAlphaMask = 56;
  const auto word = [&](size_t offset) { return little_endian(bytes, offset, 4); };
  // A negative height marks rows stored from the top down. It is widened to 64 bits first, because
  // the absolute value of -2147483648 does not fit in 32.
  const int64_t height = static_cast<int32_t>(word(22));
  ImageHeader header{.format = ImageFormat::Bmp,
                     .width = word(18),
                     .height = static_cast<uint32_t>(std::abs(height))};
  // These masks put blue in the lowest byte, so the bytes in memory run blue, green, red.
  const bool has_bgra_masks =
      word(30) == kBitFields && word(54) == 0xff0000 && word(58) == 0xff00 && word(62) == 0xff;
  if (little_endian(bytes, 28, 2) == 32 && (word(30) == kUncompressed || has_bgra_masks)) {
    // The alpha mask takes bytes 66 to 69, which belong to the header only if it is at least 56
    // bytes long, as it starts at byte 14.
    header.bgra_rows = BgraRows{
        .offset = word(10),
        .is_top_down = height < 0,
        .has_alpha = has_bgra_masks && word(14) >= kHeaderSizeWithAlphaMask && word(66) != 0};
  }
  return header;
}

size_t gif_palette_size(uint32_t flags) {
  // The low three bits hold the palette's exponent less one, at three bytes an entry: 7 gives 6 <<
  // 7 = 768 bytes, or 256 colours.
  return (flags & 0x80) != 0 ? size_t{6} << (flags & 7) : 0;
}

/// The first frame is the picture, but the decoder unpacks every frame, so all of them count.
Result<ImageHeader> read_gif_header(std::string_view bytes) {
  constexpr char kExtension = '!';
  constexpr char kFrame = ',';
  constexpr uint32_t kGraphicControl = 0xf9;
  const auto byte = [&](size_t offset) { return little_endian(bytes, offset, 1); };
  ImageHeader header{.format = ImageFormat::Gif};
  uint64_t pixels = 0;
  size_t at = 13 + gif_palette_size(byte(10));
  // Bytes past the end read as zero, which is neither marker, so a truncated file ends the loop.
  while (byte(at) == kExtension || byte(at) == kFrame) {
    if (byte(at) == kFrame) {
      const uint32_t width = little_endian(bytes, at + 5, 2);
      const uint32_t height = little_endian(bytes, at + 7, 2);
      // The size comes from the frame and not from the logical screen. While `pixels` is zero, no
      // frame with any area has been seen.
      if (pixels == 0) std::tie(header.width, header.height) = std::pair(width, height);
      pixels += uint64_t{width} * height;
      // Skips the ten bytes of the frame descriptor, the frame's own palette and the byte with the
      // LZW code size.
      at += 11 + gif_palette_size(byte(at + 9));
    } else {
      // Only a control block ahead of the first frame counts; those of later frames must not
      // change its transparent colour.
      if (pixels == 0 && byte(at + 1) == kGraphicControl && (byte(at + 3) & 1) != 0) {
        header.transparent_index = byte(at + 6);
      }
      at += 2;
    }
    while (byte(at) != 0) at += 1 + byte(at);
    // The data blocks each began with their length, and a length of zero ended them. This steps
    // over that zero.
    ++at;
  }
  // The check in `read_image_header` sees the first frame alone, so the sum must be tested here.
  if (pixels > kMaxPixels) return too_large();
  return header;
}

Result<ImageHeader> read_library_header(std::string_view bytes, ImageFormat format) {
  l_int32 width = 0;
  l_int32 height = 0;
  l_int32 unused = 0;
  if (pixReadHeaderMem(reinterpret_cast<const l_uint8*>(bytes.data()), bytes.size(), &unused,
                       &width, &height, &unused, &unused, &unused) != 0) {
    return fail("the {} header is damaged", name_of(format));
  }
  return ImageHeader{.format = format,
                     .width = static_cast<uint32_t>(width),
                     .height = static_cast<uint32_t>(height)};
}

Result<ImageHeader> read_any_header(std::string_view bytes) {
  l_int32 format = IFF_UNKNOWN;
  if (bytes.size() >= kSignatureSize) {
    findFileFormatBuffer(reinterpret_cast<const l_uint8*>(bytes.data()), &format);
  }
  if (format == IFF_BMP) return read_bmp_header(bytes);
  if (format == IFF_GIF) return read_gif_header(bytes);
  if (format == IFF_JFIF_JPEG) return read_library_header(bytes, ImageFormat::Jpeg);
  if (format == IFF_PNG) return read_library_header(bytes, ImageFormat::Png);
  if (format == IFF_WEBP) return read_library_header(bytes, ImageFormat::WebP);
  if (L_FORMAT_IS_TIFF(format)) return read_library_header(bytes, ImageFormat::Tiff);
  return fail("the content is in no known image format");
}

}  // namespace

std::optional<ImageFormat> format_of_extension(std::string_view extension) {
  for (const auto& [known, format] : kExtensions) {
    if (text::equals_ignore_ascii_case(extension, known)) return format;
  }
  return std::nullopt;
}

Result<ImageHeader> read_image_header(std::string_view bytes) {
  const ImageHeader header = TRY(read_any_header(bytes));
  // Widened before multiplying: in 32 bits, 65536 x 65536 would come out as 0.
  const uint64_t pixels = uint64_t{header.width} * header.height;
  // This also catches BMP and GIF data that breaks off before its size, since the missing bytes
  // were read as zero.
  if (pixels == 0) return fail("the {} header is damaged", name_of(header.format));
  if (pixels > kMaxPixels) return too_large();
  return header;
}

}  // namespace kinfolio::platform
