#include <gtest/gtest.h>

#include "cli/chat/command.h"
#include "cli/chat/line_editor.h"
#include "cli/chat/reply_text.h"

namespace kinfolio::cli::chat {
namespace {

using Kind = ChatCommand::Kind;
using platform::KeyCode;

TEST(ChatCommands, AreReadFromAnyLine) {
  const std::pair<const char*, ChatCommand> cases[] = {
      {" \u00a0", {Kind::Empty}},
      {"HeLp", {Kind::Help}},
      {"?", {Kind::Help}},
      {"BYE", {Kind::Quit}},
      {"/bye", {Kind::Text, "/bye"}},
      {"h", {Kind::Text, "h"}},
      {"help me", {Kind::Text, "help me"}},
      {"/", {Kind::Text, "/"}},
      {"/ list", {Kind::Text, "/ list"}},
      {" /ls all ", {Kind::List}},
      {"/S  Ann  Lee ", {Kind::Search, "Ann  Lee"}},
      {"/find  ", {Kind::Search}},
      {"/search\tann", {Kind::Text, "/search\tann"}},
      {"/MSG Bo", {Kind::Messages, "Bo"}},
      {"/teach Sync", {Kind::Teach, "Sync"}},
      {"/CLS now", {Kind::Clear}},
      {"/r", {Kind::Recent, "", 7}},
      {"/r 0", {Kind::Recent, "", 0}},
      {"/recent +5", {Kind::Recent, "", 5}},
      {"/recent -5", {Kind::Recent, "", 7}},
      {"/recent 3 days", {Kind::Recent, "", 7}},
      {"/recent 4294967296", {Kind::Recent, "", 7}}};
  for (const auto& [line, command] : cases) EXPECT_EQ(ChatCommand::parse(line), command) << line;
}

class ChatLineEditor : public testing::Test {
 protected:
  std::string press(KeyCode code) { return editor.edit({.code = code}).bytes(); }
  std::string type(std::u32string_view characters) {
    std::string written;
    for (const char32_t character : characters) {
      written += editor.edit({KeyCode::Character, character}).bytes();
    }
    return written;
  }

  LineEditor editor;
};

TEST_F(ChatLineEditor, EditsInTheMiddleByCharacters) {
  for (const KeyCode code : {KeyCode::Backspace, KeyCode::Delete, KeyCode::Left, KeyCode::Right,
                             KeyCode::Up, KeyCode::Down, KeyCode::Tab, KeyCode::Resize}) {
    EXPECT_EQ(press(code), "");
  }
  EXPECT_EQ(type(U"aé"), "aé");
  EXPECT_EQ(press(KeyCode::Left), "\x1b[D");
  EXPECT_EQ(type(U"b"), "bé\x1b[1D");
  EXPECT_EQ(press(KeyCode::Backspace), "\bé \x1b[2D");
  EXPECT_EQ(press(KeyCode::Home), "\r> ");
  EXPECT_EQ(press(KeyCode::Delete), "é \x1b[2D");
  EXPECT_EQ(press(KeyCode::End), "\r> é");
  type(U"!");
  EXPECT_EQ(editor.take_line(), "é!");
}

TEST_F(ChatLineEditor, RecallsEarlierLinesUnchanged) {
  for (const char32_t* line : {U"old", U"", U"new "}) {
    type(line);
    editor.take_line();
  }
  EXPECT_EQ(press(KeyCode::Up), "\r> \x1b[Knew ");
  type(U"edited");
  EXPECT_EQ(press(KeyCode::Up), "\r> \x1b[Kold");
  EXPECT_EQ(press(KeyCode::Up), "\r> \x1b[Kold");
  EXPECT_EQ(press(KeyCode::Down), "\r> \x1b[Knew ");
  EXPECT_EQ(press(KeyCode::Down), "\r> \x1b[K");
  EXPECT_EQ(press(KeyCode::Down), "");
}

TEST(ChatReplyText, CommandLinesAreHiddenOrSetAside) {
  EXPECT_EQ(without_command_lines("\nOne\r\n  /search x\n\n two \n"), "One\n\n two");
  const ai::AiChatResult alternative = read_alternative({" Try\n\n /s a \n/s b"});
  EXPECT_EQ(alternative.response, "Try\n/s b");
  EXPECT_EQ(alternative.suggested_command, "/s a");
  EXPECT_EQ(read_alternative({"/s a", "/list"}).suggested_command, "/list");
}

TEST(ChatReplyText, TheFallbackTakesTwoWordsAfterTheFirstKeyword) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"who is IN New York City", "New York"},
      {"people at Acme", "at Acme"},
      {"at work at Acme in Rome", "Rome"},
      {"İİ from São Paulo", "São Paulo"},
      {"who is in", std::nullopt},
      {"x at Acme in  ", std::nullopt}};
  for (const auto& [request, query] : cases) EXPECT_EQ(fallback_query(request), query) << request;
}

}  // namespace
}  // namespace kinfolio::cli::chat
