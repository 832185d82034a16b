// Stocktaking records: candidate sets, sheet and line writes, cancel.
#include "stock/common/stocktaking.h"

#include <stdexcept>
#include <string>

#include "db/soci/soci_adapter.h"
#include "db/sql/list_sql.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/lookups.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"

namespace stocktaking {
namespace {

// The candidate rows: one per position row, the filter marker before any order.
constexpr char kCandidateFrom[] =
    " from g_stock_positions sp left join g_goods_goodsspec gs on gs.SpecID=sp.SpecID  left join g_goods_goodslist g "
    "on gs.GoodsID=g.GoodsID  left join g_cfg_positionslist pl on sp.PositionsID=pl.PositionsID $WHERE$";

// "12", "-1": a whole number of at most nine digits, nothing else.
int StrictInt(const std::string& text) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  // Nine digits keep std::stoi within int: 999999999 fits, while a longer text is refused here
  // instead of overflowing. An empty text and a lone "-" are refused too.
  if (i == text.size() || text.size() - i > 9) throw std::invalid_argument("not an id: " + text);
  for (std::size_t k = i; k < text.size(); ++k)
    if (text[k] < '0' || text[k] > '9') throw std::invalid_argument("not an id: " + text);
  return std::stoi(text);
}

// Accepts the list with or without brackets: "(3,5)" and "3,5" both give 3 and 5. An empty piece
// throws in StrictInt, so "" and "3," are refused and a returned list has at least one id, which
// lets AddTreeChoice read front() unchecked.
std::vector<int> IdsOf(std::string text) {
  if (text.size() >= 2 && text.front() == '(' && text.back() == ')') text = text.substr(1, text.size() - 2);
  std::vector<int> ids;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    const std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    ids.push_back(StrictInt(piece));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return ids;
}

// "0" (or nothing) all, "-1" the goods without one, else the listed ids.
void AddTreeChoice(db::SqlFilter& f, const std::string& ids, const char* column) {
  if (ids.empty()) return;
  const std::vector<int> list = IdsOf(ids);
  // The first id alone decides between the cases: "0,7" adds no condition, and "-1,7" asks for the
  // column to be 0.
  if (list.front() == 0) return;
  if (list.front() == -1) {
    f.Add(std::string(" and ") + column + "=0 ");
    return;
  }
  f.AddIdList(column, list);
}

// Puts the filter in place of the marker and throws when that fails, so no caller runs a statement
// that was not fully built.
db::ListStatement Filled(const std::string& sql, const db::SqlFilter& f) {
  db::ListStatement ls = db::BuildStatementText(sql, {db::SqlValue(f.ToValue())});
  if (!ls.error.empty()) throw std::invalid_argument(ls.error);
  return ls;
}

}  // namespace

// An empty vector gives an empty text, which would make "in ()" in CountSheetsOfWarehouse, so call
// that one with at least one id.
std::string CountSheetIdList(const std::vector<int>& sheets) {
  std::string ids;
  for (int id : sheets) ids += (ids.empty() ? "" : ",") + std::to_string(id);
  return ids;
}

// The callback returns false after reading the first column of the first row; without a row the
// result stays 0.
long long CountOf(const std::string& sql, const db::SqlValues& values) {
  long long n = 0;
  ForEachServerRow(
      sql,
      [&](const soci::row& r) {
        n = db::CellInt(r, 0);
        return false;
      },
      values);
  return n;
}

// Counts the sheets that break the rule and succeeds when there are none, so an id without a row
// does not make it fail. The ids become part of the statement text and must be a comma list of
// integers, as CountSheetIdList builds it.
bool CountSheetsOfWarehouse(const std::string& ids, int warehouse) {
  return CountOf("select count(1) from g_stock_checkspec where StockCheckID in (" + ids +
                     ") and (WarehouseID<>:WarehouseID or bHavePositions=0)",
                 {warehouse}) == 0;
}

// Gives the name of a statement, not its SQL; a mode without a case gives nullptr, which the
// caller has to handle.
const char* ModeStatement(PdMode mode, bool defaultPositionOnly) {
  switch (mode) {
    case PdMode::kWholeWarehouse:
      return defaultPositionOnly ? "stock_pd__speclist_all_defaultpos" : "stock_pd__speclist_all";
    case PdMode::kIncBySpec:
      return defaultPositionOnly ? "stock_pd__speclist_inc_defaultpos" : "stock_pd__speclist_inc";
    case PdMode::kIncByPosition:
      return defaultPositionOnly ? "stock_pd__speclist_inc_positions_defaultpos" : "stock_pd__speclist_inc_positions";
    case PdMode::kToday:
      return defaultPositionOnly ? "stock_pd__speclist_today_defaultpos" : "stock_pd__speclist_today";
  }
  return nullptr;
}

// The pieces are added in SQL order, because the marker stands right after the fixed joins: first
// the optional joins, then "where", then the "and" conditions. A 0 or empty parameter adds no
// condition. With SellDays 0, MaxStock 10 and no default position, the text starts at "where" and
// gains "sp.Stock < :MaxStock".
db::SqlFilter CandidateFilter(const UserDefinedPdParams& p, bool defaultPositionOnly) {
  db::SqlFilter f;
  if (defaultPositionOnly) f.Add(" left join g_stock_spec ss on ss.WarehouseID=sp.WarehouseID and ss.SpecID=sp.SpecID ");
  if (p.SellDays != 0)
    f.Add(" LEFT JOIN (SELECT SpecID,COUNT(SellCount) AS SellCounts FROM g_sta_specdaysell  WHERE "
          "TO_DAYS(NOW())-TO_DAYS(StaDate)<=:SellDays GROUP BY SpecID) tab ON tab.SpecID = gs.SpecID ",
          {{"SellDays", db::SqlValue(p.SellDays)}});
  f.Add(" where g.bBlockUp=0 and gs.bBlockUp=0 and g.bFit=0  and sp.WarehouseID = " + std::to_string(p.WarehouseID));
  if (defaultPositionOnly) f.Add(" and sp.PositionsID=ss.PositionsID ");
  if (p.MaxStock != decimal(0)) f.Add(" and sp.Stock < :MaxStock", {{"MaxStock", db::SqlValue(p.MaxStock)}});
  if (p.MinPrice != decimal(0))
    f.Add(" and gs.SpecPriceDetail > :MinPrice", {{"MinPrice", db::SqlValue(p.MinPrice)}});
  // Unlike class and brand, the shelf list gives 0 and -1 no special meaning; they are matched as
  // ids.
  if (!p.ShelfIDs.empty()) f.AddIdList("pl.ShelfID", IdsOf(p.ShelfIDs));
  if (p.FlagID != 0) f.Add(" and g.FlagID =" + std::to_string(p.FlagID));
  // Needs the tab join added above under the same SellDays test. A SKU without sales rows in the
  // period has a NULL SellCounts there, so this comparison drops it.
  if (p.SellDays != 0) f.Add(" and sp.Stock<tab.SellCounts ");
  AddTreeChoice(f, p.ClassIDs, "g.ClassID");
  AddTreeChoice(f, p.BrandIDs, "g.BrandID");
  return f;
}

// Uses the same source rows and filter as InsertCandidateLines, so it tells beforehand how many
// lines that would write, as long as the stock data does not change in between.
long long CountCandidates(const db::SqlFilter& candidates) {
  const db::ListStatement ls = Filled(std::string("select count(*) ") + kCandidateFrom, candidates);
  long long count = 0;
  // Declared before the statement so that it is destroyed after it; soci binds by reference, and
  // bound values must live until execute.
  CAnyTypeHolderList holders;
  soci::statement st(*CreateDbConnection());
  db::BindListValues(st, holders, ls);
  st.exchange(soci::into(count));
  st.alloc();
  st.prepare(ls.sql);
  st.define_and_bind();
  st.execute(true);
  return count;
}

int CreateSheet(int warehouseId, const std::wstring& summary, std::wstring* numberOut) {
  const std::wstring number = BasicTools::GenerateDocumentNo(L"g_stock_pd", L"PdNO");
  // Handed out before the insert, so the caller knows the number even if the insert throws and can
  // look for the sheet with SheetStored.
  if (numberOut) *numberOut = number;
  if (number.empty()) return 0;
  soci::session& s = *CreateDbConnection();
  ExecuteWithValues(s,
                    "insert into g_stock_pd(PdNO, OperatorID, Status, Summary, WarehouseID, CreateTime) values (:PdNO, "
                    ":Operator, 0, :Summary, :WarehouseID, NOW())",
                    {number, BasicTools::GetCurrentUserId(), summary, warehouseId});
  // Must follow the insert directly, since another insert in between would change the last id.
  return BasicTools::GetLastInsertId();
}

// Asks for id and number together, so an id that belongs to a different sheet does not pass as
// this one.
bool SheetStored(int pdId, const std::wstring& number) {
  if (pdId <= 0 || number.empty()) return false;
  long long n = 0;
  int id = pdId;
  std::wstring no = number;
  RunSql(*CreateDbConnection(), "SELECT COUNT(*) FROM g_stock_pd WHERE PdID=:PdID AND PdNO=:PdNO"), soci::into(n),
      soci::use(id), soci::use(no);
  return n > 0;
}

bool SheetCounted(int pdId) {
  const std::string state = SheetState(pdId);
  // Compares the part before the bar: "1|5" is status 1. A missing sheet gives an empty state,
  // which matches no status, so the answer is false.
  return state.substr(0, state.find('|')) == std::to_string(kPdCounted);
}

// Gives "Status|FlagID" with NULL read as 0, so an empty text means that no sheet has this id.
std::string SheetState(int pdId) {
  std::string state;
  soci::indicator ind = soci::i_null;
  int id = pdId;
  RunSql(*CreateDbConnection(),
         "SELECT CONCAT(IFNULL(Status, 0), '|', IFNULL(FlagID, 0)) FROM g_stock_pd WHERE PdID=:PdID"),
      soci::into(state, ind), soci::use(id);
  return ind == soci::i_ok ? state : std::string();
}

void InsertLine(int pdId, int specId, int positionsId, const decimal& stockOld) {
  ExecuteWithValues(*CreateDbConnection(),
                    "insert into g_stock_pddetail(PdID, SpecID, PositionsID, StockOld)  values (:BillID, :SpecID, "
                    ":PositionsID, :StockOld)",
                    {pdId, specId, positionsId, stockOld});
}

// One insert-select on the server, so StockOld takes each position's stock as that statement reads
// it, without a round trip per line.
void InsertCandidateLines(int pdId, const db::SqlFilter& candidates) {
  const db::ListStatement ls =
      Filled("insert into g_stock_pddetail( PdID,SpecID, PositionsID, StockOld) select " + std::to_string(pdId) +
                 " as PdID, gs.SpecID, sp.PositionsID, sp.Stock " + kCandidateFrom,
             candidates);
  CAnyTypeHolderList holders;
  soci::statement st(*CreateDbConnection());
  db::BindListValues(st, holders, ls);
  st.alloc();
  st.prepare(ls.sql);
  st.define_and_bind();
  st.execute(true);
}

CancelOutcome CancelSheet(int pdId) {
  soci::session& s = *CreateDbConnection();
  CTransactionGuard guard(&s);
  int status = 0;
  soci::indicator ind = soci::i_null;
  // FOR UPDATE holds the row until the transaction ends, so no other session can change the status
  // between this check and the update.
  RunSql(s, "select Status from g_stock_pd where pdID=:nPdID FOR UPDATE"), soci::into(status, ind), soci::use(pdId);
  if (!s.got_data()) return CancelOutcome::kMissing;
  // A NULL status counts as not yet counted and can be cancelled. Both early returns leave before
  // anything is written, so there is nothing to commit.
  if (ind == soci::i_ok && status >= kPdCounted) return CancelOutcome::kCounted;
  ExecuteWithValues(s, "update g_stock_pd set Status=-1 where PdID=:nPdID", {pdId});
  guard.Commit();
  return CancelOutcome::kCancelled;
}

// Takes digits with at most one point: "12.5", ".5" and "5." pass, while "", ".", "-1" and "1.2.3"
// do not.
bool IsPlainFigure(const std::wstring& text) {
  bool digit = false, point = false;
  for (wchar_t c : text) {
    if (c >= L'0' && c <= L'9') {
      digit = true;
    } else if (c == L'.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

// The soci temporary runs its statement when it is destroyed, so the caller has to attach
// soci::into within the same full expression.
soci::details::once_temp_type QueryPdAccountSetting(soci::session& s) {
  return s << "select value from config where key='PDAcountID';";
}

// Builds one entry of four comma-separated fields: record 7, position 3, count " 12 " and remark
// "a,b" give "7,3,12,a b". A comma in the remark would shift the fields after it, hence the
// spaces. The count is only trimmed, so it must not hold a comma; an empty one is sent as -1.
std::wstring PdEntryLine(int recId, int positionsId, const std::wstring& count, const std::wstring& remark) {
  const std::wstring c = Trim(count);
  std::wstring r = remark;
  for (wchar_t& ch : r)
    if (ch == L',') ch = L' ';
  if (r.empty()) r = L" ";
  return std::to_wstring(recId) + L"," + std::to_wstring(positionsId) + L"," + (c.empty() ? L"-1" : c) +
         L"," + r;
}

// The session has to outlive this object, and total should equal the number of Add calls, because
// it decides which chunk is marked as the last.
PdEntryChunks::PdEntryChunks(soci::session& s, int pdId, int account, int total, std::function<void(int)> progress)
    : s_(s), pdId_(pdId), account_(account), total_(total), progress_(std::move(progress)) {}

bool PdEntryChunks::Add(int recId, int positionsId, const std::wstring& count, const std::wstring& remark) {
  if (!refusal_.empty()) return false;
  if (!chunk_.empty()) chunk_ += L",";
  chunk_ += PdEntryLine(recId, positionsId, count, remark);
  ++added_;
  if (added_ % kChunkLines != 0) return true;
  // If a chunk were 100 lines and total 200, the second chunk would go out marked last and Finish
  // would send nothing; with 250, Finish would send the remaining 50.
  return Send(added_ == total_ ? 1 : 0);
}

bool PdEntryChunks::Finish() {
  if (!refusal_.empty()) return false;
  // Call once after the last Add. Unless a full chunk already carried the last mark, this sends
  // the rest with it, even when no lines are waiting.
  return lastSent_ || Send(1);
}

bool PdEntryChunks::Send(int last) {
  const int uid = BasicTools::GetCurrentUserId();
  const std::string text = qv::WideToUtf8(chunk_);
  const int callNum = calls_++;
  RunSql(s_, "call SP_PD_ENTRY(@ResultCode, @ErrorMsg,:OperatorID,:PdID,:InfoStr,:bLast,:AccountID,:CallNum)"),
      soci::use(uid), soci::use(pdId_), soci::use(text), soci::use(last), soci::use(account_), soci::use(callNum);
  int code = 0;
  soci::indicator ind = soci::i_null;
  // The procedure leaves its result in user variables of the connection, so they must be read
  // through the same session, before another call overwrites them.
  RunSql(s_, " select @ResultCode"), soci::into(code, ind);
  if (ind == soci::i_ok && code != 0) {
    std::wstring msg;
    soci::indicator msgInd = soci::i_null;
    RunSql(s_, " select @ErrorMsg"), soci::into(msg, msgInd);
    // A refusal without a text still must not read as success.
    refusal_ = msgInd == soci::i_ok && !msg.empty() ? msg : L"盘点失败";
    return false;
  }
  lastSent_ = last == 1;
  // Cleared only after the chunk was accepted; a refusal returns earlier, and refusal_ then stops
  // Add and Finish from sending again.
  chunk_.clear();
  // Whole percent, rounded down: 150 of 400 lines report 37. The test on total_ prevents a
  // division by zero.
  if (progress_ && total_ > 0) progress_(added_ * 100 / total_);
  return true;
}

}  // namespace stocktaking
