#pragma once
// Inserting rows that come from outside (imported sheets): every value is bound, the
// SQL text holds only the table and column names given by the code.
#include <string>
#include <utility>
#include <vector>

#include "db/sql/sql_value.h"

namespace soci {
class session;
}

namespace BasicTools {

// Letters, digits and "_" only, and not empty: a name code may put into SQL text.
bool IsPlainIdentifier(const std::string& name);

// The statement's other forms. The suffix is code's own text ("ON DUPLICATE KEY
// UPDATE ..."), never cell text.
struct InsertForm {
  bool ignore = false;  // "INSERT IGNORE"
  std::string suffix;
  // Columns every row fills with code's own expression ("NOW()"), after the bound ones.
  std::vector<std::pair<std::string, std::string>> codeColumns{};
};

// One multi-row INSERT with numbered placeholders per `batchSize` rows, all inside one
// transaction. Table and column names must be plain identifiers (letters, digits,
// "_"), else std::invalid_argument and nothing runs; rows whose width differs from
// the columns raise the same. Server errors raise and roll the batches back. Rows
// that fit one statement are sent without a transaction of their own.
void InsertRowsBound(soci::session& session, const std::string& table, const std::vector<std::string>& columns,
                     const std::vector<db::SqlValues>& rows, std::size_t batchSize = 100,
                     const InsertForm& form = {});

}  // namespace BasicTools
