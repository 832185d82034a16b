#include "widgets/page_items/page_items.h"

#include "app/base/table_text.h"
#include "app/elements/element_helpers.h"

namespace htmlayout {

using dom::element;

namespace {

edit_copy_behavior g_editCopy;
focus_move_down_behavior g_focusMoveDown;

bool IsMoveDownEdit(const element& e) {
  return e.has_attribute(L"focus_move_down") || e.test(L".focus_move_down");
}

}  // namespace

edit_copy_behavior::edit_copy_behavior() : behavior(HANDLE_BEHAVIOR_EVENT, "edit-copy") {}

element edit_copy_behavior::Source(const element& button) {
  const wchar_t* name = button.get_attribute(L"edit_copy");
  if (!name || !*name) return element();
  const element root = button.root();
  element e = root.find_first(name);
  if (!e) e = root.find_first(L"[id=" + dom::QuoteSelectorValue(name) + L"]");
  return e;
}

bool edit_copy_behavior::handle_event(element he, BEHAVIOR_EVENT_PARAMS& p) {
  if (p.cmd != BUTTON_CLICK || p.heTarget != he) return false;
  element source = Source(he);
  if (!source) return false;
  CopyTextToClipboard(ElementValueText(source, L""));
  return true;
}

focus_move_down_behavior::focus_move_down_behavior() : behavior(HANDLE_KEY, "focus-move-down") {}

bool focus_move_down_behavior::handle_key(element he, KEY_PARAMS& p) {
  if (p.cmd != KEY_DOWN || p.key_code != VK_RETURN || p.target != he) return false;
  bool after = false;
  element next;
  he.root().select(L"[focus_move_down], .focus_move_down", [&](const element& e) {
    if (e == he) {
      after = true;
      return false;
    }
    if (after && e.is_visible() && !e.get_state(STATE_DISABLED) && IsMoveDownEdit(e)) {
      next = e;
      return true;
    }
    return false;
  });
  if (!next) return false;
  next.set_focus();
  return true;
}

}  // namespace htmlayout
