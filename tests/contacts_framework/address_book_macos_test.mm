#include <gtest/gtest.h>

#import <Contacts/Contacts.h>

#include "platform/address_book.h"

namespace kinfolio::platform {
namespace {

NSDictionary* values(std::initializer_list<std::pair<NSString*, id>> entries) {
  NSMutableDictionary* all = [NSMutableDictionary dictionary];
  for (const auto& entry : entries) [all setValue:entry.second forKey:entry.first];
  return all;
}

CNLabeledValue* labeled(NSString* label, id value) {
  return [CNLabeledValue with:values({{@"label", label}, {@"value", value}})];
}

NSError* error(NSString* domain, NSInteger code, NSString* description) {
  return [NSError errorWithDomain:domain
                             code:code
                         userInfo:values({{NSLocalizedDescriptionKey, description}})];
}

class ContactsFramework : public testing::Test {
 protected:
  ContactsFramework() { fake_contacts = {}; }
  ~ContactsFramework() override { [pool_ release]; }

  static void store(std::initializer_list<NSString*> identifiers) {
    for (NSString* each : identifiers) {
      fake_contacts.contacts.push_back(values({{@"identifier", each}}));
    }
  }

  NSAutoreleasePool* pool_ = [NSAutoreleasePool new];
  std::unique_ptr<AddressBook> book = open_system_address_book();
};

TEST_F(ContactsFramework, TellsEachAuthorizationStatus) {
  using enum Authorization;
  fake_contacts.status = 0;
  for (const Authorization expected : {NotDetermined, Restricted, Denied, Authorized, Unknown}) {
    EXPECT_EQ(book->authorization(), expected) << fake_contacts.status;
    ++fake_contacts.status;
  }
}

TEST_F(ContactsFramework, WaitsForTheAnswerFromAnotherThread) {
  EXPECT_TRUE(book->request_access().value().granted);

  fake_contacts.reply = FakeContacts::Reply::Drop;
  EXPECT_FALSE(book->request_access().has_value());

  fake_contacts.reply = FakeContacts::Reply::Refuse;
  EXPECT_EQ(book->request_access().value().reason, std::nullopt);

  fake_contacts.failure = error(CNErrorDomain, 100, @"Access Denied");
  const AccessAnswer refusal = book->request_access().value();
  EXPECT_FALSE(refusal.granted);
  EXPECT_EQ(refusal.reason, "Access Denied");
}

TEST_F(ContactsFramework, FetchesEveryProperty) {
  NSDateComponents* birthday = [[NSDateComponents new] autorelease];
  [birthday setMonth:3];
  [birthday setDay:7];
  id phone = [CNPhoneNumber with:values({{@"stringValue", @"555-0100"}})];
  id address = [CNPostalAddress with:values({{@"street", @"1 Main St"},
                                             {@"city", @"Boston"},
                                             {@"state", @"MA"},
                                             {@"postalCode", @"02110"},
                                             {@"country", @"US"}})];
  fake_contacts.contacts.push_back(values({
      {@"identifier", @"A1"},
      {@"givenName", [NSString stringWithUTF8String:"Zoë"]},
      {@"familyName", @"Lee"},
      {@"middleName", @"May"},
      {@"namePrefix", @"Dr."},
      {@"nameSuffix", @"Jr."},
      {@"nickname", @"Zo"},
      {@"organizationName", @"Acme"},
      {@"jobTitle", @"Engineer"},
      {@"emailAddresses", [NSArray arrayWithObjects:labeled(@"wrong kind", phone),
                                                    labeled(nil, @"zoe@example.org"), nil]},
      {@"phoneNumbers", [NSArray arrayWithObject:labeled(@"iPhone", phone)]},
      {@"postalAddresses", [NSArray arrayWithObject:labeled(@"_$!<Home>!$_", address)]},
      {@"birthday", birthday},
      {@"imageData", [NSData dataWithBytes:"a\0b" length:3]},
  }));
  store({@"bare"});

  const std::vector<Contact> all = book->fetch_all().value();
  ASSERT_EQ(all.size(), 2U);
  const Contact& zoe = all[0];
  using Texts = std::vector<std::string>;
  EXPECT_EQ(
      (Texts{zoe.identifier, zoe.given_name, zoe.family_name, zoe.middle_name, zoe.name_prefix,
             zoe.name_suffix, zoe.nickname, zoe.organization_name, zoe.job_title}),
      (Texts{"A1", "Zoë", "Lee", "May", "Dr.", "Jr.", "Zo", "Acme", "Engineer"}));
  ASSERT_EQ(zoe.emails.size(), 1U);
  EXPECT_EQ(zoe.emails[0].value, "zoe@example.org");
  EXPECT_EQ(zoe.emails[0].label, std::nullopt);
  EXPECT_EQ(zoe.phones.at(0).value, "555-0100");
  EXPECT_EQ(zoe.phones.at(0).label, "iPhone");
  const PostalAddress& home = zoe.postal_addresses.at(0);
  EXPECT_EQ((Texts{home.label.value(), home.street, home.city, home.state, home.postal_code,
                   home.country}),
            (Texts{"_$!<Home>!$_", "1 Main St", "Boston", "MA", "02110", "US"}));
  EXPECT_EQ(zoe.birthday.value().year, 0);
  EXPECT_EQ(zoe.birthday.value().month, 3);
  EXPECT_EQ(zoe.birthday.value().day, 7);
  EXPECT_EQ(zoe.image, std::string("a\0b", 3));

  EXPECT_EQ(all[1].given_name + all[1].image, "");
  EXPECT_FALSE(all[1].birthday.has_value());
}

TEST_F(ContactsFramework, DeletesOneOrManyWithOneRequest) {
  store({@"A", @"B", @"C", @"D"});
  EXPECT_TRUE(book->mark_for_deletion("A").value());
  EXPECT_TRUE(book->delete_marked());
  EXPECT_EQ(fake_contacts.contacts.size(), 3U);

  EXPECT_FALSE(book->mark_for_deletion("A").value());
  EXPECT_TRUE(book->mark_for_deletion("B").value());
  EXPECT_TRUE(book->mark_for_deletion("D").value());
  EXPECT_TRUE(book->delete_marked());
  EXPECT_EQ(fake_contacts.save_requests, 2);
  const std::vector<Contact> left = book->fetch_all().value();
  ASSERT_EQ(left.size(), 1U);
  EXPECT_EQ(left[0].identifier, "C");
}

TEST_F(ContactsFramework, OnlyAMissingRecordIsNoFailure) {
  store({@"A"});
  EXPECT_TRUE(book->mark_for_deletion("A").value());
  for (NSError* failure :
       {error(CNErrorDomain, 1, @"It is locked"), error(@"Other", 200, @"It is locked")}) {
    fake_contacts.failure = failure;
    const Result<bool> marked = book->mark_for_deletion("A");
    ASSERT_FALSE(marked);
    EXPECT_EQ(marked.error().message, "It is locked");
  }
  EXPECT_EQ(book->fetch_all().error().message, "It is locked");
  EXPECT_EQ(book->delete_marked().error().message, "It is locked");
}

}  // namespace
}  // namespace kinfolio::platform
