// What a picture address answers the background downloader of goods pictures, served
// over loopback: the transfer with the picture limit as its cap, then the check that
// decides whether the cached file is shown or removed (as the downloader's arrival
// does).
// Input: the whole HTTP answer (status line, headers, body).
//
// Invariants: every download completes once; a completed one leaves a file within the
// picture limit; the file check and the bytes check agree on what it holds.
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>

#include "db/support/http.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/loopback_peer.h"
#include "services/pictures/picture_codec.h"

namespace {

std::mutex g_mutex;
std::condition_variable g_done;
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] {
    HttpSettings s;
    s.connectTimeoutMs = 300;
    s.stallSeconds = 2;
    SetHttpSettings(s);
    StartAsyncHttp();
    return true;
  }();
  (void)started;
  if (size > (1u << 20)) return 0;
  {
    std::lock_guard<std::mutex> l(g_mutex);
    g_answer.assign(reinterpret_cast<const char*>(data), size);
  }
  const std::string target = qvfuzz::ScratchFolder() + "/cached.jpg";
  ::unlink(target.c_str());
  const std::string url = "http://127.0.0.1:" + std::to_string(Peer().port()) + "/goods/1.jpg";
  const std::int64_t cap = GetPictureLimits().maxBytes;
  int result = 1, calls = 0;
  const int id = DownloadFileAsync(
      target, url,
      [&](int r) {
        std::lock_guard<std::mutex> l(g_mutex);
        result = r;
        ++calls;
        g_done.notify_all();
      },
      cap);
  QV_FUZZ_CHECK(id >= 0);
  {
    std::unique_lock<std::mutex> l(g_mutex);
    g_done.wait(l, [&] { return calls > 0; });
  }
  QV_FUZZ_CHECK(calls == 1);
  if (result != 0) return 0;
  struct stat st {};
  QV_FUZZ_CHECK(::stat(target.c_str(), &st) == 0 && st.st_size <= cap);
  std::ifstream f(target, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  int width = 0, height = 0;
  const bool shown = CheckPictureFile(target, &width, &height);
  QV_FUZZ_CHECK(shown == CheckPictureBytes(bytes));
  if (shown) QV_FUZZ_CHECK(width > 0 && height > 0);
  return 0;
}
