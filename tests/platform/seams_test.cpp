/*
 * Checks the places where the platform code meets terminals, child programs, AppleScript and file
 * dialogs. Key decoding is tested on plain byte strings; the rest runs shell scripts that the
 * fixture's home puts first on PATH, so no real dialog or script host is involved.
 */
#include "platform/applescript.h"
#include "platform/desktop.h"
#include "platform/key.h"
#include "platform/process.h"
#include "support/home.h"

namespace kinfolio::platform {
namespace {

using test::error_of;
using test::must;

TEST(Keys, AreDecodedFromWhatTerminalsSend) {
  const auto character = [](char32_t value) { return Key{KeyCode::Character, value}; };
  const struct {
    std::string_view bytes;
    std::optional<Key> key;
    // The number of bytes used up. With no key, 0 means that the sequence may still be completed,
    // while a larger number means that those bytes are dropped. For "\x1b[1\r" that is 3, which
    // leaves "\r" to be read as Enter; for "\x1b[1;5Dx" 6 bytes make the key and "x" remains.
    size_t size;
  } cases[] = {{"éa", character(U'é'), 2},
               {"\r", Key{KeyCode::Enter}, 1},
               {"\x03", Key{.code = KeyCode::Character, .character = 'c', .control = true}, 1},
               {"\x1b"
                "d",
                Key{.code = KeyCode::Character, .character = 'd', .alt = true}, 2},
               {"\x1bOA", Key{KeyCode::Up}, 3},
               {"\x1b[1;5Dx", Key{.code = KeyCode::Left, .control = true}, 6},
               {"\x1b[6~", Key{KeyCode::PageDown}, 4},
               {"\x1b\x1b[A", Key{KeyCode::Esc}, 1},
               {"\x1b[?1;2cq", std::nullopt, 7},
               {"\x1b[1\r", std::nullopt, 3},
               {"\xffxyz", std::nullopt, 1},
               {"\x1b", std::nullopt, 0},
               {"\x1b[1;", std::nullopt, 0},
               {"\xe6\x97", std::nullopt, 0},
               {"\x97", std::nullopt, 1},
               {"\xe6"
                "a",
                std::nullopt, 1}};
  for (const auto& [bytes, key, size] : cases) {
    const DecodedKey decoded = decode_key(bytes, MoreInput::Possible);
    EXPECT_EQ(decoded.key, key) << testing::PrintToString(bytes);
    EXPECT_EQ(decoded.size, size) << testing::PrintToString(bytes);
  }
  // A lone escape byte may begin a sequence, so it becomes the Esc key only when nothing more can
  // follow.
  EXPECT_EQ(decode_key("\x1b", MoreInput::None).key, Key{KeyCode::Esc});
}

class Programs : public test::HomeTest {};

TEST_F(Programs, BothOutputsAreDrained) {
  // Both amounts exceed what a pipe usually holds, and the errors come first. A caller that read
  // all of the output before the errors would wait forever, as the program would be stuck writing.
  home.install_program("noisy", "head -c 300000 /dev/zero >&2; head -c 200000 /dev/zero; exit 3");
  // Exit status 3 is still a result and not an error, so both outputs stay available.
  const ProgramResult result = must(run_program({"noisy"}));
  EXPECT_FALSE(result.succeeded);
  EXPECT_EQ(result.out.size(), 200000U);
  EXPECT_EQ(result.err.size(), 300000U);
}

TEST_F(Programs, AScriptThatCannotBePassedWholeIsNotRun) {
  home.record_osascript();
  // The explicit length keeps the NUL in the string. As a program argument the script would end
  // there, and only "a" would run.
  EXPECT_FALSE(run_applescript(std::string("a\0b", 3)));
  // Too long for the system to accept as an argument.
  EXPECT_FALSE(run_applescript(std::string(4'000'000, 'a')));
  EXPECT_THAT(home.recorded_scripts(), testing::IsEmpty());
}

TEST_F(Programs, FailuresOfAScriptAreSorted) {
  // The first complaint matches both hints, and the one about permission must win. In the last,
  // the blanks are trimmed and the invalid byte becomes U+FFFD.
  const std::pair<const char*, const char*> cases[] = {{"Not Authorized; no account", "allow"},
                                                       {"Can’t get account 1", "sign in"},
                                                       {" Boom\xff\n", "Send failed: Boom\uFFFD"}};
  for (const auto& [complaint, message] : cases) {
    home.record_osascript({.status = 1, .err = complaint});
    EXPECT_EQ(error_of(run_applescript("x", {"allow", "sign in"})), message);
  }
}

TEST_F(Programs, TheFileDialogGivesAPathOrNothing) {
  const FileDialog dialog{"Pick", "CSV files", {"csv"}};
  EXPECT_EQ(choose_file(dialog), std::nullopt);
  // Which of the two is asked depends on the platform, so both give the same answer. The line
  // break from `echo` must not end up in the path.
  for (const char* name : {"zenity", "osascript"}) home.install_program(name, "echo '/a b.csv'");
  EXPECT_EQ(choose_file(dialog), "/a b.csv");
}

}  // namespace
}  // namespace kinfolio::platform
