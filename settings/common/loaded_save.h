#pragma once
// The save of a settings editor that rewrites a record it loaded: one transaction that
// first reads the record again, locked, and refuses the save when another user (or the
// system) changed it since the editor opened; a lost reply is read back, never sent again.
#include <functional>
#include <string>

#include "app/common/change_outcome.h"
#include "app/common/dialogs.h"
#include "db/sql/guarded_run.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "widgets/db_info/named_record.h"

namespace settings {

struct LoadedSave {
  const char* what = "settings editor";
  // Null or not loaded (a new record): nothing to compare.
  const change_outcome::LoadedRecord* loaded = nullptr;
  std::wstring changedText;  // "…已经被系统或者其它人员修改，请重新打开后再修改！"
  std::wstring goneText;     // when set: told instead for a record removed meanwhile
  // The statements; a refusal's text (nothing is committed) or empty.
  std::function<std::wstring()> write;
  // After a lost reply: the change is on the server. Empty for an edit: the stored
  // record is no longer the loaded one.
  std::function<bool()> stored;
  change_outcome::Texts texts;
  // `write` is one statement: a new record then needs no transaction of its own.
  bool oneStatement = false;
};

// kDone: stored (told as `texts` says); kNotDone: refused or not stored, told, the editor
// stays; kUnknown: told, the caller closes and its opener reads again.
inline change_outcome::Told SaveLoaded(win::HWND owner, const LoadedSave& save) {
  std::wstring refused;
  bool changed = false, gone = false;
  const db::GuardedResult r = db::GuardedChange(
      save.what,
      [&] {
        refused.clear();
        changed = gone = false;
        const bool compare = save.loaded && save.loaded->Loaded();
        if (!compare && save.oneStatement) {
          refused = save.write();
          return;
        }
        CTransactionGuard guard(CreateDbConnection());
        if (compare && !save.loaded->StillAsLoaded()) {
          changed = true;
          gone = !save.goneText.empty() && !save.loaded->Exists();
          return;
        }
        refused = save.write();
        if (refused.empty()) guard.Commit();
      },
      save.stored ? save.stored : std::function<bool()>([&save] {
        return save.loaded && save.loaded->Loaded() && save.loaded->Changed();
      }));
  if (r.outcome == db::GuardedOutcome::kDone && !r.readBack && (changed || !refused.empty())) {
    ShowMessage(false, gone ? save.goneText : changed ? save.changedText : refused, owner);
    return change_outcome::Told::kNotDone;
  }
  return change_outcome::Tell(owner, r, save.texts);
}

// A form's insert or update inside SaveLoaded's write: a lost connection is raised as a
// lost reply; another failure gives `duplicate` for the name refusal (-2) or `failed`.
inline std::wstring FormWrite(const htmlayout::dom::element& form, const char* method, const json::value& key,
                              const json::value& id, const std::wstring& duplicate,
                              const std::wstring& failed) {
  json::value result;
  if (id.is_undefined())
    form.xcall(method, {key}, &result);
  else
    form.xcall(method, {key, id}, &result);
  const int code = FormResultCode(result);
  if (db::IsConnectionLost(code)) change_outcome::RaiseOnFormFailure(result);
  if (code == 0) return L"";
  return code == -2 && !duplicate.empty() ? duplicate : failed;
}

}  // namespace settings
