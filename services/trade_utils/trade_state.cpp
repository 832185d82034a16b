/*
 * Decides whether an order may change state, carries the change out, and tests the passwords that
 * force a step. Results pair a code with a message: 0 is success and negative codes are refusals.
 * Conversion and warehouse change check first and open a transaction only for their writes, while
 * freezing and unfreezing also read inside it. Reserved stock follows an order by adding negative
 * counts to the warehouse it leaves. Some functions turn exceptions into results and others let
 * them through, so callers must handle both.
 */
#include "services/trade_utils/trade_state.h"

#include <openssl/crypto.h>

#include <exception>
#include <string>
#include <vector>

#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/lookups.h"
#include "services/basic_tools/password_hash.h"
#include "services/goods_utils/goods_queries.h"
#include "services/stock_utils/stock_queries.h"
#include "services/trade_utils/trade_log.h"

namespace TradeUtils {

namespace {

// Cells are found by column name, so a select list may be reordered freely, but a renamed column
// must be changed in the callers too.
int IntAt(const soci::row& r, const char* column) {
  return static_cast<int>(db::CellInt(r, db::ColumnIndex(r, column)));
}

std::wstring TextAt(const soci::row& r, const char* column) {
  return qv::Utf8ToWide(db::CellText(r, db::ColumnIndex(r, column)));
}


// One goods line reduced to what a stock booking needs. warehouseId stays 0 when the statement
// does not select a warehouse.
struct SpecCount {
  int specId = 0;
  int warehouseId = 0;
  decimal count;
};

// Read completely before the next statement goes out on the same session.
std::vector<SpecCount> ReadSpecCounts(soci::session& s, const char* sql, int tradeId, bool withWarehouse) {
  // The statement must take :TradeID and return SpecID and SellCount, plus WarehouseID when
  // withWarehouse is set.
  std::vector<SpecCount> out;
  soci::rowset<soci::row> rows = (PrepareSql(s, sql), soci::use(tradeId, "TradeID"));
  for (const soci::row& r : rows) {
    SpecCount c;
    c.specId = IntAt(r, "SpecID");
    c.warehouseId = withWarehouse ? IntAt(r, "WarehouseID") : 0;
    const std::size_t pos = db::ColumnIndex(r, "SellCount");
    // A null count is caught before the conversion and becomes a default decimal.
    c.count = r.get_indicator(pos) == soci::i_null ? decimal() : db::CellDecimal(r, pos);
    out.push_back(c);
  }
  return out;
}

// Wipes the copy when it goes out of scope.
struct SecretText {
  std::string text;
  // The destructor runs on every way out, exceptions included. OPENSSL_cleanse is used because a
  // compiler may drop a plain overwrite of memory that is about to be freed.
  ~SecretText() {
    if (!text.empty()) OPENSSL_cleanse(text.data(), text.size());
  }
};

}  // namespace

TradeOpResult PreTradeToCheck(int tradeId) {
  try {
    soci::session& s = *CreateDbConnection();
    int uid = BasicTools::GetCurrentUserId();
    std::wstring errorMsg;
    {
      // The procedure answers in two ways: a result set whose first row carries ErrorMsg, and a
      // count left in a session variable. The inner scope ends the result set before the next
      // statement uses the session.
      soci::rowset<soci::row> rows =
          (PrepareSql(s, "CALL SP_PRETRADES_TO_CHK(@PreTrade_PassCount, :TradeID, :OperatorID, 0);"),
           soci::use(tradeId, "TradeID"), soci::use(uid, "OperatorID"));
      auto it = rows.begin();
      if (it != rows.end()) errorMsg = TextAt(*it, "ErrorMsg");
    }
    int passCount = 0;
    soci::indicator ind = soci::i_null;
    // User variables belong to one connection, so this must run on the session that made the CALL.
    RunSql(s, "SELECT @PreTrade_PassCount;"), soci::into(passCount, ind);
    if (ind != soci::i_ok) passCount = 0;
    // The count alone decides: a positive one succeeds even if ErrorMsg had text. Otherwise that
    // text is returned with -1, and it is empty when the procedure gave no row.
    if (passCount > 0) return MakeTradeOpResult(0, L"ok");
    return MakeTradeOpResult(-1, errorMsg);
  } catch (const std::exception& e) {
    return MakeTradeOpResult(-99, db::ErrorMessageW(e));
  }
}

TradeOpResult ConvertTradeToPlatformWarehouse(int tradeId) {
  if (tradeId <= 0) return MakeTradeOpResult(-1, L"订单不存在！");
  soci::session& s = *CreateDbConnection();
  int status = 0, freezed = 0, holder = 0, shopType = 0, subType = 0, warehouseId = 0;
  std::wstring freezeReason;
  {
    soci::row r;
    RunSql(s,
           "select TradeStatus, bFreezed, FreezeReason ,CheckoutOperatorID,ShopType,SubType,tt.WarehouseID from "
           "g_trade_tradelist tt left join g_cfg_shoplist cs on cs.ShopID=tt.ShopID where TradeID=:TradeID"),
        soci::into(r), soci::use(tradeId, "TradeID");
    if (!s.got_data() || r.size() == 0) return MakeTradeOpResult(-2, L"订单不存在！");
    status = IntAt(r, "TradeStatus");
    freezed = IntAt(r, "bFreezed");
    freezeReason = TextAt(r, "FreezeReason");
    holder = IntAt(r, "CheckoutOperatorID");
    shopType = IntAt(r, "ShopType");
    subType = IntAt(r, "SubType");
    warehouseId = IntAt(r, "WarehouseID");
  }
  // Refusals are tested in the order written here, not by their codes: an order that is both
  // frozen and locked by someone else reports the lock, -5.
  if (holder != 0 && holder != BasicTools::GetCurrentUserId())
    return MakeTradeOpResult(-5, L"订单已被其他员工签出！");
  int needLock = 0;
  // A failed read of the setting becomes a result, whereas errors of the other statements in this
  // function reach the caller.
  try {
    soci::indicator ind = soci::i_null;
    RunSql(s, "SELECT CfgValue FROM g_cfg_sys WHERE CfgKey='trade_bCheckoutWhenEdit'"), soci::into(needLock, ind);
    if (ind != soci::i_ok) needLock = 0;
  } catch (const std::exception& e) {
    return MakeTradeOpResult(-7, db::ErrorMessageW(e));
  }
  if (needLock != 0 && holder == 0) return MakeTradeOpResult(-6, L"订单必须签出后方可操作！");
  if (status != 2) return MakeTradeOpResult(-3, L"订单必须在待审核状态才能转预订单！");
  if (freezed > 0) return MakeTradeOpResult(-4, L"订单被冻结！冻结原因:" + freezeReason);

  const char* targetSql = nullptr;
  // Shop type 1 looks for a warehouse of type 2, and shop type 3 with sub type 1 for one of type
  // 4. Any other combination is refused before anything has been written.
  if (shopType == 1)
    targetSql = "SELECT WarehouseID from g_cfg_warehouselist WHERE WarehouseType=2 AND bNODealStock=1 limit 1";
  else if (shopType == 3 && subType == 1)
    targetSql = "SELECT WarehouseID from g_cfg_warehouselist WHERE WarehouseType=4 AND bNODealStock=1 limit 1";
  else
    return MakeTradeOpResult(-7, L"订单店铺类型不正确");
  int target = 0;
  soci::indicator targetInd = soci::i_null;
  RunSql(s, targetSql), soci::into(target, targetInd);
  // Without a platform warehouse the order would lose its warehouse altogether.
  if (!s.got_data() || targetInd != soci::i_ok || target <= 0)
    return MakeTradeOpResult(-8, L"未找到对应的平台仓库");

  // Opened after the last refusal, so the early returns above have nothing to undo.
  CTransactionGuard guard(&s);
  // An order without a warehouse has no reservation to release. Otherwise a line of 3 pieces books
  // -3 at the order's present warehouse.
  if (warehouseId > 0) {
    // The platform's warehouse keeps no stock, so nothing is reserved there.
    for (const SpecCount& c : ReadSpecCounts(s,
                                             "SELECT tg.GoodsID, tg.SpecID, tg.SellCount, tt.WarehouseID  FROM "
                                             "g_trade_goodslist tg  LEFT JOIN g_trade_tradelist tt ON "
                                             "tt.TradeID=tg.TradeID  WHERE tt.TradeID=:TradeID",
                                             tradeId, true))
      StockUtils::AddOrderAndSendCounts(c.warehouseId, c.specId, -c.count);
  }
  // Must follow the release above, which reads the warehouse through the order row: once this has
  // run, the counts would be taken from the target warehouse. The lock is cleared in the same
  // statement as the status change.
  RunSql(s,
         "UPDATE g_trade_tradelist SET "
         "TradeStatus=10,CheckoutOperatorID=0,CheckoutOperatorName='',OuterTradeStatus=10,WarehouseID=:WarehouseID "
         "WHERE TradeID=:TradeID"),
      soci::use(target, "WarehouseID"), soci::use(tradeId, "TradeID");
  guard.Commit();
  WriteTradeLog(tradeId, L"待审核单转物流宝订单");
  return MakeTradeOpResult(0, L"success");
}

TradeOpResult FreezeTrade(int tradeId, const std::wstring& reason) {
  try {
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    soci::row r;
    RunSql(s, "SELECT TradeID FROM g_trade_tradelist WHERE TradeID=:TradeID"), soci::into(r),
        soci::use(tradeId, "TradeID");
    // A freeze of no order must not pass for success nor leave a log line.
    if (!s.got_data() || r.size() == 0) {
      guard.Rollback();
      return MakeTradeOpResult(-1, L"冻结订单失败!");
    }
    std::wstring text = reason;
    // Freezing an order that is already frozen succeeds too: the new reason replaces the old one
    // and another log line is written.
    RunSql(s, "UPDATE g_trade_tradelist SET bFreezed=1, FreezeReason=:FreezeReason WHERE TradeID=:TradeID"),
        soci::use(text, "FreezeReason"), soci::use(tradeId, "TradeID");
    // Written before the commit on the same session, so a failing log insert throws past the
    // commit and the freeze is not confirmed without its line.
    WriteTradeLog(tradeId, L"冻结订单,原因:" + reason);
    guard.Commit();
    return MakeTradeOpResult(0, L"success");
  } catch (const std::exception&) {
    return MakeTradeOpResult(-1, L"冻结订单失败!");
  }
}

TradeOpResult UnfreezeTrade(int tradeId) {
  try {
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    int freezed = 0;
    soci::indicator ind = soci::i_null;
    RunSql(s, "SELECT bFreezed FROM g_trade_tradelist where TradeID=:TradeID"), soci::into(freezed, ind),
        soci::use(tradeId, "TradeID");
    // A missing order and a null flag both count as not frozen and give -2, so neither gets an
    // unfreeze line in the log.
    if (!s.got_data() || ind != soci::i_ok) freezed = 0;
    if (freezed == 0) {
      guard.Rollback();
      return MakeTradeOpResult(-2, L"订单未被冻结，请刷新界面");
    }
    std::wstring empty;
    RunSql(s, "UPDATE g_trade_tradelist SET bFreezed=0, FreezeReason=:FreezeReason WHERE TradeID=:TradeID"),
        soci::use(empty, "FreezeReason"), soci::use(tradeId, "TradeID");
    WriteTradeLog(tradeId, L"解冻订单");
    guard.Commit();
    return MakeTradeOpResult(0, L"解冻订单成功！");
  } catch (const std::exception&) {
    return MakeTradeOpResult(-1, L"解冻订单失败!");
  }
}

// An id without an order also yields 0, so success here does not prove that the order exists.
// Database errors are thrown.
TradeOpResult CheckTradeNotFrozen(int tradeId) {
  soci::session& s = *CreateDbConnection();
  soci::row r;
  RunSql(s, "SELECT bFreezed, FreezeReason FROM g_trade_tradelist WHERE TradeID=:TradeID"), soci::into(r),
      soci::use(tradeId, "TradeID");
  if (!s.got_data() || r.size() == 0 || IntAt(r, "bFreezed") == 0) return MakeTradeOpResult(0, L"success");
  return MakeTradeOpResult(-1, L"订单被冻结,冻结原因: " + TextAt(r, "FreezeReason"));
}

TradeOpResult CheckTradeBeforeFreeze(int tradeId) {
  TradeOpResult frozen = CheckTradeNotFrozen(tradeId);
  // The inner refusal comes as -1 and is passed on as -2 with its message unchanged, which keeps
  // the codes of this function distinct.
  if (frozen.get_item("code").get(0) < 0) return MakeTradeOpResult(-2, frozen.get_item("msg").get(L""));

  soci::session& s = *CreateDbConnection();
  int lines = 0;
  soci::indicator ind = soci::i_null;
  RunSql(s, " SELECT COUNT(*) AS nCount FROM g_trade_goodslist WHERE TradeID=:TradeID"), soci::into(lines, ind),
      soci::use(tradeId, "TradeID");
  if (ind != soci::i_ok || lines == 0) return MakeTradeOpResult(-3, L"订单无明细！");

  struct Line {
    int goodsId = 0, specId = 0;
    std::wstring description;
  };
  // The lines are collected and the rowset closed before the goods check below is called, so no
  // result set is still open if that check queries the same session.
  std::vector<Line> goods;
  {
    soci::rowset<soci::row> rows =
        (PrepareSql(s,
                    "SELECT tg.RecID, tg.GoodsID, tg.SpecID, tg.SellCount, tt.WarehouseID, tg.TradeGoodsNO, "
                    "tg.TradeGoodsName, tg.TradeSpecName FROM g_trade_goodslist tg LEFT JOIN g_trade_tradelist tt "
                    "ON tg.TradeID=tt.TradeID WHERE tg.TradeID=:TradeID "),
         soci::use(tradeId, "TradeID"));
    for (const soci::row& r : rows) {
      Line l;
      l.goodsId = IntAt(r, "GoodsID");
      l.specId = IntAt(r, "SpecID");
      l.description = L"货品编号：【" + TextAt(r, "TradeGoodsNO") + L"】\n" + L"货品名称：【" +
                      TextAt(r, "TradeGoodsName") + L"】\n";
      // The spec part is left out when the name is empty, so the message shows no empty brackets.
      const std::wstring specName = TextAt(r, "TradeSpecName");
      if (!specName.empty()) l.description += L"规格：【" + specName + L"】\n";
      goods.push_back(std::move(l));
    }
  }
  // The first bad line ends the check and its description opens the message. A goods id of 0 or
  // less gives -4 without a lookup; a spec refused for its goods gives -5.
  for (const Line& l : goods) {
    if (l.goodsId <= 0) return MakeTradeOpResult(-4, l.description + L"\t无效货品！");
    if (GoodsUtils::CheckSpecOfGoods(l.goodsId, l.specId).get_item("code").get(0) < 0)
      return MakeTradeOpResult(-5, l.description + L"\t无效货品！");
  }
  return MakeTradeOpResult(0, L"success");
}

TradeOpResult ChangeTradeWarehouse(int tradeId, int newWarehouseId) {
  soci::session& s = *CreateDbConnection();
  int status = 0, current = 0;
  {
    soci::row r;
    RunSql(s, "select TradeStatus, WarehouseID from g_trade_tradelist where TradeID=:TradeID "), soci::into(r),
        soci::use(tradeId, "TradeID");
    if (!s.got_data() || r.size() == 0) return MakeTradeOpResult(-1, L"订单不存在");
    status = IntAt(r, "TradeStatus");
    current = IntAt(r, "WarehouseID");
  }
  // Tested before the status, so asking for the present warehouse succeeds in any status and
  // writes nothing.
  if (current == newWarehouseId) return MakeTradeOpResult(0, L"仓库相同, 不需修改");
  if (status != 2) return MakeTradeOpResult(-2, L"订单状态有误");

  CTransactionGuard guard(&s);
  for (const SpecCount& c :
       ReadSpecCounts(s, "select SpecID, SellCount from g_trade_goodslist where TradeID=:TradeID", tradeId, false)) {
    // A line without a spec has no stock row to book on, so it neither moves a count nor blocks
    // the change.
    if (c.specId <= 0) continue;
    // Checked line by line while counts are already moving: if the third line fails, the first two
    // have been booked, and the rollback below takes them back.
    if (!StockUtils::HasSpecStockRow(c.specId, newWarehouseId)) {
      std::wstring goodsName, specName;
      BasicTools::GetGoodsSpecName(c.specId, &goodsName, &specName);
      guard.Rollback();
      return MakeTradeOpResult(-3, goodsName + L" 规格:" + specName + L" 在新仓库中不存在 ");
    }
    // The two bookings must stay paired: a line of 4 pieces books -4 at the old warehouse and +4
    // at the new one, so the total across both is unchanged.
    StockUtils::AddOrderAndSendCounts(current, c.specId, -c.count);
    StockUtils::AddOrderAndSendCounts(newWarehouseId, c.specId, c.count);
  }
  guard.Commit();
  return MakeTradeOpResult(0, L"success");
}

bool MatchesPasswordSetting(const std::wstring& typed, const std::string& cfgKey) {
  SecretText stored;
  {
    std::string key = cfgKey;
    soci::indicator ind = soci::i_null;
    soci::session& s = *CreateDbConnection();
    RunSql(s, "SELECT CfgValue FROM g_cfg_sys WHERE CfgKey=:CfgKey"), soci::into(stored.text, ind),
        soci::use(key, "CfgKey");
    // A missing row or null value is reduced to the empty text, which the next test refuses.
    if (!s.got_data() || ind != soci::i_ok) stored.text.clear();
  }
  // An unset password must not let everybody through.
  if (stored.text.empty()) return false;
  SecretText typedText{qv::WideToUtf8(typed)};
  // The form of the stored value picks the comparison: a value recognised as a hash is checked as
  // one, and any other is compared as text. Both sides are UTF-8 by then.
  if (BasicTools::IsPasswordHash(stored.text)) return BasicTools::CheckPasswordHash(typedText.text, stored.text);
  return BasicTools::SameSecretText(typedText.text, stored.text);
}

bool CheckForcePassword(const std::wstring& typed, int kind) {
  if (kind == kForceCheckPassword) return MatchesPasswordSetting(typed, "trade_ForceCheckPassWord");
  if (kind == kForceSendPassword) return MatchesPasswordSetting(typed, "trade_ForceSendPassWord");
  // An unknown kind is refused whatever was typed, without reading a setting.
  return false;
}

}  // namespace TradeUtils
