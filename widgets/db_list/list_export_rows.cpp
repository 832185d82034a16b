#include "widgets/db_list/list_export_rows.h"

#include <soci/soci.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "db/localconfig/local_config.h"
#include "db/soci/db_error.h"
#include "db/sql/list_sql.h"
#include "db/sql/row_cursor.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "widgets/db_list/list_internal.h"

namespace htmlayout {

bool TakeListExportSource(const dom::element& list, ListExportSource& out) {
  const db_list_behavior::query_params* q = list ? db_list_behavior::GetQueryParams(list) : nullptr;
  if (!q || q->statement.empty() || q->value_count < 0) return false;
  out.statement = q->statement;
  out.values = dblist::ToSqlValues(q->values);
  out.transformList = q->transform_list;
  out.leftOut = dblist::LeftOutColumns(list);
  out.serverPaging = q->server_paging;
  out.config = dblist::IsConfigList(list);
  out.pageSize = db_list_behavior::ExportPageSize();
  out.rowCount = q->mode == Paged && q->row_count > 0 ? q->row_count : 0;
  return true;
}

std::string ExportPageSql(std::string sql, const std::vector<std::string>& leftOut, bool serverPaging, int page,
                          int size) {
  if (!leftOut.empty()) sql = db::WithoutSelectColumns(sql, leftOut);
  char buf[128];
  if (serverPaging) {
    std::snprintf(buf, sizeof buf, "SET @sys_page_no=%d,@sys_page_size=%d,@sys_calc_rows=0;", std::max(page, 0), size);
    return buf + sql;
  }
  if (page == 0)
    std::snprintf(buf, sizeof buf, " LIMIT %d", size);
  else
    std::snprintf(buf, sizeof buf, " LIMIT %lld,%d", static_cast<long long>(page) * size, size);
  return sql + buf;
}

namespace {

std::unique_ptr<db::RowCursor> RunPage(soci::session& session, const db::ListStatement& ls,
                                       const ListExportSource& source, int page) {
  const std::string sql = ExportPageSql(ls.sql, source.leftOut, source.serverPaging, page, source.pageSize);
  CAnyTypeHolderList holders;
  auto st = std::make_unique<soci::statement>(session);
  db::BindListValues(*st, holders, ls);
  st->alloc();
  st->prepare(sql);
  st->define_and_bind();
  return std::make_unique<db::RowCursor>(session, std::move(st));
}

// Page `page` on the session of the thread this runs on, once more after a reconnect
// when it failed before any row came; on its first row, or null when it has none.
std::unique_ptr<db::RowCursor> FetchPage(const db::ListStatement& ls, const ListExportSource& source, int page) {
  soci::session& session = source.config ? LocalConfigSession() : *CreateDbConnection();
  std::unique_ptr<db::RowCursor> cursor;
  try {
    cursor = RunPage(session, ls, source, page);
  } catch (const soci::soci_error& e) {
    if (source.config || !MayRepeatAfterReconnect(e, false) || !ReconnectDb())
      throw soci::soci_error(db::ErrorMessage(e));
    try {
      cursor = RunPage(session, ls, source, page);
    } catch (const soci::soci_error& again) {
      throw soci::soci_error(db::ErrorMessage(again));
    }
  }
  if (!cursor->Next()) cursor.reset();
  return cursor;
}

// The rows from the cursor's current one on, until `onRow` answers false (then false).
bool VisitRows(db::RowCursor& cursor, const ExportRowVisitor& onRow, long long& rows) {
  do {
    ++rows;
    if (!onRow(cursor)) return false;
  } while (cursor.Next());
  return true;
}

// Whether the page after one of `pageRows` rows, `read` rows in all, can hold more:
// a short page is the last, and so is the full page that reaches a count known before.
bool MorePages(const ListExportSource& source, long long pageRows, long long read) {
  return pageRows >= source.pageSize && (source.rowCount <= 0 || read < source.rowCount);
}

void ForEachRowInPlace(const db::ListStatement& ls, const ListExportSource& source, const ExportRowVisitor& onRow) {
  long long read = 0;
  for (int page = 0;; ++page) {
    std::unique_ptr<db::RowCursor> cursor = FetchPage(ls, source, page);
    long long rows = 0;
    // Kept rows leave the session free for what the visitor asks of it.
    if (cursor) cursor->KeepRows();
    if (cursor && !VisitRows(*cursor, onRow, rows)) return;
    read += rows;
    if (!MorePages(source, rows, read)) return;
  }
}

// The pages fetched one thread ahead of their rows' visitor, at most kAhead waiting.
// Rows that cannot be kept apart from their session are visited on the list's thread
// once the visitor has done with every page before them, as in place.
class PagePipe {
 public:
  static constexpr std::size_t kAhead = 2;

  PagePipe(const db::ListStatement& ls, const ListExportSource& source, const ExportRowVisitor& onRow,
           const OnListThread& onListThread)
      : ls_(ls), source_(source), onRow_(onRow), onListThread_(onListThread) {
    fetcher_ = std::thread([this] { Fetch(); });
  }
  ~PagePipe() {
    {
      std::lock_guard<std::mutex> lock(m_);
      stop_ = true;
    }
    cv_.notify_all();
    fetcher_.join();
  }

  // On the calling thread: every page's rows in order; what a page's fetch raised is
  // raised once the pages before it are visited.
  void Visit() {
    for (;;) {
      Page p;
      {
        std::unique_lock<std::mutex> lock(m_);
        cv_.wait(lock, [&] { return !ready_.empty(); });
        p = std::move(ready_.front());
        ready_.pop_front();
        visiting_ = true;
      }
      cv_.notify_all();
      if (p.error) std::rethrow_exception(p.error);
      long long rows = 0;
      const bool goOn = !p.cursor || VisitRows(*p.cursor, onRow_, rows);
      p.cursor.reset();
      {
        std::lock_guard<std::mutex> lock(m_);
        visiting_ = false;
        stop_ = stop_ || !goOn;
      }
      cv_.notify_all();
      if (!goOn || p.last) return;
    }
  }

 private:
  struct Page {
    std::unique_ptr<db::RowCursor> cursor;  // kept rows, on the first
    std::exception_ptr error;
    bool last = false;
  };

  // Nothing left for the visitor: the rows about to be visited here come after all of it.
  bool VisitorIdle() const { return ready_.empty() && !visiting_; }

  void Fetch() {
    long long read = 0;
    bool inPlace = false;  // the session's rows cannot be kept: one page at a time
    for (int page = 0;; ++page) {
      {
        std::unique_lock<std::mutex> lock(m_);
        cv_.wait(lock, [&] { return stop_ || (inPlace ? VisitorIdle() : ready_.size() < kAhead); });
        if (stop_) return;
      }
      Page p;
      long long rows = 0;
      bool goOn = true;
      try {
        onListThread_([&] {
          std::unique_ptr<db::RowCursor> cursor = FetchPage(ls_, source_, page);
          if (!cursor) return;
          if (cursor->KeepRows()) {
            rows = static_cast<long long>(cursor->RowCount());
            p.cursor = std::move(cursor);
            return;
          }
          inPlace = true;
          {
            std::unique_lock<std::mutex> lock(m_);
            cv_.wait(lock, [&] { return stop_ || VisitorIdle(); });
            if (stop_) return;
          }
          goOn = VisitRows(*cursor, onRow_, rows);
        });
      } catch (...) {
        p.error = std::current_exception();
      }
      read += rows;
      const bool last = p.error || !goOn || !MorePages(source_, rows, read);
      p.last = last;
      {
        std::lock_guard<std::mutex> lock(m_);
        ready_.push_back(std::move(p));
      }
      cv_.notify_all();
      if (last) return;
    }
  }

  const db::ListStatement& ls_;
  const ListExportSource& source_;
  const ExportRowVisitor& onRow_;
  const OnListThread& onListThread_;
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<Page> ready_;
  bool stop_ = false, visiting_ = false;
  std::thread fetcher_;
};

}  // namespace

void ForEachExportRow(const ListExportSource& source, const ExportRowVisitor& onRow,
                      const OnListThread& onListThread) {
  const db::ListStatement ls = db::BuildStatementText(source.statement, source.values);
  if (!ls.error.empty()) throw soci::soci_error(ls.error);
  if (ls.sql.empty()) return;
  if (!onListThread) return ForEachRowInPlace(ls, source, onRow);
  PagePipe(ls, source, onRow, onListThread).Visit();
}

}  // namespace htmlayout
