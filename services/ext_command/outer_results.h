#pragma once
// Result maps of the outer-system operations, and the text of a failure that the
// operations put into them.
#include <exception>
#include <string>

#include "platform/htmlayout/value.h"

// {"bSuccess": bool or int, "ErrorMsg": text}; callers treat true or non-zero as
// success and show ErrorMsg otherwise. Outsourced submit and cancel put the
// outer system's flag into bSuccess as an integer.
using OuterOpResult = json::value;
// {"bFalse": 1 failed / 0 succeeded, "ErrorMsg": text} of the batch WMS commands.
using WmsBatchResult = json::value;

OuterOpResult MakeOuterOpResult(bool success, const std::wstring& msg);
OuterOpResult MakeOuterOpResultFlag(int flag, const std::wstring& msg);
WmsBatchResult MakeWmsBatchResult(bool failed, const std::wstring& msg);

// The message of a failure as the user sees it: the server's text, without the
// statement and values the database layer adds.
std::wstring ExtErrorText(const std::exception& e);
