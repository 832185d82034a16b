// The purchase-return query window: lists, tree, searches, tabs, opening, flags,
// exports, printing and notes.
#include "purchase/purchase_return_stock/purchase_return_stock_window.h"

#include <exception>
#include <string>
#include <vector>

#include "app/common/change_outcome.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/sql_value.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "purchase/common/purchase_return_search.h"
#include "purchase/purchase_order/purchase_order_text.h"
#include "services/basic_tools/current_user.h"
#include "services/list_export/list_export.h"
#include "services/purchase_utils/purchase_logs.h"
#include "services/purchase_utils/purchase_params.h"
#include "services/stock_utils/document_notes.h"

using htmlayout::dom::element;
using purchase_text::Ask;
using purchase_text::Tell;

namespace {

// Statement key of the full returns list; BindReturns takes the _nomoney twin instead when
// MoneyHidden() holds.
constexpr char kReturnsKey[] = "purchase_return__select_order";
// Kind number under which notes of returns are read and written. BindNotes, OnNewNote and
// OnChangeNote have to pass the same one, or a note just added would not turn up in the list.
constexpr int kReturnNote = 11;
// The query in OnSetFlag repeats this number as the literal FlagType=4, so the two change
// together.
constexpr int kReturnFlagKind = 4;

// An empty element or a row without rec_id gives 0, so callers need no test of their own before
// reading.
int RowId(const element& row) { return row ? row.get_attribute_int(L"rec_id", 0) : 0; }
int RowInt(const element& row, const wchar_t* name) { return row ? row.get_attribute_int(name, 0) : 0; }

// Takes the row out of the event parameters. A click that did not land on a tr element gives an
// empty element, which OnRowClick treats as nothing to do.
element EventRow(void* params) {
  auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params);
  if (!p || !p->he || p->he.tag() != L"tr") return element();
  return p->he;
}

// The export shows the stored codes as the words the list shows.
std::wstring ExportValue(const std::wstring& field, const std::wstring& value) {
  // Codes are compared as text, and one without a word here goes out unchanged: a CurStatus of "2"
  // becomes 已完成, a "3" stays "3".
  if (field == L"CurStatus") {
    if (value == L"0") return L"待执行";
    if (value == L"1") return L"被取消";
    if (value == L"2") return L"已完成";
  }
  if (field == L"bChk" || field == L"bSnd" || field == L"bCharge") {
    if (value == L"0") return L"否";
    if (value == L"1") return L"是";
  }
  return value;
}

// Collects rows in list order, so front() in the callers is the topmost one. A row counts when it
// is in the checked state or, unless highlightedOnly is set, when its check attribute is 1. The
// first fixedrows children are skipped: with fixedrows=1, child 0 is left out whatever its state.
std::vector<element> TickedRows(const element& list, bool highlightedOnly) {
  std::vector<element> out;
  if (!list) return out;
  const int fixed = list.get_attribute_int(L"fixedrows", 0);
  for (unsigned i = 0; i < list.children_count(); ++i) {
    const element row = list.child(i);
    if (static_cast<int>(i) < fixed || row.tag() != L"tr") continue;
    if (row.get_state(htmlayout::STATE_CHECKED) || (!highlightedOnly && row.get_attribute_int(L"check", 0) == 1))
      out.push_back(row);
  }
  return out;
}

}  // namespace

const WindowClassRegistration& CPurchaseReturnStockWindow::Registration() {
  static const WindowClassRegistration r{"PurchaseReturnStockWindow", "CPurchaseReturnStockWindow",
                                         L"purchase/purchase_return/purchase_return_stock.html", L"采购退货单查询",
                                         1000, 600, 0x12000000, 0x52000000, 0};
  return r;
}

// Lets go of the element handles in the destructor body, before the members and then the base
// window are destroyed.
CPurchaseReturnStockWindow::~CPurchaseReturnStockWindow() {
  list_ = element();
  lines_ = element();
  log_ = element();
  notes_ = element();
}

// Looks the four lists up once and keeps the handles; the other methods test a handle before use,
// since a page may lack a control. The first binding already reads baseFilter_ and moneyByRight_,
// so a derived window has to set them before this runs.
void CPurchaseReturnStockWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#purchase_order_list");
  lines_ = FindCtrl(this, "#purchase_detail");
  log_ = FindCtrl(this, "#log_detail");
  notes_ = FindCtrl(this, "#purchase_notelist");
  BindReturns({});
}

// The map is static and built on the first call. An event that no entry handles goes on to
// CEmbeddedWindow. Several controls share a handler, such as the menu item and the button for
// exporting the lines.
bool CPurchaseReturnStockWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CPurchaseReturnStockWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#purchase_order_list", TABLE_ROW_CLICK, &W::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#purchase_order_list", TABLE_ROW_DBL_CLICK, &W::OnRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_cancel_send", MENU_ITEM_CLICK, &W::OnUndoSend),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_cancel_balance", MENU_ITEM_CLICK, &W::OnUndoSettle),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#search_cause", SELECT_SELECTION_CHANGED, &W::OnSearchKind),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_provider", SELECT_SELECTION_CHANGED, &W::OnProvider),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#purchase_class", SELECT_SELECTION_CHANGED, &W::OnClassChosen),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_export_detail", MENU_ITEM_CLICK, &W::OnExportDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_detail", BUTTON_CLICK, &W::OnExportDetail),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#purchase_tab > .strip > div[panel]", ELEMENT_EXPANDED, &W::OnTabExpanded),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#add_flag", BUTTON_CLICK, &W::OnManageFlags),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#set_flag", SELECT_SELECTION_CHANGED, &W::OnSetFlag),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export_order", BUTTON_CLICK, &W::OnExportOrders),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_print", BUTTON_CLICK, &W::OnPrint),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_note", BUTTON_CLICK, &W::OnNewNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_mdy_note", BUTTON_CLICK, &W::OnChangeNote),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CEmbeddedWindow::HandleEvent(he, group, prm);
}

// Works on a copy, so the caller's filter stays as it was while baseFilter_ is added. The result
// replaces the list's earlier filter instead of narrowing it. With withBase false the base
// condition is left out, and the list can then show returns which the window normally does not.
void CPurchaseReturnStockWindow::BindReturns(const db::SqlFilter& given, bool withBase) {
  if (!list_) return;
  db::SqlFilter filter = given;
  if (withBase && !baseFilter_.empty()) filter.Add(baseFilter_);
  // The key is chosen anew at each binding, so it follows the body attribute as it stands at that
  // moment.
  const char* key = MoneyHidden() ? "purchase_return__select_order_nomoney" : kReturnsKey;
  // An empty filter is passed as an empty string and not as a filter value. OnSearchCancel in a
  // window without a base filter takes this branch.
  if (filter.empty())
    list_.xcall("page_bind", {json::value(key), json::value(L"")});
  else
    list_.xcall("page_bind", {json::value(key), filter.ToValue()});
}

// Passes neither key nor filter, unlike BindReturns, so callers use it after a change that should
// not alter the search.
void CPurchaseReturnStockWindow::RefreshReturns() {
  if (list_) list_.xcall("refresh", {});
}

// Only the presence of the attribute counts, its value is not read: a body that carries it gets
// the statements without money. While moneyByRight_ is false the body is not looked at, and the
// full statements are used.
bool CPurchaseReturnStockWindow::MoneyHidden() const {
  if (!moneyByRight_) return false;
  const element body = FindCtrl(this, "body");
  return body && body.has_attribute(L"field_right_purchase_fee");
}

// Reads the lines of current_, which is 0 until a row has been clicked. The log and the notes are
// bound by the same field, so current_ has to be set before any of the three.
void CPurchaseReturnStockWindow::BindLines() {
  const char* key = MoneyHidden() ? "purchase_return__get_orderdetail_nomoney" : "purchase_return__get_orderdetail";
  if (lines_) lines_.xcall("bind", {json::value(key), json::value(current_)});
}
void CPurchaseReturnStockWindow::BindLog() {
  if (log_) log_.xcall("bind", {json::value("purchase_return__get_log_list"), json::value(current_)});
}
void CPurchaseReturnStockWindow::BindNotes() {
  if (notes_)
    notes_.xcall("bind", {json::value("purchase_mgr__get_note_list"), json::value(kReturnNote), json::value(current_)});
}

// Ticked and highlighted rows together, for actions on several returns. Actions on a single return
// take the first of them.
std::vector<element> CPurchaseReturnStockWindow::ChosenRows() const { return TickedRows(list_, false); }
std::vector<element> CPurchaseReturnStockWindow::HighlightedRows() const { return TickedRows(list_, true); }

// Makes the clicked return the current one and fills the three lower lists from it. A click
// outside a row changes nothing and still counts as handled.
bool CPurchaseReturnStockWindow::OnRowClick(const element&, void* prm) {
  const element row = EventRow(prm);
  if (!row) return true;
  // Comes before the three Bind calls below, which read it; set later, they would show the return
  // clicked before.
  current_ = RowId(row);
  if (const element flag = FindCtrl(this, "#set_flag"))
    flag.set_value(json::value(RowInt(row, L"data-FlagID")));
  // The lines are marked as loaded because they are bound below. The 0 on the log and the notes
  // makes OnTabExpanded read them once more when their tab opens, which picks up entries written
  // after the click.
  if (lines_) lines_.set_attribute(L"loaded", L"1");
  if (log_) log_.set_attribute(L"loaded", L"0");
  if (notes_) notes_.set_attribute(L"loaded", L"0");
  BindLog();
  BindNotes();
  BindLines();
  SetCtrlAttr(this, "body", L"menu_mode", L"export");
  return true;
}

// Binds a panel's list on its first opening after a row click. For the log: the click sets loaded
// to 0, the first opening sets it to 1 and binds, a second opening finds 1 and leaves the list
// alone. A missing attribute counts as 0.
bool CPurchaseReturnStockWindow::OnTabExpanded(const element& tab) {
  const std::wstring panel = tab.get_attribute(L"panel", L"");
  const auto firstTime = [](const element& list) {
    if (!list || list.get_attribute_int(L"loaded", 0) != 0) return false;
    list.set_attribute(L"loaded", L"1");
    return true;
  };
  if (panel == L"normal") {
    if (firstTime(lines_)) BindLines();
    SetCtrlAttr(this, "body", L"menu_mode", L"export");
  } else if (panel == L"log") {
    if (firstTime(log_)) BindLog();
  } else if (panel == L"tab_note") {
    if (firstTime(notes_)) BindNotes();
  }
  return true;
}

// The class filter takes the place of a running search, so the search text is cleared to keep it
// from suggesting that both apply.
bool CPurchaseReturnStockWindow::OnClassChosen(const element& select, void*) {
  const int value = ElementValueInt(select, 0);
  SetCtrlText(this, "#search_item", L"");
  BindReturns(purchase_return_search::ClassFilterNow(value));
  return true;
}

// Kind 5 searches by supplier: the page switches from the text box to the select, and the list is
// bound at once to the supplier shown there. The other kinds wait for OnSearch.
void CPurchaseReturnStockWindow::OnSearchKind() {
  SetCtrlText(this, "#search_item", L"");
  if (GetCtrlInt(this, "#search_cause", 1) == 5) {
    SetCtrlAttr(this, "body", L"show_mode", L"sel");
    OnProvider();
    return;
  }
  SetCtrlAttr(this, "body", L"show_mode", L"search");
  if (const element box = FindCtrl(this, "#search_item")) box.set_state(htmlayout::STATE_FOCUS, 0);
}

void CPurchaseReturnStockWindow::OnProvider() {
  // The select acts only while the search kind is 5; a change under another kind must not replace
  // that kind's result.
  if (GetCtrlInt(this, "#search_cause", 1) != 5) return;
  db::SqlFilter f;
  // The id is read as an int, so only a number reaches the condition: a chosen 12 gives " AND
  // pr.ProviderID=12".
  f.Add(" AND pr.ProviderID=" + std::to_string(GetCtrlInt(this, "#sel_provider", 0)));
  BindReturns(f);
}

void CPurchaseReturnStockWindow::OnSearchCancel() {
  SetCtrlText(this, "#search_item", L"");
  BindReturns({});
}

// The lower lists are emptied first, even when the text turns out to be empty, because they belong
// to a row the new result may not contain.
void CPurchaseReturnStockWindow::OnSearch() {
  for (const element& list : {lines_, log_, notes_})
    if (list) list.xcall("clear_all", {});
  const std::wstring text = TrimChars(L" \t\r\n", GetCtrlText(this, "#search_item", L""));
  if (text.empty()) {
    Tell(hwnd(), L"请输入要搜索的内容");
    if (const element box = FindCtrl(this, "#search_item")) box.set_state(htmlayout::STATE_FOCUS, 0);
    return;
  }
  const int kind = GetCtrlInt(this, "#search_cause", 1);
  // Kind 5 is served by OnProvider, so 1 to 4 and 6 to 8 remain.
  if (kind == 5 || kind < 1 || kind > 8) return;
  // No value and an empty filter differ: the first means nothing was found and clears the list,
  // the second would bind it without a condition.
  const std::optional<db::SqlFilter> filter = purchase_return_search::SearchFilter(hwnd(), kind, text);
  if (!filter) {
    // A goods search that found no return: nothing to bind.
    if (list_) list_.xcall("clear_all", {});
    return;
  }
  // Kinds 1 to 3 search without the base filter, the later ones with it: kind 2 passes false, kind
  // 6 passes true.
  BindReturns(*filter, kind > 3);
}

// Opens the first chosen row in the editor; the event's own element is not used. Each question
// that applies must be answered with yes, and a no ends the call before the editor opens.
bool CPurchaseReturnStockWindow::OnRowDoubleClick(const element&, void*) {
  const std::vector<element> rows = ChosenRows();
  if (rows.empty()) {
    Tell(hwnd(), L"请选择要修改的采购单");
    return true;
  }
  const element row = rows.front();
  const int id = RowId(row);
  const int chk = RowInt(row, L"data-bChk"), snd = RowInt(row, L"data-bSnd");
  const int status = RowInt(row, L"data-CurStatus");
  if (chk > 0 && !Ask(hwnd(), L"该退货单已经验货,不能再修改,是否继续？")) return true;
  if (snd > 0 && !Ask(hwnd(), L"该退货单已经发货,不能再修改,是否继续？")) return true;
  if (askSettled_ && RowInt(row, L"data-bCharge") > 0 && !Ask(hwnd(), L"该退货单已经结算,不能再修改,是否继续？"))
    return true;
  // Only a return with status 0 that is neither checked nor sent opens for change. Status 0 with
  // bChk 1, for example, gives "view".
  json::value param =
      PurchaseUtils::OrderEditorParams(status != 0 || chk > 0 || snd > 0 ? L"view" : L"mod", id);
  if (RunWindowModalByName("PurchaseReturnWindow", hwnd(), &param, nullptr) != 1) return true;
  // The row is looked up again by rec_id after the refresh, not through the old handle, and
  // highlighted if the list still holds it.
  RefreshReturns();
  if (list_)
    if (const element again = list_.find_first(L"tr[rec_id=\"" + std::to_wstring(id) + L"\"]"))
      again.set_state(htmlayout::STATE_CHECKED, 0);
  return true;
}

void CPurchaseReturnStockWindow::OnManageFlags() {
  // Passed by address; the local lives long enough because the modal call returns only after the
  // window has closed.
  int kind = kReturnFlagKind;
  if (RunWindowModalByName("FlagWindow", hwnd(), &kind, nullptr) == 1)
    if (const element flag = FindCtrl(this, "#set_flag")) flag.xcall("refresh", {});
}

// Puts the flag shown in the select on the chosen returns, one logged change per return. The flag
// and its caption are read once before the loop, so every row gets the same.
void CPurchaseReturnStockWindow::OnSetFlag() {
  const std::vector<element> rows = ChosenRows();
  if (rows.empty()) {
    Tell(hwnd(), L"请选择要标记的记录");
    return;
  }
  const element flag = FindCtrl(this, "#set_flag");
  const int flagId = flag ? ElementValueInt(flag, 0) : 0;
  std::wstring caption;
  if (flag)
    if (const element shown = flag.find_first(L"caption")) caption = shown.text();
  // Flag 0 without a caption is logged as 无; for another flag the caption stays empty.
  if (caption.empty()) caption = flagId == 0 ? L"无" : L"";
  for (const element& row : rows) {
    const int id = RowId(row);
    std::wstring refused;
    // The old name, the new flag and the log of one return go together; a lost reply is
    // read back from that log line.
    const change_outcome::Told told = change_outcome::RunLoggedChange(
        hwnd(), "purchase return flag", "g_purchasereturn_log",
        [&] {
          soci::session& s = *CreateDbConnection();
          std::wstring old;
          // The old name has to be read before the update, or the log would name the new flag
          // twice. The left join with IFNULL still gives a row, with an empty name, for a return
          // without a flag, and the log then says 无.
          ForEachRow("SELECT IFNULL(f.FlagName,'') FROM g_purchase_return pr LEFT JOIN g_cfg_recordflag f ON "
                     "f.FlagID=pr.FlagID AND f.FlagType=4 WHERE pr.OrderID=:OrderID",
                     s,
                     [&](const soci::row& r) {
                       old = qv::Utf8ToWide(db::CellText(r, 0));
                       return false;
                     },
                     {id});
          ExecuteWithValues(s, GetCatalogSql("purchase_return__update_flag"), {flagId, id});
          PurchaseUtils::InsertReturnLog(id, L"修改标记：“" + (old.empty() ? std::wstring(L"无") : old) + L"”修改为“" +
                                                 caption + L"”");
          change_outcome::NoteLogRow();
          return std::wstring();
        },
        {L"标记已修改", L"网络中断，标记未修改，已重新连接，请重试", L"网络错误，请重试"}, refused);
    // Ends the run at the first change not done. Returns earlier in the loop keep their new flag,
    // as each is a change of its own.
    if (told == change_outcome::Told::kNotDone) return;
    // With the outcome unknown no further return is tried, but the list is still refreshed, so it
    // shows what the database holds.
    if (told == change_outcome::Told::kUnknown) break;
  }
  RefreshReturns();
}

void CPurchaseReturnStockWindow::OnExport() {
  if (!list_) return;
  try {
    // ExportValue turns the status codes into words here; the export of the lines passes no such
    // function and so writes their values as they are.
    ListExport::ExportListData(list_, hwnd(), {}, ExportValue);
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
  }
}

void CPurchaseReturnStockWindow::OnExportDetail() {
  if (!lines_) return;
  try {
    ListExport::ExportListData(lines_, hwnd(), {}, {});
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
  }
}

void CPurchaseReturnStockWindow::OnExportOrders() {
  const std::vector<element> rows = ChosenRows();
  if (rows.empty()) {
    Tell(hwnd(), L"请选择要导出的行！");
    return;
  }
  std::vector<int> ids;
  for (const element& row : rows) ids.push_back(RowId(row));
  // Narrows the export to the chosen returns: ids 7 and 9 give " AND pr.OrderID IN(7,9)". The test
  // for empty rows above matters here too, since MySQL rejects an empty IN().
  const std::string sql = ReplaceWhereMarker(GetCatalogSql("purchase_return__export_rders"),
                                             " AND pr.OrderID IN(" + JoinIntsA(",", ids) + ")");
  // May be null, hence the fallback to an empty text below.
  const wchar_t* captions = GetCatalogCaptions("purchase_return__export_rders");
  try {
    ListExport::ExportQueryToExcel(hwnd(), sql, captions ? captions : L"", ExportValue);
  } catch (const std::exception&) {
    Tell(hwnd(), L"网络错误，请重试");
  }
}

void CPurchaseReturnStockWindow::OnPrint() {
  const std::vector<element> rows = ChosenRows();
  if (rows.empty()) {
    Tell(hwnd(), L"请选择要打印的采购退货单！");
    return;
  }
  // One return without logistics stops the whole print, so no bill of the selection is opened
  // before all of them have a carrier.
  for (const element& row : rows) {
    if (RowInt(row, L"data-LogisticID") == 0) {
      Tell(hwnd(), L"请先设置采购退货单的配送物流");
      return;
    }
  }
  // The print window takes its parameter as std::vector<int>. It travels as an untyped pointer, so
  // the compiler would not notice a different type here.
  std::vector<int> chosen;
  for (const element& row : rows) chosen.push_back(RowId(row));
  RunWindowModalByName("PrintReturnBillWindow", hwnd(), &chosen, nullptr);
}

void CPurchaseReturnStockWindow::OnNewNote() {
  // Only the highlighted state counts; a row that merely has its check attribute set does not
  // receive the note.
  const std::vector<element> rows = TickedRows(list_, true);
  if (rows.empty()) {
    Tell(hwnd(), noteNoRowText_);
    return;
  }
  const int id = RowId(rows.front());
  std::wstring text;
  if (!PromptText(text, L"便签内容:", hwnd(), L"内部便签", L"", kPromptArea, nullptr)) return;
  // Trimmed before the test, so a note of blanks alone is refused as empty.
  text = Trim(text);
  if (text.empty()) {
    Tell(hwnd(), noteEmptyText_);
    return;
  }
  std::wstring refused;
  // The note and its log line are written in one change. Only kNotDone returns early; after an
  // unknown outcome the lists are still read again, as the note may be there.
  if (change_outcome::RunLoggedChange(
          hwnd(), "purchase return note", "g_purchasereturn_log",
          [&] {
            StockUtils::AddDocumentNote(kReturnNote, id, text);
            PurchaseUtils::InsertReturnLog(id, L"添加便签：" + text);
            change_outcome::NoteLogRow();
            return std::wstring();
          },
          {L"便签已添加", L"网络中断，便签未添加，已重新连接，请重试", L"操作失败!"},
          refused) == change_outcome::Told::kNotDone)
    return;
  BindNotes();
  BindLog();
}

// Changes the first highlighted note, and only for its writer. The test on the row spares the
// prompt; the statement inside the change tests again against the stored note.
void CPurchaseReturnStockWindow::OnChangeNote() {
  const std::vector<element> rows = TickedRows(notes_, true);
  if (rows.empty()) {
    Tell(hwnd(), L"请选择要修改的便签!");
    return;
  }
  const element row = rows.front();
  if (RowInt(row, L"data-RegOperator") != BasicTools::GetCurrentUserId()) {
    Tell(hwnd(), L"你不是此条便签的创建者，不能修改此便签!");
    return;
  }
  const int noteId = RowId(row);
  // The log line goes to the return named in the note's own row, not to current_.
  const int target = RowInt(row, L"data-TargetID");
  const std::wstring old = row.get_attribute(L"data-NoteInfo", L"");
  std::wstring text = old;
  if (!PromptText(text, L"便签内容:", hwnd(), L"修改内部便签", old.c_str(), kPromptArea, nullptr)) return;
  text = Trim(text);
  if (text.empty()) {
    Tell(hwnd(), noteEmptyText_);
    return;
  }
  // Compared after trimming, so confirming the old text, or adding only blanks around it, writes
  // neither note nor log.
  if (text == old) return;
  std::wstring refused;
  if (change_outcome::RunLoggedChange(
          hwnd(), "purchase return note change", "g_purchasereturn_log",
          [&]() -> std::wstring {
            // The statement checks the writer: a note of another user changes nothing.
            if (!StockUtils::ChangeDocumentNote(kReturnNote, noteId, text))
              return L"你不是此条便签的创建者，不能修改此便签!";
            PurchaseUtils::InsertReturnLog(target, L"修改便签:由" + old + L"改为" + text);
            change_outcome::NoteLogRow();
            return {};
          },
          {L"便签已修改", L"网络中断，便签未修改，已重新连接，请重试", L"操作失败!"},
          refused) == change_outcome::Told::kNotDone)
    return;
  if (!refused.empty()) {
    Tell(hwnd(), refused);
    return;
  }
  BindNotes();
  BindLog();
}

QV_REGISTER_WINDOW(CPurchaseReturnStockWindow);
