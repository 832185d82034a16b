#pragma once
// The server's view of dti execute requests and replies: decoding every request
// the client sends (values of every exchange type, nulls, vectors, compressed
// bodies) and encoding replies of every data type, plain or compressed. Plus a
// scripted request handler for the test peer.
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/dti_test_keys.h"

namespace qvtest {

// A connection's session cipher, for a handler that enciphers its reply while
// writing it: bytes are enciphered in the order they go out.
class DtiStreamCipher {
 public:
  virtual ~DtiStreamCipher() = default;
  virtual void Crypt(unsigned char* bytes, size_t n) = 0;
  // A cipher `n` bytes further on in the stream; this one stays where it is.
  virtual std::unique_ptr<DtiStreamCipher> Ahead(size_t n) const = 0;
  // Moves this one to where `other` (one of its Ahead ciphers) is.
  virtual void Become(const DtiStreamCipher& other) = 0;
};

// Handlers of the peer may throw these instead of answering.
struct DtiDropConnection {};  // the peer closes the connection without a reply
struct DtiStallReply {};      // the peer never answers; it waits until the client closes

// A bound value (by exchange type) or a cell (by data type).
struct DtiValue {
  int type = 0;
  bool null = false;
  int64_t i = 0;     // char, short, int, unsigned long, long long, unsigned long long (bits)
  double d = 0;      // double
  std::string s;     // string, decimal text
  std::tm tm{};      // date: year count, month 0-11, day, hour, minute, second

  // "type:value" or "type:null", e.g. "3:-2", "1:abc", "9:124-2-5 6:7:8".
  std::string Text() const;

  static DtiValue Null(int type);
  static DtiValue Str(std::string v, int type = 0);
  static DtiValue Int(int64_t v, int type);
  static DtiValue Dbl(double v, int type);
  static DtiValue Date(int year, int month, int day, int hour, int minute, int second, int type);
};

struct DtiUseValue {
  std::string name;
  DtiValue value;
};

struct DtiUseVector {
  std::string name;
  int type = 0;
  std::vector<DtiValue> elements;
};

struct DtiRequest {
  int command = -1;         // as sent: 1..4 or 6
  bool compressed = false;  // command 6
  size_t body_size = 0;     // bytes after the command byte, as sent
  std::vector<DtiUseValue> uses;
  std::vector<DtiUseVector> vector_uses;
  std::string sql;
  bool procedure = false;
  bool rows_wanted = false;

  // Each single use as "name=type:value" (empty name for positional ones).
  std::vector<std::string> UseTexts() const;
};

// Decodes a deciphered request body; throws std::runtime_error when it is malformed.
DtiRequest DecodeDtiRequest(const DtiBytes& body);

// How the executors of the test peer bind a request's values, as the server does.
// A request runs once, or once per vector element when it binds vectors (all of
// one length, else DtiBindError). In run k, each single value and element k of
// each vector is bound: a named value fills every placeholder of its name
// (DtiBindError when there is none); positional values fill, in order, the
// placeholders that no value names and that `reserved` leaves to them.
struct DtiBindError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
size_t DtiRuns(const DtiRequest& request);
// The value of each placeholder (names in text order, "" for a "?"); null where
// no value fills it.
std::vector<const DtiValue*> DtiBindValues(const DtiRequest& request, size_t run,
                                           const std::vector<std::string>& placeholders,
                                           const std::function<bool(const std::string&)>& reserved = nullptr);

struct DtiColumnSpec {
  std::string name;
  int type = 0;  // data type
};

struct DtiResultSet {
  int32_t status = 0;
  std::string message;
  int64_t row_count = -1;  // -1: the number of rows
  std::vector<DtiColumnSpec> columns;
  std::vector<std::vector<DtiValue>> rows;
  bool compress = false;  // send the body raw-deflated (flag byte 1)

  static DtiResultSet Error(int32_t status, std::string message);
  static DtiResultSet Affected(int64_t rows);
};

// Writes the content of an execute reply (status onward, uncompressed) cell by
// cell into a buffer the caller reuses, so a server builds large replies
// without a value per cell. The row count goes in when the rows are done.
class DtiReplyWriter {
 public:
  // Empties `out` after its first `from` bytes (a flag byte, say), keeping its
  // capacity; the content is written from there on.
  explicit DtiReplyWriter(DtiBytes& out, size_t from = 0);

  // A failed request: status, message and nothing else (whatever was written goes).
  void Error(int32_t status, const std::string& message);
  // Status 0 and the columns; their cells follow row after row.
  void Columns(const std::vector<DtiColumnSpec>& columns, const std::string& message = {});
  // The row count (or the rows changed); a reply without Columns gets none.
  void Finish(int64_t row_count);

  // Cells, each of its column's data type.
  void NullCell() { out_.push_back(1); }
  void TextCell(const char* text, size_t n);  // string, decimal
  void DateCell(const int fields[6]);         // year - 1900, month 0-11, day, hour, minute, second
  void DoubleCell(double v);
  void Int32Cell(uint32_t v);  // integer, unsigned long
  void Int64Cell(uint64_t v);  // long long, unsigned long long
  void Cell(int type, const DtiValue& v);  // a value (unknown types: the null byte only)

 private:
  void Put(uint64_t v, int bytes);
  void Text(const char* text, size_t n);
  DtiBytes& out_;
  size_t from_;
  size_t row_count_at_ = 0;  // 0: no columns written
};

// The reply body (before enciphering) of an execute request.
DtiBytes EncodeDtiReply(const DtiResultSet& r);
// The body after the flag byte (status onward), uncompressed.
DtiBytes EncodeDtiReplyContent(const DtiResultSet& r);
// Builds a compressed reply (flag 1) from raw content; `finish` false leaves
// out the deflate stream's final block.
DtiBytes CompressDtiReply(const DtiBytes& content, bool finish = true);
// Raw deflate and inflate with zlib.
DtiBytes RawDeflate(const DtiBytes& in, bool finish = true);
DtiBytes RawInflate(const unsigned char* data, size_t n);

// A handler for the peer's on_request: each request must match the next step;
// begin, commit and rollback get a status reply. Every request is recorded
// decoded; mismatches are collected as failures (the peer thread never asserts).
class DtiScript {
 public:
  struct Step {
    int command = 4;            // 1..3, or 4 for an execute (plain or compressed)
    std::string sql;            // expected SQL; empty: any
    DtiResultSet reply;         // for an execute
    int32_t status = 0;         // for begin, commit, rollback
    std::string message;
    std::function<void(const DtiRequest&)> action;  // may throw DtiDropConnection / DtiStallReply
  };

  Step& Expect(std::string sql, DtiResultSet reply = {});
  Step& ExpectCommand(int command, int32_t status = 0, std::string message = {});

  std::function<DtiBytes(const DtiBytes&)> Handler();
  DtiBytes Serve(const DtiBytes& body);

  std::vector<DtiRequest> Requests() const;
  std::vector<std::string> Failures() const;
  size_t Pending() const;

 private:
  mutable std::mutex mutex_;
  std::deque<Step> steps_;
  std::vector<DtiRequest> requests_;
  std::vector<std::string> failures_;
};

}  // namespace qvtest
