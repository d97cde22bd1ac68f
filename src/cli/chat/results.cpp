/*
 * Runs searches and listings, prints a summary and opens the contact browser, all around
 * session.last_results. A search replaces that list whatever its outcome, while a listing that
 * fails or finds nothing leaves it alone. Database errors from searching and listing are printed
 * rather than returned, so they do not end the chat; errors in printing or browsing are passed on.
 */
#include "cli/chat/results.h"

#include <algorithm>

#include "base/text.h"
#include "cli/chat/help.h"
#include "cli/contacts/browser.h"
#include "cli/contacts/query.h"
#include "cli/ui/pickers.h"

namespace kinfolio::cli::chat {
namespace {

// Each row shown costs a query for the contact's details, so this also limits the database work
// per summary.
constexpr size_t kSummaryLimit = 10;
/// With more hits than these, refining the search is suggested.
constexpr size_t kFewHits = 5;

Result<std::vector<Person>> find_persons(Database& db, std::string_view query, QueryForm form) {
  constexpr std::string_view kOrganizationMarker = "at ";
  const bool starts_with_marker = text::to_ascii_lower(query).starts_with(kOrganizationMarker);
  // Plain words are searched as they are, and so is a query with markers allowed that contains
  // none.
  if (form == QueryForm::PlainWords || !(starts_with_marker || search::is_natural_query(query))) {
    return db.search_persons_multi(text::split_words(query), Case::Ignore, kNoLimit);
  }
  if (starts_with_marker) query.remove_prefix(kOrganizationMarker.size());
  search::ParsedQuery terms = search::parse_natural_query(query);
  // The marker was cut off before parsing, so words the parser took for names belong to the
  // organization: "at Acme" searches organizations for "Acme". Clearing the name terms keeps them
  // from being required as a person's name too.
  if (starts_with_marker) {
    terms.org_terms.insert(terms.org_terms.end(), terms.name_terms.begin(), terms.name_terms.end());
    terms.name_terms.clear();
  }
  return db.search_persons_natural(terms.name_terms, terms.location_terms, terms.org_terms,
                                   Case::Ignore, kNoLimit);
}

// Puts " at " only between two parts that exist: "Engineer at Acme", or "Engineer" or "Acme"
// alone. With neither the result is empty, and the caller leaves out the dash.
std::string describe(const Affiliation& affiliation) {
  const std::string title = affiliation.link.title.value_or("");
  const std::string& name = affiliation.organization.name;
  return title.empty() || name.empty() ? title + name : title + " at " + name;
}

void add_email_and_job(ui::Page& page, const ContactDetail& detail) {
  if (!detail.emails.empty()) page.add(" ({})", detail.emails.front().email_address);
  if (detail.organizations.empty()) return;
  const std::string job = describe(detail.organizations.front());
  if (!job.empty()) page.add(" - {}", job);
}

void add_results_summary(ui::Page& page, const ChatSession& session) {
  const std::vector<Person>& persons = session.last_results;
  const size_t shown = std::min(persons.size(), kSummaryLimit);
  for (size_t i = 0; i < shown; ++i) {
    page.add("  {}. {}", i + 1, ui::stored_name(persons[i]));
    // A contact whose details are missing or cannot be read is still listed, by name only.
    const auto detail = session.db.get_contact_detail(persons[i].id).value_or(std::nullopt);
    if (detail) add_email_and_job(page, *detail);
    page.add("\n");
  }
  // For 13 persons, 10 rows are followed by "... and 3 more".
  if (persons.size() > shown) page.add("  ... and {} more\n", persons.size() - shown);
}

ui::Page render_hits(const ChatSession& session) {
  ui::Page page;
  page.add("Found {} contacts:\n\n", session.last_results.size());
  add_results_summary(page, session);
  if (session.last_results.size() <= kFewHits) {
    return page.add("\n→ /browse to view and take action on these contacts\n");
  }
  return page.add("\n→ /browse to view all and take action\n")
      .add("→ Or refine: /search <more specific terms>\n");
}

}  // namespace

Result<ui::Exit> do_search_with_prompt(ChatSession& session, std::string_view query,
                                       QueryForm form) {
  Result<std::vector<Person>> hits = find_persons(session.db, query, form);
  // Replaced before anything is printed, because run_ai_turn's follow-up takes an empty list as
  // the sign of a search without result, and old hits would hide that.
  session.last_results = hits ? std::move(*hits) : std::vector<Person>();
  if (!hits) {
    TRY(ui::print("Search error: {}\n", hits.error().message));
  } else if (session.last_results.empty()) {
    TRY(ui::print("No matches for '{}'.\n", query));
  } else if (session.last_results.size() == 1) {
    TRY(ui::print("Found 1 match. Opening contact card...\n\n"));
    // The only path that can give something other than Back: the browser's Exit is passed on.
    return browse_last_results(session);
  } else {
    TRY(ui::print(render_hits(session)));
  }
  return ui::Exit::Back;
}

Result<void> do_list_with_prompt(ChatSession& session) {
  Result<std::vector<Person>> persons = session.db.list_persons(kNoLimit, 0);
  if (!persons) return ui::print("Error: {}\n", persons.error().message);
  if (persons->empty()) return ui::print("No contacts found.\n");
  session.last_results = std::move(*persons);

  ui::Page page;
  page.add("You have {} contacts:\n\n", session.last_results.size());
  add_results_summary(page, session);
  return ui::print(page.add("\n→ /browse to view and take action on contacts\n"));
}

Result<ui::Exit> browse_last_results(ChatSession& session) {
  const ui::Exit exit = TRY(list::run_browse(session.db, session.last_results, list::View::Card));
  // Only a return to the chat needs the welcome page again; on Quit the exit goes straight up to
  // the caller.
  if (exit == ui::Exit::Back) TRY(show_welcome(session));
  return exit;
}

}  // namespace kinfolio::cli::chat
