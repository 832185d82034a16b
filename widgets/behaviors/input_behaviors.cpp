// Key behaviors: the default button, hotkey fields and plain-text editors.
#include <string>

#include "platform/htmlayout/value.h"
#include "widgets/behaviors/behaviors.h"

namespace htmlayout {

using dom::element;

namespace {
unsigned BaseCmd(unsigned cmd) { return cmd & ~unsigned(SINKING); }
}  // namespace

// ---- def-button ----

def_button_behavior::def_button_behavior() : behavior(HANDLE_KEY, "def-button") {}

bool def_button_behavior::handle_key(element he, KEY_PARAMS& p) {
  if (BaseCmd(p.cmd) != KEY_DOWN || p.key_code != VK_RETURN) return false;
  std::wstring selector = he.get_attribute(L"def_btn", L"");
  if (!he.has_attribute(L"def_btn")) selector = he.get_style_attribute(L"-def-btn");
  if (selector.empty()) return false;
  element button = he.root().find_first(selector);
  if (!button) return false;  // Enter goes on to the focused control
  button.send_event(BUTTON_CLICK, 0, button);
  return true;
}

// ---- hotkey ----

std::wstring HotkeyName(unsigned alt_state, unsigned key_code) {
  static const wchar_t* const kFromPrior[] = {L"PRIOR", L"NEXT",     L"END",    L"HOME",   L"LEFT",
                                              L"UP",    L"RIGHT",    L"DOWN",   L"SELECT", L"PRINT",
                                              L"EXECUTE", L"SNAPSHOT", L"INSERT", L"DELETE", L"HELP"};
  static const wchar_t* const kNumpadOps[] = {L"MULTIPLY", L"ADD",     L"SEPARATOR",
                                              L"SUBTRACT", L"DECIMAL", L"DIVIDE"};
  std::wstring prefix;
  if (alt_state & CONTROL_KEY_PRESSED) prefix += L"CTRL+";
  if (alt_state & SHIFT_KEY_PRESSED) prefix += L"SHIFT+";
  // "ATL+" is how these fields have always shown Alt; stored hotkey texts rely on it.
  if (alt_state & ALT_KEY_PRESSED) prefix += L"ATL+";
  if (prefix.empty()) return {};

  std::wstring key;
  switch (key_code) {
    case 0x08: key = L"BACK"; break;
    case 0x0C: key = L"CLEAR"; break;
    case 0x0D: key = L"RETURN"; break;
    case 0x1B: key = L"ESCAPE"; break;
    case 0x20: key = L"SPACE"; break;
    case 0x5B: key = L"LWIN"; break;
    case 0x5C: key = L"RWIN"; break;
    case 0x5D: key = L"APPS"; break;
    default:
      if (key_code >= 0x21 && key_code <= 0x2F)
        key = kFromPrior[key_code - 0x21];
      else if ((key_code >= 0x30 && key_code <= 0x39) || (key_code >= 0x41 && key_code <= 0x5A))
        key = std::wstring(1, wchar_t(key_code));
      else if (key_code >= 0x60 && key_code <= 0x69)
        key = L"NUMPAD" + std::to_wstring(key_code - 0x60);
      else if (key_code >= 0x6A && key_code <= 0x6F)
        key = kNumpadOps[key_code - 0x6A];
      else if (key_code >= 0x70 && key_code <= 0x87)
        key = L"F" + std::to_wstring(key_code - 0x70 + 1);
  }
  if (key.empty()) return {};
  return prefix + key;
}

namespace {

int g_hotkeyKey;  // address only: the expando slot of hotkey fields

unsigned ModifierBits(unsigned alt_state) {
  unsigned bits = 0;
  if (alt_state & ALT_KEY_PRESSED) bits |= hotkey_behavior::kAltBit;
  if (alt_state & CONTROL_KEY_PRESSED) bits |= hotkey_behavior::kCtrlBit;
  if (alt_state & SHIFT_KEY_PRESSED) bits |= hotkey_behavior::kShiftBit;
  return bits;
}

unsigned AltState(uint32_t value) {
  unsigned s = 0;
  if (value & hotkey_behavior::kAltBit) s |= ALT_KEY_PRESSED;
  if (value & hotkey_behavior::kCtrlBit) s |= CONTROL_KEY_PRESSED;
  if (value & hotkey_behavior::kShiftBit) s |= SHIFT_KEY_PRESSED;
  return s;
}

}  // namespace

hotkey_behavior::hotkey_behavior() : behavior(HANDLE_KEY | HANDLE_FOCUS | HANDLE_METHOD_CALL, "hotkey") {}

uint32_t hotkey_behavior::Get(const element& he) {
  auto* v = static_cast<hotkey_value*>(he.get_expando(&g_hotkeyKey));
  return v ? v->value : 0;
}

void hotkey_behavior::Store(const element& he, uint32_t value) {
  auto* v = static_cast<hotkey_value*>(he.get_expando(&g_hotkeyKey));
  if (!v) {
    v = new hotkey_value();
    he.set_expando(&g_hotkeyKey, v, [](void* d) { delete static_cast<hotkey_value*>(d); });
  }
  v->value = value;
}

bool hotkey_behavior::handle_key(element he, KEY_PARAMS& p) {
  // Sinking, so the edit box never types a combination it would otherwise take.
  if (p.cmd != (KEY_DOWN | SINKING)) return false;
  std::wstring name = HotkeyName(p.alt_state, p.key_code);
  if (name.empty()) return false;
  he.set_value(json::value(name));
  Store(he, (p.key_code & 0xFFFF) | ModifierBits(p.alt_state));
  he.xcall("setSelection", {json::value(int(name.size())), json::value(int(name.size()))});
  return true;
}

bool hotkey_behavior::handle_method_call(element he, METHOD_PARAMS& p) {
  if (p.methodID != XCALL) return false;
  auto& x = static_cast<XCALL_PARAMS&>(p);
  if (x.method_name == "get") {
    x.retval = json::value(int(Get(he)));
    return true;
  }
  if (x.method_name == "set" && x.argc() == 1) {
    uint32_t v = x.argv[0].is_int() ? uint32_t(x.argv[0].get(0)) : 0;
    Store(he, v);
    he.set_value(json::value(HotkeyName(AltState(v), v & 0xFF)));
    return true;
  }
  return false;
}

// ---- plaintext-fix ----

plaintext_fix::plaintext_fix() : behavior(HANDLE_KEY, "plaintext-fix") {}

bool plaintext_fix::handle_key(element he, KEY_PARAMS& p) {
  // The editor would turn these into bold, ... formatting that plain text cannot keep.
  if (p.target != he || p.alt_state != CONTROL_KEY_PRESSED) return false;
  switch (p.key_code) {
    case 'B':
    case 'D':
    case 'I':
    case 'U':
      return true;
  }
  return false;
}

namespace {
def_button_behavior g_defButton;
hotkey_behavior g_hotkey;
plaintext_fix g_plaintextFix;
}  // namespace

}  // namespace htmlayout
