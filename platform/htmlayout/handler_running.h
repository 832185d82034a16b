#pragma once
namespace htmlayout {

// Whether an event handler runs on this thread: the page it was called for is then
// still walked once it returns, whatever the handler closed.
bool HandlerRunning();

}  // namespace htmlayout
