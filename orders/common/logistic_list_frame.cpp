/*
 * Drives three page elements for a window: the list, the order info and the goods list. Attach
 * looks them up once and the other methods use the stored handles, skipping any pane the page
 * lacks. Commands go to the elements as named script calls with a statement key first. Attach must
 * come before calls that show a message or read the toolbar, since these use the window pointer
 * without a check.
 */
#include "orders/common/logistic_list_frame.h"

#include <cstdio>
#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

void LogisticListFrame::Attach(CBaseWindow* window) {
  window_ = window;
  list = FindCtrl(window, "#trade_list");
  goods = FindCtrl(window, "#trade_goods_list");
  info = FindCtrl(window, "#trade_info");
}

// Drops the element handles but keeps the window pointer; paging and refreshing then do nothing,
// and Rows returns an empty list.
void LogisticListFrame::Release() { list = goods = info = element(); }

void LogisticListFrame::Page(const char* key, const std::vector<json::value>& values) const {
  if (!list) return;
  // The statement key has to come first, with the bound values after it in their given order.
  std::vector<json::value> args{json::value(key)};
  args.insert(args.end(), values.begin(), values.end());
  list.xcall("page_bind", args);
}

void LogisticListFrame::Refresh() const {
  if (list) list.xcall("refresh", {});
}

void LogisticListFrame::AttachGoods(const char* key) const {
  if (goods) goods.xcall("attach", {json::value(key)});
}

void LogisticListFrame::SwitchToolbar(int searchType) const {
  const char* mode = searchType == 6 ? "sel_shop" : searchType == 7 ? "sel_logistic" : "search";
  SetCtrlAttrUtf8(window_, "body", L"show_mode", mode);
}

std::wstring LogisticListFrame::Keyword() const {
  const std::wstring keyword = Trim(GetCtrlText(window_, "#edt_keyword", L""));
  if (keyword.empty()) ShowMessage(false, L"请输入搜索条件", window_->hwnd());
  return keyword;
}

void LogisticListFrame::ShowDetail(const char* infoKey, const char* goodsKey, const json::value& id) const {
  // One variable serves both calls. Without an info pane it is no map and the goods are still
  // bound; without a goods pane it holds the info's successful answer, so the last check shows
  // nothing.
  json::value result;
  if (info) info.xcall("bind", {json::value(infoKey), id}, &result);
  if (result.is_map() && result.get_item("code").get(0) != 0) {
    ShowMessage(false, result.get_item("error").to_string(), window_->hwnd());
    // When the order info fails the goods are not bound, so the user sees one message rather than
    // two.
    return;
  }
  if (goods) goods.xcall("bind", {json::value(goodsKey), id}, &result);
  if (result.is_map() && result.get_item("code").get(0) != 0)
    ShowMessage(false, result.get_item("error").to_string(), window_->hwnd());
}

std::vector<element> LogisticListFrame::Rows(const wchar_t* selector) const {
  return list ? list.select_all(selector) : std::vector<element>{};
}

bool LogisticRowInt(const element& row, const wchar_t* name, int& out) {
  if (!row || !row.has_attribute(name)) return false;
  const std::wstring text = Trim(row.get_attribute(name, L""));
  // Nine characters at most keep the value within 999999999, so the int cannot overflow.
  if (text.empty() || text.size() > 9) return false;
  int v = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A minus is accepted only in first place and with something after it: "-12" skips the sign,
    // builds 12 and is negated below. "-", "+5" and "1.0" are refused, and out is then left
    // unchanged.
    if (text[i] == L'-' && i == 0 && text.size() > 1) continue;
    if (text[i] < L'0' || text[i] > L'9') return false;
    v = v * 10 + (text[i] - L'0');
  }
  out = text[0] == L'-' ? -v : v;
  return true;
}

element LogisticEventRow(void* params) {
  auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params);
  // Events from an element other than a table row give an empty element, which LogisticRowInt
  // accepts and answers with false.
  return p && p->he && p->he.tag() == L"tr" ? p->he : element();
}

std::wstring LogisticFormat(const wchar_t* format, int n) {
  wchar_t buf[256];
  // The format must take a single int, and the result has to fit 256 characters with its
  // terminator.
  std::swprintf(buf, sizeof buf / sizeof buf[0], format, n);
  return buf;
}
