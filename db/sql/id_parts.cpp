#include "db/sql/id_parts.h"

#include <soci/soci.h>

#include <algorithm>
#include <exception>
#include <unordered_set>

#include "db/dti/dti_backend.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"

namespace {

// What one part may take: a quarter of a frame leaves room for rows larger than those
// measured so far.
constexpr std::size_t kPartBudget = static_cast<std::size_t>(soci::dti::kBufferSize) / 4;
// Ids per part at most, whatever the rows take (the request's text stays small).
constexpr std::size_t kMostIds = 2000;

// Reads one part; false when its reply passed the frame (the session reopened).
bool ReadPart(soci::session& s, const std::vector<int>& part, const IdPartsRead& read, std::size_t& bytes) {
  bytes = 0;
  try {
    const std::string sql = read.statement(s, JoinIntsA(",", part));
    ForEachRow(sql, s, [&](const soci::row& r) {
      bytes += RowReplyBytes(r);
      read.onRow(r);
      return true;
    }, read.values);
  } catch (const std::exception& e) {
    if (!IsFrameOverflow(e) || part.size() < 2) {
      ReopenClosedSession(s);
      if (IsFrameOverflow(e)) throw IdRowsTooLarge(part.front());
      throw;
    }
    // the refused reply delivered no row: the part is read again in halves
    if (!ReopenClosedSession(s)) throw;
    return false;
  }
  return true;
}

void ReadRange(soci::session& s, const std::vector<int>& part, const IdPartsRead& read, std::size_t& bytes) {
  if (ReadPart(s, part, read, bytes)) return;
  const auto half = part.begin() + static_cast<std::ptrdiff_t>(part.size() / 2);
  std::size_t first = 0, second = 0;
  ReadRange(s, std::vector<int>(part.begin(), half), read, first);
  ReadRange(s, std::vector<int>(half, part.end()), read, second);
  bytes = first + second;
}

}  // namespace

std::size_t RowReplyBytes(const soci::row& row) {
  std::size_t n = 0;
  for (std::size_t c = 0; c < row.size(); ++c) {
    ++n;
    if (row.get_indicator(c) == soci::i_null) continue;
    const int t = db::ColumnType(row, c);
    if (t == db::dt_string || t == db::dt_decimal)
      n += 4 + db::CellText(row, c).size();
    else
      n += 8;
  }
  return n;
}

bool IsFrameOverflow(const std::exception& e) {
  // 25: a frame, or a text within one, larger than the transport takes
  return db::ErrorCode(e) == 25;
}

bool ReopenClosedSession(soci::session& session) {
  if (session.is_connected()) return true;
  return ReconnectSessionQuietly(session);
}

std::vector<int> UniqueIds(const std::vector<int>& ids) {
  std::vector<int> out;
  out.reserve(ids.size());
  std::unordered_set<int> seen;
  for (int id : ids)
    if (seen.insert(id).second) out.push_back(id);
  return out;
}

std::vector<std::vector<int>> SplitIds(const std::vector<int>& ids, std::size_t n) {
  n = std::max<std::size_t>(n, 1);
  std::vector<std::vector<int>> parts;
  for (std::size_t at = 0; at < ids.size(); at += n)
    parts.emplace_back(ids.begin() + static_cast<std::ptrdiff_t>(at),
                       ids.begin() + static_cast<std::ptrdiff_t>(std::min(ids.size(), at + n)));
  return parts;
}

void ReadInIdParts(soci::session& session, const std::vector<int>& all, const IdPartsRead& read) {
  const std::vector<int> ids = UniqueIds(all);
  std::size_t size = std::clamp<std::size_t>(read.firstPart, 1, kMostIds);
  std::size_t perId = 1;
  for (std::size_t at = 0; at < ids.size();) {
    const std::size_t n = std::min(size, ids.size() - at);
    const std::vector<int> part(ids.begin() + static_cast<std::ptrdiff_t>(at),
                                ids.begin() + static_cast<std::ptrdiff_t>(at + n));
    std::size_t bytes = 0;
    ReadRange(session, part, read, bytes);
    at += n;
    // the largest share an id took in any part so far decides, so a run of small
    // rows does not hide a heavier one
    perId = std::max(perId, bytes / n);
    size = std::clamp<std::size_t>(kPartBudget / perId, 1, std::min(kMostIds, size * 4));
  }
}
