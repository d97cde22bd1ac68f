/*
 * Copies the plain text out of a contact's phone and e-mail records, in the order in which they
 * are held; no records give an empty vector.
 */
#include "models/contact_detail.h"

namespace kinfolio {

std::vector<std::string> ContactDetail::phone_numbers() const {
  std::vector<std::string> texts;
  texts.reserve(phones.size());
  for (const Phone& phone : phones) texts.push_back(phone.phone_number);
  return texts;
}

std::vector<std::string> ContactDetail::email_addresses() const {
  std::vector<std::string> texts;
  texts.reserve(emails.size());
  for (const Email& email : emails) texts.push_back(email.email_address);
  return texts;
}

}  // namespace kinfolio
