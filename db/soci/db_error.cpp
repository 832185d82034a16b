#include "db/soci/db_error.h"

#include <string_view>

#include "platform/base/textconv.h"

namespace db {

DbError::DbError(const std::string& message, int code) : soci::soci_error(message), code_(code) {}

namespace {

struct KnownMessage {
  std::string_view text;
  bool prefix;
  int code;
};

// Messages that SOCI's own session and exchange layer raises, with the codes the
// rest of the client expects for them.
constexpr KnownMessage kSociMessages[] = {
    {"No backend name found in ", true, kErrNoBackendName},
    {"Cannot open already connected session.", false, kErrAlreadyConnected},
    {"Cannot reconnect without previous connection.", false, kErrNotConnected},
    {"Session is not connected.", false, kErrNotConnected},
    {"Null value fetched and no indicator defined.", false, kErrUsage},
    {"Null value not allowed for this type", false, kErrUsage},
    {"Null value not allowed for this type.", false, kErrUsage},
};

}  // namespace

int ErrorCode(const std::exception& e) noexcept {
  if (auto* coded = dynamic_cast<const DbError*>(&e)) return coded->code();
  auto* se = dynamic_cast<const soci::soci_error*>(&e);
  if (!se) return kErrNone;
  try {
    const std::string msg = se->get_error_message();
    for (const auto& k : kSociMessages) {
      if (k.prefix ? std::string_view(msg).starts_with(k.text) : msg == k.text) return k.code;
    }
  } catch (...) {
  }
  return kErrNone;
}

std::string ErrorMessage(const std::exception& e) {
  if (auto* se = dynamic_cast<const soci::soci_error*>(&e)) return se->get_error_message();
  return e.what();
}

// A connection that failed on its way is told in the program's words: the transport's
// own text ("disconnected when read") means nothing to a user; the logs keep it
// (ErrorMessage). A session that was never or is no longer open (21) keeps its text:
// the local configuration's says the same.
std::wstring ErrorMessageW(const std::exception& e) {
  if (IsTransportFailure(ErrorCode(e))) return L"网络错误，请重试";
  return qv::Utf8ToWide(ErrorMessage(e));
}

void ThrowDbError(int code, const std::string& message) { throw DbError(message, code); }

}  // namespace db
