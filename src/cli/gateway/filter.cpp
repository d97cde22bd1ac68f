/*
 * Compiles the stored content rules into predicates and runs messages through them. reload() must
 * come before the checks, because a matcher without filters allows everything. Each rule becomes a
 * CompiledFilter that pairs a test with the ready-made result to return, so checking needs neither
 * the database nor another compilation.
 */
#include "cli/gateway/filter.h"

#include <re2/re2.h>

#include <memory>

#include "base/text.h"
#include "cli/ui/output.h"

namespace kinfolio::cli::gateway::filter {
namespace {

using Pattern = decltype(CompiledFilter::matches);

/// RE2's \d, \s and \b know ASCII only, so a card number written with no-break spaces or
/// full-width digits would pass. This spells such characters as the engine knows them.
std::string with_ascii_digits_and_blanks(std::string_view original) {
  std::string plain;
  while (!original.empty()) {
    const auto [character, size] = text::decode_first(original);
    // Full-width "４２" becomes "42". Line feeds are not turned into blanks, since "." in RE2 does
    // not match them and a pattern could otherwise run on across lines.
    if (const std::optional<char> digit = text::ascii_digit(character)) {
      plain += *digit;
    } else if (character != '\n' && text::is_white_space(character)) {
      plain += ' ';
    } else {
      plain += original.substr(0, size);
    }
    original.remove_prefix(size);
  }
  return plain;
}

Result<Pattern> compile_regex(const std::string& pattern) {
  // std::function needs a copyable callable and RE2 cannot be copied, so the copies share one
  // regex. "(?i)" ignores case, and Quiet stops RE2 from logging a bad pattern, which is reported
  // through the Result.
  const auto regex = std::make_shared<const RE2>("(?i)" + pattern, RE2::Quiet);
  if (!regex->ok()) return fail("Invalid regex: {}", regex->error());
  return Pattern([regex](std::string_view message) {
    // The message is tried as written first, so a pattern that names a special character itself
    // can still match.
    return RE2::PartialMatch(message, *regex) ||
           RE2::PartialMatch(with_ascii_digits_and_blanks(message), *regex);
  });
}

Pattern compile_literal(const std::string& pattern) {
  // The phrase is lowered once here, and each message when it is checked, so case does not matter.
  return [phrase = text::to_lower(pattern)](std::string_view message) {
    return text::contains(text::to_lower(message), phrase);
  };
}

Result<Pattern> compile_pattern(const ContentFilter& rule) {
  if (rule.pattern_type == "regex") return compile_regex(rule.pattern);
  if (rule.pattern_type == "literal") return compile_literal(rule.pattern);
  return fail("Unknown pattern type: {}", rule.pattern_type);
}

Result<Verdict> verdict_of(const ContentFilter& rule) {
  if (rule.action == "deny") return Verdict::Blocked;
  if (rule.action == "flag") return Verdict::Flagged;
  return fail("Unknown action: {}", rule.action);
}

Result<CompiledFilter> compile_filter(const ContentFilter& rule) {
  Pattern pattern = TRY(compile_pattern(rule));
  const Verdict verdict = TRY(verdict_of(rule));
  // A rule with id "r1" and no description is named "r1" and described as "Filter r1".
  return CompiledFilter{.matches = std::move(pattern),
                        .result = {.verdict = verdict,
                                   .name = rule.description.value_or(rule.id),
                                   .description = rule.description.value_or("Filter " + rule.id)}};
}

}  // namespace

Result<size_t> ContentFilterMatcher::reload(Database& db) {
  // Read before the old filters are cleared, so a failed read leaves them in force.
  const std::vector<ContentFilter> rules = TRY(db.list_enabled_content_filters());
  filters_.clear();
  for (const ContentFilter& rule : rules) {
    if (Result<CompiledFilter> compiled = compile_filter(rule)) {
      filters_.push_back(std::move(*compiled));
    } else {
      ui::eprint("Warning: Skipping invalid filter '{}': {}\n", rule.description.value_or(rule.id),
                 compiled.error().message);
    }
  }
  return filters_.size();
}

FilterResult ContentFilterMatcher::check(std::string_view body) const {
  FilterResult strictest;
  for (const CompiledFilter& rule : filters_) {
    // Only a stricter verdict replaces the current one. After one flag rule has matched, further
    // flag rules are not even run, but a later deny rule still takes over.
    if (rule.result.verdict > strictest.verdict && rule.matches(body)) strictest = rule.result;
  }
  return strictest;
}

FilterResult ContentFilterMatcher::check_email(const std::optional<std::string>& subject,
                                               std::string_view body) const {
  const FilterResult of_subject = subject ? check(*subject) : FilterResult{};
  const FilterResult of_body = check(body);
  // On a tie the subject's result is kept: if both are flagged, the rule that caught the subject
  // is named.
  return of_body.verdict > of_subject.verdict ? of_body : of_subject;
}

}  // namespace kinfolio::cli::gateway::filter
