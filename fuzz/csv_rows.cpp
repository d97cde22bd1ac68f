#include "base/text.h"
#include "cli/contacts/import/rows.h"
#include "fuzzer.h"

namespace kinfolio {

void fuzz(std::string_view bytes) {
  const std::vector<cli::import::Record> records = cli::import::read_records(bytes);
  for (size_t i = 0; i < records.size(); ++i) {
    const cli::import::Record& record = records[i];
    // Only a file whose header cannot be read at all stands as one failure on line 1.
    require(record.line == i + 2 || (records.size() == 1 && record.line == 1 && !record.row));
    if (!record.row) continue;
    const cli::import::ImportRow& row = *record.row;
    for (const std::optional<std::string>* field :
         {&row.company_name, &row.street, &row.city, &row.state, &row.zip_code, &row.phone,
          &row.email, &row.website, &row.industry, &row.external_id}) {
      require(!*field || (text::is_valid_utf8(**field) && !text::is_blank(**field)));
    }
  }
}

}  // namespace kinfolio
