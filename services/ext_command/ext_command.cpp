#include "services/ext_command/ext_command.h"

#include <deque>

#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"

ExtCommand::ExtCommand(std::string module, std::string method)
    : module_(std::move(module)), method_(std::move(method)) {}

ExtCommand& ExtCommand::Arg(int value) {
  args_.emplace_back(value);
  return *this;
}

ExtCommand& ExtCommand::Arg64(long long value) {
  args_.emplace_back(value);
  return *this;
}

ExtCommand& ExtCommand::Arg(std::wstring value) {
  args_.emplace_back(std::move(value));
  return *this;
}

ExtCommand& ExtCommand::Answer(int& column) {
  answers_.emplace_back(&column);
  return *this;
}

ExtCommand& ExtCommand::Answer(std::wstring& column) {
  answers_.emplace_back(&column);
  return *this;
}

void ExtCommand::Run() {
  Send(ExtCommandText::kSync, nullptr);
}

void ExtCommand::Post(int pushType) {
  // The asynchronous form never reads an answer.
  answers_.clear();
  Send(ExtCommandText::kAsync, &pushType);
}

void ExtCommand::Send(const char* text, const int* pushType) {
  soci::session& s = *CreateDbConnection();
  // Cells land here first, so a NULL cell cannot disturb the caller's start value.
  std::deque<int> ints;
  std::deque<std::wstring> texts;
  std::deque<soci::indicator> inds;
  int push = pushType ? *pushType : 0;
  {
    soci::details::once_temp_type q = RunSql(s, text);
    if (pushType) q, soci::use(push);
    q, soci::use(module_), soci::use(method_);
    for (auto& a : args_) {
      if (auto* i = std::get_if<int>(&a))
        q, soci::use(*i);
      else if (auto* l = std::get_if<long long>(&a))
        q, soci::use(*l);
      else
        q, soci::use(std::get<std::wstring>(a));
    }
    for (const auto& out : answers_) {
      inds.push_back(soci::i_null);
      if (std::holds_alternative<int*>(out))
        q, soci::into(ints.emplace_back(0), inds.back());
      else
        q, soci::into(texts.emplace_back(), inds.back());
    }
  }  // runs here
  if (answers_.empty()) return;
  if (!s.got_data()) db::ThrowDbError(kErrExtNoAnswer, kExtNoAnswerText);
  auto ind = inds.begin();
  auto i = ints.begin();
  auto t = texts.begin();
  for (const auto& out : answers_) {
    const bool cell = *ind++ == soci::i_ok;
    if (int* const* target = std::get_if<int*>(&out)) {
      if (cell) **target = *i;
      ++i;
    } else {
      *std::get<std::wstring*>(out) = cell ? *t : std::wstring();
      ++t;
    }
  }
}

std::vector<std::map<std::string, std::wstring>> ExtCommand::RunTable() {
  db::SqlValues values{module_, method_};
  for (auto& a : args_) {
    if (auto* i = std::get_if<int>(&a))
      values.emplace_back(*i);
    else if (auto* l = std::get_if<long long>(&a))
      values.emplace_back(*l);
    else
      values.emplace_back(std::get<std::wstring>(a));
  }
  std::vector<std::map<std::string, std::wstring>> rows;
  ForEachRow(ExtCommandText::kSync, *CreateDbConnection(), [&](const soci::row& r) {
    auto& row = rows.emplace_back();
    for (std::size_t i = 0; i < r.size(); ++i) {
      // servers differ in the case of the names they answer
      std::string name = r.get_properties(i).get_name();
      for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      row[name] = qv::Utf8ToWide(db::CellText(r, i));
    }
    return true;
  }, values);
  return rows;
}
