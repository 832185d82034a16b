// The pushed-message stream: bytes as the receiver thread gets them from the socket,
// in pieces of the sizes the input's first bytes choose, split into payloads by the
// line framing and each delivered as the UI thread does.
//
// Invariants: the payloads are the same however the stream was cut; none holds a
// line break, none is empty or longer than the line cap; framed again they read back
// as themselves; a payload that parses as JSON writes out as JSON that reads back and
// writes out the same; an update notice reaches the update only with a usable version and
// no address but a web one.
#include <string>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "platform/base/textconv.h"
#include "shell/push/push_service.h"

namespace {

void CheckNotice(const ClientUpdateNotice& n) {
  QV_FUZZ_CHECK(n.version > 0);
  if (!n.url.empty()) {
    std::wstring head = n.url.substr(0, 8);
    for (auto& c : head) c = static_cast<wchar_t>(std::towlower(c));
    QV_FUZZ_CHECK(head.rfind(L"http://", 0) == 0 || head.rfind(L"https://", 0) == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool hooked = [] {
    SetClientUpdateNoticeHandler(&CheckNotice);
    GetPushService().OnJsonMessage.HookFunction(nullptr, [](const json::value& m) {
      int type = -1;
      QV_FUZZ_CHECK(PushMemberInt(m, "type", &type));
      QV_FUZZ_CHECK(type == 7 || type == 8 || type == 9 || (type >= 100 && type <= 500));
    });
    return true;
  }();
  (void)hooked;
  qvfuzz::Input in(data, size);
  const size_t cut = 1 + in.Byte();
  const size_t maxLine = (in.Byte() & 1) ? LineFraming::kDefaultMaxLine : 64;
  const std::string_view stream = in.Rest();

  LineFraming whole(maxLine), cutUp(maxLine);
  std::vector<std::string> a, b;
  const bool wholeOk = whole.Feed(stream, &a);
  bool cutOk = true;
  for (size_t at = 0; at < stream.size() && cutOk; at += cut) cutOk = cutUp.Feed(stream.substr(at, cut), &b);
  QV_FUZZ_CHECK(wholeOk == cutOk);
  if (wholeOk) QV_FUZZ_CHECK(a == b);
  // A broken stream stays broken.
  if (!wholeOk) QV_FUZZ_CHECK(!whole.Feed("{}\n", &a));

  for (const std::string& p : a) {
    QV_FUZZ_CHECK(!p.empty() && p.size() <= maxLine);
    QV_FUZZ_CHECK(p.find('\n') == std::string::npos);
    LineFraming again(maxLine);
    std::vector<std::string> back;
    QV_FUZZ_CHECK(again.Feed(again.Encode(p), &back));
    // A trailing "\r" is the line end's own and goes.
    if (p.back() != '\r') QV_FUZZ_CHECK(back.size() == 1 && back[0] == p);

    bool ok = false;
    const json::value v = json::value::parse_json(p, &ok);
    if (ok) {
      // A number beyond a double reads as infinite and is written as null, so the
      // written form, not the value, is what must read back as itself.
      const std::string once = v.to_utf8(json::CVT_JSON_LITERAL);
      bool ok2 = false;
      const json::value w = json::value::parse_json(once, &ok2);
      QV_FUZZ_CHECK(ok2 && w.to_utf8(json::CVT_JSON_LITERAL) == once);
    }
    GetPushService().Deliver(p);
  }
  return 0;
}
