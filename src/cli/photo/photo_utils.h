#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "base/uuid.h"

/// A person's photo is one JPEG file. A second file holds a hash of the bytes that the last
/// synchronisation made it from.
namespace kinfolio::cli::photo_utils {

enum class PhotoChange : uint8_t { Changed, Unchanged, Failed };

Result<std::filesystem::path> photo_path(Uuid person_id);
Result<std::filesystem::path> hash_path(Uuid person_id);
bool photo_exists(Uuid person_id);
std::optional<uint64_t> read_stored_hash(Uuid person_id);

/// Keeps the stored hash, so that the next synchronisation does not undo the user's choice.
Result<void> save_photo(Uuid person_id, const std::filesystem::path& source);
void delete_photo(Uuid person_id);

PhotoChange save_photo_bytes_if_changed(Uuid person_id, std::string_view bytes);
/// What `save_photo_bytes_if_changed` would do.
PhotoChange would_photo_change(Uuid person_id, std::string_view bytes);

/// Opens the file dialog; absent when it is cancelled.
std::optional<std::string> choose_photo_file();

/// The terminal bytes that show the photo, ending in a line break. Empty when there is no photo
/// or it cannot be shown.
std::string render_photo(Uuid person_id);

}  // namespace kinfolio::cli::photo_utils
