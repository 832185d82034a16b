/*
 * Looks up employees by their scanned number and gives the wait before a deadlock retry. The two
 * look-ups differ in how a failure arrives: one hands its read result back to the caller, the
 * other shows the error itself and answers -1.
 */
#include "orders/common/scan_desk.h"

#include <soci/soci.h>

#include <exception>
#include <random>

#include "app/common/dialogs.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"

namespace scan_desk {

Employee FindEmployee(const char* sql, const std::wstring& number) {
  Employee e;
  // a desk waits long between scans: a session closed meanwhile is opened again
  e.read = db::GuardedRead(sql, [&] {
    // Emptied inside the callback, so a repeated run cannot keep a name from a broken first one.
    e.name.clear();
    ForEachServerRow(
        sql,
        [&](const soci::row& r) {
          e.uid = static_cast<int>(db::CellInt(r, 0));
          e.name = qv::Utf8ToWide(db::CellText(r, 1));
          return false;
        },
        {qv::WideToUtf8(number)});
  });
  return e;
}

long long FindPickerUid(win::HWND owner, const std::wstring& number) {
  long long uid = 0;
  try {
    ForEachServerRow(
        "select UID from g_sys_userlist where UserNO=:UserNO AND bPicker=1 ",
        [&](const soci::row& r) {
          uid = db::CellInt(r, 0);
          return false;
        },
        {qv::WideToUtf8(number)});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), owner);
    return -1;
  }
  return uid;
}

int DeadlockPauseMs() {
  static std::minstd_rand rng(std::random_device{}());
  // The remainder is 0 to 99, so the pause is 100 to 199 ms.
  return 100 + static_cast<int>(rng() % 100);
}

}  // namespace scan_desk
