#include "widgets/db_list/list_export_rows.h"

#include <soci/soci.h>

#include <algorithm>
#include <cstdio>
#include <memory>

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

}  // namespace

void ForEachExportRow(const ListExportSource& source, const ExportRowVisitor& onRow,
                      const OnListThread& onListThread) {
  const db::ListStatement ls = db::BuildStatementText(source.statement, source.values);
  if (!ls.error.empty()) throw soci::soci_error(ls.error);
  if (ls.sql.empty()) return;
  for (int page = 0;; ++page) {
    std::unique_ptr<db::RowCursor> cursor;
    int rows = 0;
    bool goOn = true;
    auto visit = [&] {
      do {
        ++rows;
        if (!onRow(*cursor)) {
          goOn = false;
          break;
        }
      } while (cursor->Next());
      cursor.reset();
    };
    auto run = [&] {
      soci::session& session = source.config ? LocalConfigSession() : *CreateDbConnection();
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
      if (!cursor->Next())
        cursor.reset();
      else if (!cursor->KeepRows())
        visit();  // read through its session: here, before the session is left
    };
    if (onListThread)
      onListThread(run);
    else
      run();
    if (cursor) visit();
    if (!goOn || rows < source.pageSize) return;
  }
}

}  // namespace htmlayout
