#pragma once
// The pushed answers of the platform downloads: type 7 for orders, 9 for goods. Each
// gives the line the window shows, or nothing when the message is not its answer.
#include <optional>
#include <string>

#include "platform/htmlayout/value.h"

namespace ApiUtils {

inline constexpr int kOrderDownloadAnswer = 7;
inline constexpr int kGoodsDownloadAnswer = 9;

// "msg" when it is a non-empty text, else the completion line with "new" and "chg"
// (a missing or non-integer count is 0).
std::optional<std::wstring> OrderDownloadAnswerLine(const json::value& message);
// The failure line with "error" when that is a non-empty text, else the success line
// with "total" (0 when missing or no integer).
std::optional<std::wstring> GoodsDownloadAnswerLine(const json::value& message);

}  // namespace ApiUtils
