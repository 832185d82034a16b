/*
 * Merges several sales orders into the first of them, with a form for choosing which recipient,
 * shop, salesman and invoice texts the result keeps. Loading fills the form from the orders and
 * remembers their modification times. Saving copies the form into a Choices value, opens a
 * transaction, locks and rechecks the orders against those times, and then moves goods lines,
 * references and logs to the main order before deleting the others. The list ids_ drives every
 * step, and its first entry is the surviving order. The gift hint is worked out after the commit,
 * and the window closes with 1 for merged or 2 for not merged or unknown.
 */
#include "orders/trade_merge/trade_merge_window.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include <soci/soci.h>

#include "app/common/dialogs.h"
#include "app/common/progress_window.h"
#include "app/elements/element_helpers.h"
#include "app/forms/form_mode.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/stored_check.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "orders/trade_merge/trade_merge_rules.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/lookups.h"
#include "services/trade_utils/trade_log.h"

using htmlayout::dom::element;
using namespace trade_merge;

namespace {

constexpr wchar_t kMergeStale[] = L"订单已经被系统或者其它人员修改，请刷新后重新进行修改！";

std::wstring MergeCellW(const soci::row& r, std::size_t i) { return qv::Utf8ToWide(db::CellText(r, i)); }
decimal MergeCellD(const soci::row& r, std::size_t i) { return decimal(db::CellText(r, i)); }

// The id list is integers only, so it may stand in the statement text.
std::string WithIds(const char* sql, const std::vector<int>& ids) {
  // The list must not be empty, since IN () is no valid MySQL. OnParams loads and OnSave goes on
  // with two ids or more, so even the list without the main order holds at least one.
  return ReplaceWhereMarker(sql, JoinIntsA(",", ids));
}

}  // namespace

// The form's values as they stood when saving began, so Merge reads no controls while it holds row
// locks. Shop and salesman are kept as ids because their options carry real ids; the other
// drop-downs are kept as text.
struct CTradeMergeWindow::Choices {
  std::wstring sndTo, province, city, town, adr, tel, zip, invoiceTitle, invoiceContent, salesManName;
  int shopId = 0, salesManId = 0;
  std::wstring customerRemark, remark;
};

const WindowClassRegistration& CTradeMergeWindow::Registration() {
  static const WindowClassRegistration r{"TradeMergeWindow", "CTradeMergeWindow", L"trade/trade_check/trade_merge.html",
                                         L"合并订单", 550, 500, 0x92CF0000, 0x92CF0000, 0};
  return r;
}

bool CTradeMergeWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &CTradeMergeWindow::OnSave),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CTradeMergeWindow::OnParams(std::vector<int>& ids) {
  // Order matters: the first id survives, and the others are folded into it in this sequence and
  // deleted.
  ids_ = ids;
  if (ids_.size() < 2) {
    ShowMessage(false, L"合并的订单不能小于2个!", hwnd());
    return;
  }
  try {
    Load();
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
}

void CTradeMergeWindow::AddMergeOption(const char* dropdown, int value, const std::wstring& text, bool last) {
  AddSelectOptionIfMissing(this, dropdown, value, text.c_str(), false);
  // The last row chooses the first option, also when its own value was listed before.
  if (!last) return;
  element select = FindCtrl(this, dropdown);
  // The first option in the popup is looked up rather than remembered; with no option there the
  // select is left as it is.
  const element first = select ? select.find_first(L":root > popup > option") : element();
  if (first) select.set_value(json::value(first.get_attribute(L"value", L"")));
}

// Works in two passes: the rows are collected first, because filling the form needs to know which
// row is the last one. That row sets the recipient and triggers the choice of the first option in
// the drop-downs.
void CTradeMergeWindow::Load() {
  struct Row {
    int tradeId = 0, salesManId = 0, shopId = 0;
    std::wstring salesManName, sndTo, texts[8], customerRemark, remark, shopName;
  };
  std::vector<Row> rows;
  ForEachServerRow(
      WithIds("SELECT tt.TradeID, tt.SalesManID, tt.SalesManName, tt.ShopID, tt.SndTo, tt.Province, tt.City, tt.Town, "
              "tt.Tel, tt.Zip, tt.Adr, tt.CustomerRemark, tt.Remark, tt.InvoiceTitle, tt.InvoiceContent, sl.ShopName, "
              "CAST(tt.LastModifyTime AS CHAR) FROM g_trade_tradelist tt LEFT JOIN g_cfg_shoplist sl ON "
              "sl.ShopID=tt.ShopID WHERE tt.TradeID IN ($WHERE$)",
              ids_),
      [&](const soci::row& r) {
        Row x;
        x.tradeId = static_cast<int>(db::CellInt(r, 0));
        x.salesManId = static_cast<int>(db::CellInt(r, 1));
        x.salesManName = MergeCellW(r, 2);
        x.shopId = static_cast<int>(db::CellInt(r, 3));
        x.sndTo = MergeCellW(r, 4);
        // Province, City, Town, Tel, Zip, Adr, InvoiceTitle, InvoiceContent
        const std::size_t cols[8] = {5, 6, 7, 8, 9, 10, 13, 14};
        for (int i = 0; i < 8; ++i) x.texts[i] = MergeCellW(r, cols[i]);
        x.customerRemark = MergeCellW(r, 11);
        x.remark = MergeCellW(r, 12);
        x.shopName = MergeCellW(r, 15);
        // Kept as the server's own text. StillAsLoaded casts the column in the same way and
        // compares the strings, so the two statements must keep the same cast.
        loadedTimes_[x.tradeId] = db::CellText(r, 16);
        rows.push_back(std::move(x));
        return true;
      });
  // Runs parallel to cols above: texts[i] fills textDropdowns[i], so a change to one list needs
  // the same change to the other. Index 5 is the street address, which is also collected below for
  // the address warning.
  const char* const textDropdowns[8] = {"#sd_province", "#sd_city", "#sd_town",          "#sd_tel",
                                        "#sd_zip",      "#sd_adr",  "#sd_invoicetiitle", "#sd_invoicecontent"};
  std::vector<std::wstring> customerRemarks, remarks, addresses;
  for (std::size_t n = 0; n < rows.size(); ++n) {
    const Row& x = rows[n];
    const bool last = n + 1 == rows.size();
    customerRemarks.push_back(x.customerRemark);
    remarks.push_back(x.remark);
    if (last) SetCtrlText(this, "#sd_sndto", x.sndTo);
    for (int i = 0; i < 8; ++i) AddMergeOption(textDropdowns[i], x.tradeId, x.texts[i], last);
    AddMergeOption("#sd_shop", x.shopId, x.shopName, last);
    // An id of 0 or less means no salesman was set, and such an order adds no option.
    if (x.salesManId > 0) AddMergeOption("#sd_salesman", x.salesManId, x.salesManName, last);
    addresses.push_back(x.texts[5]);
  }
  if (AddressWarningNeeded(CountAddressChanges(addresses)))
    SetCtrlText(this, "#t_invalid_goods_warning",
                L"订单地址不同，请确认！并将淘宝后台订单地址修改为相同地址，否则可能导致物流同步失败！");
  SetCtrlText(this, "#edt_customerremark", JoinRemarks(customerRemarks));
  SetCtrlText(this, "#edt_remark", JoinRemarks(remarks));
}

// Must run inside the transaction that does the merge, because the row locks taken here end with
// it. An order passes when its modification time is the one loaded, its status is 2, and its
// checkout holder is either nobody (0) or the current user.
bool CTradeMergeWindow::StillAsLoaded() {
  const int me = BasicTools::GetCurrentUserId();
  std::size_t seen = 0;
  bool same = true;
  // Locked until the commit, so nobody changes them between this check and the merge.
  ForEachServerRow(WithIds("SELECT TradeID, CAST(LastModifyTime AS CHAR), TradeStatus, CheckoutOperatorID FROM "
                           "g_trade_tradelist WHERE TradeID IN ($WHERE$) FOR UPDATE",
                           ids_),
                   [&](const soci::row& r) {
                     ++seen;
                     const auto it = loadedTimes_.find(static_cast<int>(db::CellInt(r, 0)));
                     const long long holder = db::CellInt(r, 3);
                     if (it == loadedTimes_.end() || it->second != db::CellText(r, 1) || db::CellInt(r, 2) != 2 ||
                         (holder != 0 && holder != me))
                       same = false;
                     return true;
                   });
  // The count catches orders that are gone: a deleted order returns no row and so cannot clear the
  // flag itself. With three ids and one deleted, seen is 2 and the answer is false.
  return same && seen == ids_.size();
}

void CTradeMergeWindow::OnSave() {
  // Disabled before any work, so a second click cannot start another merge while this one runs.
  SetCtrlState(this, "#btn_save", htmlayout::STATE_DISABLED, 0);
  if (ids_.size() < 2) return;
  const int mainId = ids_.front();
  std::wstring code;
  try {
    // Stays 0 when the order has no row any more; the merge itself is then stopped later by
    // StillAsLoaded.
    int logisticId = 0;
    ForEachServerRow(
        "SELECT LogisticID FROM g_trade_tradelist WHERE TradeID=:TradeID",
        [&](const soci::row& r) {
          logisticId = static_cast<int>(db::CellInt(r, 0));
          return false;
        },
        {mainId});
    code = BasicTools::GetErpLogisticCode(logisticId);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
    return;
  }
  if (code == L"JBD") {
    ShowMessage(false, L"主订单物流公司为京邦达，不允许合并", hwnd());
    return;
  }
  Choices c;
  // The options of the text drop-downs have trade ids as values, so the select's value would say
  // which order was chosen and not what it says. The visible caption is the text to store.
  auto caption = [&](const char* sel) { return GetElemText(FindCtrl(this, sel), ":root > caption"); };
  c.sndTo = GetCtrlText(this, "#sd_sndto");
  c.province = caption("#sd_province");
  c.city = caption("#sd_city");
  c.town = caption("#sd_town");
  c.adr = caption("#sd_adr");
  c.tel = caption("#sd_tel");
  c.zip = caption("#sd_zip");
  c.invoiceTitle = caption("#sd_invoicetiitle");
  c.invoiceContent = caption("#sd_invoicecontent");
  c.salesManName = caption("#sd_salesman");
  c.shopId = GetCtrlInt(this, "#sd_shop", 0);
  c.salesManId = GetCtrlInt(this, "#sd_salesman", 0);
  c.customerRemark = GetCtrlText(this, "#edt_customerremark");
  c.remark = GetCtrlText(this, "#edt_remark");

  // Both outlive the try block: the total is needed for the gift hint after the commit, and the
  // flag lets the stale message wait until the transaction and the progress window are done with.
  decimal allTotal;
  bool stale = false;
  try {
    CTransactionGuard guard(CreateDbConnection());
    ShowProgress(L"正在合并...请等待...", hwnd());
    // Check and merge share one transaction, so the locks of the check still hold while Merge
    // writes. When the check fails nothing has been written and Commit is not reached.
    if (StillAsLoaded()) {
      Merge(c, &allTotal);
      guard.Commit();
    } else {
      stale = true;
    }
  } catch (const std::exception& e) {
    // Progress is closed before a message is shown, here as on the normal way out below.
    CloseProgress();
    SetCtrlState(this, "#btn_save", 0, htmlayout::STATE_DISABLED);
    if (db::IsLostReply(e)) {
      // The commit may have arrived: the merged orders are gone once it did.
      const db::StoredCheck stored = db::CheckStoredAfterLoss([&] {
        // The main order is left out of the query because it exists whether or not the merge went
        // through. The others are deleted in the same transaction, so finding even one of them
        // proves that the commit did not happen. The callback notes the row and returns false, as
        // one is enough.
        bool left = false;
        ForEachServerRow(WithIds("SELECT TradeID FROM g_trade_tradelist WHERE TradeID IN ($WHERE$)",
                                 std::vector<int>(ids_.begin() + 1, ids_.end())),
                         [&](const soci::row&) { return left = true, false; });
        return !left;
      });
      // Three outcomes are kept apart: stored counts as success, not stored asks for a new merge,
      // and when neither can be established the user is told to refresh and compare.
      if (stored == db::StoredCheck::kStored) {
        CloseWithResult(this, 1);
        ShowMessage(false, L"网络中断，已重新连接并核对：合并成功 !", hwnd());
        return;
      }
      ShowMessage(false,
                  stored == db::StoredCheck::kNotStored ? L"网络中断，订单未合并，已重新连接，请重新合并"
                                                        : L"网络中断，无法确认订单是否已合并，请在连接恢复后刷新订单核对",
                  hwnd());
      CloseWithResult(this, 2);
      return;
    }
    ShowMessage(false, L"合并失败！", hwnd());
    CloseWithResult(this, 2);
    return;
  }
  CloseProgress();
  if (stale) {
    ShowMessage(false, kMergeStale, hwnd());
    CloseWithResult(this, 2);
    return;
  }
  // The merge is committed: a failed hint must not make the review keep deleted rows.
  std::wstring hint;
  try {
    hint = GiftHintAfterMerge(c.shopId, allTotal);
  } catch (const std::exception&) {
    hint.clear();
  }
  CloseWithResult(this, 1);
  ShowMessage(false, L"合并成功 !" + hint, hwnd());
}

// Expects the caller's open transaction and orders already locked by StillAsLoaded. It reads sums
// and number lists from all the orders first, as the later steps overwrite or delete those rows.
// Then it writes the main order, moves the others into it one by one, joins lines of the same SKU,
// refreshes the derived figures and writes the log. An exception at any step reaches OnSave before
// the commit.
void CTradeMergeWindow::Merge(const Choices& c, decimal* allTotalOut) {
  int mainId = ids_.front();
  decimal goodsChanged, postage, goods, all, tax, favourable, rcv, drawback;
  std::vector<std::wstring> tradeNo2s, chargeIds, payAccounts, tradeNos;
  struct Pooled {
    int logisticId;
    std::string postId;
    std::wstring code;
  };
  // Waybills are gathered during the read and dealt with after it, since each needs a status query
  // and perhaps an update of its own.
  std::vector<Pooled> pooled;
  ForEachServerRow(
      WithIds("SELECT tt.TradeID, tt.TradeNO, tt.PostageTotal, tt.GoodsTotal, tt.AllTotal, tt.RcvTotal, tt.TaxValue, "
              "tt.FavourableTotal, tt.DrawbackValue, tt.TradeNO2, tt.ChargeID, tt.GoodsChanged, tt.PostID, "
              "tt.LogisticID, te.PayAccount, IFNULL(lg.ErpLogisticCode,'') AS LogisticCode FROM g_trade_tradelist tt "
              "LEFT JOIN g_trade_extend te FORCE KEY (PRIMARY) ON te.TradeID=tt.TradeID LEFT JOIN g_cfg_logisticlist "
              "lg ON lg.LogisticID=tt.LogisticID WHERE tt.TradeID IN ($WHERE$)",
              ids_),
      [&](const soci::row& r) {
        // The main order is among these rows, so the sums are complete totals that replace its old
        // figures and are not added to them: 100 and 59.9 are written as 159.9000.
        postage += MergeCellD(r, 2);
        goods += MergeCellD(r, 3);
        all += MergeCellD(r, 4);
        rcv += MergeCellD(r, 5);
        tax += MergeCellD(r, 6);
        favourable += MergeCellD(r, 7);
        drawback += MergeCellD(r, 8);
        goodsChanged += MergeCellD(r, 11);
        // A charge id of "0" is the empty value of older rows.
        const std::pair<std::vector<std::wstring>*, std::size_t> lists[] = {
            {&tradeNo2s, 9}, {&chargeIds, 10}, {&payAccounts, 14}};
        // The column index also selects the exception: "0" is dropped from the charge ids (column
        // 10) but would be kept in the other two lists.
        for (const auto& [list, col] : lists) {
          const std::wstring v = MergeCellW(r, col);
          if (!v.empty() && !(col == 10 && v == L"0")) list->push_back(v);
        }
        tradeNos.push_back(MergeCellW(r, 1));
        const int id = static_cast<int>(db::CellInt(r, 0));
        // The main order is skipped because it lives on and keeps its waybill.
        if (id != mainId && IsPooledLogisticCode(MergeCellW(r, 15)) && !db::CellText(r, 12).empty())
          pooled.push_back({static_cast<int>(db::CellInt(r, 13)), db::CellText(r, 12), MergeCellW(r, 15)});
        return true;
      });
  for (const Pooled& p : pooled) {
    // -1 stands for a number without a row in the pool list. ReleasesPooledWaybill accepts status
    // 1 only, so such a number is left alone.
    int status = -1;
    ForEachServerRow(
        "SELECT Status FROM g_logistic_postlist WHERE LogisticID=:LogisticID AND PostID=:PostID",
        [&](const soci::row& r) {
          status = static_cast<int>(db::CellInt(r, 0));
          return false;
        },
        {p.logisticId, p.postId});
    if (ReleasesPooledWaybill(p.code, qv::Utf8ToWide(p.postId), status))
      ExecuteSql("UPDATE g_logistic_postlist SET Status=0 WHERE LogisticID=:LogisticID AND PostID=:PostID",
                 {p.logisticId, p.postId});
  }

  mainId = ids_.front();
  const std::wstring joinedTradeNos = JoinInOrder(tradeNos);
  // The values carry no names, so their sequence has to follow the placeholders of the stored
  // statement. Platform numbers lose their repeats here, while charge ids keep theirs and stay in
  // row order.
  ExecuteSql("trade_merge__update_trade_parent",
             {c.sndTo, c.province, c.city, c.town, c.adr, c.tel, c.zip, c.shopId, c.salesManId, c.salesManName,
              c.customerRemark, c.remark, JoinSortedUnique(tradeNo2s), JoinInOrder(chargeIds), AmountText(postage),
              AmountText(goods), AmountText(all), AmountText(rcv), AmountText(favourable), AmountText(tax),
              AmountText(goodsChanged), AmountText(drawback), mainId});
  ExecuteSql("trade_merge__update_trade_parent2", {c.invoiceTitle, c.invoiceContent, mainId});
  // The main order may have no extend row yet, which is why the read above used a LEFT JOIN and
  // this statement inserts or updates.
  ExecuteSql("INSERT INTO g_trade_extend (TradeID, PayAccount) VALUES (:TradeID, :PayAccount) ON DUPLICATE KEY UPDATE "
             "PayAccount=VALUES(PayAccount)",
             {mainId, JoinInOrder(payAccounts)});

  const int total = static_cast<int>(ids_.size());
  // Starts at 1 because index 0 is the main order itself.
  for (int k = 1; k < total; ++k) {
    // A line that hits no unique key is copied as it is; otherwise the two are joined. With 2 × 10
    // in the main order, 1 × 5 in the old one and no discounts, the price becomes ROUND(25 / 3, 4)
    // = 8.3333 and the discount 3 × 8.3333 - 25 = -0.0001, which keeps the total at 25. SellCount
    // is assigned after both because their formulas need the old count.
    const int old = ids_[k];
    // The price of a joined line is rounded, so its discount takes the rest; the
    // discount comes first because later assignments see the updated row.
    ExecuteSql(
        "INSERT INTO g_trade_goodslist (TradeID, GoodsID, SpecID, SellCount, SellPrice, DiscountMoney, PlatGoodsName, "
        "PlatSpecName, TradeGoodsNO, TradeGoodsName, TradeSpecCode, TradeSpecName, Remark, bGift, bSplitFit, "
        "SplitFitID) SELECT :MainID, o.GoodsID, o.SpecID, o.SellCount, o.SellPrice, o.DiscountMoney, o.PlatGoodsName, "
        "o.PlatSpecName, o.TradeGoodsNO, o.TradeGoodsName, o.TradeSpecCode, o.TradeSpecName, o.Remark, o.bGift, "
        "o.bSplitFit, o.SplitFitID FROM g_trade_goodslist o WHERE o.TradeID=:OldID ON DUPLICATE KEY UPDATE "
        "g_trade_goodslist.DiscountMoney = g_trade_goodslist.DiscountMoney + VALUES(DiscountMoney) + "
        "(g_trade_goodslist.SellCount + VALUES(SellCount)) * ROUND((g_trade_goodslist.SellPrice * "
        "g_trade_goodslist.SellCount + VALUES(SellPrice) * VALUES(SellCount)) / (g_trade_goodslist.SellCount + "
        "VALUES(SellCount)), 4) - (g_trade_goodslist.SellPrice * g_trade_goodslist.SellCount + VALUES(SellPrice) * "
        "VALUES(SellCount)), g_trade_goodslist.SellPrice = ROUND((g_trade_goodslist.SellPrice * "
        "g_trade_goodslist.SellCount + VALUES(SellPrice) * VALUES(SellCount)) / (g_trade_goodslist.SellCount + "
        "VALUES(SellCount)), 4), g_trade_goodslist.SellCount = g_trade_goodslist.SellCount + VALUES(SellCount), "
        "g_trade_goodslist.bSplitFit = IF(g_trade_goodslist.bSplitFit = 1 OR VALUES(bSplitFit) = 1, 1, 0), "
        "g_trade_goodslist.SplitFitID = FN_SET_APPEND(g_trade_goodslist.SplitFitID, VALUES(SplitFitID))",
        {mainId, old});
    // Platform and interface records are pointed at the main order, so they do not refer to an
    // order that is deleted a few steps later.
    ExecuteSql("UPDATE g_api_tradelist SET TradeID=:MainID WHERE TradeID=:OldID", {mainId, old});
    ExecuteSql("UPDATE g_if_orderlist SET ErpOrderID=:MainID WHERE ErpOrderID=:OldID", {mainId, old});
    // Has to follow the copy above, which reads these lines.
    ExecuteSql("DELETE FROM g_trade_goodslist WHERE TradeID=:OldID", {old});
    // Runs before the order row is deleted: the join takes TradeNO from it, and without the row no
    // log entry would be moved. IFNULL keeps an empty detail from turning the whole CONCAT into
    // NULL, and LEFT cuts the longer text to 255 characters.
    ExecuteSql("UPDATE g_trade_log gl JOIN g_trade_tradelist tt ON tt.TradeID=gl.TradeID SET gl.TradeID=:MainID, "
               "gl.LogDetail=LEFT(CONCAT('被合并订单(', tt.TradeNO, '):', IFNULL(gl.LogDetail,'')), 255) WHERE "
               "gl.TradeID=:OldID",
               {mainId, old});
    ExecuteSql("trade_merge__delete_trade", {old});
    ExecuteSql("DELETE FROM g_trade_extend WHERE TradeID=:OldID", {old});
    // With three orders this shows 33 and then 66. It does not reach 100, as the steps below still
    // follow.
    UpdateProgress(MergeProgress(k, total));
  }

  // The insert above joins lines only where a unique key clashes, so lines with the same SpecID
  // can still stand side by side. They are joined before the figures below are refreshed.
  MergeSameSkuLines(mainId);
  // These statements receive nothing but the order's id, so they come after the last change to its
  // lines.
  for (const char* key :
       {"trade_common__update_sellcount", "trade_common__update_goodstypecount", "trade_common__update_weight"})
    ExecuteSql(key, {mainId});
  ExecuteSql("CALL I_TRADE_SIMPLEGOODS(:TradeID)", {mainId});
  // Uses the numbers collected at the start, because the merged orders' own rows no longer exist.
  // The main order's number is in the list too.
  TradeUtils::WriteTradeLog(mainId, L"订单合并,原订单编号：" + joinedTradeNos);
  *allTotalOut = all;
}

// Groups by SpecID alone and keeps the line with the smallest RecID. The groups are read
// completely before the first line is changed. Remark, gift flag and the goods texts stay those of
// the kept line, since the update does not set them.
void CTradeMergeWindow::MergeSameSkuLines(int mainId) {
  struct Group {
    int recId = 0, specId = 0, splitFit = 0;
    decimal exact, count, discount;
    std::string fitIds;
  };
  std::vector<Group> groups;
  ForEachServerRow(
      "SELECT MIN(RecID), SpecID, SUM(SellPrice*SellCount), SUM(SellCount), SUM(DiscountMoney), MAX(bSplitFit), "
      "GROUP_CONCAT(IF(IFNULL(SplitFitID,'')='', '0', SplitFitID)) FROM g_trade_goodslist WHERE TradeID=:TradeID "
      "GROUP BY SpecID HAVING COUNT(1) > 1",
      [&](const soci::row& r) {
        Group g;
        g.recId = static_cast<int>(db::CellInt(r, 0));
        g.specId = static_cast<int>(db::CellInt(r, 1));
        // The server sums the unrounded products, so rounding happens once, in MergeLines, and not
        // per line.
        g.exact = MergeCellD(r, 2);
        g.count = MergeCellD(r, 3);
        g.discount = MergeCellD(r, 4);
        g.splitFit = static_cast<int>(db::CellInt(r, 5));
        g.fitIds = db::CellText(r, 6);
        groups.push_back(g);
        return true;
      },
      {mainId});
  for (const Group& g : groups) {
    // Rebuilds the fit ids through the goods table, which sorts them and removes repeats as well
    // as ids without goods, among them the '0' put in for empty lists. Lines with "7,3", nothing
    // and "3" give "7,3,0,3", which comes back as "3,7" when goods 3 and 7 exist.
    std::string fits;
    ForEachServerRow(
        "SELECT IFNULL(GROUP_CONCAT(GoodsID ORDER BY GoodsID),'') FROM g_goods_goodslist WHERE FIND_IN_SET(GoodsID, "
        ":List)",
        [&](const soci::row& r) {
          fits = db::CellText(r, 0);
          return false;
        },
        {g.fitIds});
    // Two lines, 2 × 10 with discount 1 and 1 × 5 without, arrive as 25, 3 and 1. They leave as
    // price 8.3333 and discount 0.9999, and 24.9999 - 0.9999 is the 24 the two lines were worth.
    const MergedLine m = MergeLines(g.exact, g.count, g.discount);
    ExecuteSql("UPDATE g_trade_goodslist SET SellPrice=:SellPrice, SellCount=:SellCount, DiscountMoney=:DiscountMoney, "
               "bSplitFit=:bSplitFit, SplitFitID=:SplitFitID WHERE RecID=:RecID",
               {AmountText(m.price), AmountText(m.count), AmountText(m.discount), g.splitFit, fits, g.recId});
    // The kept line already carries the group's count and discount, so the others go; leaving them
    // would count their goods twice.
    ExecuteSql("DELETE FROM g_trade_goodslist WHERE TradeID=:TradeID AND SpecID=:SpecID AND RecID<>:RecID",
               {mainId, g.specId, g.recId});
  }
}

// Called after the commit, so SellSkuCount is read from the main order as merged. The amount comes
// from the sum Merge made, and the shop is the one chosen in the form.
std::wstring CTradeMergeWindow::GiftHintAfterMerge(int shopId, const decimal& allTotal) {
  decimal skuCount;
  ForEachServerRow(
      "SELECT SellSkuCount FROM g_trade_tradelist WHERE TradeID=:TradeID",
      [&](const soci::row& r) {
        skuCount = MergeCellD(r, 0);
        return false;
      },
      {ids_.front()});
  // GiftHint stops at the first setting that fits, so the ORDER BY decides which one the user
  // sees: the lowest amount first and, at equal amounts, the higher goods count. Blocked settings
  // and those outside their time span are filtered out here, as GiftHint does not test for them.
  std::vector<GiftSetting> settings;
  ForEachServerRow(
      "SELECT ShopIDList, MinAmount, GoodsCount, bAmount, bCount FROM g_cfg_giftsetting WHERE StartTime<NOW() AND "
      "EndTime>NOW() AND bBlockup=0 AND (bAmount=1 OR bCount=1) ORDER BY MinAmount ASC, GoodsCount DESC",
      [&](const soci::row& r) {
        GiftSetting g;
        g.shopIdList = MergeCellW(r, 0);
        g.minAmount = MergeCellD(r, 1);
        g.goodsCount = static_cast<int>(db::CellInt(r, 2));
        g.bAmount = static_cast<int>(db::CellInt(r, 3));
        g.bCount = static_cast<int>(db::CellInt(r, 4));
        settings.push_back(g);
        return true;
      });
  return GiftHint(settings, shopId, allTotal, skuCount);
}

QV_REGISTER_WINDOW(CTradeMergeWindow);
