#include <allheaders.h>

#include "base/text.h"
#include "cli/photo/photo_utils.h"
#include "platform/files.h"
#include "platform/image.h"

#include "support/home.h"

namespace kinfolio::cli::photo_utils {
namespace {

using namespace std::string_literals;
using platform::Colour;
using platform::Image;
using platform::OwnedPix;
using test::must;
using testing::HasSubstr;
using testing::StartsWith;

constexpr Colour kRed{255, 0, 0};
constexpr Colour kBlue{0, 0, 255};
constexpr Colour kWhite{255, 255, 255};

MATCHER_P(IsAbout, colour, "") {
  constexpr int kLoss = 24;
  return std::abs(arg.red - colour.red) < kLoss && std::abs(arg.green - colour.green) < kLoss &&
         std::abs(arg.blue - colour.blue) < kLoss;
}

enum class Bottom { Blue, Transparent };

/// The upper half is red.
std::string picture(int format, int width = 64, int height = 48, Bottom bottom = Bottom::Blue) {
  const OwnedPix pix(pixCreate(width, height, 32));
  const l_uint32 lower = bottom == Bottom::Blue ? 0x0000ffff : 0x0000ff00;
  if (bottom == Bottom::Transparent) pixSetSpp(pix.get(), 4);
  for (int y = 0; y < height; ++y) {
    std::fill_n(pixGetData(pix.get()) + ptrdiff_t{y} * width, width,
                y < height / 2 ? 0xff0000ff : lower);
  }
  l_uint8* data = nullptr;
  size_t size = 0;
  EXPECT_EQ(pixWriteMem(&data, &size, pix.get(), format), 0);
  std::string bytes(reinterpret_cast<const char*>(data), size);
  lept_free(data);
  return bytes;
}

std::string words(std::initializer_list<uint32_t> values) {
  std::string bytes;
  for (const uint32_t value : values) {
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(value >> shift);
  }
  return bytes;
}

/// A 32-bit BMP with an alpha mask, whose rows are stored from the bottom up.
std::string bmp32(uint32_t width, uint32_t height, const std::string& pixels) {
  return "BM" +
         words({0, 0, 70, 56, width, height, 0x200001, 3, 0, 0, 0, 0, 0, 0xff0000, 0xff00, 0xff,
                0xff000000}) +
         pixels;
}

/// A GIF of one black pixel, which is transparent, in a frame that claims the given size.
std::string gif(const std::string& size) {
  return "GIF89a\1\0\1\0\x80\0\0\0\0\0\0\0\xff!\xf9\4\1\0\0\0\0,\0\0\0\0"s + size +
         "\0\2\2\x44\1\0;"s;
}

class Photos : public test::HomeTest {
 protected:
  void SetUp() override {
    for (const char* name : {"TERM_PROGRAM", "LC_TERMINAL", "COLORTERM", "TMUX"}) {
      home.set_env(name, std::nullopt);
    }
  }

  test::Outcome set_from(const std::string& name, const std::string& bytes) {
    return home.run({"photo", "ann", home.write(name, bytes)});
  }
  std::string stored() const { return must(platform::read_file(must(photo_path(ann)))); }

  const Uuid ann = home.add_person("Ann", "Lee");
};

TEST_F(Photos, EveryFormatBecomesAJpegOfTheSameSizeAndColours) {
  const std::pair<const char*, int> formats[] = {
      {"a.JPG", IFF_JFIF_JPEG}, {"a.png", IFF_PNG}, {"a.gif", IFF_GIF},
      {"a.webp", IFF_WEBP},     {"a.bmp", IFF_BMP}, {"a.tiff", IFF_TIFF_ZIP}};
  for (const auto& [name, format] : formats) {
    SCOPED_TRACE(name);
    delete_photo(ann);
    const test::Outcome outcome = set_from(name, picture(format));
    ASSERT_EQ(outcome.out + outcome.err, "Photo set for Ann Lee.\n");
    EXPECT_THAT(stored(), StartsWith("\xff\xd8"));
    const Image image = must(Image::decode(stored()));
    EXPECT_EQ(image.size().width, 64U);
    EXPECT_EQ(image.size().height, 48U);
    EXPECT_THAT(image.pixel(30, 5), IsAbout(kRed));
    EXPECT_THAT(image.pixel(30, 42), IsAbout(kBlue));
  }
}

TEST_F(Photos, TransparencyIsLaidOnWhite) {
  for (const std::string& bytes : {picture(IFF_PNG, 64, 48, Bottom::Transparent),
                                   picture(IFF_WEBP, 64, 48, Bottom::Transparent),
                                   picture(IFF_TIFF, 64, 48, Bottom::Transparent),
                                   bmp32(1, 2, words({0x000000ff, 0xffff0000}))}) {
    SCOPED_TRACE(bytes.substr(0, 2));
    const Image image = must(Image::decode(bytes));
    EXPECT_THAT(image.pixel(0, 0), IsAbout(kRed));
    EXPECT_THAT(image.pixel(0, image.size().height - 1), IsAbout(kWhite));
  }
  EXPECT_THAT(must(Image::decode(gif("\1\0\1\0"s))).pixel(0, 0), IsAbout(kWhite));
}

TEST_F(Photos, BadFilesAreRefusedInOneLineAndKeepTheEarlierPhoto) {
  ASSERT_EQ(set_from("good.png", picture(IFF_PNG)).status, 0);
  const std::string earlier = stored();
  const auto cut = [](int format) {
    const std::string whole = picture(format, 640, 480);
    return whole.substr(0, whole.size() / 2);
  };
  const std::pair<const char*, std::string> files[] = {{"text.png", "this is no picture at all"},
                                                       {"empty.jpg", ""},
                                                       {"a.txt", picture(IFF_PNG)},
                                                       {"png.jpg", picture(IFF_PNG)},
                                                       {"cut.jpg", cut(IFF_JFIF_JPEG)},
                                                       {"cut.png", cut(IFF_PNG)},
                                                       {"cut.gif", cut(IFF_GIF)},
                                                       {"cut.webp", cut(IFF_WEBP)},
                                                       {"cut.bmp", cut(IFF_BMP)},
                                                       {"cut.tiff", cut(IFF_TIFF)},
                                                       {"short.bmp", bmp32(100, 100, "abcd")}};
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    const test::Outcome outcome = set_from(name, bytes);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_THAT(outcome.err, HasSubstr("Invalid image file: "));
    EXPECT_EQ(text::split_lines(outcome.err).size(), 1U) << outcome.err;
    EXPECT_EQ(stored(), earlier);
  }
}

TEST_F(Photos, EnormousClaimedSizesAreRefusedBeforeDecoding) {
  std::string png = picture(IFF_PNG);
  png.replace(16, 8, "\0\0\x75\x30\0\0\x75\x30"s);
  std::string jpeg = picture(IFF_JFIF_JPEG);
  jpeg.replace(jpeg.find("\xff\xc0") + 5, 4, "\x75\x30\x75\x30");
  for (const std::string& bytes : {png, jpeg, gif("\xff\xff\xff\xff"), bmp32(30000, 30000, "")}) {
    EXPECT_EQ(test::error_of(Image::decode(bytes)), "the image is too large") << bytes.substr(0, 2);
  }
}

TEST_F(Photos, AFailedSaveKeepsTheEarlierPhoto) {
  ASSERT_EQ(set_from("good.png", picture(IFF_PNG)).status, 0);
  const std::string earlier = stored();
  const int wider_than_any_jpeg = 70000;
  EXPECT_THAT(set_from("wide.png", picture(IFF_PNG, wider_than_any_jpeg, 2)).err,
              HasSubstr("Failed to save photo: "));
  EXPECT_EQ(stored(), earlier);
}

TEST_F(Photos, TheCommandUsesTheDialogClearsAndSaysWhatIsMissing) {
  EXPECT_THAT(home.run({"photo", "  "}).err, HasSubstr("Contact identifier cannot be empty."));
  EXPECT_EQ(home.run({"photo", "bob", "a.png"}).out, "No contact found.\n");
  EXPECT_THAT(home.run({"photo", "ann", "/no.png"}).err,
              HasSubstr("Image file not found: /no.png"));
  EXPECT_EQ(home.run({"photo", "ann"}).out, "No file selected.\n");

  const std::string file = home.write("my face.png", picture(IFF_PNG));
  for (const char* dialog : {"zenity", "osascript"}) {
    home.install_program(dialog, fmt::format("echo '{}'", file));
  }
  EXPECT_EQ(home.run({"photo", "ann"}).out, "Photo set for Ann Lee.\n");
  EXPECT_TRUE(photo_exists(ann));
  EXPECT_EQ(home.run({"photo", "ann", file, "--clear"}).out, "Photo cleared for Ann Lee.\n");
  EXPECT_FALSE(photo_exists(ann));
}

TEST_F(Photos, BytesAreSavedOnlyWhenTheyDifferFromTheLastOnes) {
  const std::string bytes = gif("\1\0\1\0"s);
  EXPECT_EQ(would_photo_change(ann, "no image"), PhotoChange::Failed);
  EXPECT_EQ(save_photo_bytes_if_changed(ann, "no image"), PhotoChange::Failed);
  EXPECT_EQ(would_photo_change(ann, bytes), PhotoChange::Changed);
  EXPECT_FALSE(photo_exists(ann));
  EXPECT_EQ(save_photo_bytes_if_changed(ann, bytes), PhotoChange::Changed);
  EXPECT_EQ(must(platform::read_file(must(hash_path(ann)))), "6502989064019256209");

  must(save_photo(ann, home.write("own.png", picture(IFF_PNG))));
  const std::string own_choice = stored();
  EXPECT_EQ(would_photo_change(ann, bytes), PhotoChange::Unchanged);
  EXPECT_EQ(save_photo_bytes_if_changed(ann, bytes), PhotoChange::Unchanged);
  EXPECT_EQ(stored(), own_choice);

  must(platform::replace_file(must(hash_path(ann)), "123\n"));
  EXPECT_EQ(read_stored_hash(ann), 123U);
  must(platform::replace_file(must(hash_path(ann)), "-123"));
  EXPECT_EQ(read_stored_hash(ann), std::nullopt);
  EXPECT_EQ(save_photo_bytes_if_changed(ann, bytes), PhotoChange::Changed);
  delete_photo(ann);
  EXPECT_EQ(read_stored_hash(ann), std::nullopt);
}

TEST_F(Photos, RenderingFitsTheBoxAndFollowsWhatTheTerminalAnnounces) {
  EXPECT_EQ(render_photo(ann), "");
  save_photo_bytes_if_changed(ann, picture(IFF_PNG, 800, 400));
  const std::string blocks = render_photo(ann);
  const auto lines = text::split_lines(blocks);
  ASSERT_EQ(lines.size(), 6U);
  EXPECT_EQ(lines.front(), text::repeat("\x1b[38;5;196m\x1b[48;5;196m▀", 24) + "\x1b[0m");
  EXPECT_THAT(std::string(lines.back()), StartsWith("\x1b[38;5;21m"));
  home.start({"browse"}).await(text::repeat("▀", 24)).await("Ann Lee");

  home.set_env("COLORTERM", "truecolor");
  EXPECT_THAT(render_photo(ann), StartsWith("\x1b[38;2;25"));
  home.set_env("TERM_PROGRAM", "iTerm.app");
  EXPECT_THAT(render_photo(ann), StartsWith("\x1b]1337;File=inline=1;"));
  EXPECT_THAT(render_photo(ann), HasSubstr("width=24;height=12:/9j/"));

  must(platform::replace_file(must(photo_path(ann)), "damaged beyond repair"));
  EXPECT_EQ(render_photo(ann), "");
}

}  // namespace
}  // namespace kinfolio::cli::photo_utils
