#include "support/dti_ext_command.h"

#include <cctype>
#include <string>
#include <vector>

namespace qvtest {

namespace {

bool PlainIdentifier(const DtiValue& v) {
  if (v.null || v.type != 1 || v.s.empty() || v.s.size() > 64) return false;
  if (!(std::isalpha(static_cast<unsigned char>(v.s[0])) || v.s[0] == '_')) return false;
  for (char c : v.s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

bool IsText(const DtiValue& v) {
  return v.type == 1 || v.type == 8;
}

// The value as it would be compared in SQL: texts as they are, numbers in decimal.
std::string PlainText(const DtiValue& v) {
  const std::string t = v.Text();
  return t.substr(t.find(':') + 1);
}

std::string JsonText(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// The arguments as a JSON array, so the log tells a text "1" from the number 1.
std::string ArgsText(const std::vector<DtiUseValue>& args) {
  std::string out = "[";
  for (size_t i = 0; i < args.size(); ++i) {
    const DtiValue& v = args[i].value;
    if (i) out += ",";
    out += v.null ? "null" : IsText(v) ? JsonText(v.s) : PlainText(v);
  }
  return out + "]";
}

DtiRequest Statement(std::string sql, std::vector<DtiUseValue> values) {
  DtiRequest r;
  r.command = 4;
  r.sql = std::move(sql);
  r.uses = std::move(values);
  r.rows_wanted = true;
  return r;
}

DtiUseValue Text(const std::string& s) {
  return {"", DtiValue::Str(s, 1)};
}
DtiUseValue Int(int64_t i) {
  return {"", DtiValue::Int(i, 5)};
}

}  // namespace

std::optional<DtiResultSet> RunExtCommand(const DtiRequest& request, const DtiStatementRunner& run) {
  // The SMS account's balance query is a statement of its own; its stand-in is the
  // procedure of the same name.
  if (request.sql == "sys_query_sid_blance") {
    std::string call = "CALL sys_query_sid_blance(";
    for (size_t i = 0; i < request.uses.size(); ++i) call += i ? ", ?" : "?";
    return run(Statement(call + ")", request.uses));
  }
  // The message server's notice of a stored internal message: (push type, MsgID).
  // Nothing pushes here; the notice is logged as an asynchronous command.
  if (request.sql == "sys_ext_msg") {
    if (request.uses.size() != 2 || IsText(request.uses[0].value) || IsText(request.uses[1].value))
      return DtiResultSet::Error(1210, "sys_ext_msg: push type and message id");
    run(Statement("INSERT INTO dev_ext_cmd_log (bAsync, PushType, Module, Method, Args) VALUES (1, ?, 'msg', "
                  "'notify', ?)",
                  {Int(request.uses[0].value.i), Text(ArgsText({request.uses[1]}))}));
    return DtiResultSet::Affected(0);
  }
  const bool sync = request.sql == "sys_ext_cmd";
  if (!sync && request.sql != "sys_ext_asyn_cmd") return std::nullopt;
  if (!request.vector_uses.empty())
    return DtiResultSet::Error(1210, request.sql + ": vectors are not arguments");
  for (const DtiUseValue& u : request.uses)
    if (!u.name.empty()) return DtiResultSet::Error(1210, request.sql + ": values go by position");

  size_t at = 0;
  std::optional<int64_t> pushType;
  if (!sync) {
    if (request.uses.empty() || IsText(request.uses[0].value) || request.uses[0].value.null)
      return DtiResultSet::Error(1210, "sys_ext_asyn_cmd: the push type comes first");
    pushType = request.uses[0].value.i;
    at = 1;
  }
  if (request.uses.size() < at + 2 || !PlainIdentifier(request.uses[at].value) ||
      !PlainIdentifier(request.uses[at + 1].value))
    return DtiResultSet::Error(1210, request.sql + ": module and method must be plain identifiers");
  const std::string module = request.uses[at].value.s;
  const std::string method = request.uses[at + 1].value.s;
  const std::vector<DtiUseValue> args(request.uses.begin() + static_cast<std::ptrdiff_t>(at + 2),
                                      request.uses.end());

  run(Statement("INSERT INTO dev_ext_cmd_log (bAsync, PushType, Module, Method, Args) VALUES (?, ?, ?, ?, ?)",
                {Int(sync ? 0 : 1), pushType ? Int(*pushType) : DtiUseValue{"", DtiValue::Null(5)},
                 Text(module), Text(method), Text(ArgsText(args))}));

  // A set answer wins over the stand-in: an exact first argument before a row for any.
  const std::string first = args.empty() ? std::string() : PlainText(args[0].value);
  DtiResultSet set = run(Statement(
      "SELECT bNoRow, Code, Flag, Msg, ErrorMsg FROM dev_ext_cmd_answer WHERE Module = ? AND Method = ? "
      "AND (FirstArg = ? OR FirstArg IS NULL) ORDER BY FirstArg IS NULL, RecID LIMIT 1",
      {Text(module), Text(method), Text(first)}));
  std::string call = "CALL EXT_" + module + "_" + method + "(";
  for (size_t i = 0; i < args.size(); ++i) call += i ? ", ?" : "?";
  call += ")";
  // The asynchronous form answers nothing but may be refused like a synchronous one.
  // Without a set answer its stand-in, where there is one, takes the command as the
  // platform service would on accepting it; the outcome is pushed later, so its rows go
  // nowhere. A method without a stand-in is accepted all the same.
  if (!sync) {
    if (!set.rows.empty()) {
      if (!set.rows[0][4].null) return DtiResultSet::Error(1644, set.rows[0][4].s);
      return DtiResultSet::Affected(0);
    }
    const DtiResultSet found = run(Statement(
        "SELECT 1 FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE() "
        "AND ROUTINE_TYPE = 'PROCEDURE' AND ROUTINE_NAME = ? LIMIT 1",
        {Text("EXT_" + module + "_" + method)}));
    if (!found.rows.empty()) run(Statement(call, args));
    return DtiResultSet::Affected(0);
  }
  if (!set.rows.empty()) {
    const std::vector<DtiValue>& row = set.rows[0];
    // What a procedure's SIGNAL answers.
    if (!row[4].null) return DtiResultSet::Error(1644, row[4].s);
    DtiResultSet answer;
    if (!row[1].null) answer.columns.push_back({"Code", 4});
    if (!row[2].null) answer.columns.push_back({"Flag", 4});
    answer.columns.push_back({"Msg", 0});
    if (row[0].null || row[0].i == 0) {
      std::vector<DtiValue> cells;
      if (!row[1].null) cells.push_back(DtiValue::Int(row[1].i, 4));
      if (!row[2].null) cells.push_back(DtiValue::Int(row[2].i, 4));
      cells.push_back(row[3].null ? DtiValue::Null(0) : DtiValue::Str(row[3].s, 0));
      answer.rows.push_back(std::move(cells));
    }
    answer.row_count = static_cast<int64_t>(answer.rows.size());
    return answer;
  }

  return run(Statement(call, args));
}

}  // namespace qvtest
