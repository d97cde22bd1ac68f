#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"

namespace kinfolio::platform {

struct LabeledText {
  std::optional<std::string> label;
  std::string value;
};

struct PostalAddress {
  std::optional<std::string> label;
  std::string street;
  std::string city;
  std::string state;
  std::string postal_code;
  std::string country;
};

/// A part that is not set is 0.
struct Birthday {
  int64_t year = 0;
  int64_t month = 0;
  int64_t day = 0;
};

/// One entry of the address book. A text that is not set is empty.
struct Contact {
  std::string identifier;
  std::string given_name;
  std::string family_name;
  std::string middle_name;
  std::string name_prefix;
  std::string name_suffix;
  std::string nickname;
  std::string organization_name;
  std::string job_title;
  std::vector<LabeledText> emails;
  std::vector<LabeledText> phones;
  std::vector<PostalAddress> postal_addresses;
  std::optional<Birthday> birthday;
  std::string image;
};

enum class Authorization { NotDetermined, Restricted, Denied, Authorized, Unknown };

struct AccessAnswer {
  bool granted = false;
  std::optional<std::string> reason;
};

/// The system's Contacts store. A failure's message is the store's own description of it.
class AddressBook {
 public:
  AddressBook() = default;
  AddressBook(const AddressBook&) = delete;
  AddressBook& operator=(const AddressBook&) = delete;
  virtual ~AddressBook() = default;

  virtual Authorization authorization() = 0;
  /// Waits for the user's decision; absent when the system drops the request.
  virtual std::optional<AccessAnswer> request_access() = 0;

  virtual Result<std::vector<Contact>> fetch_all() = 0;

  /// Fetches one contact and marks it for deletion; false when it does not exist.
  virtual Result<bool> mark_for_deletion(const std::string& identifier) = 0;
  /// Deletes all the marked contacts, or none.
  virtual Result<void> delete_marked() = 0;
};

/// The file that KINFOLIO_ADDRESS_BOOK names, else the system's store, which only a Mac has.
Result<std::unique_ptr<AddressBook>> open_address_book();

/// A JSON file in place of the system's store.
std::unique_ptr<AddressBook> open_address_book_file(const std::filesystem::path& file);

/// The Contacts framework. Defined on macOS only.
std::unique_ptr<AddressBook> open_system_address_book();

}  // namespace kinfolio::platform
