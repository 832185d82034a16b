// The phone box's request head, read as the call listener reads it: as the bytes
// arrive, one piece after another.
//
// Invariants: a complete head never runs past the bytes nor the head limit and ends
// with its blank line; a longer input never takes back a complete head; the desk's
// text holds no blank and no capital letter; the answer's length counts its bytes.
#include <string>
#include <string_view>

#include "crm/call_center_listener/call_center_listener.h"
#include "fuzz/fuzz_target.h"
#include "platform/base/textconv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 3 * callcenter::kMaxHeadBytes) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::size_t length = 0;
  const callcenter::HeadState state = callcenter::ReadRequestHead(bytes, length);
  if (state != callcenter::HeadState::Complete) return 0;
  QV_FUZZ_CHECK(length <= bytes.size() && length <= callcenter::kMaxHeadBytes && length >= 4);
  QV_FUZZ_CHECK(bytes.substr(length - 4, 4) == "\r\n\r\n");
  std::size_t again = 0;
  QV_FUZZ_CHECK(callcenter::ReadRequestHead(bytes.substr(0, length), again) == callcenter::HeadState::Complete);
  QV_FUZZ_CHECK(again == length);
  const std::wstring text = callcenter::RequestText(bytes.substr(0, length));
  for (wchar_t c : text) QV_FUZZ_CHECK(c != L' ' && !(c >= L'A' && c <= L'Z'));
  const std::string reply = callcenter::ResponseBytes(text, L"2026-01-01 00:00:00");
  const auto at = reply.find("\r\n\r\n");
  QV_FUZZ_CHECK(at != std::string::npos);
  const auto cl = reply.find("Content-Length: ");
  QV_FUZZ_CHECK(std::stoul(reply.substr(cl + 16)) == reply.size() - at - 4);
  QV_FUZZ_CHECK(reply.find("<script", at) == std::string::npos);
  return 0;
}
