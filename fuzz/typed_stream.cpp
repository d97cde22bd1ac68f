
/*
 * Decodes the input as an attributed string and checks that any text found is valid UTF-8 and
 * occurs in the input byte for byte.
 */
#include "platform/typed_stream.h"
#include "base/text.h"
#include "fuzzer.h"

namespace kinfolio {

void fuzz(std::string_view bytes) {
  const std::optional<std::string_view> decoded = platform::decode_attributed_string(bytes);
  require(!decoded || (text::is_valid_utf8(*decoded) && text::contains(bytes, *decoded)));
}

}  // namespace kinfolio
