/*
 * Runs shared dialogs modally by their registered names, and selects or copies list rows. A picker
 * hands its window the address of a JSON map that carries the inputs in and the choice out, so the
 * choice is read from the same map after the run. Documents are told apart by type number: some
 * windows take the address of a plain integer, some a map, and the money lists go through
 * MoneyUtils.
 */
#include "services/basic_tools/pickers.h"

#include <soci/soci.h>

#include <cwchar>
#include <exception>
#include <string>

#include "app/base/table_text.h"
#include "app/base/validation.h"
#include "app/registry/window_registry.h"
#include "db/sql/thread_session.h"
#include "platform/htmlayout/events.h"
#include "platform/htmlayout/value.h"
#include "platform/win/dialogs.h"
#include "services/money_utils/money_lists.h"

using htmlayout::dom::element;

namespace BasicTools {

namespace {

// Text is read up to the first character that is not part of a number: "12 x" gives 12, and empty
// text or plain words give 0. A caller therefore cannot tell a stored 0 from a missing number.
int IntMember(const json::value& map, const char* key) {
  json::value v = map.get_item(key);
  if (v.is_int()) return v.get(0);
  // Windows fill some members from edits, as text.
  std::wstring t = v.to_string();
  return t.empty() ? 0 : static_cast<int>(std::wcstol(t.c_str(), nullptr, 10));
}

int RunWithMap(const char* name, win::HWND owner, json::value& map, const wchar_t* caption = nullptr) {
  return RunWindowModalByName(name, owner, &map, caption);
}

// The caller may add members before the run, as OpenArrivalOrder does with use_sn.
json::value ViewMap(int id) {
  json::value m = json::value::make_map();
  m.set_item("type", json::value(L"view"));
  m.set_item("order_id", json::value(id));
  return m;
}

// The two drill-down windows, through the money openers that own their contract.
int OpenDetailList(win::HWND owner, const wchar_t* title, const char* key, int id) {
  // Stays 0 unless the opener writes a result, which is how "nothing shown" reaches the caller.
  int result = 0;
  MoneyUtils::OpenCommonDetailWindow(title, nullptr, owner, key, json::value(std::to_wstring(id)), &result);
  return result;
}

int OpenPostageDetail(win::HWND owner, const wchar_t* title, const char* key, int id) {
  int result = 0;
  // The key is the second argument here but the fourth in OpenCommonDetailWindow.
  MoneyUtils::OpenPostageDetailWindow(title, key, owner, json::value(std::to_wstring(id)), &result);
  return result;
}

// The window takes the order's bUseSN flag in its map, so the flag is read first; when that read
// fails, the user gets a message and no window opens.
int OpenArrivalOrder(win::HWND owner, int id) {
  int useSn = 0;
  try {
    soci::session& s = *CreateDbConnection();
    // Without an indicator SOCI raises on a null column, and a null flag would end in the network
    // message instead of counting as 0.
    soci::indicator ind = soci::i_ok;
    int orderId = id;
    s << "SELECT bUseSN FROM g_purchase_arrivalorder WHERE AOrderID=:AOrderID", soci::use(orderId, "AOrderID"),
        soci::into(useSn, ind);
    // A missing row also counts as 0, and the window still opens.
    if (!s.got_data() || ind != soci::i_ok) useSn = 0;
  } catch (const std::exception&) {
    win::MessageBoxW(owner, L"网络错误，请重试", kProductCaption, win::MB_OK | win::MB_ICONWARNING);
    return 0;
  }
  json::value m = ViewMap(id);
  m.set_item("use_sn", json::value(useSn));
  return RunWithMap("PurchaseAOrderWindow", owner, m);
}

// Detail windows that take the address of the integer id.
const char* IdWindow(int type) {
  // Null sends OpenDocumentByType on to its own switch. A type named here never gets that far, so
  // a type belongs in one of the two places only.
  switch (type) {
    case 1: return "TradeDetailWindow";
    case 3: return "SellbackStockInDetailWindow";
    case 4: return "StockinDetailWindow";
    case 5: return "StockoutDetailWindow";
    case 6: return "MoneyInOutDetailWindow";
    case 12: return "StockPdDetailWindow";
    case 15: return "OriTradeDetailWindow";
    case 16: return "UserDetailWindow";
    case 17: return "TransferDetailWindow";
    case 18: return "FaultDetailWindow";
    default: return nullptr;
  }
}

}  // namespace

int SelectOtherConfigValue(int listNumber, win::HWND owner) {
  json::value m = json::value::make_map();
  m.set_item("value", json::value(listNumber));
  m.set_item("dbl_type", json::value(1));
  // The run's result is not used; the choice is told by select_value alone.
  RunWithMap("OtherConfigWindow", owner, m);
  return IntMember(m, "select_value");
}

bool SelectDateTime(const wchar_t* title, win::HWND parent, std::wstring& begin, std::wstring& end) {
  json::value m = json::value::make_map();
  m.set_item("title", json::value(title ? title : L""));
  m.set_item("startdate", json::value(begin));
  // Any result but 1 leaves both texts as the caller had them, unlike SelectTreeValue, which sets
  // its output to 0.
  if (RunWithMap("DateTimeSelectorWindow", parent, m) != 1) return false;
  begin = m.get_item("datetime_begin").to_string();
  end = m.get_item("datetime_end").to_string();
  return true;
}

bool SelectTreeValue(const char* catalogKey, win::HWND parent, int& value) {
  json::value m = json::value::make_map();
  m.set_item("SQL_Name", json::value(catalogKey ? catalogKey : ""));
  if (RunWithMap("CommonTreeSelectorWindow", parent, m) != 1) {
    value = 0;
    return false;
  }
  value = IntMember(m, "Value");
  return true;
}

int OpenDocumentByType(int type, win::HWND owner, int id) {
  if (const char* name = IdWindow(type)) {
    // The window gets the address of this local, which stays alive because the modal run ends
    // before the function returns.
    int documentId = id;
    return RunWindowModalByName(name, owner, &documentId, type == 12 ? L"盘点单详情" : nullptr);
  }
  switch (type) {
    case 2: {
      json::value m = ViewMap(id);
      return RunWithMap("PurchaseOrderWindow", owner, m);
    }
    case 7: return OpenDetailList(owner, L"应收应付单详细信息", "money_due_detail_dueid", id);
    case 8: return OpenDetailList(owner, L"担保交易单明细", "money_agent_detail_agentid", id);
    case 9: return OpenPostageDetail(owner, L"物流单详细信息", "money_postage_detail", id);
    case 10: return OpenPostageDetail(owner, L"货到付款详细信息", "money_codlist_detail", id);
    case 11: return OpenPostageDetail(owner, L"冲账记录信息", "money_due_charge_detail_chargeid", id);
    case 13: {
      json::value m = ViewMap(id);
      return RunWithMap("PurchaseReturnWindow", owner, m);
    }
    case 14: return OpenArrivalOrder(owner, id);
    case 19: {
      // The service case, read-only.
      json::value m = json::value::make_map();
      m.set_item("CaseID", json::value(id));
      m.set_item("bView", json::value(1));
      return RunWithMap("ServicesCaseDetailWindow", owner, m);
    }
    case 20: {
      // The repair order read-only.
      json::value m = json::value::make_map();
      m.set_item("open_mode", json::value(3));
      m.set_item("repair_id", json::value(id));
      m.set_item("caption", json::value(L"保修单明细"));
      return RunWithMap("RepairNewWindow", owner, m);
    }
    default: return 0;
  }
}

bool OpenLogisticTrace(const std::wstring& postId, win::HWND owner, int logisticId) {
  json::value m = json::value::make_map();
  m.set_item("logisticid", json::value(logisticId));
  m.set_item("postid", json::value(postId));
  RunWithMap("LogisticTraceOuterWindow", owner, m);
  return true;
}

// The row's index is passed on only when the table is its direct parent. Under a tbody, index()
// counts within the tbody and could point at another row of the table.
void UnselectAllRows(const element& row) {
  if (!row) return;
  element table = row.find_nearest_parent(L"table");
  if (!table) return;
  // the row keeps its states through the unselect: one chosen again is not restyled
  if (row.parent() == table)
    table.xcall("unselect_all", {json::value(static_cast<int>(row.index()))});
  else
    table.xcall("unselect_all", {});
  // Needed after both branches: a row whose index was not passed on may have just lost these
  // states.
  row.set_state(htmlayout::STATE_CURRENT | htmlayout::STATE_CHECKED);
}

bool CopyCheckedRowsToClipboard(const element& table) {
  if (!table) return false;
  std::wstring text;
  bool any = false;
  // A row counts as checked by its state or by its check attribute. The child selector keeps out
  // the rows of tables nested in cells.
  table.select(L":root > tr:checked,:root > tr[check=1]", [&](const element& row) {
    // `any` is tested rather than the text, because a first row with one empty cell adds nothing
    // to it: followed by a row "A", it must still give a line break before the "A".
    if (any) text += L'\n';
    any = true;
    for (unsigned i = 0; i < row.children_count(); ++i) {
      element cell = row.child(i);
      std::wstring t = cell.text();
      const wchar_t* dataType = cell.get_attribute(L"data_type");
      // Changes `t` in place, so it has to come before the text is appended.
      FormatCellForCopy(t, dataType);
      if (i) text += L'\t';
      text += t;
    }
    // False lets the selection go on to the next row; true would end it after the first.
    return false;
  });
  // With no checked row the clipboard is not touched and keeps what it held.
  return any && CopyTextToClipboard(text);
}

}  // namespace BasicTools
