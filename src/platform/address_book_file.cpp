#include <set>

#include "base/json_record.h"
#include "platform/address_book.h"
#include "platform/files.h"

namespace kinfolio::platform {

// These are found by the type of their record, so they stand in its namespace.

static Result<void> read(const json::Value& value, LabeledText& entry) {
  return json::read_record(
      value, "LabeledText",
      {json::optional("label", entry.label), json::optional("value", entry.value)});
}

static Result<void> read(const json::Value& value, PostalAddress& address) {
  return json::read_record(
      value, "PostalAddress",
      {json::optional("label", address.label), json::optional("street", address.street),
       json::optional("city", address.city), json::optional("state", address.state),
       json::optional("postal_code", address.postal_code),
       json::optional("country", address.country)});
}

static Result<void> read(const json::Value& value, Birthday& birthday) {
  return json::read_record(
      value, "Birthday",
      {json::optional("year", birthday.year), json::optional("month", birthday.month),
       json::optional("day", birthday.day)});
}

namespace {

Result<Contact> read_contact(const json::Value& value, const std::filesystem::path& folder) {
  Contact contact;
  std::optional<std::string> image_file;
  TRY(json::read_record(
      value, "Contact",
      {json::optional("identifier", contact.identifier),
       json::optional("given_name", contact.given_name),
       json::optional("family_name", contact.family_name),
       json::optional("middle_name", contact.middle_name),
       json::optional("name_prefix", contact.name_prefix),
       json::optional("name_suffix", contact.name_suffix),
       json::optional("nickname", contact.nickname),
       json::optional("organization_name", contact.organization_name),
       json::optional("job_title", contact.job_title), json::optional("emails", contact.emails),
       json::optional("phones", contact.phones),
       json::optional("postal_addresses", contact.postal_addresses),
       json::optional("birthday", contact.birthday), json::optional("image_file", image_file)}));
  if (image_file && !image_file->empty()) contact.image = TRY(read_file(folder / *image_file));
  return contact;
}

Result<json::Value> read_document(const std::filesystem::path& file) {
  json::Value document = TRY(json::parse(TRY(read_file(file))));
  if (document.get_if<json::Object>() == nullptr) return json::invalid_type(document, "a map");
  return document;
}

class FileAddressBook final : public AddressBook {
 public:
  explicit FileAddressBook(const std::filesystem::path& file)
      : file_(file), document_(read_document(file)) {}

  Authorization authorization() override {
    // A file that cannot be read is reported by the fetch.
    const auto status = document_ ? document_->find_text("authorization") : std::nullopt;
    if (!status || status == "authorized") return Authorization::Authorized;
    if (status == "not_determined") return Authorization::NotDetermined;
    if (status == "denied") return Authorization::Denied;
    if (status == "restricted") return Authorization::Restricted;
    return Authorization::Unknown;
  }

  std::optional<AccessAnswer> request_access() override { return AccessAnswer{.granted = true}; }

  Result<std::vector<Contact>> fetch_all() override {
    const json::Array* all = TRY(entries());
    const std::filesystem::path folder = file_.parent_path();
    std::vector<Contact> contacts;
    contacts.reserve(all->size());
    for (const json::Value& entry : *all) contacts.push_back(TRY(read_contact(entry, folder)));
    return contacts;
  }

  Result<bool> mark_for_deletion(const std::string& identifier) override {
    const json::Array* all = TRY(entries());
    for (const json::Value& entry : *all) {
      if (entry.find_text("identifier") != identifier) continue;
      marked_.insert(identifier);
      return true;
    }
    return false;
  }

  Result<void> delete_marked() override {
    const json::Array* all = TRY(entries());
    json::Array kept;
    for (const json::Value& entry : *all) {
      const auto identifier = entry.find_text("identifier");
      if (!identifier || !marked_.contains(*identifier)) kept.push_back(entry);
    }
    json::Object rewritten = *document_->get_if<json::Object>();
    rewritten.add("contacts", std::move(kept));
    TRY(replace_file(file_, json::write(rewritten)));
    *document_ = std::move(rewritten);
    marked_.clear();
    return {};
  }

 private:
  Result<const json::Array*> entries() const {
    static const json::Array kNone;
    if (!document_) return fail(document_.error());
    const json::Value* contacts = document_->find("contacts");
    if (contacts == nullptr) return &kNone;
    if (const auto* list = contacts->get_if<json::Array>()) return list;
    return json::invalid_type(*contacts, "a sequence");
  }

  std::filesystem::path file_;
  Result<json::Value> document_;
  std::set<std::string> marked_;
};

}  // namespace

std::unique_ptr<AddressBook> open_address_book_file(const std::filesystem::path& file) {
  return std::make_unique<FileAddressBook>(file);
}

}  // namespace kinfolio::platform
