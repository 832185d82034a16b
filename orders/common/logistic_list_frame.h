#pragma once
// The list, order-info and goods panes shared by the logistics sync and logistics push
// windows: the toolbar's search modes, the trimmed keyword, paging the list, the
// detail panes of a clicked row and the chosen rows.
#include <string>
#include <vector>

#include "app/registry/window_classes.h"
#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/value.h"

class LogisticListFrame {
 public:
  void Attach(CBaseWindow* window);
  void Release();

  void Page(const char* key, const std::vector<json::value>& values = {}) const;
  void Refresh() const;
  void AttachGoods(const char* key) const;
  // Body `show_mode` for a search type: 6 the shop drop-down, 7 the company drop-down,
  // any other the keyword edit.
  void SwitchToolbar(int searchType) const;
  // The keyword without surrounding blanks; empty after telling the user.
  std::wstring Keyword() const;
  // Binds the order info and the goods list to one order; a failure shows its text.
  void ShowDetail(const char* infoKey, const char* goodsKey, const json::value& id) const;
  std::vector<htmlayout::dom::element> Rows(const wchar_t* selector) const;

  htmlayout::dom::element list, goods, info;

 private:
  CBaseWindow* window_ = nullptr;
};

// An attribute holding a whole decimal number and nothing else.
bool LogisticRowInt(const htmlayout::dom::element& row, const wchar_t* name, int& out);
// The row of a table-row event, or none.
htmlayout::dom::element LogisticEventRow(void* params);
std::wstring LogisticFormat(const wchar_t* format, int n);
