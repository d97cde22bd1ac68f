/*
 * Measures the gateway as a running server: its processor time while idle, its round trips and its
 * memory. The idle server is stopped before a second one starts on the same store and takes all
 * the requests. The floor for each kind of request is a minimal server that opens the store and
 * runs one statement, so the ratio shows what the gateway adds. The memory rows come last, when
 * the earlier requests have warmed the server up.
 */
#include "support/gateway.h"

#include <sys/resource.h>

#include <csignal>
#include <stdexcept>
#include <thread>

#include "platform/paths.h"
#include "platform/process.h"

#include "harness.h"
#include "support/fake_server.h"

namespace kinfolio::bench {
namespace {

using test::must;

constexpr size_t kContacts = 10'000;
constexpr size_t kHistory = 100'000;
constexpr size_t kHealthRequests = 1'001;
constexpr size_t kSends = 201;
constexpr size_t kSteadyRequests = 20'000;
constexpr std::chrono::seconds kIdleTime{5};

/// One contact in a hundred refuses AI contact, and the whole history is of the one agent.
std::string prepare_store(test::Home& home) {
  fill_store(home.db(), kContacts);
  std::string key = test::add_agent(home.db(), "bot");
  // The limits of a million keep the many sends from being refused. Row n of the history is two
  // days and n minutes old, so it all lies outside the last day, and the oldest of the 100,000
  // rows is about 71 days old.
  home.sql(fmt::format(R"(
      UPDATE persons SET ai_contact_allowed = 0 WHERE rowid % 100 = 0;
      UPDATE api_keys SET rate_limit_per_hour = 1000000, rate_limit_per_day = 1000000;
      WITH RECURSIVE numbers(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM numbers WHERE n < {})
      INSERT INTO communication_queue
        (id, api_key_id, channel, recipient_address, body, status, created_at)
      SELECT lower(hex(randomblob(18))), 'bot', 'sms', '+15551234567', 'Message ' || n, 'sent',
             strftime('%Y-%m-%dT%H:%M:%S+00:00', 'now', '-2 days', -n || ' minutes')
      FROM numbers)",
                       kHistory));
  return key;
}

Measurement time_round_trips(uint16_t port, const std::string& request, size_t count) {
  return time_function(
      [&] {
        const std::string answer = test::exchange(port, request);
        // Any other answer throws, so a quick refusal cannot pass for a fast run. This also checks
        // the bare loop.
        if (!answer.starts_with("HTTP/1.1 200")) throw std::runtime_error("answered: " + answer);
      },
      {.count = count});
}

/// A loop that accepts, opens the store, runs one statement and answers.
Measurement time_bare_loop(const std::string& statement, const std::string& request, size_t count) {
  const std::filesystem::path file = store_file();
  const test::FakeServer bare([&](const test::Received&) {
    // Opened anew for each request, so the floor includes the cost of opening.
    Result<db::Connection> store = db::Connection::open(file, db::Access::ReadWrite);
    // A store that fails to open skips the statement and answers 500, which ends the measurement.
    return test::http_answer(store && store->execute(statement) ? 200 : 500, "{}");
  });
  return time_round_trips(bare.port(), request, count);
}

double resident_megabytes(const test::Home& home) {
  const std::string pid = home.read(must(platform::data_directory()) / "gateway.pid");
  // The empty title in `rss=` leaves just the number, which ps gives in kilobytes: 20480 becomes
  // 20 MB.
  return std::stod(must(platform::run_program({"ps", "-o", "rss=", "-p", pid})).out) / 1024;
}

double cpu_seconds_of_ended_children() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  const auto seconds = [](timeval time) { return time.tv_sec + time.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

/// Its start counts against it too.
void measure_idle_server(const test::Home& home) {
  // The counter adds up over all ended children, so only the difference belongs to this server.
  const double before = cpu_seconds_of_ended_children();
  test::RunningGateway server(home);
  std::this_thread::sleep_for(kIdleTime);
  server.screen.signal(SIGINT);
  // The second reading must come after the exit, because a child that still runs is not counted.
  server.screen.await_exit();
  // With 0.04 s of processor time over 5 s, the share is 0.008 and the row shows 0.80 %.
  const double share = (cpu_seconds_of_ended_children() - before) / kIdleTime.count();
  report_limit("gateway: idle, share of a core", 100 * share, 1, "%");
}

void measure_gateway() {
  test::Home home;
  const std::string key = prepare_store(home);
  measure_idle_server(home);
  const test::RunningGateway server(home);

  const std::string health = test::gateway_request("GET /gateway/health");
  report({.name = "gateway: health",
          .figure = time_round_trips(server.port, health, kHealthRequests),
          .floor = time_bare_loop(
              "SELECT COUNT(*) FROM communication_queue WHERE status IN ('pending', 'flagged')",
              health, kHealthRequests),
          .target = 3});

  const std::string send =
      test::gateway_request("POST /gateway/send", key, test::sms_request("+15551234567", "Lunch?"));
  report({.name = "gateway: accepted send",
          .figure = time_round_trips(server.port, send, kSends),
          .floor = time_bare_loop(
              R"(INSERT INTO communication_queue
                   (id, api_key_id, channel, recipient_address, body, created_at)
                 VALUES (lower(hex(randomblob(18))), 'bot', 'sms', '+15551234567', 'Lunch?',
                         strftime('%Y-%m-%dT%H:%M:%S+00:00')))",
              send, kSends),
          .target = 3});

  // By now the server has answered 1,001 health requests and 201 sends, so first-time allocations
  // do not count as growth.
  const double warm = resident_megabytes(home);
  // 19,799 health requests and the 201 sends after them make up the 20,000.
  time_round_trips(server.port, health, kSteadyRequests - kSends);
  time_round_trips(server.port, send, kSends);
  const double after = resident_megabytes(home);
  report_limit("gateway: memory, 20,000 requests", after, 32, "MB");
  report_limit("gateway: its growth over them", after - warm, 1, "MB");
}

const Group group("gateway", measure_gateway);

}  // namespace
}  // namespace kinfolio::bench
