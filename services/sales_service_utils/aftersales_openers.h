#pragma once
// The after-sales and order dialogs other areas start: each runs its window
// modally by name with a value map and is true only when the dialog ended with 1
// (saved); callers refresh their lists on true. An unbuilt window (32000) is false.
// Also the picture tag of the service-case windows.
#include <string>

#include "platform/htmlayout/dom.h"
#include "platform/win/win.h"
#include "services/sales_service_utils/sellback_types.h"

namespace SalesServiceUtils {

// NewServiceCaseWindow with {tradeid, customerid, caseinfo ""}.
bool OpenNewServiceCase(win::HWND owner, int tradeId, int customerId);
// NewServiceCaseWindow with {tradeid, caseinfo}.
bool OpenNewServiceCaseForTrade(int tradeId, const std::wstring& caseInfo, win::HWND owner);
// SellbackNewWindow with {tradeid}.
bool OpenNewSellback(int tradeId, win::HWND owner);
// FaultNewWindow with {SourceType, SourceID}.
bool OpenNewFault(FaultSourceType sourceType, int sourceId, win::HWND owner);
// TradeManualWindow with {type, customerid, tradeid}: kind 0 passes the id as the
// customer, kind 1 as the order, any other kind neither.
bool OpenManualTrade(win::HWND owner, int kind, int id);

// Adds one attached picture before the container's last child (before the upload
// button "#btn_update_pic" and the last child when the container holds it). Name
// and address become attribute values and text, never markup. Always true.
bool AddCasePictureTag(const std::wstring& url, const std::wstring& name,
                       const htmlayout::dom::element& container, bool deletable);

}  // namespace SalesServiceUtils
