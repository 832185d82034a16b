/*
 * Gathers cash-on-delivery bills as rows of one HTML list and settles, cancels or drops them from
 * there. A search binds a period's bills, while a typed waybill or an imported sheet appends
 * copies of a template row; later steps read the bill back from the row's attributes and fields,
 * so those carry all the state. Saving checks each row, sums the amounts and hands the ids to
 * CodCharge::Settle, whose refusals are written back into the rows. After a settlement the page is
 * disabled and the save button turns into a reset button until the next click.
 */
#include "money/money_codlist_charge/money_codlist_charge_window.h"

#include <cwchar>
#include <exception>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <soci/soci.h>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/common/progress_window.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "money/common/choose_excel_params.h"
#include "money/money_codlist_charge/cod_settlement.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/text_tools.h"
#include "services/list_export/list_export.h"
#include "services/list_import/sheet_reader.h"
#include "services/money_utils/money_bills.h"
#include "services/money_utils/money_lists.h"
#include "services/money_utils/settlement_bills.h"
#include "widgets/db_list/db_list.h"

using htmlayout::dom::element;

namespace {

constexpr const char* kPeriodKey = "money_codlist_all_unsettle_logisticid_time";
constexpr const char* kPostIdKey = "money_codlist_unsettle_postid";
constexpr wchar_t kInvalidBill[] = L"无效的货到付款结算单!";

// A missing row and a missing attribute both read as empty text, so callers can compare without
// testing for null.
std::wstring Attr(const element& row, const wchar_t* name) {
  const wchar_t* text = row ? row.get_attribute(name) : nullptr;
  return text ? text : L"";
}

// Text that is empty, no decimal, or refused by the decimal constructor counts as 0, so one bad
// cell does not stop a total. Where bad input must be refused, as for the amount in OnSave, the
// text has to be checked before this call.
decimal DecimalOr0(const std::wstring& text) {
  const std::wstring t = Trim(text);
  if (t.empty() || !BasicTools::IsDecimalText(t, true)) return decimal(0);
  try {
    return decimal(t);
  } catch (const std::exception&) {
    return decimal(0);
  }
}

// A row is invalid when data-Invalid is 0, the reverse of what the attribute's name suggests.
// AppendSheetWaybills writes that 0 on rows for waybills the server did not find.
bool Valid(const element& row) { return WholeIntAttr(row, L"data-Invalid") != 0; }

}  // namespace

const WindowClassRegistration& CMoneyCodlistChargeWindow::Registration() {
  static const WindowClassRegistration r{"MoneyCodlistChargeWindow",
                                         "CMoneyCodlistChargeWindow",
                                         L"money/money_settle/money_codlist_charge.html",
                                         L"货到付款结算",
                                         800,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CMoneyCodlistChargeWindow::~CMoneyCodlistChargeWindow() = default;

void CMoneyCodlistChargeWindow::OnCreate(void*) {
  SetCtrlText(this, "#date_begin", GetMonthStartText());
  // Only the first ten characters, the date part, are kept.
  SetCtrlText(this, "#date_end", GetNowText().substr(0, 10));
  list_ = FindCtrl(this, "#tb_codlist_list");
  // Attached before the search below, since OnSearch binds the list under the same key.
  if (list_) list_.xcall("attach", {json::value(kPeriodKey)});
  // The search runs at once only when a company is already chosen; otherwise OnSearch would greet
  // the user with its refusal.
  if (GetCtrlInt(this, "#sel_logistic", 0) > 0) OnSearch();
}

bool CMoneyCodlistChargeWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CMoneyCodlistChargeWindow;
  // The table is built once and ends with the empty entry. Events that none of its entries handles
  // go on to the base class.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add", BUTTON_CLICK, &W::OnAddBill),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_codlist_detail", MENU_ITEM_CLICK, &W::OnShowDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_codlist_tradedetail", MENU_ITEM_CLICK, &W::OnLinkedOperation),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_codlist_cancel", MENU_ITEM_CLICK, &W::OnCancelBills),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#menu_codlist_latter", MENU_ITEM_CLICK, &W::OnDropRows),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import", BUTTON_CLICK, &W::OnImport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tb_codlist_list", TABLE_ROW_DBL_CLICK, &W::OnRowDoubleClick),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

// Fills the list with one company's bills for a period. The end date is stretched to its last
// second, so an end of 2024-05-31 is bound as 2024-05-31 23:59:59 and bills from that day are
// included. The totals are counted again even after a failed query, because they describe whatever
// rows the list now holds.
void CMoneyCodlistChargeWindow::OnSearch() {
  const int company = GetCtrlInt(this, "#sel_logistic", 0);
  if (company < 1) return ShowMessage(false, L"请选择货运公司!", hwnd());
  const std::wstring begin = GetCtrlText(this, "#date_begin", L"");
  const std::wstring end = GetCtrlText(this, "#date_end", L"");
  if (begin.empty() || end.empty()) return ShowMessage(false, L"请完善要筛选货到付款的时间!", hwnd());
  try {
    if (list_)
      list_.xcall("bind", {json::value(kPeriodKey), json::value(company), json::value(begin.substr(0, 10)),
                           json::value(end.substr(0, 10) + L" 23:59:59")});
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
  UpdateTotals();
}

// Recounts from the rows themselves instead of keeping a running sum, so every method that adds or
// removes rows must call it afterwards. Rows that cannot be settled count too: bills of 120.50 and
// 80 plus an unknown waybill without an amount give a count of 3 and a total of 200.5.
void CMoneyCodlistChargeWindow::UpdateTotals() {
  int count = 0;
  decimal total(0);
  if (list_)
    for (const element& row : list_.select_all(L"tr:not(.header)")) {
      ++count;
      total += DecimalOr0(GetElemText(row, "[field='TradeMoney']", L"0.0000"));
    }
  SetCtrlInt(this, "#edt_totalcount", count);
  SetCtrlText(this, "#edt_moneytotal", total.ToWString(4));
  // rows added or dropped here move the list's pager too
  if (list_) htmlayout::db_list_behavior::RecountRows(list_);
}

// Clones the page's template row and appends it before returning it, so callers fill a row that is
// already in the list. The result is empty when the template or the list is missing, and callers
// have to test for that.
element CMoneyCodlistChargeWindow::AppendTemplateRow() {
  const element templ = FindCtrl(this, ".temp>tr");
  if (!templ || !list_) return element();
  const element row = templ.clone();
  list_.append(row);
  return row;
}

// Looks up one typed waybill and appends a row for each bill the server returns. A waybill already
// listed is refused, whatever the state of its row.
void CMoneyCodlistChargeWindow::OnAddBill() {
  const std::wstring postId = Trim(GetCtrlText(this, "#edt_add", L""));
  if (postId.empty() || !list_) return;
  // Compared in code: a waybill is outside input and never goes into a selector.
  for (const element& row : list_.select_all(L"tr:not(.header)"))
    if (Attr(row, L"data-PostID") == postId) return ShowMessage(false, L"该物流单已在列表中!", hwnd());
  int added = 0;
  try {
    ForEachServerRow(kPostIdKey,
                     [&](const soci::row& r) {
                       const element row = AppendTemplateRow();
                       if (!row) return false;
                       std::vector<std::string> fields;
                       std::set<std::string> data;
                       BindRowFields(fields, kPostIdKey, r, row, data);
                       // Read after BindRowFields, which fills the row from the record. A bill
                       // that is not open is still shown, but marked; OnSave will refuse it.
                       if (WholeIntAttr(row, L"data-CurStatus", -1) != 0) row.set_attribute(L"row_type", L"4");
                       row.scroll_to_view();
                       // Counted only once a row is really in the list; a count of 0 after the
                       // query is reported as an unknown waybill.
                       ++added;
                       return true;
                     },
                     {postId});
  } catch (const std::exception&) {
    UpdateTotals();
    return ShowMessage(false, L"网络错误，请重试", hwnd());
  }
  if (added == 0) return ShowMessage(false, L"无效的物流单号!", hwnd());
  UpdateTotals();
}

// Adds at most one row for each distinct waybill. An open bill gets a normal row, a bill that is
// not open gets a marked row unless the waybill is already listed, and an unknown waybill gets a
// row that carries only its text and the error. A waybill listed with a closed bill is still
// looked up, since an open one may exist for it.
bool CMoneyCodlistChargeWindow::AppendSheetWaybills(const std::vector<std::wstring>& waybills) {
  if (!list_) return true;
  // Listed waybills by text, and whether one of their rows is an open bill.
  std::unordered_map<std::wstring, bool> listed;
  for (const element& row : list_.select_all(L"tr:not(.header)")) {
    // The entry starts as false and turns true if any row of this waybill is open, so the order of
    // the rows does not matter.
    bool& open = listed[Attr(row, L"data-PostID")];
    open = open || Attr(row, L"data-CurStatus") == L"0";
  }
  // A waybill met again in the sheet always ends as listed the first time.
  std::unordered_set<std::wstring> looked;
  const std::size_t n = waybills.size();
  for (std::size_t i = 0; i < n; ++i) {
    UpdateProgress(static_cast<int>(100 * i / (n ? n : 1)));
    const std::wstring& postId = waybills[i];
    const auto seen = listed.find(postId);
    // An open bill is already listed, so no query is spent on this waybill.
    if (seen != listed.end() && seen->second) continue;
    if (!looked.insert(postId).second) continue;
    bool found = false;
    try {
      ForEachServerRow(kPostIdKey,
                       [&](const soci::row& r) {
                         found = true;
                         const bool open = db::CellInt(r, 4, -1) == 0;
                         // The waybill already has a row and this bill is not open, so a second
                         // row would add nothing. found is already set, which keeps the waybill
                         // from being reported as unknown.
                         if (!open && seen != listed.end()) return false;
                         const element row = AppendTemplateRow();
                         if (!row) return false;
                         std::vector<std::string> fields;
                         std::set<std::string> data;
                         BindRowFields(fields, kPostIdKey, r, row, data);
                         row.set_attribute(L"row_type", open ? L"3" : L"4");
                         bool& listedOpen = listed[postId];
                         listedOpen = listedOpen || open;
                         return false;
                       },
                       {postId});
    } catch (const std::exception&) {
      return false;
    }
    // found has to be tested first: the callback may have inserted into listed, and a rehash would
    // make the iterator seen unusable. When found is false nothing was inserted, so seen still
    // holds.
    if (found || seen != listed.end()) continue;
    const element row = AppendTemplateRow();
    if (!row) continue;
    SetElemText(row, "[field='PostID']", postId);
    SetElemText(row, "[field='ErrorTip']", kInvalidBill);
    row.set_attribute(L"row_type", L"4");
    // This 0 is what Valid looks for, and it keeps the row out of settling, cancelling and the
    // detail windows.
    row.set_attribute(L"data-Invalid", L"0");
    // Stored as an attribute too, because the duplicate checks in OnAddBill and in a later import
    // compare data-PostID and not the visible field.
    row.set_attribute(L"data-PostID", postId.c_str());
    listed[postId] = false;
  }
  return true;
}

void CMoneyCodlistChargeWindow::OnImport() {
  ChooseExcelAnswer answer;
  // The dialog writes its choices into answer; they are used only when it closes with 1.
  if (RunWindowModalByName("CodChooseExcelWindow", hwnd(), &answer, nullptr) != 1) return;
  const std::wstring& path = answer.path;
  const int sheetIndex = answer.sheet, column = answer.postidCol;
  if (path.empty()) return ShowMessage(false, L"无效的Excel路径!", hwnd());
  ListImport::Sheet sheet;
  if (ListImport::LoadSheet(path, sheetIndex, &sheet) != ListImport::LoadError::None)
    return ShowMessage(false, L"加载Excel失败(也许文件正在使用中)!", hwnd());
  if (sheet.RowCount() == 0) return ShowMessage(false, L"Excel内无数据!", hwnd());
  std::vector<std::wstring> waybills;
  // Row 0 is skipped as the heading, so a sheet of three rows yields at most two waybills. Blank
  // cells are left out.
  for (int r = 1; r < sheet.RowCount(); ++r) {
    std::wstring postId = Trim(BasicTools::GetExcelCellText(sheet, r, column));
    if (!postId.empty()) waybills.push_back(std::move(postId));
  }
  ShowProgress(L"正在加载Excel内数据...", hwnd());
  const bool read = AppendSheetWaybills(waybills);
  CloseProgress();
  // Done even when the import broke off, as the rows added before the error stay in the list.
  UpdateTotals();
  if (!read) ShowMessage(false, L"网络错误，请重试", hwnd());
}

// Takes the ticked and the current rows off the list only; nothing is written to the database, so
// a later search can bring the bills back.
void CMoneyCodlistChargeWindow::OnDropRows() {
  const std::vector<element> rows =
      list_ ? list_.select_all(L"tr[check='1'], tr:checked") : std::vector<element>{};
  if (rows.empty()) return;
  if (!AskYesNo(nullptr, hwnd(), L"确定暂时不结算选中的 " + std::to_wstring(rows.size()) + L" 条物流单!")) return;
  for (const element& row : rows) row.destroy();
  UpdateTotals();
}

void CMoneyCodlistChargeWindow::OnSave() {
  const element save = FindCtrl(this, "#btn_save");
  // After a settlement this same button starts a new list, so the click must not settle the
  // disabled rows again.
  if (Attr(save, L"bnew") == L"1") return OnReset();
  const std::vector<element> rows = list_ ? list_.select_all(L"tr:not(.header)") : std::vector<element>{};
  if (rows.empty()) return ShowMessage(false, L"要结算的物流单列表为空!", hwnd());
  const std::wstring amountText = Trim(GetCtrlText(this, "#edt_moneypay", L""));
  if (!amountText.empty() && !BasicTools::IsDecimalText(amountText, true))
    return ShowMessage(false, L"无效的实际结算金额!", hwnd());
  // The first row decides the company; rows of another one fail the check below, because the
  // settlement books a single receivable.
  const int company = WholeIntAttr(rows.front(), L"data-LogisticID");
  bool failed = false;
  decimal due(0);
  std::vector<int> ids;
  ShowProgress(L"请在进行数据校验...", hwnd());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const element& row = rows[i];
    const wchar_t* tip = nullptr;
    if (!Valid(row))
      tip = kInvalidBill;
    else if (WholeIntAttr(row, L"data-CurStatus", -1) != 0)
      tip = CodCharge::kNotOpen;
    else if (WholeIntAttr(row, L"data-LogisticID") != company)
      tip = L"该单货运公司与第一条记录不同,无法进行结算!";
    // Written for good rows too, which clears the message of an earlier attempt.
    SetElemText(row, "[field='ErrorTip']", tip ? tip : L"");
    if (tip) {
      // The loop goes on after a failure, so one pass marks every bad row. due and ids then lack
      // those rows, but they are not used once failed is set.
      failed = true;
      continue;
    }
    due += DecimalOr0(GetElemText(row, "[field='TradeMoney']", L"0.0000"));
    ids.push_back(WholeIntAttr(row, L"rec_id"));
    UpdateProgress(static_cast<int>(100 * (i + 1) / rows.size()));
  }
  CloseProgress();
  if (failed) return ShowMessage(true, L"数据校验未通过,失败原因查看行尾描述!", hwnd());
  // An empty amount passes the check above and becomes 0, so with bills worth 200.50 the question
  // about differing amounts appears. The same happens for a typed 200; only an equal amount goes
  // through without asking.
  const decimal amount = DecimalOr0(amountText);
  if (decimal::Compare(amount, due) != 0 && !AskYesNo(nullptr, hwnd(), L"实际结算金额和应结金额不同,是否继续?"))
    return;
  CodCharge::SettleRequest q;
  q.chargeIds = ids;
  q.logisticId = company;
  q.logisticName = GetElemText(rows.front(), "[field='LogisticName']", L"");
  q.amount = amount;
  q.summary = GetCtrlText(this, "#edt_summary", L"");
  q.operatorId = BasicTools::GetCurrentUserId();
  ShowProgress(L"请在进行状态更新...", hwnd());
  // The checks above saw the list as it was loaded; Settle reads the bills again under a lock and
  // may still refuse some of them.
  const CodCharge::SettleResult r = CodCharge::Settle(q);
  CloseProgress();
  if (!r.notOpen.empty()) {
    const std::set<int> stale(r.notOpen.begin(), r.notOpen.end());
    for (const element& row : rows)
      if (stale.count(WholeIntAttr(row, L"rec_id"))) {
        SetElemText(row, "[field='ErrorTip']", CodCharge::kNotOpen);
        row.set_attribute(L"row_type", L"4");
      }
  }
  if (r.done) {
    // The page is locked while the settled rows stay visible; OnReset lifts this.
    SetCtrlState(this, "#main_div", htmlayout::STATE_DISABLED, 0);
    if (save) {
      save.set_text(L"新建");
      save.set_attribute(L"bnew", L"1");
    }
  }
  ShowMessage(!r.done, r.message, hwnd());
}

// Returns the page to its starting state, both for the reset button and for the save button after
// a settlement. The page is enabled again and bnew goes back to 0, so the next click on save
// settles. The chosen company is left as it is.
void CMoneyCodlistChargeWindow::OnReset() {
  SetCtrlState(this, "#main_div", 0, htmlayout::STATE_DISABLED);
  if (const element save = FindCtrl(this, "#btn_save")) {
    save.set_text(L"确定");
    save.set_attribute(L"bnew", L"0");
  }
  if (list_) list_.xcall("clear_all", {});
  SetCtrlText(this, "#date_begin", GetMonthStartText());
  SetCtrlText(this, "#date_end", GetNowText().substr(0, 10));
  SetCtrlText(this, "#edt_add", L"");
  SetCtrlText(this, "#edt_totalcount", L"0");
  SetCtrlText(this, "#edt_moneytotal", L"0.0000");
  SetCtrlText(this, "#edt_moneypay", L"");
  SetCtrlText(this, "#edt_summary", L"");
}

// An empty row, as when nothing is selected, fails without a message; an unknown waybill fails
// with the reason written into its row.
bool CMoneyCodlistChargeWindow::CheckValid(const element& row) {
  if (!row) return false;
  if (Valid(row)) return true;
  SetElemText(row, "[field='ErrorTip']", kInvalidBill);
  return false;
}

void CMoneyCodlistChargeWindow::OnShowDetail() {
  const element row = list_ ? list_.find_first(L"tr:checked") : element();
  if (!CheckValid(row)) return;
  MoneyUtils::OpenPostageDetailWindow(L"货到付款详细信息", "money_codlist_detail", hwnd(),
                                      json::value(Attr(row, L"rec_id")));
}

bool CMoneyCodlistChargeWindow::OnRowDoubleClick(const element&, void* prm) {
  element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  // The event can come from an element inside the row, so the search climbs to the enclosing tr,
  // whose attributes hold the bill id.
  if (row && !row.test(L"tr")) row = row.find_nearest_parent(L"tr");
  if (!CheckValid(row)) return false;
  MoneyUtils::OpenPostageDetailWindow(L"货到付款详细信息", "money_codlist_detail", hwnd(),
                                      json::value(Attr(row, L"rec_id")));
  return true;
}

void CMoneyCodlistChargeWindow::OnLinkedOperation() {
  const element row = list_ ? list_.find_first(L"tr:checked") : element();
  if (!CheckValid(row)) return;
  const MoneyUtils::MoneyResult r = MoneyUtils::OpenSourceBill(hwnd(), WholeIntAttr(row, L"data-OperationType"),
                                                               WholeIntAttr(row, L"data-OperationID"));
  if (MoneyUtils::ResultCode(r) != 0) ShowMessage(false, MoneyUtils::ResultMsg(r), hwnd());
}

// Cancels the selected bills one at a time, each on its own, so a refusal stops neither the others
// nor undoes those already cancelled. Cancelled rows leave the list, while refused ones stay with
// their reason. Every attempt on a valid row is logged, failed ones included.
void CMoneyCodlistChargeWindow::OnCancelBills() {
  const std::vector<element> rows =
      list_ ? list_.select_all(L"tr[check='1'], tr:checked") : std::vector<element>{};
  if (rows.empty()) return ShowMessage(false, L"请选择要取消的货到付款单!", hwnd());
  ShowProgress(L"请在进行取消操作...", hwnd());
  std::vector<int> listedIds;
  std::size_t failed = 0;
  const int operatorId = BasicTools::GetCurrentUserId();
  bool networkError = false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const element& row = rows[i];
    if (!Valid(row)) {
      SetElemText(row, "[field='ErrorTip']", kInvalidBill);
      ++failed;
    } else {
      const int id = WholeIntAttr(row, L"rec_id");
      const MoneyUtils::MoneyResult r = MoneyUtils::CancelCodCharge(id, L"");
      std::wstring log = L"取消货到付款结算,单号:" + std::to_wstring(id);
      // The code must be present as an integer as well as 0, so an answer without one counts as a
      // failure.
      const bool ok = r.get_item("code").is_int() && MoneyUtils::ResultCode(r) == 0;
      if (!ok) {
        // Only refused bills are listed by number. If an unknown waybill and bill 42 fail among
        // five rows, failed is 2 but the message names just 42.
        listedIds.push_back(id);
        SetElemText(row, "[field='ErrorTip']", MoneyUtils::ResultMsg(r));
        ++failed;
        log += L",取消失败!";
      } else {
        row.destroy();
      }
      try {
        MoneyUtils::WriteMoneyLog(operatorId, MoneyUtils::kBillCod, id, 2, log, ok ? 0 : 1);
      } catch (const std::exception&) {
        // Only the log line failed here; the cancellation's own outcome stands and the loop
        // continues.
        networkError = true;
      }
    }
    UpdateProgress(static_cast<int>(100 * (i + 1) / rows.size()));
  }
  CloseProgress();
  // With every row failed none has left the list, so the totals still hold.
  if (failed < rows.size()) UpdateTotals();
  if (networkError) ShowMessage(true, L"网络错误，请重试", hwnd());
  if (failed == 0)
    ShowMessage(false, L"取消成功!", hwnd());
  else if (failed == rows.size())
    ShowMessage(true, L"取消货到付款结算未通过,失败原因请查看行尾描述!", hwnd());
  else
    ShowMessage(true,
                L"取消货到付款结算部分通过,失败原因请查看行尾描述,未通过单号为:\n" +
                    MoneyUtils::JoinIdsForMessage(listedIds, L"[", 5, L"]"),
                hwnd());
}

void CMoneyCodlistChargeWindow::OnExport() {
  if (list_) ListExport::ExportListData(list_, hwnd(), {}, {});
}

QV_REGISTER_WINDOW(CMoneyCodlistChargeWindow);
