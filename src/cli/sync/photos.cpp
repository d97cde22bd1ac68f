#include "cli/sync/photos.h"

#include "cli/photo/photo_utils.h"
#include "cli/sync/deletion.h"
#include "cli/ui/output.h"

namespace kinfolio::cli::sync::macos {
namespace {

using photo_utils::PhotoChange;

constexpr size_t kProgressStep = 50;
constexpr size_t kProgressWidth = 26;

struct PhotoCounts {
  size_t synced = 0;
  size_t unchanged = 0;
  size_t without_photo = 0;

  size_t with_photo() const { return synced + unchanged; }

  void add(PhotoChange change) {
    if (change == PhotoChange::Changed) ++synced;
    if (change == PhotoChange::Unchanged) ++unchanged;
    if (change == PhotoChange::Failed) ++without_photo;
  }
};

}  // namespace

Result<void> sync_photos(Database& db, const std::vector<platform::Contact>& contacts, Mode mode) {
  const bool is_dry = mode == Mode::DryRun;
  TRY(ui::print("{}\n", is_dry ? "Photo sync dry run..." : "Syncing photos..."));
  const IdsByText linked = TRY(db.map_external_ids(kAppleSource));
  const auto sync_photo =
      is_dry ? photo_utils::would_photo_change : photo_utils::save_photo_bytes_if_changed;

  PhotoCounts counts;
  for (const platform::Contact& contact : contacts) {
    if (contact.identifier.empty()) continue;
    const auto person = linked.find(contact.identifier);
    if (contact.image.empty() || person == linked.end()) {
      ++counts.without_photo;
      continue;
    }
    counts.add(sync_photo(person->second, contact.image));
    if (counts.with_photo() > 0 && counts.with_photo() % kProgressStep == 0) {
      ui::eprint("\rProcessing photos... {}", counts.with_photo());
    }
  }
  if (counts.with_photo() >= kProgressStep) ui::eprint("\r{}\r", std::string(kProgressWidth, ' '));

  return ui::print("{} complete: {} {}, {} unchanged, {} without photos\n",
                   is_dry ? "Dry run" : "Photo sync", counts.synced,
                   is_dry ? "would sync" : "synced", counts.unchanged, counts.without_photo);
}

}  // namespace kinfolio::cli::sync::macos
