#include "settings/common/settings_form.h"

#include <soci/soci.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cwchar>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/htmlayout.h"
#include "services/basic_tools/password_hash.h"
#include "services/basic_tools/sys_config.h"

using htmlayout::dom::element;

namespace settings_form {

namespace {

constexpr wchar_t kLoadedAttr[] = L"loaded_cfg";

// Keys come from the server's rows: only names of the key alphabet become a
// selector, so no row can change what the page matches.
bool PlainKey(const std::wstring& key) {
  return !key.empty() && std::all_of(key.begin(), key.end(), [](wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_';
  });
}

std::wstring KeySelector(const std::wstring& key) {
  return L"[key=\"" + key + L"\"]";
}

element CaptionOf(const element& dropdown) {
  for (unsigned i = 0; i < dropdown.children_count(); ++i)
    if (dropdown.child(i).tag() == L"caption") return dropdown.child(i);
  return dropdown ? dropdown.find_first(L"caption") : element();
}

element FindUnder(const element& root, const std::wstring& selector) {
  return selector.empty() ? element() : root.find_first(selector.c_str());
}

std::vector<element> CheckItems(const element& dropdown) {
  const element list = dropdown ? dropdown.find_first(L"widget[type=select]") : element();
  return list ? list.select_all(L"option") : std::vector<element>();
}

// The checked items' integer ids joined by "," in list order (a value that is no
// integer counts as 0, as the stored text holds only ids).
std::wstring CheckedIds(const element& dropdown) {
  std::wstring out;
  for (const element& o : CheckItems(dropdown)) {
    if (!o.get_state(htmlayout::STATE_CHECKED)) continue;
    if (!out.empty()) out += L',';
    out += std::to_wstring(LeadingInt(o.get_attribute(L"value", o.text().c_str())));
  }
  return out;
}

std::wstring ValueTextOf(const element& e) {
  const int t = e.get_ctl_type();
  if (t == htmlayout::CTL_TIME || t == htmlayout::CTL_DATE) return e.get_attribute(L"value", L"");
  if (t == htmlayout::CTL_CHECKBOX) return e.get_state(htmlayout::STATE_CHECKED) ? L"1" : L"0";
  return ValueToText(e.get_value(), L"", false);
}

}  // namespace

int LeadingInt(const std::wstring& text) {
  errno = 0;
  const long long v = std::wcstoll(text.c_str(), nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

MultiChoice MultiChoiceOf(const element& dropdown) {
  MultiChoice m;
  const std::wstring id = dropdown.get_attribute(L"id", L""), key = dropdown.get_attribute(L"findkey", L"");
  if (!PlainKey(id) || !PlainKey(key)) return m;
  m.dropdown = L"#" + id;
  m.caption = m.dropdown + L">caption";
  m.field = KeySelector(key);
  return m;
}

bool IsPassword(const element& e) {
  return e && e.get_ctl_type() == htmlayout::CTL_PASSWORD;
}

bool DisplayText(const element& e, std::wstring& text) {
  if (!e) return false;
  switch (e.get_ctl_type()) {
    case htmlayout::CTL_CHECKBOX:
      text = e.get_state(htmlayout::STATE_CHECKED) ? L"是" : L"否";
      return true;
    case htmlayout::CTL_RADIO:
      text = e.get_state(htmlayout::STATE_CHECKED) ? L"选中" : L"未选中";
      return true;
    case htmlayout::CTL_DD_SELECT: {
      const element caption = CaptionOf(e);
      text = caption ? caption.text() : L"";
      return true;
    }
    case htmlayout::CTL_EDIT:
    case htmlayout::CTL_PASSWORD:
    case htmlayout::CTL_NUMERIC:
    case htmlayout::CTL_DECIMAL:
    case htmlayout::CTL_CURRENCY:
    case htmlayout::CTL_TIME:
    case htmlayout::CTL_DATE:
      text = ValueTextOf(e);
      return true;
    default:
      // The hidden field of a multi-choice list.
      if (e.tag() == L"input") {
        text = e.get_attribute(L"value", L"");
        return true;
      }
      return false;
  }
}

bool LoadSettingControl(const element& root, const std::wstring& key, const std::wstring& value,
                        int* radioValue) {
  if (!PlainKey(key)) return false;
  const element e = root.find_first(KeySelector(key).c_str());
  if (!e) return false;
  // The stored text as read, so a save can tell another user's change of the key.
  if (e.get_ctl_type() != htmlayout::CTL_PASSWORD) e.set_attribute(kLoadedAttr, value);
  switch (e.get_ctl_type()) {
    case htmlayout::CTL_RADIO: {
      const int n = LeadingInt(value);
      if (radioValue) *radioValue = n;
      const element radio =
          root.find_first((L"[name=\"" + key + L"\"][value=\"" + std::to_wstring(n) + L"\"]").c_str());
      if (radio) radio.set_value(json::value(true));
      return true;
    }
    case htmlayout::CTL_PASSWORD:
      return true;
    case htmlayout::CTL_CHECKBOX:
      e.set_value(json::value(LeadingInt(value) != 0));
      return true;
    default:
      e.set_value(json::value(value));
      return true;
  }
}

void FillMultiChoiceFromKey(const element& root, const MultiChoice& list) {
  const element dropdown = FindUnder(root, list.dropdown), field = FindUnder(root, list.field);
  if (!dropdown || !field) return;
  const std::wstring stored = field.get_attribute(L"value", L"");
  std::vector<int> ids;
  for (std::size_t at = 0; !stored.empty() && at <= stored.size();) {
    const std::size_t comma = std::min(stored.find(L',', at), stored.size());
    ids.push_back(LeadingInt(stored.substr(at, comma - at)));
    at = comma + 1;
  }
  std::wstring shown;
  for (const element& o : CheckItems(dropdown)) {
    const int id = LeadingInt(o.get_attribute(L"value", o.text().c_str()));
    const bool on = std::find(ids.begin(), ids.end(), id) != ids.end();
    o.set_state(on ? htmlayout::STATE_CHECKED : 0u, on ? 0u : htmlayout::STATE_CHECKED);
    if (!on) continue;
    if (!shown.empty()) shown += L',';
    shown += o.text();
  }
  if (const element caption = FindUnder(root, list.caption)) caption.set_text(shown);
  dropdown.set_attribute(L"loaded_ids", CheckedIds(dropdown));
}

void RecordOriginalValues(const element& root, const std::wstring& selector) {
  for (const element& e : root.select_all(selector.c_str())) {
    std::wstring text;
    if (DisplayText(e, text)) e.set_attribute(L"orig_value", text);
  }
}

void StoreMultiChoiceToKey(const element& root, const MultiChoice& list) {
  const element dropdown = FindUnder(root, list.dropdown), field = FindUnder(root, list.field);
  if (!dropdown || !field) return;
  const std::wstring now = CheckedIds(dropdown);
  if (now == dropdown.get_attribute(L"loaded_ids", L"")) return;
  field.set_attribute(L"value", now);
  field.set_attribute(L"changed", L"1");
}

std::vector<ChangedSetting> ChangedSettings(const element& root) {
  std::vector<ChangedSetting> out;
  std::set<std::wstring> written;
  for (const element& e : root.select_all(L"[key][changed]")) {
    const std::wstring key = e.get_attribute(L"key", L"");
    if (!PlainKey(key) || written.count(key)) continue;
    if (e.has_attribute(L"readonly") || e.get_state(htmlayout::STATE_DISABLED)) continue;
    std::wstring value;
    const int t = e.get_ctl_type();
    if (t == htmlayout::CTL_RADIO) {
      const element checked = root.find_first((KeySelector(key) + L":checked").c_str());
      if (!checked) continue;
      value = checked.get_attribute(L"value", L"");
    } else if (t == htmlayout::CTL_PASSWORD) {
      const std::wstring typed = ValueTextOf(e);
      if (typed.empty()) continue;
      const std::string hash = BasicTools::MakePasswordHash(qv::WideToUtf8(typed));
      if (hash.empty()) continue;
      written.insert(key);
      out.push_back({qv::WideToUtf8(key), hash, e, std::nullopt, true});
      continue;
    } else if (e.tag() == L"input" && t == htmlayout::CTL_NO) {
      value = e.get_attribute(L"value", L"");
    } else {
      value = ValueTextOf(e);
    }
    written.insert(key);
    std::optional<std::wstring> loaded;
    if (const wchar_t* kept = root.find_first(KeySelector(key).c_str()).get_attribute(kLoadedAttr))
      loaded = kept;
    out.push_back({qv::WideToUtf8(key), qv::WideToUtf8(value), e, loaded, false});
  }
  return out;
}

bool BuildSettingsChangeLog(const element& root, std::wstring& text) {
  bool any = false;
  for (const element& e : root.select_all(L"[key][changed],.dd_checks")) {
    const wchar_t* ct = e.get_attribute(L"ct");
    if (!ct) continue;
    std::wstring now;
    if (!DisplayText(e, now)) continue;
    const std::wstring was = e.get_attribute(L"orig_value", L"");
    if (now == was) continue;
    if (IsPassword(e))
      text += std::wstring(ct) + L";  ";
    else
      text += std::wstring(ct) + L"从\"" + was + L"\"修改为\"" + now + L"\";  ";
    any = true;
  }
  return any;
}

SaveOutcome SaveInOneTransaction(win::HWND owner, const std::function<void()>& writes) {
  bool changedMeanwhile = false;
  const db::GuardedResult r = db::GuardedChange("settings", [&] {
    changedMeanwhile = false;
    CTransactionGuard guard(CreateDbConnection());
    try {
      writes();
    } catch (const SettingChangedMeanwhile&) {
      changedMeanwhile = true;
      return;
    }
    guard.Commit();
  });
  switch (r.outcome) {
    case db::GuardedOutcome::kDone:
      if (changedMeanwhile) {
        ShowMessage(false, kSettingsChangedMeanwhile, owner);
        return SaveOutcome::kFailed;
      }
      return SaveOutcome::kSaved;
    case db::GuardedOutcome::kFailed:
      if (!r.reconnectFailed) ShowMessage(false, L"数据库错误", owner);
      return SaveOutcome::kFailed;
    case db::GuardedOutcome::kUnknown:
    case db::GuardedOutcome::kUnknownDown:
      if (!r.reconnectFailed) ShowMessage(false, kOutcomeNotKnown, owner);
      return SaveOutcome::kUnknown;
  }
  return SaveOutcome::kUnknown;
}

void KeepPageValues(const element& root) {
  for (const element& e : root.select_all(L"[key]")) {
    const int t = e.get_ctl_type();
    const bool state = t == htmlayout::CTL_CHECKBOX || t == htmlayout::CTL_RADIO;
    e.set_attribute(L"page_value",
                    state ? (e.get_state(htmlayout::STATE_CHECKED) ? L"1" : L"0") : ValueTextOf(e).c_str());
  }
}

void RestorePageValues(const element& root) {
  for (const element& e : root.select_all(L"[key]")) {
    e.remove_attribute(L"changed");
    e.remove_attribute(kLoadedAttr);
    const wchar_t* kept = e.get_attribute(L"page_value");
    if (!kept) continue;
    const int t = e.get_ctl_type();
    if (t == htmlayout::CTL_CHECKBOX || t == htmlayout::CTL_RADIO)
      e.set_value(json::value(std::wstring(kept) == L"1"));
    else if (e.tag() == L"input" && t == htmlayout::CTL_NO)
      e.set_attribute(L"value", kept);
    else
      e.set_value(json::value(std::wstring(kept)));
  }
}

void SaveChangedSettings(const std::vector<ChangedSetting>& settings,
                         const std::function<void(const ChangedSetting&)>& beforeWrite) {
  for (const ChangedSetting& s : settings) {
    if (!s.password) {
      // Locked until the commit: a key changed since the page read it is not overwritten.
      bool found = false;
      std::wstring stored;
      ForEachServerRow("SELECT CfgValue FROM g_cfg_sys WHERE CfgKey=:CfgKey FOR UPDATE",
                       [&](const soci::row& r) {
                         found = true;
                         stored = qv::Utf8ToWide(db::CellText(r, 0));
                         return false;
                       },
                       {s.key});
      if (found != s.loaded.has_value() || (found && stored != *s.loaded)) throw SettingChangedMeanwhile();
    }
    if (beforeWrite) beforeWrite(s);
    BasicTools::SetSysConfig(s.key, s.value);
  }
}

element FirstRefusedNumber(const element& root, std::wstring* message, const wchar_t* controls) {
  for (const element& e : root.select_all(controls)) {
    if (!e.has_attribute(L"filter")) continue;
    // A control the user cannot edit is never written, and could not be corrected.
    if (e.has_attribute(L"readonly") || e.get_state(htmlayout::STATE_DISABLED)) continue;
    const std::wstring filter = e.get_attribute(L"filter", L"");
    if (filter.find(L"0~9") == std::wstring::npos) continue;
    const std::wstring text = e.get_value().to_string();
    if (PassesInputFilter(filter, text)) continue;
    const std::wstring caption = e.get_attribute(L"ct", L"");
    const bool decimals = filter.find(L'.') != std::wstring::npos;
    if (message)
      *message = L"“" + caption + L"”" + (decimals ? L"只能输入数字和小数点" : L"只能输入数字");
    return e;
  }
  return element();
}

bool RefuseNonNumbers(const element& root, win::HWND owner) {
  std::wstring message;
  const element field = FirstRefusedNumber(root, &message);
  if (!field) return false;
  ShowMessage(false, message.c_str(), owner);
  field.set_state(htmlayout::STATE_FOCUS);
  return true;
}

}  // namespace settings_form
