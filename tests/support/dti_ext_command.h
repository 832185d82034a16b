#pragma once
// The developer's server's side of the platform service: "sys_ext_cmd" and
// "sys_ext_asyn_cmd" requests. Each is logged in dev_ext_cmd_log; a row of
// dev_ext_cmd_answer (module, method, first argument) answers in place of the
// stand-in (a row, no row or an error); otherwise the synchronous form runs CALL EXT_<module>_<method>(?, ...)
// with the remaining values and answers its first result set, and the asynchronous
// form runs that procedure where it exists, discards its rows and answers no row (or
// the server error of a row's ErrorMsg or of the procedure). "sys_query_sid_blance" runs CALL sys_query_sid_blance(?).
#include <functional>
#include <optional>

#include "support/dti_messages.h"

namespace qvtest {

// Runs one statement (SQL text and values of `request`) on the session's database
// connection and gives its answer; failures raise as the executor's own.
using DtiStatementRunner = std::function<DtiResultSet(const DtiRequest& request)>;

// The answer to an outer-system command; nullopt for any other request.
std::optional<DtiResultSet> RunExtCommand(const DtiRequest& request, const DtiStatementRunner& run);

}  // namespace qvtest
