/*
 * Gathers order goods lines by barcode, merchant code or collect number into a list and prints
 * labels for them, SellCount copies per line. OnScan builds one filter, counts its matches, and
 * only then lets the list bind the same filter. OnPrint walks the rows of that list and marks the
 * printed lines on the server batch by batch. Both work on goodsList_, which OnCreate resolves
 * first. The saved printer and flags come from the local config database, and of these only the
 * printer is written back here.
 */
#include "orders/trade_goods_print/trade_goods_print_window.h"

#include <soci/soci.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <utility>

#include "app/common/dialogs.h"
#include "app/common/list_io.h"
#include "app/elements/element_helpers.h"
#include "app/print/printers.h"
#include "db/localconfig/local_config.h"
#include "db/sql/guarded_run.h"
#include "db/sql/list_sql.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/bill_printer/bill_printer.h"
#include "services/goods_utils/goods_queries.h"
#include "services/label_engine/label_engine.h"
#include "widgets/checklists/check_lists.h"

using htmlayout::dom::element;

namespace {

// Names the statement for attaching, counting and binding the list, so the count and the rows come
// from one definition.
const char kLabelLinesKey[] = "trade_goods_print_query";
const char kLabelPrinterKey[] = "goods_BarcodePrinter";
const char kLabelFlagKey[] = "tgp_trade_flag";
constexpr wchar_t kLabelDeskCaption[] = L"雀洛管理系统";
constexpr wchar_t kLabelDeskNetworkError[] = L"网络错误，请重试";

std::string ReadLabelDeskSetting(const std::string& key) {
  std::string k = key, v;
  // Starting as null makes a key without a stored value read as empty text. A database error is
  // thrown on to the caller, which reports it.
  soci::indicator ind = soci::i_null;
  LocalConfigSession() << "select value from config where key=?", soci::use(k), soci::into(v, ind);
  return ind == soci::i_ok ? v : std::string();
}

// Pieces are trimmed and empty ones dropped: " A1, ,B2," gives A1 and B2, and blank text gives an
// empty vector.
std::vector<std::wstring> SplitCollectNumbers(const std::wstring& text) {
  std::vector<std::wstring> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(L',', start);
    std::wstring piece = Trim(text.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start));
    if (!piece.empty()) out.push_back(std::move(piece));
    // The test comes after the push, so the last piece, which no comma ends, is kept.
    if (comma == std::wstring::npos) break;
    start = comma + 1;
  }
  return out;
}

// The selector looks only at the row's own cells. A missing cell or text without a leading number
// gives 0, and parsing stops at the first character that is no digit, so "3.7" gives 3.
int LabelCellInteger(const element& row, const wchar_t* field) {
  const element cell = row.find_first((std::wstring(L":root > [field='") + field + L"']").c_str());
  return cell ? static_cast<int>(std::wcstol(Trim(cell.text()).c_str(), nullptr, 10)) : 0;
}

}  // namespace

const WindowClassRegistration& CTradeGoodsPrintWindow::Registration() {
  static const WindowClassRegistration r{"TradeGoodsPrintWindow", "CTradeGoodsPrintWindow",
                                         L"trade/trade_print/trade_goods_print.html", L"订单货品打印", 800, 600,
                                         0x12000000, 0x52000000, 0};
  return r;
}

CTradeGoodsPrintWindow::~CTradeGoodsPrintWindow() { goodsList_ = element(); }

void CTradeGoodsPrintWindow::OnCreate(void*) {
  goodsList_ = FindCtrl(this, "#goods_list");
  if (goodsList_) goodsList_.xcall("attach", {json::value(kLabelLinesKey)});
  LoadPrinters();
  std::unique_ptr<LabelEngine> engine;
  // Without a label engine neither the saved flags nor the label formats are filled in; the
  // printers are already listed by then. The engine is released when this method ends, as OnPrint
  // works with its own LabelPrintRun.
  if (!AttachLabelEngine(&engine)) return;
  RestoreFlags();
  FillLabelFormatList(*engine, this);
}

void CTradeGoodsPrintWindow::LoadPrinters() {
  std::wstring saved;
  try {
    saved = qv::Utf8ToWide(ReadLabelDeskSetting(kLabelPrinterKey));
  } catch (const std::exception&) {
    // A failed read is reported but does not end the method: saved stays empty and the printers
    // are still listed.
    ShowMessage(false, kLabelDeskNetworkError, hwnd());
  }
  std::vector<std::wstring> printers;
  EnumPrinterNames(&printers);
  // Without a saved one the first printer is chosen: a drop-down shows its first
  // option, and a printer that shows must be the one that prints.
  AppendPrinterOptions(printers, FindCtrl(this, "#printer_list"), saved);
  if (!saved.empty()) SetCtrlText(this, "#printer_list", saved);
}

void CTradeGoodsPrintWindow::RestoreFlags() {
  std::wstring stored;
  try {
    stored = qv::Utf8ToWide(ReadLabelDeskSetting(kLabelFlagKey));
  } catch (const std::exception&) {
    ShowMessage(false, kLabelDeskNetworkError, hwnd());
    return;
  }
  const element flags = FindCtrl(this, "#sel_trade_flag");
  if (stored.empty() || !flags) return;
  // Setting the checks and rebuilding the caption are two steps; the caption must follow, as it is
  // made from the checks.
  htmlayout::dd_checks_behavior::SetValue(flags, json::value(stored));
  htmlayout::dd_checks_behavior::RebuildCaption(flags);
}

void CTradeGoodsPrintWindow::ErrorTip(const std::wstring& text) {
  if (element tip = FindCtrl(this, "#sp_tip")) {
    tip.set_text(text);
    tip.set_attribute(L"class", L"error");
  }
  const json::value alert = GetCtrlValue(this, "#chk_berror_alert");
  // The message box comes on top of the tip line unless the check box holds a false value. A
  // missing or unset check box counts as on.
  if (alert.is_undefined() || alert.is_null() || ValueToBool(alert, true)) ShowMessage(false, text, hwnd());
}

// Reads the list afresh on each call, so deleted rows no longer appear. A list that was not found
// gives no rows, which spares callers a check of their own.
std::vector<element> CTradeGoodsPrintWindow::DataRows() const {
  return goodsList_ ? goodsList_.select_all(L":root > tr:not(.header)") : std::vector<element>();
}

void CTradeGoodsPrintWindow::UpdateTotal() {
  SetCtrlInt(this, "#total_count", static_cast<int>(DataRows().size()));
}

void CTradeGoodsPrintWindow::OnScan() {
  const int scanType = GetCtrlInt(this, "#sel_scan_type", 0);
  const std::wstring scan = Trim(GetCtrlText(this, "#edt_scan_no"));
  const std::wstring collect = Trim(GetCtrlText(this, "#edt_trade_collectno"));
  const element flagBox = FindCtrl(this, "#sel_trade_flag");
  const json::value flags = flagBox ? htmlayout::dd_checks_behavior::GetValue(flagBox) : json::value();

  // One of the two numbers is required, so flags or the collect number check box alone never start
  // a query.
  if (scan.empty() && collect.empty()) {
    ErrorTip(L"条码和分拣单号不能同时为空!");
    return;
  }
  db::SqlFilter filter;
  std::wstring tip;
  // Scan type 1 resolves the barcode to a SpecID before the query; with another type the text is
  // compared with the merchant code in the query itself, so an unknown code simply finds no lines.
  if (!scan.empty() && scanType == 1) {
    const json::value hit = GoodsUtils::ResolveBarcode(hwnd(), scan, false);
    if (!hit.is_map()) {
      ErrorTip(L"该输入码不存在:" + scan);
      return;
    }
    if (ValueToInt(hit.get_item("bFit"), 0) >= 1) {
      ErrorTip(L"不支持扫描组合装条码!");
      return;
    }
    filter.AddEquals("tg.SpecID", "specid", db::SqlValue(ValueToInt(hit.get_item("SpecID"), 0)));
    tip = L"条码:" + scan;
  } else if (!scan.empty()) {
    filter.AddEquals("gs.SpecBarCode", "specbarcode", db::SqlValue(scan));
    tip = L"商家编码:" + scan;
  }
  const std::vector<std::wstring> numbers = SplitCollectNumbers(collect);
  if (!numbers.empty()) {
    // Each number gets its own named mark: two numbers give "in (:collectno0,:collectno1)" with
    // two bound values, so typed text never becomes part of the SQL.
    std::string code = " and tt.PrintCollectNO in (";
    db::SqlValue::Members values;
    std::wstring shown;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      const std::string name = "collectno" + std::to_string(i);
      code += (i ? ",:" : ":") + name;
      values.emplace_back(name, db::SqlValue(numbers[i]));
      shown += (i ? L"," : L"") + numbers[i];
    }
    filter.Add(code + ")", values);
    tip += L" 分拣单号:" + shown;
  } else if (GetCtrlBool(this, "#chk_must_collectno")) {
    // The check box matters only when no collect number was typed, as typed numbers narrow the
    // lines further.
    filter.Add(" and tt.PrintCollectNO<>:nocollectno", {{"nocollectno", db::SqlValue("")}});
    tip += L" 有分拣单号";
  }
  if (flags.is_array() && flags.length() >= 1) {
    std::vector<int> ids;
    for (int i = 0; i < flags.length(); ++i) ids.push_back(ValueToInt(flags.get_item(i), 0));
    filter.AddIdList("tt.TradeFlagID", ids);
    tip += L" 标记:" + GetCtrlText(this, "#sel_trade_flag caption");
  }

  // Count first: a list of many thousand lines would take the desk for minutes.
  const db::ListStatement ls = db::BuildStatementText(kLabelLinesKey, {db::SqlValue(filter.ToValue())});
  long long count = 0;
  const db::GuardedResult read = db::GuardedRead(kLabelLinesKey, [&] {
    // Set again inside the body, so that a repeated run starts from zero.
    count = 0;
    // A statement that could not be built is not run; the test after the call picks up its error.
    if (!ls.error.empty()) return;
    // Declared before the statement and so destroyed after it: the bound values must outlive the
    // statement that refers to them.
    CAnyTypeHolderList holders;
    soci::statement st(*CreateDbConnection());
    db::BindListValues(st, holders, ls);
    // A soci statement put together by hand needs this order: exchanges, alloc, prepare,
    // define_and_bind. execute(true) then also fetches the row, which fills count.
    st.exchange(soci::into(count));
    st.alloc();
    st.prepare(ls.count_sql);
    st.define_and_bind();
    st.execute(true);
  });
  if (!ls.error.empty() || read.outcome != db::GuardedOutcome::kDone) {
    if (!read.reconnectFailed) ErrorTip(kLabelDeskNetworkError);
    return;
  }
  // Exactly kMaxLines still passes. Above it the method leaves before the bind, so the rows on
  // show and the scan field stay as they were.
  if (count > kMaxLines) {
    ShowMessage(false, L"符合条件的记录数目过多，请调整筛选条件后重试！", nullptr);
    return;
  }
  json::value result;
  if (goodsList_) goodsList_.xcall("bind", {json::value(kLabelLinesKey), filter.ToValue()}, &result);
  // Only a map with a code other than 0 counts as a failed bind; any other answer goes on.
  if (result.is_map() && ValueToInt(result.get_item("code"), 0) != 0) {
    ErrorTip(kLabelDeskNetworkError);
    return;
  }
  UpdateTotal();
  if (element tipLine = FindCtrl(this, "#sp_tip")) {
    tipLine.remove_attribute(L"class");
    tipLine.set_text(tip);
  }
  // The scan field is emptied only after a bind that went through, so after an error the text is
  // still there to correct. The collect number stays for the next scan.
  SetCtrlText(this, "#edt_scan_no", L"");
  if (element print = FindCtrl(this, "#btn_print")) print.set_state(htmlayout::STATE_FOCUS);
}

void CTradeGoodsPrintWindow::OnDeleteChecked() {
  if (!AskYesNo(kLabelDeskCaption, hwnd(), L"确定删除选中信息？")) return;
  if (!goodsList_) return;
  // A row counts as chosen by its checked state or by a check attribute. The rows are gathered
  // before the loop starts, so destroying them does not disturb it, and only the list changes, not
  // the server.
  for (const element& row : goodsList_.select_all(L":root > tr:checked:not(.header),:root > tr[check]:not(.header)"))
    row.destroy();
  UpdateTotal();
}

void CTradeGoodsPrintWindow::OnClear() {
  if (!AskYesNo(kLabelDeskCaption, hwnd(), L"确定清空列表信息？")) return;
  for (const element& row : DataRows()) row.destroy();
  UpdateTotal();
}

bool CTradeGoodsPrintWindow::OnRefreshTemplates() { return RefreshLabelFormatList(this); }

bool CTradeGoodsPrintWindow::MarkPrinted(const std::vector<int>& recIds) {
  // Having nothing to mark is a success; it also keeps an empty "in ()", which is not valid SQL,
  // from being sent.
  if (recIds.empty()) return true;
  std::string sql = "update g_trade_goodslist set CheckMsg = :CheckMsg where RecID in (";
  db::SqlValues values{db::SqlValue("已打印")};
  // The values follow the order of the marks: for RecIDs 7 and 9 the text ends in (:r0,:r1) and
  // the values are the message, 7 and 9.
  for (std::size_t i = 0; i < recIds.size(); ++i) {
    sql += (i ? ",:r" : ":r") + std::to_string(i);
    values.emplace_back(recIds[i]);
  }
  sql += ")";
  const db::GuardedResult change =
      db::GuardedChange(kLabelLinesKey, [&] { ExecuteWithValues(*CreateDbConnection(), sql, values); });
  if (change.outcome == db::GuardedOutcome::kDone) return true;
  if (!change.reconnectFailed) ErrorTip(kLabelDeskNetworkError);
  return false;
}

void CTradeGoodsPrintWindow::OnPrint() {
  const std::wstring printer = GetCtrlText(this, "#printer_list");
  if (printer.empty()) {
    ShowMessage(false, L"打印机未设置", hwnd());
    return;
  }
  const int format = ChosenLabelFormat(this);
  if (format == 0) return;
  const std::vector<element> rows = DataRows();
  if (rows.empty()) {
    ShowMessage(false, L"请选择货品", hwnd());
    return;
  }
  LabelPrintRun run(hwnd());
  if (!run.Begin(format, printer)) {
    run.ShowError();
    return;
  }
  // Asked last, when printer, format, rows and label run are all settled, so a yes leads straight
  // to printing.
  if (!AskYesNo(kLabelDeskCaption, hwnd(), L"确定打印条码？")) return;

  // Cells are paired with header texts by position, so a label value goes by its column's caption.
  // Without a header row no values are passed.
  std::vector<std::wstring> names;
  if (const element header = goodsList_.find_first(L":root > tr.header"))
    for (unsigned j = 0; j < header.children_count(); ++j) names.push_back(header.child(j).text());

  std::vector<int> pending;
  // Counts from 1, so i is both the row number in the failure text and the number of rows done in
  // the batch test.
  for (std::size_t i = 1; i <= rows.size(); ++i) {
    const element& row = rows[i - 1];
    const int copies = LabelCellInteger(row, L"SellCount");
    if (copies > 0) {
      std::vector<std::pair<std::wstring, std::wstring>> values;
      for (unsigned j = 0; j < row.children_count() && j < names.size(); ++j)
        values.emplace_back(names[j], row.child(j).text());
      if (!run.PrintSet(values, copies)) {
        // What was printed before the failure is on paper: mark it, so the next run
        // does not print it again.
        MarkPrinted(pending);
        ShowMessage(false, LabelRowFailureText(static_cast<int>(i), run.error()), hwnd());
        return;
      }
      // Added only after the whole set was printed, so a failing row is never marked.
      pending.push_back(LabelCellInteger(row, L"RecID"));
    }
    // With a batch of 10, 25 rows are marked after rows 10, 20 and 25. Rows without copies count
    // towards the batch but are not marked. A failed mark ends the run, so no further labels are
    // printed that the server does not know of.
    if (i % kMarkBatch == 0 || i == rows.size()) {
      if (!MarkPrinted(pending)) return;
      pending.clear();
    }
  }
  // The printer is remembered only after a run that reached its end. The key inside the SQL must
  // stay equal to kLabelPrinterKey, under which LoadPrinters reads it. The labels are already
  // printed, so a failed save is only shown and the focus still moves on.
  try {
    std::string value = qv::WideToUtf8(printer);
    LocalConfigSession() << "insert or replace into config(key, value) values('goods_BarcodePrinter', ?)",
        soci::use(value);
  } catch (const std::exception& e) {
    ShowMessage(false, LocalWriteFailureText(e), hwnd());
  }
  if (element scan = FindCtrl(this, "#edt_scan_no")) scan.set_state(htmlayout::STATE_FOCUS);
}

void CTradeGoodsPrintWindow::OnExport() { ExportFixedRowsByExcelApp(goodsList_, hwnd(), L"", {}); }

bool CTradeGoodsPrintWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  using W = CTradeGoodsPrintWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del_item", BUTTON_CLICK, &W::OnDeleteChecked),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del_all", BUTTON_CLICK, &W::OnClear),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_refresh_template", BUTTON_CLICK, &W::OnRefreshTemplates),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_print", BUTTON_CLICK, &W::OnPrint),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_list", TABLE_ROW_DBL_CLICK, &W::OnDeleteChecked),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_scan", BUTTON_CLICK, &W::OnScan),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CTradeGoodsPrintWindow);
