#include "cli/photo/photo_utils.h"

#include "base/text.h"
#include "db/database.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/terminal_image.h"

namespace kinfolio::cli::photo_utils {
namespace {

namespace fs = std::filesystem;
using platform::Image;

constexpr platform::TerminalSize kPhotoBox{.columns = 24, .rows = 12};

uint64_t fnv1a(std::string_view bytes) {
  constexpr uint64_t kOffsetBasis = 0xcbf29ce484222325;
  constexpr uint64_t kPrime = 0x100000001b3;
  uint64_t hash = kOffsetBasis;
  for (const char byte : bytes) hash = (hash ^ static_cast<uint8_t>(byte)) * kPrime;
  return hash;
}

Result<fs::path> file_of(Uuid person_id, std::string_view extension) {
  return TRY(Database::photos_dir()) / person_id.to_string().append(extension);
}

Result<std::string> read(const Result<fs::path>& file) { return platform::read_file(TRY(file)); }

bool was_saved_from(Uuid person_id, std::string_view bytes) {
  return photo_exists(person_id) && read_stored_hash(person_id) == fnv1a(bytes);
}

Result<void> write_jpeg(const Image& image, const fs::path& file) {
  return platform::replace_file(file, TRY(image.to_jpeg()));
}

Result<void> write_hash(Uuid person_id, uint64_t hash) {
  return platform::replace_file(TRY(hash_path(person_id)), std::to_string(hash));
}

Result<void> save_bytes(Uuid person_id, std::string_view bytes) {
  const Image image = TRY(Image::decode(bytes));
  TRY(write_jpeg(image, TRY(photo_path(person_id))));
  ignore_failure(write_hash(person_id, fnv1a(bytes)));
  return {};
}

}  // namespace

Result<fs::path> photo_path(Uuid person_id) { return file_of(person_id, ".jpg"); }

Result<fs::path> hash_path(Uuid person_id) { return file_of(person_id, ".hash"); }

bool photo_exists(Uuid person_id) {
  const auto file = photo_path(person_id);
  std::error_code ignored;
  return file && fs::exists(*file, ignored);
}

std::optional<uint64_t> read_stored_hash(Uuid person_id) {
  const auto content = read(hash_path(person_id));
  if (!content) return std::nullopt;
  return text::parse_integer<uint64_t>(text::trim(*content));
}

Result<void> save_photo(Uuid person_id, const fs::path& source) {
  const Result<Image> image = Image::open(source);
  if (!image) return fail("Invalid image file: {}", image.error().message);
  const Result<void> written = write_jpeg(*image, TRY(photo_path(person_id)));
  if (!written) return fail("Failed to save photo: {}", written.error().message);
  return {};
}

void delete_photo(Uuid person_id) {
  std::error_code ignored;
  if (const auto file = photo_path(person_id)) fs::remove(*file, ignored);
  if (const auto file = hash_path(person_id)) fs::remove(*file, ignored);
}

// Bytes with the stored hash were decoded when it was stored, so they need no second decoding.

PhotoChange save_photo_bytes_if_changed(Uuid person_id, std::string_view bytes) {
  if (was_saved_from(person_id, bytes)) return PhotoChange::Unchanged;
  return save_bytes(person_id, bytes) ? PhotoChange::Changed : PhotoChange::Failed;
}

PhotoChange would_photo_change(Uuid person_id, std::string_view bytes) {
  if (was_saved_from(person_id, bytes)) return PhotoChange::Unchanged;
  return Image::decode(bytes) && photo_path(person_id) ? PhotoChange::Changed : PhotoChange::Failed;
}

std::optional<std::string> choose_photo_file() {
  const auto chosen =
      platform::choose_file({.title = "Select photo for contact",
                             .filter_name = "Images",
                             .extensions = {"jpg", "jpeg", "png", "gif", "webp", "bmp", "tiff"}});
  if (!chosen) return std::nullopt;
  return text::to_valid_utf8(*chosen);
}

std::string render_photo(Uuid person_id) {
  const auto bytes = read(photo_path(person_id));
  if (!bytes) return "";
  return platform::render_image(*bytes, kPhotoBox).value_or("");
}

}  // namespace kinfolio::cli::photo_utils
