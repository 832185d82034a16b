#pragma once
// What the stock document editors share: the cells of a goods line, the product
// caption, the page's drop-downs, remark numbers, the staged SN codes and the
// shortage colour of a line.
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "app/elements/element_helpers.h"
#include "db/decimal.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/value.h"
#include "platform/win/win.h"

namespace soci {
class row;
}
namespace htmlayout {
class CCoolWindow;
}

namespace stock_lines {

inline constexpr wchar_t kCaption[] = L"雀洛管理系统";

void Tell(win::HWND owner, const std::wstring& text);
bool Ask(win::HWND owner, const std::wstring& text);

// A member of an editor's parameter map as its opener wrote it (SetJsonRowField
// upper-cases the name) or as named.
json::value OpenerMember(const json::value& map, const char* name);
// The member as an integer: an int, or a text of digits only; 0 otherwise.
int OpenerInt(const json::value& map, const char* name);
// Reads the document an editor was given: when `open` finds none the window ends
// with 2 after `invalid`; a server error is told and the window stays as it is.
void OpenGivenDocument(htmlayout::CCoolWindow* window, const wchar_t* invalid, const std::function<bool()>& open);

// The element of a line that shows `field` (the cell or the control in it); fields
// compare without regard to case, as binding does.
// The table rows of a lines list past its fixed (header) rows, in list order.
std::vector<htmlayout::dom::element> ListLines(const htmlayout::dom::element& list);
// The line of one SKU (its rec_id); none when the list lacks it.
htmlayout::dom::element LineOfSpec(const htmlayout::dom::element& list, int specId);
htmlayout::dom::element Cell(const htmlayout::dom::element& row, const wchar_t* field);
// The cell's text, trimmed; `def` when empty.
std::wstring CellText(const htmlayout::dom::element& row, const wchar_t* field, const wchar_t* def);
// The same for a cell already found (none: `def`).
std::wstring TextOfCell(const htmlayout::dom::element& cell, const wchar_t* def);
decimal CellDecimal(const htmlayout::dom::element& row, const wchar_t* field, const wchar_t* def);
void SetCell(const htmlayout::dom::element& row, const wchar_t* field, const std::wstring& text);
// A line's own control found by id (its position controls and money edit).
htmlayout::dom::element LineControl(const htmlayout::dom::element& row, const wchar_t* id);
void Enable(const htmlayout::dom::element& e, bool on);
// A copy of the line template appended to `list`, its fields bound from the row through
// the editors' count transforms. Raises when binding fails, and leaves no line then.
htmlayout::dom::element AppendBoundLine(const htmlayout::dom::element& list, const htmlayout::dom::element& templ,
                                        const soci::row& row);
// A context menu's item `id` under `root`, enabled or disabled (state and attribute).
void EnableMenuItem(const htmlayout::dom::element& root, const wchar_t* id, bool on);
std::wstring CaptionText(const htmlayout::dom::element& dropdown);
void SetCaptionText(const htmlayout::dom::element& dropdown, const std::wstring& text);
// Shows the position in a line's dropdown: its option chosen, added when the SKU's
// positions do not list it (the temporary position, a position picked elsewhere).
void ShowPosition(const htmlayout::dom::element& select, int positionsId, const std::wstring& name);
// An integer count: "3", "3.0000"; anything else counts as 0.
int WholeCount(const std::wstring& text);

// The remarks "1".."N", padded with "0" to the width of N.
std::vector<std::wstring> NumberedRemarks(std::size_t lines);
// After asking, replaces the lines' remarks with their numbers.
void NumberLineRemarks(win::HWND owner, const std::vector<htmlayout::dom::element>& lines);
// Runs the cause picker `pickerKind`, binds `cause` again and shows the picked cause of
// other list `listType` as its caption (empty when nothing was picked).
void PickCause(win::HWND owner, int pickerKind, int listType, const htmlayout::dom::element& cause);
// Marks a goods line pink while its count is above its stock (texts that are no
// number count as 0); a null row does nothing.
void MarkStockShortageRow(const htmlayout::dom::element& row);

// A SKU found by its merchant code, as the editors' sheet imports read it.
struct SpecByCode {
  bool found = false;
  int SpecID = 0;
  std::wstring GoodsNO, GoodsName, SpecCode, SpecName;
};
// Raises on database failures.
SpecByCode FindSpecByCode(const std::wstring& code);
// A refused import row: the cells joined by "***", an empty cell as one blank.
std::wstring ImportRefusal(std::initializer_list<std::wstring> cells);

// The goods a scanned code names: with `kind` 1 a merchant code (the SKU's own barcode
// column), else any barcode through the goods look-up, which may ask which goods is
// meant. A package's `goodsId` is its SKU id when found by barcode. False when nothing
// matches; raises on database failures.
struct ScannedGoods {
  int specId = 0;
  int goodsId = 0;
  bool pack = false;
};
bool FindScannedGoods(win::HWND owner, int kind, const std::wstring& text, ScannedGoods& found);

}  // namespace stock_lines

namespace soci {
class session;
}
// Fills the session's tmp_sncode_check with the (SpecID, code) pairs, every value bound,
// 500 pairs a statement.
void FillSnCodeCheck(soci::session& s, const std::vector<std::pair<int, std::wstring>>& pairs);
