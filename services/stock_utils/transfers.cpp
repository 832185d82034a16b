/*
 * Moves the goods of a transfer between two warehouses and hands outsourced transfers to an outer
 * system. Taking out writes a stock-out and adds the counts to the target's in-transit figure;
 * receiving writes a stock-in and takes its counts off that figure again. Both break pack lines
 * down into member SKUs, and both write first and let later checks refuse, relying on the
 * uncommitted guard to drop the work. DeliverTransferToOuter opens no transaction: its number
 * stays stored even when the submission is refused.
 */
#include "services/stock_utils/transfers.h"

#include <utility>

#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "services/ext_command/ext_command.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/lookups.h"
#include "services/basic_tools/sys_config.h"
#include "services/stock_utils/stock_documents.h"
#include "services/stock_utils/stock_logs.h"
#include "services/stock_utils/stock_queries.h"

namespace StockUtils {

namespace {

// Used for stock-outs and stock-ins alike. WriteOffTransferOut searches for OperationType = 2
// literally, so the two must change together.
constexpr int kTransferOperationType = 2;

// The row stays locked until the caller's transaction ends; -2 when there is none.
int LockedTransferStatus(soci::session& s, int transferId) {
  // -2 is none of the TransferStatus codes, so the callers' comparisons refuse a missing order
  // without a test of their own.
  int status = -2;
  soci::indicator ind = soci::i_null;
  RunSql(s, "select Status from g_stock_transfer where TransferID=:TransferID FOR UPDATE"), soci::into(status, ind),
      soci::use(transferId);
  return s.got_data() && ind == soci::i_ok ? status : -2;
}

// The counts are per single pack, and callers multiply them by the packs moved. A pack without
// members gives an empty list.
std::vector<std::pair<int, decimal>> PackMembers(int packId) {
  std::vector<std::pair<int, decimal>> members;
  ForEachServerRow(
      "SELECT SpecID,GoodsCount FROM g_goods_fitdetail WHERE FitID=:FitID",
      [&](const soci::row& r) {
        members.emplace_back(static_cast<int>(db::CellInt(r, 0)), decimal(db::CellText(r, 1)));
        return true;
      },
      {packId});
  return members;
}

// In transit towards the target warehouse; a stock row made here sits at the
// warehouse's temporary position, which gets its position row too. The values are
// bound apart so the position can never take the warehouse's place.
void BookInTransit(int warehouseId, int specId, const decimal& count) {
  // Only a new row gets the position, which is the negated warehouse id (-5 for warehouse 5). An
  // existing row keeps its position and just has the count added.
  ExecuteSql(
      "INSERT INTO g_stock_spec ( WarehouseID,SpecID,PositionsID, TransferCount) VALUES "
      "(:WarehouseID,:SpecID,:PositionsID,:TransferCount)  ON DUPLICATE KEY UPDATE TransferCount = "
      "TransferCount+VALUES(TransferCount)",
      {warehouseId, specId, -warehouseId, count});
  // With "insert ignore" a position row that is already there stays as it is, priority included.
  ExecuteSql(
      " insert ignore into g_stock_positions(SpecID,PositionsID,Priority,WarehouseID) VALUES( "
      ":specid,:positionsid,(unix_timestamp(NOW())),:warehouseid) ",
      {specId, -warehouseId, warehouseId});
}

// Counterpart of BookInTransit: it has to get the same target warehouse and member SKUs, or goods
// already received would go on counting as in transit.
void TakeOffTransit(int warehouseId, int specId, const decimal& count) {
  ExecuteSql(
      "update g_stock_spec set TransferCount = TransferCount - :TransferCount where warehouseid = :warehouseid and "
      "specid = :specid",
      {count, warehouseId, specId});
}

// The cost comes from the warehouse the goods left. A negative price is booked as 0, the same as a
// SKU without a stock row.
decimal SourceCostPrice(int specId, int warehouseId) {
  const decimal price = GetSpecCostPrice(specId, warehouseId);
  return price < decimal(0) ? decimal(0) : price;
}

// Builds the answer only and does not touch the transaction; the caller must return it without
// committing. `line` stays -1 when no single line is to blame.
TransferSaveResult Refusal(int code, std::vector<std::wstring> messages, int line = -1) {
  TransferSaveResult r;
  r.code = code;
  r.messages = std::move(messages);
  r.line = line;
  return r;
}

}  // namespace

std::wstring TransferLineRemark(const std::wstring& remark, const std::wstring& added, bool out) {
  if (added.empty()) return remark;
  // Labels pile up over the steps: "A" with "B" added going out and "C" coming in becomes "A
  // 调出追加:B 调入追加:C". An empty remark leaves the label's leading space in front.
  return remark + (out ? L" 调出追加:" : L" 调入追加:") + added;
}

TransferSaveResult TakeTransferOut(const TransferMove& move) {
  soci::session& s = *CreateDbConnection();
  CTransactionGuard guard(&s);
  if (LockedTransferStatus(s, move.TransferID) != kTransferAwaitingOut)
    return Refusal(kTransferWrongStatus, {L"调拨单状态不正确"});

  StockoutHeader header;
  header.WarehouseID = move.OutWarehouseID;
  header.OperationType = kTransferOperationType;
  header.TheCause = L"库存调拨";
  header.Remark = L"调拨单号：" + move.TransferNO;
  // BillID ties the stock-out to the order; WriteOffTransferOut finds it again by this value.
  header.BillID = move.TransferID;
  const int stockoutId = CreateStockout(header);

  for (const TransferLine& line : move.lines) {
    const std::wstring remark = TransferLineRemark(line.Remark, line.Added, true);
    // The sent count is set, not added, because an order is taken out in one go. Receiving adds
    // instead.
    ExecuteSql("update g_stock_transferdetail SET TransferoutCount=:TransferoutCount,Remark=:Remark WHERE RecID=:RecID",
               {line.Count, remark, line.RecID});
    if (!line.bFit) {
      // A single line's stock-out detail carries only the added text, while the pack members below
      // get the whole line remark.
      AddStockoutDetail({stockoutId, line.SpecID, line.Count, TransferLineRemark(L"", line.Added, true)}, decimal());
      BookInTransit(move.InWarehouseID, line.SpecID, line.Count);
      continue;
    }
    for (const auto& [spec, perPack] : PackMembers(line.GoodsID)) {
      // 3 packs with 2 pieces each book 6 pieces of that member.
      const decimal count = perPack * line.Count;
      AddStockoutDetail({stockoutId, spec, count, remark}, decimal());
      BookInTransit(move.InWarehouseID, spec, count);
    }
  }

  // A SKU listed alone and inside packs is one merged line: its whole count is checked.
  std::vector<std::pair<int, decimal>> stored;
  // Read back from the server to get the merged counts: 4 alone plus 6 through packs is checked as
  // 10, so a stock of 8 refuses it although each part alone would fit.
  ForEachServerRow(
      "SELECT SpecID,GoodsCount FROM g_stock_stockoutdetail WHERE StockoutID=:StockoutID",
      [&](const soci::row& r) {
        stored.emplace_back(static_cast<int>(db::CellInt(r, 0)), decimal(db::CellText(r, 1)));
        return true;
      },
      {stockoutId});
  for (const auto& [spec, count] : stored) {
    // Compares with the plain Stock figure, so reserved quantities do not stand in the way. Each
    // negative code refuses, including -99 for a failed check.
    const StockOpResult enough = CheckStockEnough(spec, move.OutWarehouseID, kStockActual, count);
    if (enough.get_item("code").get(0) < 0)
      return Refusal(kTransferRefused, {enough.get_item("msg").to_string(), L"库存不足，出库失败"});
  }
  const StockOpResult checked = AutoCheckStockout(stockoutId);
  if (checked.get_item("code").get(0) < 0) return Refusal(kTransferRefused, {checked.get_item("msg").to_string()});

  // The condition on the old status and the count of exactly one row make the change itself
  // confirm that the order was still waiting to go out.
  if (ExecuteCountingRows(s, "UPDATE g_stock_transfer SET Status=2 WHERE TransferID=:TransferID AND Status=1",
                          {move.TransferID}) != 1)
    return Refusal(kTransferWrongStatus, {L"调拨单状态不正确"});
  InsertTransferLog(move.TransferID, L"调拨出库", BasicTools::GetCurrentUserId());
  guard.Commit();
  return {};
}

TransferSaveResult ReceiveTransfer(const TransferMove& move) {
  soci::session& s = *CreateDbConnection();
  CTransactionGuard guard(&s);
  const int status = LockedTransferStatus(s, move.TransferID);
  if (status != kTransferAwaitingIn && status != kTransferPartlyIn)
    return Refusal(kTransferWrongStatus, {L"调拨单不是待入库或部分入库状态，请重新引用其它调拨单"});

  // What each line still has in transit, as of now and locked for this receipt.
  bool complete = true;
  // All lines are checked before anything is written. `complete` is judged from `move.lines`
  // alone, so a line not yet received has to be in it with Count 0 to keep the order open.
  for (std::size_t i = 0; i < move.lines.size(); ++i) {
    const TransferLine& line = move.lines[i];
    soci::row r;
    // TransferID is matched as well: a RecID from another order finds no row, both counts stay 0
    // and any positive count is refused.
    RunSql(s,
           "select TransferinCount,TransferoutCount from g_stock_transferdetail WHERE RecID=:RecID AND "
           "TransferID=:TransferID FOR UPDATE"),
        soci::into(r), soci::use(line.RecID), soci::use(move.TransferID);
    decimal in, out;
    if (s.got_data() && r.size() >= 2) {
      in = decimal(db::CellText(r, 0));
      out = decimal(db::CellText(r, 1));
    }
    // With 10 sent and 6 received, 5 is refused, 4 finishes the line, and 3 makes 9 and leaves the
    // order partly received.
    if (line.Count > out - in)
      return Refusal(kTransferOverReceived, {L"调入数量不能超出调出数量"}, static_cast<int>(i));
    if (in + line.Count != out) complete = false;
  }

  StockinHeader header;
  header.WarehouseID = move.InWarehouseID;
  header.OperationType = kTransferOperationType;
  header.Remark = L"调拨单号：" + move.TransferNO;
  header.TargetID = move.TransferID;
  header.TheCause = L"库存调拨";
  header.OtherCost = move.OtherCost;
  header.ProviderID = 0;
  const int stockinId = CreateStockin(header, decimal(0));
  if (stockinId <= 0) return Refusal(kTransferRefused, {L"操作失败"});

  for (const TransferLine& line : move.lines) {
    const std::wstring remark = TransferLineRemark(line.Remark, line.Added, false);
    // Adds to the count, since an order may be received in several parts.
    ExecuteSql(
        "update g_stock_transferdetail SET TransferinCount= TransferinCount  + :TransferinCount,Remark=:Remark WHERE "
        "RecID=:RecID",
        {line.Count, remark, line.RecID});
    if (!line.bFit) {
      AddStockinDetail({stockinId, line.SpecID, line.Count, remark, 0},
                       SourceCostPrice(line.SpecID, move.OutWarehouseID));
      TakeOffTransit(move.InWarehouseID, line.SpecID, line.Count);
      continue;
    }
    for (const auto& [spec, perPack] : PackMembers(line.GoodsID)) {
      const decimal count = perPack * line.Count;
      AddStockinDetail({stockinId, spec, count, remark, 0}, SourceCostPrice(spec, move.OutWarehouseID));
      TakeOffTransit(move.InWarehouseID, spec, count);
    }
  }

  // From 2 to 8, 2 to 3 or 8 to 3 one row changes. From 8 to 8 none does, and `status != next`
  // lets just that case through.
  const int next = complete ? kTransferDone : kTransferPartlyIn;
  // A second receipt of a partly received order leaves the status as it was: no row changes.
  if (ExecuteCountingRows(s, "update g_stock_transfer set status = :status where transferid = :transferid AND status IN (2,8)",
                          {next, move.TransferID}) != 1 &&
      status != next)
    return Refusal(kTransferWrongStatus, {L"调拨单不是待入库或部分入库状态，请重新引用其它调拨单"});
  // Without this setting the stock-in is left unchecked by this step, yet the transfer has its new
  // status either way.
  if (BasicTools::GetSysConfigInt("stock_bTransferInAutoCheck") == 1) {
    const StockOpResult checked = AutoCheckStockin(stockinId);
    if (checked.get_item("code").get(0) < 0) return Refusal(kTransferRefused, {checked.get_item("msg").to_string()});
  }
  InsertTransferLog(move.TransferID, L"调拨入库", BasicTools::GetCurrentUserId());
  guard.Commit();
  return {};
}

TransferDeliverResult DeliverTransferToOuter(int transferId, int outWarehouseId, int requiredStatus) {
  soci::session& s = *CreateDbConnection();
  // The default -99 lies below kTransferCancelled and skips the status test; -1 and above demand
  // exactly that status.
  if (requiredStatus >= kTransferCancelled) {
    int status = -2;
    soci::indicator ind = soci::i_null;
    RunSql(s, "select Status from g_stock_transfer where TransferID=:TransferID"), soci::into(status, ind),
        soci::use(transferId);
    if (!s.got_data() || ind != soci::i_ok || status != requiredStatus) return {kDeliverWrongStatus, L"调拨单状态不正确"};
  }
  const std::wstring outerNo = BasicTools::GenerateDocumentNo(L"g_stock_transfer", L"OuterOrderNO");
  if (outerNo.empty()) return {kDeliverNoNumber, {}};
  ExecuteSql("update g_stock_transfer set OuterOrderNO = :OuterOrderNO where TransferID=:TransferID",
             {outerNo, transferId});
  int unused = 0, ok = 0;
  std::wstring answer;
  // Arguments and answers go by position, so their order matters. `ok` starts at 0, and only an
  // answer of 1 counts as accepted.
  ExtCommand("outer", "deliver_order")
      .Arg(outWarehouseId)
      .Arg(4)
      .Arg(transferId)
      .Answer(unused)
      .Answer(ok)
      .Answer(answer)
      .Run();
  // A refusal leaves the status alone, so the order can be submitted again; the next attempt asks
  // for another number.
  if (ok != 1) return {kDeliverRefused, answer};
  ExecuteSql("update g_stock_transfer set Status=4 where TransferID=:TransferID", {transferId});
  return {};
}

}  // namespace StockUtils
