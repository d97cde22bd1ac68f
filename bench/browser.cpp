/*
 * Times the terminal browser from a key press to the end of the frame that it causes. The same
 * walk through the contacts is done in a small and a large store, and the row is the large median
 * over the small one, so a target of 2 means that the cost of a frame must hardly grow with the
 * store. A last row sets cards with a large photo against one full decoding of that photo.
 */
#include <leptonica/allheaders.h>

#include <stdexcept>

#include "cli/photo/photo_utils.h"
#include "platform/image.h"

#include "harness.h"

namespace kinfolio::bench {
namespace {

using test::must;

constexpr size_t kFewContacts = 1'000;
constexpr size_t kManyContacts = 100'000;
constexpr size_t kKeyPresses = 201;
constexpr size_t kPhotoKeyPresses = 9;

/// From j to the legend, which is the last thing in a frame, of the next of `total` contacts.
Measurement time_next_key(test::Terminal& screen, size_t total, size_t presses) {
  // The browser starts on the first contact, so `presses` must be below `total`: 201 presses end
  // at contact 202.
  size_t position = 1;
  // The line break in front keeps "2/1000 [" from matching within "12/1000 [".
  const auto await_frame = [&] { screen.await(fmt::format("\n{}/{} [", position, total)); };
  // The first frame is awaited here so that starting the program is not timed.
  await_frame();
  return time_function(
      [&] {
        ++position;
        screen.type("j");
        await_frame();
      },
      {.count = presses});
}

struct FrameTimes {
  Measurement card;
  Measurement table;
};

FrameTimes time_frames(size_t contacts) {
  test::Home home;
  fill_store(home.db(), contacts);
  test::Terminal cards = home.start({"list", "--review"});
  const Measurement card = time_next_key(cards, contacts, kKeyPresses);
  test::Terminal table = home.start({"list"});
  return {card, time_next_key(table, contacts, kKeyPresses)};
}

/// Gradients with some grain, which makes a JPEG of about the size that a camera writes.
void write_large_photo(const std::filesystem::path& file) {
  constexpr int kWidth = 4000;
  constexpr int kHeight = 3000;
  constexpr int kQuality = 85;
  const platform::OwnedPix pix(pixCreate(kWidth, kHeight, 32));
  uint32_t noise = 1;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // The product wraps at 32 bits, and the fixed seed gives the same photo each time. The top
      // four bits become a grain of 0 to 15.
      noise = noise * 1664525 + 1013904223;
      const int grain = static_cast<int>(noise >> 28);
      // Each gradient ends at 199, for example 3999 / 20, so with the grain no channel exceeds
      // 214.
      pixSetRGBPixel(pix.get(), x, y, x / 20 + grain, y / 15 + grain, (x + y) / 35 + grain);
    }
  }
  if (pixWriteJpeg(file.c_str(), pix.get(), kQuality, 0) != 0) {
    throw std::runtime_error("cannot write the photo");
  }
}

void measure_photo_card() {
  test::Home home;
  const std::filesystem::path photo = home.path() / "large.jpg";
  write_large_photo(photo);
  // One more than the presses, since the first card is shown before any key.
  constexpr size_t kContacts = kPhotoKeyPresses + 1;
  for (size_t i = 0; i < kContacts; ++i) {
    const Uuid person = home.add_person("Ann", std::to_string(i));
    std::filesystem::copy_file(photo, must(cli::photo_utils::photo_path(person)));
  }
  // Decodes the same file in full, as the floor.
  const Measurement decoding = time_function(
      [&] { const platform::OwnedPix pix(pixRead(photo.c_str())); }, {.count = kPhotoKeyPresses});
  test::Terminal screen = home.start({"browse"});
  screen.await("▀");
  report({"card with a 12-megapixel photo / one full decoding",
          time_next_key(screen, kContacts, kPhotoKeyPresses), decoding, 0.5});
}

void measure_browser() {
  const FrameTimes few = time_frames(kFewContacts);
  const FrameTimes many = time_frames(kManyContacts);
  report({"key to card frame, 100,000 / 1,000 contacts", many.card, few.card, 2});
  report({"key to table frame, 100,000 / 1,000 contacts", many.table, few.table, 2});
  measure_photo_card();
}

const Group group("browser", measure_browser);

}  // namespace
}  // namespace kinfolio::bench
