#pragma once
// HTTP clients on libcurl: a background downloader (one worker thread) whose
// results reach the UI thread as tasks, and a blocking client run on its
// caller's thread that another thread can stop.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

// Limits and trust shared by every client. Verification of the peer and its
// host name is always on; `extraCaFile` adds a CA next to the system's.
struct HttpSettings {
  long connectTimeoutMs = 30000;
  // A transfer that receives nothing for this long fails.
  long stallSeconds = 60;
  std::string extraCaFile;
};
void SetHttpSettings(const HttpSettings& s);
HttpSettings GetHttpSettings();

// db/ cannot reach the UI thread's queue itself: the entry installs how a
// completion is handed over before the downloader starts. Without one the
// completion runs on the worker thread.
using HttpTaskPoster = std::function<void(std::function<void()>)>;
void SetHttpTaskPoster(HttpTaskPoster poster);

void InitAsyncHttp();
// 1 when the worker was started now, 0 when it already runs or cannot start.
int StartAsyncHttp();
// Id (0 or more), or -1 when the target or the request cannot be prepared. The
// callback gets 0 on success, -1 for a failed transfer or an errno value. A body
// longer than maxBytes (when above 0) fails the transfer.
int DownloadFileAsync(const std::string& target, const std::string& url, std::function<void(int)> done,
                      std::int64_t maxBytes = 0);
// Ends every transfer and joins the worker; no completion runs afterwards.
void StopAsyncHttp();

// The largest body Download and CSimpleXMLHttpRequest::Post accept unless their caller
// gives another limit.
inline constexpr std::int64_t kHttpDownloadCap = 256ll << 20;
inline constexpr std::int64_t kHttpPostAnswerCap = 16ll << 20;

// Why a download was not taken.
enum class HttpFailure { None, Transfer, TooLarge, Empty };

// False for an HTTP/1.x answer whose body ends only where the connection closed (no
// length, not chunked): a cut would look complete. `easy` is a CURL* after its transfer.
bool HttpBodyDelimited(void* easy);

// The blocking client's state, owned by its user (the client update).
class SimpleHttpClient {
 public:
  SimpleHttpClient();
  ~SimpleHttpClient();
  SimpleHttpClient(const SimpleHttpClient&) = delete;
  SimpleHttpClient& operator=(const SimpleHttpClient&) = delete;

  void Init();
  // Ends a running transfer from any thread; the next one starts afresh.
  void Stop();

  // True for a complete 200 answer under 1,024,000 bytes. The callback gets the
  // text received so far once, also on failure.
  static bool Get(SimpleHttpClient* ctx, const std::function<void(const char*)>& text, const std::string& url);
  // Progress: (ok, received, total) per chunk, (true, 0, total) at the end,
  // (false, 0, 0) on failure. A body above maxBytes, an empty one and one whose end
  // cannot be told from a cut fail; `why` says which.
  static bool Download(const std::string& target, const std::function<void(bool, std::int64_t, std::int64_t)>& progress,
                       SimpleHttpClient* ctx, const std::string& url, std::int64_t maxBytes = kHttpDownloadCap,
                       HttpFailure* why = nullptr);

  struct Sink {
    virtual ~Sink() = default;
    virtual void Length(std::int64_t) {}
    virtual bool Data(const char* p, std::size_t n) = 0;
  };
  // Shared by Get and Download: true for a complete 200 transfer whose end the answer
  // marks (a length, chunks, or a protocol that frames it).
  bool Fetch(const std::string& url, Sink& sink);

 private:
  void* multi_ = nullptr;  // CURLM*
  std::mutex mutex_;
  std::atomic<bool> stop_{false};
};

// Peer and host verified against the system's CAs plus HttpSettings::extraCaFile,
// which the caller keeps in `caFile` for the length of the transfer.
void ApplyTlsTrust(void* easy, std::string& caFile);

// Internal: applies the options every request shares (agent, cache bypass,
// direct connection, redirects, TLS, limits). `easy` is a CURL*.
struct HttpRedirectGuard {
  void* easy = nullptr;
  bool sawHttps = false;
  std::string caFile;
  // The first line of the latest answer (redirects and interim answers come before it).
  std::string statusLine;
  bool atAnswerStart = true;
};
// True when the latest answer's status line is a well-formed "HTTP/<version> 200".
// libcurl reads a status line it cannot parse as an HTTP/1.0 200 answer; the client
// takes no such answer.
bool HttpStatusLineSays200(const HttpRedirectGuard& guard);
void ApplyHttpOptions(void* easy, const char* agent, const std::string& url, void* headerList,
                      HttpRedirectGuard* guard);
void* HttpCacheBypassHeaders(void* list);  // curl_slist*
