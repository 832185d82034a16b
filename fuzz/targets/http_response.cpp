// What an HTTP server answers the blocking client of the client update (Get for the
// version text, Download for the package), served over loopback so the answer goes
// through libcurl's parser and the client's own checks: status, framing, caps.
//
// Invariants: Get succeeds only for a 200 answer, hands its text over exactly once
// and never more than its cap; Download succeeds only with a non-empty file of at
// most its byte limit, says why when it fails, keeps the old target on failure and
// leaves no temporary file behind.
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "db/support/http.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/loopback_peer.h"

namespace {

std::mutex g_mutex;
std::string g_answer;

qvfuzz::LoopbackPeer& Peer() {
  static auto* peer = new qvfuzz::LoopbackPeer([](int fd) {
    qvfuzz::LoopbackPeer::ReadUntil(fd, "\r\n\r\n", 1000);
    std::string answer;
    {
      std::lock_guard<std::mutex> l(g_mutex);
      answer = g_answer;
    }
    qvfuzz::LoopbackPeer::SendAll(fd, answer);
  });
  return *peer;
}

std::string ReadBack(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool settled = [] {
    // Short waits: a name in a redirect is not looked up for long, and a peer that
    // stops sending fails the transfer soon.
    HttpSettings s;
    s.connectTimeoutMs = 300;
    s.stallSeconds = 2;
    SetHttpSettings(s);
    return true;
  }();
  (void)settled;
  if (size < 1 || size > (1u << 20)) return 0;
  const uint8_t mode = data[0];
  {
    std::lock_guard<std::mutex> l(g_mutex);
    g_answer.assign(reinterpret_cast<const char*>(data + 1), size - 1);
  }
  const std::string url = "http://127.0.0.1:" + std::to_string(Peer().port()) + "/version.txt";
  auto client = std::make_unique<SimpleHttpClient>();
  if (mode & 1) {
    int calls = 0;
    size_t length = 0;
    const bool ok = SimpleHttpClient::Get(client.get(), [&](const char* text) {
      ++calls;
      length = std::strlen(text);
    }, url);
    QV_FUZZ_CHECK(calls == 1);
    QV_FUZZ_CHECK(length < 1024000);
    if (ok) {
      const std::string_view a(reinterpret_cast<const char*>(data + 1), size - 1);
      QV_FUZZ_CHECK(a.find("200") != std::string_view::npos);
    }
  } else {
    const std::string folder = qvfuzz::ScratchFolder() + "/http";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    const std::string target = folder + "/package";
    { std::ofstream(target, std::ios::binary) << "old"; }
    // The update's own limit, or one small enough for the answer to pass it.
    const std::int64_t cap = (mode & 2) ? kHttpDownloadCap : (mode >> 2);
    HttpFailure why = HttpFailure::None;
    int ends = 0;
    const bool ok = SimpleHttpClient::Download(target, [&](bool good, std::int64_t received, std::int64_t) {
      if (!good || received == 0) ++ends;
    }, client.get(), url, cap, &why);
    QV_FUZZ_CHECK(ends == 1);
    const std::string got = ReadBack(target);
    if (ok) {
      QV_FUZZ_CHECK(why == HttpFailure::None);
      QV_FUZZ_CHECK(!got.empty() && static_cast<std::int64_t>(got.size()) <= cap);
    } else {
      QV_FUZZ_CHECK(why != HttpFailure::None);
      QV_FUZZ_CHECK(got == "old");
    }
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
      (void)e;
      ++files;
    }
    QV_FUZZ_CHECK(files == 1);
  }
  return 0;
}
