/*
 * Performs one blocking HTTP request through libcurl. `fetch` obtains a handle, checks the address
 * and builds the header list, any of which can end the call with an error before anything is sent.
 * It then sets the options and passes the handle to `perform`, which collects the body and reads
 * the status. Each call has its own handle; only libcurl's global start is shared between calls.
 */
#include "net/http_client.h"

#include <curl/curl.h>

#include <array>
#include <memory>

#include "base/text.h"
#include "net/http_status.h"

namespace kinfolio::net {
namespace {

constexpr size_t kMaxAnswerBytes = size_t{16} << 20;

using Transfer = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using Url = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;
using HeaderList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

/// Started at the first request: most commands make none, and a server must fork before it.
Result<Transfer> new_transfer() {
  // A static local is initialized once, even when threads race to it. A failed start is remembered
  // too, so later calls fail as well.
  static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
  Transfer transfer(started == CURLE_OK ? curl_easy_init() : nullptr, curl_easy_cleanup);
  if (!transfer) return fail("The HTTP client could not be started");
  return transfer;
}

bool fits_one_line(std::string_view text) {
  // The length is given because a view made from the bare literal would end before its null
  // character.
  return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

std::string part_of(const Url& url, CURLUPart which) {
  char* part = nullptr;
  if (curl_url_get(url.get(), which, &part, 0) != CURLUE_OK) return "";
  // libcurl allocates the part, and it must be released with `curl_free`, not `delete`.
  const std::unique_ptr<char, decltype(&curl_free)> owner(part, curl_free);
  return text::to_ascii_lower(part);
}

/// Left to itself, libcurl would guess a missing scheme and speak any protocol that it knows.
Result<std::string> host_of_web_address(const std::string& address) {
  const Url url(curl_url(), curl_url_cleanup);
  // The line check comes first because `c_str()` would hide whatever follows a null character from
  // libcurl.
  const bool parsed =
      fits_one_line(address) && curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) == 0;
  const std::string scheme = parsed ? part_of(url, CURLUPART_SCHEME) : "";
  if (scheme != "http" && scheme != "https") return fail("Not a valid HTTP or HTTPS address");
  return part_of(url, CURLUPART_HOST);
}

bool is_loopback_host(std::string_view host) {
  // A name such as "127.example.com" also starts with "127." but may lead to another machine,
  // hence the test for digits and dots.
  const bool is_numeric = host.find_first_not_of("0123456789.") == std::string_view::npos;
  return host == "localhost" || host == "[::1]" || (is_numeric && host.starts_with("127."));
}

Result<HeaderList> build_headers(const Fields& headers) {
  // A name without a value removes libcurl's own header, here one that holds back large bodies.
  HeaderList list(curl_slist_append(nullptr, "Expect:"), curl_slist_free_all);
  for (const auto& [name, value] : headers) {
    // libcurl sends "Name;" as a header with an empty value, whereas "Name:" would remove the
    // header.
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    // The value stays out of the message: it may be a secret.
    if (!fits_one_line(line)) return fail("Invalid value for the header {}", name);
    // Appending to a non-empty list returns the same head, so `list` keeps ownership without being
    // reset. A null `list` means that the first append failed.
    if (!list || curl_slist_append(list.get(), line.c_str()) == nullptr) {
      return fail("Out of memory");
    }
  }
  return list;
}

size_t collect_body(char* bytes, size_t /*item_size*/, size_t count, void* target) {
  auto& body = *static_cast<std::string*>(target);
  // The body never exceeds the limit, so this subtraction cannot wrap, as adding `count` to the
  // size might. Returning less than `count` makes libcurl stop with CURLE_WRITE_ERROR, which
  // `perform` reports as an answer that is too large.
  if (count > kMaxAnswerBytes - body.size()) return 0;
  body.append(bytes, count);
  return count;
}

Result<ClientResponse> perform(CURL* transfer) {
  ClientResponse response;
  std::array<char, CURL_ERROR_SIZE> complaint{};
  curl_easy_setopt(transfer, CURLOPT_WRITEFUNCTION, collect_body);
  curl_easy_setopt(transfer, CURLOPT_WRITEDATA, &response.body);
  curl_easy_setopt(transfer, CURLOPT_ERRORBUFFER, complaint.data());
  const CURLcode outcome = curl_easy_perform(transfer);
  // The handle outlives this function but `complaint` does not, so the pointer to it is withdrawn.
  curl_easy_setopt(transfer, CURLOPT_ERRORBUFFER, nullptr);

  if (outcome == CURLE_WRITE_ERROR) return fail("The server's answer is too large");
  if (outcome != CURLE_OK) {
    // libcurl may leave the buffer empty, in which case the general text for the code is used.
    return fail("{}", complaint[0] != '\0' ? complaint.data() : curl_easy_strerror(outcome));
  }
  long status = 0;
  curl_easy_getinfo(transfer, CURLINFO_RESPONSE_CODE, &status);
  response.status = static_cast<int>(status);
  return response;
}

}  // namespace

std::string ClientResponse::status_text() const {
  const std::string_view phrase = reason_phrase(status);
  return fmt::format("{} {}", status, phrase.empty() ? "<unknown status code>" : phrase);
}

Result<ClientResponse> fetch(const ClientRequest& request) {
  const Transfer owner = TRY(new_transfer());
  const std::string host = TRY(host_of_web_address(request.url));
  // libcurl does not copy the list, so it has to live until `perform` returns.
  const HeaderList headers = TRY(build_headers(request.headers));

  CURL* transfer = owner.get();
  curl_easy_setopt(transfer, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(transfer, CURLOPT_HTTPHEADER, headers.get());
  // Limits the whole transfer, not only the connecting; libcurl takes zero to mean no limit.
  curl_easy_setopt(transfer, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
  // Keeps libcurl from using signals for its timeouts, since those affect the whole process.
  curl_easy_setopt(transfer, CURLOPT_NOSIGNAL, 1L);
  // A proxy named in the environment would reach its own machine, not this one.
  if (is_loopback_host(host)) curl_easy_setopt(transfer, CURLOPT_PROXY, "");
  if (request.body) {
    // With an explicit size the body may contain null characters. libcurl only keeps a pointer to
    // it, so `request` must stay unchanged during the transfer.
    const auto size = static_cast<curl_off_t>(request.body->size());
    curl_easy_setopt(transfer, CURLOPT_POSTFIELDSIZE_LARGE, size);
    curl_easy_setopt(transfer, CURLOPT_POSTFIELDS, request.body->data());
  }
  return perform(transfer);
}

}  // namespace kinfolio::net
