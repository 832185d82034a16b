#pragma once
// What the money entry windows share: the counterpart selector (kind, name, pick
// button, pre-deposit area), the numbered line table with a result cell per line,
// and the save button's save-then-lock switch (`bnew`).
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/base/base_window.h"
#include "db/decimal.h"
#include "platform/htmlayout/dom.h"
#include "services/money_utils/money_bills.h"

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

// The dues forms' kind dropdown chose the option of `prm` (behaviour event parameters):
// "#btn_select" follows the kind and "#sel_customer" gets its names; false (after
// telling) when they cannot be loaded.
bool DueKindChanged(CBaseWindow* w, void* prm);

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

// What a money form says after a reply was lost; the form then shows what is stored.
inline constexpr wchar_t kOutcomeUnknown[] = L"操作结果未知，已重新读取，请核对";
// A line's result when its booking is known not stored after a lost reply.
inline constexpr wchar_t kLineNotStored[] = L"网络中断，未保存，已重新连接，请重新保存";
// A booking whose reply was lost and that is not known booked: says so (unless the
// failed reconnect said it already) and answers true; false for a booking made or refused.
bool TellLostBooking(CBaseWindow* w, const MoneyUtils::BookingOutcome& b);

// One booking sent at most once (MoneyUtils::BookOnce) under the key `holder` keeps
// in its attribute "booking": a booking whose outcome stayed unknown goes again under
// the same key, so a stored one is found and not booked twice. The key is dropped once
// the outcome is known.
MoneyUtils::BookingOutcome BookKept(const htmlayout::dom::element& holder,
                                    const std::function<MoneyUtils::MoneyResult()>& book,
                                    const wchar_t* failedText = L"执行发生异常!");
// The same with the key in a variable of the window's.
MoneyUtils::BookingOutcome BookKept(std::string& key, const std::function<MoneyUtils::MoneyResult()>& book,
                                    const wchar_t* failedText = L"执行发生异常!");

// A kept key is sent again by the next press, which then finds the booking made of the
// values sent the first time: while `unknown`, the fields a booking was made of (under
// `root`) stay as sent and cannot be edited; once the outcome is known they are released.
void HoldWhileUnknown(const htmlayout::dom::element& root, bool unknown, std::initializer_list<const char*> fields);
// Whether `holder` keeps the key of a booking whose outcome is not known.
bool KeepsBooking(const htmlayout::dom::element& holder);

// The trimmed text of an element under `root`.
std::wstring TrimmedText(const htmlayout::dom::element& root, const char* sel);

}  // namespace money_entry
