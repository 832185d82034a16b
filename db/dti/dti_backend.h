#pragma once
// The dti backend of SOCI: the client side of the application server's own
// protocol (framing, key exchange, RC4 session cipher, login, redirects).
#include <soci/connection-parameters.h>
#include <soci/soci-backend.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "db/dti/dti_connection_string.h"
#include "db/dti/dti_crypto.h"
#include "db/dti/dti_settings.h"
#include "db/dti/dti_values.h"
#include "db/soci/db_error.h"

struct DeflateState;
struct libdeflate_decompressor;

namespace soci {

namespace dti {
constexpr int kBufferSize = 0x300000;     // each session buffer and the largest frame body
constexpr int kMaxStringSize = 0x200000;  // largest string field
constexpr int kCompressFrom = 128;         // execute bodies shorter than this go as they are

// A transport or framing failure. The session is closed when it is raised;
// `request_may_have_run` tells whether any byte of the request had left the
// client, in which case the server may have carried it out.
class TransportError : public db::DbError {
 public:
  TransportError(const std::string& message, int code, bool request_may_have_run)
      : db::DbError(message, code), request_may_have_run_(request_may_have_run) {}
  bool request_may_have_run() const noexcept { return request_may_have_run_; }

 private:
  bool request_may_have_run_;
};

// A reply that arrived whole but cannot be read (short, undecodable, a cell of an
// unknown type). The session stays open; the server has carried out the request.
class ReplyError : public db::DbError {
 public:
  using db::DbError::DbError;
};

// True when `e` is a transport failure raised after the request had begun to
// leave the client, or a reply failure: repeating a change after reconnecting
// could apply it twice.
bool RequestMayHaveRun(const std::exception& e) noexcept;

// What an execute reply carries.
struct ExecuteResult {
  int64_t row_count = 0;
  std::vector<DtiColumn> columns;
  CellRows rows;
};
}  // namespace dti

class dti_session_backend : public details::session_backend {
 public:
  dti_session_backend();  // closed: no buffers, counters 0, socket -1
  ~dti_session_backend() override;

  // Parses the parameters text, connects, exchanges keys and logs in.
  void open(const std::string& connection_text, bool reconnect);
  void close() { DtiCloseSession(); }

  bool is_connected() override { return socket_ != -1; }
  void begin() override;
  void commit() override;
  void rollback() override;
  std::string get_dummy_from_table() const override { return std::string(); }
  std::string get_backend_name() const override { return "dti"; }
  details::statement_backend* make_statement_backend() override;
  details::rowid_backend* make_rowid_backend() override;
  details::blob_backend* make_blob_backend() override;

  // Byte-level operations shared with the statement side.
  void DtiBeginRequest(unsigned char command);  // empty send buffer, 4 reserved bytes, command byte
  void DtiWriteBytes(const void* bytes, int n);
  void DtiWriteString(const char* text, int n);
  void DtiWriteInt32(int32_t v);
  void DtiWriteInt64(int64_t v);
  // Replaces an execute request (command 4) of 128 body bytes or more by its
  // raw-deflated form (command 6) when that is shorter.
  void DtiCompressRequest();
  void DtiSendFrame(bool encipher);
  void DtiSendAll(const void* bytes, int n);
  void DtiReceiveFrame();
  void DtiReadBytes(void* target, int n, bool decipher);
  std::string DtiReadString(bool decipher);
  int32_t DtiReadInt32(bool decipher);
  // Receives an execute reply: deciphers, inflates a compressed body, raises a
  // non-zero status, and reads the row count, columns and rows into `out`.
  void DtiReadExecuteReply(dti::ExecuteResult& out);
  // The reading half of DtiReadExecuteReply, on the deciphered body in the
  // receive buffer: lets a reply be decoded apart from the socket.
  void DtiDecodeExecuteReply(dti::ExecuteResult& out);
  // Puts a deciphered reply body of `n` bytes where a received frame goes
  // (allocating the buffers of a closed session), ready for DtiDecodeExecuteReply.
  // Raises ReplyError 25 when it does not fit a frame.
  void DtiLoadReply(const unsigned char* body, int n);
  // Receives a status reply; a non-zero status raises the message with it as the code.
  void DtiReadStatusReply();
  void DtiCloseSession();

  // State, readable for the statement side and for tests.
  int socket() const { return socket_; }
  int redirect_count() const { return redirect_count_; }
  bool has_buffers() const { return send_buffer_ != nullptr; }
  const dti::Settings& settings() const { return settings_; }
  unsigned char* receive_buffer() { return receive_buffer_.get(); }
  unsigned char* spare_buffer() { return spare_buffer_.get(); }
  unsigned char* send_buffer() { return send_buffer_.get(); }
  int read_position() const { return read_position_; }
  int received_length() const { return received_length_; }
  int send_length() const { return send_length_; }
  void SwapReceiveAndSpare(int new_received_length);
  void SwapSendAndSpare(int new_send_length);
  dti::Rc4& cipher() { return cipher_; }

  // A login refused with a status that keeps the connection (KeepsConnection), on
  // a factory call that asked to keep it: status and message wait here until the
  // session layer raises them.
  bool has_pending_refusal() const { return pending_refusal_; }
  int pending_refusal_code() const { return pending_code_; }
  std::string TakePendingRefusal();
  void SetPendingRefusal(int code, const std::string& message);

 private:
  std::string DtiConnectSocket(const std::string& host, int port);
  void DtiSignedKeyExchange(const std::string& address, uint32_t version);
  void DtiGroupKeyExchange();
  void SetTimeouts(int ms);
  void RecvExact(void* target, size_t n);
  // Receives a frame's body into the receive buffer, deciphered when asked.
  void ReceiveFrame(bool decipher);
  void SendRaw(const void* bytes, size_t n, const char* error);
  void RandomBytes(unsigned char* buf, size_t n);
  [[noreturn]] void FailTransport(int code, const char* message);
  // A fault in the content of a reply. When the whole frame was received and
  // deciphered the stream is still in step and the session stays open;
  // otherwise it is a transport failure.
  [[noreturn]] void FailReply(int code, const char* message);
  void DtiInflateReply();
  void ReadRows(const std::vector<dti::DtiColumn>& columns, int64_t row_count, dti::CellRows& rows);

  std::unique_ptr<unsigned char[]> receive_buffer_;
  int32_t read_position_ = 0;
  int32_t received_length_ = 0;
  std::unique_ptr<unsigned char[]> spare_buffer_;
  std::unique_ptr<unsigned char[]> send_buffer_;
  int32_t send_length_ = 0;
  // Frame buffers that rows took and gave back: the next large reply takes one.
  std::shared_ptr<dti::FramePool> frame_pool_ = std::make_shared<dti::FramePool>();
  dti::Rc4 cipher_;
  int redirect_count_ = 0;
  int socket_ = -1;
  dti::Settings settings_;
  bool pending_refusal_ = false;
  int pending_code_ = 0;
  std::string pending_message_;
  bool request_sent_any_ = false;  // a byte of the current request has left the client
  bool reply_in_step_ = false;     // the current reply frame was received whole and deciphered
  std::unique_ptr<DeflateState> deflate_;
  struct InflaterDeleter {
    void operator()(libdeflate_decompressor* d) const;
  };
  std::unique_ptr<libdeflate_decompressor, InflaterDeleter> inflater_;
};

class dti_backend_factory : public backend_factory {
 public:
  // Option "reconnect" = "1" marks a reconnect. Option "dti_keep_refused" = "1"
  // keeps a session whose login was refused with status 17 (see OpenSession).
  dti_session_backend* make_session(connection_parameters const& parameters) const override;
};

const dti_backend_factory& DtiBackendFactory();

class dti_rowid_backend : public details::rowid_backend {
 public:
  dti_rowid_backend();
};

class dti_blob_backend : public details::blob_backend {
 public:
  explicit dti_blob_backend(dti_session_backend& session);
  std::size_t get_len() override;
  std::size_t read(std::size_t offset, char* buf, std::size_t toRead) override;
  std::size_t write(std::size_t offset, char const* buf, std::size_t toWrite) override;
  std::size_t append(char const* buf, std::size_t toWrite) override;
  void trim(std::size_t newLen) override;

 private:
  dti_session_backend& session_;
};

// Registers the factory with SOCI under the name "dti" (once per process).
void RegisterDtiBackend();

class session;
namespace dti {
extern const char kOptionKeepRefused[];
// Login statuses after which the server goes on talking on the same connection:
// 17, and 8 (the server asks for a phone verification, whose statements must run
// on the session that logged in).
bool KeepsConnection(int status);
// Opens `sql` with a parameters text (no "dti://" prefix). A login refused with a
// status that keeps the connection raises that status and leaves `sql` open and
// connected.
void OpenSession(session& sql, const std::string& parameters, bool reconnect = false);
// Raises (with its status) and clears a refusal left on the session's backend by a
// keep-refused open.
void RaisePendingRefusal(session& sql);
}  // namespace dti

}  // namespace soci
