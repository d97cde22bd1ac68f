#include "platform/address_book.h"

#include "platform/paths.h"

namespace kinfolio::platform {

Result<std::unique_ptr<AddressBook>> open_address_book() {
  const std::optional<std::string> file = environment_variable("KINFOLIO_ADDRESS_BOOK");
  if (file && !file->empty()) return open_address_book_file(*file);
#ifdef __APPLE__
  return open_system_address_book();
#else
  return fail("macOS Contacts is not available on this system");
#endif
}

}  // namespace kinfolio::platform
