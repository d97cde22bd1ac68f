// The part of the Contacts framework that the address book calls, written for its test.

#import <Foundation/Foundation.h>

#include <vector>

enum CNEntityType : NSInteger { CNEntityTypeContacts };
enum CNAuthorizationStatus : NSInteger {
  CNAuthorizationStatusNotDetermined,
  CNAuthorizationStatusRestricted,
  CNAuthorizationStatusDenied,
  CNAuthorizationStatusAuthorized
};
enum CNErrorCode : NSInteger { CNErrorCodeRecordDoesNotExist = 200 };

static NSString* const CNErrorDomain = @"CNErrorDomain";
static NSString* const CNContactIdentifierKey = @"identifier";
static NSString* const CNContactGivenNameKey = @"givenName";
static NSString* const CNContactFamilyNameKey = @"familyName";
static NSString* const CNContactMiddleNameKey = @"middleName";
static NSString* const CNContactNamePrefixKey = @"namePrefix";
static NSString* const CNContactNameSuffixKey = @"nameSuffix";
static NSString* const CNContactNicknameKey = @"nickname";
static NSString* const CNContactOrganizationNameKey = @"organizationName";
static NSString* const CNContactJobTitleKey = @"jobTitle";
static NSString* const CNContactEmailAddressesKey = @"emailAddresses";
static NSString* const CNContactPhoneNumbersKey = @"phoneNumbers";
static NSString* const CNContactPostalAddressesKey = @"postalAddresses";
static NSString* const CNContactBirthdayKey = @"birthday";
static NSString* const CNContactImageDataKey = @"imageData";

/// An object whose properties are the entries of a dictionary.
@interface FakeRecord : NSObject {
  NSDictionary* values_;
}
+ (id)with:(NSDictionary*)values;
@end

@interface CNLabeledValue : FakeRecord
- (NSString*)label;
- (id)value;
@end

@interface CNPhoneNumber : FakeRecord
- (NSString*)stringValue;
@end

@interface CNPostalAddress : FakeRecord
- (NSString*)street;
- (NSString*)city;
- (NSString*)state;
- (NSString*)postalCode;
- (NSString*)country;
@end

@interface CNContact : FakeRecord <NSMutableCopying>
- (NSString*)identifier;
- (NSString*)givenName;
- (NSString*)familyName;
- (NSString*)middleName;
- (NSString*)namePrefix;
- (NSString*)nameSuffix;
- (NSString*)nickname;
- (NSString*)organizationName;
- (NSString*)jobTitle;
- (NSArray*)emailAddresses;
- (NSArray*)phoneNumbers;
- (NSArray*)postalAddresses;
- (NSDateComponents*)birthday;
- (NSData*)imageData;
@end

@interface CNMutableContact : CNContact
@end

@interface CNSaveRequest : NSObject {
 @public
  NSMutableArray* deleted_;
}
- (void)deleteContact:(CNMutableContact*)contact;
@end

@interface CNContactStore : NSObject
+ (CNAuthorizationStatus)authorizationStatusForEntityType:(CNEntityType)type;
- (void)requestAccessForEntityType:(CNEntityType)type
                 completionHandler:(void (^)(BOOL granted, NSError* error))handler;
- (NSArray*)unifiedContactsMatchingPredicate:(NSPredicate*)predicate
                                 keysToFetch:(NSArray*)keys
                                       error:(NSError**)error;
- (CNContact*)unifiedContactWithIdentifier:(NSString*)identifier
                               keysToFetch:(NSArray*)keys
                                     error:(NSError**)error;
- (BOOL)executeSaveRequest:(CNSaveRequest*)request error:(NSError**)error;
@end

/// What every `CNContactStore` holds and does; a test sets it and looks at it.
struct FakeContacts {
  enum class Reply { Grant, Refuse, Drop };

  NSInteger status = CNAuthorizationStatusAuthorized;
  Reply reply = Reply::Grant;
  /// When set, what the access request, the fetches and the save requests fail with.
  NSError* failure = nil;
  /// The properties of each contact. A fetch gives only those that it asks for.
  std::vector<NSDictionary*> contacts;
  int save_requests = 0;
};

extern FakeContacts fake_contacts;
