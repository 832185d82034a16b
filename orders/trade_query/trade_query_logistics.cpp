// The order query's shipping data: one order's waybill number, the logistics company
// of many orders, the platform's and the courier's tracking, problem parcels marked
// handled, orders found by a pasted list of waybill numbers, and the postage import.
#include <soci/soci.h>

#include <exception>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/common/progress_window.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "orders/common/processing_list_filters.h"
#include "orders/common/trade_batch_frame.h"
#include "orders/trade_query/trade_query_window.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/bound_insert.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/lookups.h"
#include "services/basic_tools/sys_config.h"
#include "services/trade_utils/invalid_list.h"
#include "services/trade_utils/outsourced_commands.h"
#include "services/trade_utils/trade_dialogs.h"
#include "services/trade_utils/trade_imports.h"
#include "services/trade_utils/trade_log.h"
#include "services/trade_utils/waybill_commands.h"

using htmlayout::dom::element;

namespace {

// Length limit for pasted numbers, to be kept equal to the VARCHAR width in OnPostIdBatchSearch.
// An entry of 50 characters is stored, one of 51 is set aside as unmatched.
constexpr std::size_t kPostIdWidth = 50;  // tmp_trade_select_postid.PostID

// The tracking service switch and the refresh limit: read on first use and kept, so a
// change on the server takes effect at the next start.
struct TraceSettings {
  // Kept as text: both an empty value and "0" count as switched off in OnRefreshLogisticTraces.
  std::string useKdn;
  int updateLimit = 30;
};
// Guards g_trace, which both functions below touch; neither may use it without holding this lock.
std::mutex g_traceMutex;
std::optional<TraceSettings> g_trace;

// Drops the kept settings, so the next LoadTraceSettings reads the configuration again.
void ClearTraceSettings() {
  std::lock_guard<std::mutex> lock(g_traceMutex);
  g_trace.reset();
}
// Hands the clearing function over for the reset of login state, so settings read under one login
// need not outlast it.
const BasicTools::LoginStateReset kClearTraceSettings(&ClearTraceSettings);

// The lock is held while the configuration is read, so callers arriving together cause one read.
// The result is a copy, which a later clear cannot change under the caller.
TraceSettings LoadTraceSettings() {
  std::lock_guard<std::mutex> lock(g_traceMutex);
  if (!g_trace) {
    // Filled as a local first: if either read throws, g_trace stays empty and the next call tries
    // again instead of finding half the settings.
    TraceSettings s;
    s.useKdn = BasicTools::GetSysConfig("logistic_post_usekdn");
    const int limit = BasicTools::GetSysConfigInt("logistic_post_usekdn_updatenum");
    // A limit of 0 or below falls back to 30, while 50 stays 50. The limit is therefore positive,
    // which the unsigned comparison in OnRefreshLogisticTraces relies on.
    s.updateLimit = limit > 0 ? limit : 30;
    g_trace = s;
  }
  return *g_trace;
}

// Takes the waybill number as the row shows it, trimmed, so a cell of blanks counts as having no
// number.
std::wstring PostIdCell(const element& row) { return Trim(GetElemText(row, "[field=PostID]")); }

}  // namespace

void CTradeQueryWindow::AddLogisticsEvents(EventList& m) {
  using namespace htmlayout;
  using W = CTradeQueryWindow;
  m.insert(m.end(), {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_modify_postid", MENU_ITEM_CLICK, &W::OnModifyPostId),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".mnu_modify_logistic_batch > li", MENU_ITEM_CLICK, &W::OnModifyLogisticBatch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_logistics_search", MENU_ITEM_CLICK, &W::OnLogisticsTraceSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_logistic_post_search", MENU_ITEM_CLICK, &W::OnRefreshLogisticTraces),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_logistic_status", MENU_ITEM_CLICK, &W::OnMarkPostHandled),
      QV_EVENT(HANDLE_MOUSE, "#trade_list > tr > td[field=PostID]", MOUSE_DOWN, &W::OnPostIdCellPress),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_postid_batch_search", BUTTON_CLICK, &W::OnPostIdBatchSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import_postage", BUTTON_CLICK, &W::OnImportPostage),
  });
}

// Reads one order again and writes its fields into the existing row, which spares a refresh of the
// whole list. The callback returns false to stop after the first record; if the query yields none,
// the row keeps its old content.
void CTradeQueryWindow::RebindOrderRow(const element& row, int tradeId) {
  ForEachServerRow(
      "trade_query__associate_trades_single",
      [&](const soci::row& r) {
        std::vector<std::string> fields;
        std::set<std::string> dataColumns;
        BindRowFields(fields, "trade_query__associate_trades_single", r, row, dataColumns);
        return false;
      },
      {tradeId});
}

void CTradeQueryWindow::OnModifyPostId() {
  // Only the first checked row is edited, even when several are checked. Without a checked row the
  // handler ends silently.
  element row = TradeBatch::CheckedRows(tradeList_).empty() ? element() : TradeBatch::CheckedRows(tradeList_).front();
  if (!row) return;
  const int tradeId = TradeBatch::LeadingIntAttr(row, L"rec_id");
  const int logisticId = TradeBatch::LeadingIntAttr(row, L"data-LogisticID");
  if (tradeId < 1) {
    ShowMessage(false, L"无效的订单!", hwnd());
    return;
  }
  if (logisticId < 1) {
    ShowMessage(false, L"未指定物流方式!", hwnd());
    return;
  }
  // Both refusals are settled before the dialog opens, so no one types a number that cannot be
  // accepted. They have their own try because a failure here has changed nothing and is reported
  // as a network error, not as a failed change.
  try {
    if (TradeUtils::GetOutsourcedWarehouseType(tradeId) > 0) {
      ShowMessage(false, L"委外订单不允许修改物流单号", hwnd());
      return;
    }
    if (TradeUtils::GetWaybillKind(logisticId) > 0) {
      ShowMessage(false, L"该物流不支持修改物流单号", hwnd());
      return;
    }
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
    return;
  }
  try {
    // One map carries data both ways: rec_id and type go into the dialog, PostID and bForce are
    // read from it afterwards.
    json::value answer = json::value::make_map();
    answer.set_item("rec_id", json::value(tradeId));
    answer.set_item("type", json::value(5));
    if (RunWindowModalByName("TradeInputWindow", hwnd(), &answer, nullptr) != 1) return;
    // A PostID the dialog did not set is taken as empty text, which then goes through the same
    // checks as a typed number.
    const std::wstring number = answer.get_item("PostID").is_undefined() ? L"" : answer.get_item("PostID").to_string();
    const json::value force = answer.get_item("bForce");
    const int bForce = force.is_int() ? force.get(0) : 0;
    // A bForce of 1 skips both the format check and the search for duplicates. A missing or
    // non-integer bForce counts as 0, so both are made.
    if (bForce != 1) {
      if (!BasicTools::IsValidLogisticNo(number, logisticId)) {
        ShowMessage(false, L"物流单号格式不正确！", hwnd());
        return;
      }
      // Duplicates are looked for only when the setting is 0. The query leaves out the order
      // itself, so entering its present number again is not reported as taken.
      if (BasicTools::GetSysConfigInt("trade_bPostIDDuplicatable") == 0) {
        bool taken = false;
        ForEachServerRow(
            "SELECT TradeID FROM g_trade_tradelist WHERE PostID=:PostID AND TradeID<>:TradeID LIMIT 1",
            [&](const soci::row&) {
              taken = true;
              return false;
            },
            {qv::WideToUtf8(number), tradeId});
        if (taken) {
          ShowMessage(false, L"物流单号" + number + L"重复！", hwnd());
          row.set_state(htmlayout::STATE_CHECKED);
          return;
        }
      }
    }
    // The old number comes from the row as displayed, not from the database, and it is this text
    // that goes into the log. If it equals the new number, neither the update nor the log line is
    // written.
    const std::wstring old = GetElemText(row, "[field='PostID']");
    if (number != old) {
      // The order never holds a number its log does not tell of.
      CTransactionGuard guard(CreateDbConnection());
      ExecuteSql("trade_onway__modify_postid", {qv::WideToUtf8(number), tradeId});
      TradeUtils::WriteTradeLog(tradeId, L"物流单号从：" + old + L"改为：" + number);
      guard.Commit();
    }
    // Reached only after the commit or when nothing had to change, so a failed update leaves the
    // displayed number as it was.
    if (element cell = row.find_first(L"td[field=PostID]")) cell.set_text(number);
    SetCtrlText(this, "#edt_postid", number);
  } catch (const std::exception&) {
    ShowMessage(false, L"修改失败！", hwnd());
  }
}

// A true result marks the click as handled, also after a refusal or a "no". Only the item holding
// a submenu returns false, which lets the click go on and open it.
bool CTradeQueryWindow::OnModifyLogisticBatch(const element& item, void*) {
  // "其他" only opens the hidden companies.
  if (item.find_first(L":root > menu")) return false;
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择要修改物流的订单", hwnd());
    return true;
  }
  const int logisticId = item.get_attribute_int(L"value", 0);
  bool cod = false;
  // One order with charge type 4 is enough to ask, and the question comes once for the whole
  // selection, not once per order.
  for (const element& row : rows) cod = cod || TradeBatch::LeadingIntAttr(row, L"data-ChargeType") == 4;
  if (cod && !AskYesNo(L"雀洛管理系统", hwnd(), L"要修改物流的订单中包含货到付款订单,确定继续修改物流吗?")) return true;
  // The count is confirmed from two orders upward. A single order goes straight on, unless the
  // question above applied to it.
  if (rows.size() >= 2 &&
      !AskYesNo(L"雀洛管理系统", hwnd(), L"确定要对选中的 " + std::to_wstring(rows.size()) + L" 个订单修改物流公司?"))
    return true;
  // The ids become one text such as "12,15,20", used both for the outsourcing check and for the
  // change itself, so both work on the same orders.
  const std::vector<int> ids = TradeBatch::RowIds(rows);
  const std::string idText = JoinIntsA(",", ids);
  try {
    // The procedure leaves its answer in the session variable @ResultCode. MySQL keeps such
    // variables per connection, so the select that follows must run on the same connection as the
    // call.
    ExecuteSql("call SP_CHECK_OUTERTRADETYPE(@ResultCode,:TradeIDs)", {idText});
    long long outsourced = 0;
    ForEachServerRow("select @ResultCode", [&](const soci::row& r) {
      outsourced = db::CellInt(r, 0);
      return false;
    });
    // A result of 1 or more stops the whole batch before the change; the remaining orders are not
    // changed on their own.
    if (outsourced >= 1) {
      ShowMessage(false, L"批量修改物流的订单不能有委外订单", hwnd());
      return true;
    }
    const TradeBatchModifyResult result =
        TradeBatchModify(kBatchFieldLogistics, qv::Utf8ToWide(idText), logisticId);
    // The change may pass for some orders only. With 5 selected and 3 passed, the refused ones are
    // listed and the order list is refreshed; with none passed only the error list appears and the
    // rows stay.
    if (result.passCount != static_cast<int>(rows.size()))
      ShowInvalidList(L"修改物流订单错误列表", {L"订单编号", L"错误原因"}, result.refused);
    if (result.passCount != 0) {
      tradeList_.xcall("refresh", {});
      ResetDetailTabs();
    }
  } catch (const soci::soci_error&) {
    // soci_error derives from std::runtime_error, so its handler must stand before the general
    // one, or database errors would be reported as unknown ones.
    ShowMessage(false, L"网络错误，请重试", hwnd());
  } catch (const std::exception&) {
    ShowMessage(false, L"修改物流发生未知错误", hwnd());
  }
  return true;
}

void CTradeQueryWindow::OnLogisticsTraceSearch() {
  // The list element itself may be empty, so it is tested before it is searched; both cases end in
  // the message that no order is selected.
  const element row = tradeList_ ? tradeList_.find_first(L"tr:checked") : element();
  if (!row) {
    ShowMessage(false, L"没有选中的订单！", hwnd());
    return;
  }
  TradeUtils::OpenLogisticsTraceSearch(TradeBatch::LeadingIntAttr(row, L"rec_id"), hwnd());
}

void CTradeQueryWindow::OnRefreshLogisticTraces() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单!", hwnd());
    return;
  }
  // Declared outside the try because the checks below need it. A failed read ends the action here,
  // before the progress window opens.
  TraceSettings settings;
  try {
    settings = LoadTraceSettings();
  } catch (const std::exception&) {
    ShowMessage(false, L"更新过程中出现异常!", hwnd());
    return;
  }
  // With a limit of 30, 30 orders pass and 31 are refused as a whole, not cut to the first 30.
  if (rows.size() > static_cast<std::size_t>(settings.updateLimit)) {
    ShowMessage(false, L"一次选择订单过多，请不要超过" + std::to_wstring(settings.updateLimit), hwnd());
    return;
  }
  if (settings.useKdn.empty() || settings.useKdn == "0") {
    ShowMessage(false, L"此功能需要联系管理员开启!", hwnd());
    return;
  }
  // A copy of what the refresh needs from each row, so the later steps do not read the list again
  // while requests run.
  struct Waybill {
    int tradeId, logisticId;
    std::wstring number;
  };
  // All rows are checked before anything is written or requested: one row without id, number or
  // company stops the action for the entire selection.
  std::vector<Waybill> waybills;
  for (const element& row : rows) {
    const Waybill w{TradeBatch::LeadingIntAttr(row, L"rec_id"), TradeBatch::LeadingIntAttr(row, L"data-LogisticID"),
                    PostIdCell(row)};
    if (w.tradeId <= 0) {
      ShowMessage(false, L"无效的订单!", hwnd());
      return;
    }
    if (w.number.empty()) {
      ShowMessage(false, L"无物流单号!", hwnd());
      return;
    }
    if (w.logisticId == 0) {
      ShowMessage(false, L"无物流公司!", hwnd());
      return;
    }
    waybills.push_back(w);
  }
  // Opened only after the last early return. From here both the normal end and the catch close it,
  // and a new exit in between would have to do so too.
  ShowProgress(L"正在更新...", hwnd());
  try {
    std::vector<int> ids;
    for (const Waybill& w : waybills) ids.push_back(w.tradeId);
    // The id condition is appended to a statement that already has its WHERE part. That part also
    // skips orders whose stored company or number is empty, whatever the row displays.
    db::SqlFilter chosen;
    chosen.AddIdList("tt.TradeID", ids);
    // OrderID ties the tracking row to its order, as the order list joins it.
    ExecuteSql(
        "INSERT INTO g_api_logisticlist(LogisticID,LogisticCode,PostID,LastDetailTime,OrderID) "
        "SELECT tt.LogisticID,cl.LogisticCode,tt.PostID,NOW(),tt.TradeID FROM g_trade_tradelist tt "
        "JOIN g_cfg_logisticlist cl ON cl.LogisticID=tt.LogisticID WHERE tt.LogisticID<>0 AND tt.PostID<>''" +
        chosen.text() + " ON DUPLICATE KEY UPDATE LastDetailTime=NOW()");
    for (std::size_t i = 0; i < waybills.size(); ++i) {
      TradeUtils::RefreshLogisticTraces(waybills[i].number, waybills[i].logisticId);
      // Multiplying before dividing keeps the percentage from falling to 0 in integer arithmetic:
      // three waybills report 33, 66 and 100.
      UpdateProgress(static_cast<int>((i + 1) * 100 / waybills.size()));
    }
    CloseProgress();
    if (logisticInfoList_) logisticInfoList_.xcall("refresh", {});
    // A single order is bound again in place, while several cause a refresh of the whole list.
    if (rows.size() == 1)
      RebindOrderRow(rows.front(), waybills.front().tradeId);
    else
      tradeList_.xcall("refresh", {});
  } catch (const std::exception&) {
    CloseProgress();
    ShowMessage(false, L"更新过程中出现异常!", hwnd());
  }
}

void CTradeQueryWindow::OnMarkPostHandled() {
  const std::vector<element> rows = TradeBatch::CheckedRows(tradeList_);
  if (rows.empty()) {
    ShowMessage(false, L"请选择订单!", hwnd());
    return;
  }
  // Only the first checked order is marked, however many are checked.
  const element row = rows.front();
  const int tradeId = TradeBatch::LeadingIntAttr(row, L"rec_id");
  try {
    // -1 covers two cases: the join found no tracking row, so IFNULL supplies it, or the order
    // itself was not found and the callback did not run. Both end below without a write.
    int status = -1;
    long long orderId = 0;
    std::string postId;
    int logisticId = 0;
    ForEachServerRow(
        "SELECT IFNULL(PostStatus,-1),al.OrderID,tt.PostID,tt.LogisticID FROM g_trade_tradelist tt "
        "LEFT JOIN g_api_logisticlist al ON al.PostID=tt.PostID AND al.LogisticID=tt.LogisticID "
        "WHERE tt.TradeID=:TradeID LIMIT 1",
        [&](const soci::row& r) {
          status = static_cast<int>(db::CellInt(r, 0));
          orderId = db::CellInt(r, 1);
          // Number and company are taken from the database, not from the row, so the update
          // addresses the same tracking row the join found.
          postId = db::CellText(r, 2);
          logisticId = static_cast<int>(db::CellInt(r, 3));
          return false;
        },
        {tradeId});
    if (status == -1) {
      ShowMessage(false, L"处理完成！", hwnd());
      return;
    }
    // Status 4 is marked without a question. For another status the user is first told that a
    // later status may replace the mark, and a "no" leaves everything unchanged.
    if (status != 4 && !AskYesNo(L"雀洛管理系统", hwnd(),
                                 L"物流状态不是问题件，是否仍要标记为已处理？\n如果有其他状态传入，已处理状态会被替换。"))
      return;
    {
      // The mark and its tracking line are kept together or not at all.
      CTransactionGuard guard(CreateDbConnection());
      // The row is addressed by number and company, not by order, so orders sharing both see the
      // same mark.
      ExecuteSql("UPDATE g_api_logisticlist SET PostStatus=7 WHERE PostID=:PostID AND LogisticID=:LogisticID",
                 {postId, logisticId});
      ExecuteSql(
          "INSERT INTO g_api_logisticdetail(OrderID,AcceptTime,AcceptStation) VALUES(:OrderID,NOW(),:AcceptStation)",
          {orderId, std::string("标记已处理")});
      guard.Commit();
    }
    // Outside the guard's block, so the transaction has ended before the message appears and the
    // row is read again.
    ShowMessage(false, L"处理完成！", hwnd());
    RebindOrderRow(row, tradeId);
  } catch (const std::exception&) {
    ShowMessage(false, L"修改状态失败！", hwnd());
  }
}

bool CTradeQueryWindow::OnPostIdCellPress(const element&, void* prm) {
  // A press beside the icon returns false and so keeps its usual effect on the list. On the icon
  // the press counts as handled, even when a message is all that follows.
  if (!static_cast<htmlayout::MOUSE_PARAMS*>(prm)->is_on_icon) return false;
  const element row = tradeList_ ? tradeList_.find_first(L"tr:checked") : element();
  if (!row) {
    ShowMessage(false, L"请选择要查询物流信息的订单！", hwnd());
    return true;
  }
  const std::wstring number = PostIdCell(row);
  // A row without a company id cannot be looked up, as the tracking window takes the number and
  // the company together.
  const int logisticId = TradeBatch::LeadingIntAttr(row, L"data-LogisticID");
  if (number.empty()) {
    ShowMessage(false, L"此订单无物流单号！", hwnd());
    return true;
  }
  if (logisticId == 0) {
    ShowMessage(false, L"订单没有物流公司！", hwnd());
    return true;
  }
  json::value param = json::value::make_map();
  param.set_item("PostID", json::value(number));
  param.set_item("LogisticID", json::value(logisticId));
  RunWindowModalByName("ExpressOneHundredWindow", hwnd(), &param, nullptr);
  return true;
}

void CTradeQueryWindow::OnPostIdBatchSearch() {
  // The dialog opens with the text of the last search, so a long list can be corrected instead of
  // pasted again. Cancelling leaves the kept text unchanged.
  std::wstring text = postIdSearchText_;
  if (!ShowExpandEdit(text, hwnd(), false)) return;
  ReplaceAll(L"\n", L"", text);
  ReplaceAll(L"\r", L"", text);
  postIdSearchText_ = text;
  // Entries are split by length: those that fit the column are searched, longer ones are only
  // reported at the end.
  std::vector<std::wstring> stored, tooLong;
  for (std::wstring& e : processing_filters::ImportEntries(text))
    (e.size() > kPostIdWidth ? tooLong : stored).push_back(std::move(e));
  // Both groups must be empty to end here. Entries that are all too long still run a search, which
  // finds nothing, and then appear in the list of unmatched numbers.
  if (stored.empty() && tooLong.empty()) {
    postIdSearchText_.clear();
    ShowMessage(false, L"无有效的物流单号!", hwnd());
    return;
  }
  try {
    // A temporary table belongs to its connection and outlives this call. A second search on that
    // connection therefore finds it again: IF NOT EXISTS accepts it, and the TRUNCATE removes the
    // numbers of the previous search.
    ExecuteSql("CREATE TEMPORARY TABLE IF NOT EXISTS tmp_trade_select_postid(PostID VARCHAR(50), "
               "UNIQUE IDX_UNIQUE(PostID))");
    ExecuteSql("TRUNCATE TABLE tmp_trade_select_postid");
    if (!stored.empty()) {
      std::vector<db::SqlValues> values;
      for (const std::wstring& v : stored) values.push_back({db::SqlValue(qv::WideToUtf8(v))});
      BasicTools::InsertForm form;
      // The unique index would reject a number pasted twice; with ignore set the repeated row is
      // dropped and the rest are stored.
      form.ignore = true;
      BasicTools::InsertRowsBound(*CreateDbConnection(), "tmp_trade_select_postid", {"PostID"}, values, 100, form);
    }
    // The condition refers to the table, not to the numbers, so the statement stays the same
    // length for 5 entries or 5000. The table must be filled before PageBind, which needs the same
    // connection to see it.
    db::SqlFilter filter;
    filter.Add(" AND tl.PostID IN (SELECT PostID FROM tmp_trade_select_postid)");
    // A false result is turned into an exception so that it ends in the same handler as a database
    // error, before the tabs are reset or unmatched numbers listed.
    if (!PageBind("trade_query__trade_batch_search_by_postids", {filter.ToValue()}))
      throw std::runtime_error("search");
    ResetDetailTabs();
    // Collects the stored numbers that no order carries. This callback returns true to go through
    // all records, unlike the lookups that stop at the first.
    TradeErrorRows unmatched;
    ForEachServerRow(
        "SELECT PostID FROM tmp_trade_select_postid tmp WHERE NOT EXISTS(SELECT 1 FROM g_trade_tradelist g WHERE "
        "g.PostID=tmp.PostID)",
        [&](const soci::row& r) {
          unmatched.push_back({qv::Utf8ToWide(db::CellText(r, 0))});
          return true;
        });
    // A number longer than the column could only match cut, so it matches nothing.
    for (const std::wstring& e : tooLong) unmatched.push_back({e});
    if (!unmatched.empty()) ShowInvalidList(L"未匹配物流单号", {L"物流单号"}, unmatched);
  } catch (const std::exception& e) {
    ShowMessage(false, L"筛选出现异常!" + db::ErrorMessageW(e), hwnd());
  }
}

void CTradeQueryWindow::OnImportPostage() {
  // The import starts only after a "yes", as it replaces weights and postage costs and has order
  // totals calculated again.
  if (AskYesNo(L"雀洛管理系统", hwnd(),
               L"导入订单重量、邮资作为系统订单的实际重量及邮资成本\n系统会根据导入的重新计算订单的总成本\n"
               L"如果一个物流单号对应系统内多个订单,则只更新其中的一个订单"))
    TradeUtils::ImportTradePostInfo(hwnd());
}
