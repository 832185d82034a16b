#include "services/list_import/import_run.h"

#include <soci/soci.h>

#include <strings.h>
#include <exception>
#include <optional>
#include <utility>

#include "app/common/dialogs.h"
#include "app/common/progress_window.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/sys_config.h"
#include "services/list_import/import_excel.h"
#include "services/list_import/staging.h"

namespace ListImport {

namespace {

std::wstring Wide(const std::string& s) {
  return qv::Utf8ToWide(s);
}

// The cell of a result column by name (the server may fold the case).
std::wstring ResultCell(const soci::row& r, const std::string& column) {
  for (std::size_t i = 0; i < r.size(); ++i)
    if (strcasecmp(r.get_properties(i).get_name().c_str(), column.c_str()) == 0)
      return Wide(db::CellText(r, i));
  return L"";
}

std::wstring JoinLine(const std::vector<std::wstring>& cells) {
  std::wstring line;
  for (std::size_t i = 0; i < cells.size(); ++i) line += (i ? L"***" : L"") + cells[i];
  return line;
}

void SetCaptions(CErrorList& list, const std::vector<std::wstring>& c) {
  auto at = [&](std::size_t i) { return i < c.size() ? c[i] : std::wstring(); };
  list.SetHeader(at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7));
}

// Closes the progress window of the run on every way out.
struct ProgressShown {
  bool shown = false;
  void Show(win::HWND owner) {
    ShowProgress(L"正在处理...", owner);
    UpdateProgress(100);
    shown = true;
  }
  void Close() {
    if (shown) CloseProgress();
    shown = false;
  }
  ~ProgressShown() { Close(); }
};

}  // namespace

std::wstring Cell(const ImportRow& row, const wchar_t* column) {
  auto it = row.find(column);
  return it == row.end() ? std::wstring() : it->second;
}

ImportRunContext::ImportRunContext(soci::session& session, std::string table,
                                   std::vector<std::string> columns, BasicTools::InsertForm form,
                                   std::size_t batchRows)
    : session_(session),
      table_(std::move(table)),
      columns_(std::move(columns)),
      form_(std::move(form)),
      batchRows_(batchRows ? batchRows : 1) {}

void ImportRunContext::Refuse(const std::wstring& prefix, const std::wstring& message) {
  errors_.AddLine(prefix + message);
}

void ImportRunContext::Accept(const std::wstring& prefix, db::SqlValues values) {
  ++rowCount_;
  if (failed_) return;
  batch_.push_back(std::move(values));
  prefixes_.push_back(prefix);
  if (batch_.size() >= batchRows_) Send();
}

void ImportRunContext::Flush() {
  if (!failed_ && !batch_.empty()) Send();
}

void ImportRunContext::Send() {
  try {
    BasicTools::InsertRowsBound(session_, table_, columns_, batch_, batchRows_, form_);
  } catch (const std::exception& e) {
    // Every row of the batch is named: none of them reaches the table.
    const std::wstring message = Wide(db::ErrorMessage(e));
    for (const std::wstring& prefix : prefixes_) errors_.AddLine(prefix + message);
    failed_ = true;
  }
  batch_.clear();
  prefixes_.clear();
}

std::wstring ChooseHeadings(const std::wstring& own, const std::wstring& competitor) {
  switch (BasicTools::GetSysConfigInt("import_competitorid")) {
    case 0:
      return own;
    case 1:
      return competitor;
    default:
      return L"";
  }
}

int YesFlag(const std::wstring& text) {
  return text == L"是" || text == L"1" || text == L"√" ? 1 : 0;
}

ImportEnd RunImportTold(win::HWND owner, const ImportMember& member) {
  soci::session& session = *CreateDbConnection();
  ImportRunContext context(session, member.table, member.columns, member.form, member.batchRows);
  SetCaptions(context.Errors(), member.captions);
  if (!member.errorTitle.empty()) context.Errors().Title = member.errorTitle;
  // The copy is made when the first row comes, so a cancelled choice sends nothing.
  std::optional<SessionImportTable> staged;
  bool begun = false;
  auto stage = [&] {
    if (begun) return;
    begun = true;
    if (member.staged) staged.emplace(session, member.table);
    if (member.start) member.start(context);
  };

  const bool read = ImportExcelFile(owner, member.headings, member.required, L"", L"",
                                    [&](const std::map<std::wstring, std::wstring>& row) -> std::wstring {
                                      stage();
                                      member.appendRow(context, row);
                                      return L"";
                                    });
  if (!read) return ImportEnd::kNotRun;
  stage();

  ProgressShown progress;
  if (member.progress) progress.Show(owner);
  context.Flush();
  if (context.Failed()) {
    progress.Close();
    ShowMessage(true, kImportWriteFailed, owner);
    ShowErrorList(context.Errors(), owner);
    return ImportEnd::kNotRun;
  }

  std::wstring reported;
  // The staged rows live in this session's own copy, which a reconnect drops: a reply
  // lost on the way is never sent again on the new session, and may have been stored.
  bool sent = false, lost = false;
  const db::GuardedResult r = db::GuardedChange("import " + member.table, [&] {
    if (std::exchange(sent, true)) return void(lost = true);
    if (member.afterSheet) member.afterSheet(context);
    if (member.outputVariable) {
      ExecuteWithValues(session, member.procedure, member.procedureValues);
      if (member.resultCodeVariable.empty()) {
        ForEachRow("select " + member.messageVariable + " ;", session, [&](const soci::row& r) {
          reported = Wide(db::CellText(r, 0));
          return false;
        });
      } else {
        ForEachRow("SELECT " + member.resultCodeVariable + ", " + member.messageVariable + ";", session,
                   [&](const soci::row& r) {
                     if (db::CellInt(r, 0) != 0) reported = Wide(db::CellText(r, 1));
                     return false;
                   });
      }
    } else {
      ForEachRow(
          member.procedure, session,
          [&](const soci::row& r) {
            std::vector<std::wstring> cells;
            for (const std::string& c : member.resultColumns) cells.push_back(ResultCell(r, c));
            context.Errors().AddLine(JoinLine(cells));
            return true;
          },
          member.procedureValues);
    }
    if (member.end) member.end(context);
  });
  if (r.outcome != db::GuardedOutcome::kDone || lost) {
    // Reconnecting failed: ReconnectDb has told so.
    if (r.reconnectFailed) return ImportEnd::kNotRun;
    const bool unknown = r.outcome != db::GuardedOutcome::kFailed;
    const std::wstring text = unknown ? std::wstring(kOutcomeNotKnown) : Wide(r.message);
    if (member.closeProgressLast) {
      ShowMessage(true, text, owner);
      if (owner) win::SetFocus(owner);
    } else {
      progress.Close();
      ShowMessage(true, text, nullptr);
    }
    return unknown ? ImportEnd::kNotKnown : ImportEnd::kNotRun;
  }

  if (!member.closeProgressLast) progress.Close();
  ShowMessage(false, member.doneMessage ? member.doneMessage(context) : member.doneText, owner);
  if (owner) win::SetFocus(owner);
  progress.Close();
  if (member.listReported && !reported.empty()) context.Errors().AddLine(member.reportedPrefix + reported);
  if (!context.Errors().Rows.empty()) ShowErrorList(context.Errors(), owner);
  return ImportEnd::kDone;
}

bool RunImport(win::HWND owner, const ImportMember& member) {
  return RunImportTold(owner, member) != ImportEnd::kNotRun;
}

bool RunLineImport(win::HWND owner, const LineImportMember& member) {
  return ImportExcelFile(owner, member.headings, member.required, member.header, L"", member.appendRow);
}

}  // namespace ListImport
