#pragma once
// What the money entry windows share: the counterpart selector (kind, name, pick
// button, pre-deposit area), the numbered line table with a result cell per line,
// and the save button's save-then-lock switch (`bnew`).
#include <string>
#include <vector>

#include "app/base/base_window.h"
#include "db/decimal.h"
#include "platform/htmlayout/dom.h"

namespace money_entry {

inline constexpr wchar_t kCaption[] = L"雀洛管理系统";
inline constexpr int kLineCount = 40;

void Say(CBaseWindow* w, const std::wstring& text);
bool Ask(CBaseWindow* w, const std::wstring& text);

// "12.5000": four decimals, zeros kept.
std::wstring Amount4(const decimal& d);

// The counterpart of a money form: kind dropdown, editable name dropdown, the pick
// button (only customers and other units have a list to pick from) and, where the
// form has one, the pre-deposit area shown for the chosen counterpart.
class CounterpartSelector {
 public:
  struct Ids {
    const char* kind;
    const char* name = "#sel_customer";
    const char* pick = "#btn_add";
    const char* preArea = nullptr;  // none: no balance shown
    int direction = 0;              // 0 receipts, 1 payments
  };
  CounterpartSelector(CBaseWindow* w, Ids ids) : w_(w), ids_(ids) {}

  static bool Pickable(int kind) { return kind == 2 || kind == 5; }
  int Kind(int def = 0) const;
  std::wstring ShownName() const;
  // Fills the names for the kind selected now; the pick button follows the kind
  // when `setPick`.
  void Load(bool setPick);
  // A new kind chosen: false (after telling) when its names cannot be loaded.
  bool KindChanged(const htmlayout::dom::element& option);
  void Pick();
  // The typed or chosen name changed: its balance, for forms that show one.
  void NameChanged();
  // The counterpart named in the dropdown: false after telling the resolver's message.
  bool Resolve(int& kind, int& id) const;
  void ShowBalance(int kind, int id, bool tell) const;
  void HidePreArea() const;

 private:
  CBaseWindow* w_;
  Ids ids_;
};

// The numbered lines of `#tb_list`: the first data row is copied to make 40.
class LineTable {
 public:
  explicit LineTable(const char* resultSel) : resultSel_(resultSel) {}
  void Attach(const htmlayout::dom::element& table) { table_ = table; }
  const htmlayout::dom::element& table() const { return table_; }
  void FillRows(int count = kLineCount) const;
  std::vector<htmlayout::dom::element> Rows() const;      // every data row
  std::vector<htmlayout::dom::element> OpenRows() const;  // data rows not saved yet
  void ClearSelection() const;
  void SetResult(const htmlayout::dom::element& row, const std::wstring& text) const;
  std::wstring Result(const htmlayout::dom::element& row) const;
  // A saved row is disabled: later checks and saves pass it by.
  static void MarkSaved(const htmlayout::dom::element& row);
  // Every row enabled again with the given cells emptied.
  void ClearRows(const std::vector<const char*>& cells) const;
  decimal Sum(const wchar_t* amountSel) const;

 private:
  const char* resultSel_;
  htmlayout::dom::element table_;
};

// The save button switches a completed form to 新建; pressing it then starts afresh.
bool IsLocked(CBaseWindow* w);
void LockAfterSave(CBaseWindow* w);
void Unlock(CBaseWindow* w, const wchar_t* saveText = L"保存");

// The trimmed text of an element under `root`.
std::wstring TrimmedText(const htmlayout::dom::element& root, const char* sel);

}  // namespace money_entry
