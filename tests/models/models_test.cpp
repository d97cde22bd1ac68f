/*
 * Checks how a person's names are derived and how words are parsed into enumerations, by direct
 * calls without a store or a screen.
 */
#include <gtest/gtest.h>

#include "models/contact_detail.h"
#include "models/task.h"

namespace kinfolio {
namespace {

TEST(Models, NamesAreDerivedFromThePartsThatArePresent) {
  // Expected texts are display, sort and search name joined by bars. An empty given name still
  // counts as present and leaves its space, as in ` Lee`; an absent one leaves none. Eastern order
  // drops the prefix.
  const std::pair<Person, std::string> cases[] = {
      {{.name_given = "Ann",
        .name_family = "Lée",
        .name_middle = "É",
        .name_prefix = "Dr",
        .name_suffix = "Jr"},
       "Dr Ann É Lée Jr|Lée, Ann|ann lée é"},
      {{.name_given = "Ann",
        .name_family = "Lee",
        .name_prefix = "Dr",
        .name_order = NameOrder::Eastern},
       "Lee Ann|Lee, Ann|ann lee"},
      {{.name_given = "", .name_family = "Lee"}, " Lee|Lee, | lee"},
      {{.name_nickname = "Bo", .preferred_name = "Rob"}, "|Bo|bo rob"},
      {{.preferred_name = "Rob"}, "|Rob|rob"},
      {{}, "||"}};
  // Each person is copied because `compute_names` writes the results into it.
  for (auto [person, names] : cases) {
    person.compute_names();
    EXPECT_EQ(person.display_name.value() + "|" + person.sort_name.value() + "|" +
                  person.search_name.value(),
              names);
  }
}

TEST(Models, OnlySomeEnumerationsForgiveCapitals) {
  // A word that is not recognised yields a default instead of an error.
  EXPECT_EQ(parse_name_order("Eastern"), NameOrder::Western);
  EXPECT_EQ(parse_privacy_level("pii"), PrivacyLevel::Pii);
  EXPECT_EQ(parse_privacy_level("PII"), PrivacyLevel::Personal);
  EXPECT_EQ(parse_email_type("WORK"), EmailType::Work);
  EXPECT_EQ(parse_phone_type(""), PhoneType::Mobile);
  EXPECT_EQ(parse_interaction_type("SMS"), InteractionType::Text);
}

}  // namespace
}  // namespace kinfolio
