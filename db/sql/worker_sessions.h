#pragma once
// For tests whose thread works on a session of its own (SetThreadDbSession) and that
// run work on other threads (an export under the progress window): the connection
// text those threads open their own sessions with while no login has set one. The
// main session's reconnection (ReconnectDb) keeps to the login's text alone.
#include <string>

// Empty ends it; sessions opened with an earlier text are dropped on their next use.
void SetWorkerConnectStringForTest(const std::string& connectString);

// Puts back the server connection text a test's own ConnectServerDb replaced (empty: no
// login's text, as before the test), so later work on other threads of the same
// process does not open sessions on that test's peer after it is gone.
void RestoreServerConnectStringForTest(const std::string& connectString);
