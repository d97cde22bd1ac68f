/*
 * Sorts search hits into one group per handle, then gives the groups the name and location of the
 * contact behind the handle. `group_by_handle` first collects the messages, then builds a
 * Directory from all contact handles and asks it about each group once. Addresses are read from
 * the database only for people who were found, and remembered per person.
 */
#include "cli/messages/groups.h"

#include <algorithm>
#include <unordered_map>

#include "base/text.h"
#include "cli/messages/reader.h"

namespace kinfolio::cli::messages::macos {
namespace {

/// Finds who is behind a handle: of several contacts, the first in the order given.
class Directory {
 public:
  explicit Directory(std::vector<ContactHandles> contacts) : contacts_(std::move(contacts)) {
    for (size_t i = 0; i < contacts_.size(); ++i) {
      for (const std::string& phone : contacts_[i].phones) {
        // The number is converted once here, so that a lookup converts only the handle it is
        // given. The index of the contact serves as its rank.
        phones_.push_back({.number = PhoneDigits(phone), .owner = i});
      }
      for (const std::string& email : contacts_[i].emails) {
        // `emplace` leaves an existing entry alone, so an address shared by two contacts stays
        // with the earlier one.
        email_owners_.emplace(text::to_ascii_lower(email), i);
      }
    }
  }

  const Person* find(std::string_view handle) const {
    // The lower index is the earlier contact, and kNobody is the largest value there is, so a real
    // owner beats a miss. Phone owner 3 and no e-mail owner give 3; two misses give kNobody.
    const size_t owner = std::min(phone_owner(handle), email_owner(handle));
    // The pointer leads into `contacts_`, so it must not be used after the Directory is gone.
    return owner == kNobody ? nullptr : &contacts_[owner].person;
  }

 private:
  static constexpr size_t kNobody = SIZE_MAX;

  struct OwnedPhone {
    PhoneDigits number;
    size_t owner;
  };

  size_t phone_owner(std::string_view handle) const {
    // The digits in an e-mail address are no phone number.
    if (text::contains(handle, "@")) return kNobody;
    const PhoneDigits number(handle);
    // The phones were added in contact order, so the first match is also the one with the lowest
    // index.
    for (const OwnedPhone& phone : phones_) {
      if (phones_match(number, phone.number)) return phone.owner;
    }
    return kNobody;
  }

  size_t email_owner(std::string_view handle) const {
    const auto found = email_owners_.find(text::to_ascii_lower(handle));
    return found == email_owners_.end() ? kNobody : found->second;
  }

  std::vector<ContactHandles> contacts_;
  std::vector<OwnedPhone> phones_;
  std::unordered_map<std::string, size_t> email_owners_;
};

std::optional<std::string> person_location(Database& db, Uuid person_id) {
  const Result<std::vector<Address>> addresses = db.get_addresses_for_person(person_id);
  // A failed query counts as no address, since a missing location should not cost the user the
  // search result. Of several addresses, the first is used.
  if (!addresses || addresses->empty()) return std::nullopt;
  return format_location(addresses->front().city, addresses->front().state);
}

}  // namespace

Result<std::vector<MessageGroup>> group_by_handle(Database& db, std::vector<LastMessage> hits) {
  std::vector<MessageGroup> groups;
  std::unordered_map<std::string, size_t> positions;
  for (LastMessage& hit : hits) {
    // The size before the insertion is the index that a new group will get. For handles A, B, A
    // the map holds A at 0 and B at 1, and the third hit joins group 0.
    const auto [position, is_new] = positions.try_emplace(hit.handle, groups.size());
    // This copies the handle twice and has to come before the next line, which moves the hit away.
    if (is_new) groups.push_back({.handle = hit.handle, .name = hit.handle});
    groups[position->second].messages.push_back(std::move(hit));
  }

  const Directory directory(TRY(db.list_contact_handles()));
  // One person may be behind several handles.
  std::unordered_map<Uuid, std::optional<std::string>> locations;
  for (MessageGroup& group : groups) {
    const Person* person = directory.find(group.handle);
    // An unknown handle keeps itself as the name, as set when the group was made, and has no
    // location.
    if (person == nullptr) continue;
    group.name = person->display_name.value_or(group.handle);
    // The entry is created empty and filled below on first sight. A person without a location is
    // remembered too, so the database is not asked again for their next handle.
    const auto [location, is_new] = locations.try_emplace(person->id);
    if (is_new) location->second = person_location(db, person->id);
    group.location = location->second;
  }
  return groups;
}

}  // namespace kinfolio::cli::messages::macos
