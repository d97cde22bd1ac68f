#include "platform/terminal_image.h"

#include "base/crypto.h"
#include "base/text.h"
#include "platform/image.h"
#include "platform/paths.h"

namespace kinfolio::platform {
namespace {

/// Pixels across one cell of a high-resolution screen. A cell is twice as high as it is wide.
constexpr size_t kCellWidth = 16;

enum class Palette { TrueColour, Indexed };
enum class Layer { Foreground = 38, Background = 48 };

bool announces(const char* variable, std::string_view word) {
  return text::contains(environment_variable(variable).value_or(""), word);
}

bool shows_inline_images() {
  // tmux inherits the variables of the terminal around it, but swallows the sequence.
  if (environment_variable("TMUX")) return false;
  return announces("TERM_PROGRAM", "iTerm") || announces("TERM_PROGRAM", "WezTerm") ||
         announces("LC_TERMINAL", "iTerm");
}

Palette announced_palette() {
  const bool has_all = announces("COLORTERM", "truecolor") || announces("COLORTERM", "24bit");
  return has_all ? Palette::TrueColour : Palette::Indexed;
}

/// The nearest of the levels 0, 95, 135, 175, 215 and 255 of the 256-colour cube.
int cube_level(int value) {
  if (value < 48) return 0;
  return value < 115 ? 1 : (value - 35) / 40;
}

std::string set_colour(Layer layer, Colour colour, Palette palette) {
  const int code = static_cast<int>(layer);
  if (palette == Palette::TrueColour) {
    return fmt::format("\x1b[{};2;{};{};{}m", code, colour.red, colour.green, colour.blue);
  }
  const int index =
      16 + 36 * cube_level(colour.red) + 6 * cube_level(colour.green) + cube_level(colour.blue);
  return fmt::format("\x1b[{};5;{}m", code, index);
}

Result<std::string> render_half_blocks(std::string_view bytes, TerminalSize box, Palette palette) {
  const Image image = TRY(Image::decode_to_fit(bytes, {box.columns, 2 * box.rows}));
  const PixelSize size = image.size();
  std::string output;
  for (size_t y = 0; y < size.height; y += 2) {
    for (size_t x = 0; x < size.width; ++x) {
      output += set_colour(Layer::Foreground, image.pixel(x, y), palette);
      if (y + 1 < size.height) {
        output += set_colour(Layer::Background, image.pixel(x, y + 1), palette);
      }
      output += "▀";
    }
    output += "\x1b[0m\n";
  }
  return output;
}

Result<std::string> render_inline(std::string_view bytes, TerminalSize box) {
  const PixelSize pixels{box.columns * kCellWidth, box.rows * 2 * kCellWidth};
  const Image image = TRY(Image::decode_to_fit(bytes, pixels));
  const std::string jpeg = TRY(image.to_jpeg());
  return fmt::format(
      "\x1b]1337;File=inline=1;preserveAspectRatio=1;size={};width={};height={}:{}\a\n",
      jpeg.size(), box.columns, box.rows, crypto::to_base64(jpeg));
}

}  // namespace

Result<std::string> render_image(std::string_view bytes, TerminalSize box) {
  if (shows_inline_images()) return render_inline(bytes, box);
  return render_half_blocks(bytes, box, announced_palette());
}

}  // namespace kinfolio::platform
