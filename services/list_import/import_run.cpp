#include "services/list_import/import_run.h"

#include <soci/soci.h>

#include <strings.h>
#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include "app/common/dialogs.h"
#include "app/common/progress_window.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/fileutil.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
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

std::optional<decimal> ImportNumber(const std::wstring& text, bool allowMinus) {
  std::wstring t = Trim(text);
  std::size_t i = allowMinus && !t.empty() && t[0] == L'-' ? 1 : 0;
  bool point = false, digit = false;
  for (std::size_t k = i; k < t.size(); ++k) {
    if (t[k] == L'.' && !point)
      point = true;
    else if (t[k] >= L'0' && t[k] <= L'9')
      digit = true;
    else
      return std::nullopt;
  }
  if (!digit) return std::nullopt;
  // ".5" and "5." as the decimal reads them: "0.5" and "5"
  if (t[i] == L'.') t.insert(i, L"0");
  if (t.back() == L'.') t.pop_back();
  const decimal d(t);
  if (!d.IsFinite()) return std::nullopt;
  return d;
}

bool IsNoNumber(const std::wstring& text) {
  return !Trim(text).empty() && !ImportNumber(text, true);
}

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

namespace {

// What the steps on the server left for the calling thread to tell.
struct ServerSteps {
  enum Outcome { kNotBegun, kStartFailed, kBatchRefused, kFailed, kNotKnown, kDone };
  Outcome outcome = kNotBegun;
  std::string message;    // of kFailed
  std::wstring reported;  // the procedure's text
};

void LogFailure(const std::string& table, const std::exception& e, const char* outcome) {
  AppendLogLine("import " + table + "\tcode " + std::to_string(db::ErrorCode(e)) + "\t" + outcome, "db_error.log");
}

// The procedure and the steps around it. The staged rows live in the session's own
// copy, so a lost reply is never sent again on a new session: it may have been stored.
void RunProcedure(const ImportMember& member, ImportRunContext& context, ServerSteps& steps) {
  soci::session& session = context.Session();
  try {
    if (member.afterSheet) member.afterSheet(context);
    if (member.outputVariable) {
      ExecuteWithValues(session, member.procedure, member.procedureValues);
      if (member.resultCodeVariable.empty()) {
        ForEachRow("select " + member.messageVariable + " ;", session, [&](const soci::row& r) {
          steps.reported = Wide(db::CellText(r, 0));
          return false;
        });
      } else {
        ForEachRow("SELECT " + member.resultCodeVariable + ", " + member.messageVariable + ";", session,
                   [&](const soci::row& r) {
                     if (db::CellInt(r, 0) != 0) steps.reported = Wide(db::CellText(r, 1));
                     return false;
                   });
      }
    } else {
      ForEachRow(
          member.procedure, session,
          [&](const soci::row& r) {
            std::vector<std::wstring> cells;
            cells.reserve(member.resultColumns.size());
            for (const std::string& c : member.resultColumns) cells.push_back(ResultCell(r, c));
            if (member.resultCells) member.resultCells(cells);
            context.Errors().AddLine(JoinLine(cells));
            return true;
          },
          member.procedureValues);
    }
    if (member.end) member.end(context);
    steps.outcome = ServerSteps::kDone;
  } catch (const std::exception& e) {
    if (db::IsConnectionLost(db::ErrorCode(e))) {
      LogFailure(member.table, e, "unknown");
      steps.outcome = ServerSteps::kNotKnown;
    } else {
      LogFailure(member.table, e, "failed");
      steps.outcome = ServerSteps::kFailed;
      steps.message = db::ErrorMessage(e);
    }
  }
}

// The run's context on the calling thread's session, its error list captioned.
soci::session& OpenRunContext(const ImportMember& member, std::optional<ImportRunContext>& context) {
  soci::session& session = *CreateDbConnection();
  context.emplace(session, member.table, member.columns, member.form, member.batchRows);
  SetCaptions(context->Errors(), member.captions);
  if (!member.errorTitle.empty()) context->Errors().Title = member.errorTitle;
  return session;
}

// Everything the run sends, on the calling thread's session: the copy, the start step,
// the rows in their batches, the procedure and the end step. No page is touched here.
void RunServerSteps(const ImportMember& member, SheetRows& rows,
                    std::optional<ImportRunContext>& context, ServerSteps& steps) {
  soci::session& session = OpenRunContext(member, context);
  std::optional<SessionImportTable> staged;
  try {
    if (member.staged) staged.emplace(session, member.table);
    if (member.start) member.start(*context);
    // The members read rows as maps; each is made as its row is taken.
    for (SheetRow& row : rows.rows) {
      context->SetSheetRow(row.Number());
      member.appendRow(*context, row.TakeMap());
    }
  } catch (const std::exception& e) {
    LogFailure(member.table, e, "failed");
    steps.outcome = ServerSteps::kStartFailed;
    return;
  }
  // The cells are bound by now; the sheet's texts need not wait for the server.
  std::vector<SheetRow>().swap(rows.rows);
  context->Flush();
  if (context->Failed()) {
    steps.outcome = ServerSteps::kBatchRefused;
    return;
  }
  RunProcedure(member, *context, steps);
}

// The sheet in parts (ImportMember::partRows): each part staged, run by the procedure
// and emptied from the session's copy. Refused parts are named with their rows.
void RunServerStepsInParts(const ImportMember& member, SheetRows& rows,
                           std::optional<ImportRunContext>& context, ServerSteps& steps) {
  soci::session& session = OpenRunContext(member, context);
  std::optional<SessionImportTable> staged;
  try {
    if (member.staged) staged.emplace(session, member.table);
    if (member.start) member.start(*context);
  } catch (const std::exception& e) {
    LogFailure(member.table, e, "failed");
    steps.outcome = ServerSteps::kStartFailed;
    return;
  }
  const std::size_t total = rows.rows.size();
  for (std::size_t first = 0; first < total; first += member.partRows) {
    const std::size_t end = std::min(total, first + member.partRows);
    try {
      for (std::size_t i = first; i < end; ++i) {
        context->SetSheetRow(rows.rows[i].Number());
        member.appendRow(*context, rows.rows[i].TakeMap());
      }
    } catch (const std::exception& e) {
      LogFailure(member.table, e, "failed");
      steps.outcome = ServerSteps::kStartFailed;
      return;
    }
    context->Flush();
    if (context->Failed()) {
      steps.outcome = ServerSteps::kBatchRefused;
      return;
    }
    ServerSteps part;
    RunProcedure(member, *context, part);
    if (part.outcome != ServerSteps::kDone) {
      steps = part;
      return;
    }
    // A sheet of one part reads as one without parts.
    const bool parts = total > member.partRows;
    // The part's rows as the sheet numbers them, blank rows between them counted.
    if (!part.reported.empty())
      context->Errors().AddLine(member.reportedPrefix +
                                (parts ? L"第" + std::to_wstring(rows.rows[first].Number()) + L"至" +
                                             std::to_wstring(rows.rows[end - 1].Number()) + L"行未导入（其余各行已导入）："
                                       : std::wstring()) +
                                part.reported);
    // The last part's rows go with the copy.
    if (end == total) break;
    try {
      ExecuteWithValues(session, "DELETE FROM " + member.table);
    } catch (const std::exception& e) {
      LogFailure(member.table, e, "failed");
      steps.outcome = db::IsConnectionLost(db::ErrorCode(e)) ? ServerSteps::kNotKnown : ServerSteps::kFailed;
      steps.message = db::ErrorMessage(e);
      return;
    }
  }
  std::vector<SheetRow>().swap(rows.rows);
  steps.outcome = ServerSteps::kDone;
}

}  // namespace

ImportEnd RunImportTold(win::HWND owner, const ImportMember& member) {
  // The sheet is read here, where the choices are made; nothing reaches the server
  // before it is read to the end, so a cancelled choice sends nothing.
  SheetRows rows;
  const bool read = ImportExcelRows(owner, member.headings, member.required, L"", L"",
                                    [&](SheetRows& sheetRows) {
                                      rows = std::move(sheetRows);
                                      return std::vector<std::wstring>();
                                    });
  if (!read) return ImportEnd::kNotRun;

  std::optional<ImportRunContext> context;
  ServerSteps steps;
  const auto work = [&](win::HWND) {
    if (member.partRows)
      RunServerStepsInParts(member, rows, context, steps);
    else
      RunServerSteps(member, rows, context, steps);
    return steps.outcome == ServerSteps::kDone;
  };
  if (member.progress && !member.callingThread) {
    // A worker with its own session under the modal window, so the program keeps
    // painting while the rows go out.
    RunWithProgress(work, member.progressText, owner);
  } else {
    if (member.progress) {
      ShowProgress(member.progressText, owner);
      UpdateProgress(100);
    }
    try {
      work(nullptr);
    } catch (const std::exception&) {
      steps.outcome = ServerSteps::kStartFailed;
    }
    if (member.progress) CloseProgress();
    // The calling thread's session is the window's: a lost one is opened again for it.
    if (steps.outcome == ServerSteps::kNotKnown && !ReconnectDb()) return ImportEnd::kNotRun;
  }

  switch (steps.outcome) {
    case ServerSteps::kNotBegun:
    case ServerSteps::kStartFailed:
      ShowMessage(true, L"网络错误，请重试", owner);
      return ImportEnd::kNotRun;
    case ServerSteps::kBatchRefused:
      ShowMessage(true, kImportWriteFailed, owner);
      ShowErrorList(context->Errors(), owner);
      return ImportEnd::kNotRun;
    case ServerSteps::kFailed:
    case ServerSteps::kNotKnown: {
      const bool unknown = steps.outcome == ServerSteps::kNotKnown;
      const std::wstring text = unknown                      ? std::wstring(kOutcomeNotKnown)
                                : !member.failedText.empty() ? member.failedText
                                                             : Wide(steps.message);
      if (member.closeProgressLast) {
        ShowMessage(true, text, owner);
        if (owner) win::SetFocus(owner);
      } else {
        ShowMessage(true, text, nullptr);
      }
      if (!unknown && member.listOnFailure && context && !context->Errors().Rows.empty())
        ShowErrorList(context->Errors(), owner);
      return unknown ? ImportEnd::kNotKnown : ImportEnd::kNotRun;
    }
    case ServerSteps::kDone:
      break;
  }

  if (member.apply) member.apply();
  ShowMessage(false, member.doneMessage ? member.doneMessage(*context) : member.doneText, owner);
  if (owner) win::SetFocus(owner);
  if (member.listReported && !steps.reported.empty())
    context->Errors().AddLine(member.reportedPrefix + steps.reported);
  if (!context->Errors().Rows.empty()) ShowErrorList(context->Errors(), owner);
  return ImportEnd::kDone;
}

bool RunImport(win::HWND owner, const ImportMember& member) {
  return RunImportTold(owner, member) != ImportEnd::kNotRun;
}

bool RunLineImport(win::HWND owner, const LineImportMember& member) {
  return ImportExcelFile(owner, member.headings, member.required, member.header, L"", member.appendRow);
}

}  // namespace ListImport
