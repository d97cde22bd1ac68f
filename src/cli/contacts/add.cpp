/*
 * Creates one contact from the given values, or from answers to prompts when no value was given.
 * `run_add` keeps a fixed order: fill the values, check them, look for a similar contact, and
 * write last. A cancel or a failed check therefore ends the command before the first insert. The
 * write puts the person and the details that hang on the person's id into one transaction.
 */
#include "cli/contacts/add.h"

#include <array>

#include "base/text.h"
#include "cli/ui/output.h"
#include "cli/ui/pickers.h"
#include "cli/ui/prompts.h"

namespace kinfolio::cli::add {
namespace {

// Bounds the extra work of the duplicate check, since the e-mails of each hit take a query of
// their own.
constexpr uint32_t kCandidatesExamined = 5;

struct Question {
  std::string_view label;
  std::optional<std::string> AddArgs::*value;
};

// The order here is the order of the prompts. Company and title are not among them, so a contact
// entered by prompts has neither.
constexpr std::array kQuestions{
    Question{"first", &AddArgs::first}, Question{"last", &AddArgs::last},
    Question{"email", &AddArgs::email}, Question{"phone", &AddArgs::phone},
    Question{"notes", &AddArgs::notes},
};

// Tests presence, not content. A company alone counts as given, so the prompts are skipped and
// `check_values` then fails for want of a name.
bool any_given(const AddArgs& values) {
  return values.first || values.last || values.email || values.phone || values.notes ||
         values.company || values.title;
}

bool has_company(const AddArgs& values) { return !text::is_blank(values.company.value_or("")); }

/// False when the user cancelled.
Result<bool> ask_values(AddArgs& values) {
  for (const Question& question : kQuestions) {
    const std::optional<std::string> answer = TRY(ui::prompt_field_optional(question.label));
    if (!answer) return false;
    // The member pointer selects the field, so the answer to "first" lands in `values.first`.
    values.*question.value = text::non_empty(*answer);
  }
  return true;
}

Result<void> check_values(const AddArgs& values) {
  if (!values.first && !values.last) return fail("At least first or last name is required.");
  if (values.email && !ui::is_valid_email(*values.email)) {
    return fail("Invalid email format: {}", *values.email);
  }
  // The title is stored on the link between person and company, so without a company it would have
  // no place. A blank title passes and is treated as none.
  if (!text::is_blank(values.title.value_or("")) && !has_company(values)) {
    return fail("A title requires a company.");
  }
  return {};
}

std::string label_of(const Person& person, const std::string& address) {
  const std::string name = ui::stored_name(person);
  return address.empty() ? name : fmt::format("{} ({})", name, address);
}

/// The label of a contact who seems to be the same person.
Result<std::optional<std::string>> find_similar(Database& db, const AddArgs& values) {
  Terms names;
  if (values.first) names.push_back(*values.first);
  if (values.last) names.push_back(*values.last);
  const auto hits = TRY(db.search_persons_multi(names, Case::Ignore, kCandidatesExamined));
  for (const Person& hit : hits) {
    const std::vector<Email> emails = TRY(db.get_emails_for_person(hit.id));
    // Compares optionals, so an absent name matches only an absent one: "Ann" without a last name
    // does not equal a stored "Ann Lee". Unlike the search, this test heeds case; "ann" finds
    // "Ann" but must then match by e-mail.
    if (hit.name_given == values.first && hit.name_family == values.last) {
      return label_of(hit, emails.empty() ? "" : emails.front().email_address);
    }
    for (const Email& email : emails) {
      if (values.email && text::equals_ignore_ascii_case(email.email_address, *values.email)) {
        return label_of(hit, email.email_address);
      }
    }
  }
  return std::nullopt;
}

/// Anything but a yes is a no, the lack of a terminal included.
Result<bool> confirm_duplicate(const std::string& label) {
  TRY(ui::print("Warning: Similar contact exists:\n  {}\n\n", label));
  return ui::confirm("Continue anyway?").value_or(false);
}

Result<void> store_details(Database& db, Uuid person_id, const AddArgs& values) {
  if (values.email) {
    TRY(db.insert_email({.id = Uuid::random(),
                         .person_id = person_id,
                         .email_address = *values.email,
                         .is_primary = true}));
  }
  if (values.phone) TRY(db.insert_phone(Phone::create(person_id, *values.phone)));
  // Past this line `values.company` is known to be set, which the dereference below needs.
  if (!has_company(values)) return {};
  const Organization company = TRY(db.get_or_create_organization(*values.company));
  PersonOrganization link = PersonOrganization::create(person_id, company.id);
  link.title = text::non_empty(values.title.value_or(""));
  link.is_primary = true;
  return db.insert_person_organization(link);
}

Result<Person> store_contact(Database& db, const AddArgs& values) {
  Person person = Person::create();
  person.name_given = values.first;
  person.name_family = values.last;
  person.notes = values.notes;
  person.compute_names();

  // Each `TRY` below returns before `commit` when an insert fails, so the commit is reached only
  // with the whole contact written.
  db::Transaction transaction = TRY(db.begin());
  TRY(db.insert_person(person));
  TRY(store_details(db, person.id, values));
  TRY(transaction.commit());
  return person;
}

}  // namespace

Result<void> run_add(Database& db, AddArgs values) {
  // The prompts run only when nothing was given. Cancelling is a normal end, not an error.
  if (!any_given(values) && !TRY(ask_values(values))) return ui::print("Cancelled.\n");
  TRY(check_values(values));
  const std::optional<std::string> similar = TRY(find_similar(db, values));
  if (similar && !TRY(confirm_duplicate(*similar))) return ui::print("Cancelled.\n");
  const Person person = TRY(store_contact(db, values));
  return ui::print("\nCreated: {}\n", ui::stored_name(person));
}

}  // namespace kinfolio::cli::add
