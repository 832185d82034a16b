/*
 * Shared behaviour of the money entry forms: choosing a counterpart and showing its prepaid
 * balance, handling the table of entry lines, booking under a key, and locking the form after a
 * save. The state sits largely in the page: a disabled row is a saved one, a "booking" attribute
 * holds the key of a booking whose outcome is unknown, "booking-held" marks the fields frozen
 * meanwhile, and "bnew" on the save button tells a locked form. Code that changes one of these
 * marks has to keep the functions reading it in step.
 */
#include "money/common/money_entry_form.h"

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/money_utils/counterparts.h"
#include "services/money_utils/money_lists.h"

using htmlayout::dom::element;

namespace money_entry {

void Say(CBaseWindow* w, const std::wstring& text) {
  ShowMessage(false, text, w->hwnd());
}

// True means that the outcome was not stored or is unknown and the caller should stop. After a
// failed reconnect it returns true without a box of its own.
bool TellLostBooking(CBaseWindow* w, const MoneyUtils::BookingOutcome& b) {
  if (b.kind != MoneyUtils::BookingOutcome::kNotStored && b.kind != MoneyUtils::BookingOutcome::kUnknown) return false;
  if (!b.reconnectFailed) Say(w, b.kind == MoneyUtils::BookingOutcome::kNotStored ? kLineNotStored : kOutcomeUnknown);
  return true;
}

bool Ask(CBaseWindow* w, const std::wstring& text) {
  return AskYesNo(kCaption, w->hwnd(), text);
}

std::wstring Amount4(const decimal& d) {
  return d.ToWString(4);
}

std::wstring TrimmedText(const element& root, const char* sel) {
  return Trim(GetElemText(root, sel));
}

int CounterpartSelector::Kind(int def) const {
  return GetCtrlInt(w_, ids_.kind, def);
}

std::wstring CounterpartSelector::ShownName() const {
  // Filling the names leaves a blank in the caption; a name typed after it, or with a
  // blank of its own at an end, is still the name the user means.
  return Trim(GetCtrlText(w_, std::string(ids_.name) + ">caption"));
}

// With `setPick` false the pick button keeps its present state.
void CounterpartSelector::Load(bool setPick) {
  const int kind = Kind();
  MoneyUtils::LoadCounterpartOptions(FindCtrl(w_, ids_.name), kind);
  if (setPick) SwitchElemState(w_->root(), ids_.pick, !Pickable(kind), htmlayout::STATE_DISABLED);
}

// A missing option counts as kind 0. When the names cannot be loaded the method returns early, so
// the old name and the balance area stay as they were.
bool CounterpartSelector::KindChanged(const element& option) {
  const int kind = option ? option.get_attribute_int(L"value", 0) : 0;
  SwitchElemState(w_->root(), ids_.pick, !Pickable(kind), htmlayout::STATE_DISABLED);
  if (!MoneyUtils::LoadCounterpartOptions(FindCtrl(w_, ids_.name), kind)) {
    Say(w_, L"加载该收款对象下的客户失败!");
    return false;
  }
  SetCtrlText(w_, std::string(ids_.name) + ">caption", L"");
  HidePreArea();
  return true;
}

// The counterpart of KindChanged for pages with the fixed ids #btn_select and #sel_customer. It
// leaves the name's caption alone; clearing it is up to the caller.
bool DueKindChanged(CBaseWindow* w, void* prm) {
  const auto* p = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm);
  const element option = p ? p->he : element();
  const int kind = option ? option.get_attribute_int(L"value", 0) : 0;
  SwitchElemState(w->root(), "#btn_select", !CounterpartSelector::Pickable(kind), htmlayout::STATE_DISABLED);
  if (!MoneyUtils::LoadCounterpartOptions(FindCtrl(w, "#sel_customer"), kind)) {
    Say(w, L"加载该收款对象下的客户失败!");
    return false;
  }
  return true;
}

void CounterpartSelector::HidePreArea() const {
  if (!ids_.preArea) return;
  element area = FindCtrl(w_, ids_.preArea);
  if (!area) return;
  area.set_style_attribute(L"display", L"none");
  // Zeroed as well as hidden, so the balance of the previous counterpart does not linger in the
  // widget.
  if (element box = area.find_first(L"widget[balance]")) box.set_value(json::value(0));
}

// The picker returns the id along with the name, so the balance can be shown without resolving the
// name again.
void CounterpartSelector::Pick() {
  const int kind = Kind();
  if (kind < 1) return;
  int id = 0;
  std::wstring name;
  if (!MoneyUtils::PickCounterpartName(w_->hwnd(), kind, id, name)) return;
  SetCtrlText(w_, std::string(ids_.name) + ">caption", name);
  ShowBalance(kind, id, true);
}

void CounterpartSelector::NameChanged() {
  // The caption holds the name whether it was typed or chosen; the value of a chosen
  // option is its id.
  const std::wstring name = ShownName();
  if (Trim(name).empty()) return;
  // Falls back to kind 1 when the page yields no kind.
  const int kind = Kind(1);
  const MoneyUtils::MoneyResult r = MoneyUtils::ResolveCounterpart(name, kind);
  if (MoneyUtils::ResultCode(r) != 0) return Say(w_, MoneyUtils::ResultMsg(r));
  ShowBalance(kind, r.get_item("customerid").get(0), true);
}

// `kind` and `id` are written on success alone. The kind comes from the service's answer and not
// from the selector, so callers should go on with the returned one.
bool CounterpartSelector::Resolve(int& kind, int& id) const {
  const MoneyUtils::MoneyResult r = MoneyUtils::ResolveCounterpart(ShownName(), Kind());
  if (MoneyUtils::ResultCode(r) != 0) {
    Say(w_, MoneyUtils::ResultMsg(r));
    return false;
  }
  kind = r.get_item("customertype").get(0);
  id = r.get_item("customerid").get(0);
  return true;
}

// A form without a balance area makes no service call. `tell` decides whether a refusal is shown
// or passed over.
void CounterpartSelector::ShowBalance(int kind, int id, bool tell) const {
  if (!ids_.preArea) return;
  const MoneyUtils::MoneyResult r =
      MoneyUtils::ShowPrepayBalance(kind, id, ids_.direction, FindCtrl(w_, ids_.preArea));
  if (tell && MoneyUtils::ResultCode(r) != 0) Say(w_, MoneyUtils::ResultMsg(r));
}

// The page supplies the first row, so numbering starts at 2: a count of 5 adds four clones,
// numbered 2 to 5. Clones copy the first row's present content, so call this while that row is
// still blank, and once, since a second call appends again.
void LineTable::FillRows(int count) const {
  if (!table_) return;
  element first = table_.find_first(L"tr:not(.header)");
  if (!first) return;
  for (int n = 2; n <= count; ++n) {
    element row = first.clone();
    table_.append(row);
    if (element cell = row.child(0)) cell.set_text(std::to_wstring(n));
  }
}

std::vector<element> LineTable::Rows() const {
  if (!table_) return {};
  return table_.select_all(L"tr:not(.header)");
}

// MarkSaved disables a row, so what remains here are the lines still to be booked.
std::vector<element> LineTable::OpenRows() const {
  std::vector<element> open;
  for (const element& row : Rows())
    if (!row.get_state(htmlayout::STATE_DISABLED)) open.push_back(row);
  return open;
}

void LineTable::ClearSelection() const {
  if (table_) table_.xcall("unselect_all", {});
}

void LineTable::SetResult(const element& row, const std::wstring& text) const {
  SetElemText(row, resultSel_, text);
}

std::wstring LineTable::Result(const element& row) const {
  return GetElemText(row, resultSel_);
}

// The first argument sets states and the second clears them: the row becomes disabled and loses
// its tick in one step.
void LineTable::MarkSaved(const element& row) {
  row.set_state(htmlayout::STATE_DISABLED, htmlayout::STATE_CHECKED);
}

void LineTable::ClearRows(const std::vector<const char*>& cells) const {
  for (const element& row : Rows()) {
    row.set_state(0, htmlayout::STATE_DISABLED);
    // A cleared line is a new booking.
    row.remove_attribute(L"booking");
    // Releases the fields held for a booking of unknown outcome; without this the emptied line
    // could not be filled in again.
    HoldWhileUnknown(row, false, {});
    for (const char* cell : cells) SetElemText(row, cell, L"");
    SetElemText(row, resultSel_, L"");
  }
}

decimal LineTable::Sum(const wchar_t* amountSel) const {
  return MoneyUtils::SumAmounts(table_, amountSel);
}

// The key outlives the call just when the outcome is unknown, so a retry goes out under the same
// key and can be recognised as the same booking. After any other outcome it is cleared, and the
// next call draws a new one.
MoneyUtils::BookingOutcome BookKept(std::string& key, const std::function<MoneyUtils::MoneyResult()>& book,
                                    const wchar_t* failedText) {
  if (key.empty()) key = MoneyUtils::NewBookingKey();
  const MoneyUtils::BookingOutcome out = MoneyUtils::BookOnce(key, book, failedText);
  if (out.kind != MoneyUtils::BookingOutcome::kUnknown) key.clear();
  return out;
}

// Keeps the key on the page element between calls. An unknown outcome leaves the attribute in
// place for the retry; a settled one removes it, which is what KeepsBooking tests.
MoneyUtils::BookingOutcome BookKept(const element& holder, const std::function<MoneyUtils::MoneyResult()>& book,
                                    const wchar_t* failedText) {
  std::string key = qv::WideToUtf8(holder.get_attribute(L"booking", L""));
  const MoneyUtils::BookingOutcome out = BookKept(key, book, failedText);
  if (key.empty())
    holder.remove_attribute(L"booking");
  else
    holder.set_attribute(L"booking", qv::Utf8ToWide(key));
  return out;
}

// Releasing goes by the mark and ignores `fields`, so an empty list will do there. Both directions
// look below `root`, so holding one line leaves the others alone.
void HoldWhileUnknown(const element& root, bool unknown, std::initializer_list<const char*> fields) {
  if (!root) return;
  if (!unknown) {
    for (const element& e : root.select_all(L"[booking-held]")) {
      e.set_state(0, htmlayout::STATE_DISABLED);
      e.remove_attribute(L"booking-held");
    }
    return;
  }
  for (const char* sel : fields)
    for (const element& e : root.select_all(qv::Utf8ToWide(sel).c_str())) {
      // A field disabled for another reason stays so when the booking's outcome is read.
      if (e.get_state(htmlayout::STATE_DISABLED)) continue;
      e.set_state(htmlayout::STATE_DISABLED);
      // Records that this function disabled the field. The release looks for this mark and so
      // leaves fields disabled elsewhere untouched.
      e.set_attribute(L"booking-held", L"1");
    }
}

bool KeepsBooking(const element& holder) {
  return holder && holder.get_attribute(L"booking") != nullptr;
}

// A button without the attribute reads as 0, so a fresh form is unlocked.
bool IsLocked(CBaseWindow* w) {
  return GetCtrlAttrOr(w, "#btn_save", L"bnew", 0) == 1;
}

// The save button now offers a new entry. Its "bnew" attribute, not its caption, is what IsLocked
// reads, so both are changed together.
void LockAfterSave(CBaseWindow* w) {
  SetCtrlState(w, "#main_div", htmlayout::STATE_DISABLED, 0);
  if (element b = FindCtrl(w, "#btn_save")) b.set_text(L"新建");
  SetCtrlAttr(w, "#btn_save", L"bnew", L"1");
}

// Enables the form again without emptying it. The caller passes the button's text because
// LockAfterSave has overwritten it.
void Unlock(CBaseWindow* w, const wchar_t* saveText) {
  SetCtrlState(w, "#main_div", 0, htmlayout::STATE_DISABLED);
  if (element b = FindCtrl(w, "#btn_save")) b.set_text(saveText);
  SetCtrlAttr(w, "#btn_save", L"bnew", L"0");
}

}  // namespace money_entry
