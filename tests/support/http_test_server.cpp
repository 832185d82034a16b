/*
 * Registers canned routes on an httplib server that listens on its own thread, and answers raw
 * sockets in a second, simpler server. The test and the handlers share one Impl: the test sets
 * answers and files, the handlers read them and append the requests they saw, and a mutex guards
 * what both touch. The stalling route meets the test through a condition variable, with
 * WaitStalled and Release as the test's two ends. Stop wakes a stalled handler before it stops the
 * server and joins the thread.
 */
#include "support/http_test_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace qvtest {

std::string PatternBytes(std::size_t n) {
  std::string s(n, '\0');
  // The step of 7 runs through all 26 letters (a, h, o, v, c, ...), and i / 251 shifts the
  // sequence by one letter every 251 bytes, so distant blocks differ. Byte 251 is (1757 + 1) % 26
  // = 16, a 'q'.
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
  return s;
}

// Names compare without regard to case, as HTTP header names do; the first match wins.
std::string RecordedRequest::Header(const std::string& name) const {
  for (auto& [k, v] : headers)
    if (strcasecmp(k.c_str(), name.c_str()) == 0) return v;
  return {};
}
// Tells a header sent twice from one sent once, which Header cannot.
int RecordedRequest::HeaderCount(const std::string& name) const {
  int n = 0;
  for (auto& [k, v] : headers)
    if (strcasecmp(k.c_str(), name.c_str()) == 0) ++n;
  return n;
}

namespace {

void Run(const std::string& cmd) {
  // The command's own output is discarded, so the exception text is what tells which step failed.
  if (std::system((cmd + " >/dev/null 2>&1").c_str()) != 0) throw std::runtime_error("failed: " + cmd);
}

}  // namespace

// The order matters: the CA pair and the server's signing request must exist before the last
// command combines them.
void MakeTestCertificates(const std::string& d) {
  const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
  Run("openssl req -x509" + ec + " -keyout " + d + "/ca.key -out " + d + "/ca.pem -days 1 -subj /CN=qv-test-ca");
  Run("openssl req" + ec + " -keyout " + d + "/srv.key -out " + d + "/srv.csr -subj /CN=127.0.0.1");
  // The temporary stream closes at the end of this statement, so the file is complete before
  // openssl reads it.
  std::ofstream(d + "/ext.cnf") << "subjectAltName=IP:127.0.0.1,DNS:localhost\n";
  Run("openssl x509 -req -in " + d + "/srv.csr -CA " + d + "/ca.pem -CAkey " + d + "/ca.key -CAcreateserial -out " +
      d + "/srv.pem -days 1 -extfile " + d + "/ext.cnf");
}

namespace {

// The relay's check of an authorisation state: nonce-shop-type-digest[-sub]-jd_new,
// the digest an HMAC-SHA256 of "nonce-shop-type" keyed with the shop's Sign.
bool RelayStateValid(const std::string& state, const std::map<std::string, std::string>& signs) {
  // Splits at every dash and keeps empty parts, so "a--b" gives three. A dash inside the nonce or
  // the type would shift the parts after it.
  std::vector<std::string> parts;
  for (size_t at = 0;;) {
    const size_t dash = state.find('-', at);
    parts.push_back(state.substr(at, dash == std::string::npos ? std::string::npos : dash - at));
    if (dash == std::string::npos) break;
    at = dash + 1;
  }
  // Five parts without a sub, six with one; the shop stays in parts[1] and the digest in parts[3]
  // either way. In "n1-42-t-DIGEST-jd_new" the shop is 42 and the signed text "n1-42-t".
  if (parts.size() < 5 || parts.size() > 6 || parts.back() != "jd_new") return false;
  auto sign = signs.find(parts[1]);
  if (sign == signs.end()) return false;
  const std::string text = parts[0] + "-" + parts[1] + "-" + parts[2];
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  HMAC(EVP_sha256(), sign->second.data(), static_cast<int>(sign->second.size()),
       reinterpret_cast<const unsigned char*>(text.data()), text.size(), mac, &len);
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  // High nibble first and in lower case: 0x9f becomes "9f". The comparison below is exact, so an
  // upper-case digest is refused.
  for (unsigned i = 0; i < len; ++i) hex += {digits[mac[i] >> 4], digits[mac[i] & 15]};
  return hex == parts[3];
}

}  // namespace

// Lives on the heap behind impl_: the handlers and the listening thread hold references to it, so
// it must outlast the thread that Stop joins.
struct HttpTestServer::Impl {
  std::unique_ptr<httplib::Server> server;
  std::thread thread;
  int port = 0;
  bool tls = false;
  std::string dir;
  // Guards the three flags, the requests, the files, the answers and the signs. It is mutable so
  // that const readers can lock it.
  mutable std::mutex mutex;
  std::condition_variable cv;
  // None of these is set back to false: after one Release later stalls pass straight through, and
  // after the first stall WaitStalled returns at once.
  bool released = false, stopping = false, stalled = false;
  std::vector<RecordedRequest> requests;
  std::map<std::string, std::pair<std::string, std::string>> files;  // name -> (bytes, type)
  std::string uploadAnswer = "{}";
  std::string tokenAnswer = "{}";
  std::map<std::string, std::string> relaySigns;  // ShopID -> Sign
  std::atomic<bool> loop_ended{false};
};

HttpTestServer::HttpTestServer(bool tls, const std::string& dir) : impl_(new Impl) {
  Impl& m = *impl_;
  m.tls = tls;
  m.dir = dir;
  if (tls) {
    // The certificate files must be there before the SSLServer constructor loads them.
    MakeTestCertificates(dir);
    m.server.reset(new httplib::SSLServer((dir + "/srv.pem").c_str(), (dir + "/srv.key").c_str()));
  } else {
    m.server.reset(new httplib::Server);
  }
  httplib::Server& s = *m.server;
  // Long enough for a client on a loaded machine; a client that gives up
  // mid-handshake holds the stop as long.
  s.set_read_timeout(5, 0);
  // An idle kept-alive connection occupies a worker, so a short limit keeps Stop from waiting long
  // for it.
  s.set_keep_alive_timeout(1);
  s.Get(R"(/size/(\d+))", [](const httplib::Request& r, httplib::Response& res) {
    res.set_content(PatternBytes(std::stoul(r.matches[1])), "application/octet-stream");
  });
  s.Get(R"(/status/(\d+))", [](const httplib::Request& r, httplib::Response& res) {
    res.status = std::stoi(r.matches[1]);
    res.set_content("status page", "text/plain");
  });
  s.Get(R"(/redirect/(\d+))", [](const httplib::Request& r, httplib::Response& res) {
    int k = std::stoi(r.matches[1]);
    // /redirect/3 goes to /redirect/2, /redirect/1 and then /size/100, which makes three
    // redirects.
    res.set_redirect(k > 1 ? "/redirect/" + std::to_string(k - 1) : "/size/100");
  });
  s.Get("/to", [](const httplib::Request& r, httplib::Response& res) { res.set_redirect(r.get_param_value("u")); });
  s.Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
      // The provider is called again with the offset reached so far: 0, 1000 and 2000 each send a
      // piece, and 3000 ends the body.
      if (offset >= 3000) {
        sink.done();
        return true;
      }
      std::string p = PatternBytes(3000).substr(offset, 1000);
      sink.write(p.data(), p.size());
      return true;
    });
  });
  auto cut = [](const httplib::Request&, httplib::Response& res) {
    // The first call sends 400 of the 1000 bytes announced; the second comes with offset 400 and
    // fails on purpose.
    res.set_content_provider(1000, "application/octet-stream", [](size_t offset, size_t, httplib::DataSink& sink) {
      if (offset > 0) return false;  // drops the connection short of the announced length
      std::string p = PatternBytes(400);
      sink.write(p.data(), p.size());
      return true;
    });
  };
  s.Get("/cut", cut);
  s.Post("/cut", cut);
  auto stall = [&m](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(20, "application/octet-stream", [&m](size_t offset, size_t, httplib::DataSink& sink) {
      std::string p = PatternBytes(20);
      // The first call sends half the body and signals WaitStalled; the second, at offset 10,
      // waits for the test. Waiting in the second call lets the first half go out before the
      // stall.
      if (offset == 0) {
        sink.write(p.data(), 10);
        std::lock_guard<std::mutex> l(m.mutex);
        m.stalled = true;
        m.cv.notify_all();
        return true;
      }
      std::unique_lock<std::mutex> l(m.mutex);
      m.cv.wait(l, [&] { return m.released || m.stopping; });
      // Returning false drops the connection, so a stopped server leaves the client with 10 of 20
      // bytes.
      if (m.stopping) return false;
      // The lock is given up before the write, so a slow client cannot block the other handlers or
      // the test.
      l.unlock();
      sink.write(p.data() + 10, 10);
      return true;
    });
  };
  s.Get("/stall", stall);
  s.Post("/stall", stall);
  s.Get("/zero", [](const httplib::Request&, httplib::Response& res) {
    // The length is given because a string built from the bare literal would end at the NUL.
    res.set_content(std::string("ab\0cd", 5), "text/plain");
  });
  auto json = [](const httplib::Request& r, httplib::Response& res) {
    res.set_content(r.get_param_value("b"), "application/json");
  };
  s.Get("/json", json);
  s.Post("/json", json);
  s.Post(R"(/status/(\d+))", [](const httplib::Request& r, httplib::Response& res) {
    res.status = std::stoi(r.matches[1]);
    res.set_content("{\"error\":1}", "application/json");
  });
  s.Post("/echo", [&m](const httplib::Request& r, httplib::Response& res) {
    RecordedRequest rec{r.method, r.path, r.body, {}, {}};
    for (auto& [k, v] : r.headers) rec.headers.emplace_back(k, v);
    {
      // The request is recorded before the answer goes out, so a client that has its answer finds
      // the request in Requests().
      std::lock_guard<std::mutex> l(m.mutex);
      m.requests.push_back(std::move(rec));
    }
    res.set_content("{\"ok\":1}", "application/json");
  });
  s.Get(R"(/file/(.+))", [&m](const httplib::Request& r, httplib::Response& res) {
    std::lock_guard<std::mutex> l(m.mutex);
    auto it = m.files.find(r.matches[1]);
    if (it == m.files.end()) {
      res.status = 404;
      res.set_content("not found", "text/plain");
      return;
    }
    res.set_content(it->second.first, it->second.second);
  });
  s.Post("/upload", [&m](const httplib::Request& r, httplib::Response& res) {
    RecordedRequest rec{r.method, r.path, r.body, {}, {}};
    for (auto& [k, v] : r.headers) rec.headers.emplace_back(k, v);
    // A form field without a file name is recorded here as well, with an empty filename.
    for (auto& [k, f] : r.files) rec.files.push_back({f.name, f.filename, f.content_type, f.content});
    std::lock_guard<std::mutex> l(m.mutex);
    m.requests.push_back(std::move(rec));
    res.set_content(m.uploadAnswer, "application/json");
  });
  // A platform's OAuth token endpoint: the form is recorded, the answer is the one set.
  auto token = [&m](const httplib::Request& r, httplib::Response& res) {
    RecordedRequest rec{r.method, r.path, r.body, {}, {}};
    for (auto& [k, v] : r.headers) rec.headers.emplace_back(k, v);
    std::lock_guard<std::mutex> l(m.mutex);
    m.requests.push_back(std::move(rec));
    res.set_content(m.tokenAnswer, "application/json");
  };
  s.Post("/token", token);
  s.Post("/oauth/token", token);
  // A platform's authorise page: back to the relay with a code, or the code shown.
  s.Get("/authorize", [](const httplib::Request& r, httplib::Response& res) {
    const std::string back = r.get_param_value("redirect_uri");
    // With no address, or an out-of-band "urn:" one, there is nowhere to redirect to, so the page
    // shows the code itself.
    if (back.empty() || back.rfind("urn:", 0) == 0) {
      res.set_content("<html><body>授权码(请复制到雀洛中)：ABC123</body></html>", "text/html; charset=utf-8");
      return;
    }
    // The state is encoded again because get_param_value returned it decoded; a '&' or '+' in it
    // would otherwise reach the relay changed.
    res.set_redirect(back + "?code=ABC123&state=" + httplib::detail::encode_query_param(r.get_param_value("state")));
  });
  // The relay's callback: shows the code only for a state signed with the shop's Sign.
  s.Get("/auth2.php", [&m](const httplib::Request& r, httplib::Response& res) {
    std::lock_guard<std::mutex> l(m.mutex);
    if (!RelayStateValid(r.get_param_value("state"), m.relaySigns)) {
      res.status = 403;
      res.set_content("<html><body>state 无效</body></html>", "text/html; charset=utf-8");
      return;
    }
    res.set_content("<html><body>授权码(请复制到雀洛中)：" + r.get_param_value("code") + "</body></html>",
                    "text/html; charset=utf-8");
  });
  // The port is known before the thread starts, so Url is valid as soon as the constructor
  // returns.
  m.port = s.bind_to_any_port("127.0.0.1");
  if (m.port <= 0) throw std::runtime_error("test server cannot bind");
  m.thread = std::thread([&s, &m] {
    s.listen_after_bind();
    // Also set when listening fails at once; without it the wait below would spin for ever on a
    // loop that never runs.
    m.loop_ended = true;
  });
  // The socket listens from bind on: connections queue until the loop accepts them.
  // Stop only reaches a loop that is running: a server stopped before its loop
  // began would leave that loop waiting in accept for ever.
  while (!s.is_running() && !m.loop_ended) std::this_thread::yield();
}

HttpTestServer::~HttpTestServer() { Stop(); }

RawReplyServer::RawReplyServer(std::string reply) : reply_(std::move(reply)) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  // Port 0 lets the kernel choose, and getsockname reads the choice back. Listening begins before
  // the thread does, so early clients queue instead of being refused.
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::listen(listener_, 8) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
    throw std::runtime_error("raw server cannot bind");
  port_ = ntohs(a.sin_port);
  // Connections are served one after another, each with the full reply, until accept fails.
  thread_ = std::thread([this] {
    for (;;) {
      const int c = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) return;  // the listener was shut down
      // The request head, and whatever body came with it.
      std::string in;
      char buf[4096];
      // Each receive waits at most 200 ms, so a client that sends no complete head still gets the
      // reply.
      timeval tv{0, 200000};
      ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
      while (in.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        in.append(buf, static_cast<std::size_t>(n));
      }
      std::size_t done = 0;
      while (done < reply_.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a client that
        // has gone into an error return instead of a SIGPIPE that would end the test program.
        const ssize_t n = ::send(c, reply_.data() + done, reply_.size() - done, MSG_NOSIGNAL);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
      }
      ::shutdown(c, SHUT_RDWR);
      ::close(c);
    }
  });
}

RawReplyServer::~RawReplyServer() {
  ::shutdown(listener_, SHUT_RDWR);
  // The shutdown above wakes the thread from accept. The descriptor is closed only after the join,
  // so its number cannot be reused while the thread still accepts on it.
  if (thread_.joinable()) thread_.join();
  ::close(listener_);
}

std::string RawReplyServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

// May be called more than once: the server is gone after the first call, and later ones, the
// destructor's included, return at once. Impl itself stays, so Requests and Url still work
// afterwards.
void HttpTestServer::Stop() {
  if (!impl_ || !impl_->server) return;
  {
    std::lock_guard<std::mutex> l(impl_->mutex);
    // Set before stop(), since a handler still waiting in a stall would keep its worker busy and
    // the join below would not return.
    impl_->stopping = true;
    impl_->cv.notify_all();
  }
  impl_->server->stop();
  if (impl_->thread.joinable()) impl_->thread.join();
  impl_->server.reset();
}

std::string HttpTestServer::Url(const std::string& path) const {
  return std::string(impl_->tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(impl_->port) + path;
}
int HttpTestServer::port() const { return impl_->port; }
std::string HttpTestServer::CaFile() const { return impl_->dir + "/ca.pem"; }

void HttpTestServer::Serve(const std::string& name, std::string body) {
  std::lock_guard<std::mutex> l(impl_->mutex);
  // Shares the map with ServeFile, so a later call with the same name replaces the bytes and the
  // type.
  impl_->files[name] = {std::move(body), "application/octet-stream"};
}

void HttpTestServer::Release() {
  std::lock_guard<std::mutex> l(impl_->mutex);
  impl_->released = true;
  impl_->cv.notify_all();
}

void HttpTestServer::WaitStalled() {
  std::unique_lock<std::mutex> l(impl_->mutex);
  // The flag is checked under the lock, so a stall that began before this call is not missed.
  impl_->cv.wait(l, [&] { return impl_->stalled; });
}

void HttpTestServer::ServeFile(const std::string& name, std::string bytes, std::string contentType) {
  std::lock_guard<std::mutex> l(impl_->mutex);
  impl_->files[name] = {std::move(bytes), std::move(contentType)};
}

void HttpTestServer::SetUploadAnswer(std::string answer) {
  std::lock_guard<std::mutex> l(impl_->mutex);
  impl_->uploadAnswer = std::move(answer);
}

void HttpTestServer::SetRelaySign(int shopId, std::string sign) {
  std::lock_guard<std::mutex> l(impl_->mutex);
  // Stored as decimal text to match the shop part of a state: shop 42 is found under "42", not
  // "042".
  impl_->relaySigns[std::to_string(shopId)] = std::move(sign);
}

void HttpTestServer::SetTokenAnswer(std::string answer) {
  std::lock_guard<std::mutex> l(impl_->mutex);
  impl_->tokenAnswer = std::move(answer);
}

std::vector<RecordedRequest> HttpTestServer::Requests() const {
  std::lock_guard<std::mutex> l(impl_->mutex);
  // Returns a copy made under the lock, so the caller can walk it while handlers go on recording.
  return impl_->requests;
}

}  // namespace qvtest
