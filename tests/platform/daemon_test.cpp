/*
 * Runs `run_in_background` inside a terminal of its own and checks what the starter prints and
 * which files stay behind. The call returns in the starter and may return in the detached process
 * too, so `start` compares process ids to let only the starter print its result.
 */
#include "platform/daemon.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "cli/ui/output.h"

#include "support/home.h"

namespace kinfolio::platform {
namespace {

using test::must;

class Background : public test::HomeTest {
 protected:
  test::Terminal start(const std::function<Result<void>(const ReportReady&)>& serve) {
    return test::Terminal([&] {
      const ProcessId starter = own_process_id();
      const auto result = run_in_background(pid_file, must(open_log(home.path() / "log")), serve);
      // The detached process must not print to the terminal, and `_exit` also keeps it from
      // running cleanup that belongs to the tests.
      if (own_process_id() != starter) _exit(0);
      ignore_failure(cli::ui::print("Started: {}.\n", test::error_of(result)));
      return 0;
    });
  }

  const std::filesystem::path pid_file = home.path() / "pid";
};

TEST_F(Background, SucceedsOnceTheDetachedProcessIsReady) {
  // The stale id is longer than a real one, so digits left over from it would show in the
  // comparison below. The log must be appended to, not replaced.
  home.write("pid", "123456789012");
  home.write("log", "earlier\n");
  start([](const ReportReady& report_ready) {
    cli::ui::eprint("{}", own_process_id());
    report_ready();
    return fail("too late for the starter");
  }).await("Started: (no error).");
  EXPECT_EQ(home.read("log"), "earlier\n" + home.read("pid"));
}

TEST_F(Background, AnEarlyFailureReachesTheStarterAndLeavesNoProcessIdFile) {
  start([](const ReportReady&) { return fail("port taken"); }).await("Started: port taken.");
  EXPECT_FALSE(exists(pid_file));
}

TEST_F(Background, LeavesALockedProcessIdFileToItsOwner) {
  const FileDescriptor owner(open(home.write("pid", "42").c_str(), O_WRONLY));
  ASSERT_EQ(flock(owner.get(), LOCK_EX), 0);
  // The lock is held through another open file, so it conflicts even though the child inherits
  // that descriptor. The callback must not run: "served" would replace the expected message.
  start([](const ReportReady&) {
    return fail("served");
  }).await("Started: Failed to daemonize: unable to lock");
  EXPECT_EQ(home.read("pid"), "42");
}

}  // namespace
}  // namespace kinfolio::platform
