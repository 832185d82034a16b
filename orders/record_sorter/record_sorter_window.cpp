/*
 * Builds a batch of scanned orders in a table and hands their ids, with a picker, to a stored
 * procedure. The table rows are the batch itself: OnAddOrders appends them with their order id in
 * rec_id, and counting, printing and saving read the rows back. An employee scan sets pickerId_,
 * which stays for later scans until OnReset. A successful save locks the page for viewing;
 * OnNewBatch unlocks it and then resets everything. Database work goes through the guarded
 * helpers, whose outcome decides between a message, a retry and silence.
 */
#include "orders/record_sorter/record_sorter_window.h"

#include <soci/soci.h>

#include <exception>
#include <set>
#include <string>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/common/list_io.h"
#include "app/core/thread_timers.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "orders/common/scan_desk.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "platform/win/clock.h"
#include "services/basic_tools/goods_count.h"
#include "services/basic_tools/sys_config.h"
#include "services/bill_printer/bill_printer.h"
#include "services/collect_bill/sorting_batch.h"

using htmlayout::dom::element;

namespace {

const char kSorterCaption[] = "雀洛管理系统";
const char kSorterOrdersKey[] = "sorter_trade_info";
const char kSorterPickerByNo[] = "SELECT Uid,Username FROM g_sys_userlist WHERE UserNO = :UserNO AND bPicker=1";
// The procedure answers through the MySQL user variables @Code and @ErrorMsg, which live in the
// connection. The three values are bound in the order picker id, picker name, order ids.
const char kRecordSorter[] = "call SP_RECORD_SORTER(@Code, @ErrorMsg,:PickerID, :PickerName, :TradeIDs)";

bool SorterAsk(win::HWND owner, const wchar_t* text) {
  return AskYesNo(qv::Utf8ToWide(kSorterCaption).c_str(), owner, text);
}

const wchar_t* const kSorterBatchRows = L":root > tr:not(.header)";

}  // namespace

const WindowClassRegistration& CRecordSorterWindow::Registration() {
  static const WindowClassRegistration r{"RecordSorterWindow",
                                         "CRecordSorterWindow",
                                         L"trade/trade_recordsorter/trade_record_sorter.html",
                                         L"二次分拣单",
                                         800,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CRecordSorterWindow::~CRecordSorterWindow() { list_ = element(); }

void CRecordSorterWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#tab_sorter_trade");
  FocusLater("#edit_sorter");
  try {
    // Just the value 1 matters: it makes OnAddOrders bind "11" instead of "5" as its first value.
    // A failed read counts as 0, so the window still opens.
    completedToo_ = BasicTools::GetSysConfigInt("trade_Complete_Record_Sorter");
  } catch (const std::exception&) {
    completedToo_ = 0;
  }
}

void CRecordSorterWindow::FocusLater(const char* selector) { scan_desk::FocusLater(this, selector); }

bool CRecordSorterWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CRecordSorterWindow;
  // Built once, at the first event. The empty entry ends the map, and events that match none of
  // the entries go on to the base class.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_get_name", BUTTON_CLICK, &W::OnGetPicker),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_input_trade", BUTTON_CLICK, &W::OnAddOrders),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del_cell", BUTTON_CLICK, &W::OnDeleteChecked),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tab_sorter_trade", TABLE_ROW_DBL_CLICK, &W::OnRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_clear", BUTTON_CLICK, &W::OnClear),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_print", BUTTON_CLICK, &W::OnPrint),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_printer_setting", BUTTON_CLICK, &W::OnPrinterSetting),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_sorter", BUTTON_CLICK, &W::OnNewBatch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_reset", BUTTON_CLICK, &W::OnReset),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#open_sorter", BUTTON_STATE_CHANGED, &W::OnSorterSwitch),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CRecordSorterWindow::EmptyAndFocus(const char* selector) {
  SetCtrlText(this, selector, L"");
  if (const element e = FindCtrl(this, selector)) e.set_focus();
}

// Turns a scanned employee number into pickerId_ and the shown name, then moves the focus on to
// the order field.
void CRecordSorterWindow::OnGetPicker() {
  const std::wstring no = Trim(GetCtrlText(this, "#edit_sorter"));
  if (no.empty()) {
    ShowMessage(false, L"工号不能为空！", hwnd());
    return EmptyAndFocus("#edit_sorter");
  }
  const scan_desk::Employee emp = scan_desk::FindEmployee(kSorterPickerByNo, no);
  // On a failed read the number stays in the field, so the look-up can be repeated without a new
  // scan. The message is left out when the reconnect itself failed.
  if (emp.read.outcome != db::GuardedOutcome::kDone) {
    if (!emp.read.reconnectFailed) ShowMessage(false, L"网络错误，请重试", hwnd());
    return;
  }
  if (emp.name.empty()) {
    // the picker of an earlier look-up stays
    ShowMessage(false, L"该工号员工在系统中不存在或不为拣货员！", hwnd());
    return EmptyAndFocus("#edit_sorter");
  }
  pickerId_ = emp.uid;
  SetCtrlText(this, "#edit_name", emp.name);
  EmptyAndFocus("#edit_post");
}

// Looks up one scanned number, which may bring several orders, and appends those that pass the
// tests below. In the row callback, true goes on to the next row and false ends the reading.
void CRecordSorterWindow::OnAddOrders() {
  const std::wstring number = Trim(GetCtrlText(this, "#edit_post"));
  if (number.empty()) {
    ShowMessage(false, L"单号不能为空！", hwnd());
    return EmptyAndFocus("#edit_post");
  }
  if (!list_) return;
  // Both switches are read once before the query, so the orders of one scan are judged by the same
  // settings.
  const bool registerPicker = GetCtrlBool(this, "#open_sorter");
  const bool cover = GetCtrlBool(this, "#open_cover");
  const element templ = FindCtrl(this, ".template > tr");
  const std::string no = qv::WideToUtf8(number);
  std::vector<std::string> fields;
  std::set<std::string> dataColumns;
  bool any = false;
  // a second run after a reconnect skips the rows the first one listed
  const db::GuardedResult g = db::GuardedRead(kSorterOrdersKey, [&] {
    ForEachServerRow(
        kSorterOrdersKey,
        [&](const soci::row& r) {
          // Set before the tests: a number that found an order which is then refused, or is
          // already listed, must not also bring the "invalid number" message at the end.
          any = true;
          const long long tradeId = db::CellInt(r, 0);
          if (db::CellInt(r, 8) != 0) {
            ShowMessage(false, L"该订单已冻结", hwnd());
            return true;
          }
          if (db::CellInt(r, 7) > 0 && !SorterAsk(hwnd(), L"该订单已退款或用户已申请退款，确认继续？")) {
            EmptyAndFocus("#edit_post");
            return true;
          }
          const std::wstring id = std::to_wstring(tradeId);
          // The row's rec_id is the duplicate test: scanning an order twice, or scanning another
          // number of the same order, adds nothing and shows no message.
          if (list_.find_first(L":root > tr[rec_id=\"" + id + L"\"]")) return true;
          // With column 6 at 1 and the picker switch off, the order is added without a question.
          // With the switch on, it is refused if overwriting is off, and otherwise added after the
          // user agrees.
          if (db::CellInt(r, 6) >= 1 && registerPicker) {
            if (!cover) {
              ShowMessage(false, L"该订单已存在拣货员", hwnd());
              return true;
            }
            if (!SorterAsk(hwnd(), L"该订单已存在拣货员，确认需要修改？")) {
              EmptyAndFocus("#edit_post");
              return true;
            }
          }
          if (!templ) return false;
          element line = templ.clone();
          list_.append(line);
          BindRowFields(fields, kSorterOrdersKey, r, line, dataColumns);
          // Later steps know the order by this attribute alone: the duplicate test above and
          // BatchIds both read it.
          line.set_attribute(L"rec_id", id);
          // The statement takes the scanned number three times, after the value chosen by
          // completedToo_.
          return true;
        },
        {db::SqlValue(completedToo_ == 1 ? "11" : "5"), db::SqlValue(no), db::SqlValue(no), db::SqlValue(no)});
  });
  if (g.outcome != db::GuardedOutcome::kDone) {
    if (!g.reconnectFailed) ShowMessage(false, L"网络异常", hwnd());
    return;
  }
  if (!any) ShowMessage(false, L"单号无效或者订单已经登记拣货员或者订单状态不正确！", hwnd());
  EmptyAndFocus("#edit_post");
  Recount();
}

// Counts and sums from the rows, so it has to run after rows are added or removed. Rows with
// quantities "2", "1.5" and an empty text give 3 orders and 3.5 goods.
void CRecordSorterWindow::Recount() {
  if (!list_) return;
  const auto rows = list_.select_all(kSorterBatchRows);
  SetCtrlText(this, "#trade_count", std::to_wstring(rows.size()));
  decimal sum(0);
  for (const element& row : rows) {
    // Caught per row: a quantity that can't be read is reported and left out of the sum, while the
    // other rows still count.
    try {
      const std::wstring text = row.get_attribute(L"data-SellSkuCount", L"0");
      sum += decimal(text.empty() ? std::wstring(L"0") : text);
    } catch (const std::exception& e) {
      ShowMessage(false, qv::Utf8ToWide(e.what()), hwnd());
    }
  }
  BasicTools::SetGoodsCountValue("#goods_count", sum, this);
}

void CRecordSorterWindow::ClearRows() {
  if (!list_) return;
  // select_all has collected the rows before the first one is destroyed, so removing them doesn't
  // disturb the loop. The header row stays.
  for (const element& row : list_.select_all(kSorterBatchRows)) row.destroy();
}

// Gives the order ids from top to bottom of the table; an empty result means there is nothing to
// print or save.
std::vector<int> CRecordSorterWindow::BatchIds() const {
  std::vector<int> ids;
  if (!list_) return ids;
  for (const element& row : list_.select_all(kSorterBatchRows)) ids.push_back(row.get_attribute_int(L"rec_id", 0));
  return ids;
}

void CRecordSorterWindow::OnDeleteChecked() {
  if (!list_) return;
  const auto rows = list_.select_all(L"tr:checked,tr[check=1]");
  if (rows.empty()) return ShowMessage(false, L"请选择要删除的订单", hwnd());
  if (!SorterAsk(hwnd(), L"确定从列表中删除?")) return;
  for (const element& row : rows) row.destroy();
  SetCtrlText(this, "#trade_count", std::to_wstring(list_.select_all(kSorterBatchRows).size()));
  Recount();
}

// The clicked element comes from the event parameters. Anything other than a data row is ignored,
// and so is a double click after a save, when editMode_ is false.
bool CRecordSorterWindow::OnRowDoubleClick(const element&, void* params) {
  element row = params ? static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params)->he : element();
  if (!editMode_ || !row || row.tag() != L"tr" || row.test(L".header")) return true;
  if (!SorterAsk(hwnd(), L"确认删除拣货员的该条记录?")) return true;
  row.destroy();
  Recount();
  return true;
}

// Empties the batch but keeps the picker, unlike OnReset, so the same person can go on with other
// orders.
void CRecordSorterWindow::OnClear() {
  if (!SorterAsk(hwnd(), L"是否清空列表?")) return;
  ClearRows();
  EmptyAndFocus("#edit_post");
  SetCtrlText(this, "#trade_count", L"0");
  SetCtrlText(this, "#goods_count", L"0");
}

void CRecordSorterWindow::OnExport() {
  if (list_) ExportFixedRowsByExcelApp(list_, hwnd(), L"", nullptr);
}

// Prints the rows as they stand in the table, whether or not they have been saved.
void CRecordSorterWindow::OnPrint() {
  std::vector<int> ids = BatchIds();
  if (ids.empty()) return ShowMessage(false, L"请选择订单！", hwnd());
  PrintSortingBill(GetCtrlText(this, "#edit_name"), list_, hwnd(), ids);
}

void CRecordSorterWindow::OnPrinterSetting() {
  // The dialog gets the address of this local, which works because the modal run ends before the
  // function returns.
  int kind = kSingleCollectBillPrinter;
  RunWindowModalByName("select_printer", hwnd(), &kind, nullptr);
}

// Runs the procedure and reads its answer, with at most two attempts. A refusal by the procedure
// and a database error are told apart by the sign of the result.
int CRecordSorterWindow::CallRecordSorter(const std::wstring& pickerName, const std::string& ids) {
  for (int attempt = 0;; ++attempt) {
    long long code = -1;
    std::string message;
    const db::GuardedResult g = db::GuardedChange(kRecordSorter, [&] {
      // The call and both selects must use this one session: on another connection @Code and
      // @ErrorMsg would not hold this call's answer.
      soci::session& s = *CreateDbConnection();
      ExecuteWithValues(s, kRecordSorter,
                        {db::SqlValue(pickerId_), db::SqlValue(qv::WideToUtf8(pickerName)), db::SqlValue(ids)});
      // Back to -1 before reading, so a missing answer row, or a value left from an earlier run,
      // can't pass for the 0 that means saved.
      code = -1;
      ForEachRow(" select @Code", s, [&](const soci::row& r) {
        code = db::CellInt(r, 0, -1);
        return false;
      });
      if (code == 0) return;
      ForEachRow(" select @ErrorMsg", s, [&](const soci::row& r) {
        message = db::CellText(r, 0);
        return false;
      });
    });
    switch (g.outcome) {
      case db::GuardedOutcome::kDone:
        if (code == 0) return 0;
        ShowMessage(false, L"保存失败：" + qv::Utf8ToWide(message), hwnd());
        return 1;
      // The change may have been stored before the connection broke, so it isn't repeated here;
      // the user is told to look at the orders first.
      case db::GuardedOutcome::kUnknown:
      case db::GuardedOutcome::kUnknownDown:
        ShowMessage(false, L"网络中断，保存结果未知，请查看订单的拣货员后再保存", hwnd());
        return -1;
      case db::GuardedOutcome::kFailed: break;
    }
    // MySQL rolls back the transaction it picks as deadlock victim, so the same call can be made
    // again after a pause. This happens once: attempt 0 goes round, and a deadlock in attempt 1
    // ends with the message and -1.
    if (attempt == 0 && g.message.find("Deadlock found") != std::string::npos) {
      win::SleepOnClock(scan_desk::DeadlockPauseMs());
      continue;
    }
    if (!g.reconnectFailed) ShowMessage(false, L"保存失败，请稍后重试", hwnd());
    return -1;
  }
}

// A picker is demanded just while the picker switch is on; with it off, pickerId_ may still be 0
// and is passed so.
void CRecordSorterWindow::OnSave() {
  if (pickerId_ <= 0 && GetCtrlBool(this, "#open_sorter")) {
    ShowMessage(false, L"未扫描拣货员编号!", hwnd());
    return EmptyAndFocus("#edit_sorter");
  }
  const std::vector<int> ids = BatchIds();
  if (ids.empty()) {
    ShowMessage(false, L"请添加订单！", hwnd());
    return EmptyAndFocus("#edit_post");
  }
  // Any result but 0 leaves the page editable with its rows, so the user can correct the batch or
  // save again.
  if (CallRecordSorter(GetCtrlText(this, "#edit_name"), JoinIntsA(",", ids)) != 0) return;
  SetCtrlAttr(this, "body", L"show_mode", L"view");
  // Stops row removal by double click, which tests this flag and not the readonly attribute.
  editMode_ = false;
  for (const char* sel : {"#edit_sorter", "#edit_post", "#tab_sorter_trade"})
    if (const element e = FindCtrl(this, sel)) e.set_attribute(L"readonly", L"");
}

// Undoes the marks OnSave put on the page: a null value removes readonly. That comes before
// OnReset, which sets the focus into one of these fields.
void CRecordSorterWindow::OnNewBatch() {
  SetCtrlAttr(this, "body", L"show_mode", L"mode");
  for (const char* sel : {"#edit_sorter", "#edit_post", "#tab_sorter_trade"})
    if (const element e = FindCtrl(this, sel)) e.set_attribute(L"readonly", nullptr);
  OnReset();
}

void CRecordSorterWindow::OnReset() {
  for (const char* sel : {"#edit_sorter", "#edit_post", "#edit_name"}) SetCtrlText(this, sel, L"");
  SetCtrlText(this, "#trade_count", L"0");
  SetCtrlText(this, "#goods_count", L"0");
  // Cleared together with the shown name, so a save can't pair an empty name with the former
  // picker's id.
  pickerId_ = 0;
  editMode_ = true;
  ClearRows();
  if (const element e = FindCtrl(this, GetCtrlBool(this, "#open_sorter") ? "#edit_sorter" : "#edit_post"))
    e.set_focus();
}

// Moves the focus to the field to scan next; rows and picker stay. The switch itself is read anew
// when orders are added or saved.
void CRecordSorterWindow::OnSorterSwitch() {
  if (!GetCtrlBool(this, "#open_sorter")) {
    ShowMessage(false, L"未开启登记拣货员", hwnd());
    if (const element e = FindCtrl(this, "#edit_post")) e.set_focus();
  } else if (const element e = FindCtrl(this, "#edit_sorter")) {
    e.set_focus();
  }
}

QV_REGISTER_WINDOW(CRecordSorterWindow);
