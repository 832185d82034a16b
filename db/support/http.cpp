#include "db/support/http.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <map>
#include <thread>
#include <vector>

namespace {

// libcurl's global state lives exactly as long as the library is loaded, so a
// reload starts from a clean library.
struct CurlGlobal {
  CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
  ~CurlGlobal() { curl_global_cleanup(); }
} g_curlGlobal;

std::mutex g_settingsMutex;
HttpSettings g_settings;

const char kAsyncAgent[] =
    "Mozilla/5.0 (Windows NT 10.0; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/45.0.2454.101 "
    "Safari/537.36 QVX-ERP/1.0";
const char kSimpleAgent[] = "SimpleHttpClient";

CURLcode AddCaFile(CURL*, void* sslctx, void* file) {
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslctx));
  if (!X509_STORE_load_locations(store, static_cast<const char*>(file), nullptr)) return CURLE_SSL_CACERT_BADFILE;
  return CURLE_OK;
}

// A redirect may climb from http to https but never fall back: once a hop was
// encrypted, a plain one would expose what follows.
int CheckRedirectScheme(void* clientp, char*, char*, int, int) {
  auto* g = static_cast<HttpRedirectGuard*>(clientp);
  char* scheme = nullptr;
  curl_easy_getinfo(static_cast<CURL*>(g->easy), CURLINFO_SCHEME, &scheme);
  bool https = scheme && strcasecmp(scheme, "https") == 0;
  if (https) g->sawHttps = true;
  else if (g->sawHttps) return CURL_PREREQFUNC_ABORT;
  return CURL_PREREQFUNC_OK;
}

size_t KeepStatusLine(char* p, size_t size, size_t n, void* user) {
  auto* g = static_cast<HttpRedirectGuard*>(user);
  std::string_view line(p, size * n);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.empty()) {
    g->atAnswerStart = true;
  } else if (g->atAnswerStart) {
    g->statusLine.assign(line);
    g->atAnswerStart = false;
  }
  return size * n;
}

}  // namespace

bool HttpStatusLineSays200(const HttpRedirectGuard& g) {
  const std::string_view s = g.statusLine;
  // HTTP/1.0, HTTP/1.1, HTTP/2, HTTP/3: the version, one space, the code, then a space or the end.
  std::size_t at = 0;
  if (s.substr(0, 5) != "HTTP/") return false;
  at = 5;
  if (at >= s.size() || s[at] < '1' || s[at] > '9') return false;
  ++at;
  if (at + 1 < s.size() && s[at] == '.' && s[at + 1] >= '0' && s[at + 1] <= '9') at += 2;
  if (s.substr(at, 4) != " 200") return false;
  at += 4;
  return at == s.size() || s[at] == ' ';
}

void SetHttpSettings(const HttpSettings& s) {
  std::lock_guard<std::mutex> l(g_settingsMutex);
  g_settings = s;
}
HttpSettings GetHttpSettings() {
  std::lock_guard<std::mutex> l(g_settingsMutex);
  return g_settings;
}

void* HttpCacheBypassHeaders(void* list) {
  auto* l = static_cast<curl_slist*>(list);
  l = curl_slist_append(l, "Cache-Control: no-cache");
  l = curl_slist_append(l, "Pragma: no-cache");
  return l;
}

void ApplyTlsTrust(void* handle, std::string& caFile) {
  CURL* h = static_cast<CURL*>(handle);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  caFile = GetHttpSettings().extraCaFile;
  if (caFile.empty()) return;
  curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, &AddCaFile);
  curl_easy_setopt(h, CURLOPT_SSL_CTX_DATA, const_cast<char*>(caFile.c_str()));
}

void ApplyHttpOptions(void* handle, const char* agent, const std::string& url, void* headerList,
                      HttpRedirectGuard* guard) {
  CURL* h = static_cast<CURL*>(handle);
  HttpSettings s = GetHttpSettings();
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_USERAGENT, agent);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(headerList));
  // A direct connection: proxy variables of the environment are not consulted.
  curl_easy_setopt(h, CURLOPT_PROXY, "");
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
  guard->easy = h;
  guard->sawHttps = false;
  curl_easy_setopt(h, CURLOPT_PREREQFUNCTION, &CheckRedirectScheme);
  curl_easy_setopt(h, CURLOPT_PREREQDATA, guard);
  guard->statusLine.clear();
  guard->atAnswerStart = true;
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &KeepStatusLine);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, guard);
  // The guard outlives the transfer, so it keeps the name the TLS set-up reads.
  ApplyTlsTrust(h, guard->caFile);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, s.connectTimeoutMs);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, s.stallSeconds);
}

// ---------------------------------------------------------------------------
// Blocking client

namespace {

struct FetchState {
  SimpleHttpClient::Sink* sink;
  CURL* easy;
  bool checked = false;
  bool refused = false;  // status not 200, or the sink stopped
};

size_t FetchWrite(char* p, size_t size, size_t n, void* user) {
  auto* f = static_cast<FetchState*>(user);
  if (!f->checked) {
    f->checked = true;
    long code = 0;
    curl_easy_getinfo(f->easy, CURLINFO_RESPONSE_CODE, &code);
    if (code != 200) {
      f->refused = true;
      return 0;
    }
    curl_off_t len = -1;
    curl_easy_getinfo(f->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &len);
    if (len > 0) f->sink->Length(len);
  }
  if (!f->sink->Data(p, size * n)) {
    f->refused = true;
    return 0;
  }
  return size * n;
}

constexpr std::size_t kGetCap = 1024000;

}  // namespace

bool HttpBodyDelimited(void* handle) {
  CURL* easy = static_cast<CURL*>(handle);
  curl_off_t len = -1;
  curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &len);
  if (len >= 0) return true;
  long version = 0;
  curl_easy_getinfo(easy, CURLINFO_HTTP_VERSION, &version);
  // HTTP/2 and later frame every body.
  if (version != CURL_HTTP_VERSION_1_0 && version != CURL_HTTP_VERSION_1_1) return true;
  curl_header* h = nullptr;
  return curl_easy_header(easy, "Transfer-Encoding", 0, CURLH_HEADER, -1, &h) == CURLHE_OK && h->value &&
         strcasestr(h->value, "chunked") != nullptr;
}

SimpleHttpClient::SimpleHttpClient() = default;
SimpleHttpClient::~SimpleHttpClient() {
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void SimpleHttpClient::Init() {
  std::lock_guard<std::mutex> l(mutex_);
  if (!multi_) multi_ = curl_multi_init();
}

void SimpleHttpClient::Stop() {
  std::lock_guard<std::mutex> l(mutex_);
  stop_ = true;
  if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

bool SimpleHttpClient::Fetch(const std::string& url, Sink& sink) {
  Init();
  stop_ = false;
  CURLM* multi = static_cast<CURLM*>(multi_);
  CURL* easy = curl_easy_init();
  if (!easy) return false;
  curl_slist* headers = static_cast<curl_slist*>(HttpCacheBypassHeaders(nullptr));
  HttpRedirectGuard guard;
  ApplyHttpOptions(easy, kSimpleAgent, url, headers, &guard);
  FetchState st{&sink, easy};
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &FetchWrite);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &st);
  curl_multi_add_handle(multi, easy);

  CURLcode result = CURLE_OK;
  bool done = false;
  while (!done && !stop_) {
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) break;
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
      if (m->msg == CURLMSG_DONE && m->easy_handle == easy) {
        result = m->data.result;
        done = true;
      }
    }
    if (done || stop_) break;
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  long code = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
  // A stop that arrives after the last byte still counts: the caller asked to abandon it.
  bool ok = done && !stop_ && result == CURLE_OK && code == 200 && HttpStatusLineSays200(guard) && !st.refused &&
            HttpBodyDelimited(easy);
  curl_multi_remove_handle(multi, easy);
  curl_easy_cleanup(easy);
  curl_slist_free_all(headers);
  return ok;
}

bool SimpleHttpClient::Get(SimpleHttpClient* ctx, const std::function<void(const char*)>& text,
                           const std::string& url) {
  struct TextSink : Sink {
    std::string buf;
    bool cut = false;
    bool Data(const char* p, std::size_t n) override {
      if (buf.size() + n >= kGetCap) {
        cut = true;
        return false;
      }
      buf.append(p, n);
      return true;
    }
  } sink;
  bool ok = ctx->Fetch(url, sink);
  // The answer is text: a zero byte ends it.
  if (text) text(sink.buf.c_str());
  return ok && !sink.cut;
}

bool SimpleHttpClient::Download(const std::string& target,
                                const std::function<void(bool, std::int64_t, std::int64_t)>& progress,
                                SimpleHttpClient* ctx, const std::string& url, std::int64_t maxBytes,
                                HttpFailure* why) {
  HttpFailure failure = HttpFailure::Transfer;
  if (why) *why = failure;
  // The answer goes to a file beside the target and replaces it only when
  // complete, so a failed download keeps what was there.
  std::string temp = target + ".XXXXXX";
  int fd = mkstemp(temp.data());
  auto fail = [&] {
    if (why) *why = failure;
    if (progress) progress(false, 0, 0);
    return false;
  };
  if (fd < 0) return false;
  struct FileSink : Sink {
    int fd;
    std::int64_t total = 0, received = 0, maxBytes = 0;
    bool tooLarge = false;
    const std::function<void(bool, std::int64_t, std::int64_t)>* progress;
    void Length(std::int64_t n) override { total = n; }
    bool Data(const char* p, std::size_t n) override {
      // An announced length above the cap is refused before anything is written.
      if (total > maxBytes || received + static_cast<std::int64_t>(n) > maxBytes) {
        tooLarge = true;
        return false;
      }
      while (n) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
          if (errno == EINTR) continue;
          return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
        received += w;
      }
      if (*progress) (*progress)(true, received, total);
      return true;
    }
  } sink;
  sink.fd = fd;
  sink.progress = &progress;
  sink.maxBytes = maxBytes;
  bool ok = ctx->Fetch(url, sink);
  if (sink.tooLarge) failure = HttpFailure::TooLarge;
  // A 200 without a body is no file.
  if (ok && sink.received == 0) {
    ok = false;
    failure = HttpFailure::Empty;
  }
  if (::close(fd) != 0) ok = false;
  if (ok && std::rename(temp.c_str(), target.c_str()) != 0) ok = false;
  if (!ok) {
    ::unlink(temp.c_str());
    return fail();
  }
  if (why) *why = HttpFailure::None;
  if (progress) progress(true, 0, sink.total);
  return true;
}

// ---------------------------------------------------------------------------
// Background downloads

namespace {

struct AsyncRequest {
  int id = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  HttpRedirectGuard guard;
  int fd = -1;
  std::string temp, target;
  int writeErrno = 0;
  std::int64_t maxBytes = 0, written = 0;
  std::function<void(int)> done;
};

struct AsyncState {
  std::mutex mutex;
  HttpTaskPoster poster;
  CURLM* multi = nullptr;
  std::thread worker;
  bool stopping = false;
  int nextId = 0;
  // Bumped by every stop: completions posted earlier no longer run.
  unsigned generation = 0;
  std::vector<AsyncRequest*> pending;
  ~AsyncState();
};

AsyncState& Async() {
  static AsyncState s;
  return s;
}

size_t AsyncWrite(char* p, size_t size, size_t n, void* user) {
  auto* r = static_cast<AsyncRequest*>(user);
  long code = 0;
  curl_easy_getinfo(r->easy, CURLINFO_RESPONSE_CODE, &code);
  if (code != 200) return 0;
  size_t left = size * n;
  r->written += static_cast<std::int64_t>(left);
  if (r->maxBytes > 0 && r->written > r->maxBytes) return 0;
  while (left) {
    ssize_t w = ::write(r->fd, p, left);
    if (w < 0) {
      if (errno == EINTR) continue;
      r->writeErrno = errno ? errno : EIO;
      return 0;
    }
    p += w;
    left -= static_cast<size_t>(w);
  }
  return size * n;
}

void Discard(AsyncRequest* r) {
  if (r->fd >= 0) ::close(r->fd);
  if (!r->temp.empty()) ::unlink(r->temp.c_str());
  if (r->easy) curl_easy_cleanup(r->easy);
  curl_slist_free_all(r->headers);
  delete r;
}

// Result of a finished transfer; the temporary replaces the target only after a
// complete 200 answer.
int Finish(AsyncRequest* r, CURLcode result) {
  long code = 0;
  curl_easy_getinfo(r->easy, CURLINFO_RESPONSE_CODE, &code);
  // An empty body is no file, and one whose end cannot be told from a cut is refused.
  int rc = (result == CURLE_OK && code == 200 && HttpStatusLineSays200(r->guard) && r->written > 0 &&
            HttpBodyDelimited(r->easy))
               ? 0
               : -1;
  if (r->writeErrno) rc = r->writeErrno;
  if (::close(r->fd) != 0 && rc == 0) rc = errno ? errno : EIO;
  r->fd = -1;
  if (rc == 0 && std::rename(r->temp.c_str(), r->target.c_str()) != 0) rc = errno ? errno : EIO;
  if (rc == 0) r->temp.clear();
  return rc;
}

void Deliver(AsyncState& s, std::function<void(int)> done, int rc) {
  if (!done) return;
  HttpTaskPoster poster;
  unsigned gen;
  {
    std::lock_guard<std::mutex> l(s.mutex);
    poster = s.poster;
    gen = s.generation;
  }
  if (!poster) {
    done(rc);
    return;
  }
  poster([&s, gen, done = std::move(done), rc] {
    {
      std::lock_guard<std::mutex> l(s.mutex);
      if (s.generation != gen) return;
    }
    done(rc);
  });
}

void WorkerLoop(AsyncState& s) {
  std::map<CURL*, AsyncRequest*> active;
  for (;;) {
    {
      std::lock_guard<std::mutex> l(s.mutex);
      if (s.stopping) break;
      for (AsyncRequest* r : s.pending) {
        curl_multi_add_handle(s.multi, r->easy);
        active[r->easy] = r;
      }
      s.pending.clear();
    }
    int running = 0;
    curl_multi_perform(s.multi, &running);
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(s.multi, &left)) {
      if (m->msg != CURLMSG_DONE) continue;
      auto it = active.find(m->easy_handle);
      if (it == active.end()) continue;
      AsyncRequest* r = it->second;
      active.erase(it);
      CURLcode result = m->data.result;
      curl_multi_remove_handle(s.multi, r->easy);
      int rc = Finish(r, result);
      auto done = std::move(r->done);
      Discard(r);
      Deliver(s, std::move(done), rc);
    }
    curl_multi_poll(s.multi, nullptr, 0, 1000, nullptr);
  }
  for (auto& [easy, r] : active) {
    curl_multi_remove_handle(s.multi, easy);
    Discard(r);
  }
}

}  // namespace

void SetHttpTaskPoster(HttpTaskPoster poster) {
  AsyncState& s = Async();
  std::lock_guard<std::mutex> l(s.mutex);
  s.poster = std::move(poster);
}

void InitAsyncHttp() {
  AsyncState& s = Async();
  std::lock_guard<std::mutex> l(s.mutex);
  s.pending.clear();
  s.nextId = 0;
}

int StartAsyncHttp() {
  AsyncState& s = Async();
  std::lock_guard<std::mutex> l(s.mutex);
  if (s.multi) return 0;
  s.multi = curl_multi_init();
  if (!s.multi) return 0;
  s.stopping = false;
  try {
    s.worker = std::thread([&s] { WorkerLoop(s); });
  } catch (const std::system_error&) {
    curl_multi_cleanup(s.multi);
    s.multi = nullptr;
    return 0;
  }
  return 1;
}

int DownloadFileAsync(const std::string& target, const std::string& url, std::function<void(int)> done,
                      std::int64_t maxBytes) {
  AsyncState& s = Async();
  auto* r = new AsyncRequest;
  r->target = target;
  r->maxBytes = maxBytes;
  r->done = std::move(done);
  r->temp = target + ".XXXXXX";
  r->fd = mkstemp(r->temp.data());
  if (r->fd < 0) {
    r->temp.clear();
    Discard(r);
    return -1;
  }
  r->easy = curl_easy_init();
  if (!r->easy) {
    Discard(r);
    return -1;
  }
  r->headers = static_cast<curl_slist*>(HttpCacheBypassHeaders(nullptr));
  ApplyHttpOptions(r->easy, kAsyncAgent, url, r->headers, &r->guard);
  curl_easy_setopt(r->easy, CURLOPT_WRITEFUNCTION, &AsyncWrite);
  curl_easy_setopt(r->easy, CURLOPT_WRITEDATA, r);
  std::lock_guard<std::mutex> l(s.mutex);
  if (!s.multi || s.stopping) {
    Discard(r);
    return -1;
  }
  r->id = s.nextId;
  s.nextId = s.nextId == 0x7fffffff ? 0 : s.nextId + 1;
  s.pending.push_back(r);
  curl_multi_wakeup(s.multi);
  return r->id;
}

void StopAsyncHttp() {
  AsyncState& s = Async();
  std::thread worker;
  {
    std::lock_guard<std::mutex> l(s.mutex);
    if (!s.multi) return;
    s.stopping = true;
    ++s.generation;
    curl_multi_wakeup(s.multi);
    worker = std::move(s.worker);
  }
  if (worker.joinable()) worker.join();
  std::lock_guard<std::mutex> l(s.mutex);
  for (AsyncRequest* r : s.pending) Discard(r);
  s.pending.clear();
  curl_multi_cleanup(s.multi);
  s.multi = nullptr;
  s.stopping = false;
}

// A library unloaded without the shut-down still ends its worker rather than
// leaving a thread in code that is about to go.
AsyncState::~AsyncState() {
  if (multi) StopAsyncHttp();
}
