#import <Contacts/Contacts.h>

#include <Block.h>

#include <thread>

FakeContacts fake_contacts;

#define PROPERTY(Type, name)               \
  -(Type)name {                            \
    return [values_ objectForKey:@ #name]; \
  }

@implementation FakeRecord
+ (id)with:(NSDictionary*)values {
  FakeRecord* record = [[self new] autorelease];
  record->values_ = [values retain];
  return record;
}
- (void)dealloc {
  [values_ release];
  [super dealloc];
}
@end

@implementation CNLabeledValue
PROPERTY(NSString*, label)
PROPERTY(id, value)
@end

@implementation CNPhoneNumber
PROPERTY(NSString*, stringValue)
@end

@implementation CNPostalAddress
PROPERTY(NSString*, street)
PROPERTY(NSString*, city)
PROPERTY(NSString*, state)
PROPERTY(NSString*, postalCode)
PROPERTY(NSString*, country)
@end

@implementation CNContact
PROPERTY(NSString*, identifier)
PROPERTY(NSString*, givenName)
PROPERTY(NSString*, familyName)
PROPERTY(NSString*, middleName)
PROPERTY(NSString*, namePrefix)
PROPERTY(NSString*, nameSuffix)
PROPERTY(NSString*, nickname)
PROPERTY(NSString*, organizationName)
PROPERTY(NSString*, jobTitle)
PROPERTY(NSArray*, emailAddresses)
PROPERTY(NSArray*, phoneNumbers)
PROPERTY(NSArray*, postalAddresses)
PROPERTY(NSDateComponents*, birthday)
PROPERTY(NSData*, imageData)
- (id)mutableCopyWithZone:(NSZone*)zone {
  return [[CNMutableContact with:values_] retain];
}
@end

@implementation CNMutableContact
@end

@implementation CNSaveRequest
- (void)deleteContact:(CNMutableContact*)contact {
  NSAssert([contact isKindOfClass:[CNMutableContact class]], @"only a mutable copy can be deleted");
  if (deleted_ == nil) deleted_ = [NSMutableArray new];
  [deleted_ addObject:[contact identifier]];
}
- (void)dealloc {
  [deleted_ release];
  [super dealloc];
}
@end

static CNContact* fetch(NSDictionary* stored, NSArray* keys) {
  NSMutableDictionary* fetched = [NSMutableDictionary dictionary];
  for (NSString* key in keys) [fetched setValue:[stored objectForKey:key] forKey:key];
  return [CNContact with:fetched];
}

@implementation CNContactStore
+ (CNAuthorizationStatus)authorizationStatusForEntityType:(CNEntityType)type {
  return static_cast<CNAuthorizationStatus>(fake_contacts.status);
}

- (void)requestAccessForEntityType:(CNEntityType)type
                 completionHandler:(void (^)(BOOL granted, NSError* error))handler {
  std::thread([kept = Block_copy(handler), reply = fake_contacts.reply,
               failure = fake_contacts.failure] {
    @autoreleasepool {
      if (reply != FakeContacts::Reply::Drop) kept(reply == FakeContacts::Reply::Grant, failure);
    }
    Block_release(kept);
  }).detach();
}

- (NSArray*)unifiedContactsMatchingPredicate:(NSPredicate*)predicate
                                 keysToFetch:(NSArray*)keys
                                       error:(NSError**)error {
  *error = fake_contacts.failure;
  if (*error != nil) return nil;
  NSMutableArray* found = [NSMutableArray array];
  for (NSDictionary* stored : fake_contacts.contacts) {
    if ([predicate evaluateWithObject:stored]) [found addObject:fetch(stored, keys)];
  }
  return found;
}

- (CNContact*)unifiedContactWithIdentifier:(NSString*)identifier
                               keysToFetch:(NSArray*)keys
                                     error:(NSError**)error {
  *error = fake_contacts.failure;
  if (*error != nil) return nil;
  for (NSDictionary* stored : fake_contacts.contacts) {
    if ([identifier isEqual:[stored objectForKey:@"identifier"]]) return fetch(stored, keys);
  }
  *error = [NSError errorWithDomain:CNErrorDomain code:CNErrorCodeRecordDoesNotExist userInfo:nil];
  return nil;
}

- (BOOL)executeSaveRequest:(CNSaveRequest*)request error:(NSError**)error {
  ++fake_contacts.save_requests;
  *error = fake_contacts.failure;
  if (*error != nil) return NO;
  std::erase_if(fake_contacts.contacts, [&](NSDictionary* stored) {
    return [request->deleted_ containsObject:[stored objectForKey:@"identifier"]];
  });
  return YES;
}
@end
