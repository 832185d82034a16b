/*
 * Builds multi-row INSERT statements with bound values and sends them batch by batch. All names
 * and rows are checked before the first statement goes out, so a bad row 250 is found before row 1
 * is sent.
 */
#include "services/basic_tools/bound_insert.h"

#include <cctype>
#include <memory>
#include <stdexcept>

#include "db/sql/statement_helpers.h"
#include "db/sql/transaction_guard.h"

namespace BasicTools {

bool IsPlainIdentifier(const std::string& s) {
  if (s.empty()) return false;
  // isalnum is undefined for negative values, hence the cast of char.
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

void InsertRowsBound(soci::session& session, const std::string& table, const std::vector<std::string>& columns,
                     const std::vector<db::SqlValues>& rows, std::size_t batchSize, const InsertForm& form) {
  if (!IsPlainIdentifier(table) || columns.empty()) throw std::invalid_argument("bad insert target");
  std::string head = (form.ignore ? "INSERT IGNORE INTO " : "INSERT INTO ") + table + "(";
  for (std::size_t c = 0; c < columns.size(); ++c) {
    if (!IsPlainIdentifier(columns[c])) throw std::invalid_argument("bad insert column");
    head += (c ? "," : "") + columns[c];
  }
  std::string fixedValues;
  // Column and expression are added in the same order, so the fixed values line up with their
  // names after the bound ones.
  for (const auto& [column, expression] : form.codeColumns) {
    if (!IsPlainIdentifier(column)) throw std::invalid_argument("bad insert column");
    head += "," + column;
    fixedValues += "," + expression;
  }
  head += ") VALUES";
  for (const auto& r : rows) {
    if (r.size() != columns.size()) throw std::invalid_argument("row width differs from the columns");
    // An undefined value would end the bound list early and shift every later value.
    for (const auto& v : r)
      if (v.kind() == db::SqlValue::Undefined) throw std::invalid_argument("undefined insert value");
  }
  if (rows.empty()) return;
  if (batchSize == 0) batchSize = 1;

  // One statement stands or falls by itself.
  std::unique_ptr<CTransactionGuard> guard;
  // 250 rows at 100 a batch make three statements, which need the transaction to succeed or fail
  // together.
  if (rows.size() > batchSize) guard = std::make_unique<CTransactionGuard>(&session);
  for (std::size_t start = 0; start < rows.size(); start += batchSize) {
    const std::size_t end = std::min(rows.size(), start + batchSize);
    std::string sql = head;
    db::SqlValues values;
    // Numbering starts again for each statement and runs on across its rows: with two columns the
    // second row is (:p3,:p4). The values are pushed in the same order.
    int n = 0;
    for (std::size_t r = start; r < end; ++r) {
      sql += r == start ? "(" : ",(";
      for (std::size_t c = 0; c < columns.size(); ++c) {
        sql += (c ? ",:p" : ":p") + std::to_string(++n);
        values.push_back(rows[r][c]);
      }
      sql += fixedValues + ")";
    }
    if (!form.suffix.empty()) sql += " " + form.suffix;
    ExecuteWithValues(session, sql, values);
  }
  if (guard) guard->Commit();
}

}  // namespace BasicTools
