#pragma once
// Statements whose values are bound by name: a filter's values together with the
// statement's own.
#include <string>

#include "db/sql/statement_helpers.h"

// Runs the SQL text with the members bound by name (":name"); rows, when asked for, go
// to onRow.
void RunWithNamedValues(soci::session& session, const std::string& sql, const db::SqlValue::Members& named,
                        const RowCallback& onRow = {});
