
#include "base/text.h"
#include "cli/contacts/import/rows.h"
#include "fuzzer.h"

namespace kinfolio {

void fuzz(std::string_view bytes) {
  for (const cli::import::Record& record : cli::import::read_records(bytes)) {
    require(!record.row || text::is_valid_utf8(record.row->company_name.value_or("")));
  }
}

}  // namespace kinfolio
