#pragma once
// Shows the rows a batch operation refused in a modeless list window
// ("InvalidListWindow") titled by the operation, one column per caption. Every call
// opens a window of its own, brought to the front 100 ms later; the texts are
// copied, so the caller may drop them when the call returns.
#include <string>
#include <vector>

#include "services/trade_utils/trade_types.h"

void ShowInvalidList(const std::wstring& title, const std::vector<std::wstring>& captions,
                     const TradeErrorRows& rows);
