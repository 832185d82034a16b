#pragma once
// The label trees of the customer archive and of member management: one way to add,
// rename and delete a label, differing in the tree and the words shown.
#include <string>

#include "platform/win/win.h"

namespace customer_labels {

struct Kind {
  int treeFlag;                // g_cfg_customerclass.TreeFlag: 1 customers, 2 members
  const wchar_t* noun;         // "客户标签"
  const wchar_t* deleteQuestion;
  const wchar_t* networkError;
};

// Each returns true when the tree changed and should be read again.
bool Add(win::HWND owner, const Kind& kind);
bool Rename(win::HWND owner, const Kind& kind, int id);
bool Delete(win::HWND owner, const Kind& kind, int id);

}  // namespace customer_labels
