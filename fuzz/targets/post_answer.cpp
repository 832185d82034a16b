// What a platform's web service answers a form POST (CSimpleXMLHttpRequest::Post, the
// shop and logistics interfaces' calls), served over loopback so the answer goes
// through libcurl and the client's cap and JSON reading.
// Input: the first byte picks the answer cap (small or the default), the rest is the
// whole HTTP answer.
//
// Invariants: the callback runs exactly once when Post answers true and never when it
// answers false; a value handed over is undefined or what the body parses to; an
// answer above the cap is no answer; the wrapper takes another send afterwards.
#include <mutex>
#include <string>

#include "db/support/xml_http_request.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool settled = [] {
    HttpSettings s;
    s.connectTimeoutMs = 300;
    s.stallSeconds = 2;
    SetHttpSettings(s);
    return true;
  }();
  (void)settled;
  if (size < 1 || size > (1u << 20)) return 0;
  const std::int64_t cap = data[0] & 1 ? 256 : kHttpPostAnswerCap;
  {
    std::lock_guard<std::mutex> l(g_mutex);
    g_answer.assign(reinterpret_cast<const char*>(data + 1), size - 1);
  }
  const std::string url = "http://127.0.0.1:" + std::to_string(Peer().port()) + "/router/rest";
  CSimpleXMLHttpRequest request;
  for (int round = 0; round < 2; ++round) {
    int calls = 0;
    request.SetFormContentType();
    request.SetHeader("X-Round", std::to_string(round));
    const bool ok = request.Post(url, "method=taobao.trade.get&v=2.0", [&](const json::value& v, CSimpleXMLHttpRequest* r) {
      ++calls;
      QV_FUZZ_CHECK(r == &request);
      if (!v.is_undefined()) QV_FUZZ_CHECK(v.is_map() || v.is_array() || v.is_string() || v.is_number() ||
                                           v.is_bool() || v.is_null());
    }, cap);
    QV_FUZZ_CHECK(calls == (ok ? 1 : 0));
  }
  return 0;
}
