// Saving the stock-in editor: one server transaction creates a document or replaces
// the lines of an unchecked one, stores the SN codes, splits packs into their
// members and checks or pushes a new document.
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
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
#include "stock/common/document_saves.h"
#include "stock/common/stock_lines.h"
#include "stock/stock_in/stock_in_window.h"

using htmlayout::dom::element;
using namespace stock_lines;

namespace {

// The warehouse type whose new documents are pushed after the commit; those of other types are
// checked inside the transaction by SaveNew.
constexpr int kOuterWarehouse = 1;
constexpr stock_saves::DocumentKind kIn = stock_saves::DocumentKind::kStockin;
using stock_saves::kLostStored;
using stock_saves::kUnknownOutcome;
constexpr wchar_t kStockInChangedMeanwhile[] = L"入库单已经被系统或者其它人员修改，请重新打开后再修改！";
constexpr int kStockinPushKind = 5;

// One member of a pack: GoodsCount is its pieces in a single pack, WeightRate its share of the
// pack's price.
struct StockInPackMember {
  int SpecID = 0;
  decimal GoodsCount;
  decimal WeightRate;
};

// A refusal that rolls the save back; its text is shown as it is.
struct StockInRefusal {
  std::wstring text;
  // Leaves the save button off after the message, for a document that can no longer be saved from
  // this window.
  bool keepDisabled = false;
  bool close = false;  // the window ends with 2: the document must be opened again
};

// Reads the status and locks the document's row until the transaction ends, so it belongs inside
// one. A document that is not found gives -99, which the callers' test for 0 refuses like any
// other wrong status.
int StatusLocked(soci::session& s, int id, std::wstring* stockinNo) {
  soci::row r;
  RunSql(s, "SELECT Status, StockinNO FROM g_stock_stockin WHERE StockinID=:StockinID FOR UPDATE"), soci::into(r),
      soci::use(id);
  if (!s.got_data() || r.size() < 2) return -99;
  if (stockinNo) *stockinNo = qv::Utf8ToWide(db::CellText(r, 1));
  return static_cast<int>(db::CellInt(r, 0, -99));
}

// The statement must select one count and take one text parameter.
long long CountWith(soci::session& s, const char* sql, const std::wstring& text) {
  long long n = 0;
  std::wstring value = text;
  RunSql(s, sql), soci::into(n), soci::use(value);
  return n;
}

}  // namespace

// Turns a pack line into the count and unit price of one member. For 2 packs at 100 and a member
// of 4 pieces with rate 0.6, the count is 8 and the price 0.6 * 100 / 4 = 15, so the member's
// money is 120, which is 0.6 of the line's 200. A member of 0 pieces gets price 0 and no division.
PackMemberShare SharePackLine(const decimal& packCount, const decimal& packPrice, const decimal& memberCount,
                              const decimal& weightRate) {
  PackMemberShare share;
  share.GoodsCount = memberCount * packCount;
  // The member's share of one pack's price, spread over its pieces in the pack.
  share.Price = memberCount > decimal(0) ? weightRate * packPrice / memberCount : decimal();
  return share;
}

void CStockInWindow::OnSave() {
  const element button = FindCtrl(this, "#btn_save");
  // The button goes off before any work, so that a second press cannot start another save while
  // this one runs or shows a message.
  Enable(button, false);
  // Starts as true, so the button comes back when Save throws.
  bool enable = true;
  try {
    enable = Save();
  } catch (const std::exception& e) {
    Tell(hwnd(), db::ErrorMessageW(e));
  }
  // Not after a saved correction (the window closes) or a document checked meanwhile.
  if (enable) Enable(button, true);
}

// The result tells OnSave whether to enable the button again, not whether the save succeeded:
// refusals on the page return true as well. It is false after a stored correction and after a
// refusal with keepDisabled. The page is checked completely before the transaction starts, and
// messages about the outcome come after it has ended.
bool CStockInWindow::Save() {
  if (unresolved_.id > 0) {
    // The last save's outcome is still unknown: it is read first, so a second press
    // never stores the document twice.
    bool stored = false;
    const db::GuardedResult r = db::GuardedRead("stockin read back", [&] { stored = stock_saves::StoredAsSent(kIn, unresolved_); });
    // When the read itself fails, unresolved_ is kept, nothing is saved and the next press asks
    // again.
    if (r.outcome != db::GuardedOutcome::kDone) {
      if (!r.reconnectFailed) Tell(hwnd(), kUnknownOutcome);
      return true;
    }
    // The answer is known now. A stored document clears the page as a normal save does; one that
    // was not stored falls through, and the page is saved anew.
    unresolved_ = {};
    if (stored) {
      Tell(hwnd(), std::wstring(kLostStored) + L"操作成功");
      ClearAfterSave();
      return true;
    }
  }
  if (warehouse_ < 1) {
    Tell(hwnd(), L"请选择入库的仓库");
    return true;
  }
  const std::vector<element> rows = Lines();
  if (rows.empty()) {
    Tell(hwnd(), L"请选择需要入库的货品");
    return true;
  }
  std::vector<StockInPageLine> lines;
  for (const element& row : rows) {
    const std::wstring countText = CellText(row, L"GoodsCount", L"0.00");
    // The text is checked before it is converted, and one bad line refuses the whole save.
    if (!BasicTools::IsDecimalText(countText, false)) {
      Tell(hwnd(), L"输入数量不合法");
      return true;
    }
    StockInPageLine line;
    line.GoodsCount = decimal(countText);
    if (line.GoodsCount <= decimal(0)) {
      Tell(hwnd(), L"货品入库数量必须全部大于0");
      return true;
    }
    // These are the attributes AddLine put on the row; a row without data-bFit counts as an
    // ordinary line.
    line.SpecID = row.get_attribute_int(L"rec_id", 0);
    line.bFit = row.get_attribute_int(L"data-bFit", 0) == 1;
    line.GoodsID = row.get_attribute_int(L"data-GoodsID", 0);
    line.Price = CellDecimal(row, L"Price", L"0.0");
    // The id may be negative: the temporary position is stored as the negated warehouse id.
    line.PositionsID = static_cast<int>(std::wcstol(CellText(row, L"PositionsID", L"0").c_str(), nullptr, 10));
    line.Remark = CellText(row, L"Remark", L"");
    lines.push_back(line);
  }

  // What the change stored, for the read back after a lost reply; set inside the
  // transaction, which may run twice when its first request never left.
  stock_saves::SentDocument sent;
  bool done = false, pushOuter = false;
  const auto change = [&] {
    // A second run must not inherit the id, the counts or the flags of an attempt that was rolled
    // back.
    sent = {};
    done = false;
    pushOuter = false;
    soci::session& s = *CreateDbConnection();
    // Leaving this block without Commit undoes everything, whether by a thrown refusal or by the
    // plain return after the purchase side has refused; `done` then stays false.
    CTransactionGuard guard(&s);
    const int warehouseType = BasicTools::GetWarehouseType(warehouse_);
    if (snMode_) {
      std::vector<element> snRows;
      // The first fixedrows children are skipped, as they hold no codes.
      const unsigned fixed = static_cast<unsigned>(snList_.get_attribute_int(L"fixedrows", 0));
      for (unsigned i = fixed; snList_ && i < snList_.children_count(); ++i)
        if (snList_.child(i).tag() == L"tr") snRows.push_back(snList_.child(i));
      // Loads the listed codes into tmp_sncode_check. SaveCorrection and SaveNew both compare with
      // that table, so it must be filled before either runs.
      FillSnCodeCheck(s, SnPairs(snRows));
    }
    if (documentId_ > 0) {
      SaveCorrection(s, lines, sent);
    } else {
      // The purchase side first: a failure there leaves neither arrival nor stock-in.
      if (purchaseOrder_ > 0 && !ReceiveAgainstOrder(s, rows)) return;
      pushOuter = SaveNew(s, lines, warehouseType, sent);
    }
    guard.Commit();
    done = true;
  };
  db::GuardedResult r;
  // StockInRefusal does not derive from std::exception, so the handler in OnSave would not catch
  // it; it has to be caught here.
  try {
    r = db::GuardedChange(documentId_ > 0 ? "stockin correction" : "stockin save", change,
                          [&] { return stock_saves::StoredAsSent(kIn, sent); });
  } catch (const StockInRefusal& refusal) {
    Tell(hwnd(), refusal.text);
    if (refusal.close) CloseWithResult(this, 2);
    return !refusal.keepDisabled;
  }
  switch (r.outcome) {
    case db::GuardedOutcome::kDone:
      break;
    case db::GuardedOutcome::kFailed:
      // After a read back the change is known not to be stored, so the user is asked to save
      // again; otherwise the error's own text is shown.
      if (r.readBack)
        Tell(hwnd(), documentId_ > 0 ? L"网络中断，入库单修改未保存，已重新连接，请重新保存"
                                     : L"网络中断，入库单未保存，已重新连接，请重新保存");
      else if (!r.reconnectFailed)
        Tell(hwnd(), qv::Utf8ToWide(r.message));
      return true;
    // The outcome is unknown here. Only a new document is remembered, and only if SaveNew got far
    // enough to have an id. A correction relies on the log comparison in SaveCorrection instead,
    // which refuses when the document's last log entry is no longer the one loaded.
    default:
      // A new document may be stored: the next press reads it back before anything else.
      if (documentId_ == 0 && sent.id > 0) unresolved_ = sent;
      if (!r.reconnectFailed) Tell(hwnd(), kUnknownOutcome);
      return true;
  }
  // Refused by the purchase side, which told why; a read back found it all stored.
  if (!done && !r.readBack) return true;
  const std::wstring told = r.readBack ? kLostStored : L"";
  if (documentId_ > 0) {
    Tell(hwnd(), told + L"保存成功!");
    CloseWithResult(this, 1);
    return false;
  }
  // The push runs here, after the commit, so a failed push cannot undo the stored document.
  if (pushOuter) {
    PushToOuterWarehouse(sent.id, told);
    return true;
  }
  Tell(hwnd(), told + L"操作成功");
  ClearAfterSave();
  return true;
}

// Replaces the header and all lines of a document whose status is 0. It runs inside the
// transaction opened by Save, so each refusal thrown here also undoes the steps before it. The
// checks come first, then the SN codes, the header, the lines, the total and the log entry.
void CStockInWindow::SaveCorrection(soci::session& s, const std::vector<StockInPageLine>& lines, stock_saves::SentDocument& sent) {
  std::wstring stockinNo;
  // Locked until the save ends: a check from elsewhere waits for it, or came first.
  if (StatusLocked(s, documentId_, &stockinNo) != 0) throw StockInRefusal{L"入库单状态不正确", true};
  // Saved by someone else since it was opened: their lines are never replaced unseen.
  const long long lastLog = stock_saves::LastLogId(s, kIn, documentId_, true);
  if (lastLog != loadedLogId_) throw StockInRefusal{kStockInChangedMeanwhile, true, true};
  if (snMode_) {
    // Codes are stored under the document's number, and there must still be as many as when the
    // document was opened.
    const long long count =
        CountWith(s, "SELECT COUNT(*) FROM g_goods_sncode WHERE StockinBatchNO=:StockinBatchNO", stockinNo);
    if (count != snCountAtOpening_)
      throw StockInRefusal{L"SN入库单所使用SN码存在" + std::to_wstring(count - snCountAtOpening_) +
                           L"个编码不存在，禁止操作！"};
    // Counts codes that are stored for this document, are no longer listed and have SNStatus 1.
    // With A, B and C stored and A and C listed, only B is looked at; if it is in use, the save is
    // refused.
    const long long used = CountWith(
        s,
        "SELECT COUNT(*) FROM g_goods_sncode sn LEFT JOIN tmp_sncode_check t ON t.SpecID=sn.SpecID AND "
        "t.SNcode=sn.SNcode WHERE sn.StockinBatchNO=:StockinBatchNO AND sn.SNStatus=1 AND t.SpecID IS NULL",
        stockinNo);
    if (used >= 1) throw StockInRefusal{L"所选SN码存在" + std::to_wstring(used) + L"个编码已经被使用！"};
    std::wstring batch = stockinNo;
    // Deletes just the stored codes missing from the list; the listed ones keep their rows. It
    // must follow the check above, which keeps used codes from being deleted.
    RunSql(s,
           "DELETE sn FROM g_goods_sncode sn LEFT JOIN tmp_sncode_check t ON t.SpecID=sn.SpecID AND "
           "t.SNcode=sn.SNcode WHERE sn.StockinBatchNO=:StockinBatchNO AND t.SpecID IS NULL"),
        soci::use(batch);
  }
  if (StatusLocked(s, documentId_, nullptr) != 0) throw StockInRefusal{L"入库单状态不正确", true};
  const std::wstring cause = CaptionText(FindCtrl(this, "#sel_stockin_cause"));
  const std::wstring remark = GetCtrlText(this, "#edt_remark", L"");
  std::wstring otherCost = ::Trim(GetCtrlText(this, "#edt_othercost", L""));
  if (otherCost.empty()) otherCost = L"0.0000";
  ExecuteSql(
      "UPDATE g_stock_stockin SET WarehouseID=:p1, TheCause=:p2, Remark=:p3, OtherCost=:p4 WHERE StockInID=:p5",
      {warehouse_, cause, remark, decimal(otherCost).ToWString(4), documentId_});
  // The lines are not compared one by one: all are deleted and written again. The shared
  // transaction brings the old ones back if a later step fails.
  ExecuteSql("DELETE FROM g_stock_stockindetail WHERE StockinID=:p1", {documentId_});
  ExecuteSql(
      "update g_stock_stockin set Logisticid=:Logisticid, LogisticNO=:LogisticNO where StockinID=:StockinID",
      {GetCtrlText(this, "#sel_postcompany", L"0"), GetCtrlText(this, "#edpostid", L""), documentId_});
  sent.id = documentId_;
  sent.counts = WriteLines(documentId_, lines);
  StoreGoodsTotal(documentId_);
  StockUtils::InsertStockLog("in", documentId_, L"修改入库单");
  // The two log ids enclose the entry this save adds, so the second must be read after
  // InsertStockLog.
  sent.logBefore = lastLog;
  sent.logAfter = stock_saves::LastLogId(s, kIn, documentId_, false);
}

// Works from the stored rows, so it must run after WriteLines. Lines of 3 at 2.5 and 2 at 4 give
// 15.5; a document without lines gets 0.
void CStockInWindow::StoreGoodsTotal(int stockinId) {
  // The lines' money as stored, packs split and merged lines included.
  ExecuteSql("UPDATE g_stock_stockin SET GoodsTotal=(SELECT IFNULL(SUM(GoodsCount*Price), 0) FROM "
             "g_stock_stockindetail WHERE StockinID=:StockinID) WHERE StockinID=:StockinID",
             {stockinId});
}

// Creates the document, its lines and its SN codes, and returns true when the caller must push it
// after the commit. Every refusal is thrown, so no half-made document remains. `sent` is filled on
// the way for the read back.
bool CStockInWindow::SaveNew(soci::session& s, const std::vector<StockInPageLine>& lines, int warehouseType,
                             stock_saves::SentDocument& sent) {
  StockinHeader header;
  header.WarehouseID = warehouse_;
  header.OperationType = 0;
  header.Remark = GetCtrlText(this, "#edt_remark", L"");
  const std::wstring cause = CaptionText(FindCtrl(this, "#sel_stockin_cause"));
  header.TheCause = warehouseType == kOuterWarehouse ? L" 手动入库委外仓" + cause : cause;
  const std::wstring otherCost = ::Trim(GetCtrlText(this, "#edt_othercost", L""));
  header.OtherCost = decimal(otherCost.empty() ? std::wstring(L"0.0000") : otherCost);
  // The total is 0 at first, because no lines exist yet; StoreGoodsTotal sets it after WriteLines.
  const int id = StockUtils::CreateStockin(header, decimal(0));
  if (id <= 0) throw StockInRefusal{L"操作失败"};
  ExecuteSql(
      "update g_stock_stockin set Logisticid=:Logisticid, LogisticNO=:LogisticNO, bUseSN=:bUseSN where "
      "StockinID=:StockinID",
      {GetCtrlText(this, "#sel_postcompany", L"0"), GetCtrlText(this, "#edpostid", L""), snMode_ ? 1 : 0, id});
  // The number is needed besides the id: SN codes are tied to their document by it, and
  // SaveCorrection finds them the same way.
  std::wstring stockinNo;
  soci::indicator noInd = soci::i_null;
  RunSql(s, "SELECT StockinNO FROM g_stock_stockin WHERE StockinID=:StockinID"), soci::into(stockinNo, noInd),
      soci::use(id);
  sent.id = id;
  sent.number = stockinNo;
  sent.counts = WriteLines(id, lines);
  StoreGoodsTotal(id);
  if (snMode_) {
    long long existing = 0;
    // AddSnCode made this check when each code was scanned, but the same code may have been stored
    // from elsewhere since then.
    RunSql(s,
           "SELECT COUNT(*) FROM tmp_sncode_check t LEFT JOIN g_goods_sncode sn ON t.SpecID=sn.SpecID AND "
           "t.SNcode=sn.SNcode WHERE sn.SpecID IS NOT NULL"),
        soci::into(existing);
    if (existing >= 1) throw StockInRefusal{L"所选SN码存在" + std::to_wstring(existing) + L"个编码已经存在！"};
    ExecuteSql("INSERT INTO g_goods_sncode(SpecID, SNcode, StockinBatchNO) SELECT SpecID, Sncode, :NewStockinID FROM "
               "tmp_sncode_check",
               {stockinNo});
    // The log takes each SNID from the code's stored row, so the codes must be inserted first.
    ExecuteSql("INSERT INTO g_goods_snlog(SNID, SNcode, OperatorID, LogDetail) SELECT SNID, SNcode, :OperatorID, "
               ":LogDetail FROM g_goods_sncode WHERE StockinBatchNO=:StockinBatchNO",
               {BasicTools::GetCurrentUserId(), L"SN码入库 " + stockinNo, stockinNo});
  }
  // An outsourced warehouse's document is pushed once it is committed.
  if (warehouseType == kOuterWarehouse) return true;
  // The check runs before the commit: a negative code throws, and the new document is rolled back
  // with it.
  const StockOpResult checked = StockUtils::AutoCheckStockin(id);
  if (checked.get_item("code").get(0) < 0) throw StockInRefusal{checked.get_item("msg").to_string()};
  return false;
}

// Stores ordinary lines as they are and pack lines as one line per member. The returned map adds
// up the pieces of each SKU, since one SKU may come from several lines: 5 pieces of its own and 2
// packs holding 3 each give 11.
std::map<int, decimal> CStockInWindow::WriteLines(int stockinId, const std::vector<StockInPageLine>& lines) {
  std::map<int, decimal> counts;
  for (const StockInPageLine& line : lines) {
    if (!line.bFit) {
      counts[line.SpecID] += line.GoodsCount;
      StockinLine l;
      l.StockinID = stockinId;
      l.SpecID = line.SpecID;
      l.GoodsCount = line.GoodsCount;
      l.Remark = line.Remark;
      l.PositionsID = line.PositionsID;
      StockUtils::AddStockinDetail(l, line.Price);
      continue;
    }
    // Members are read whole before any is written: one statement at a time.
    std::vector<StockInPackMember> members;
    ForEachServerRow(
        "SELECT SpecID, GoodsCount, WeightRate FROM g_goods_fitdetail WHERE FitID=:FitID",
        [&](const soci::row& r) {
          members.push_back({static_cast<int>(db::CellInt(r, 0)), decimal(db::CellText(r, 1)),
                             decimal(db::CellText(r, 2))});
          return true;
        },
        {line.GoodsID});
    for (const StockInPackMember& m : members) {
      const PackMemberShare share = SharePackLine(line.GoodsCount, line.Price, m.GoodsCount, m.WeightRate);
      // A member without pieces gets no line and does not appear in the counts.
      if (share.GoodsCount <= decimal(0)) continue;
      counts[m.SpecID] += share.GoodsCount;
      StockinLine l;
      l.StockinID = stockinId;
      l.SpecID = m.SpecID;
      l.GoodsCount = share.GoodsCount;
      l.Remark = line.Remark;
      // The position chosen on the pack's line is not handed on to its members.
      l.PositionsID = 0;
      StockUtils::AddStockinDetail(l, share.Price);
    }
  }
  return counts;
}

void CStockInWindow::PushToOuterWarehouse(int stockinId, const std::wstring& told) {
  // The document is committed: whatever the push gives, it stays, and the user is told.
  bool numbered = false;
  const std::wstring failure =
      stock_saves::PushSavedToOuter(stock_saves::DocumentKind::kStockin, warehouse_, kStockinPushKind, stockinId,
                                    numbered);
  if (failure.empty()) {
    Tell(hwnd(), told + L"操作成功");
    ClearAfterSave();
    return;
  }
  if (numbered) Tell(hwnd(), told + L"推送失败:" + failure);
  // The lines go even when the push failed: the document is stored, and saving the same page again
  // would create a second one.
  ClearListElement(specList_, true);
  SetCtrlText(this, "#edt_othercost", L"");
  SetCtrlText(this, "#edt_remark", L"");
}

// Empties the page for the next document but leaves the warehouse and the SN mode as they are.
// With snGoods_ at 0, goods must be chosen again before a code is accepted.
void CStockInWindow::ClearAfterSave() {
  ClearListElement(specList_, true);
  ClearListElement(snList_, true);
  SetCtrlText(this, "#edt_othercost", L"");
  SetCtrlText(this, "#edt_remark", L"");
  SetCtrlText(this, "#edpostid", L"");
  snGoods_ = 0;
  SetCtrlText(this, "#sn_specbarcode", L"");
  SetCtrlText(this, "#txt_totalcount", L"0");
  SetCtrlText(this, "#txt_totalmoney", L"0");
}
