// Filter and option values remembered on the workstation, in the local `config` table.
#include <soci/soci.h>

#include <cwchar>
#include <string>

#include "db/localconfig/local_config.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/value.h"
#include "widgets/behaviors/behaviors.h"

namespace htmlayout {

using dom::element;

namespace {

void WriteStored(const std::string& key, const std::string& value) {
  std::string k = key, v = value;
  LocalConfigSession() << "insert or replace into config(key, value) values(?, ?)", soci::use(k), soci::use(v);
}

int ParseInt(const std::wstring& text) { return int(std::wcstol(text.c_str(), nullptr, 10)); }

bool IsSelect(int type) { return type == CTL_SELECT_SINGLE || type == CTL_DD_SELECT; }

// The drop-down check list keeps its state in the inner list; its caption shows the
// texts of the checked entries.
void RestoreCheckList(const element& he, const std::wstring& text) {
  element list = he.find_first(L"widget[type=select]");
  if (!list) return;
  if (list.get_ctl_type() == CTL_SELECT_MULTIPLE || list.has_attribute(L"multiple")) {
    // a check list's value is the list of checked values, stored joined with ","
    json::value values = json::value::make_array();
    size_t start = 0;
    while (start <= text.size()) {
      size_t comma = text.find(L',', start);
      if (comma == std::wstring::npos) comma = text.size();
      std::wstring part = text.substr(start, comma - start);
      if (!part.empty()) values.append(json::value::from_string(part));
      start = comma + 1;
    }
    list.set_value(values);
  } else {
    list.set_value(json::value(text));
  }
  std::wstring caption;
  list.select(L"option:checked", [&](const element& o) {
    if (!caption.empty()) caption += L",";
    caption += o.text();
    return false;
  });
  if (element cap = he.find_first(L"caption")) cap.set_text(caption);
}

}  // namespace

void LoadPersistedValue(const element& he) {
  const wchar_t* key = he.get_attribute(L"lp_key");
  if (!key) return;
  try {
    std::string stored;
    if (!ReadLocalConfigValue(qv::WideToUtf8(key), &stored) || stored.empty()) return;
    std::wstring text = qv::Utf8ToWide(stored);
    int type = he.get_ctl_type();
    if (he.test(L".dd_checks")) {
      // its "dropdown" behavior may make the engine take it for a drop-down select
      RestoreCheckList(he, text);
    } else if (type == CTL_CHECKBOX) {
      he.set_value(json::value(text == L"1"));
    } else if (type == CTL_RADIO) {
      if (text == he.get_attribute(L"value", L"")) he.set_value(json::value(true));
    } else if (IsSelect(type)) {
      he.set_value(json::value(ParseInt(text)));
    } else {
      he.set_value(json::value(text));
    }
  } catch (...) {
    // an unreadable file keeps the page's own value
  }
}

void SavePersistedValue(const element& he) {
  const wchar_t* key = he.get_attribute(L"lp_key");
  if (!key) return;
  try {
    std::wstring text;
    int type = he.get_ctl_type();
    element checkList = he.test(L".dd_checks") ? he.find_first(L"widget[type=select]") : element();
    if (checkList) {
      json::value v = checkList.get_value();
      if (v.is_array()) {
        for (int i = 0; i < v.length(); ++i) {
          if (i) text += L",";
          text += v.get_item(i).to_string();
        }
      } else if (!v.is_undefined() && !v.is_null()) {
        text = v.to_string();
      }
    } else if (type == CTL_CHECKBOX) {
      text = he.get_state(STATE_CHECKED) ? L"1" : L"0";
    } else if (type == CTL_RADIO) {
      // The group's checked button decides, whichever radio reported the change:
      // a button that was just cleared must not overwrite the new choice.
      const wchar_t* name = he.get_attribute(L"name");
      if (!name) return;
      element checked = he.root().find_first(L"[name=" + dom::QuoteSelectorValue(name) + L"]:checked");
      if (!checked) return;
      text = checked.get_attribute(L"value", L"");
    } else if (IsSelect(type)) {
      json::value v = he.get_value();
      text = std::to_wstring(v.is_int() ? v.get(0) : 0);
    } else {
      json::value v = he.get_value();
      if (!v.is_undefined() && !v.is_null()) text = v.to_string();
    }
    WriteStored(qv::WideToUtf8(key), qv::WideToUtf8(text));
  } catch (...) {
    // a value that cannot be remembered must not disturb the page
  }
}

local_persist_behavior::local_persist_behavior()
    : behavior(HANDLE_BEHAVIOR_EVENT | HANDLE_METHOD_CALL, "local-persist") {}

void local_persist_behavior::attached(element he) { LoadPersistedValue(he); }

bool local_persist_behavior::handle_event(element he, BEHAVIOR_EVENT_PARAMS& p) {
  if (p.cmd != BUTTON_STATE_CHANGED && p.cmd != EDIT_VALUE_CHANGED && p.cmd != SELECT_SELECTION_CHANGED)
    return false;
  if (p.heTarget && p.heTarget.is_inside(he)) SavePersistedValue(he);
  return false;
}

bool local_persist_behavior::handle_method_call(element he, METHOD_PARAMS& p) {
  if (p.methodID != XCALL) return false;
  auto& x = static_cast<XCALL_PARAMS&>(p);
  if (x.method_name == "load") {
    LoadPersistedValue(he);
    x.retval = json::value(he.has_attribute(L"lp_key"));
    return true;
  }
  if (x.method_name == "save") {
    SavePersistedValue(he);
    return true;
  }
  return false;
}

namespace {
local_persist_behavior g_localPersist;
}  // namespace

}  // namespace htmlayout
