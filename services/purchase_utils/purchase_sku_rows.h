#pragma once
// The row of one SKU that a purchase window adds to its lines, with the price its
// price source asks for: the provider's price (source 1, falling back to the SKU
// when the provider has no row), or the SKU's retail, wholesale, member or standard
// purchase price (2-5); any other source prices 0.0000. Ids are bound, never
// written into the statement. Database errors reach the caller.
#include <string>

namespace soci {
class row;
}

namespace PurchaseUtils {

enum PurchasePriceSource : int {
  kPriceFromProvider = 1,
  kPriceRetail = 2,
  kPriceWholesale = 3,
  kPriceMember = 4,
  kPricePurchase = 5,
};

// Each fills `row` and answers whether a row came back.
// Stock and sales figures all 0, empty PicName.
bool QueryProviderSpec(int specId, int providerId, int priceSource, soci::row& row);
// Stock and sales summed over the listed warehouses ("1,2,3"). A list that is not
// integers joined by commas is refused (false) before any statement is sent.
bool QueryProviderSpecStock(int priceSource, const std::wstring& warehouseIds, soci::row& row, int specId,
                            int providerId);
// The plain row of the arrival settlement and the return editor.
bool QuerySpecWithPrice(int specId, int providerId, int priceSource, soci::row& row);

// "3,10,7" from the typed list, or false when a piece is no integer or the list is
// empty.
bool ParseWarehouseIdList(const std::wstring& text, std::string& joined);

}  // namespace PurchaseUtils
