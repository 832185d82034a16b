#pragma once
// What the goods and SKU pickers share: messages under the product caption, ids of a
// tree option and the options beneath it, the LIKE pattern of typed text, chosen rows
// of a list and rows cloned from a list's template.
#include <string>
#include <vector>

#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/value.h"
#include "platform/win/win.h"

namespace goods_pick {

void Say(win::HWND owner, const std::wstring& text);
// Yes/No with the information icon under the product caption.
bool Ask(win::HWND owner, const std::wstring& text);

// The option of a tree or select whose value is `value`; none when absent.
htmlayout::dom::element OptionOf(const htmlayout::dom::element& control, int value);
// The option's value, then the values of every option beneath it in document order.
std::vector<int> TreeIds(const htmlayout::dom::element& option);

// Blanks and ideographic spaces become "%" and "%" goes at both ends; the user's own
// "%" and "_" stay wildcards. The pattern is bound, so a quote is plain text; a
// backslash is doubled because the server's LIKE takes it as its escape character.
std::string TypedLikePattern(const std::wstring& text);

// Raises when a form's insert or update answered a failure ({code, error}): a database
// error carrying the form's code, so a lost connection (taken as possibly run) is told
// from a refusal; "保存失败" when the form gave no text.
void RaiseOnFormFailure(const json::value& answer);

// Data rows of a list table (its rows after the fixed rows and not of class header).
std::vector<htmlayout::dom::element> DataRows(const htmlayout::dom::element& list);
// Data rows in the checked state or carrying check="1", in list order.
std::vector<htmlayout::dom::element> CheckedRows(const htmlayout::dom::element& list);
// A row's rec_id as an integer; 0 when missing.
int RowId(const htmlayout::dom::element& row);
// Whether the list holds a data row with that rec_id.
bool HasRow(const htmlayout::dom::element& list, int id);
// The row named by the list's row_template; none when absent.
htmlayout::dom::element TemplateRow(const htmlayout::dom::element& list);
// A clone of the template row (by default the list's), appended to the list.
htmlayout::dom::element AppendTemplateRow(const htmlayout::dom::element& list,
                                          htmlayout::dom::element templ = {});

// Removing chosen rows: "请选择要删除的货品" without any, else asks "确定从列表中删除?".
void RemoveCheckedRows(win::HWND owner, const htmlayout::dom::element& list);

}  // namespace goods_pick
