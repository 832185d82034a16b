#pragma once
// What the finance check and the pre-order list narrow their order lists with alike:
// tree nodes naming statements, the keyword rows with their shapes, the remark switch
// of the filter panel, the panel's reset, and the pasted lists of platform numbers or
// nicknames with the entries that matched nothing.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "orders/common/keyword_search.h"
#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"

class CBaseWindow;

namespace processing_filters {

struct TreeNode {
  int value;
  const char* key;
};

// The key of the node's value, null for group nodes and values the tree lacks.
const char* TreeNodeKey(const TreeNode* table, std::size_t size, int value);
template <std::size_t N>
const char* TreeNodeKey(const TreeNode (&table)[N], int value) {
  return TreeNodeKey(table, N, value);
}
// The `value` of the node a tree reports as newly selected (0 when it has none).
int SelectedNodeValue(void* behaviorParams);

// Pages the list with the key and its values (page_bind starts from a fresh query
// state), then empties the detail memo; a null key binds nothing but still empties it.
void BindListAndReset(const htmlayout::dom::element& list, const char* key, const std::vector<json::value>& values,
                      const std::function<void()>& resetDetails);

// Pages the list with a keyword search; false, "搜索出错！" told, when the call fails or
// the list answers with an error code. A null key or a missing list binds nothing.
bool BindSearchPage(win::HWND owner, const htmlayout::dom::element& list, const char* key,
                    const std::vector<json::value>& values);

// The keyword search of a desk's table: a refusal, no key, or the key with its
// values. "%", "_" and "\" typed into a LIKE search match themselves.
order_search::KeywordSearch BuildSearch(const order_search::KeywordSearchRow* table, std::size_t size, int type,
                                        const std::wstring& keyword);

// `#sel_remark` of the panel: 0 all remark inputs off and empty; 1, 2 and 5 leave only
// the customer's, the service's or the print remark on; anything else all on. Inputs
// the page lacks are skipped.
void ApplyRemarkChoice(CBaseWindow* window, int value);
// Empties the panel `#tradesort`: texts and times "", the other controls -1, then
// `#sel_filter_cod` 0 ("全部"), since its -1 means "否".
void ResetFilterPanel(CBaseWindow* window);

// A pasted list: line breaks join the text on both sides, pieces split at ",", each
// trimmed; empty pieces and repeats are dropped.
std::vector<std::wstring> ImportEntries(const std::wstring& text);

struct ImportList {
  const wchar_t* noEntries;  // message when nothing is left
  const char* table;         // entries (unique)
  const char* column;
  std::size_t width;         // the column's length; longer entries cannot match
  const char* create;
  const char* truncate;
  const char* listKey;       // the list statement reading the entries
  const char* unmatchedCreate;
  const char* unmatchedTruncate;
  const char* unmatchedInsert;
  const char* unmatchedSelect;
  const wchar_t* unmatchedTitle;
  const wchar_t* unmatchedCaption;
};

// The entries of `text` that the table takes and those too long for its column.
struct ImportSplit {
  std::vector<std::wstring> stored, tooLong;
};
ImportSplit SplitImport(const ImportList& list, const std::wstring& text);

// One import: the editor with the kept text, the entries stored as bound rows, the
// list rebound, then the entries that matched no order listed. What ran before an
// error stays done.
void RunImport(const ImportList& import, std::wstring& kept, win::HWND owner, const htmlayout::dom::element& list,
               const std::function<void()>& resetDetails);

}  // namespace processing_filters
