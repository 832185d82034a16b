#pragma once
// Small services the purchase windows call after changing a document: the
// operation logs of purchase orders, arrivals and returns, the provider's price of
// a SKU, and the merge of a purchase return's lines of one SKU. Database errors
// reach the caller, except where the merge says otherwise.
#include <string>

#include "db/decimal.h"

namespace PurchaseUtils {

// By the current user; the server stamps the time.
void InsertPurchaseLog(int orderId, const std::wstring& detail);
void InsertArrivalLog(int arrivalOrderId, const std::wstring& detail);
// Stamped with the workstation's clock.
void InsertReturnLog(int returnId, const std::wstring& detail);

// Inserts or updates the (SKU, provider) price, kept with four decimals.
void SaveProviderPrice(int specId, int providerId, const decimal& price);

// Leaves one line per SKU holding the sum of the counts. Each merge of two lines
// commits on its own; a failed one is rolled back, stops the walk and gives false,
// the merges before it stay.
bool MergeReturnDetailLines(int returnId);

}  // namespace PurchaseUtils
