#pragma once
// The marketing task window's statements: the searches within a task, the task's
// summary, its customers' removal and the record of a started action.
#include <string>
#include <vector>

namespace marketing_task {

struct TaskSearch {
  const char* key = nullptr;  // null: an unknown search choice
  std::wstring pattern;       // bound as a value
};
// 1 net name (prefix, typed wildcards literal), 2 name, 3 phone (contains, typed
// wildcards kept).
TaskSearch BuildTaskSearch(int cause, const std::wstring& text);

// The summary panel's text; empty when the task is gone. Database failures raise.
std::wstring LoadSummary(int task);

// Every customer of the task, in the server's order.
std::vector<int> TaskCustomerIds(int task);

// All the customers or none: a failing row leaves the task as it was.
void RemoveCustomers(int task, const std::vector<int>& customerIds);

// After the sending window took the action: the customers' MarketingDate and the
// action row together, so the history never shows half a start.
void RecordStart(int task, int actionType, const std::wstring& remark);

void CloseTask(int task);

}  // namespace marketing_task
