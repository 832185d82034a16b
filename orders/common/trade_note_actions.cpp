#include "orders/common/trade_note_actions.h"

#include <exception>
#include <string>
#include <vector>

#include "app/base/base_window.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "orders/common/trade_batch_frame.h"
#include "services/basic_tools/current_user.h"
#include "services/trade_utils/trade_log.h"

using htmlayout::dom::element;

namespace TradeNotes {

namespace {

// TradeInputWindow with {rec_id, type}; the typed note on 1.
bool AskNote(win::HWND owner, int recId, int type, std::wstring& text) {
  json::value input = json::value::make_map();
  input.set_item("rec_id", json::value(recId));
  input.set_item("type", json::value(type));
  if (RunWindowModalByName("TradeInputWindow", owner, &input, nullptr) != 1) return false;
  text = input.get_item("Note").get(L"");
  return true;
}

int IntAttr(const element& e, const wchar_t* name) { return e ? e.get_attribute_int(name, 0) : 0; }

void SayFailure(win::HWND owner, Failure failure, const std::exception& e) {
  ShowMessage(false, failure == Failure::ErrorText ? db::ErrorMessageW(e) : std::wstring(L"网络错误，请重试"), owner);
}

}  // namespace

void AddNote(CBaseWindow* window, const element& row, const element& noteList, Failure failure) {
  const win::HWND owner = window ? window->hwnd() : nullptr;
  if (!row) {
    ShowMessage(false, L"请选择订单!", owner);
    return;
  }
  const int tradeId = IntAttr(row, L"rec_id");
  std::wstring note;
  if (!AskNote(owner, tradeId, 10, note)) return;
  try {
    TradeUtils::AddTradeNote(tradeId, note);
  } catch (const std::exception& e) {
    SayFailure(owner, failure, e);
    return;
  }
  const int count = GetCtrlInt(window, "#note_count", 0) + 1;
  SetCtrlInt(window, "#note_count", count);
  if (count == 1)
    if (element e = FindCtrl(window, "#note_count")) {
      e.set_style_attribute(L"color", L"red");
      e.set_style_attribute(L"font-size", L"1.5em");
    }
  if (noteList) noteList.xcall("refresh", {});
}

void ChangeNote(CBaseWindow* window, const element& noteList, Failure failure) {
  const win::HWND owner = window ? window->hwnd() : nullptr;
  const std::vector<element> notes = TradeBatch::CheckedRows(noteList);
  if (notes.empty()) {
    ShowMessage(false, L"请选择要修改的便签!", owner);
    return;
  }
  // Only the writer of a note may change it.
  if (IntAttr(notes.front(), L"data-OperatorID") != BasicTools::GetCurrentUserId()) {
    ShowMessage(false, L"你不是此条便签的创建者，不能修改此便签!", owner);
    return;
  }
  const int recId = IntAttr(notes.front(), L"rec_id");
  std::wstring note;
  if (!AskNote(owner, recId, 11, note)) return;
  try {
    TradeUtils::UpdateTradeNote(recId, note);
  } catch (const std::exception& e) {
    SayFailure(owner, failure, e);
    return;
  }
  if (noteList) noteList.xcall("refresh", {});
}

}  // namespace TradeNotes
