#pragma once
// The list of platform orders that the original-orders window and the archived
// platform orders window both show: paging by a record key, keyword searches that
// only ever bind the keyword, and the clicked order's remarks and goods.
#include <vector>

#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/value.h"

class CBaseWindow;

namespace PlatformOrderList {

// The record key and bound values of a keyword search, or the refusal.
struct Search {
  const char* key = nullptr;
  std::vector<json::value> values;
  const wchar_t* refusal = nullptr;
};

// Binds the first page of `list` to the record `key` with `values`; the list
// method's result map (nothing when there is no list).
json::value Page(const htmlayout::dom::element& list, const char* key, const std::vector<json::value>& values);

// A refused search says why; one with a key pages the list, one without does nothing.
void RunSearch(CBaseWindow* window, const htmlayout::dom::element& list, const Search& search);

// The table row a row event names, or none.
htmlayout::dom::element EventRow(void* params);

// The clicked order: its buyer and seller remarks into #customer_remark and #remark,
// its goods lines into `goods` by the record `goodsKey` bound with `billId`. A failing
// read says its error.
void ShowOrder(CBaseWindow* window, const htmlayout::dom::element& row, const htmlayout::dom::element& goods,
               const char* goodsKey, const json::value& billId);

}  // namespace PlatformOrderList
