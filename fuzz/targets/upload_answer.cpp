// What the picture server answers an upload (UploadPicture), read by the same reader
// with the same cap; the session that fetches it is left out.
// Input: the whole answer body.
//
// Invariants: the address is empty or an http/https address; a non-empty one is the
// answer's "url" text exactly (written back into an answer it reads the same) and
// turns into the wide text the caller stores.
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz/fuzz_target.h"
#include "platform/base/textconv.h"
#include "services/pictures/upload_answer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kUploadAnswerMaxBytes) return 0;
  const std::string answer(reinterpret_cast<const char*>(data), size);
  const std::string address = PictureAddressFromAnswer(answer);
  QV_FUZZ_CHECK(PictureAddressFromAnswer(answer) == address);
  if (address.empty()) return 0;
  QV_FUZZ_CHECK(address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0);
  const std::string again = nlohmann::json{{"url", address}}.dump();
  QV_FUZZ_CHECK(PictureAddressFromAnswer(again) == address);
  const std::wstring wide = qv::Utf8ToWide(address);
  QV_FUZZ_CHECK(!wide.empty());
  return 0;
}
