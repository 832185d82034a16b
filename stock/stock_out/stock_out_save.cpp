// Saving the stock-out editor: the stock of every line checked, one server
// transaction for the document, its lines (packs split into members), its SN codes
// and the final stock check, then the automatic check or the outer warehouse's push.
#include <exception>
#include <string>
#include <vector>

#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
#include "db/sql/stored_check.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/lookups.h"
#include "services/basic_tools/text_tools.h"
#include "services/ext_command/ext_command.h"
#include "services/ext_command/outer_results.h"
#include "services/stock_utils/stock_documents.h"
#include "services/stock_utils/stock_logs.h"
#include "services/stock_utils/stock_queries.h"
#include "stock/common/document_saves.h"
#include "stock/common/stock_lines.h"
#include "stock/stock_out/stock_out_window.h"

using htmlayout::dom::element;
using namespace stock_lines;

namespace {

// New documents of a warehouse of this type are pushed after the commit; those of other types get
// the automatic check inside the transaction.
constexpr int kOuterWarehouseType = 1;
constexpr int kStockoutPushKind = 6;

// A refusal that rolls the save back; its text is shown as it is.
struct StockOutRefusal {
  std::wstring text;
  bool close = false;  // the window ends with 2: the document must be opened again
};

constexpr stock_saves::DocumentKind kOut = stock_saves::DocumentKind::kStockout;

void StockOutPink(const element& row) {
  if (row) row.set_style_attribute(L"background", L"pink");
}

// Runs a COUNT query bound to one id; the result stays 0 if no row comes back.
long long StockOutCount(soci::session& s, const char* sql, int id) {
  long long n = 0;
  RunSql(s, sql), soci::into(n), soci::use(id);
  return n;
}

long long StockOutCount(soci::session& s, const char* sql) {
  long long n = 0;
  RunSql(s, sql), soci::into(n);
  return n;
}

}  // namespace

// The button is disabled before any work starts, so a second click cannot start another save while
// a message box or a slow query is running.
void CStockOutWindow::OnSave() {
  const element button = FindCtrl(this, "#btn_save");
  Enable(button, false);
  bool enable = true;
  try {
    enable = Save();
  } catch (const std::exception& e) {
    Tell(hwnd(), db::ErrorMessageW(e));
  }
  // Save returns false only when it has asked the window to close, and then the button stays
  // disabled.
  if (enable) Enable(button, true);
}

// Goes through four stages: settle an earlier save with an unknown outcome, read and check the
// lines, run the transaction under GuardedChange, then act on its outcome. Returning true means
// the editor stays open and can be saved again.
bool CStockOutWindow::Save() {
  if (unresolved_.id > 0) {
    // The last save's outcome is still unknown: it is read first, so a second press
    // never stores the document twice.
    bool stored = false;
    const db::GuardedResult r =
        db::GuardedRead("stockout read back", [&] { stored = stock_saves::StoredAsSent(kOut, unresolved_); });
    // The outcome is still not known, so unresolved_ is kept and the next press asks the server
    // again.
    if (r.outcome != db::GuardedOutcome::kDone) {
      if (!r.reconnectFailed) Tell(hwnd(), stock_saves::kUnknownOutcome);
      return true;
    }
    // The question is settled either way. If the document was not stored, the code falls through
    // and saves what the editor holds now.
    unresolved_ = {};
    if (stored) {
      Tell(hwnd(), std::wstring(stock_saves::kLostStored) + L"操作成功");
      ClearAfterSave();
      return true;
    }
  }
  if (warehouse_ < 1) {
    Tell(hwnd(), L"请选择出库的仓库");
    return true;
  }
  const std::vector<element> rows = Lines();
  if (rows.empty()) {
    Tell(hwnd(), L"请选择需要出库的货品");
    return true;
  }
  // The lines are copied out of the page and checked before the transaction begins; the first bad
  // line is coloured and ends the save with nothing written.
  std::vector<PageLine> lines;
  for (const element& row : rows) {
    const std::wstring text = CellText(row, L"GoodsCount", L"");
    // An empty cell is refused by its own test and never reaches the decimal conversion.
    if (!BasicTools::IsDecimalText(text, false) || text.empty()) {
      StockOutPink(row);
      Tell(hwnd(), L"输入数量不合法");
      return true;
    }
    PageLine line;
    line.row = row;
    line.SpecID = row.get_attribute_int(L"rec_id", 0);
    line.bFit = row.get_attribute_int(L"data-bFit", 0) != 0;
    line.GoodsID = row.get_attribute_int(L"data-GoodsID", 0);
    line.GoodsCount = decimal(text);
    line.Remark = CellText(row, L"Remark", L"");
    // A stock that cannot be read is no pass: the save stops and says so.
    try {
      if (!line.bFit) {
        const StockOpResult enough =
            StockUtils::CheckStockEnough(line.SpecID, warehouse_, kStockActual, line.GoodsCount);
        // Code -99 is treated as a failed read and goes to the network message below; other
        // negative codes mean a refusal whose own text is shown.
        if (enough.get_item("code").get(0) == -99) throw std::runtime_error("stock");
        if (enough.get_item("code").get(0) < 0) {
          StockOutPink(row);
          Tell(hwnd(), enough.get_item("msg").to_string());
          return true;
        }
      } else {
        // A pack has no stock row to ask for, so its count is compared with the pack stock. With 2
        // packs in stock a count of 2 passes and 3 is refused.
        const decimal stock = StockUtils::GetFitGoodsStock(line.GoodsID, warehouse_);
        if (line.GoodsCount > stock) {
          StockOutPink(row);
          Tell(hwnd(), L"组合装库存不足 \n货品名称: " + BasicTools::GetGoodsName(line.GoodsID) + L" \n仓库: " +
                           BasicTools::GetWarehouseName(warehouse_) + L" \n当前库存:" + stock.ToWString(2) + L" ");
          return true;
        }
      }
    } catch (const std::exception&) {
      StockOutPink(row);
      Tell(hwnd(), L"网络错误，请重试");
      return true;
    }
    lines.push_back(line);
  }

  // What the change stored, for the read back after a lost reply; set inside the
  // transaction, which may run twice when its first request never left.
  stock_saves::SentDocument sent;
  bool done = false, pushOuter = false;
  const auto change = [&] {
    // Both results are reset on entry because WriteLines adds to sent.counts; a second run without
    // the reset would count a line of 3 pieces as 6.
    sent = {};
    done = pushOuter = false;
    soci::session& s = *CreateDbConnection();
    CTransactionGuard guard(&s);
    if (snMode_) {
      std::vector<std::pair<int, std::wstring>> pairs;
      for (const element& row : SnRows())
        pairs.emplace_back(row.get_attribute_int(L"data-SpecID", 0), row.get_attribute(L"data-SNcode", L""));
      try {
        // Fills tmp_sncode_check with the scanned pairs. SaveNew and SaveEdit join that table, so
        // it has to be filled before either runs.
        FillSnCodeCheck(s, pairs);
      } catch (const std::exception& e) {
        // A lost reply must reach GuardedChange unchanged, since that decides how the outcome is
        // found out. Any other failure becomes a plain refusal.
        if (db::IsLostReply(e)) throw;
        throw StockOutRefusal{L"校验SN码使用状态时发生异常！"};
      }
    }
    if (stockoutId_ > 0)
      SaveEdit(s, lines, sent);
    else
      pushOuter = SaveNew(s, lines, sent);
    // Everything thrown before this point leaves the guard uncommitted. The done flag is set after
    // the commit, so it never reports a transaction that did not finish.
    guard.Commit();
    done = true;
  };
  db::GuardedResult r;
  try {
    r = db::GuardedChange(stockoutId_ > 0 ? "stockout edit" : "stockout save", change,
                          [&] { return stock_saves::StoredAsSent(kOut, sent); });
  } catch (const StockOutRefusal& refusal) {
    // StockOutRefusal does not derive from std::exception, so the handlers for that type pass it
    // by and it arrives here with its text intact.
    Tell(hwnd(), refusal.text);
    if (refusal.close) {
      CloseWithResult(this, 2);
      return false;
    }
    return true;
  }
  switch (r.outcome) {
    case db::GuardedOutcome::kDone:
      break;
    case db::GuardedOutcome::kFailed:
      // Here the read back has answered that the document is not there, so the user can be told
      // plainly to save again.
      if (r.readBack)
        Tell(hwnd(), stockoutId_ > 0 ? L"网络中断，出库单修改未保存，已重新连接，请重新保存"
                                     : L"网络中断，出库单未保存，已重新连接，请重新保存");
      else if (!r.reconnectFailed)
        Tell(hwnd(), qv::Utf8ToWide(r.message));
      return true;
    default:
      // A new document may be stored: the next press reads it back before anything else.
      if (stockoutId_ == 0 && sent.id > 0) unresolved_ = sent;
      if (!r.reconnectFailed) Tell(hwnd(), stock_saves::kUnknownOutcome);
      return true;
  }
  // Success needs either a finished run of the change or a read back that found the document.
  if (!done && !r.readBack) return true;
  const std::wstring told = r.readBack ? stock_saves::kLostStored : L"";
  if (stockoutId_ > 0) {
    Tell(hwnd(), told + L"保存成功!");
    CloseWithResult(this, 1);
    return false;
  }
  // The push runs only now, outside the transaction, because a committed document cannot be rolled
  // back by a failed push.
  if (pushOuter) {
    PushToOuterWarehouse(sent.id, told);
    return true;
  }
  Tell(hwnd(), told + L"操作成功");
  ClearAfterSave();
  return true;
}

// Creates the header, writes the lines, claims the SN codes and checks the stock, all inside the
// caller's transaction. It returns true when the caller has to push the document after the commit;
// a refusal is thrown and undoes all of it.
bool CStockOutWindow::SaveNew(soci::session& s, const std::vector<PageLine>& lines, stock_saves::SentDocument& sent) {
  const int type = BasicTools::GetWarehouseType(warehouse_);
  StockoutHeader header;
  header.WarehouseID = warehouse_;
  header.OperationType = 0;
  header.TheCause = CaptionText(FindCtrl(this, "#sel_stockout_cause"));
  // The cause is stored with this suffix for a warehouse of the pushed type. A correction loads
  // the stored text into the caption, so SaveEdit writes it back without adding the suffix again.
  if (type == kOuterWarehouseType) header.TheCause += L"委外手动出库";
  header.Remark = GetCtrlText(this, "#edt_remark", L"");
  header.BillID = 0;
  const int id = StockUtils::CreateStockout(header);
  // Recorded right after creation, so a reply lost later still leaves an id to read back.
  sent.id = id;
  {
    soci::indicator ind = soci::i_null;
    RunSql(s, "SELECT StockoutNO FROM g_stock_stockout WHERE StockoutID=:StockoutID"), soci::into(sent.number, ind),
        soci::use(id);
  }
  WriteLines(id, lines, sent);
  if (snMode_) {
    // The codes were free when they were scanned, but another document may have taken them since.
    // The inner join sees only codes that still exist, so deleted ones need the separate query
    // below.
    const long long used = StockOutCount(
        s,
        "SELECT COUNT(*) FROM tmp_sncode_check t JOIN g_goods_sncode sn ON t.SpecID=sn.SpecID AND "
        "t.SNcode=sn.SNcode WHERE sn.SNStatus=1");
    if (used > 0) throw StockOutRefusal{L"所选SN码存在" + std::to_wstring(used) + L"个编码已被使用！"};
    // The left join keeps scanned pairs with no matching code. If 3 codes were scanned and 1 has
    // been deleted, this gives 1 and the save is refused.
    const long long gone = StockOutCount(
        s,
        "SELECT COUNT(*) FROM tmp_sncode_check t LEFT JOIN g_goods_sncode sn ON t.SpecID=sn.SpecID AND "
        "t.SNcode=sn.SNcode WHERE sn.SNID IS NULL");
    if (gone > 0) throw StockOutRefusal{L"所选SN码存在" + std::to_wstring(gone) + L"个编码已被删除！"};
    // Claims the codes for this document. OpenDocument later counts exactly these, by StockoutID
    // and SNStatus=1, and compares them with the pieces.
    ExecuteSql(
        "UPDATE g_goods_sncode sn JOIN tmp_sncode_check t ON t.SpecID=sn.SpecID AND t.SNcode=sn.SNcode SET "
        "sn.SNStatus=1, sn.StockoutID=:StockoutID, sn.StockoutTime=NOW()",
        {id});
    std::wstring number;
    soci::indicator ind = soci::i_null;
    RunSql(s, "SELECT StockoutNO FROM g_stock_stockout WHERE StockoutID=:StockoutID"), soci::into(number, ind),
        soci::use(id);
    ExecuteSql(
        "INSERT INTO g_goods_snlog(SNID, SNcode, OperatorID, LogDetail) SELECT sn.SNID, sn.SNcode, :OperatorID, "
        ":LogDetail FROM g_goods_sncode sn JOIN tmp_sncode_check t ON t.SpecID=sn.SpecID AND t.SNcode=sn.SNcode",
        {BasicTools::GetCurrentUserId(), L"SN出库单出库" + number});
    // OpenDocument reads this flag to decide whether a correction opens in SN mode.
    ExecuteSql("UPDATE g_stock_stockout SET bUseSN=1 WHERE StockoutID=:StockoutID", {id});
  }
  // Each SKU once with its total, whether listed directly or inside packs.
  std::vector<std::pair<int, decimal>> stored;
  ForEachServerRow(
      "SELECT SpecID, GoodsCount FROM g_stock_stockoutdetail WHERE StockoutID=:StockoutID",
      [&](const soci::row& r) {
        stored.emplace_back(static_cast<int>(db::CellInt(r, 0)), decimal(db::CellText(r, 1)));
        return true;
      },
      {id});
  for (const auto& [spec, count] : stored) {
    const StockOpResult enough = StockUtils::CheckStockEnough(spec, warehouse_, kStockActual, count);
    // The details are already written here, so the refusal relies on the rollback to remove them.
    if (enough.get_item("code").get(0) < 0) throw StockOutRefusal{enough.get_item("msg").to_string()};
  }
  // An outsourced warehouse's document is pushed once it is committed.
  if (type == kOuterWarehouseType) return true;
  const StockOpResult checked = StockUtils::AutoCheckStockout(id);
  if (checked.get_item("code").get(0) < 0) throw StockOutRefusal{checked.get_item("msg").to_string()};
  return false;
}

// Replaces the header fields and all lines of an unchecked document. In SN mode codes can only
// leave the document, and those missing from the list are released.
void CStockOutWindow::SaveEdit(soci::session& s, const std::vector<PageLine>& lines,
                               stock_saves::SentDocument& sent) {
  // Locked until the save ends; a document checked or cancelled meanwhile stays as it is.
  int status = -99;
  std::wstring number;
  {
    soci::row r;
    RunSql(s, "SELECT Status, StockoutNO FROM g_stock_stockout WHERE StockoutID=:StockoutID FOR UPDATE"),
        soci::into(r), soci::use(stockoutId_);
    // If no row is found, status keeps -99 and the next test refuses the save just as it does for
    // a checked document.
    if (s.got_data() && r.size() >= 2) {
      status = static_cast<int>(db::CellInt(r, 0, -99));
      number = qv::Utf8ToWide(db::CellText(r, 1));
    }
  }
  if (status != 0) throw StockOutRefusal{L"出库单状态不正确"};
  // Saved by someone else since it was opened: their lines are never replaced unseen.
  const long long lastLog = stock_saves::LastLogId(s, kOut, stockoutId_, true);
  if (lastLog != loadedLogId_) throw StockOutRefusal{L"出库单已经被系统或者其它人员修改，请重新打开后再修改！", true};
  sent.id = stockoutId_;
  ExecuteSql("UPDATE g_stock_stockout SET WarehouseID=:WarehouseID, TheCause=:TheCause, Remark=:Remark WHERE "
             "StockoutID=:StockoutID",
             {warehouse_, CaptionText(FindCtrl(this, "#sel_stockout_cause")), GetCtrlText(this, "#edt_remark", L""),
              stockoutId_});
  // The old lines are deleted and written anew, so the editor has to hold every line of the
  // document; OpenDocument loads them all for that reason.
  ExecuteSql("DELETE FROM g_stock_stockoutdetail WHERE StockoutID=:StockoutID", {stockoutId_});
  WriteLines(stockoutId_, lines, sent);
  if (snMode_) {
    // Counts codes that were taken off the list but are no longer marked as used; their state
    // changed elsewhere, so they must not be released again here.
    const long long changed = StockOutCount(
        s,
        "SELECT COUNT(*) FROM g_goods_sncode sn LEFT JOIN tmp_sncode_check t ON t.SpecID=sn.SpecID AND "
        "t.SNcode=sn.SNcode WHERE sn.StockoutID=:StockoutID AND t.SpecID IS NULL AND sn.SNStatus=0",
        stockoutId_);
    if (changed > 0) throw StockOutRefusal{L"所删除SN码存在" + std::to_wstring(changed) + L"个编码已被变更状态！"};
    const long long total =
        StockOutCount(s, "SELECT COUNT(*) FROM g_goods_sncode WHERE StockoutID=:StockoutID", stockoutId_);
    // With 5 codes at opening and 4 still attached now, the message reports 1 deleted code. This
    // has to be counted before the update below, which detaches the removed ones.
    if (total != loadedSnCount_)
      throw StockOutRefusal{L"所选SN码存在" + std::to_wstring(loadedSnCount_ - total) +
                            L"个编码已被删除！出库单禁止编辑！"};
    // The log is written before the release, because the update sets StockoutID to 0 and this
    // condition would then find nothing.
    ExecuteSql(
        "INSERT INTO g_goods_snlog(SNID, SNcode, OperatorID, LogDetail) SELECT sn.SNID, sn.SNcode, :OperatorID, "
        ":LogDetail FROM g_goods_sncode sn LEFT JOIN tmp_sncode_check t ON t.SpecID=sn.SpecID AND "
        "t.SNcode=sn.SNcode WHERE sn.StockoutID=:StockoutID AND t.SpecID IS NULL",
        {BasicTools::GetCurrentUserId(), L"SN出库单删除此SN码" + number, stockoutId_});
    ExecuteSql(
        "UPDATE g_goods_sncode sn LEFT JOIN tmp_sncode_check t ON t.SpecID=sn.SpecID AND t.SNcode=sn.SNcode SET "
        "sn.SNStatus=0, sn.StockoutID=0, sn.StockoutTime=NULL WHERE sn.StockoutID=:StockoutID AND t.SpecID IS NULL",
        {stockoutId_});
  }
  StockUtils::InsertStockLog("out", stockoutId_, L"修改出库单");
  // The newest log ids before and after this save go into sent for the read back; the second is
  // read only after the log line above has been inserted.
  sent.logBefore = lastLog;
  sent.logAfter = stock_saves::LastLogId(s, kOut, stockoutId_, false);
}

// A pack that came in by import or counting sheet goes in as its members.
void CStockOutWindow::WriteLines(int stockoutId, const std::vector<PageLine>& lines,
                                 stock_saves::SentDocument& sent) {
  for (const PageLine& line : lines) {
    if (!line.bFit) {
      // Summed per SKU, since one SKU can come from several lines and packs.
      sent.counts[line.SpecID] += line.GoodsCount;
      StockUtils::AddStockoutDetail({stockoutId, line.SpecID, line.GoodsCount, line.Remark}, decimal());
      continue;
    }
    std::vector<std::pair<int, decimal>> members;
    ForEachServerRow(
        "SELECT SpecID, GoodsCount FROM g_goods_fitdetail WHERE FitID=:FitID",
        [&](const soci::row& r) {
          members.emplace_back(static_cast<int>(db::CellInt(r, 0)), decimal(db::CellText(r, 1)));
          return true;
        },
        {line.GoodsID});
    // The members are collected first and written afterwards. Three packs of 2 A and 1 B store 6 A
    // and 3 B; a separate line of 4 A brings sent.counts for A to 10.
    for (const auto& [spec, count] : members) {
      sent.counts[spec] += count * line.GoodsCount;
      StockUtils::AddStockoutDetail({stockoutId, spec, count * line.GoodsCount, line.Remark}, decimal());
    }
  }
}

void CStockOutWindow::PushToOuterWarehouse(int stockoutId, const std::wstring& told) {
  // The document is committed: whatever the push gives, it stays, and the user is told.
  bool numbered = false;
  const std::wstring failure =
      stock_saves::PushSavedToOuter(stock_saves::DocumentKind::kStockout, warehouse_, kStockoutPushKind, stockoutId,
                                    numbered);
  // A failure with numbered still false shows no message from here.
  if (failure.empty())
    Tell(hwnd(), told + L"操作成功");
  else if (numbered)
    Tell(hwnd(), told + L"推送失败:" + failure);
  ClearAfterSave();
}

// Empties the lines, the SN list and the remark for the next document; warehouse, cause and SN
// mode stay as chosen.
void CStockOutWindow::ClearAfterSave() {
  ClearListElement(specList_, true);
  ClearListElement(snList_, true);
  SetCtrlText(this, "#edt_remark", L"");
  SetCtrlText(this, "#sn_specbarcode", L"");
  snGoods_ = 0;
}
