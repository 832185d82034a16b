#pragma once
// The common run of the spreadsheet imports of the service namespaces. A member
// (one kind of import) describes itself in an ImportMember; RunImport then:
//   1. lets the user pick the file and map its columns (ImportExcelFile),
//   2. at the first row gives the session its own copy of the import table
//      (staging.h; not for a table that is already the session's own) and runs
//      the member's start step on it,
//   3. hands every row to the member's row callback, which refuses it with a line or
//      accepts it into the context; accepted rows go to the server in batches of
//      the member's size (100 by default), every value bound,
//   4. sends the last batch, runs the member's steps after the sheet, its procedure
//      and its end steps, and shows "处理完成！" and the error list.
// The sheet is read on the calling thread; steps 2 to 4 run on a worker with its own
// session under the progress window (RunWithProgress), so the row callback and the
// start, afterSheet and end steps must not touch a page: what they need is captured
// before the run, and what the page shows of the result goes through `apply`.
// A refused batch stops the sending and the procedure never runs: the session's copy
// goes with the run, so nothing is half imported.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/common/error_list.h"
#include "db/decimal.h"
#include "db/sql/sql_value.h"
#include "platform/win/win.h"
#include "services/basic_tools/bound_insert.h"

namespace soci {
class session;
}

namespace ListImport {

using ImportRow = std::map<std::wstring, std::wstring>;

constexpr std::size_t kImportBatchRows = 100;

// The shown line when a batch was refused.
inline constexpr const wchar_t* kImportWriteFailed = L"写入导入数据失败，本次未导入任何数据";

// The cell of a column; an absent column reads as empty text.
std::wstring Cell(const ImportRow& row, const wchar_t* column);

// A sheet's number cell, the one reading every import gives its number cells: after
// trimming blanks, digits with at most one point and at least one digit (with
// `allowMinus`, after one leading minus), of a value a decimal holds. Anything else,
// "." and "-" alone and an empty text among it, is no number: nothing, and the row
// callback refuses the row with its own message.
std::optional<decimal> ImportNumber(const std::wstring& text, bool allowMinus = false);
// A cell that holds something yet no number by that reading ("." or "-" alone, a value
// beyond a decimal): for the imports whose own check lets such a text through and
// would store it as 0. An empty cell is none.
bool IsNoNumber(const std::wstring& text);

// The state of one run, handed to the row callback.
class ImportRunContext {
 public:
  ImportRunContext(soci::session& session, std::string table, std::vector<std::string> columns,
                   BasicTools::InsertForm form = {}, std::size_t batchRows = kImportBatchRows);

  // A refused row: its line (prefix, then the message); not counted.
  void Refuse(const std::wstring& prefix, const std::wstring& message);
  // An accepted row, one value per column. It is counted and sent with the batch it
  // fills; after a refused batch it is only counted.
  void Accept(const std::wstring& prefix, db::SqlValues values);
  // Sends what is left of the last batch.
  void Flush();

  // The sheet row (as SheetRow::Number) of the row being handed to the row callback.
  int SheetRow() const { return sheetRow_; }
  void SetSheetRow(int number) { sheetRow_ = number; }

  int RowCount() const { return rowCount_; }
  bool Failed() const { return failed_; }
  soci::session& Session() const { return session_; }
  CErrorList& Errors() { return errors_; }
  const CErrorList& Errors() const { return errors_; }

 private:
  void Send();

  soci::session& session_;
  std::string table_;
  std::vector<std::string> columns_;
  BasicTools::InsertForm form_;
  std::size_t batchRows_;
  std::vector<db::SqlValues> batch_;
  std::vector<std::wstring> prefixes_;
  int rowCount_ = 0;
  int sheetRow_ = 0;
  bool failed_ = false;
  CErrorList errors_{L"错误列表"};
};

// What a member gives the run.
struct ImportMember {
  std::wstring headings;               // "(Column,heading)..." as chosen (ChooseHeadings)
  std::wstring required;               // column names joined by ","
  std::vector<std::wstring> captions;  // of the error list, left to right
  std::wstring errorTitle;             // of the error list; empty: "错误列表"
  std::string table;
  std::vector<std::string> columns;
  BasicTools::InsertForm form;
  std::size_t batchRows = kImportBatchRows;  // rows per statement
  // 0: the procedure runs once over the whole sheet. Else it runs over parts of this
  // many rows, each staged, run and emptied from the session's copy before the next,
  // so that no run outgrows the reply time-out: a part the procedure refuses is named
  // in the report (its first and last sheet rows, then its text) and the other parts
  // go on. The end step runs after each part's procedure. The procedure
  // must take each part as a whole and skip what an earlier run stored, so a run
  // started again after an unknown outcome stores nothing twice.
  std::size_t partRows = 0;
  std::function<void(ImportRunContext&, const ImportRow&)> appendRow;

  // Steps on the session's copy: once it is made, before the first row (a failure
  // ends the run with "网络错误，请重试"), and after the sheet and after the
  // procedure (their failure is the procedure's). They run where the rows are sent.
  std::function<void(ImportRunContext&)> start, afterSheet, end;
  // On the calling thread once the end step is done, before the done message: the one
  // step that may change the owner's page.
  std::function<void()> apply;

  // The procedure. With resultColumns, its rows each give a line of those columns
  // (caption order; a missing or NULL cell reads as empty). With outputVariable, it
  // takes "@ErrorMsg" and "select @ErrorMsg ;" reads the one text it reports; with
  // resultCodeVariable as well, one select reads the code and the text, and the text is
  // reported only when the code is not 0.
  std::string procedure;
  db::SqlValues procedureValues;
  std::vector<std::string> resultColumns;
  // Changes a result row's cells before its line is listed (a member that names the
  // sheet row a result stands for).
  std::function<void(std::vector<std::wstring>& cells)> resultCells;
  bool outputVariable = false;
  std::string messageVariable = "@ErrorMsg";
  std::string resultCodeVariable;
  bool listReported = true;     // the reported text becomes the error list's last line
  std::wstring reportedPrefix;  // the cells before it in that line

  // The progress window while the server works.
  bool progress = true;
  std::wstring progressText = L"正在处理...";
  // The steps run on a worker with its own session; true runs them on the calling
  // thread's session instead, for an end step that builds the page from a temporary
  // table of the procedure's session. Without progress they always do.
  bool callingThread = false;

  // False for a table that is already the session's own (a temporary table the
  // member's caller made): the run then makes no copy of it.
  bool staged = true;
  // The failure of the steps around the procedure is owned by the owner, which gets
  // the focus back (else it is shown without owner).
  bool closeProgressLast = false;
  // The message once the procedure ran; `doneMessage`, when set, composes it after the
  // end step (a member whose summary holds what the procedure reported).
  std::wstring doneText = L"处理完成！";
  // Told when the procedure or the steps around it failed; empty: the failure's own
  // message. The failure is logged either way.
  std::wstring failedText;
  // After that failure, the error list is shown too when it holds lines.
  bool listOnFailure = false;
  std::function<std::wstring(const ImportRunContext&)> doneMessage;
};

// Runs the import with `owner` (may be null) as the owner of its windows and messages.
// Nothing reaches the server before the sheet is read; a failure of the staging, the
// start step or a row callback then ends the run with "网络错误，请重试".
// How a run ended: not run (no file, refused rows, a failed procedure, told), done
// ("处理完成！" told), or not known: the reply was lost and "操作结果未知，已重新读取，请核对"
// was told, so the caller must read its data again.
enum class ImportEnd { kNotRun, kDone, kNotKnown };
ImportEnd RunImportTold(win::HWND owner, const ImportMember& member);
// True unless the run ended kNotRun.
bool RunImport(win::HWND owner, const ImportMember& member);

// The heading map the setting "import_competitorid" chooses: 0 (or no row) the
// member's own, 1 the other system's, any other value none. A member with one set
// passes it twice.
std::wstring ChooseHeadings(const std::wstring& own, const std::wstring& competitor);

// "是", "1" and "√" are 1; every other text, the empty one included, 0.
int YesFlag(const std::wstring& text);

// The editor-line form of the run: rows become lines of the caller's window, so
// nothing is staged on the server and no procedure runs. The row callback answers
// the row's refusal line (its cells joined by "***", under `header`) or the empty
// text for an accepted row; refused rows are listed when the sheet is done. True
// when the sheet was read to the end without a refused row.
struct LineImportMember {
  std::wstring headings;  // "(Column,heading)..."
  std::wstring required;  // column names joined by ","
  std::wstring header;    // of the error list, captions joined by "***"
  std::function<std::wstring(const ImportRow&)> appendRow;
};
bool RunLineImport(win::HWND owner, const LineImportMember& member);

}  // namespace ListImport
