
/*
 * Decodes the input key by key, once as if more bytes could follow and once as if none could, and
 * compares the answers.
 */
#include "fuzzer.h"
#include "platform/key.h"

namespace kinfolio {

void fuzz(std::string_view bytes) {
  while (!bytes.empty()) {
    const platform::DecodedKey early = platform::decode_key(bytes, platform::MoreInput::Possible);
    const platform::DecodedKey late = platform::decode_key(bytes, platform::MoreInput::None);
    // A size of zero here would keep the loop from ending.
    require(late.size > 0 && late.size <= bytes.size());
    // An early size of zero means that the decoder waits for more bytes.
    require(early.size == 0 || (early.size == late.size && early.key == late.key));
    bytes.remove_prefix(late.size);
  }
}

}  // namespace kinfolio
