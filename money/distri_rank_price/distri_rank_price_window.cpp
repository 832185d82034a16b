/*
 * Manages the distributor ranks and shows their prices, with a log below for the row clicked.
 * OnCreate looks up the controls that the handlers share, and HandleEvent routes the page's events
 * to them, including the bulk operations and the price edit. The price list is bound either whole
 * or with a filter built from the search fields or the chosen rank. Adding, renaming or deleting a
 * rank goes to the database first and then refreshes the rank choosers. A deletion also rebinds
 * the prices and empties the log, since both may still show the deleted rank.
 */
#include "money/distri_rank_price/distri_rank_price_window.h"

#include <exception>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "money/common/rank_price_search.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/current_user.h"
#include "services/list_export/list_export.h"

using htmlayout::dom::element;

namespace {

// kAllPrices is bound without a filter; kSearchPrices is bound with one, by the search and by the
// choice of a rank. The two must not be swapped in page_bind.
constexpr const char* kAllPrices = "distri_rank_pricelist_all";
constexpr const char* kSearchPrices = "distri_rank_pricelist_search";
constexpr const char* kPriceLog = "distri_rank_price_log";

// Gives 0 for a missing row as well as for a missing attribute, so callers can treat ids below 1
// as absent.
int RowAttrInt(const element& row, const wchar_t* name) {
  return row ? row.get_attribute_int(name, 0) : 0;
}

// The element the event came from, such as the clicked cell or the selected option. The cast holds
// for behavior events alone, so call it just from handlers mapped under HANDLE_BEHAVIOR_EVENT.
element EventSource(void* prm) {
  return prm ? static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he : element();
}

// An early check that gives a clear message. Another user can still take the name before the
// write, which is why the writers also catch the duplicate key.
bool RankNameTaken(const std::wstring& name) {
  bool found = false;
  ForEachServerRow(
      "select RankID from g_cfg_distri_ranklist where RankName=:p1",
      [&](const soci::row&) { return found = true, false; }, {name});
  return found;
}

// A second save of the same name meets the unique key; it is told as a taken name.
bool IsDuplicateKey(const std::exception& e) {
  // 1062 is MySQL's duplicate entry error. The texts are tested too, for an error that carries no
  // such code; "UNIQUE constraint" is SQLite's wording.
  return db::ErrorCode(e) == 1062 || db::ErrorMessage(e).find("Duplicate entry") != std::string::npos ||
         db::ErrorMessage(e).find("UNIQUE constraint") != std::string::npos;
}

}  // namespace

const WindowClassRegistration& CDistriRankPriceWindow::Registration() {
  static const WindowClassRegistration r{"DistriRankPriceWindow",
                                         "CDistriRankPriceWindow",
                                         L"money/distributor/distri_rank_price.html",
                                         L"分销级别价格管理",
                                         600,
                                         400,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CDistriRankPriceWindow::~CDistriRankPriceWindow() = default;

void CDistriRankPriceWindow::OnCreate(void*) {
  priceLog_ = FindCtrl(this, "#price_log");
  priceList_ = FindCtrl(this, "#price_list");
  rankList_ = FindCtrl(this, "#ranklist");
  searchRank_ = FindCtrl(this, "#search_rank");
  rankInitPrice_ = FindCtrl(this, "#rank_initprice");
  // BindAll uses priceList_, so the lookups above have to come first.
  BindAll();
  // The log is attached to its statement without ids here; OnRowClick supplies them when a row is
  // clicked.
  if (priceLog_) priceLog_.xcall("attach", {json::value(kPriceLog)});
}

bool CDistriRankPriceWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CDistriRankPriceWindow;
  // Built once and shared by all instances, so it holds member pointers and no window state. The
  // empty entry at the end closes the table, and new entries go above it.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnCancelSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#price_list", TABLE_ROW_CLICK, &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#price_list", TABLE_ROW_DBL_CLICK, &W::OnModifyPrice),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_mod_price", BUTTON_CLICK, &W::OnModifyPrice),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#chg_price", BUTTON_CLICK, &W::OnModifyPrice),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_rank_add", BUTTON_CLICK, &W::OnAddRank),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_rank_modify", BUTTON_CLICK, &W::OnModifyRank),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_rank_delete", BUTTON_CLICK, &W::OnDeleteRank),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#ranklist", SELECT_SELECTION_CHANGED, &W::OnRankSelected),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_excel", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_syn_spec", BUTTON_CLICK, &W::OnSyncSpecs),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#spec_info", MENU_ITEM_CLICK, &W::OnSpecDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import_price", BUTTON_CLICK, &W::OnImportPrices),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_init_price", BUTTON_CLICK, &W::OnInitRankPrices),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_discount_price", BUTTON_CLICK, &W::OnDiscountRankPrices),
      {},
  };
  // The base class sees an event only when no entry of the map has handled it.
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

void CDistriRankPriceWindow::Say(const std::wstring& text) {
  ShowMessage(false, text, hwnd());
}

void CDistriRankPriceWindow::BindAll() {
  if (priceList_) priceList_.xcall("page_bind", {json::value(kAllPrices)});
}

// Searches the prices by text and, if one is chosen, within a rank. An empty text is refused even
// when a rank is chosen; listing a rank without a text is done by OnRankSelected.
void CDistriRankPriceWindow::OnSearch() {
  const std::wstring text = Trim(GetCtrlText(this, "#search_item", L""));
  if (text.empty()) return Say(money::kSearchTextMissing);
  const int kind = GetCtrlInt(this, "#search_cause", 0);
  const int rank = GetCtrlInt(this, "#search_rank", 0);
  db::SqlFilter f;
  // The constant condition lets each later part start with AND, whether or not a rank was added
  // before it.
  f.Add(" WHERE TRUE");
  // Rank 0 means no restriction, so the text is searched in all ranks.
  if (rank != 0) f.AddEquals("p.RankID", "rank", db::SqlValue(rank));
  money::AddRankPriceSearch(f, kind, text);
  if (priceList_) priceList_.xcall("page_bind", {json::value(kSearchPrices), f.ToValue()});
}

void CDistriRankPriceWindow::OnCancelSearch() {
  BindAll();
}

// Shows the prices of the rank just picked. The rank is read from the option that raised the
// event.
bool CDistriRankPriceWindow::OnRankSelected(const element&, void* prm) {
  try {
    const element option = EventSource(prm);
    const int rank = option ? option.get_attribute_int(L"value", 0) : 0;
    // -1 is the value for all ranks and needs the unfiltered statement; as a filter it would look
    // for a rank with the id -1.
    if (rank == -1) {
      BindAll();
    } else if (priceList_) {
      db::SqlFilter f;
      f.Add(" WHERE TRUE").AddEquals("p.RankID", "rank", db::SqlValue(rank));
      priceList_.xcall("page_bind", {json::value(kSearchPrices), f.ToValue()});
    }
    // The log belonged to a row of the previous list, which may not be in the new one.
    if (priceLog_) ClearListElement(priceLog_, true);
    return true;
  } catch (const std::exception& e) {
    Say(db::ErrorMessageW(e));
    return false;
  }
}

// Loads the change log of the clicked price, which is identified by rank and SKU together.
bool CDistriRankPriceWindow::OnRowClick(const element&, void* prm) {
  element row = EventSource(prm);
  // The click may come from a cell or something inside it, while the ids stand on the tr, so the
  // search climbs to the row.
  if (row && !row.test(L"tr")) row = row.find_nearest_parent(L"tr");
  if (!row) {
    Say(L"请选择需要查询日志的记录!");
    return false;
  }
  const int specId = RowAttrInt(row, L"data-SpecID");
  const int rankId = RowAttrInt(row, L"data-RankID");
  // A row without both ids, for example a heading, has no log and is passed over without a
  // message.
  if (specId < 1 || rankId < 1 || !priceLog_) return false;
  try {
    // The order of the values matters: the rank's id first, then the SKU's.
    priceLog_.xcall("bind", {json::value(kPriceLog), json::value(rankId), json::value(specId)});
    return true;
  } catch (const std::exception& e) {
    Say(db::ErrorMessageW(e));
    return false;
  }
}

// Called after each add, rename and delete, so that the choosers agree with the table. A chooser
// missing from the page is skipped.
void CDistriRankPriceWindow::RefreshRankChoices() {
  // The discount's chooser too: a rank just added must be choosable there as well.
  for (const char* sel : {"#ranklist", "#search_rank", "#rank_initprice", "#rank_discount_price"})
    if (const element e = FindCtrl(this, sel)) e.xcall("refresh", {});
}

void CDistriRankPriceWindow::OnAddRank() {
  try {
    std::wstring name;
    if (!PromptText(name, L"分销商级别:", hwnd(), L"新建分销商级别", L"", kPromptLine, nullptr)) return;
    if (name.empty()) return Say(L"分销商级别不能为空!");
    if (RankNameTaken(name)) return Say(L"该分销商级别已存在!");
    // The inner try covers the insert alone. A duplicate key becomes a message about the name, and
    // other errors are thrown on to the outer handler, which shows the database's text.
    try {
      ExecuteSql("insert into g_cfg_distri_ranklist set RankName=:p1", {name});
    } catch (const std::exception& e) {
      if (!IsDuplicateKey(e)) throw;
      return Say(L"该分销级别已存在!");
    }
    RefreshRankChoices();
    // A new rank has no prices yet, so the message points the user to the initialisation.
    Say(L"添加成功!建议点击右上方的初始化级别价格按钮，为该级别各单品初始化价格");
  } catch (const std::exception& e) {
    Say(db::ErrorMessageW(e));
  }
}

void CDistriRankPriceWindow::OnModifyRank() {
  try {
    const int rank = GetCtrlInt(this, "#ranklist", 0);
    // Refuses both 0, nothing chosen, and -1, the entry for all ranks; neither is a rank that can
    // be renamed.
    if (rank <= 0) return Say(L"请选择要修改的分销商级别!");
    std::wstring current;
    // The name is read from the server rather than the chooser, because the update below compares
    // it with the stored one.
    ForEachServerRow(
        "select RankName from g_cfg_distri_ranklist where  RankID=:RankID",
        [&](const soci::row& r) { return current = qv::Utf8ToWide(db::CellText(r, 0)), false; }, {rank});
    std::wstring name = current;
    if (!PromptText(name, L"分销商级别:", hwnd(), L"修改分销商级别", current.c_str(), kPromptLine, nullptr)) return;
    // Must stand before RankNameTaken, which would find the rank's own row and report the
    // unchanged name as taken.
    if (name == current) return;
    if (name.empty()) return Say(L"分销商级别不能为空!");
    if (RankNameTaken(name)) return Say(L"该分销商级别已存在!");
    try {
      // Renamed only from the name offered: another user's rename meanwhile is not overwritten.
      if (ExecuteCountingRows(
              *CreateDbConnection(),
              "update g_cfg_distri_ranklist set RankName=:p1 where RankID=:RankID AND RankName=:Shown",
              {name, rank, current}) == 0) {
        // No row matched, so the rank was renamed or deleted after its name was read. The choosers
        // are refreshed so that the next attempt starts from the present names.
        RefreshRankChoices();
        return Say(L"分销商级别已经被系统或者其它人员修改，请重新打开后再修改！");
      }
    } catch (const std::exception& e) {
      if (!IsDuplicateKey(e)) throw;
      return Say(L"该分销级别已存在!");
    }
    RefreshRankChoices();
    Say(L"修改成功!");
  } catch (const std::exception& e) {
    Say(db::ErrorMessageW(e));
  }
}

namespace {

// Runs a count statement that takes the rank's id as its one value. It uses the session it is
// given, so inside DeleteRank the counts belong to the open transaction.
long long CountOf(soci::session& s, const char* sql, int rankId) {
  long long n = 0;
  ForEachRow(sql, s, [&](const soci::row& r) { return n = db::CellInt(r, 0), false; }, {rankId});
  return n;
}

// A rank that distributors hold is kept: their prices would be gone with it. Otherwise
// its prices go with it, each with a log row that keeps the last price; the log rows
// written before stay. Null when deleted, else the refusal.
std::wstring DeleteRank(soci::session& s, int rankId, int operatorId) {
  CTransactionGuard guard(&s);
  // The rank row is locked first, so a distributor given this rank meanwhile waits.
  if (CountOf(s, "select count(*) from g_cfg_distri_ranklist where RankID=:RankID for update", rankId) == 0)
    return L"该分销商级别不存在!";
  // Counted inside the transaction and again for update, so the decision rests on the present
  // holders. With 3 holders the refusal names the 3, and nothing has been written yet.
  const long long holders =
      CountOf(s, "select count(*) from g_cfg_distributorlist where RankID=:RankID for update", rankId);
  if (holders > 0) return L"该级别下有" + std::to_wstring(holders) + L"个分销商,请先修改其级别后再删除!";
  // Must run before the DELETE, since it reads the prices from the rows about to go. The cast
  // keeps two decimals in the log text: 12.5000 is logged as 12.50.
  ExecuteWithValues(s,
                    "INSERT INTO g_distri_rankspec_price_editlog (RankID,SpecID,OperatorID,LogDetail) SELECT RankID,"
                    "SpecID,:OperatorID,CONCAT(:LogDetail, CAST(RankPrice AS DECIMAL(19,2))) FROM "
                    "g_distri_rankspec_price WHERE RankID=:RankID",
                    {operatorId, std::wstring(L"删除分销级别，删除价格："), rankId});
  ExecuteWithValues(s, "DELETE FROM g_distri_rankspec_price WHERE RankID=:RankID", {rankId});
  // The rank goes last, after its prices, and all three writes are committed together, so no price
  // is left without its rank.
  ExecuteWithValues(s, "DELETE FROM g_cfg_distri_ranklist WHERE RankID=:RankID", {rankId});
  guard.Commit();
  // The empty text tells the caller that the rank is deleted.
  return {};
}

}  // namespace

// Asks with the rank's name and number of prices, then deletes. Both are read without a lock and
// serve the question alone; DeleteRank checks the rank again under its own locks.
void CDistriRankPriceWindow::OnDeleteRank() {
  try {
    const int rank = GetCtrlInt(this, "#ranklist", 0);
    if (rank <= 0) return Say(L"请选择要删除的分销商级别!");
    soci::session& s = *CreateDbConnection();
    std::wstring name;
    ForEachRow(
        "select RankName from g_cfg_distri_ranklist where RankID=:RankID", s,
        [&](const soci::row& r) { return name = qv::Utf8ToWide(db::CellText(r, 0)), false; }, {rank});
    const long long prices = CountOf(s, "select count(*) from g_distri_rankspec_price where RankID=:RankID", rank);
    if (!AskYesNo(L"提示", hwnd(),
                  L"确定要删除分销商级别[" + name + L"]及其" + std::to_wstring(prices) + L"个级别价格吗？"))
      return;
    const std::wstring refused = DeleteRank(s, rank, BasicTools::GetCurrentUserId());
    // After a refusal the lists stay as they are, since nothing was deleted.
    if (!refused.empty()) return Say(refused);
    RefreshRankChoices();
    // The list may be filtered to the deleted rank, so all prices are bound instead of refreshing
    // the present filter.
    BindAll();
    if (priceLog_) ClearListElement(priceLog_, true);
    Say(L"删除成功!");
  } catch (const std::exception& e) {
    Say(db::ErrorMessageW(e));
  }
}

void CDistriRankPriceWindow::OnExport() {
  // Exports what the list control is bound to, so a search or a chosen rank carries over.
  if (!priceList_) return;
  try {
    ListExport::ExportListData(priceList_, hwnd(), {}, {});
  } catch (const std::exception& e) {
    Say(db::ErrorMessageW(e));
  }
}

// Opens the goods window for the checked row, which supplies both the goods' and the SKU's id.
void CDistriRankPriceWindow::OnSpecDetail() {
  const element row = priceList_ ? priceList_.find_first(L":root > tr:checked") : element();
  if (!row) return Say(L"请选择要查看的记录");
  try {
    json::value param = json::value::make_map();
    param.set_item("GoodsID", json::value(RowAttrInt(row, L"data-GoodsID")));
    param.set_item("SpecID", json::value(RowAttrInt(row, L"data-SpecID")));
    param.set_item("bMultiSpec", json::value(0));
    param.set_item("view", json::value(1));
    // The window is found by its registered name and receives a pointer to the local param, which
    // stays valid because the call is modal.
    RunWindowModalByName("GoodsSpecNewWindow", hwnd(), &param, nullptr);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), nullptr);
  }
}

QV_REGISTER_WINDOW(CDistriRankPriceWindow);
