/*
 * Posts a text with libcurl on the calling thread, gathers the answer up to a limit and passes it,
 * parsed as JSON, to a callback. Headers set beforehand are used up by the next Post, and a busy
 * flag admits one Post at a time per object.
 */
#include "db/support/xml_http_request.h"

#include <curl/curl.h>
#include <strings.h>

#include <cstdint>

#include "db/support/http.h"

namespace {

struct Answer {
  std::string text;
  std::int64_t max = 0;
};

size_t Collect(char* p, size_t size, size_t n, void* user) {
  auto* a = static_cast<Answer*>(user);
  // Returning fewer bytes than offered makes libcurl abort, and Post then returns false. An answer
  // of exactly max bytes still passes.
  if (static_cast<std::int64_t>(a->text.size() + size * n) > a->max) return 0;
  a->text.append(p, size * n);
  return size * n;
}

}  // namespace

CSimpleXMLHttpRequest::~CSimpleXMLHttpRequest() {
  std::lock_guard<std::mutex> l(mutex_);
  headers_.clear();
}

void CSimpleXMLHttpRequest::SetHeader(const std::string& name, const std::string& value) {
  std::lock_guard<std::mutex> l(mutex_);
  headers_[name] = value;
}

void CSimpleXMLHttpRequest::SetFormContentType() { SetHeader("Content-Type", "application/x-www-form-urlencoded"); }

bool CSimpleXMLHttpRequest::Post(const std::string& url, const char* body, const AnswerCallback& answer,
                                 std::int64_t maxAnswerBytes) {
  // Tests and claims in one atomic step. Idle releases the flag on any exit, but only after the
  // callback has returned, so a Post on the same object from inside the callback gives false.
  if (busy_.exchange(true)) return false;
  struct Idle {
    std::atomic<bool>& b;
    ~Idle() { b = false; }
  } idle{busy_};

  std::map<std::string, std::string> headers;
  {
    std::lock_guard<std::mutex> l(mutex_);
    // Empties headers_ under the lock, which is then free during the transfer; a header set
    // meanwhile waits for the next Post.
    headers.swap(headers_);
  }
  CURL* easy = curl_easy_init();
  if (!easy) return false;
  curl_slist* list = static_cast<curl_slist*>(HttpCacheBypassHeaders(nullptr));
  bool typed = false;
  for (auto& [k, v] : headers) {
    if (strcasecmp(k.c_str(), "Content-Type") == 0) typed = true;
    list = curl_slist_append(list, (k + ": " + v).c_str());
  }
  // A text body without a type of its own is plain text, not the form libcurl
  // would otherwise announce.
  if (!typed) list = curl_slist_append(list, "Content-Type: text/plain;charset=UTF-8");
  HttpRedirectGuard guard;
  ApplyHttpOptions(easy, nullptr, url, list, &guard);
  std::string text = body ? body : "";
  Answer received;
  received.max = maxAnswerBytes;
  curl_easy_setopt(easy, CURLOPT_POST, 1L);
  // libcurl keeps this pointer without copying, so text must live until the transfer is over.
  curl_easy_setopt(easy, CURLOPT_POSTFIELDS, text.c_str());
  curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(text.size()));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &received);
  CURLcode rc = curl_easy_perform(easy);
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  // Reads the handle, so it has to come before the cleanup.
  const bool delimited = HttpBodyDelimited(easy);
  curl_easy_cleanup(easy);
  curl_slist_free_all(list);
  if (rc != CURLE_OK || !delimited) return false;

  json::value v;
  // Any other status leaves v at its default; the callback still runs and Post still returns true.
  if (status == 200 && HttpStatusLineSays200(guard)) v = json::value::parse_json(received.text);
  if (answer) answer(v, this);
  return true;
}
