/*
 * Connects SOCI to the dti protocol: a factory opens sessions, and each transaction call becomes
 * one framed request followed by one status reply. Rowids and blobs are refused with error 41. A
 * login refusal that leaves the connection usable travels past SOCI as state on the backend.
 * OpenSession asks for this through an option, make_session stores the refusal, and
 * RaisePendingRefusal throws it once the session owns its backend.
 */
#include "db/dti/dti_backend.h"

#include <soci/backend-loader.h>
#include <soci/session.h>

#include <mutex>

#include "db/dti/dti_statement.h"
#include "db/soci/db_error.h"

namespace soci {

dti_session_backend* dti_backend_factory::make_session(connection_parameters const& parameters) const {
  auto* s = new dti_session_backend();
  try {
    s->open(parameters.get_connect_string(), parameters.is_option_on(option_reconnect));
  } catch (const db::DbError& e) {
    // SOCI drops a backend whose creation throws; a caller that wants the
    // refused-but-connected session gets it with the refusal parked on it.
    std::string keep;
    // With status 8, a live socket and the option at "1", the session is returned; without the
    // option the same status deletes it and is rethrown.
    if (dti::KeepsConnection(e.code()) && s->is_connected() && parameters.get_option(dti::kOptionKeepRefused, keep) &&
        keep == "1") {
      s->SetPendingRefusal(e.code(), e.get_error_message());
      return s;
    }
    delete s;
    // A bare throw keeps the exception's dynamic type, so a TransportError still reaches the
    // caller as one.
    throw;
  } catch (...) {
    delete s;
    throw;
  }
  return s;
}

void dti_session_backend::begin() {
  if (socket_ == -1) db::ThrowDbError(21, "Session is not connected.");
  // Commands 1, 2 and 3 are begin, commit and rollback. The status must be read before another
  // request goes out, or it would be taken for that request's reply.
  DtiBeginRequest(1);
  DtiSendFrame(true);
  DtiReadStatusReply();
}

void dti_session_backend::commit() {
  if (socket_ == -1) db::ThrowDbError(21, "Session is not connected.");
  DtiBeginRequest(2);
  DtiSendFrame(true);
  DtiReadStatusReply();
}

void dti_session_backend::rollback() {
  if (socket_ == -1) db::ThrowDbError(21, "Session is not connected.");
  DtiBeginRequest(3);
  DtiSendFrame(true);
  DtiReadStatusReply();
}

details::statement_backend* dti_session_backend::make_statement_backend() {
  return new dti_statement_backend(*this);
}

details::rowid_backend* dti_session_backend::make_rowid_backend() {
  return new dti_rowid_backend();
}

details::blob_backend* dti_session_backend::make_blob_backend() {
  return new dti_blob_backend(*this);
}

// Throwing here means make_rowid_backend never yields an object.
dti_rowid_backend::dti_rowid_backend() {
  db::ThrowDbError(41, "RowIDs are not supported.");
}

namespace {
// Being noreturn lets the size_t methods below end without a return value.
[[noreturn]] void NoBlobs() {
  db::ThrowDbError(41, "BLOBs are not supported.");
}
}  // namespace

dti_blob_backend::dti_blob_backend(dti_session_backend& session) : session_(session) {
  NoBlobs();
}
std::size_t dti_blob_backend::get_len() {
  NoBlobs();
}
std::size_t dti_blob_backend::read(std::size_t, char*, std::size_t) {
  NoBlobs();
}
std::size_t dti_blob_backend::write(std::size_t, char const*, std::size_t) {
  NoBlobs();
}
std::size_t dti_blob_backend::append(char const*, std::size_t) {
  NoBlobs();
}
void dti_blob_backend::trim(std::size_t) {
  NoBlobs();
}

// The static outlives every call, so SOCI can keep referring to it after registration.
const dti_backend_factory& DtiBackendFactory() {
  static const dti_backend_factory factory;
  return factory;
}

void RegisterDtiBackend() {
  // SOCI refuses to replace a backend that open sessions still use.
  static std::once_flag once;
  // If registration throws, the flag stays unset and the next call tries again.
  std::call_once(once, [] { dynamic_backends::register_backend("dti", DtiBackendFactory()); });
}

// Clears the flag and moves the text out; the code stays behind and counts only while the flag is
// set.
std::string dti_session_backend::TakePendingRefusal() {
  pending_refusal_ = false;
  return std::move(pending_message_);
}

void dti_session_backend::SetPendingRefusal(int code, const std::string& message) {
  pending_refusal_ = true;
  pending_code_ = code;
  pending_message_ = message;
}

namespace dti {

const char kOptionKeepRefused[] = "dti_keep_refused";

bool KeepsConnection(int status) {
  return status == 17 || status == 8;
}

void OpenSession(session& sql, const std::string& parameters, bool reconnect) {
  connection_parameters cp(DtiBackendFactory(), parameters);
  cp.set_option(kOptionKeepRefused, "1");
  if (reconnect) cp.set_option(option_reconnect, option_true);
  sql.open(cp);
  // A kept refusal lets open return normally, so without this call a refused login would look
  // successful.
  RaisePendingRefusal(sql);
}

void RaisePendingRefusal(session& sql) {
  // A session on another backend gives null here and is left alone.
  auto* b = dynamic_cast<dti_session_backend*>(sql.get_backend());
  if (b && b->has_pending_refusal()) {
    int code = b->pending_refusal_code();
    // The flag is cleared before the throw, so a second call raises nothing.
    db::ThrowDbError(code, b->TakePendingRefusal());
  }
}

}  // namespace dti

}  // namespace soci
