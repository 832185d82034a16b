// The phone box's request head, read as the call listener reads it: as the bytes
// arrive, one piece after another.
// Input: the first byte gives the size of the pieces, the rest is what arrives.
//
// Invariants: a head found complete or refused stays so as more bytes arrive, and
// the whole input reads as its pieces did; a complete head never runs past the bytes nor the head limit and ends
// with its blank line; a longer input never takes back a complete head; the desk's
// text holds no blank and no capital letter; the answer's length counts its bytes.
#include <algorithm>
#include <string>
#include <string_view>

#include "crm/call_center_listener/call_center_listener.h"
#include "fuzz/fuzz_target.h"
#include "platform/base/textconv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 3 * callcenter::kMaxHeadBytes) return 0;
  // The first byte: the size of the pieces the bytes arrive in (1 to 256).
  const std::size_t piece = std::size_t(data[0]) + 1;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  // As the listener reads: the bytes so far after each piece, until a head is whole or
  // refused; what was refused or complete stays so as more arrives.
  callcenter::HeadState seen = callcenter::HeadState::NeedMore;
  std::size_t seenLength = 0;
  for (std::size_t upto = std::min(piece, bytes.size());; upto = std::min(upto + piece, bytes.size())) {
    std::size_t n = 0;
    const callcenter::HeadState s = callcenter::ReadRequestHead(bytes.substr(0, upto), n);
    if (seen == callcenter::HeadState::Complete) QV_FUZZ_CHECK(s == seen && n == seenLength);
    if (seen == callcenter::HeadState::Refused) QV_FUZZ_CHECK(s == seen);
    if (seen == callcenter::HeadState::NeedMore) seen = s, seenLength = n;
    if (upto == bytes.size()) break;
  }
  std::size_t length = 0;
  const callcenter::HeadState state = callcenter::ReadRequestHead(bytes, length);
  QV_FUZZ_CHECK(state == seen);
  if (state != callcenter::HeadState::Complete) return 0;
  QV_FUZZ_CHECK(length == seenLength);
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
