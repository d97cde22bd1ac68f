// Built without automatic reference counting, so that the tests can also run it on GNUstep.

#import <Contacts/Contacts.h>
#import <Foundation/Foundation.h>

#include <future>
#include <utility>

#include "platform/address_book.h"

namespace kinfolio::platform {
namespace {

std::string bytes_of(NSData* data) {
  if ([data length] == 0) return {};
  return {static_cast<const char*>([data bytes]), [data length]};
}

std::string text_of(NSString* text) {
  // A lone surrogate has no UTF-8 form, and would otherwise cost the whole text.
  return bytes_of([text dataUsingEncoding:NSUTF8StringEncoding allowLossyConversion:YES]);
}

Failure fail_with(NSError* error) {
  return fail(Error{.message = error ? text_of([error localizedDescription]) : "unknown error"});
}

NSArray* create_keys_array() {
  return [NSArray arrayWithObjects:CNContactIdentifierKey, CNContactGivenNameKey,
                                   CNContactFamilyNameKey, CNContactMiddleNameKey,
                                   CNContactNamePrefixKey, CNContactNameSuffixKey,
                                   CNContactNicknameKey, CNContactOrganizationNameKey,
                                   CNContactJobTitleKey, CNContactEmailAddressesKey,
                                   CNContactPhoneNumbersKey, CNContactPostalAddressesKey,
                                   CNContactBirthdayKey, CNContactImageDataKey, nil];
}

/// The entries whose value is a `Value`, each read by `read` and given its label.
template <class Value, class Reader>
auto read_labeled(NSArray* entries, Reader read) {
  std::vector<std::invoke_result_t<Reader, Value*>> records;
  for (NSUInteger i = 0; i < [entries count]; ++i) {
    CNLabeledValue* entry = [entries objectAtIndex:i];
    const id value = [entry value];
    if (![value isKindOfClass:[Value class]]) continue;
    records.push_back(read(value));
    if ([entry label] != nil) records.back().label = text_of([entry label]);
  }
  return records;
}

LabeledText read_email(NSString* address) { return {.value = text_of(address)}; }

LabeledText read_phone(CNPhoneNumber* number) { return {.value = text_of([number stringValue])}; }

PostalAddress read_address(CNPostalAddress* address) {
  return {.street = text_of([address street]),
          .city = text_of([address city]),
          .state = text_of([address state]),
          .postal_code = text_of([address postalCode]),
          .country = text_of([address country])};
}

std::optional<Birthday> read_birthday(NSDateComponents* date) {
  if (date == nil) return std::nullopt;
  const auto part = [](NSInteger value) { return value == NSDateComponentUndefined ? 0 : value; };
  return Birthday{.year = part([date year]), .month = part([date month]), .day = part([date day])};
}

Contact read_contact(CNContact* contact) {
  return {
      .identifier = text_of([contact identifier]),
      .given_name = text_of([contact givenName]),
      .family_name = text_of([contact familyName]),
      .middle_name = text_of([contact middleName]),
      .name_prefix = text_of([contact namePrefix]),
      .name_suffix = text_of([contact nameSuffix]),
      .nickname = text_of([contact nickname]),
      .organization_name = text_of([contact organizationName]),
      .job_title = text_of([contact jobTitle]),
      .emails = read_labeled<NSString>([contact emailAddresses], read_email),
      .phones = read_labeled<CNPhoneNumber>([contact phoneNumbers], read_phone),
      .postal_addresses = read_labeled<CNPostalAddress>([contact postalAddresses], read_address),
      .birthday = read_birthday([contact birthday]),
      .image = bytes_of([contact imageData])};
}

bool is_missing_record(NSError* error) {
  return [[error domain] isEqualToString:CNErrorDomain] &&
         [error code] == CNErrorCodeRecordDoesNotExist;
}

/// Carries the user's decision from the framework's thread. Dropped unused, it ends the wait too.
class AnswerSender {
 public:
  using Receiver = std::future<std::optional<AccessAnswer>>;

  ~AnswerSender() { send(std::nullopt); }

  Receiver receiver() { return promise_.get_future(); }

  void send(std::optional<AccessAnswer> answer) {
    if (!std::exchange(is_sent_, true)) promise_.set_value(std::move(answer));
  }

 private:
  std::promise<std::optional<AccessAnswer>> promise_;
  bool is_sent_ = false;
};

class SystemAddressBook final : public AddressBook {
 public:
  SystemAddressBook() {
    @autoreleasepool {
      store_ = [[CNContactStore alloc] init];
    }
  }

  ~SystemAddressBook() override {
    @autoreleasepool {
      [deletions_ release];
      [store_ release];
    }
  }

  Authorization authorization() override {
    @autoreleasepool {
      switch ([CNContactStore authorizationStatusForEntityType:CNEntityTypeContacts]) {
        case CNAuthorizationStatusNotDetermined: return Authorization::NotDetermined;
        case CNAuthorizationStatusRestricted: return Authorization::Restricted;
        case CNAuthorizationStatusDenied: return Authorization::Denied;
        case CNAuthorizationStatusAuthorized: return Authorization::Authorized;
        default: return Authorization::Unknown;
      }
    }
  }

  std::optional<AccessAnswer> request_access() override { return send_access_request().get(); }

  Result<std::vector<Contact>> fetch_all() override {
    @autoreleasepool {
      NSError* error = nil;
      NSArray* found = [store_ unifiedContactsMatchingPredicate:[NSPredicate predicateWithValue:YES]
                                                    keysToFetch:create_keys_array()
                                                          error:&error];
      if (found == nil) return fail_with(error);
      std::vector<Contact> contacts;
      for (NSUInteger i = 0; i < [found count]; ++i) {
        @autoreleasepool {
          contacts.push_back(read_contact([found objectAtIndex:i]));
        }
      }
      return contacts;
    }
  }

  Result<bool> mark_for_deletion(const std::string& identifier) override {
    @autoreleasepool {
      NSString* wanted = [[[NSString alloc] initWithBytes:identifier.data()
                                                   length:identifier.size()
                                                 encoding:NSUTF8StringEncoding] autorelease];
      if (wanted == nil) return false;
      NSError* error = nil;
      CNContact* contact = [store_ unifiedContactWithIdentifier:wanted
                                                    keysToFetch:create_keys_array()
                                                          error:&error];
      if (contact == nil && is_missing_record(error)) return false;
      if (contact == nil) return fail_with(error);
      if (deletions_ == nil) deletions_ = [[CNSaveRequest alloc] init];
      [deletions_ deleteContact:[[contact mutableCopy] autorelease]];
      return true;
    }
  }

  Result<void> delete_marked() override {
    if (deletions_ == nil) return {};
    @autoreleasepool {
      CNSaveRequest* request = [deletions_ autorelease];
      deletions_ = nil;
      NSError* error = nil;
      if (![store_ executeSaveRequest:request error:&error]) return fail_with(error);
      return {};
    }
  }

 private:
  /// Afterwards only the framework's copy of the handler owns the sender.
  AnswerSender::Receiver send_access_request() {
    const auto sender = std::make_shared<AnswerSender>();
    AnswerSender::Receiver answer = sender->receiver();
    @autoreleasepool {
      [store_ requestAccessForEntityType:CNEntityTypeContacts
                       completionHandler:^(BOOL granted, NSError* error) {
                         AccessAnswer given{.granted = granted != NO};
                         if (error != nil) given.reason = text_of([error localizedDescription]);
                         sender->send(std::move(given));
                       }];
    }
    return answer;
  }

  CNContactStore* store_ = nil;
  CNSaveRequest* deletions_ = nil;
};

}  // namespace

std::unique_ptr<AddressBook> open_system_address_book() {
  return std::make_unique<SystemAddressBook>();
}

}  // namespace kinfolio::platform
