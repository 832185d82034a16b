#pragma once
// How the arrival check reads the numbers of its cells.
#include <cwchar>
#include <string>

#include "app/elements/element_helpers.h"
#include "db/decimal.h"
#include "platform/base/textfuncs.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/dom.h"
#include "services/basic_tools/sys_config.h"

namespace purchase_check {

// A count or price text as a decimal: an empty text reads "0.0", one that is no
// number reads 0.
inline decimal CellDecimal(const std::wstring& text) {
  const std::wstring t = ::Trim(text);
  return decimal(t.empty() ? std::wstring(L"0.0") : t);
}
// The whole part of a count text (a fraction cut, an empty text 0).
inline int CellInt(const std::wstring& text) { return static_cast<int>(std::wcstol(text.c_str(), nullptr, 10)); }

// sys_IntGoodsCount as the server holds it now; on when missing, as the count cells
// show it.
inline bool WholeCountsNow() {
  const std::wstring v = ::Trim(qv::Utf8ToWide(BasicTools::GetSysConfig("sys_IntGoodsCount")));
  return v.empty() || std::wcstol(v.c_str(), nullptr, 10) != 0;
}

// A row's remark as typed: an added row's edit, or the text of an order row's
// remark cell (an edit with its button).
inline htmlayout::dom::element RemarkEdit(const htmlayout::dom::element& row) {
  const htmlayout::dom::element cell = row ? row.find_first(L"[field=Remark]") : htmlayout::dom::element();
  if (!cell || cell.tag() != L"td") return cell;
  const htmlayout::dom::element edit = cell.find_first(L"widget");
  return edit ? edit : cell;
}
inline std::wstring RemarkOf(const htmlayout::dom::element& row) {
  const htmlayout::dom::element e = RemarkEdit(row);
  if (!e) return std::wstring();
  return e.tag() == L"input" || e.tag() == L"widget" ? ElementValueText(e, L"") : e.text();
}
inline void SetRemark(const htmlayout::dom::element& row, const std::wstring& text) {
  if (const htmlayout::dom::element e = RemarkEdit(row)) {
    if (e.tag() == L"td") e.set_text(text);
    else e.set_value(json::value(text));
  }
}

}  // namespace purchase_check
