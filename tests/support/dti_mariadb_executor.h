#pragma once
// A request handler for the dti test peer that runs the requests on a MariaDB
// (or another MySQL-dialect) server, one database connection per dti
// connection, so session variables, temporary tables and transactions stay
// with the client's session.
//
// Values bound by name (":name") or by position, vectors as one execution per
// element (a statement that reads is prepared afresh for each: MariaDB may answer a
// re-executed read over a view wrongly); "CALL" answers its first result set; column types map to dti data
// types (DECIMAL -> decimal, DATE/DATETIME/TIMESTAMP -> date, integers by size
// and sign, FLOAT/DOUBLE -> double, anything else -> string). A zero date has
// no broken-down time and answers null. Server paging: a text that starts with
// "SET @sys_page_no=P,@sys_page_size=S,@sys_calc_rows=C;" runs its statement
// limited to that page and, with C = 1, keeps the full count in @sys_found_rows.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/dti_messages.h"

namespace qvtest {

// Where the executor connects. The password never comes from a command line.
struct MariadbTarget {
  std::string host = "127.0.0.1";
  int port = 0;
  std::string socket;  // used when set (host and port are then ignored)
  std::string user = "root";
  std::string password;
  std::string database = "quorv";

  // The private server of scripts/devdb.sh in `folder` (socket, root password).
  static MariadbTarget FromDevDb(const std::string& folder, const std::string& database = "quorv");
};

// What a request answers when the link to the database is dead (the database
// stopped or restarted): the executor opens a new link for the next request. A
// transaction open on the dead link is lost: until the client ends it, its
// statements answer this too and never run on the new link, and its COMMIT as well.
constexpr int kDtiDatabaseUnavailable = 2003;
constexpr char kDtiDatabaseUnavailableText[] = "服务器数据库不可用";

// A statement's ":name" placeholders turned into "?": names in the order of the
// placeholders ("" for a "?" already in the text). Quotes, backquotes, comments
// and ":=" are left alone.
struct MariadbPlaceholders {
  std::string sql;
  std::vector<std::string> names;
};
MariadbPlaceholders ConvertPlaceholders(const std::string& sql);

class DtiMariadbExecutor {
 public:
  // Opens the connection; throws std::runtime_error when it cannot.
  explicit DtiMariadbExecutor(const MariadbTarget& target);
  ~DtiMariadbExecutor();
  DtiMariadbExecutor(const DtiMariadbExecutor&) = delete;
  DtiMariadbExecutor& operator=(const DtiMariadbExecutor&) = delete;

  // Runs SQL text directly (no values); throws on failure.
  void Exec(const std::string& sql);

  // Runs `setup` now and again on each new link to the database, before the first
  // request on it (the session's variables, such as the user); a failing setup
  // leaves the link dead. The status of the run now.
  int32_t KeepSessionSetup(const DtiRequest& setup);

  // Replies whose content reaches this many bytes are sent compressed; 0: never.
  void set_compress_from(size_t bytes) { compress_from_ = bytes; }

  // The result an execute request gets, before encoding.
  DtiResultSet Run(const DtiRequest& request);
  DtiBytes Serve(const DtiBytes& body);
  // The same into `reply`, whose capacity is kept from reply to reply: the
  // content is written there straight from the result, with no value per cell.
  void Serve(const DtiBytes& body, DtiBytes& reply);
  // The same, the reply enciphered with `cipher` as it goes out: a large
  // reply's rows are enciphered (and compressed) while later ones are read.
  void Serve(const DtiBytes& body, DtiBytes& reply, DtiStreamCipher& cipher);
  // What a reply buffer is sized to at first: a whole frame.
  static constexpr size_t kReplyReserve = 0x300000 + 1;
  // Gives back what the executor keeps from reply to reply (the compressed
  // reply's buffer, the compressor, long cells' buffers) when a reply since the
  // last call was large; the next reply makes them again. True when it did.
  bool Release();
  std::function<DtiBytes(const DtiBytes&)> Handler();

  // Prepares the statement only: 0 and "" when it prepares, else the server's
  // error number and message.
  std::pair<int, std::string> Prepare(const std::string& sql);

  struct Impl;

 private:
  void ServeInto(const DtiBytes& body, DtiBytes& reply, DtiStreamCipher* cipher);
  // True when the request may run: the link is alive or opened anew, and no lost
  // transaction refuses it; else `refusal` is set (status 0: answered as done).
  bool MayRun(const DtiRequest& q, int32_t& refusal);
  // After a request: a dead link is noted, and the transaction it held is lost.
  void AfterRun(const DtiRequest& q, int32_t status);
  std::mutex mutex_;
  std::unique_ptr<Impl> impl_;
  size_t compress_from_ = 0;
};

}  // namespace qvtest
