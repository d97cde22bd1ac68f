#include "cli/contacts/import/csv.h"

#include <csv.h>

#include <algorithm>
#include <utility>

namespace kinfolio::cli::import {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The parser grows its buffer by this much at a time, and an unclosed quote makes one huge field.
constexpr size_t kBufferStep = 1 << 20;

/// The parser is kept strict, because otherwise one misplaced quote swallows the records after it.
class Reader {
 public:
  explicit Reader(const std::function<void(CsvRecord)>& visit) : visit_(visit) {
    csv_init(&parser_, kStrict);
    csv_set_blk_size(&parser_, kBufferStep);
    csv_set_space_func(&parser_, [](unsigned char) { return 0; });  // Blanks are content.
  }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;
  ~Reader() { csv_free(&parser_); }

  void read(std::string_view rest) {
    rest.remove_prefix(feed(rest));
    while (!rest.empty()) {
      rest.remove_prefix(recover(rest));
      rest.remove_prefix(feed(rest));
    }
    if (csv_fini(&parser_, on_field, on_record, this) != 0) reject("a quote is never closed");
  }

 private:
  static constexpr unsigned char kStrict = CSV_STRICT | CSV_STRICT_FINI;

  /// Gives the number of bytes before the first that the parser refuses.
  size_t feed(std::string_view bytes) {
    return csv_parse(&parser_, bytes.data(), bytes.size(), on_field, on_record, this);
  }

  /// Gets past a refused byte, and gives the number of bytes used.
  size_t recover(std::string_view rest) {
    if (rest.front() == '"') {  // Inside a field that is not quoted, as in: 12" Pizza
      csv_set_opts(&parser_, 0);
      feed(rest.substr(0, 1));
      csv_set_opts(&parser_, kStrict);
      return 1;
    }
    csv_fini(&parser_, nullptr, nullptr, nullptr);
    reject("text after a closing quote");
    return std::min(rest.find_first_of("\r\n", 1), rest.size());
  }

  void reject(std::string_view reason) {
    fields_.clear();
    visit_(fail("{}", reason));
  }

  static void on_field(void* bytes, size_t size, void* reader) {
    static_cast<Reader*>(reader)->fields_.emplace_back(static_cast<const char*>(bytes), size);
  }

  static void on_record(int /*terminator*/, void* reader) {
    auto* self = static_cast<Reader*>(reader);
    self->visit_(std::exchange(self->fields_, {}));
  }

  const std::function<void(CsvRecord)>& visit_;
  csv_parser parser_{};
  std::vector<std::string> fields_;
};

}  // namespace

void read_csv(std::string_view content, const std::function<void(CsvRecord)>& visit) {
  if (content.starts_with(kByteOrderMark)) content.remove_prefix(kByteOrderMark.size());
  Reader(visit).read(content);
}

}  // namespace kinfolio::cli::import
