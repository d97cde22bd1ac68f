#include "cli/photo/photo.h"

#include "base/text.h"
#include "cli/photo/photo_utils.h"
#include "cli/ui/output.h"
#include "cli/ui/pickers.h"

namespace kinfolio::cli::photo {

Result<void> run_photo(Database& db, std::string_view identifier,
                       const std::optional<std::string>& path, PhotoAction action) {
  if (text::is_blank(identifier)) return fail("Contact identifier cannot be empty.");
  const auto person = TRY(ui::find_person_by_identifier(db, text::trim(identifier)));
  if (!person) return ui::print("No contact found.\n");
  const std::string name = ui::get_display_name(*person);

  if (action == PhotoAction::Clear) {
    photo_utils::delete_photo(person->id);
    return ui::print("Photo cleared for {}.\n", name);
  }

  const std::optional<std::string> source = path ? path : photo_utils::choose_photo_file();
  if (!source) return ui::print("No file selected.\n");
  std::error_code ignored;
  if (!std::filesystem::exists(*source, ignored)) return fail("Image file not found: {}", *source);
  TRY(photo_utils::save_photo(person->id, *source));
  return ui::print("Photo set for {}.\n", name);
}

}  // namespace kinfolio::cli::photo
