/*
 * Packs ids and texts into a value map, runs a named after-sales window modally with it, and turns
 * the window's result into a bool. The openers differ only in the window name and the keys they
 * set, and all end in RunDialog. AddCasePictureTag stands apart: it builds one picture tag
 * straight into a page the caller already shows.
 */
#include "services/sales_service_utils/aftersales_openers.h"

#include "app/registry/window_registry.h"

namespace SalesServiceUtils {

namespace {

// The map goes in by address and must outlive the modal run, so each opener keeps it as a local.
// Any result but 1 counts as not saved.
bool RunDialog(const char* name, win::HWND owner, json::value& map) {
  return RunWindowModalByName(name, owner, &map, nullptr) == 1;
}

}  // namespace

bool OpenNewServiceCase(win::HWND owner, int tradeId, int customerId) {
  json::value map = json::value::make_map();
  map.set_item("tradeid", json::value(tradeId));
  map.set_item("customerid", json::value(customerId));
  map.set_item("caseinfo", json::value(std::wstring()));
  return RunDialog("NewServiceCaseWindow", owner, map);
}

bool OpenNewServiceCaseForTrade(int tradeId, const std::wstring& caseInfo, win::HWND owner) {
  json::value map = json::value::make_map();
  map.set_item("tradeid", json::value(tradeId));
  map.set_item("caseinfo", json::value(caseInfo));
  return RunDialog("NewServiceCaseWindow", owner, map);
}

bool OpenNewSellback(int tradeId, win::HWND owner) {
  json::value map = json::value::make_map();
  map.set_item("tradeid", json::value(tradeId));
  return RunDialog("SellbackNewWindow", owner, map);
}

bool OpenNewFault(FaultSourceType sourceType, int sourceId, win::HWND owner) {
  json::value map = json::value::make_map();
  map.set_item("SourceType", json::value(static_cast<int>(sourceType)));
  map.set_item("SourceID", json::value(sourceId));
  return RunDialog("FaultNewWindow", owner, map);
}

// Kind 1 with id 57 gives customerid 0 and tradeid 57. Kind 2 still opens the window, with both
// ids 0.
bool OpenManualTrade(win::HWND owner, int kind, int id) {
  json::value map = json::value::make_map();
  map.set_item("type", json::value(kind));
  map.set_item("customerid", json::value(kind == 0 ? id : 0));
  map.set_item("tradeid", json::value(kind == 1 ? id : 0));
  return RunDialog("TradeManualWindow", owner, map);
}

bool AddCasePictureTag(const std::wstring& url, const std::wstring& name,
                       const htmlayout::dom::element& container, bool deletable) {
  using htmlayout::dom::element;
  htmlayout::Document* doc = container ? container.document() : nullptr;
  // A null container, or one without a document, gets no tag, yet the answer is still true.
  if (!doc) return true;
  element div = element::create(*doc, L"div");
  const unsigned count = container.children_count();
  // Counts the trailing children that must stay behind the new tag. With five children and the
  // upload button the tag goes in at index 3, without the button at 4. The comparison below keeps
  // the unsigned subtraction from wrapping on a container with too few children.
  const unsigned before = container.find_first(L"#btn_update_pic") ? 2u : 1u;
  container.insert(div, count >= before ? count - before : 0u);
  div.set_style_attribute(L"flow", L"horizontal");
  div.set_style_attribute(L"width", L"max-intrinsic");
  div.set_style_attribute(L"border", L"solid 1px gray");
  div.set_style_attribute(L"padding", L"3px");
  div.set_attribute(L"pic_name", std::wstring_view(name));
  div.set_attribute(L"pic_url", std::wstring_view(url));
  element span = element::create(*doc, L"span", name);
  div.append(span);
  span.set_style_attribute(L"font-weight", L"bold");
  span.set_style_attribute(L"font-size", L"16");
  span.set_style_attribute(L"color", L"red");
  span.set_style_attribute(L"width", L"max-intrinsic");
  span.set_attribute(L"picture", std::wstring_view(L""));
  // The delete button only carries an attribute; no click handler is attached here, so the page
  // has to handle it.
  if (deletable) {
    element del = element::create(*doc, L"btn", L"×");
    div.append(del);
    del.set_attribute(L"picture_delete", std::wstring_view(L""));
  }
  return true;
}

}  // namespace SalesServiceUtils
