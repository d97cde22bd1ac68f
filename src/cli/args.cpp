/*
 * Turns the command line into a filled Cli, a text to print or a usage error. parse_arguments
 * settles invalid UTF-8, free words and the help command itself; the rest is rewritten by
 * separate_values and parsed by CLI11. The subcommands are declared from the members of plain
 * records. Option callbacks fill a command's record during parsing, and the command's own callback
 * then copies it into its parent's record, up to Cli::command.
 */
#include "cli/args.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <concepts>
#include <memory>
#include <span>
#include <string_view>

#include "base/result.h"
#include "base/text.h"

namespace kinfolio::cli {
namespace {

using Arguments = std::vector<std::string>;

// Values are converted here: the library's own rules would read "010" as eight and an empty text
// as an option that was not given.

/// Stands for the value of an option that came without one. It is not UTF-8, so no argument is.
constexpr const char* kNoValue = "\xff";
/// Put in front of a value that the library must not take for anything else. Not UTF-8 either.
constexpr const char* kValueMark = "\xfe";

// Removes the mark from values before conversion and from error texts that quote them. Nothing of
// the user's is lost, because arguments that are not UTF-8 were refused earlier.
std::string unmarked(std::string_view value) { return text::replace_all(value, kValueMark, ""); }

bool convert(const std::string& value, std::string& target) {
  target = value;
  return true;
}

// A bare --tag leaves the name as it was, while "--tag friends" sets it to "friends".
bool convert(const std::string& value, TagOption& target) {
  if (value != kNoValue) target.name = value;
  return true;
}

template <std::unsigned_integral Number>
bool convert(const std::string& value, Number& target) {
  // Text that is no number leaves zero in the target, but the false result makes the library
  // report an error, so the zero is not used.
  const auto number = text::parse_integer<Number>(value);
  target = number.value_or(0);
  return number.has_value();
}

// The emplace comes first, so an option given with an empty text is still present. The member of
// an option that was not given stays as it was.
template <class T>
bool convert(const std::string& value, std::optional<T>& target) {
  return convert(value, target.emplace());
}

/// Declares one subcommand, whose arguments are the members of a `Record`.
template <class Record>
class Command {
 public:
  /// When the command line names this command, its record is put into `chosen`.
  template <class Choice>
  Command(CLI::App& parent, Choice& chosen, const char* name, const char* about)
      : app_(parent.add_subcommand(name, about)) {
    // The copied pointer keeps the record alive after this Command is gone, which happens before
    // parsing starts. `chosen` is held by reference and must outlive the parse: it lies in the Cli
    // or in the parent's record, which the parent's callback keeps. Inner callbacks run before
    // outer ones, so for "gateway keys list" the KeysList is in place before GatewayKeys is
    // copied, and that before GatewayArgs.
    app_->callback([&chosen, record = record_] { chosen = *record; });
  }

  /// Declares a subcommand of this one, which then requires one.
  template <class Inner>
  Command<Inner> add(const char* name, const char* about) {
    // Repeating this for each inner command changes nothing. parse_command reads the minimum to
    // tell whether a name must follow.
    app_->require_subcommand(1);
    return {*app_, record_->command, name, about};
  }

  template <class T>
  Command& required(T Record::*member, const char* value_name, const char* help = "") {
    // A name without dashes makes the library treat the value as positional, and the order of
    // declaration is the order on the command line.
    add_value(member, value_name, help)->required();
    return *this;
  }

  template <class T>
  Command& positional(T Record::*member, const char* value_name, const char* help) {
    add_value(member, value_name, help);
    return *this;
  }

  template <class T>
  Command& option(T Record::*member, const char* names, const char* value_name,
                  const char* help = "") {
    CLI::Option* added = add_value(member, names, help)->type_name(value_name);
    if constexpr (std::same_as<T, std::optional<TagOption>>) {
      // With a minimum of zero the option may stand bare, and the library then passes the default
      // text, here kNoValue, to the callback. The option text replaces that unprintable default in
      // the help.
      added->expected(0, 1)->default_str(kNoValue)->option_text(fmt::format("[{}]", value_name));
    } else if constexpr (std::integral<T> || std::same_as<T, std::string>) {
      // Only the help uses this text. It shows the member's initial value, which stays in force
      // when the option is not given.
      added->default_str(fmt::to_string((*record_).*member));
    }
    return *this;
  }

  Command& flag(bool Record::*member, const char* names, const char* help = "") {
    // The library passes how often the flag was given, so "-a -a" arrives as 2 and is refused.
    // Without the flag this does not run.
    const auto set = [record = record_, member, names](int64_t count) {
      if (count != 1) throw CLI::ValidationError(names, "may be given only once");
      (*record).*member = true;
    };
    app_->add_flag_function(names, set, help);
    return *this;
  }

  /// Sets `member` when the option that was declared last is given.
  Command& marks(bool Record::*member) {
    // The last option in the list is the one just declared, so this call has to follow its option
    // directly.
    app_->get_options().back()->each(
        [record = record_, member](const std::string&) { (*record).*member = true; });
    return *this;
  }

  Command& hidden() {
    app_->group("");
    return *this;
  }

 private:
  template <class T>
  CLI::Option* add_value(T Record::*member, const char* names, const char* help) {
    // One value arrives, as the library refuses a single-valued option that is given twice. A
    // false result from convert becomes the library's conversion error.
    const CLI::callback_t set = [record = record_, member](const CLI::results_t& values) {
      return convert(unmarked(values.front()), (*record).*member);
    };
    return app_->add_option(names, set, help);
  }

  CLI::App* app_;
  std::shared_ptr<Record> record_ = std::make_shared<Record>();
};

constexpr const char* kIdentifierHelp = "Contact name or UUID";
constexpr const char* kKeyIdHelp = R"(Key ID or prefix (e.g., "abc123" or "gw_abc"))";
constexpr const char* kForegroundHelp = "Run in foreground (don't daemonize)";

// These overloads take the Command by value; a copy still refers to the same library command and
// the same record. Here --page and --limit both set `paged`, so either one is enough.
void declare(Command<ListArgs> list) {
  list.option(&ListArgs::page, "-p,--page", "PAGE")
      .marks(&ListArgs::paged)
      .option(&ListArgs::limit, "-l,--limit", "LIMIT")
      .marks(&ListArgs::paged)
      .option(&ListArgs::sort, "-s,--sort", "SORT")
      .option(&ListArgs::order, "-o,--order", "ORDER")
      .flag(&ListArgs::all, "-a,--all")
      .flag(&ListArgs::review, "-r,--review",
            "Review contacts one by one with edit/delete options");
}

void declare(Command<BrowseArgs> browse) {
  browse
      .flag(&BrowseArgs::missing_email, "--missing-email",
            "Browse only contacts missing an email address")
      .flag(&BrowseArgs::missing_phone, "--missing-phone",
            "Browse only contacts missing a phone number")
      .option(&BrowseArgs::search, "-s,--search", "SEARCH",
              "Browse contacts matching a search term")
      .option(&BrowseArgs::tag, "-t,--tag", "TAG",
              "Browse contacts with a specific tag (prompts for selection if no value given)");
}

// The query may be left out, so "search --missing phone" parses without one.
void declare(Command<SearchArgs> search) {
  search.positional(&SearchArgs::query, "QUERY", "Search query (name, email, notes, etc.)")
      .flag(&SearchArgs::case_sensitive, "-c,--case-sensitive")
      .option(&SearchArgs::missing, "-m,--missing", "FIELD",
              R"(Find contacts missing info: "phone", "email", or "contact")")
      .option(&SearchArgs::field, "-f,--field", "FIELD",
              R"(Limit search to specific field: "name", "city", "state", or "note")");
}

void declare(Command<ShowArgs> show) { show.required(&ShowArgs::identifier, "IDENTIFIER"); }

void declare(Command<AddArgs> add) {
  add.option(&AddArgs::first, "-f,--first", "FIRST")
      .option(&AddArgs::last, "-l,--last", "LAST")
      .option(&AddArgs::email, "-e,--email", "EMAIL")
      .option(&AddArgs::phone, "-p,--phone", "PHONE")
      .option(&AddArgs::company, "-c,--company", "COMPANY")
      .option(&AddArgs::title, "-t,--title", "TITLE")
      .option(&AddArgs::notes, "-n,--notes", "NOTES");
}

void declare(Command<ImportArgs> command) {
  command
      .positional(&ImportArgs::file, "FILE",
                  "Path to CSV file to import (opens file picker if omitted)")
      .flag(&ImportArgs::dry_run, "--dry-run", "Preview import without making changes")
      .option(&ImportArgs::source, "--source", "SOURCE",
              R"(Label to track import origin (e.g., "linkedin", "conference2024"))");
}

void declare(Command<SyncArgs> sync) {
  sync.required(&SyncArgs::source, "SOURCE").flag(&SyncArgs::dry_run, "-d,--dry-run");
}

void declare(Command<MessagesArgs> messages) {
  messages.required(&MessagesArgs::query, "QUERY", "Search query for messages")
      .option(&MessagesArgs::since, "--since", "SINCE",
              "Only show messages since this date (YYYY-MM-DD)");
}

void declare(Command<PhotoArgs> photo) {
  photo.required(&PhotoArgs::identifier, "IDENTIFIER", kIdentifierHelp)
      .positional(&PhotoArgs::path, "PATH", "Path to image file (jpg, png, gif, webp)")
      .flag(&PhotoArgs::clear, "-c,--clear", "Clear existing photo");
}

// The first add makes an inner command compulsory, so "kinfolio tag" alone ends in a usage error
// that shows the help.
void declare(Command<TagArgs> tag) {
  tag.add<TagList>("list", "List all tags");
  tag.add<TagBusiness>("tag-business", "Tag all business-type contacts (from imports)")
      .required(&TagBusiness::tag, "TAG", "Tag name to apply");
  tag.add<TagShow>("show", "Show contacts with a specific tag")
      .required(&TagShow::tag, "TAG", "Tag name");
  tag.add<TagDeleteTagged>("delete-tagged", "Delete all contacts with a specific tag")
      .required(&TagDeleteTagged::tag, "TAG", "Tag name");
  tag.add<TagRemove>("remove", "Remove a tag (keeps contacts)")
      .required(&TagRemove::tag, "TAG", "Tag name to remove");
}

void declare(Command<BridgeArgs> bridge) {
  // The default named in the help is only words. What the port holds when the option is absent
  // comes from the record.
  bridge.add<BridgeStart>("start", "Start the bridge server")
      .option(&BridgeStart::port, "-p,--port", "PORT", "Port to listen on (default: 9800)")
      .flag(&BridgeStart::foreground, "-f,--foreground", kForegroundHelp);
  bridge.add<BridgeStop>("stop", "Stop the bridge server");
  bridge.add<BridgeStatus>("status", "Show bridge status");
  bridge.add<BridgeConfig>("config", "Configure bridge settings")
      .option(&BridgeConfig::secret, "--secret", "SECRET", "Set the shared secret")
      .option(&BridgeConfig::token, "--token", "TOKEN", "Set the authentication token")
      .option(&BridgeConfig::pelagor_port, "--pelagor-port", "PELAGOR_PORT", "Set the Pelagor port")
      .flag(&BridgeConfig::show, "--show", "Show current configuration")
      .flag(&BridgeConfig::generate, "--generate", "Generate new secret and token");
}

void declare(Command<KeysAllowlist> allowlist) {
  // Both names fill the same kind of record, so the result does not tell which one was typed.
  const auto add_set_as = [&](const char* name) {
    return allowlist.add<AllowlistSet>(name, "Add a recipient pattern to the allowlist")
        .required(&AllowlistSet::key_id, "KEY_ID", kKeyIdHelp)
        .required(&AllowlistSet::pattern, "PATTERN",
                  R"(Pattern to allow (e.g., "ann@example.org", "*@example.com", "+15551234567"))");
  };
  add_set_as("set");
  add_set_as("add").hidden();
  allowlist.add<AllowlistList>("list", "List allowlist patterns for a key")
      .required(&AllowlistList::key_id, "KEY_ID", kKeyIdHelp);
  allowlist.add<AllowlistRemove>("remove", "Remove a pattern from the allowlist")
      .required(&AllowlistRemove::key_id, "KEY_ID", kKeyIdHelp)
      .required(&AllowlistRemove::pattern, "PATTERN", "Pattern to remove");
}

void declare(Command<GatewayKeys> keys) {
  keys.add<KeysAdd>("add", "Generate a new API key")
      .required(&KeysAdd::name, "NAME", R"(Name for the key (e.g., "N8N Agent", "Tarvane"))");
  keys.add<KeysList>("list", "List all API keys");
  keys.add<KeysRevoke>("revoke", "Revoke an API key")
      .required(&KeysRevoke::id, "ID", "Key ID or prefix to revoke");
  // Passing the new command to its own overload adds another level, as in "kinfolio gateway keys
  // allowlist set KEY_ID PATTERN".
  declare(keys.add<KeysAllowlist>("allowlist", "Manage recipient allowlist for an API key"));
  keys.add<KeysWebhook>("webhook", "Set or remove webhook URL for status notifications")
      .required(&KeysWebhook::key_id, "KEY_ID", kKeyIdHelp)
      .positional(&KeysWebhook::url, "URL",
                  "Webhook URL to receive status notifications "
                  "(omit to show current, use --remove to clear)")
      .flag(&KeysWebhook::remove, "--remove", "Remove the webhook URL");
}

void declare(Command<GatewayArgs> gateway) {
  gateway.add<GatewayStart>("start", "Start the gateway server")
      .option(&GatewayStart::port, "-p,--port", "PORT", "Port to listen on (default: 9810)")
      .flag(&GatewayStart::foreground, "-f,--foreground", kForegroundHelp);
  gateway.add<GatewayStop>("stop", "Stop the gateway server");
  gateway.add<GatewayStatus>("status", "Show gateway status");
  gateway.add<GatewayApprove>("approve", "Interactive approval interface");
  gateway.add<GatewayHistory>("history", "Show message history (audit log)")
      .option(&GatewayHistory::status, "-s,--status", "STATUS",
              "Filter by status (pending, approved, denied, sent, failed)")
      .option(&GatewayHistory::agent, "-a,--agent", "AGENT", "Filter by agent name")
      .option(&GatewayHistory::limit, "-l,--limit", "LIMIT",
              "Maximum entries to show (default: 50)");
  declare(gateway.add<GatewayKeys>("keys", "Manage API keys"));
}

void declare(Command<CheckinArgs> checkin) {
  checkin.add<CheckinList>("list", "Show all due checkins (today + overdue)");
  checkin.add<CheckinAll>("all", "Show all scheduled checkins (including future)");
  checkin.add<CheckinSet>("set", "Set a checkin date for a contact")
      .required(&CheckinSet::identifier, "IDENTIFIER", kIdentifierHelp)
      .required(&CheckinSet::date, "DATE",
                R"(Date (YYYY-MM-DD, "today", "tomorrow", "+3d", "+1w"))");
  checkin.add<CheckinDone>("done", "Clear a contact's checkin (mark as done)")
      .required(&CheckinDone::identifier, "IDENTIFIER", kIdentifierHelp);
}

void declare(Command<LearnArgs> learn) {
  learn
      .positional(&LearnArgs::query, "QUERY",
                  "Feature to learn about (shows next unlearned if omitted)")
      .flag(&LearnArgs::progress, "--progress", "Show learning progress instead of a tutorial");
}

// The record type selects the overload of declare. A new command therefore needs a record that
// Cli::command can hold, an overload above and a line in declare_program.
template <class Record>
void add_command(CLI::App& program, Cli& cli, const char* name, const char* about) {
  declare(Command<Record>(program, cli.command, name, about));
}

void declare_program(CLI::App& program, Cli& cli) {
  // No command is also allowed, because the program's own options, such as --version, stand alone.
  program.require_subcommand(0, 1);
  program.set_version_flag("-V,--version", "kinfolio " KINFOLIO_VERSION, "Print version");
  // Free words never reach the library, so whatever it would put here is one argument too many.
  const CLI::callback_t refuse = [](const CLI::results_t& words) -> bool {
    // Throwing gives the error for surplus arguments; returning false would be reported as a
    // failed conversion.
    throw CLI::ExtrasError(words);
  };
  // The declaration also puts QUERY into the help. The -1 accepts any number of words, so one
  // error can name them all.
  program.add_option("QUERY", refuse, "Direct search query (e.g., `kinfolio john`)")->expected(-1);

  add_command<ListArgs>(program, cli, "list", "List contacts with pagination");
  add_command<BrowseArgs>(program, cli, "browse", "Browse contacts one by one with full details");
  add_command<SearchArgs>(program, cli, "search", "Search contacts by name or email");
  add_command<ShowArgs>(program, cli, "show", "Show full details for a contact");
  add_command<AddArgs>(program, cli, "add", "Add a new contact");
  add_command<ImportArgs>(program, cli, "import", "Import contacts from a CSV file");
  add_command<SyncArgs>(program, cli, "sync", "Sync with external sources");
  add_command<MessagesArgs>(program, cli, "messages", "Search iMessage history");
  add_command<PhotoArgs>(program, cli, "photo", "Set or clear a contact's photo");
  add_command<TagArgs>(program, cli, "tag", "Manage tags for contacts");
  add_command<BridgeArgs>(program, cli, "bridge", "Pelagor bridge for iMessage/SMS integration");
  add_command<GatewayArgs>(program, cli, "gateway",
                           "Communication gateway for AI agent message approval");
  add_command<CheckinArgs>(program, cli, "checkin", "Manage follow-up checkins for contacts");
  add_command<LearnArgs>(program, cli, "learn", "Learn about app features");
  // It has no record, as parse_arguments answers it before the library would. The declaration
  // lists it in the help and lets find_subcommand know it; without that, free_words would search
  // for "help".
  program.add_subcommand("help", "Print this message or the help of the given subcommand(s)");
}

// A lone "-" counts as a word, while "-5" counts as an option.
bool looks_like_option(std::string_view argument) {
  return argument.size() > 1 && argument.starts_with('-');
}

const CLI::App* find_subcommand(const CLI::App& parent, const std::string& name) {
  // The library's lookup by name throws when nothing matches; a filter gives an empty list
  // instead.
  const auto found =
      parent.get_subcommands([&](const CLI::App* command) { return command->get_name() == name; });
  return found.empty() ? nullptr : found.front();
}

/// The innermost command that the first arguments name, and the arguments after its name.
struct Named {
  const CLI::App* command;
  std::span<const std::string> rest;
};

// Goes one name deeper per call and stops at the first argument that names no command: "gateway
// keys --help" gives the command keys and the rest "--help". The rest points into the caller's
// arguments, which must outlive it.
Named follow_names(const CLI::App& command, std::span<const std::string> arguments) {
  const CLI::App* inner = arguments.empty() ? nullptr : find_subcommand(command, arguments.front());
  return inner == nullptr ? Named{&command, arguments} : follow_names(*inner, arguments.subspan(1));
}

/// Such as "kinfolio gateway keys"; empty for no command.
std::string full_name(const CLI::App* command) {
  // The recursion ends above the program, which has no parent. The trim drops the space that this
  // empty start leaves in front.
  if (command == nullptr) return "";
  return std::string(text::trim(full_name(command->get_parent()) + " " + command->get_name()));
}

std::string help_of(const CLI::App& command) {
  // The library adds the command's own name to the prefix, so only the parent's full name goes in.
  return command.help(full_name(command.get_parent()));
}

UsageError usage_error(const CLI::App& command, std::string_view message) {
  // Unlike help, make_usage prints the name as it is given, so here the command's own name is
  // included.
  const std::string usage = CLI::Formatter().make_usage(&command, full_name(&command));
  return {fmt::format("error: {}\n\n{}\n\nFor more information, try '--help'.\n", message,
                      text::trim(usage))};
}

// The rest must not be empty; both callers make sure of that.
UsageError unknown_subcommand(const Named& named) {
  return usage_error(*named.command,
                     fmt::format("unrecognized subcommand '{}'", named.rest.front()));
}

/// Settles what the library reads otherwise than a user expects: an option does not take the next
/// option as its value, "--name=" and "-n=value" mean what follows the "=", and "++" is a text.
Result<Arguments> separate_values(const CLI::App& command, const Arguments& arguments) {
  Arguments separated;
  auto next = arguments.begin();
  // From "--" on, everything is copied unchanged by the insert after the loop, the "--" included.
  while (next != arguments.end() && *next != "--") {
    const std::string& argument = *next++;
    const size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    // Plain words are not looked up, since the library also finds positionals by name and a typed
    // "QUERY" would match one. An unknown option gives null and is passed on for the library to
    // refuse.
    const auto* option = looks_like_option(name) ? command.get_option_no_throw(name) : nullptr;
    if (option == nullptr) {
      // The library reads a bare "++" as the end of a subcommand, which the mark prevents.
      separated.push_back(argument == "++" ? kValueMark + argument : argument);
    } else if (equals != std::string::npos) {
      // A maximum of zero items means a flag.
      if (option->get_items_expected_max() == 0) return fail("'{}' takes no value", name);
      // "--notes=-x" becomes "--notes" and a marked "-x", which the library cannot take for an
      // option. "--notes=" becomes a marked empty text, which still counts as a value.
      separated.insert(separated.end(), {name, kValueMark + argument.substr(equals + 1)});
    } else {
      // The value is only looked at here, and the next pass copies it. The minimum is zero for
      // flags and --tag, so "--tag --missing-email" goes through, while "--limit --all" fails. A
      // value with a leading dash has to be written with "=".
      const bool has_value = next != arguments.end() && !looks_like_option(*next);
      if (option->get_items_expected_min() > 0 && !has_value) {
        return fail("a value is required for '{}'", name);
      }
      separated.push_back(name);
    }
  }
  separated.insert(separated.end(), next, arguments.end());
  return separated;
}

/// The words to search for, when the command line is nothing else.
std::optional<Arguments> free_words(const CLI::App& program, const Arguments& arguments) {
  // Nothing typed is an empty search, not an error.
  if (arguments.empty()) return arguments;
  const std::string& first = arguments.front();
  // After "--" even a command's name is a word, so "-- list" searches for "list".
  if (first == "--") return Arguments(arguments.begin() + 1, arguments.end());
  // Only the first argument decides: "john list" is a search for both words, and so is "john
  // --all".
  if (looks_like_option(first) || find_subcommand(program, first) != nullptr) return std::nullopt;
  return arguments;
}

Parsed answer_help_command(const CLI::App& program, std::span<const std::string> names) {
  // "help gateway keys" reaches keys, and "help" alone stays at the program. A name left over is
  // one that the last command reached does not have.
  const Named named = follow_names(program, names);
  if (!named.rest.empty()) return unknown_subcommand(named);
  return Information{help_of(*named.command)};
}

/// `cli` is the record that the declarations of `program` fill.
Parsed parse_command(CLI::App& program, const Cli& cli, const Arguments& arguments) {
  const Named named = follow_names(program, arguments);
  const CLI::App& command = *named.command;
  // Settled before the library runs, so that a missing name shows the help and a wrong one is
  // quoted. An argument such as --help passes on to the library.
  if (command.get_require_subcommand_min() > 0) {
    if (named.rest.empty()) return UsageError{help_of(command)};
    if (!looks_like_option(named.rest.front())) return unknown_subcommand(named);
  }

  // The arguments still include the command names, which pass through unchanged, but options are
  // looked up in the innermost command alone.
  const auto separated = separate_values(command, arguments);
  if (!separated) return usage_error(command, separated.error().message);
  // The help and version exceptions derive from ParseError, so they have to be caught before it.
  try {
    // The library takes arguments from the end of the vector, so they go in reversed.
    program.parse(Arguments(separated->rbegin(), separated->rend()));
    // The callbacks have filled this record by now, through the references that the program holds.
    return cli;
  } catch (const CLI::CallForHelp&) {
    return Information{help_of(command)};
  } catch (const CLI::CallForVersion& version) {
    return Information{fmt::format("{}\n", version.what())};
  } catch (const CLI::ParseError& error) {
    // The library may quote a marked value in its message.
    return usage_error(command, unmarked(error.what()));
  }
}

}  // namespace

Parsed parse_arguments(const std::vector<std::string>& arguments) {
  Cli cli;
  // The declared callbacks refer to `cli`, so it must live until the parse is over.
  CLI::App program("Personal CRM for the command line", "kinfolio");
  declare_program(program, cli);

  // This comes first because kNoValue and kValueMark can only be told from user text if no
  // argument holds such bytes.
  if (!std::all_of(arguments.begin(), arguments.end(), text::is_valid_utf8)) {
    return usage_error(program, "an argument is not valid UTF-8");
  }
  // An empty command line also ends here, so there is a first argument to look at below.
  if (auto words = free_words(program, arguments)) return Cli{.query = std::move(*words)};
  if (arguments.front() == "help") {
    return answer_help_command(program, std::span(arguments).subspan(1));
  }
  // Each option of the program itself ends it, so nothing after one matters.
  if (looks_like_option(arguments.front())) return parse_command(program, cli, {arguments.front()});
  return parse_command(program, cli, arguments);
}

}  // namespace kinfolio::cli
