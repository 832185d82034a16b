// The stock lock strategy editor. Warehouse and ids reach the goods statements as a
// bound value and as integers; imported codes are staged by bound inserts only.
#include "settings/stock_lockdetail/stock_lockdetail_window.h"

#include <soci/soci.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/bound_insert.h"
#include "services/basic_tools/lookups.h"
#include "services/basic_tools/pickers.h"
#include "services/basic_tools/system_log.h"
#include "services/basic_tools/text_tools.h"
#include "services/goods_utils/pickers.h"
#include "widgets/fields/input_filter.h"
#include "services/basic_tools/catalog_helpers.h"

using htmlayout::dom::element;

namespace {

// The key serves twice: OnCreate runs it to read the stored lines, and AppendLine passes it to
// BindRowFields for rows of the goods statements as well. The SELECT lists below must therefore
// keep SpecID in column 0 and Stock in column 5, the positions AppendLine and MergeRows read.
constexpr char kLinesKey[] = "stock_lock_detail_info";

// The lock sum of the strategy's warehouse, bound as :W1 and :W2.
constexpr char kLockSum[] =
    " AND ss.SpecID=gs.SpecID  LEFT JOIN (SELECT SUM(tsld.Stock) AS ALLStock,tsld.SpecID FROM g_stock_lockdetail tsld "
    "LEFT JOIN g_stock_lock tsl ON tsl.LockID=tsld.LockID WHERE EndTime>NOW() AND bLock=1 AND tsl.WarehouseID=:W2"
    " GROUP BY tsl.WarehouseID,tsld.SpecID ORDER BY NULL)tmp ON tmp.SpecID=gs.SpecID ";
// The heads stop in the middle of a join condition, and kLockSum carries on with " AND
// ss.SpecID=gs.SpecID". The order is head, kLockSum, then WHERE. Stock is a plain 0 here because
// OnAddSpec fills the quantity from the picker afterwards.
constexpr char kAddHead[] =
    "SELECT gs.SpecID,gs.SpecBarcode,g.GoodsNO,g.GoodsName,gs.SpecName,0 AS Stock,ss.Stock AS NowStock,"
    "IFNULL(tmp.ALLStock,0) AS ALLStock  FROM g_goods_goodsspec gs  LEFT JOIN g_goods_goodslist g ON "
    "g.GoodsID=gs.GoodsID  LEFT JOIN g_stock_spec ss ON ss.WarehouseID=:W1";
// Starts from the staged import rows and sums Num per SKU, so a code imported twice with 3 and 4
// gives one line of 7. The temporary table exists per connection, so this has to run on the
// session that did the import.
constexpr char kImportHead[] =
    "SELECT gs.SpecID,gs.SpecBarcode,g.GoodsNO,g.GoodsName,gs.SpecName,SUM(tmplock.Num) AS Stock,ss.Stock AS "
    "NowStock,IFNULL(tmp.ALLStock,0) AS ALLStock  FROM tmp_stock_lock_spec tmplock  LEFT JOIN g_goods_goodsspec gs ON "
    "gs.SpecID=tmplock.SpecID LEFT JOIN g_goods_goodslist g ON g.GoodsID=gs.GoodsID  LEFT JOIN g_stock_spec ss ON "
    "ss.WarehouseID=:W1";
// Same columns again, with the counted quantities of the chosen check sheets summed up as Stock.
constexpr char kQuoteHead[] =
    "SELECT gs.SpecID,gs.SpecBarcode,g.GoodsNO,g.GoodsName,gs.SpecName,SUM(scd.GoodsCount) AS Stock,ss.Stock AS "
    "NowStock,IFNULL(tmp.ALLStock,0) AS ALLStock  FROM g_stock_checkspec_detail scd  LEFT JOIN g_goods_goodsspec gs "
    "ON gs.SpecID=scd.SpecID LEFT JOIN g_goods_goodslist g ON g.GoodsID=gs.GoodsID  LEFT JOIN g_stock_spec ss ON "
    "ss.WarehouseID=:W1";


// The warehouse goes in twice because the joined text names it twice: :W1 at the end of a head and
// :W2 inside kLockSum.
db::SqlValues WarehouseValues(int warehouse) {
  return {warehouse, warehouse};
}

// A missing element, a missing attribute, text without a leading number and an overflow all come
// back as 0, so callers need no error path.
int AttrInt(const element& e, const wchar_t* name) {
  const wchar_t* v = e ? e.get_attribute(name) : nullptr;
  if (!v) return 0;
  try {
    return std::stoi(v);
  } catch (...) {
    return 0;
  }
}

// Four decimals match the scale of Num, DECIMAL(19,4), in the staging table.
std::wstring Four(const decimal& d) { return qv::Utf8ToWide(d.ToString(4)); }

// "YYYY-MM-DD[ HH:MM:SS]" split for the date and time controls.
void SplitPeriod(const std::wstring& text, std::wstring& date, std::wstring& time) {
  // Without a blank, find gives npos: substr then takes the whole text as the date and the time
  // becomes midnight. A time longer than eight characters is cut, so "08:30:00.0" ends as
  // "08:30:00".
  const std::size_t blank = text.find(L' ');
  date = text.substr(0, blank);
  time = blank == std::wstring::npos ? L"00:00:00" : text.substr(blank + 1);
  if (time.size() > 8) time.resize(8);
}

}  // namespace

namespace stock_lock {

// A bare date is a prefix of the same date with a time, so it sorts before it as text, just as
// midnight comes before any later time. Save relies on this when it compares start and end.
std::wstring PeriodText(const std::wstring& date, const std::wstring& time) {
  return time == L"00:00:00" || time.empty() ? date : date + L" " + time;
}

void SaveLockLines(soci::session& s, int lockId, const std::vector<db::SqlValues>& lines) {
  ExecuteWithValues(s, kLockTempTable);
  // The table lives as long as the session and the import fills it too, so rows from earlier work
  // must go before staging.
  ExecuteWithValues(s, kLockTempEmpty);
  BasicTools::InsertRowsBound(s, "tmp_stock_lock_spec", {"SpecID", "Num"}, lines, 100);
  // NOT IN matches no row once its subquery yields a NULL, so each staged SpecID has to be a real
  // integer; Save takes them from AttrInt, which returns an int in each case.
  ExecuteWithValues(s,
                    "DELETE FROM g_stock_lockdetail WHERE LockID=:LockID AND SpecID NOT IN (SELECT SpecID FROM "
                    "tmp_stock_lock_spec)",
                    {lockId});
  // VALUES(Stock) is the quantity this insert would have written, so an existing line is set to
  // the new amount and not increased by it. The update branch depends on a unique key that covers
  // the lock and the SKU.
  ExecuteWithValues(s,
                    "INSERT INTO g_stock_lockdetail(LockID,SpecID,Stock) SELECT :Lock,SpecID,Num FROM "
                    "tmp_stock_lock_spec ON DUPLICATE KEY UPDATE Stock=VALUES(Stock)",
                    {lockId});
}

}  // namespace stock_lock

const WindowClassRegistration& CStockLockDetailWindow::Registration() {
  static const WindowClassRegistration r{"StockLockDetailWindow",
                                         "CStockLockDetailWindow",
                                         L"setting/stock_setting/stock_lockdetail.html",
                                         L"库存锁定策略",
                                         1000,
                                         700,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

CStockLockDetailWindow::~CStockLockDetailWindow() = default;

// With no parameter lockId_ stays 0, which Save takes as "insert a new strategy". Otherwise the
// head, the lines and the comparison record are read one after the other; a failed read is
// reported but does not stop the next one.
void CStockLockDetailWindow::OnCreate(void* param) {
  info_ = FindCtrl(this, "#stock_lock_info");
  lines_ = FindCtrl(this, "#stock_lock_detail");
  if (!param) {
    SetTitle(L"新建库存锁定策略");
    return;
  }
  // The id is copied here, so the caller's int is not used after this call. The pointer must
  // really address an int, since the cast cannot check it.
  lockId_ = *static_cast<const int*>(param);
  // Date and time controls take typed values, not text.
  const auto SetDate = [this](const char* selector, const std::wstring& text) {
    if (element e = FindCtrl(this, selector)) e.set_value(json::value::from_string(text));
  };
  try {
    // Cells are read by position, so the order of columns in the stored statement matters: number,
    // name, warehouse, start, end, remark, blocked flag.
    ForEachServerRow(
        "stock_lock_info",
        [&](const soci::row& r) {
          SetCtrlTextUtf8(this, "[field='LockNO']", db::CellText(r, 0));
          SetCtrlTextUtf8(this, "[field='LockName']", db::CellText(r, 1));
          SetCtrlInt(this, "[field='WarehouseID']", static_cast<int>(db::CellInt(r, 2)));
          std::wstring date, time;
          SplitPeriod(qv::Utf8ToWide(db::CellText(r, 3)), date, time);
          SetDate("#begin_date", date);
          SetDate("#begin_time", time);
          SplitPeriod(qv::Utf8ToWide(db::CellText(r, 4)), date, time);
          SetDate("#end_date", date);
          SetDate("#end_time", time);
          SetCtrlTextUtf8(this, "[field='Remark']", db::CellText(r, 5));
          SetCtrlBool(this, "[field='bBlockUp']", db::CellInt(r, 6) != 0);
          return false;
        },
        {lockId_});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  // The lines are made as added ones are, so every line has the same shape and editable quantity.
  try {
    // The comma expression drops AppendLine's result and returns true, so reading goes on even
    // when a line could not be made.
    ForEachServerRow(kLinesKey, [&](const soci::row& r) { return AppendLine(r), true; }, {lockId_});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
  LoadRecord();
  SetTitle(L"修改库存锁定策略");
}

// What a save rewrites: the strategy and its lines (bLock is the server's own).
void CStockLockDetailWindow::LoadRecord() {
  // Folds the head and the lines into one row that can be compared later. GROUP_CONCAT is ordered
  // by SpecID so that unchanged lines give the same text each time: SKU 3 with 2 and SKU 7 with 5
  // read like "3:2,7:5", whatever order the server finds them in.
  loaded_ = change_outcome::LoadedRecord(
      "SELECT LockName, WarehouseID, StartTime, EndTime, Remark, bBlockUp, (SELECT "
      "GROUP_CONCAT(CONCAT(d.SpecID, ':', "
      "d.Stock) ORDER BY d.SpecID) FROM g_stock_lockdetail d WHERE d.LockID=l.LockID) FROM g_stock_lock l "
      "WHERE "
      "LockID=:LockID",
      {lockId_});
  try {
    loaded_.Load();
  } catch (const std::exception&) {
    // A strategy never read refuses its save as changed rather than overwrite it.
  }
}

// The empty entry ends the map. The double-click selector leaves out the header row, and an event
// no entry handles goes on to the base window.
bool CStockLockDetailWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CStockLockDetailWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_addspec", BUTTON_CLICK, &W::OnAddSpec),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_delspec", BUTTON_CLICK, &W::OnDeleteSpec),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#stock_lock_detail > tr:not(.header)", TABLE_ROW_DBL_CLICK,
               &W::OnRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import", BUTTON_CLICK, &W::OnImport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import_checkorder", BUTTON_CLICK, &W::OnQuoteSheets),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Shows the message itself and returns 0, so the add, import and quote handlers just stop on 0.
// They need the warehouse first because stock and lock sums are computed for it.
int CStockLockDetailWindow::Warehouse() {
  const int w = GetCtrlInt(this, "[field='WarehouseID']", 0);
  if (w == 0) ShowMessage(false, L"请先选择仓库", hwnd());
  return w;
}

// Finds a line by the data-SpecID attribute that AppendLine sets. Callers use it to keep one line
// per SKU; an empty element means there is no such line, or no table.
element CStockLockDetailWindow::LineOf(int specId) const {
  return lines_ ? lines_.find_first(L"tr[data-SpecID=\"" + std::to_wstring(specId) + L"\"]") : element();
}

// Clones the template row, attaches it and binds the cells. Returns an empty element when the
// template or the table is missing. It does not look for an existing line, so callers that may
// meet a duplicate check with LineOf first.
element CStockLockDetailWindow::AppendLine(const soci::row& r) {
  const element templ = FindCtrl(this, "#trade_temp > tr");
  if (!templ || !lines_) return element();
  element line = templ.clone();
  lines_.append(line);
  std::vector<std::string> fields;
  std::set<std::string> data;
  BindRowFields(fields, kLinesKey, r, line, data);
  line.set_attribute(L"data-SpecID", std::to_wstring(db::CellInt(r, 0)).c_str());
  // Written after the binding so that the quantity cell ends up with the four-decimal form that
  // MergeRows and OnAddSpec also use.
  SetElemText(line, "[field=Stock]", Four(stock_lock::LockQuantityOf(qv::Utf8ToWide(db::CellText(r, 5)))));
  return line;
}

// The row's Stock replaces the quantity of an existing line and is not added to it: a line at 5
// that meets an imported 3 shows 3, and running the same import twice changes nothing more. If the
// statement fails midway, the rows already merged stay on the page.
void CStockLockDetailWindow::MergeRows(const std::string& sql, const db::SqlValues& values) {
  try {
    ForEachServerRow(
        sql,
        [&](const soci::row& r) {
          const int specId = static_cast<int>(db::CellInt(r, 0));
          if (element line = LineOf(specId))
            SetElemText(line, "[field=Stock]", Four(stock_lock::LockQuantityOf(qv::Utf8ToWide(db::CellText(r, 5)))));
          else if (element added = AppendLine(r))
            SetElemText(added, "[field=Stock]", Four(stock_lock::LockQuantityOf(qv::Utf8ToWide(db::CellText(r, 5)))));
          return true;
        },
        values);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

// Works in two passes: picked SKUs without a line are first fetched and appended, then the
// quantities of all picked SKUs are written. The second pass can so treat old and new lines alike.
void CStockLockDetailWindow::OnAddSpec() {
  const int warehouse = Warehouse();
  if (warehouse == 0) return;
  std::vector<json::value> picked;
  // the picker shows the stock of the strategy's warehouse
  if (!GoodsUtils::SelectSpecsWithPrice(&picked, 0, true, hwnd(), 0, warehouse) || picked.empty()) return;
  std::vector<int> ids;
  element lastExisting;
  for (const json::value& row : picked) {
    const int id = ValueToInt(row.get_item("SpecID"), 0);
    if (element line = LineOf(id)) lastExisting = line;
    else if (id > 0) ids.push_back(id);
  }
  // An empty list would produce "IN ()", which is not valid SQL, so the query is skipped when each
  // picked SKU already has its line.
  if (!ids.empty()) {
    const std::string sql = std::string(kAddHead) + kLockSum + " WHERE gs.SpecID IN (" + JoinIntsA(",", ids) + ") ";
    try {
      ForEachServerRow(
          sql,
          [&](const soci::row& r) {
            // Looks again just before appending, so a SKU that occurs in two result rows still
            // gets a single line.
            if (!LineOf(static_cast<int>(db::CellInt(r, 0)))) AppendLine(r);
            return true;
          },
          WarehouseValues(warehouse));
    } catch (const std::exception& e) {
      ShowMessage(false, db::ErrorMessageW(e), hwnd());
    }
  }
  // A SKU the query did not return has no line and is passed over. If a SKU was picked twice, the
  // later number stays.
  for (const json::value& row : picked) {
    if (element line = LineOf(ValueToInt(row.get_item("SpecID"), 0)))
      SetElemText(line, "[field=Stock]", Four(stock_lock::LockQuantityOf(ValueToText(row.get_item("Number"), L"", false))));
  }
  // Brings the last picked SKU that was already listed into view, since its line may lie far from
  // the new ones at the end.
  if (lastExisting) {
    lastExisting.scroll_to_view();
    BasicTools::UnselectAllRows(lastExisting);
  }
}

// Takes the rows off the page alone. The stored lines go at the next save, when SaveLockLines
// deletes what is no longer listed.
void CStockLockDetailWindow::OnDeleteSpec() {
  if (!lines_) return;
  const std::vector<element> rows = lines_.select_all(L"tr:checked,tr[check=1]");
  if (rows.empty()) return ShowMessage(false, L"请选择要删除的货品", hwnd());
  if (!AskYesNo(settings::kBoxCaption, hwnd(), L"你确定删除所选择的货品?")) return;
  for (element row : rows) row.destroy();
}

// The clicked row is not used: the question covers the rows that are checked at that moment, as
// with the delete button.
bool CStockLockDetailWindow::OnRowDoubleClick(const element&) {
  OnDeleteSpec();
  return true;
}

void CStockLockDetailWindow::OnImport() {
  const int warehouse = Warehouse();
  if (warehouse == 0) return;
  if (ListImport::RunImportTold(hwnd(), stock_lock::LockImportMember()) != ListImport::ImportEnd::kDone) return;
  // The condition drops staged rows whose SpecID is 0, and also NULL ones, because a comparison
  // with NULL is not true.
  MergeRows(std::string(kImportHead) + kLockSum + " WHERE tmplock.SpecID<>0 GROUP BY gs.SpecID ORDER BY gs.SpecID ASC",
            WarehouseValues(warehouse));
}

// The chooser fills the vector with sheet ids and answers 1 when confirmed. The empty check also
// keeps "IN ()" out of the statement. A SKU counted 2 on one sheet and 3 on another arrives as 5.
void CStockLockDetailWindow::OnQuoteSheets() {
  const int warehouse = Warehouse();
  if (warehouse == 0) return;
  std::vector<int> sheets;
  if (RunWindowModalByName("StockCheckSpecSelcetWindow", hwnd(), &sheets, nullptr) != 1 || sheets.empty()) return;
  MergeRows(std::string(kQuoteHead) + kLockSum + " WHERE StockCheckID IN (" + JoinIntsA(",", sheets) +
                ") GROUP BY SpecID",
            WarehouseValues(warehouse));
}

void CStockLockDetailWindow::OnSave() {
  if (Save()) CloseWithResult(this, 1);
}

// Page checks come first, before a session is taken. The strategy, its lines and the log entry
// then share one transaction, and the lock check procedure is called after the commit.
bool CStockLockDetailWindow::Save() {
  const auto refuse = [&](const std::wstring& text) {
    ShowMessage(false, text, hwnd());
    return false;
  };
  const int warehouse = GetCtrlInt(this, "[field='WarehouseID']", 0);
  if (warehouse == 0) return refuse(L"请选择仓库！");
  const std::wstring name = GetCtrlText(this, "[field='LockName']");
  if (name.empty()) return refuse(L"请填写名称！");
  const std::wstring beginDate = GetCtrlText(this, "#begin_date");
  if (beginDate.empty()) return refuse(L"请设定开始日期！");
  const std::wstring start = stock_lock::PeriodText(beginDate, GetCtrlText(this, "#begin_time"));
  const std::wstring endDate = GetCtrlText(this, "#end_date");
  if (endDate.empty()) return refuse(L"请设定结束日期！");
  const std::wstring end = stock_lock::PeriodText(endDate, GetCtrlText(this, "#end_time"));
  // An end date without a time means midnight at its start, so a period that begins at 08:00 and
  // ends on the same bare date is refused.
  if (!(start < end)) return refuse(L"有效期开始时间须早于结束时间！");
  const std::wstring remark = GetCtrlText(this, "[field='Remark']");
  const int blocked = GetCtrlBool(this, "[field='bBlockUp']") ? 1 : 0;
  std::vector<element> rows = lines_ ? lines_.select_all(L"tr:not(.header)") : std::vector<element>();
  if (rows.empty()) return refuse(L"请添加货品！");
  std::vector<db::SqlValues> staged;
  for (const element& row : rows) {
    // The edit's filter is not enforced while typing: a sign or letters would be read as
    // a negative or zero lock.
    const std::wstring typed = Trim(GetElemText(row, "[field='Stock']"));
    // The filter looks at single characters, so the count of points is needed as well to stop
    // "1.2.3".
    if (!field_filter::PassesInputFilter(L".0~9", typed) || std::count(typed.begin(), typed.end(), L'.') > 1) {
      row.scroll_to_view();
      if (const element edit = row.find_first(L"[field='Stock']")) edit.set_focus();
      return refuse(L"“锁定量”只能输入数字和小数点");
    }
    // Text that holds no number is read as 0, so an empty cell ends at the zero check below.
    const decimal q = stock_lock::LockQuantityOf(typed);
    if (q == decimal()) return refuse(L"货品的锁定量不能为0！");
    staged.push_back({AttrInt(row, L"data-SpecID"), q});
  }

  soci::session& s = *CreateDbConnection();
  int id = lockId_;
  try {
    CTransactionGuard guard(&s);
    std::string other;
    bool taken = false;
    // The strategy's own id is excluded so that it can keep its name; for a new one the id is 0.
    // The number of the other strategy is fetched for the message.
    ForEachRow("SELECT LockNO FROM g_stock_lock WHERE LockName=:LockName AND LockID<>:LockID LIMIT 1", s,
               [&](const soci::row& r) { return other = db::CellText(r, 0), taken = true, false; },
               {qv::WideToUtf8(name), id});
    // Rolled back before the message box opens, so the transaction does not stay open while the
    // user reads it.
    if (taken) {
      guard.Rollback();
      return refuse(L"名称已被使用，策略编号:" + qv::Utf8ToWide(other));
    }
    std::wstring logText;
    // Insert and update take these values in the same order; the update gets the id appended as
    // its last value.
    const db::SqlValues fields{qv::WideToUtf8(name), warehouse, qv::WideToUtf8(start), qv::WideToUtf8(end),
                               qv::WideToUtf8(remark), blocked};
    if (id == 0) {
      // ExecuteSql and GetLastInsertId take no session here, so the guard covers them only as long
      // as they use the same connection as s.
      ExecuteSql("stock_lock_insert", fields);
      id = BasicTools::GetLastInsertId();
      logText = L"新建库存锁定策略，编号:";
    } else {
      // Read under the row lock, so the server cannot start it between the check and the update.
      int locked = 1;
      // locked starts at 1, so a strategy that was deleted meanwhile returns no row and is refused
      // like a locked one.
      ForEachRow("SELECT bLock FROM g_stock_lock WHERE LockID=:LockID FOR UPDATE", s,
                 [&](const soci::row& r) { return locked = static_cast<int>(db::CellInt(r, 0)), false; }, {id});
      if (locked == 1) {
        guard.Rollback();
        return refuse(L"已锁定的策略无法修改，请先停用策略！");
      }
      // Compared while the row lock is held, so the head cannot change between this check and the
      // update.
      if (!loaded_.StillAsLoaded()) {
        guard.Rollback();
        return refuse(L"库存锁定策略已经被系统或者其它人员修改，请重新打开后再修改！");
      }
      db::SqlValues update = fields;
      update.push_back(id);
      ExecuteSql("stock_lock_update", update);
      logText = L"修改库存锁定策略，编号:";
    }
    // Comes after the insert because a new strategy's lines need its fresh id.
    stock_lock::SaveLockLines(s, id, staged);
    std::string number;
    // LockNO is not among the written fields, so it is read back for the log text.
    ForEachRow("SELECT LockNO FROM g_stock_lock WHERE LockID=:LockID", s,
               [&](const soci::row& r) { return number = db::CellText(r, 0), false; }, {id});
    // Raises on failure, which skips the commit: a strategy is not saved without its log entry.
    BasicTools::WriteSystemLogOrRaise(stock_lock::kModule, logText + qv::Utf8ToWide(number) + L" 名称:" + name);
    guard.Commit();
    // Only a committed insert names the strategy: after a rollback the next save inserts again.
    lockId_ = id;
    // Takes the saved state as the new base. If the procedure below fails the window stays open,
    // and without this the next save would be refused as changed by someone else.
    LoadRecord();
  } catch (const std::exception& e) {
    return refuse(db::ErrorMessageW(e));
  }
  try {
    // Runs after the commit, so its failure does not undo the strategy. Returning false keeps the
    // window open with the message shown.
    ExecuteWithValues(s, "CALL SP_STOCK_LOCK_CHECKLOCK()");
  } catch (const std::exception& e) {
    // The strategy is committed; saving again updates it.
    return refuse(db::ErrorMessageW(e));
  }
  return true;
}

QV_REGISTER_WINDOW(CStockLockDetailWindow);
