#include "cli/ai/config.h"

#include "support/home.h"

namespace kinfolio::cli::ai {
namespace {

using test::must;
using testing::ElementsAre;

class AiSettings : public test::HomeTest {
 protected:
  AiConfig load() { return must(AiConfig::load(home.db())); }
  std::vector<std::string> stored() {
    return home.rows("SELECT key, value FROM app_settings WHERE key GLOB 'ai_*' ORDER BY key");
  }
};

TEST_F(AiSettings, TheEnvironmentOverridesButCannotSwitchTheAssistantOn) {
  EXPECT_EQ(load(), AiConfig{});
  must(AiConfig{.api_key = "stored", .api_url = "http://a", .api_endpoint = "/a"}.save(home.db()));
  home.set_env("AI_API_KEY", "");
  home.set_env("AI_API_URL", "http://b");
  home.set_env("AI_API_ENDPOINT", "/not-utf8\xff");
  EXPECT_EQ(load(), (AiConfig{.api_key = "", .api_url = "http://b", .api_endpoint = "/a"}));

  must(home.db().set_setting("ai_provider", " remote"));
  EXPECT_FALSE(load().is_configured());
  must(home.db().set_setting("ai_provider", "REMOTE"));
  EXPECT_TRUE(load().is_configured());
}

TEST_F(AiSettings, SavingKeepsAbsentFieldsAndSpellsTheLocalModelOneWay) {
  must(home.db().set_setting("ai_model", "small"));
  must(home.db().set_setting("ai_local_model", "llama3.1_8b"));
  EXPECT_EQ(load().local_model, std::nullopt);
  must(home.db().set_setting("ai_local_model", "LLAMA3.1-8B"));
  must(AiConfig{.local_model = load().local_model}.save(home.db()));
  EXPECT_THAT(stored(),
              ElementsAre("ai_local_model|llama31-8b", "ai_model|small", "ai_provider|none"));
}

TEST_F(AiSettings, ClearingRemovesWhatItCanAndTellsOfAKeyThatStays) {
  must(AiConfig{.api_key = "k", .model = "m"}.save(home.db()));
  home.sql(
      "CREATE TRIGGER stuck BEFORE DELETE ON app_settings WHEN old.key = 'ai_api_key' "
      "BEGIN SELECT RAISE(FAIL, 'stuck'); END");
  EXPECT_FALSE(AiConfig::clear(home.db()));
  EXPECT_THAT(stored(), ElementsAre("ai_api_key|k"));
  home.sql("DROP TRIGGER stuck");
  must(AiConfig::clear(home.db()));
  EXPECT_THAT(stored(), ElementsAre());
}

}  // namespace
}  // namespace kinfolio::cli::ai
