#pragma once
// Pieces the catalogue windows share: binding a list to a catalog statement,
// reading the id a list row carries, strict members of a parameter map and
// bound changes that report a refusal instead of throwing.
#include <string>
#include <vector>

#include "db/sql/sql_value.h"
#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"

namespace settings {

inline constexpr wchar_t kBoxCaption[] = L"雀洛管理系统";

void Warn(win::HWND owner, const wchar_t* text);

// Fills `list` (a db-list) from the catalog statement with the values bound in
// order; false when the list could not be filled (it then shows its own message).
bool BindList(const htmlayout::dom::element& list, const char* key, const std::vector<json::value>& values = {});

// The row's id (`rec_id`, the statement's first column); 0 for a header or a
// row without one.
int RowId(const htmlayout::dom::element& row);

// Makes the clicked row the list's only current and checked row. The list's own
// selection follows only the context button, and the editors act on this row.
bool SelectRow(const htmlayout::dom::element& row);

// The list's current row, or its first checked row.
htmlayout::dom::element CurrentRow(const htmlayout::dom::element& list);

// A member that is an integer, or a text holding exactly one: windows are opened
// both by code and by pages, and pages pass numbers as text.
bool IntMember(const json::value& map, const char* name, int& out);

// Blanks at both ends removed.
std::wstring Trimmed(const std::wstring& text);

inline constexpr wchar_t kOutcomeUnknown[] = L"操作结果未知，已重新读取，请核对";

// Runs a catalog statement with values bound in order (db::GuardedChange). True
// when it was saved, and also when its reply was lost and it may have been saved:
// the owner then sees kOutcomeUnknown and the caller reads its list again. On a
// refusal the owner sees "网络错误，请重试" (or the window's own `refusedText`) and the
// result is false.
bool RunChange(win::HWND owner, const char* key, const db::SqlValues& values,
               const wchar_t* refusedText = L"网络错误，请重试");

// How a change shows in its table, so a lost reply is read back: `sql` (fixed text or
// key, values bound in order) finds more rows than before the change (an insert),
// some row (an update: the row holding the sent values) or none (a delete).
struct StoredRows {
  enum Kind { kMore, kSome, kNone };
  Kind kind = kSome;
  const char* sql = nullptr;
  db::SqlValues values;
  const wchar_t* done = L"保存成功";
  const wchar_t* notStored = L"网络中断，未保存，已重新连接，请重新保存";
};

// The same with a read back. A reply lost after the statement may have run is read back through
// `stored`: saved, the owner sees "网络中断，已重新连接并核对：" + `stored.done` and the
// result is true; not saved, `stored.notStored` and false; when the read back fails
// too, kOutcomeUnknown and true (the caller reads its list again). On a refusal the
// owner sees "网络错误，请重试" (or the window's own `refusedText`) and the result is false.
bool RunChange(win::HWND owner, const char* key, const db::SqlValues& values, const StoredRows& stored,
               const wchar_t* refusedText = L"网络错误，请重试");

// Number of rows the catalog statement returns (db::GuardedRead: read once more
// after a reconnection); -1 after a failure (reported).
int CountRows(win::HWND owner, const char* key, const db::SqlValues& values);

}  // namespace settings
