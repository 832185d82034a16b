#pragma once
// Rows for a long list of ids, read in parts whose replies each stay within one
// frame of the transport. A single statement over a user's whole selection may
// answer more than a frame holds; the transport refuses such a reply ("too big
// packet") and closes the session, so every later statement would fail too.
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/sql/sql_value.h"

namespace soci {
class session;
class row;
}  // namespace soci

struct IdPartsRead {
  // The statement for one part, given its ids joined by ","; it may run statements of
  // its own on the session first (a procedure that fills a temporary table).
  std::function<std::string(soci::session& session, const std::string& ids)> statement;
  // Every row of every part, parts in the order of the ids.
  std::function<void(const soci::row& row)> onRow;
  // Bound by position in every part's statement.
  db::SqlValues values;
  // Ids of the first part; later parts are sized by what the earlier ones took.
  std::size_t firstPart = 200;
};

// Raised when the rows of one id alone pass a frame; `id` names it.
struct IdRowsTooLarge : std::runtime_error {
  explicit IdRowsTooLarge(int which) : std::runtime_error("the rows of one id pass a frame"), id(which) {}
  int id;
};

// Runs the read part by part on `session`, each id once (UniqueIds). The next part's size follows the reply
// bytes an id took so far, aiming at a quarter of a frame; a part whose reply passes
// the frame all the same is read again in halves on the reopened session. Raises the
// first other error, and IdRowsTooLarge for an id whose rows alone pass the frame.
void ReadInIdParts(soci::session& session, const std::vector<int>& ids, const IdPartsRead& read);

// The reply bytes a row took, estimated as the transport writes it: a null byte per
// cell, eight bytes for a number or a date, a count and the bytes of a text.
std::size_t RowReplyBytes(const soci::row& row);

// Whether the error is the transport's refusal of a reply or request too big for a frame.
bool IsFrameOverflow(const std::exception& e);

// Reopens a session the transport had to close (after an oversized or cut reply), so
// that the next statement runs; true when it is open.
bool ReopenClosedSession(soci::session& session);

// Orders per part where a read runs several statements and procedures per part and
// cannot size its parts by what they took: an order's row, its goods lines and its
// print data stay well within a frame at this count.
inline constexpr std::size_t kOrdersPerRead = 200;

// `ids` without repeats, each kept where it first stands: an id in two parts would
// bring its rows twice, where one statement over all names it once.
std::vector<int> UniqueIds(const std::vector<int>& ids);

// `ids` in consecutive parts of at most `n` ids (n of 0 counts as 1).
std::vector<std::vector<int>> SplitIds(const std::vector<int>& ids, std::size_t n);
