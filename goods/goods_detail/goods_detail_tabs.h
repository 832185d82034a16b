#pragma once
// What the goods editor's tabs share: the checked row of a list, a cell's text, list
// binding and the editor's message caption.
#include <functional>
#include <string>
#include <vector>

#include "db/sql/statement_helpers.h"
#include "goods/goods_detail/goods_detail_window.h"
#include "platform/htmlayout/dom.h"

namespace goods_detail {

inline constexpr const wchar_t* kTabCaption = L"雀洛管理系统";

// The first checked row, else none.
htmlayout::dom::element CheckedRow(const htmlayout::dom::element& list);
// Every checked row in list order.
std::vector<htmlayout::dom::element> CheckedRowsOf(const htmlayout::dom::element& list);
// The text of the row's cell bound to `field`.
std::wstring CellText(const htmlayout::dom::element& row, const wchar_t* field);
// A row's integer id (`rec_id`), 0 when it has none.
int RecId(const htmlayout::dom::element& row);
// Binds a list to a catalog statement with its values.
void BindList(const htmlayout::dom::element& list, const char* key, const std::vector<json::value>& values);
void RefreshList(const htmlayout::dom::element& list);
// A decimal with as many decimals as it needs ("12.5000" -> "12.5", "" -> "0").
std::wstring ShortDecimalText(const std::wstring& text);

// Runs a tab's writes and their log rows in one transaction through db::GuardedChange;
// a lost reply is read back by the goods' newest log row the writes left. Tells the
// outcome (`done` when stored, "网络错误，请重试" on a refusal); true when it is
// stored or may be, so the tab reads its list again.
bool RunLoggedChange(CGoodsDetailWindow* w, const std::string& what, const std::function<void()>& writes,
                     const std::wstring& done = L"");

}  // namespace goods_detail
