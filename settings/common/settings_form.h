#pragma once
// The settings form: pages whose controls name a g_cfg_sys key in `key` and their
// change-log caption in `ct`. Rows go into the control of their key, each control's
// shown text is kept in `orig_value`, the page marks what the user changed
// (`changed`), and a save writes only the changed keys and lists the changes in
// words. Used by the system settings editor and the order auto-check conditions.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"
#include "widgets/fields/input_filter.h"

namespace settings_form {

// A multi-choice list: the dropdown with check boxes, its caption and the hidden
// field that carries the key and the stored ids joined by ",".
struct MultiChoice {
  std::wstring caption, dropdown, field;
};
// The list of a `dd_checks` dropdown that names its field's key in `findkey`.
MultiChoice MultiChoiceOf(const htmlayout::dom::element& dropdown);

// What the user sees of a control, as the change log shows it; false for an
// element that has none.
bool DisplayText(const htmlayout::dom::element& e, std::wstring& text);
bool IsPassword(const htmlayout::dom::element& e);

// Puts one stored row into the first control of its key; false when the page has
// none. A radio group checks the radio of the value (parsed as a number, 0 when it
// is none); `radioValue` gets that number. Password controls are never filled: the
// stored secret stays on the server.
bool LoadSettingControl(const htmlayout::dom::element& root, const std::wstring& key,
                        const std::wstring& value, int* radioValue = nullptr);
// Checks the list's items named by its field's ids (ids that no item has are kept
// in the field but not shown) and shows the checked items' texts in the caption.
void FillMultiChoiceFromKey(const htmlayout::dom::element& root, const MultiChoice& list);
// Keeps each matched element's display text in its `orig_value`.
void RecordOriginalValues(const htmlayout::dom::element& root, const std::wstring& selector);
// Writes the checked ids into the field and marks it changed, only when the user's
// ticks differ from those of the load: ids of deleted records stay stored until
// the user changes the choice.
void StoreMultiChoiceToKey(const htmlayout::dom::element& root, const MultiChoice& list);

struct ChangedSetting {
  std::string key;    // UTF-8
  std::string value;  // UTF-8; a password's is its hash
  htmlayout::dom::element control;
  std::optional<std::wstring> loaded;  // the stored text the page read; none: no row then
  bool password = false;               // never read, so never compared
};
// The keys of the changed controls in page order, each once. A radio group gives
// its checked radio's value; a password left empty gives nothing, a typed one its
// salted hash. Read-only and disabled controls are not written: the user cannot
// have changed them.
std::vector<ChangedSetting> ChangedSettings(const htmlayout::dom::element& root);
// Appends, in page order over "[key][changed],.dd_checks", each control whose display
// text differs from its `orig_value`: `ct`从"old"修改为"new";  (a password: `ct`;  ).
// True when anything was appended.
bool BuildSettingsChangeLog(const htmlayout::dom::element& root, std::wstring& text);

enum class SaveOutcome { kSaved, kFailed, kUnknown };
inline constexpr wchar_t kSettingsChangedMeanwhile[] =
    L"设置已经被系统或者其它人员修改，请重新打开后再修改！";
// Raised by SaveChangedSettings for a key another user (or the system) stored since the
// page read it; SaveInOneTransaction then tells kSettingsChangedMeanwhile, nothing written.
struct SettingChangedMeanwhile {};
// Runs `writes` (the changed keys, their side effects and the log row) as one server
// transaction, so a failure leaves nothing written. A failure shows "数据库错误"; a
// reply lost after the request went out shows that the outcome is unknown, and the
// caller reads its page again.
SaveOutcome SaveInOneTransaction(win::HWND owner, const std::function<void()>& writes);
// Keeps what each key control shows before any row is loaded, so that a page read
// again starts from the page's own defaults: a key without a row must not go on
// showing what the user typed as if it were stored.
void KeepPageValues(const htmlayout::dom::element& root);
// Puts those values back and drops the page's change marks, before a page is read again.
void RestorePageValues(const htmlayout::dom::element& root);
// Writes each setting with its bound statement, in order; `beforeWrite` (when given)
// runs the side effect of a key right before the key is written. Each key is first read
// locked and compared with what the page loaded (SettingChangedMeanwhile).
void SaveChangedSettings(const std::vector<ChangedSetting>& settings,
                         const std::function<void(const ChangedSetting&)>& beforeWrite = {});

using field_filter::PassesInputFilter;
// The first editable control matching `controls` (page order; key controls by default)
// whose text a filter of digits refuses, with the message that says so, captioned by its
// `ct` ("“可合并订单时间(分钟)”只能输入数字"); a null element when all pass. Disabled and
// read-only controls are passed over, as a save skips them.
htmlayout::dom::element FirstRefusedNumber(const htmlayout::dom::element& root, std::wstring* message,
                                           const wchar_t* controls = L"[key][filter]");
// Tells that refusal (the field then has the focus); true when there was one.
bool RefuseNonNumbers(const htmlayout::dom::element& root, win::HWND owner);

// The leading base-10 integer of a text (atoi's reading, clamped); 0 when none.
int LeadingInt(const std::wstring& text);

}  // namespace settings_form
