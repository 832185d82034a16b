/*
 * Lists freight charges, totals them and settles them with one payment. The list has two sources,
 * a search by company and period or an import into a temporary table, and importMode_ decides
 * which one BindBillList, ShowTotals and the settlement use. begin_, end_ and company_ keep the
 * values of the last search, so later edits to the controls don't change what is settled.
 * importConnection_ remembers the database connection that owns the imported rows; once that
 * connection is replaced, the user is offered the import again.
 */
#include "money/money_postage_charge/money_postage_charge_window.h"

#include <cwchar>
#include <exception>
#include <set>
#include <vector>

#include <soci/soci.h>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/common/progress_window.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "db/localconfig/local_config.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "money/money_postage_charge/postage_settlement.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/text_tools.h"
#include "services/list_export/list_export.h"
#include "services/money_utils/money_lists.h"
#include "services/money_utils/settlement_bills.h"
#include "widgets/db_list/db_list.h"

using htmlayout::dom::element;

namespace {

constexpr const char* kPeriodKey = "money_postage_unsettle_logistic_time";
constexpr const char* kPostIdKey = "money_postage_unsettle_postid";
constexpr const char* kImportKey = "money_postage_unsettle_import";
// SUM over no rows is NULL, so IFNULL keeps the totals at 0 for an empty period. ShowTotals passes
// its values in the order in which the three parameters appear here.
constexpr const char* kPeriodTotals =
    " SELECT COUNT(*),IFNULL(SUM(mp.Postage),0),IFNULL(SUM(mp.Importpostage),0)  FROM g_money_postagecharge "
    "mp "
    "WHERE mp.CreateTime>=:StartTime AND mp.CreateTime<=:EndTime AND mp.LogisticID=:LogisticID AND "
    "mp.CurStatus=0 ";
// The condition on mp.CurStatus also drops imported numbers without a charge: the LEFT JOIN gives
// them NULL, and NULL=0 is not true. They count neither in the number nor in the sums.
constexpr const char* kImportTotals =
    "SELECT COUNT(*),IFNULL(SUM(mp.Postage),0),IFNULL(SUM(mp.ImportPostage),0) FROM "
    "temp_import_money_postage tp "
    "LEFT JOIN g_money_postagecharge mp ON tp.PostID=mp.PostID WHERE mp.CurStatus=0 ";

// Blank text, text that is no number and text that fails to convert all give 0. Callers therefore
// can't tell a real 0 from unreadable input.
decimal DecimalOr0(const std::wstring& text) {
  const std::wstring t = Trim(text);
  if (t.empty() || !BasicTools::IsDecimalText(t, true)) return decimal(0);
  try {
    return decimal(t);
  } catch (const std::exception&) {
    return decimal(0);
  }
}

}  // namespace

const WindowClassRegistration& CMoneyPostageChargeWindow::Registration() {
  static const WindowClassRegistration r{"MoneyPostageChargeWindow",
                                         "CMoneyPostageChargeWindow",
                                         L"money/money_settle/money_postage_charge.html",
                                         L"货运费结算",
                                         800,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CMoneyPostageChargeWindow::~CMoneyPostageChargeWindow() = default;

void CMoneyPostageChargeWindow::OnCreate(void*) {
  SetCtrlText(this, "#date_begin", GetMonthStartText());
  SetCtrlText(this, "#date_end", GetNowText().substr(0, 10));
  list_ = FindCtrl(this, "#tb_postage_list");
  try {
    // The session's own import table: the list and settlement read it by that name.
    PostageCharge::PrepareImportTable(*CreateDbConnection());
    std::wstring threshold;
    // The callback's value is the false after the comma, which ends the walk after the first row.
    // If no row matches, threshold stays empty and DecimalOr0 shows it as 0.
    ForEachRow("select value from config where key='money_postage_tip_weightdiff'", LocalConfigSession(),
               [&](const soci::row& r) { return threshold = qv::Utf8ToWide(db::CellText(r, 0)), false; });
    SetCtrlText(this, "#edt_weight_abs", DecimalOr0(threshold).ToWString(4, true));
    company_ = GetCtrlInt(this, "#sel_logistic", 0);
    begin_ = GetCtrlText(this, "#date_begin", L"");
    end_ = GetCtrlText(this, "#date_end", L"");
    // Opens with a filled list only if the page already offers a company and both dates; otherwise
    // the user has to search.
    if (company_ > 0 && !begin_.empty() && !end_.empty()) BindBillList();
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
}

bool CMoneyPostageChargeWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CMoneyPostageChargeWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add", BUTTON_CLICK, &W::OnAddBill),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_postage_detail", MENU_ITEM_CLICK, &W::OnShowDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_postage_tradedetail", MENU_ITEM_CLICK, &W::OnLinkedOperation),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_postage_cancel", MENU_ITEM_CLICK, &W::OnCancelBills),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import", BUTTON_CLICK, &W::OnImport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tb_postage_list", TABLE_ROW_DBL_CLICK, &W::OnRowDoubleClick),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

// The inputs are checked before any field is changed, so a refused search leaves the current list
// and its stored period as they belong together.
void CMoneyPostageChargeWindow::OnSearch() {
  const int company = GetCtrlInt(this, "#sel_logistic", 0);
  if (company <= 0) return ShowMessage(false, L"请选择货运公司!", hwnd());
  const std::wstring begin = GetCtrlText(this, "#date_begin", L"");
  const std::wstring end = GetCtrlText(this, "#date_end", L"");
  if (begin.empty() || end.empty()) return ShowMessage(false, L"请完善要筛选物流单的时间!", hwnd());
  company_ = company;
  // Only the date part is kept, because BindBillList and ShowTotals add the time of day to the end
  // themselves.
  begin_ = begin.substr(0, 10);
  end_ = end.substr(0, 10);
  // Must be set before the bind, which would otherwise read the imported bills again.
  importMode_ = false;
  try {
    BindBillList();
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
}

// Database errors are not caught here; each caller has its own try block with a message. The
// totals are refreshed after either kind of fill.
void CMoneyPostageChargeWindow::BindBillList() {
  if (importMode_) {
    // All rows at once, read on this session: the paged fill reads on another one,
    // which cannot see this session's temporary table.
    if (list_) list_.xcall("bind", {json::value(kImportKey), json::value(threshold_)});
    ShowImportedCompany();
  } else if (list_) {
    // The added time takes in the whole last day: an end of 2024-05-31 reaches up to 2024-05-31
    // 23:59:59.
    list_.xcall("page_bind", {json::value(kPeriodKey), json::value(begin_), json::value(end_ + L" 23:59:59"),
                              json::value(company_)});
  }
  ShowTotals();
}

// The company select names the company the imported bills are of, so the settlement's
// payable is visibly that company's; bills of several companies leave it as it is (the
// settlement refuses them).
void CMoneyPostageChargeWindow::ShowImportedCompany() {
  if (!list_) return;
  std::set<int> companies;
  // The set keeps each company once, however many rows it has. Rows of company 5 alone give {5}
  // and select it; rows of 5 and 7 give two entries and leave the select alone.
  for (const element& row : list_.select_all(L"tr[rec_id]")) companies.insert(WholeIntAttr(row, L"data-LogisticID"));
  if (companies.size() == 1 && *companies.begin() > 0) SetCtrlInt(this, "#sel_logistic", *companies.begin());
}

void CMoneyPostageChargeWindow::ShowTotals() {
  // Uses the same bounds as the list, so count and sums describe the bills it shows. The import
  // totals have no parameters, hence the empty values in that mode.
  const db::SqlValues period{begin_, end_ + L" 23:59:59", company_};
  ForEachServerRow(
      importMode_ ? kImportTotals : kPeriodTotals,
      [&](const soci::row& r) {
        SetCtrlInt(this, "#edt_totalcount", static_cast<int>(db::CellInt(r, 0)));
        // OnSave reads this field back as the amount due, so it is more than a display.
        SetCtrlText(this, "#edt_moneytotal", qv::Utf8ToWide(db::CellText(r, 1)));
        SetCtrlText(this, "#edt_importtotal", qv::Utf8ToWide(db::CellText(r, 2)));
        return false;
      },
      importMode_ ? db::SqlValues{} : period);
}

// Adds charges by waybill number to the rows already listed. The loop over the rows refuses a
// number that is there already, before the server is asked.
void CMoneyPostageChargeWindow::OnAddBill() {
  const std::wstring postId = Trim(GetCtrlText(this, "#edt_add", L""));
  if (postId.empty() || !list_) return;
  // Compared in code: a waybill is outside input and never goes into a selector.
  for (const element& row : list_.select_all(L"tr:not(.header)")) {
    const wchar_t* id = row.get_attribute(L"data-PostID");
    if (id && postId == id) return ShowMessage(false, L"该物流单已在列表中!", hwnd());
  }
  // A row of the page's template, cloned for each charge found so that the new rows have the
  // fields BindRowFields fills.
  const element templ = FindCtrl(this, ".temp>tr");
  int added = 0;
  try {
    ForEachServerRow(kPostIdKey,
                     [&](const soci::row& r) {
                       if (!templ) return false;
                       const element row = templ.clone();
                       list_.append(row);
                       std::vector<std::string> fields;
                       std::set<std::string> data;
                       BindRowFields(fields, kPostIdKey, r, row, data);
                       row.scroll_to_view();
                       ++added;
                       return true;
                     },
                     {postId});
  } catch (const std::exception&) {
    // Rows may have been appended before the error, so the pager is recounted on this path too.
    htmlayout::db_list_behavior::RecountRows(list_);
    return ShowMessage(false, L"网络错误，请重试", hwnd());
  }
  // the added bills count in the list's pager
  htmlayout::db_list_behavior::RecountRows(list_);
  // No row came back for this number, which is how an unknown waybill shows itself.
  if (added == 0) ShowMessage(false, L"无效的物流单号!", hwnd());
}

void CMoneyPostageChargeWindow::OnSave() {
  const element save = FindCtrl(this, "#btn_save");
  const wchar_t* bnew = save ? save.get_attribute(L"bnew") : nullptr;
  // bnew is "1" after a successful settlement, when the button reads 新建. The press then clears the
  // page and settles nothing.
  if (bnew && std::wstring(bnew) == L"1") return OnReset();
  if (!list_ || !list_.find_first(L"tr:not(.header)")) {
    // Asked before the list is called empty: in import mode the rows may be missing because their
    // connection was replaced, and then a new import helps.
    if (ImportLost()) return OfferImportAgain();
    return ShowMessage(false, L"要结算的物流单列表为空!", hwnd());
  }
  const std::wstring amountText = Trim(GetCtrlText(this, "#edt_moneypay", L"0"));
  // A blank amount counts as 0. It then differs from any nonzero total, so the question below
  // still comes up.
  const std::wstring text = amountText.empty() ? L"0" : amountText;
  if (!BasicTools::IsDecimalText(text, true)) return ShowMessage(false, L"无效的实际结算金额!", hwnd());
  const decimal amount(text);
  const decimal due = DecimalOr0(GetCtrlText(this, "#edt_moneytotal", L"0"));
  // Compared as numbers, so 100 and 100.00 are equal and raise no question. A different amount is
  // allowed, but only after the user agrees.
  if (decimal::Compare(amount, due) != 0 &&
      !AskYesNo(nullptr, hwnd(), L"实际结算邮资和应结邮资不同,是否继续?"))
    return;
  // The period, company and import state come from the stored fields, while the amount and summary
  // come from the page. Dates edited after the search thus have no effect on the settlement.
  PostageCharge::SettleRequest q;
  q.importMode = importMode_;
  q.importConnection = importConnection_;
  q.begin = begin_;
  q.end = end_;
  q.logisticId = company_;
  q.amount = amount;
  q.summary = GetCtrlText(this, "#edt_summary", L"");
  q.operatorId = BasicTools::GetCurrentUserId();
  const PostageCharge::SettleResult r = PostageCharge::Settle(q);
  // Handled before the result is shown, since the remedy is another import and the page must stay
  // enabled for it.
  if (r.importLost) return OfferImportAgain();
  // The page is disabled only after success; a refused settlement leaves the input open for
  // another try.
  if (r.done) {
    SetCtrlState(this, "#main_div", htmlayout::STATE_DISABLED, 0);
    if (save) {
      save.set_text(L"新建");
      save.set_attribute(L"bnew", L"1");
    }
  }
  ShowMessage(!r.done, r.message, hwnd());
}

void CMoneyPostageChargeWindow::OnReset() {
  if (list_) list_.xcall("clear_all", {});
  SetCtrlState(this, "#main_div", 0, htmlayout::STATE_DISABLED);
  if (const element save = FindCtrl(this, "#btn_save")) {
    save.set_text(L"确定");
    // Without this the next press of the button would reset the page again instead of settling.
    save.set_attribute(L"bnew", L"0");
  }
  SetCtrlText(this, "#date_end", GetNowText().substr(0, 10));
  SetCtrlText(this, "#date_begin", GetMonthStartText());
  SetCtrlInt(this, "#sel_logistic", 1);
}

// Accepts an empty row and a row without rec_id and does nothing for them. Both callers rely on
// this and pass on what they found without a test.
void CMoneyPostageChargeWindow::ShowDetail(const element& row) {
  const wchar_t* id = row ? row.get_attribute(L"rec_id") : nullptr;
  if (!id) return;
  MoneyUtils::OpenPostageDetailWindow(L"物流单详细信息", "money_postage_detail", hwnd(), json::value(id));
}

void CMoneyPostageChargeWindow::OnShowDetail() {
  if (list_) ShowDetail(list_.find_first(L"tr:checked"));
}

bool CMoneyPostageChargeWindow::OnRowDoubleClick(const element&, void* prm) {
  element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  // A double click usually lands on a cell, so the enclosing row is looked up first.
  if (row && !row.test(L"tr")) row = row.find_nearest_parent(L"tr");
  ShowDetail(row);
  return true;
}

void CMoneyPostageChargeWindow::OnLinkedOperation() {
  const element row = list_ ? list_.find_first(L"tr:checked") : element();
  if (!row) return;
  // The row's operation type and id name the bill to open. Only a nonzero result code is told, as
  // success shows itself in the opened window.
  const MoneyUtils::MoneyResult r = MoneyUtils::OpenSourceBill(hwnd(), WholeIntAttr(row, L"data-OperationType"),
                                                               WholeIntAttr(row, L"data-OperationID"));
  if (MoneyUtils::ResultCode(r) != 0) ShowMessage(false, MoneyUtils::ResultMsg(r), hwnd());
}

void CMoneyPostageChargeWindow::OnCancelBills() {
  // Takes ticked rows as well as the selected one. They are collected before the loop because
  // cancelled rows are destroyed while it runs.
  const std::vector<element> rows =
      list_ ? list_.select_all(L"tr[check='1'], tr:checked") : std::vector<element>{};
  if (rows.empty()) return ShowMessage(false, L"请选择要取消的物流单!", hwnd());
  ShowProgress(L"请在进行取消操作...", hwnd());
  std::vector<int> failed;
  // Each bill is cancelled by itself, so one refusal doesn't stop the rest. A refused row stays in
  // the list with its reason in ErrorTip, a cancelled one is removed.
  for (const element& row : rows) {
    const int id = WholeIntAttr(row, L"rec_id");
    const MoneyUtils::MoneyResult r = MoneyUtils::CancelPostageCharge(id, L"");
    if (MoneyUtils::ResultCode(r) != 0) {
      SetElemText(row, "[field='ErrorTip']", MoneyUtils::ResultMsg(r));
      failed.push_back(id);
    } else {
      row.destroy();
    }
  }
  // Closed before the result messages, so that the progress window doesn't stand over them.
  CloseProgress();
  // the cancelled bills left the list: its pager follows before anything is told
  if (list_) htmlayout::db_list_behavior::RecountRows(list_);
  // With five rows, no failure reports success and loads the list again, five report a full
  // failure and two a partial one with their ids. The last two don't reload, which would wipe the
  // reasons from the rows.
  if (failed.empty()) {
    ShowMessage(false, L"取消成功!", hwnd());
    // Has to come before the bind: in import mode that reads the temporary table, which a new
    // connection doesn't have.
    if (ImportLost()) return OfferImportAgain();
    try {
      BindBillList();
    } catch (const std::exception&) {
      ShowMessage(false, L"网络错误，请重试", hwnd());
    }
  } else if (failed.size() == rows.size()) {
    ShowMessage(true, L"取消物流单结算未通过,失败原因请查看行尾描述!", hwnd());
  } else {
    ShowMessage(true,
                L"取消物流单结算部分通过,失败原因请查看行尾描述,未通过单号为:\n" +
                    MoneyUtils::JoinIdsForMessage(failed, L"[", 5, L"]"),
                hwnd());
  }
}

// A temporary table lives only as long as its connection. If the import ran on connection 812 and
// the session now has 815, the imported rows are gone and the result is true.
bool CMoneyPostageChargeWindow::ImportLost() {
  if (!importMode_) return false;
  long long now = 0;
  // When the id can't be read, the import is not declared lost, so a passing network error doesn't
  // make the user import again.
  if (db::GuardedRead("postage import connection", [&] { now = PostageCharge::ConnectionId(*CreateDbConnection()); })
          .outcome != db::GuardedOutcome::kDone)
    return false;
  return now != importConnection_;
}

void CMoneyPostageChargeWindow::OfferImportAgain() {
  // Import(false) skips the question about replacing the list, since the user has just agreed to
  // import.
  if (AskYesNo(L"雀洛管理系统", hwnd(), PostageCharge::kImportLostText)) Import(false);
}

void CMoneyPostageChargeWindow::OnImport() {
  Import(true);
}

void CMoneyPostageChargeWindow::Import(bool ask) {
  if (ask && !AskYesNo(L"雀洛管理系统", hwnd(), L"导入将删除当前列表内的所有记录,确认继续?")) return;
  try {
    // The connection is noted when the table is prepared, so that ImportLost and the settlement
    // can later compare against the one that holds the rows.
    importConnection_ = PostageCharge::PrepareImportTable(*CreateDbConnection());
    if (!ListImport::RunImport(hwnd(), PostageCharge::PostageImport())) return;
    const decimal threshold = DecimalOr0(GetCtrlText(this, "#edt_weight_abs", L"0.00"));
    // Kept for later binds: a list loaded again after a cancellation uses this value, even if the
    // field has been edited since.
    threshold_ = threshold.ToWString(4, true);
    // Set only once the import has succeeded, and before the bind, which picks its source by it.
    importMode_ = true;
    BindBillList();
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
}

void CMoneyPostageChargeWindow::OnExport() {
  if (list_) ListExport::ExportListData(list_, hwnd(), {}, {});
}

QV_REGISTER_WINDOW(CMoneyPostageChargeWindow);
