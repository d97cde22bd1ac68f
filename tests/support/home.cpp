/*
 * Gives each test a temporary HOME, and restores the environment and removes the folder
 * afterwards. Environment changes go through `set_env`, which remembers the earlier values, and
 * programs started later inherit them. Test data is stored through one lazily opened database,
 * while raw queries use a connection of their own. The built program runs either with files as its
 * streams or on a terminal.
 */
#include "support/home.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>

#include "base/file_descriptor.h"
#include "base/text.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "support/child.h"

namespace kinfolio::test {
namespace {

namespace fs = std::filesystem;

void apply_env(const std::string& name, const std::optional<std::string>& value) {
  if (value) {
    setenv(name.c_str(), value->c_str(), 1);
  } else {
    unsetenv(name.c_str());
  }
  // The C library keeps the time zone it has read, so a changed TZ takes effect here only after
  // this call.
  tzset();
}

std::vector<std::string> command_for(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), KINFOLIO_BINARY);
  return arguments;
}

/// In a child: a write that would make a file larger than `bytes` fails.
void apply_file_size_limit(std::optional<uintmax_t> bytes) {
  if (!bytes) return;
  // The soft and the hard limit are equal, so the program cannot raise its own without privileges.
  const rlimit limit{static_cast<rlim_t>(*bytes), static_cast<rlim_t>(*bytes)};
  setrlimit(RLIMIT_FSIZE, &limit);
}

int collect_row(void* rows, int count, char** values, char** /*names*/) {
  std::vector<std::string> columns(static_cast<size_t>(count));
  // SQLite passes NULL as a null pointer. It becomes an empty column, so the row (1, NULL, 'x')
  // gives "1||x" and cannot be told from one with an empty string.
  for (size_t i = 0; i < columns.size(); ++i) columns[i] = values[i] != nullptr ? values[i] : "";
  static_cast<std::vector<std::string>*>(rows)->push_back(text::join(columns, "|"));
  return 0;
}

}  // namespace

Home::Home() {
  std::string pattern = (fs::temp_directory_path() / "kinfolio-test-XXXXXX").string();
  // `mkdtemp` writes the chosen name over the X's, hence the string that can be modified.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
  // The temporary folder may lie behind a symbolic link, as on macOS. Resolving it lets tests
  // compare paths with those that programs report.
  path_ = fs::canonical(pattern);

  set_env("HOME", path_.string());
  set_env("TZ", "UTC");
  set_env("TERM", "xterm-256color");
  set_env("PATH",
          (path_ / "bin").string() + ":" + platform::environment_variable("PATH").value_or(""));
  // Settings of whoever runs the tests would otherwise change what the program does.
  for (const char* name :
       {"XDG_DATA_HOME", "AI_API_KEY", "AI_API_URL", "AI_API_ENDPOINT", "GOOGLE_CLIENT_ID",
        "GOOGLE_CLIENT_SECRET", "COLORTERM", "TERM_PROGRAM", "LC_TERMINAL"}) {
    set_env(name, std::nullopt);
  }
  // No test may reach the address book, Messages, Mail or browser of whoever runs it.
  set_env("KINFOLIO_ADDRESS_BOOK", write(".denied.json", R"({"authorization":"denied"})").string());
  for (const char* name : {"osascript", "open", "xdg-open", "zenity"})
    install_program(name, "exit 1");
}

Home::~Home() {
  // The store is closed while its files still exist and HOME still points to them.
  db_.reset();
  for (const auto& [name, value] : earlier_env_) apply_env(name, value);
  // With an error code `remove_all` reports a failure without throwing, which a destructor must
  // not do.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void Home::set_env(const std::string& name, const std::optional<std::string>& value) {
  // Only the first call for a name stores a value. If a test sets TZ again, the entry still holds
  // the value from before the home existed, not "UTC".
  earlier_env_.try_emplace(name, platform::environment_variable(name.c_str()));
  apply_env(name, value);
}

fs::path Home::write(const fs::path& name, std::string_view content) const {
  // The name must be relative: an absolute one would replace `path_` and lead out of the home.
  fs::path file = path_ / name;
  fs::create_directories(file.parent_path());
  // The stream is a temporary and closes at the end of this statement, so the content is in the
  // file before the path is returned.
  std::ofstream(file, std::ios::binary) << content;
  return file;
}

std::string Home::read(const fs::path& name) const {
  return platform::read_file(path_ / name).value_or("");
}

void Home::install_program(const std::string& name, std::string_view script) const {
  fs::permissions(write("bin/" + name, fmt::format("#!/bin/sh\n{}\n", script)),
                  fs::perms::owner_all);
}

void Home::record_osascript(const Outcome& answer) const {
  write("osascript/out", answer.out);
  write("osascript/err", answer.err);
  // The answer lies in files, so its bytes need no quoting in the shell. A call other than `-e`
  // with one script ends with 64 and records nothing. Each script is followed by a NUL, since
  // scripts may span lines, and the record grows even when the answer is replaced.
  install_program("osascript", fmt::format(R"(cd '{}/osascript'
[ $# = 2 ] && [ "$1" = -e ] || exit 64
printf '%s\000' "$2" >> scripts
cat out
cat err >&2
exit {})",
                                           path_.string(), answer.status));
}

std::vector<std::string> Home::recorded_scripts() const {
  const std::string recorded = read("osascript/scripts");
  const std::vector<std::string_view> scripts = text::split(recorded, '\0');
  // The NUL after the last script leaves an empty piece at the end, which is dropped: "a\0b\0"
  // gives two scripts. Without a record the list is empty.
  return {scripts.begin(), scripts.end() - 1};
}

Database& Home::db() {
  if (!db_) db_.emplace(must(Database::open()));
  return *db_;
}

void Home::sql(const std::string& statements) { rows(statements); }

std::vector<std::string> Home::rows(const std::string& query) {
  const fs::path file = must(Database::default_path());
  // A test may query before anything has used the store, so it is opened first to have a file to
  // connect to.
  if (!fs::exists(file)) db();
  const db::Connection connection = must(db::Connection::open(file, db::Access::ReadWrite));
  std::vector<std::string> found;
  if (sqlite3_exec(connection.handle(), query.c_str(), collect_row, &found, nullptr) != SQLITE_OK) {
    throw std::runtime_error(sqlite3_errmsg(connection.handle()));
  }
  return found;
}

Uuid Home::add_person(const std::string& given, const std::string& family) {
  Person person = Person::create();
  person.name_given = text::non_empty(given);
  person.name_family = text::non_empty(family);
  // Derives further names from the two above, so it has to come after them and before the insert.
  person.compute_names();
  must(db().insert_person(person));
  return person.id;
}

void Home::add_email(Uuid person, const std::string& address) {
  must(db().insert_email({.id = Uuid::random(), .person_id = person, .email_address = address}));
}

void Home::add_phone(Uuid person, const std::string& number) {
  must(db().insert_phone(Phone::create(person, number)));
}

void Home::add_address(Uuid person, const std::string& city, const std::string& state) {
  must(db().insert_address({.id = Uuid::random(),
                            .person_id = person,
                            .city = text::non_empty(city),
                            .state = text::non_empty(state)}));
}

void Home::add_organization(Uuid person, const std::string& name,
                            const std::optional<std::string>& title) {
  PersonOrganization link =
      PersonOrganization::create(person, must(db().get_or_create_organization(name)).id);
  link.title = title;
  // The first organization of a person becomes the primary one. This must be asked before the
  // insert, or the new link would itself be counted.
  link.is_primary = must(db().get_organizations_for_person(person)).empty();
  must(db().insert_person_organization(link));
}

void Home::tag(Uuid person, const std::string& name) {
  must(db().add_tag_to_person(person, must(db().get_or_create_tag(name)).id));
}

Outcome Home::run(const std::vector<std::string>& arguments, std::string_view input) const {
  // Files and not pipes, so that a server left in the background holds nobody up.
  const fs::path folder = ".runs/" + Uuid::random().to_string();
  const auto stream = [&](const char* name, std::string_view content) {
    // The descriptor is opened after the content is written, so the program reads its input from
    // the start.
    return FileDescriptor(open(write(folder / name, content).c_str(), O_RDWR | O_CLOEXEC));
  };
  const FileDescriptor in = stream("in", input);
  const FileDescriptor out = stream("out", "");
  const FileDescriptor err = stream("err", "");
  const std::vector<std::string> command = command_for(arguments);

  const pid_t child = fork();
  if (child == 0) {
    become_session({in.get(), out.get(), err.get()});
    apply_file_size_limit(file_size_limit_);
    // If the command cannot be started, `_exit` ends the child without running the destructors and
    // exit handlers of the tests.
    _exit(execute(command));
  }
  int raw_status = 0;
  // Waits for the direct child only; a process that it left in the background may live on.
  if (child < 0 || waitpid(child, &raw_status, 0) != child) throw std::runtime_error("no process");
  return {
      .status = exit_status(raw_status), .out = read(folder / "out"), .err = read(folder / "err")};
}

Terminal Home::start(const std::vector<std::string>& arguments, Terminal::Size size) const {
  return Terminal(
      [command = command_for(arguments), limit = file_size_limit_] {
        apply_file_size_limit(limit);
        return execute(command);
      },
      size);
}

Terminal Home::open_menu(std::string_view item, Terminal::Size size) const {
  // Without arguments the program shows its main menu.
  Terminal screen = start({}, size);
  screen.choose(item);
  return screen;
}

}  // namespace kinfolio::test
