// Merging counting sheets: the first checked sheet takes the lines of all checked
// sheets, summed per SKU and position; the others are marked as merged into it. One
// server transaction; ids reach the statements as integers only.
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/bound_insert.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/lookups.h"
#include "services/stock_utils/counting_sheets.h"
#include "stock/checkspec_search/checkspec_search_window.h"
#include "stock/common/document_saves.h"
#include "stock/common/stock_documents_list.h"
#include "stock/common/stock_lines.h"

using htmlayout::dom::element;
using stock_lines::Tell;

namespace {

// The widest merged remark a line can hold (the line column's width).
constexpr int kMergedRemarkWidth = 2048;

// What the merge needs of one checked sheet, read from the list's row attributes, so the checks
// before the merge run without a query.
struct MergeRow {
  int id = 0, mergeId = 0, positions = 0, warehouse = 0;
  std::wstring number;
};

// The merged remark of one (SKU, position): the non-empty remarks in brackets.
constexpr char kMergedRemark[] = "IFNULL(GROUP_CONCAT(IF(IFNULL(Remark,'')<>'', CONCAT('[',Remark,']'), NULL)),'')";

}  // namespace

// Checks the selection, asks if a sheet was merged before, then rewrites the target's lines in one
// guarded transaction and tells the outcome.
void CStockCheckSpecSearchWindow::OnMerge() {
  if (deletedView_) {
    Tell(hwnd(), L"已删除的订单无法合并!请先恢复");
    return;
  }
  std::vector<MergeRow> rows;
  for (const element& r : stock_documents_list::SelectedRows(list_)) {
    // The heading row can be among the selected rows and is no sheet.
    if (r.get_attribute(L"class", L"") == L"header") continue;
    rows.push_back({stock_documents_list::RowId(r), r.get_attribute_int(L"data-MergeID", 0),
                    r.get_attribute_int(L"data-bHavePositions", 0), r.get_attribute_int(L"data-WarehouseID", 0),
                    r.get_attribute(L"data-StockCheckNO", L"")});
  }
  if (rows.size() < 2) {
    Tell(hwnd(), L"请至少选择两个计数单用于合并!");
    return;
  }
  // A reference into the vector: rows must not grow or be reordered from here on, and the target
  // is recognised below by its address.
  const MergeRow& target = rows.front();
  for (const MergeRow& r : rows) {
    if (r.positions != target.positions) {
      Tell(hwnd(), L"普通计数单与货位计数单无法混合合并!");
      return;
    }
    // A position belongs to one warehouse, so sheets with positions must share it. Plain sheets
    // may come from different warehouses.
    if (target.positions == 1 && r.warehouse != target.warehouse) {
      Tell(hwnd(), L"货位计数单只能合并相同仓库的单据!");
      return;
    }
  }
  for (const MergeRow& r : rows) {
    if (r.mergeId <= 0) continue;
    // Asked once; No ends the merge before anything is written.
    if (!stock_lines::Ask(hwnd(), L"选中的计数单中存在已经合并过的单据，是否继续合并？")) return;
    break;
  }
  // At least two rows were required, so sources holds at least one id and neither IN list below is
  // empty.
  std::vector<int> all, sources;
  for (const MergeRow& r : rows) {
    all.push_back(r.id);
    if (&r != &target) sources.push_back(r.id);
  }
  const std::string inAll = JoinIntsA(",", all);
  bool tooLong = false, writing = false;
  // The merge's log line on the target, written in its transaction: there, all of it is.
  long long logLine = 0;
  const int targetId = target.id;
  const db::GuardedResult g = db::GuardedChange(
      "counting sheet merge",
      [&] {
        // Reset at the start of the body so that nothing from an earlier run of it decides the
        // message or the read-back.
        tooLong = writing = false;
        logLine = 0;
        soci::session& s = *CreateDbConnection();
        StockUtils::PrepareCountingStaging(s);
        // Remarks are joined whole: a cut one would be stored as if it were the text.
        RunSql(s, "SET SESSION group_concat_max_len = 1048576");
        CTransactionGuard guard(&s);
        long long longer = 0;
        RunSql(s, std::string("SELECT COUNT(1) FROM (SELECT ") + kMergedRemark +
                      " AS Remark FROM g_stock_checkspec_detail WHERE StockCheckID IN (" + inAll +
                      ") GROUP BY SpecID, PositionsID) m WHERE CHAR_LENGTH(m.Remark) > " +
                      std::to_string(kMergedRemarkWidth)),
            soci::into(longer);
        // Returns without a commit, before any sheet is changed; the flag makes the normal end of
        // the body count as a failure below.
        if (longer > 0) {
          tooLong = true;
          return;
        }
        // The sums go to the staging table first because the target's own lines are among those
        // summed and are deleted next. Example: SKU 5 at position 0 with 3 pieces in the target
        // and 4 in a source becomes one line of 7.
        RunSql(s, std::string("INSERT INTO tmp_stock_checkspec_detail (SpecID, GoodsID, bFit, GoodsCount, Remark, "
                              "PositionsID) SELECT SpecID, MAX(GoodsID), MAX(bFit), SUM(GoodsCount), ") +
                      kMergedRemark + ", PositionsID FROM g_stock_checkspec_detail WHERE StockCheckID IN (" + inAll +
                      ") GROUP BY SpecID, PositionsID");
        // From here on sheets are being changed, which selects the wording of the failure message.
        writing = true;
        int id = targetId, op = BasicTools::GetCurrentUserId();
        RunSql(s, "DELETE FROM g_stock_checkspec_detail WHERE StockCheckID=:StockCheckID"), soci::use(id);
        RunSql(s,
               "INSERT INTO g_stock_checkspec_detail (StockCheckID,SpecID,GoodsID,bFit,GoodsCount,Remark,PositionsID) "
               "SELECT :StockCheckID,SpecID,GoodsID,bFit,GoodsCount,Remark,PositionsID FROM tmp_stock_checkspec_detail"),
            soci::use(id);
        RunSql(s, "UPDATE g_stock_checkspec SET OperatorID=:OperatorID WHERE StockCheckID=:StockCheckID"), soci::use(op),
            soci::use(id);
        // The sources keep their own lines and only point to the target.
        RunSql(s, "UPDATE g_stock_checkspec SET MergeID=:MergeID WHERE StockCheckID IN (" + JoinIntsA(",", sources) +
                      ")"),
            soci::use(id);
        // Each source's log names the target, and the target's log lists the sources: merging B
        // and C into A writes one line on B, one on C and "B; C; " on A.
        std::vector<db::SqlValues> logs;
        std::wstring targetLog = L"合并计数单:";
        for (const MergeRow& r : rows) {
          if (&r == &target) continue;
          logs.push_back({r.id, op, L"合并到:" + target.number});
          targetLog += r.number + L"; ";
        }
        BasicTools::InsertRowsBound(s, "g_stock_checkspec_log", {"StockCheckID", "OperatorID", "LogDetail"}, logs);
        StockUtils::WriteCheckSpecLog(s, id, targetLog);
        // Has to be read straight after the target's log line is inserted, as a later insert on
        // this connection would replace the id.
        logLine = BasicTools::GetLastInsertId();
        guard.Commit();
      },
      [&] {
        // Without a log id the body did not get as far as the commit, so nothing can have been
        // stored.
        if (logLine <= 0) return false;
        long long n = 0, line = logLine;
        int id = targetId;
        RunSql(*CreateDbConnection(),
               "SELECT COUNT(*) FROM g_stock_checkspec_log WHERE RecID=:RecID AND StockCheckID=:StockCheckID"),
            soci::into(n), soci::use(line), soci::use(id);
        return n > 0;
      });
  if (g.outcome == db::GuardedOutcome::kDone && !g.readBack && tooLong) return Tell(hwnd(), L"合并失败!");
  const stock_saves::SaveTold told =
      stock_saves::TellSaveOutcome(hwnd(), g, L"合并成功!", L"网络中断，计数单未合并，已重新连接，请重新合并",
                                   writing ? L"合并失败!" : L"网络错误，请重试");
  // An unknown outcome refreshes too, since the merge may have been stored; after a plain failure
  // the list is still right.
  if (told != stock_saves::SaveTold::kSaved && told != stock_saves::SaveTold::kUnknown) return;
  try {
    Refresh();
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
  }
}
