/*
 * Splits a typed query at its markers and sorts the words between them into names, places and
 * organizations. The test and the parser share one marker search, so they agree on what counts as
 * a marker.
 */
#include "cli/contacts/query.h"

#include "base/text.h"

namespace kinfolio::cli::search {
namespace {

constexpr std::string_view kLocationMarker = " in ";
constexpr std::string_view kOrganizationMarker = " at ";
// The parser skips either marker by the length of the first.
static_assert(kLocationMarker.size() == kOrganizationMarker.size());

// Gives the size of the text when no marker is left.
size_t find_marker(std::string_view lowered, size_t from) {
  for (size_t at = from; at < lowered.size(); ++at) {
    const std::string_view rest = lowered.substr(at);
    if (rest.starts_with(kLocationMarker) || rest.starts_with(kOrganizationMarker)) return at;
  }
  return lowered.size();
}

}  // namespace

bool is_natural_query(std::string_view query) {
  return find_marker(text::to_ascii_lower(query), 0) < query.size();
}

ParsedQuery parse_natural_query(std::string_view query) {
  // The markers are ASCII, and lowering only that keeps the positions of both texts in step.
  const std::string lowered = text::to_ascii_lower(query);
  ParsedQuery parsed;
  std::vector<std::string>* terms = &parsed.name_terms;
  for (size_t start = 0;;) {
    const size_t end = find_marker(lowered, start);
    // "anna at acme in boston" has markers at 4 and 12, so the pieces start at 0, 8 and 16.
    const std::vector<std::string> words = text::split_words(query.substr(start, end - start));
    terms->insert(terms->end(), words.begin(), words.end());
    if (end == query.size()) return parsed;

    const bool is_location = std::string_view(lowered).substr(end).starts_with(kLocationMarker);
    terms = is_location ? &parsed.location_terms : &parsed.org_terms;
    // The marker takes its closing space along, so in "x in at y" the "at" is a word of the place.
    // A repeated marker adds to the same list.
    start = end + kLocationMarker.size();
  }
}

}  // namespace kinfolio::cli::search
