/*
 * Lets the user find one order by a chosen kind of search and hands the order, or one of its goods
 * lines, back to the caller. BuildSearch turns the typed text into a statement key and a filter,
 * or into a refusal, and Page has the order list load the result. A click on an order fills the
 * goods list, and a double click in either list writes the ids into the caller's value and closes
 * with result 1. The caller's value must therefore outlive the window, which keeps only a pointer
 * to it.
 */
#include "orders/trade_select/trade_select_window.h"

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/trade_utils/order_dialog_params.h"

using htmlayout::dom::element;

namespace {

// Used only when the window opens without an order number; searches and the cancel button page
// with the other keys.
const char kOnLoadKey[] = "trade_query__trade_selector_onload";
// Counts over the customers too, for the key whose condition names them.
const char kByCustomerKey[] = "trade_query__trade_selector";
const char kKey[] = "trade_query__trade_selector2";
const char kGoodsKey[] = "trade_query__trade_selector_tradegoods";
constexpr int kByTradeNo = 1;  // #select_type: 按订单编号查询

// Gives 0 for an empty row or one without rec_id, which callers refuse with a test for values
// above 0. On an order row the id is the TradeID, on a goods row the SpecID.
int SelectRowId(const element& row) {
  return row ? row.get_attribute_int(L"rec_id", 0) : 0;
}

// A click that did not land on a table row gives an empty element, so SelectRowId turns it into 0
// instead of reading attributes of something else.
element EventRow(void* params) {
  auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params);
  return p && p->he && p->he.tag() == L"tr" ? p->he : element();
}

}  // namespace

const WindowClassRegistration& CTradeSelectWindow::Registration() {
  static const WindowClassRegistration r{"TradeSelectWindow", "CTradeSelectWindow", L"trade/trade_select.html",
                                         L"选择订单", 1024, 600, 0x928C0000, 0x928C0000, 0};
  return r;
}

CTradeSelectWindow::~CTradeSelectWindow() {
  tradeList_ = goodsList_ = element();
}

void CTradeSelectWindow::OnCreate(void* param) {
  std::wstring tradeNo;
  if (auto* params = static_cast<TradeSelectParams*>(param)) {
    auto it = params->find("tradeinfo");
    // Borrowed from the caller, never freed here.
    if (it != params->end()) result_ = static_cast<json::value*>(it->second);
    it = params->find("tradeno");
    if (it != params->end() && it->second) tradeNo = Trim(*static_cast<const std::wstring*>(it->second));
  }
  // The caller's map is written only on a pick, so a closed picker changes nothing;
  // a value not set yet becomes the map then.
  if (result_ && !result_->is_map() && !result_->is_undefined() && !result_->is_null()) result_ = nullptr;
  tradeList_ = FindCtrl(this, "#trade_list");
  goodsList_ = FindCtrl(this, "#trade_goods_list");
  if (goodsList_) goodsList_.xcall("attach", {json::value(kGoodsKey)});
  if (tradeNo.empty()) {
    if (tradeList_) tradeList_.xcall("page_bind", {json::value(kOnLoadKey)});
    return;
  }
  // the number the caller's form holds: opened as a search by order number, so the
  // user sees that order and can search on from the same box
  SetCtrlInt(this, "#select_type", kByTradeNo);
  SetCtrlText(this, "#search_text", tradeNo.c_str());
  const Search s = BuildSearch(kByTradeNo, tradeNo);
  Page(s.key, s.filter);
}

// Gives either a key with its filter or a refusal with a null key, so callers must test the
// refusal before paging. Static and free of window state: OnCreate uses it for the number handed
// in, OnSearch for the typed text.
CTradeSelectWindow::Search CTradeSelectWindow::BuildSearch(int type, const std::wstring& typed) {
  Search s;
  const std::wstring text = Trim(typed);
  if (text.empty()) {
    s.refusal = L"请输入搜索内容!";
    return s;
  }
  // The length rules count the text as it would stand escaped in a literal, so
  // they refuse exactly what they always did.
  const std::size_t plainLength = QuoteSql(text, false, false).size();
  const std::size_t patternLength = Trim(QuoteSql(text, false, true)).size();
  const std::string utf8 = qv::WideToUtf8(text);
  s.key = kKey;
  switch (type) {
    case 1: s.filter.Add(" AND tt.TradeNO = :kw", {{"kw", db::SqlValue(utf8)}}); break;
    case 2: s.filter.Add(" AND tt.TradeNO2 LIKE :kw", {{"kw", db::SqlValue(utf8 + "%")}}); break;
    case 3: s.filter.Add(" AND tt.PostID = :kw", {{"kw", db::SqlValue(utf8)}}); break;
    case 4: {
      if (patternLength < 2) {
        s.refusal = L"按客户网名查询不得少于两字";
        break;
      }
      // Escape first, then turn blanks into wildcards: the other way round the new % signs would
      // be escaped to literal ones. "ab cd" becomes "ab%cd%" once the closing % is added.
      std::string pattern = db::SqlFilter::EscapeLike(utf8);
      for (char& c : pattern)
        if (c == ' ') c = '%';
      // The condition names cc, the customer table, which the statement under kKey does not count
      // over.
      s.key = kByCustomerKey;
      s.filter.Add(" AND cc.NickName LIKE :kw", {{"kw", db::SqlValue(pattern + "%")}});
      break;
    }
    case 5:
      if (plainLength < 2) {
        s.refusal = L"按收货人查询不得少于两字";
        break;
      }
      s.filter.Add(" AND tt.SndTo LIKE :kw", {{"kw", db::SqlValue(utf8 + "%")}});
      break;
    case 6:
      s.filter.Add(" AND tt.Adr LIKE :kw", {{"kw", db::SqlValue(qv::WideToUtf8(MakeLikePattern(text)))}});
      break;
    case 7:
      if (patternLength < 4) {
        s.refusal = L"按电话查询需至少输入前四位数";
        break;
      }
      s.filter.Add(" AND tt.Tel LIKE :kw", {{"kw", db::SqlValue(db::SqlFilter::EscapeLike(utf8) + "%")}});
      break;
    // An unknown type keeps kKey with an empty filter, so it pages without a condition.
    default: break;
  }
  // A refused case breaks out after the key was set, so the key is taken back here.
  if (s.refusal) s.key = nullptr;
  return s;
}

void CTradeSelectWindow::Page(const char* key, const db::SqlFilter& filter) {
  if (!tradeList_) return;
  json::value result;
  tradeList_.xcall("page_bind", {json::value(key), filter.ToValue()}, &result);
  // The list reports a failed load as a map with a "code" entry and the text in "error"; other
  // results are passed over silently.
  if (result.is_map() && !result.get_item("code").is_undefined())
    ShowMessage(false, result.get_item("error").to_string(), hwnd());
}

void CTradeSelectWindow::OnSearch() {
  const Search s = BuildSearch(GetCtrlInt(this, "#select_type", 0), GetCtrlText(this, "#search_text", L""));
  if (s.refusal) {
    ShowMessage(false, s.refusal, hwnd());
    return;
  }
  Page(s.key, s.filter);
}

void CTradeSelectWindow::OnSearchCancel() {
  // An empty filter pages the list without a condition.
  Page(kKey, db::SqlFilter());
}

bool CTradeSelectWindow::OnTradeClick(const element&, void* params) {
  const int tradeId = SelectRowId(EventRow(params));
  if (tradeId > 0 && goodsList_) goodsList_.xcall("bind", {json::value(kGoodsKey), json::value(tradeId)});
  return false;
}

bool CTradeSelectWindow::OnTradeDoubleClick(const element&, void* params) {
  const int tradeId = SelectRowId(EventRow(params));
  if (tradeId <= 0) {
    ShowMessage(false, L"请选中一个订单!", hwnd());
    return true;
  }
  // Without a usable value from the caller the window still closes with 1, but the pick is written
  // nowhere.
  if (result_) {
    result_->set_item("TradeID", json::value(tradeId));
    result_->set_item("SpecID", json::value(-1));
  }
  CloseWithResult(this, 1);
  return true;
}

bool CTradeSelectWindow::OnGoodsDoubleClick(const element&, void* params) {
  const element row = EventRow(params);
  // A goods row carries both ids: its order in data-TradeID and its SpecID in rec_id. Both must be
  // above 0, so a SpecID of -1 in the result can only mean the whole order.
  const int tradeId = row ? row.get_attribute_int(L"data-TradeID", 0) : 0;
  if (tradeId <= 0) {
    ShowMessage(false, L"货品关联的订单无效,请重新选择!", hwnd());
    return true;
  }
  const int specId = SelectRowId(row);
  if (specId <= 0) {
    ShowMessage(false, L"选择的货品无效,请重新选择!", hwnd());
    return true;
  }
  if (result_) {
    result_->set_item("TradeID", json::value(tradeId));
    result_->set_item("SpecID", json::value(specId));
  }
  CloseWithResult(this, 1);
  return true;
}

bool CTradeSelectWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  using W = CTradeSelectWindow;
  // The empty entry at the end closes the table, so new entries go before it.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list", TABLE_ROW_CLICK, &W::OnTradeClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_list", TABLE_ROW_DBL_CLICK, &W::OnTradeDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#trade_goods_list", TABLE_ROW_DBL_CLICK, &W::OnGoodsDoubleClick),
      {},
  };
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CTradeSelectWindow);
