/*
 * Shows one table row per document id and lets its waybill number be typed, continued from a seed
 * number or allocated by a server procedure, then stores the numbers and hands the documents on
 * for printing. The numbers live in the page's edits, so generating, clearing and saving go
 * through the table rows, tied to documents by their rec_id attribute. A changed mark on the table
 * decides whether the save step checks and writes. Opening the window fills the page; a new
 * request for an open window first undoes that filling. Printing starts from a timer and outlives
 * this window, so both share an alive flag.
 */
#include "printing/waybill_number/write_postid_window.h"

#include <re2/re2.h>
#include <soci/soci.h>

#include <map>
#include <memory>
#include <set>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/core/thread_timers.h"
#include "app/elements/element_helpers.h"
#include "app/print/printers.h"
#include "app/registry/window_registry.h"
#include "db/localconfig/local_config.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/lookups.h"
#include "services/basic_tools/pickers.h"
#include "services/basic_tools/sys_config.h"
#include "services/bill_printer/bill_printer.h"
#include "services/bill_printer/document_print.h"
#include "services/sendbill_print/send_bill_print.h"
#include "services/trade_utils/waybill_commands.h"

using htmlayout::dom::element;

// named: the area is built as one unit with the other windows
namespace write_postid {

constexpr const wchar_t* kEntryNetworkError = L"网络错误，请重试";
constexpr const wchar_t* kBadNumber = L"物流单号不符合标准";
constexpr const wchar_t* kNoSeed = L"请填写第一个物流单号";
constexpr const wchar_t* kNoIncrement = L"请填写递增量";
constexpr const wchar_t* kSaveFailed = L"保存物流单号失败!";
constexpr const wchar_t* kAllocationUnknown = L"生成物流单号出现未知错误，请关闭界面重新选择打印订单";
constexpr const wchar_t* kAllocationForeign = L"分配结果含有不在列表中的订单";

std::wstring CellText(const soci::row& r, std::size_t i) { return qv::Utf8ToWide(db::CellText(r, i)); }

// Keeps empty pieces, because the caller pairs two such lists by position: "7,,9" gives three
// pieces and "5," gives two. Empty text gives no pieces at all, not one empty piece.
std::vector<std::wstring> SplitComma(const std::wstring& text) {
  std::vector<std::wstring> out;
  if (text.empty()) return out;
  std::size_t start = 0;
  for (;;) {
    std::size_t comma = text.find(L',', start);
    out.push_back(text.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start));
    if (comma == std::wstring::npos) break;
    start = comma + 1;
  }
  return out;
}

// A key without a row and a row with a null value both give empty text. The indicator is needed
// because SOCI throws when a null is read into a plain string without one.
std::string LocalText(const std::string& key) {
  std::string v;
  soci::indicator ind = soci::i_null;
  soci::session& s = LocalConfigSession();
  s << "select value from config where key=?", soci::use(key), soci::into(v, ind);
  return s.got_data() && ind == soci::i_ok ? v : std::string();
}

// Save aborted by a check: the message and the row to select (-1: none).
struct SaveRefusal {
  // Empty text means no refusal so far; the check loop runs on only while it stays empty.
  std::wstring text;
  int row = -1;
};

}  // namespace write_postid

using namespace write_postid;

// Rule "0" means plain counting by the increment; with another rule the increment is ignored. A
// result under 5 characters counts as a failure and comes back empty, which is what FillFrom stops
// on.
std::wstring NextWaybillNumber(const std::wstring& previous, const std::wstring& rule, int increment) {
  std::wstring next = rule != L"0" ? BasicTools::GetNextLogisticNo(previous, rule)
                                   : IncrementCodeText(previous, increment);
  return next.size() < 5 ? std::wstring() : next;
}

// A pattern that does not compile matches everything and is reported through valid, which may be
// null when the caller has already tested the pattern. The whole number has to match, so a pattern
// needs no anchors: \d{12} takes 12 digits and refuses 13.
bool WaybillNumberMatches(const std::wstring& pattern, const std::wstring& number, bool* valid) {
  RE2::Options options;
  // RE2 logs a bad pattern by itself unless told not to; here the caller learns of it through
  // valid.
  options.set_log_errors(false);
  RE2 re(qv::WideToUtf8(pattern), options);
  if (!re.ok()) {
    if (valid) *valid = false;
    return true;
  }
  if (valid) *valid = true;
  return RE2::FullMatch(qv::WideToUtf8(number), re);
}

// Pairs the two server lists by position, so lists of different length are refused before anything
// is added. With ids 5,6,9, numbers A,(empty),B and rows 5,6, the pairs get (5,A), unknown gets 9,
// and 6 goes to neither because it received no number. Both outputs are appended to, not cleared,
// so the caller passes fresh ones.
bool PairAllocatedNumbers(const std::vector<std::wstring>& ids, const std::vector<std::wstring>& numbers,
                          const std::vector<int>& rows, std::vector<std::pair<int, std::wstring>>* pairs,
                          std::vector<int>* unknown) {
  if (ids.size() != numbers.size()) return false;
  const std::set<int> known(rows.begin(), rows.end());
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // Text that is no number turns into 0 and so ends up in unknown, unless 0 is a listed id.
    const int id = static_cast<int>(std::wcstol(ids[i].c_str(), nullptr, 10));
    if (known.count(id) && !numbers[i].empty()) pairs->emplace_back(id, numbers[i]);
    else if (!known.count(id)) unknown->push_back(id);
  }
  return true;
}

const WindowClassRegistration& CWritePostIDWindow::Registration() {
  static const WindowClassRegistration r{"WritePostIDWindow",
                                         "CWritePostIDWindow",
                                         L"trade/trade_print/trade_write_postid.html",
                                         L"填物流单号",
                                         900,
                                         650,
                                         0x92880000,
                                         0x92880000,
                                         0x40000};
  return r;
}

// The timed print callback holds a raw pointer to this window; the flag tells it that the pointer
// is no longer good.
CWritePostIDWindow::~CWritePostIDWindow() { *alive_ = false; }

// The focus is put back after the message so that keyboard input goes on in this window.
void CWritePostIDWindow::Tell(const std::wstring& text) {
  ShowMessage(false, text, hwnd());
  win::SetFocus(hwnd());
}

// The rows in table order, read from the page at each call. Children without rec_id are not
// documents and are left out; without a table the list is empty.
std::vector<element> CWritePostIDWindow::Rows() const {
  std::vector<element> rows;
  if (!table_) return rows;
  for (unsigned i = 0; i < table_.children_count(); ++i) {
    element r = table_.child(i);
    if (r.has_attribute(L"rec_id")) rows.push_back(r);
  }
  return rows;
}

// Falls back to the root so that the mode attributes have an element to go on even when no body is
// found inside it.
element CWritePostIDWindow::Body() const {
  element body = root().find_first(L"body");
  return body ? body : root();
}

element CWritePostIDWindow::PostEdit(const element& row) { return row.find_first(L"[field=PostID]"); }

// The mark sits on the table element, where OnSave reads it through Changed and TakeRequest
// removes it. Code that sets numbers itself calls this, as the edit event does for typing.
void CWritePostIDWindow::MarkChanged() {
  if (table_) table_.set_attribute(L"changed", L"true");
}

bool CWritePostIDWindow::Changed() const { return table_ && table_.get_attribute(L"changed", L"") == L"true"; }

// Works in a fixed order: copy the request, set the page's mode, read the documents, build the
// rows, then pick the number rule. A failure while reading the documents ends it before a row is
// added. Whatever is set on the page here has to be undone in TakeRequest.
void CWritePostIDWindow::OnParams(WaybillNoEntryParams& params) {
  table_ = FindCtrl(this, L"#tradelist");
  // Taken only the first time, before SetTitle replaces it, so that TakeRequest can put the
  // original title back.
  if (title_.empty()) title_ = win::GetWindowTextW(hwnd());
  logisticId_ = params.LogisticID;
  print_ = params.bPrint;
  purchaseReturn_ = params.bPurchaseReturn;
  ids_ = params.TradeIDs;
  list_ = params.ListElement;
  sendBillTemplateId_ = params.SendBillTemplateID;
  element body = Body();
  if (purchaseReturn_) {
    // Hiding the box is not enough: print_mode below and OnSave both read its state, so it is
    // unticked as well.
    SetCtrlBool(this, L"#chk_sndbill", false);
    if (element e = FindCtrl(this, L"#chk_sndbill")) e.set_style_attribute(L"display", L"none");
    if (element e = FindCtrl(this, L"#font_sndbill")) e.set_style_attribute(L"display", L"none");
  }
  if (print_) {
    std::vector<std::wstring> printers;
    EnumPrinterNames(&printers);
    AppendOptionElements(printers, FindCtrl(this, L"#sendbill_printer > popup"));
    body.set_attribute(L"print_mode", GetCtrlInt(this, L"#chk_sndbill") > 0 ? L"print" : L"noprint");
    // The remembered printer is a convenience; when it cannot be read the page simply keeps its
    // own choice.
    try {
      const std::string printer = LocalText("sendbill_printer");
      if (!printer.empty()) SetCtrlText(this, L"#sendbill_printer", qv::Utf8ToWide(printer));
    } catch (const std::exception&) {
    }
    if (element sel = FindCtrl(this, L"#sel_template")) {
      // The options have to be bound before they are counted on the next step.
      sel.xcall("bind_select", {json::value("trade_print_express_template"), json::value(logisticId_)});
      // "无" and at least one template
      if (sel.select_all(L"popup option").size() >= 2) body.set_attribute(L"log_mode", L"multi");
    }
    if (element b = FindCtrl(this, L"#btn_save")) b.set_text(L"打印");
  } else {
    SetTitle(L"修改运单号");
    body.set_attribute(L"show_mode", L"write");
  }

  std::map<int, WaybillEntryRow> rows;
  int returned = 0;
  bool legend = false;
  try {
    const std::string ids = JoinIntsA(",", ids_);
    // An empty id list would give "IN ()", which MySQL rejects, so the query is skipped and the
    // lookup map stays empty.
    if (!ids.empty()) {
      const bool pr = purchaseReturn_;
      // The two queries return their columns in different order: SndTo is last for purchase
      // returns but comes right after NickName for orders. The cells below are read by position,
      // so a change to either select list needs the same change in its branch.
      const std::string sql =
          pr ? "SELECT pr.OrderID AS TradeID , log.LogisticName, pr.OrderNO AS TradeNO, p.ProviderName AS "
               "NickName,''as ShopName, pr.PostID,'' as TopLogisticID,'' as TopLogisticMsg, p.ProviderName AS "
               "SndTo FROM g_purchase_return pr  LEFT JOIN g_cfg_providerlist p ON p.ProviderID=pr.ProviderID  "
               "LEFT JOIN g_cfg_logisticlist log ON pr.logisticID=log.logisticID WHERE OrderID IN (" +
                   ids + ")"
             : "SELECT TradeID, LogisticName, TradeNO, NickName,SndTo,ShopName,PostID,concat(TopLogisticID,'') as "
               "TopLogisticID,TopLogisticMsg FROM V_TradeList3 WHERE TradeID IN (" +
                   ids + ")";
      ForEachServerRow(sql, [&](const soci::row& r) {
        ++returned;
        WaybillEntryRow row;
        row.LogisticName = CellText(r, 1);
        row.TradeNO = CellText(r, 2);
        if (pr) {
          row.NickName = CellText(r, 3);
          row.ShopName = CellText(r, 4);
          row.PostID = CellText(r, 5);
          // The purchase return query selects '' here, which converts to 0.
          row.TopLogisticID = static_cast<int>(std::wcstol(CellText(r, 6).c_str(), nullptr, 10));
          row.TopLogisticMsg = CellText(r, 7);
          row.SndTo = CellText(r, 8);
        } else {
          row.NickName = CellText(r, 3);
          row.SndTo = CellText(r, 4);
          row.ShopName = CellText(r, 5);
          row.PostID = CellText(r, 6);
          row.TopLogisticID = static_cast<int>(std::wcstol(CellText(r, 7).c_str(), nullptr, 10));
          row.TopLogisticMsg = CellText(r, 8);
        }
        // Keyed by id because the server may return rows in another order than asked; the table is
        // built in the order of ids_.
        rows[static_cast<int>(db::CellInt(r, 0))] = std::move(row);
        return true;
      });
    }
    kind_ = TradeUtils::GetWaybillKind(logisticId_);
    legend = BasicTools::GetSysConfigInt("apilogistics_bCheckArea") != 0 && print_ && !purchaseReturn_;
    if (legend)
      if (element e = FindCtrl(this, L"#checklogistic")) e.set_style_attribute(L"display", L"block");
  } catch (const std::exception&) {
    Tell(kEntryNetworkError);
    return;
  }

  element templ = FindCtrl(this, L"table.temp > tr");
  bool first = true;
  // One row per requested id, also for an id the server did not return: it gets blank cells. The
  // total shown at the end counts the rows that came back, so it can be lower than the number of
  // table rows.
  for (int id : ids_) {
    if (!templ || !table_) break;
    element tr = templ.clone();
    table_.append(tr);
    tr.set_attribute(L"rec_id", std::to_wstring(id));
    auto it = rows.find(id);
    const WaybillEntryRow empty;
    const WaybillEntryRow& row = it == rows.end() ? empty : it->second;
    SetElemText(tr, L"[field='LogisticName']", row.LogisticName);
    SetElemText(tr, L"[field='TradeNO']", row.TradeNO);
    SetElemText(tr, L"[field='ShopName']", row.ShopName);
    SetElemText(tr, L"[field='NickName']", row.NickName);
    SetElemText(tr, L"[field='SndTo']", row.SndTo);
    element edit = PostEdit(tr);
    if (edit) edit.set_value(json::value(row.PostID));
    // The stored number is kept beside the edit so that CheckAndSave can tell which orders really
    // changed and log the old value.
    tr.set_attribute(L"wsOldPostID", row.PostID);
    if (first && edit) edit.set_attribute(L"novalue", L"此处填写首条物流单号");
    first = false;
    // For kinds above zero the number is not typed by hand, so the edit is locked.
    if (kind_ > 0 && edit) edit.set_state(htmlayout::STATE_READONLY);
    // A differing courier is tested first, so its blue mark wins over a message; red needs the
    // same courier and a message. With logisticId_ 12, a TopLogisticID of 0 gives blue. Ids
    // without a server row are skipped, or their default 0 would colour them too.
    if (legend && it != rows.end()) {
      if (row.TopLogisticID != logisticId_) {
        tr.set_style_attribute(L"color", L"blue");
        tr.set_attribute(L"title", L"待确认");
      } else if (!row.TopLogisticMsg.empty()) {
        tr.set_style_attribute(L"color", L"red");
        tr.set_attribute(L"title", row.TopLogisticMsg);
      }
    }
  }

  try {
    std::wstring code;
    ForEachServerRow("select LogisticCode from g_cfg_logisticlist where LogisticID=:LogisticID ",
                     [&](const soci::row& r) {
                       code = CellText(r, 0);
                       return false;
                     },
                     {logisticId_});
    element sel = FindCtrl(this, L"#sel_logistic");
    bool found = false;
    // The courier's code is used only if the list offers it. Otherwise rule "0" is chosen, which
    // needs the increment, so the increment edit is enabled exactly in that case, as in
    // OnRuleChange.
    if (sel && !code.empty() && code != L"0")
      for (const element& o : sel.select_all(L"option"))
        if (o.get_attribute(L"value", L"") == code) found = true;
    SetCtrlText(this, L"#sel_logistic", found ? code : std::wstring(L"0"));
    const unsigned disabled = htmlayout::STATE_DISABLED;
    SetCtrlState(this, L"#edt_increment", found ? disabled : 0u, found ? 0u : disabled);
  } catch (const std::exception&) {
    // No return here: the table is already filled and stays usable without a preset rule.
    Tell(kEntryNetworkError);
  }
  std::vector<element> all = Rows();
  if (!all.empty())
    if (element e = PostEdit(all.front())) e.set_state(htmlayout::STATE_FOCUS);
  SetCtrlInt(this, L"#total_count", returned);
}

// Reuses the open window for another request: everything the earlier one left on the page and in
// the members is taken back, and then OnParams runs as on a fresh window. The resets must come
// first, since OnParams appends rows and printer options to what it finds.
void CWritePostIDWindow::TakeRequest(WaybillNoEntryParams& params) {
  // Rows gives a separate list, so destroying elements does not shift the ones still to be
  // visited.
  for (const element& row : Rows()) row.destroy();
  if (table_) table_.remove_attribute(L"changed");
  // what filled the page for the earlier request, as the page had it
  if (element popup = FindCtrl(this, L"#sendbill_printer > popup"))
    while (popup.children_count() > 0) popup.child(0).destroy();
  element body = Body();
  body.remove_attribute(L"show_mode");
  body.remove_attribute(L"log_mode");
  if (element e = FindCtrl(this, L"#checklogistic")) e.set_style_attribute(L"display", L"none");
  if (element b = FindCtrl(this, L"#btn_save")) b.set_text(L"保存");
  if (!title_.empty()) SetTitle(title_.c_str());
  // a hand-over of the earlier request that comes back unprinted closes nothing now
  *alive_ = false;
  // A new flag object is needed; setting the old one back to true would let the earlier request's
  // callback act on this one.
  alive_ = std::make_shared<bool>(true);
  printPending_ = true;
  fetchRetryCount_ = 0;
  printIds_.clear();
  OnParams(params);
}

bool CWritePostIDWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CWritePostIDWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_logistic", SELECT_SELECTION_CHANGED, &W::OnRuleChange),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sendbill_printer", SELECT_SELECTION_CHANGED, &W::OnSendBillPrinterChange),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#chk_sndbill", BUTTON_STATE_CHANGED, &W::OnSendBillCheck),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sendbill_page_setting", BUTTON_CLICK, &W::OnSendBillPageSetting),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_generate", BUTTON_CLICK, &W::OnGenerate),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_gen_down_postid", MENU_ITEM_CLICK, &W::OnGenerateFromRow),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_gen_range_postid", MENU_ITEM_CLICK, &W::OnGenerateForSelection),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_clear", BUTTON_CLICK, &W::OnClear),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      // the request of #trade_ctx_menu comes from the row it opens on
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tradelist > tr", CONTEXT_MENU_REQUEST, &W::OnContextMenuRequest),
      // the page's own change mark: an edit of the table that changed value
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tradelist", EDIT_VALUE_CHANGED, &W::OnTableEdited),
      {},
  };
  // The base class gets an event only when no entry here has handled it.
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CWritePostIDWindow::OnTableEdited() { MarkChanged(); }

void CWritePostIDWindow::OnCancel() { CloseWithResult(this, 2); }

void CWritePostIDWindow::OnRuleChange() {
  const bool rule = GetCtrlText(this, L"#sel_logistic") != L"0";
  const unsigned disabled = htmlayout::STATE_DISABLED;
  SetCtrlState(this, L"#edt_increment", rule ? disabled : 0u, rule ? 0u : disabled);
}

// Stored at once, without waiting for save, under the key that OnParams reads back.
void CWritePostIDWindow::OnSendBillPrinterChange() {
  try {
    const std::string printer = qv::WideToUtf8(GetCtrlText(this, L"#sendbill_printer"));
    LocalConfigSession() << "insert or replace into config(key, value) values('sendbill_printer', ?)",
        soci::use(printer);
  } catch (const std::exception&) {
    ShowMessage(false, kEntryNetworkError, hwnd());
  }
}

void CWritePostIDWindow::OnSendBillCheck() {
  Body().set_attribute(L"print_mode", GetCtrlInt(this, L"#chk_sndbill") > 0 ? L"print" : L"noprint");
}

void CWritePostIDWindow::OnSendBillPageSetting() { RunWindowModalByName("SendBillDesignWindow", hwnd(), nullptr, nullptr); }

// Reads the rule and step for the three generating commands. With rule "0" an increment of 0 would
// repeat the seed in all rows, so it is refused; with another rule the increment does not matter.
bool CWritePostIDWindow::ReadRule(std::wstring* rule, int* increment) {
  *rule = GetCtrlText(this, L"#sel_logistic", L"0");
  if (rule->empty()) *rule = L"0";
  *increment = GetCtrlInt(this, L"#edt_increment", 0);
  if (*rule == L"0" && *increment == 0) {
    Tell(kNoIncrement);
    return false;
  }
  return true;
}

// Each number is formed from the one before it, so the edits must come in table order and must not
// contain the seed's own edit. It stops after a message at the first number that cannot be formed;
// edits before that one are already filled.
bool CWritePostIDWindow::FillFrom(const std::wstring& seed, const std::vector<element>& edits, const std::wstring& rule,
                                  int increment) {
  std::wstring previous = seed;
  element last;
  for (const element& edit : edits) {
    std::wstring next = NextWaybillNumber(previous, rule, increment);
    if (next.empty()) {
      Tell(kBadNumber);
      return false;
    }
    edit.set_value(json::value(next));
    previous = next;
    last = edit;
  }
  // Stays empty when there was nothing to fill; then the view and the selection are left alone.
  if (last) {
    element row = last.find_nearest_parent(L"tr");
    if (row) row.scroll_to_view();
    if (table_) table_.xcall("unselect_all", {});
  }
  return true;
}

// The kind of courier decides the way: pooled numbers come from the server, the other kind is sent
// to a different command by a message, and the rest continue from a seed in the table. Rows below
// the seed are overwritten even if they already hold a number.
void CWritePostIDWindow::OnGenerate() {
  if (kind_ == kWaybillPooled) {
    AllocateServerNumbers();
    return;
  }
  if (kind_ == kWaybillOther) {
    Tell(L"请使用单据打印界面右键获取物流单号功能获取该物流公司热敏单号");
    return;
  }
  const std::vector<element> rows = Rows();
  if (rows.empty()) return;
  int emptyAllowed = 0;
  try {
    emptyAllowed = BasicTools::GetSysConfigInt("trade_bPostIDEmpty");
  } catch (const std::exception&) {
    Tell(kEntryNetworkError);
    return;
  }
  const std::wstring firstNumber = ValueToText(PostEdit(rows.front()).get_value(), L"", false);
  if (emptyAllowed == 0 && firstNumber.empty()) {
    Tell(kNoSeed);
    return;
  }
  std::wstring rule;
  int increment = 0;
  if (!ReadRule(&rule, &increment)) return;
  // Example: with rows (empty), (empty), X, (empty), the seed is row index 2 and only index 3 gets
  // a number. A filled first row is the seed itself, and the search is skipped.
  std::size_t seedRow = 0;
  if (firstNumber.empty()) {
    // empty rows above the first number stay empty
    while (seedRow < rows.size() && ValueToText(PostEdit(rows[seedRow]).get_value(), L"", false).empty()) ++seedRow;
    // No row holds a number, so there is nothing to continue from.
    if (seedRow == rows.size()) return;
  }
  const std::wstring seed = ValueToText(PostEdit(rows[seedRow]).get_value(), L"", false);
  std::vector<element> edits;
  for (std::size_t i = seedRow + 1; i < rows.size(); ++i) edits.push_back(PostEdit(rows[i]));
  if (FillFrom(seed, edits, rule, increment) && !edits.empty()) MarkChanged();
}

void CWritePostIDWindow::OnGenerateFromRow() {
  const std::vector<element> rows = Rows();
  // The row count stands for "not found" and also keeps the loop running, so the first checked or
  // current row wins.
  std::size_t start = rows.size();
  for (std::size_t i = 0; i < rows.size() && start == rows.size(); ++i)
    if (rows[i].get_state(htmlayout::STATE_CHECKED) || rows[i].get_state(htmlayout::STATE_CURRENT)) start = i;
  if (start == rows.size()) {
    Tell(L"请选择开始的行");
    return;
  }
  const std::wstring seed = ValueToText(PostEdit(rows[start]).get_value(), L"", false);
  if (seed.empty()) {
    Tell(kNoSeed);
    return;
  }
  std::wstring rule;
  int increment = 0;
  if (!ReadRule(&rule, &increment)) return;
  std::vector<element> edits;
  for (std::size_t i = start + 1; i < rows.size(); ++i) edits.push_back(PostEdit(rows[i]));
  if (FillFrom(seed, edits, rule, increment) && !edits.empty()) MarkChanged();
}

// Fills just the checked rows, in table order, from the first of them; unchecked rows in between
// keep their numbers and do not use one up. With rows 2, 5 and 6 checked, row 2 is the seed for 5,
// and 5 for 6.
void CWritePostIDWindow::OnGenerateForSelection() {
  std::wstring rule;
  int increment = 0;
  if (!ReadRule(&rule, &increment)) return;
  std::vector<element> edits;
  for (const element& row : Rows())
    if (row.get_state(htmlayout::STATE_CHECKED))
      if (element e = PostEdit(row)) edits.push_back(e);
  if (edits.empty() || ValueToText(edits.front().get_value(), L"", false).empty()) {
    Tell(kNoSeed);
    return;
  }
  const std::wstring seed = ValueToText(edits.front().get_value(), L"", false);
  // The seed's own edit is taken out, or its number would be replaced by the next one.
  edits.erase(edits.begin());
  if (FillFrom(seed, edits, rule, increment) && !edits.empty()) MarkChanged();
}

void CWritePostIDWindow::OnClear() {
  if (kind_ > 0) {
    Tell(L"该物流不允许清空");
    return;
  }
  for (const element& row : Rows())
    if (element e = PostEdit(row)) e.set_value(json::value(L""));
  MarkChanged();
}

// Both items continue from a seed, which kinds above zero do not use. The display is set at each
// opening because TakeRequest can change kind_ while the window lives.
bool CWritePostIDWindow::OnContextMenuRequest(const element&, void*) {
  const wchar_t* display = kind_ > 0 ? L"none" : nullptr;
  if (element e = FindCtrl(this, L"#mnu_gen_down_postid")) e.set_style_attribute(L"display", display);
  if (element e = FindCtrl(this, L"#mnu_gen_range_postid")) e.set_style_attribute(L"display", display);
  return false;  // the menu opens
}

// Asks for more numbers for the courier's pool. True means another allocation round is worth
// trying; on false the message has been shown, so the caller just stops.
bool CWritePostIDWindow::FetchPoolNumbers() {
  OuterOpResult r = TradeUtils::FetchWaybillNumbers(logisticId_);
  if (ValueToInt(r.get_item("bSuccess"), 0) != 0) return true;
  Tell(L"获取失败:" + ValueToText(r.get_item("ErrorMsg"), L"", false));
  return false;
}

// Each round asks for numbers for the rows still empty, fills in what came, and tops up the pool
// if that was short. With 5 empty rows and 3 numbers available, three rows are filled, the pool is
// fetched, and the next round asks for the other two.
void CWritePostIDWindow::AllocateServerNumbers() {
  const CurrentUserRecord user = BasicTools::GetCurrentUser();
  // Bounded whatever the server answers: a pool that keeps coming back short or an
  // answer for other orders cannot keep the press going.
  for (int round = 0; round < kMaxAllocationRounds; ++round) {
    std::vector<int> wanted;
    std::map<int, element> editById;
    for (const element& row : Rows()) {
      element edit = PostEdit(row);
      // Rows that hold a number are left alone, which also makes each round ask only for what the
      // last one did not deliver.
      if (!edit || !ValueToText(edit.get_value(), L"", false).empty()) continue;
      const int id = row.get_attribute_int(L"rec_id", 0);
      wanted.push_back(id);
      editById[id] = edit;
    }
    if (wanted.empty()) return;
    const std::string ids = JoinIntsA(",", wanted);
    // The limit is on the length of the joined text, commas included, not on the number of orders.
    if (ids.size() > kMaxAllocationIdsText) {
      Tell(L"订单数量过多，请从新选择");
      return;
    }
    std::vector<std::pair<int, std::wstring>> pairs;
    std::vector<int> unknown;
    try {
      soci::session& s = *CreateDbConnection();
      ExecuteWithValues(s,
                        "CALL SP_CREATE_POSTID(@P_TradeIDS,@P_PostIDs,@P_ErrorCode,:LogisticID,:TradeIDs,:Operatorid)",
                        {logisticId_, ids, user.UID});
      std::wstring idText, numberText;
      int code = 0;
      // The procedure's results are MySQL user variables, which belong to one connection, so they
      // have to be read on the session that made the call.
      ForEachRow("SELECT @P_TradeIDS,@P_PostIDs,@P_ErrorCode", s, [&](const soci::row& r) {
        idText = CellText(r, 0);
        numberText = CellText(r, 1);
        code = static_cast<int>(db::CellInt(r, 2));
        return false;
      });
      // Nothing is written to the table in this case: once the lists differ in length, it is not
      // known which number belongs to which order.
      if (code == 1 || !PairAllocatedNumbers(SplitComma(idText), SplitComma(numberText), wanted, &pairs, &unknown)) {
        Tell(kAllocationUnknown);
        return;
      }
    } catch (const std::exception&) {
      Tell(L"分配物流单号错误");
      return;
    }
    // The lookup finds an edit for each pair, because PairAllocatedNumbers lets through only ids
    // from wanted.
    for (const auto& [id, number] : pairs) editById[id].set_value(json::value(number));
    if (!pairs.empty()) MarkChanged();
    // Tested after filling, so the numbers for listed orders are kept and marked even when the
    // answer also named others.
    if (!unknown.empty()) {
      Tell(kAllocationForeign);
      return;
    }
    if (pairs.empty()) {
      // This counts the rounds that brought no number over the whole request, while round counts
      // within one press; TakeRequest sets it back to 0.
      if (fetchRetryCount_ >= kMaxAllocationRounds) {
        Tell(L"每次最多获取500个单号");
        return;
      }
      ++fetchRetryCount_;
    } else if (pairs.size() >= wanted.size()) {
      // All the empty rows were served, so the pool needs no topping up.
      return;
    }
    if (!FetchPoolNumbers()) return;
  }
}

// Checks all rows before writing a single one, then updates the opener's list. False comes after a
// message, and OnSave then goes no further. The first check to fail decides the message, in the
// order duplicate, empty, format, other holder.
bool CWritePostIDWindow::CheckAndSave() {
  const std::vector<element> rows = Rows();
  std::wstring pattern;
  int unchecked = 0, duplicatable = 0, emptyAllowed = 0;
  try {
    ForEachServerRow("select RegMailNo,`bUnChkRegExp` from g_cfg_logisticlist where LogisticID=:p1",
                     [&](const soci::row& r) {
                       pattern = CellText(r, 0);
                       unchecked = static_cast<int>(db::CellInt(r, 1));
                       return false;
                     },
                     {logisticId_});
    duplicatable = BasicTools::GetSysConfigInt("trade_bPostIDDuplicatable");
    emptyAllowed = BasicTools::GetSysConfigInt("trade_bPostIDEmpty");
  } catch (const std::exception&) {
    Tell(kEntryNetworkError);
    return false;
  }
  bool enforce = !pattern.empty() && unchecked == 0;
  if (enforce) {
    bool valid = true;
    // A trial with an empty number, just to learn whether the pattern compiles; the match result
    // is ignored. The later calls can therefore pass null for valid.
    WaybillNumberMatches(pattern, L"", &valid);
    if (!valid) {
      // a pattern the engine cannot take is not enforced, as if its check were off
      Tell(L"物流公司的单号规则无法识别，本次不检查单号格式");
      enforce = false;
    }
  }
  // These lists and rows share one index, which refusal.row and the writes below rely on.
  std::vector<int> rowIds;
  std::vector<std::wstring> numbers, olds;
  for (const element& row : rows) {
    rowIds.push_back(row.get_attribute_int(L"rec_id", 0));
    numbers.push_back(ValueToText(PostEdit(row).get_value(), L"", false));
    olds.push_back(row.get_attribute(L"wsOldPostID", L""));
  }
  // A number held by another order of this same list is not a stranger's, so numbers can be moved
  // between listed orders.
  const std::set<int> own(rowIds.begin(), rowIds.end());
  const CurrentUserRecord user = BasicTools::GetCurrentUser();
  // Filled inside the transaction but shown after it, so no transaction stays open while a message
  // waits for the user.
  SaveRefusal refusal;
  std::vector<WaybillNoChange> changes;
  try {
    soci::session& s = *CreateDbConnection();
    // The holder check and the writes share one transaction: a number cannot be
    // saved by another user between them, and a failing write leaves nothing behind.
    CTransactionGuard guard(&s);
    std::map<std::wstring, std::pair<int, int>> holders;  // number -> holder, status
    if (!purchaseReturn_) {
      std::wstring joinedNumbers;
      for (std::size_t i = 0; i < numbers.size(); ++i) joinedNumbers += (i ? L"," : L"") + numbers[i];
      ForEachRow("CALL SP_EXAMINE_POSTID(:tradeids,:postids)", s,
                 [&](const soci::row& r) {
                   // If a number comes back more than once, emplace keeps the first holder.
                   holders.emplace(CellText(r, 2),
                                   std::make_pair(static_cast<int>(db::CellInt(r, 0)), static_cast<int>(db::CellInt(r, 1))));
                   return true;
                 },
                 {JoinIntsA(",", rowIds), joinedNumbers});
    }
    std::map<std::wstring, int> seen;
    for (std::size_t i = 0; i < rows.size() && refusal.text.empty(); ++i) {
      const std::wstring& number = numbers[i];
      // The count reaches 2 at the second use: for A, B, A the third row is refused and A is
      // named. A blank cannot get that far, because the first one is refused just below in its own
      // pass.
      if (emptyAllowed == 0 && ++seen[number] == 2) {
        refusal.text = L"当前填写的物流单号里有重复单号！" + number;
        break;
      }
      if (number.empty() && emptyAllowed == 0) {
        refusal.text = L"物流单号不完整！";
        break;
      }
      if (enforce && (emptyAllowed == 0 || !number.empty()) && !WaybillNumberMatches(pattern, number, nullptr)) {
        refusal.text = L"物流单号格式不正确！";
        break;
      }
      int holder = 0, status = 0;
      if (purchaseReturn_) {
        ForEachRow("SELECT OrderID FROM g_purchase_return WHERE PostID=:PostID LIMIT 1", s,
                   [&](const soci::row& r) {
                     holder = static_cast<int>(db::CellInt(r, 0));
                     return false;
                   },
                   {number});
      } else {
        // An empty number of an order can have no holder, so the lookup is skipped.
        if (number.empty()) continue;
        auto it = holders.find(number);
        if (it != holders.end()) std::tie(holder, status) = it->second;
      }
      if (holder > 0 && duplicatable == 0) {
        bool passes = false;
        // Up to status 5 a holder from this list is accepted; above that even a listed holder is
        // refused. If rows 7 and 8 are listed and row 7 takes the number of 8, it passes while 8
        // has status 3 and fails with status 6. Purchase returns have no status here, so it stays
        // 0.
        if (status <= 5) passes = (number.empty() && emptyAllowed == 1) || own.count(holder);
        if (!passes) {
          refusal.text = L"物流单号" + number + L"重复！";
          refusal.row = static_cast<int>(i);
        }
      }
    }
    if (!refusal.text.empty()) {
      guard.Rollback();
    } else {
      // Reached only when all rows have passed. Purchase returns are written row by row, changed
      // or not; orders are collected first, and just those of the kind without electronic numbers
      // whose text differs from the stored one.
      for (std::size_t i = 0; i < rows.size(); ++i) {
        if (purchaseReturn_) {
          ExecuteSql("purchase_return__update_expressno", {numbers[i], rowIds[i]});
        } else if (kind_ == kWaybillNone && numbers[i] != olds[i]) {
          changes.push_back({rowIds[i], numbers[i], L"物流单号从：" + olds[i] + L"改为：" + numbers[i]});
        }
      }
      for (const WaybillNoChange& c : changes) {
        const long long n =
            ExecuteCountingRows(s, "UPDATE g_trade_tradelist SET PostID=? WHERE TradeID=?", {c.postid, c.tradeid});
        // Zero affected rows is not yet an error: MySQL by default does not count a row that
        // already holds the same value. The count query tells that case, where saving goes on,
        // from an order that no longer exists.
        if (n == 0) {
          long long present = 0;
          ForEachRow("SELECT COUNT(*) FROM g_trade_tradelist WHERE TradeID=?", s,
                     [&](const soci::row& r) {
                       present = db::CellInt(r, 0);
                       return false;
                     },
                     {c.tradeid});
          // never create an order for an id that is gone
          if (present == 0) throw std::runtime_error("order " + std::to_string(c.tradeid) + " is gone");
        }
      }
      // Logged after all updates and in the same transaction, so a log line cannot remain for a
      // change that was undone.
      for (const WaybillNoChange& c : changes)
        ExecuteWithValues(s, "INSERT INTO g_trade_log (TradeID, OperatorID, LogDetail) VALUES (?, ?, ?)",
                          {c.tradeid, user.UID, c.logdetail});
      guard.Commit();
    }
  } catch (const std::exception&) {
    Tell(kSaveFailed);
    return false;
  }
  if (!refusal.text.empty()) {
    if (refusal.row >= 0) {
      // Only the holder check names a row; it is left as the single selected one, so the user can
      // see which number is meant.
      BasicTools::UnselectAllRows(rows[refusal.row]);
      rows[refusal.row].set_state(htmlayout::STATE_CHECKED);
    }
    Tell(refusal.text);
    return false;
  }
  // the opener's list only once the numbers are stored
  if (list_)
    for (std::size_t i = 0; i < rows.size(); ++i) {
      element row = list_.find_first(L"tr[rec_id=\"" + std::to_wstring(rowIds[i]) + L"\"]");
      if (!row) continue;
      SetElemText(row, L"td[field=PostID]", numbers[i]);
      if (!row.has_attribute(L"hidden")) row.set_attribute(L"hidden", L"");
    }
  return true;
}

// Runs in a fixed order: copy count, question about empty numbers, saving, send bills, waybills. A
// refusal at one step ends the run, but numbers saved by then stay saved. The changed mark is read
// once at the start and decides both the saving and whether the window closes at the end.
void CWritePostIDWindow::OnSave() {
  const bool changed = Changed();
  const int copies = GetCtrlInt(this, L"#edt_print_times", 0);
  if (copies < 1) {
    Tell(L"物流单打印次数不能小于1");
    return;
  }
  printIds_.clear();
  // Copies of one order stay together: ids 4 and 9 with two copies give 4,4,9,9.
  for (int id : ids_)
    for (int c = 0; c < copies; ++c) printIds_.push_back(id);
  if (copies >= 2) {
    // A trace note for the server; printing does not depend on it, so a failure is ignored.
    try {
      ExecuteWithValues(*CreateDbConnection(), "SET @global_debug_db_trace=:str",
                        {std::wstring(L"物流单打印次数：") + std::to_wstring(copies)});
    } catch (const std::exception&) {
    }
  }
  if (kind_ > 0) {
    for (const element& row : Rows())
      if (ValueToText(PostEdit(row).get_value(), L"", false).empty()) {
        if (!AskYesNo(nullptr, hwnd(), L"热敏打印，物流单号为空，是否继续?\n(本次打印后续订单为空将不再提示)")) return;
        // Asked once, at the first empty row, whatever the number of empty ones.
        break;
      }
  }
  if (changed && !CheckAndSave()) return;
  // Nothing to print, or the print was already handed over and this press only saves the numbers
  // entered afterwards.
  if (!print_ || !printPending_) {
    CloseWithResult(this, 1);
    return;
  }
  if (GetCtrlInt(this, L"#chk_sndbill") > 0) {
    int templateId = sendBillTemplateId_;
    try {
      if (ReadLocalConfigInt("trade_bPrintConfirmSndTemplate", 0) != 0) {
        int chosen = templateId;
        if (!PromptSelect(chosen, L"当前模板：", hwnd(), L"选择发货单模板", templateId, 0,
                          L"trade_print_sendbill_list_info", 1))
          return;
        templateId = chosen;
      }
      // Kept in the member and in the local settings, so the next question starts from the
      // template used last.
      sendBillTemplateId_ = templateId;
      const std::string value = std::to_string(templateId);
      LocalConfigSession() << "insert or replace into config(key, value) values('trade_PrintSndTemplateID', ?)",
          soci::use(value);
    } catch (const std::exception&) {
      Tell(kEntryNetworkError);
      return;
    }
    // Uses ids_ and not printIds_, so the waybill copy count does not multiply the send bills.
    std::vector<int> once = ids_;
    // Without the send bills the waybills are not started either.
    if (!PrintSendBills(list_, hwnd(), once, true, templateId)) return;
    if (list_)
      for (int id : ids_) {
        element row = list_.find_first(L":root > tr[rec_id=\"" + std::to_wstring(id) + L"\"]");
        if (!row) continue;
        row.set_attribute(L"data-bPrintSndBill", L"1");
        SetElemText(row, L"[field=bPrintSndBill]", L"是");
        if (!row.has_attribute(L"hidden")) row.set_attribute(L"hidden", L"");
      }
  }
  StartPrintHandOver();
  // Without electronic numbers and without changes the window stays open after printing and turns
  // into an entry page, so that numbers can be filled in then. With printPending_ false, the next
  // save closes it instead of printing again.
  if (!changed && kind_ == kWaybillNone) {
    printPending_ = false;
    if (element b = FindCtrl(this, L"#btn_save")) b.set_text(L"保存");
    SetTitle(L"保存物流单号");
    Body().set_attribute(L"show_mode", L"write");
    Body().set_attribute(L"log_mode", L"nolog");
    std::vector<element> rows = Rows();
    if (!rows.empty())
      if (element e = PostEdit(rows.front())) e.set_state(htmlayout::STATE_FOCUS);
    return;
  }
  CloseWithResult(this, 1);
}

// Starts the print window from a timer, so that OnSave can finish and close this window first.
// Everything the callback needs is copied, because the members may be gone by then. It expects
// printIds_ to be filled, which OnSave does.
void CWritePostIDWindow::StartPrintHandOver() {
  struct DeferredWaybillPrint {
    int LogisticID = 0;
    std::vector<int> ids;
    win::HWND owner = nullptr;
    bool bPurchaseReturn = false;
    element ListElement;
    int templateId = 0;
    CWritePostIDWindow* entry = nullptr;
    std::weak_ptr<bool> entryAlive;  // the entry pointer is good while this holds true
  };
  auto d = std::make_shared<DeferredWaybillPrint>();
  d->LogisticID = logisticId_;
  d->ids = printIds_;
  // The print window is opened over this window's owner, because this window may already be closed
  // when the timer fires.
  d->owner = win::GetWindow(hwnd(), win::GW_OWNER);
  d->bPurchaseReturn = purchaseReturn_;
  d->ListElement = list_;
  d->templateId = GetCtrlInt(this, L"#sel_template", 0);
  d->entry = this;
  d->entryAlive = alive_;
  // The copied shared pointer keeps the data alive until the callback is done.
  SetTimeout(10, [d] {
    if (d->owner) win::SetActiveWindow(d->owner);
    WaybillPrintParams params;
    params.LogisticID = d->LogisticID;
    params.TradeIDs = d->ids;
    params.source = d->bPurchaseReturn ? WaybillPrintSource::PurchaseReturns : WaybillPrintSource::Orders;
    params.ListElement = d->ListElement;
    params.TemplateID = d->templateId;
    params.noPreview = 0;
    // The call returns only when the print window is closed, and this window may have been closed
    // or given a new request meanwhile. The flag is therefore tested after it, not before.
    const int result = RunWindowModalByName("TradeExpressWindow", d->owner, &params, nullptr);
    // A print window that did not print must not read as printed to a modal opener.
    const std::shared_ptr<bool> alive = d->entryAlive.lock();
    if (result != 1 && alive && *alive) htmlayout::CCoolWindow::CloseWithResult(d->entry, 2);
  });
  if (d->owner) win::SetActiveWindow(d->owner);
}

QV_REGISTER_WINDOW(CWritePostIDWindow);
