#include "services/shipping_desk/order_lookup.h"

#include <soci/soci.h>

#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"

namespace ShippingDesk {

namespace {

#define QV_DESK_ORDER_COLUMNS                                                                                         \
  "IFNULL(t.TradeID, 0), IFNULL(t.TradeStatus, 0), IFNULL(t.bStockout, 0), IFNULL(t.bFreezed, 0), "                  \
  "IFNULL(t.FreezeReason, ''), IFNULL(t.SndTo, ''), IFNULL(t.Province, ''), IFNULL(t.City, ''), IFNULL(t.Town, ''), " \
  "IFNULL(t.Adr, ''), IFNULL(t.CustomerRemark, ''), IFNULL(t.Remark, ''), IFNULL(t.AppendRemark, ''), "              \
  "IFNULL(t.PostID, ''), IFNULL(t.RefundStatus, 0), IFNULL(t.bInvoice, 0), IFNULL(t.PickerID, 0), "                   \
  "IFNULL(c.NickName, ''), IFNULL(s.ShopName, ''), IFNULL(w.WarehouseName, ''), IFNULL(t.EstimateWeight, 0), "        \
  "IFNULL(t.RcvTotal, 0), IFNULL(c.TradeCount, 0) AS CustomerTradeCount, IFNULL(t.bPrintSndBill, 0) "                 \
  "FROM g_trade_tradelist t LEFT JOIN g_cfg_shoplist s ON s.ShopID=t.ShopID "                                         \
  "LEFT JOIN g_customer_customerlist c ON c.CustomerID=t.CustomerID "                                                \
  "LEFT JOIN g_cfg_warehouselist w ON w.WarehouseID=t.WarehouseID "

const char kOrderById[] =
    "SELECT COUNT(1), IFNULL(t.TradeNO, ''), " QV_DESK_ORDER_COLUMNS "WHERE t.TradeID=:TradeID";
const char kOrderByNumber[] =
    "SELECT COUNT(1), " QV_DESK_ORDER_COLUMNS "WHERE t.TradeNO=:TradeNO OR t.PostID=:PostID";

#undef QV_DESK_ORDER_COLUMNS

std::wstring Text(const soci::row& r, std::size_t i) { return qv::Utf8ToWide(db::CellText(r, i)); }
int Int(const soci::row& r, std::size_t i) { return static_cast<int>(db::CellInt(r, i)); }

DeskOrder ReadOrder(const soci::row& r, bool withTradeNo) {
  DeskOrder o;
  std::size_t i = 0;
  o.count = db::CellInt(r, i++);
  if (withTradeNo) o.tradeNo = Text(r, i++);
  o.tradeId = Int(r, i++);
  o.tradeStatus = Int(r, i++);
  o.bStockout = Int(r, i++);
  o.bFreezed = Int(r, i++);
  o.freezeReason = Text(r, i++);
  o.sndTo = Text(r, i++);
  o.province = Text(r, i++);
  o.city = Text(r, i++);
  o.town = Text(r, i++);
  o.adr = Text(r, i++);
  o.customerRemark = Text(r, i++);
  o.remark = Text(r, i++);
  o.appendRemark = Text(r, i++);
  o.postId = Text(r, i++);
  o.refundStatus = Int(r, i++);
  o.bInvoice = Int(r, i++);
  o.pickerId = Int(r, i++);
  o.nickName = Text(r, i++);
  o.shopName = Text(r, i++);
  o.warehouseName = Text(r, i++);
  o.estimateWeight = decimal(db::CellText(r, i++));
  o.rcvTotal = decimal(db::CellText(r, i++));
  o.customerTradeCount = Text(r, i++);
  o.bPrintSndBill = Int(r, i++);
  return o;
}

DeskOrder Lookup(const char* sql, bool withTradeNo, const db::SqlValues& values) {
  DeskOrder order;
  ForEachServerRow(
      sql,
      [&](const soci::row& r) {
        order = ReadOrder(r, withTradeNo);
        return false;
      },
      values);
  return order;
}

}  // namespace

DeskOrder LookupOrderById(int tradeId) { return Lookup(kOrderById, true, {tradeId}); }

DeskOrder LookupOrderByNumber(const std::wstring& tradeNoOrPostId) {
  // The one scanned text is an order number or a waybill number.
  const std::string text = qv::WideToUtf8(tradeNoOrPostId);
  return Lookup(kOrderByNumber, false, {text, text});
}

int TradeIdOfGoodsLine(const std::wstring& recIdText) {
  int tradeId = 0;
  ForEachServerRow(
      "SELECT IFNULL(TradeID, 0) FROM g_trade_goodslist WHERE RecID = :RecID ",
      [&](const soci::row& r) {
        tradeId = Int(r, 0);
        return false;
      },
      {qv::WideToUtf8(recIdText)});
  return tradeId;
}

}  // namespace ShippingDesk
