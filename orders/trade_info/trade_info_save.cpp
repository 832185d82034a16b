// Saving the edited order: the snapshot taken at loading, the change log, the texts
// the modification procedure takes, the version check and store in one transaction,
// then the review, waybill request and phone log of the stored order.
#include <exception>
#include <random>
#include <string>
#include <vector>

#include <soci/soci.h>

#include "app/common/dialogs.h"
#include "app/common/error_list.h"
#include "db/localconfig/local_config.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/stored_check.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "orders/trade_info/trade_info_money.h"
#include "orders/trade_info/trade_info_shared.h"
#include "orders/trade_info/trade_info_window.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/win/clock.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/text_tools.h"
#include "services/trade_utils/ewaybill_handover.h"
#include "services/trade_utils/waybill_commands.h"

using htmlayout::dom::element;
using namespace trade_info;

namespace {

// The placeholders stand in the order in which OnSave fills its argument list; a change to one
// needs the same change in the other. The result and the message come back in two user variables
// that StoreChanges selects afterwards.
constexpr const char* kTradeInfoModifyCall =
    "CALL SP_MODIFY_TRADE(@ResultCode,@ErrorMsg,:TradeStr,:SndTo,:Province,:City,:Town,:Tel,:Zip,:Adr,:Remark,"
    ":AppendRemark,:InvoiceTitle,:InvoiceContent,:SpecIDStr,:RecIDStr,:Log,:DistrictAlias)";
constexpr const char* kTradeInfoCheckCall =
    "call SP_CHECK_TRADES(:CurrentUserID,:bForceCheck,:bFinanceCheck,:bAutoCheck,:NeedCheckLock,:TradeIDs)";
constexpr wchar_t kTradeInfoStale[] = L"订单已经被系统或者其它人员修改，请刷新后重新进行修改！";
constexpr wchar_t kTradeInfoStoredNotReviewed[] = L"订单修改保存成功,但是自动审核失败!";
constexpr wchar_t kTradeInfoLostNotStored[] = L"网络中断，订单修改未保存，已重新连接，请重新保存";
constexpr wchar_t kTradeInfoLostUnknown[] = L"网络中断，无法确认订单修改是否已保存，请在连接恢复后刷新订单核对";
constexpr wchar_t kTradeInfoLostStored[] = L"网络中断，已重新连接并核对：";

// The order's texts as the order table holds them (characters).
struct TradeInfoTextLimit {
  const wchar_t* field;
  std::size_t limit;
};
// Each name serves twice: as the page's field attribute when OnSave checks the lengths, and as the
// column name when TradeInfoSaveFailure reads the server's message.
constexpr TradeInfoTextLimit kTradeInfoTextLimits[] = {
    {L"SndTo", 255},        {L"Tel", 255},          {L"Zip", 255},           {L"Adr", 255},
    {L"Remark", 255},       {L"AppendRemark", 255}, {L"InvoiceTitle", 255},  {L"InvoiceContent", 16383},
    {L"DistrictAlias", 255},
};
constexpr std::size_t kTradeInfoLineRemarkLimit = 255;

// What the server would cut or refuse in a typed text, told with the field's caption:
// a NUL would end the stored text there, a longer text is refused by the server.
std::wstring TradeInfoTextRefusal(const std::wstring& caption, const std::wstring& text, std::size_t limit) {
  if (text.find(L'\0') != std::wstring::npos) return caption + L"含有空字符，请删除后再保存";
  // A text of exactly the limit passes: 255 units are accepted, 256 are refused. The size counts
  // wchar_t units, so on Windows a character outside the basic plane counts as two.
  if (text.size() > limit) return caption + L"过长，最多" + std::to_wstring(limit) + L"个字";
  return {};
}

// The server's refusal of a text too long for its column, with the field's caption.
std::wstring TradeInfoSaveFailure(const std::exception& e, const element& tradeInfo) {
  const std::string message = db::ErrorMessage(e);
  const std::string marker = "Data too long for column '";
  const auto at = message.find(marker);
  if (at != std::string::npos) {
    // The column name stands between the marker's quote and the next one: "Data too long for
    // column 'Adr' at row 1" yields Adr, which then finds the page field and its caption.
    const auto end = message.find('\'', at + marker.size());
    const std::wstring column = qv::Utf8ToWide(message.substr(at + marker.size(), end - at - marker.size()));
    const element field = tradeInfo ? tradeInfo.find_first(L"[field=\"" + column + L"\"][ct]") : element();
    for (const TradeInfoTextLimit& l : kTradeInfoTextLimits)
      if (field && column == l.field)
        return field.get_attribute(L"ct", L"") + L"过长，最多" + std::to_wstring(l.limit) + L"个字";
    // A column that is not in the limit table is told without a number, and one that has no
    // captioned field on the page is told by its column name.
    return L"保存失败：" + (field ? field.get_attribute(L"ct", L"") : column) + L"过长";
  }
  return L"保存失败";
}

// The field's text as the change log compares it.
std::wstring TradeInfoFieldText(const element& e) {
  // A checkbox gives yes or no and a dropdown its caption, so the log shows words instead of ids.
  // The snapshot and the comparison both go through here; reading one of them differently would
  // make untouched fields look changed.
  if (e.get_ctl_type() == htmlayout::CTL_CHECKBOX) return e.get_state(htmlayout::STATE_CHECKED) ? L"是" : L"否";
  if (e.get_ctl_type() == htmlayout::CTL_DD_SELECT) return DropdownCaption(e);
  return ElementValueText(e, L"");
}

// Brings counts and totals to one form for the log, so "3" and "3.0000" both appear as 3.00.
std::wstring TradeInfoTwoDecimals(const std::wstring& text) {
  return decimal(::Trim(text)).ToWString(2);
}

struct TradeInfoRefusal {
  std::wstring tradeNo, message;
};

// Each row the check procedure returns is one refusal, with the order number in column 1 and the
// reason in column 2. An empty result therefore means the review passed.
std::vector<TradeInfoRefusal> TradeInfoReview(int tradeId) {
  std::vector<TradeInfoRefusal> refused;
  ForEachServerRow(
      kTradeInfoCheckCall,
      [&](const soci::row& r) {
        refused.push_back({qv::Utf8ToWide(db::CellText(r, 1)), qv::Utf8ToWide(db::CellText(r, 2))});
        return true;
      },
      {BasicTools::GetCurrentUserId(), 0, 0, 0, 1, std::to_string(tradeId)});
  return refused;
}

void TradeInfoShowRefusals(const std::vector<TradeInfoRefusal>& refused, win::HWND owner) {
  CErrorList list(L"保存并审核失败原因");
  list.SetHeader(L"订单编号", L"错误原因");
  for (const TradeInfoRefusal& r : refused) list.AddRow(r.tradeNo, r.message);
  ShowErrorList(list, owner);
}

// The time is compared as text with loadedModifyTime_. With `lock` set, the row stays locked until
// the surrounding transaction ends, so that form belongs inside one; the plain form serves checks
// that write nothing. An order that is not found gives an empty text.
std::string TradeInfoCurrentModifyTime(int tradeId, bool lock) {
  std::string text;
  // As text: a date cell has no text of its own.
  ForEachServerRow(lock ? "select CAST(LastModifyTime AS CHAR) from g_trade_tradelist where TradeID=:TradeID FOR UPDATE"
                        : "select CAST(LastModifyTime AS CHAR) from g_trade_tradelist where TradeID=:TradeID",
                   [&](const soci::row& r) {
                     text = db::CellText(r, 0);
                     return false;
                   },
                   {tradeId});
  return text;
}

// Gives 100 to 199 ms: a remainder of 37 makes 137. The random part makes it unlikely that two
// sessions that blocked each other try again at the same moment.
int TradeInfoDeadlockPauseMs() {
  static std::minstd_rand rng(std::random_device{}());
  return 100 + static_cast<int>(rng() % 100);
}

}  // namespace

// Records the state BuildChangeLog compares with: order fields keep their old text in an
// orig_value attribute on the element itself, goods lines go to GoodsSnapshot. It has to run once
// the page is filled and before the user edits, or edits would count as original values.
void CTradeInfoModifyWindow::SnapshotOriginals() {
  if (tradeInfo_)
    for (const element& e : tradeInfo_.select_all(L"[field][ct]")) e.set_attribute(L"orig_value", TradeInfoFieldText(e));
  // Emptied first, so that taking the snapshot again doesn't leave old lines behind that would be
  // logged as removed or matched by mistake.
  GoodsSnapshot.clear();
  for (const element& row : GoodsRows()) {
    std::map<std::wstring, std::wstring> m;
    m[L"RecID"] = row.get_attribute(L"rec_id", L"0");
    m[L"SellCount"] = RowField(row, L"SellCount", L"0.0000");
    m[L"SellTotal"] = RowField(row, L"SellTotal", L"0.0000");
    m[L"SpecBarCode"] = RowField(row, L"SpecBarCode", L"");
    m[L"TradeGoodsName"] = RowField(row, L"TradeGoodsName", L"");
    m[L"TradeSpecName"] = RowField(row, L"TradeSpecName", L"");
    m[L"Remark"] = RowField(row, L"Remark", L"");
    GoodsSnapshot.push_back(std::move(m));
  }
}

// Compares the page with the snapshot in three steps: order fields, lines present now, and lines
// that have gone. The return value tells whether any text was logged, and OnSave takes that as the
// test for having something to store. Either output pointer may be null.
bool CTradeInfoModifyWindow::BuildChangeLog(std::wstring* log, std::wstring* recIdStr) {
  std::wstring out, removedIds;
  if (tradeInfo_)
    for (const element& e : tradeInfo_.select_all(L"[field][ct]")) {
      const std::wstring now = TradeInfoFieldText(e);
      const std::wstring old = e.get_attribute(L"orig_value", L"");
      if (now == old) continue;
      const std::wstring caption = e.get_attribute(L"ct", L"");
      // The comparison above uses the full text; only the new number shown in the log is masked.
      const std::wstring shown = SameTextIgnoringCase(caption, L"电话") ? BasicTools::MaskPhone(::Trim(now)) : now;
      out += caption + L"从\"" + old + L"\"修改为\"" + shown + L"\";  ";
    }
  // Lines are compared only when an edit has marked the list, so code that alters a row must set
  // this attribute or its change goes unlogged.
  if (goodsList_ && goodsList_.has_attribute(L"changed")) {
    const std::vector<element> rows = GoodsRows();
    for (const element& row : rows) {
      const std::wstring recId = row.get_attribute(L"rec_id", L"0");
      const std::wstring head = L"商家编码:" + RowField(row, L"SpecBarCode", L"") + L" 品名：" +
                                RowField(row, L"TradeGoodsName", L"") + L" 规格:" + RowField(row, L"TradeSpecName", L"");
      const std::wstring count = RowField(row, L"SellCount", L"0.0000");
      const std::wstring total = RowField(row, L"SellTotal", L"0.0000");
      const std::wstring remark = RowField(row, L"Remark", L"");
      const std::map<std::wstring, std::wstring>* before = nullptr;
      // A rec_id of 0 is a line with no stored record yet. It must not match a snapshot line, so
      // it ends up logged as added.
      for (const auto& m : GoodsSnapshot)
        if (recId != L"0" && m.at(L"RecID") == recId) before = &m;
      if (!before) {
        out += L"添加货品[" + head + L" 数量:" + TradeInfoTwoDecimals(count) + L"]  ";
        continue;
      }
      // Compared as numbers, because the page may write the same amount in another form: "2" and
      // "2.0000" are no change. The remark is compared as plain text.
      const bool lineChanged = decimal(::Trim(count)) != decimal(::Trim(before->at(L"SellCount"))) ||
                               decimal(::Trim(total)) != decimal(::Trim(before->at(L"SellTotal")));
      const bool remarkChanged = remark != before->at(L"Remark");
      if (lineChanged) {
        out += L"修改货品[" + head + L" 数量:" + TradeInfoTwoDecimals(before->at(L"SellCount")) + L"] 为 [ 数量:" +
               TradeInfoTwoDecimals(count) + L"] [总额:" + TradeInfoTwoDecimals(before->at(L"SellTotal")) +
               L"] 为 [ 总额:" + TradeInfoTwoDecimals(total);
        // The text so far ends inside an open bracket, so both branches begin by closing it; the
        // first adds the remark when that changed too.
        out += remarkChanged ? L"] [备注:" + before->at(L"Remark") + L"] 为 [备注:" + remark + L"]  " : L"]  ";
      } else if (remarkChanged) {
        out += L"修改货品[" + head + L" 备注:" + before->at(L"Remark") + L"] 为 [备注:" + remark + L"]  ";
      }
    }
    // The opposite direction: a snapshot line whose row is no longer in the list was removed. Its
    // id joins the comma-separated list for the procedure, so removing records 12 and 15 gives
    // "12,15".
    for (const auto& m : GoodsSnapshot) {
      const std::wstring& recId = m.at(L"RecID");
      if (goodsList_.find_first(L"tr[rec_id='" + recId + L"']")) continue;
      out += L"删除货品[商家编码:" + m.at(L"SpecBarCode") + L" 品名:" + m.at(L"TradeGoodsName") + L" 规格:" +
             m.at(L"TradeSpecName") + L" 数量:" + TradeInfoTwoDecimals(m.at(L"SellCount")) + L"]  ";
      removedIds += (removedIds.empty() ? L"" : L",") + recId;
    }
  }
  if (log) *log = out;
  if (recIdStr) *recIdStr = removedIds;
  return !out.empty();
}

void CTradeInfoModifyWindow::EnableSaveButtons(bool on) {
  EnableElement(FindCtrl(this, "#btn_save"), on);
  EnableElement(FindCtrl(this, "#btn_save_check"), on);
}

// Reads the logistics company now chosen on the page, so a company changed in this edit already
// counts.
bool CTradeInfoModifyWindow::IsEWaybill() {
  return TradeUtils::IsPlatformEWaybillCompany(GetCtrlInt(this, "#trade_info [field=LogisticID]", 0));
}

// Reached from OnSave when no field differs and the order's change time is still the loaded one. A
// failed call leaves the window open; refusals and success both close it.
void CTradeInfoModifyWindow::ReviewUnchanged() {
  std::vector<TradeInfoRefusal> refused;
  try {
    refused = TradeInfoReview(TradeID);
  } catch (const std::exception& e) {
    // Nothing was stored here; the user may try again.
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
    return;
  }
  if (!refused.empty()) {
    TradeInfoShowRefusals(refused, hwnd());
    // The result is 1 if even_changed, the mark StoreChanges sets after a store, is present, and
    // otherwise 2.
    CloseWithResult(this, tradeInfo_ && tradeInfo_.has_attribute(L"even_changed") ? 1 : 2);
    return;
  }
  // A waybill is requested only after the review has passed, and only if the company uses platform
  // waybills and the number was not entered by hand.
  if (IsEWaybill() && bManualLogisticsNo == 0) TradeUtils::DealLogisticPrintTrades(std::to_wstring(TradeID));
  CloseWithResult(this, 1);
}

// Without changes it only checks the version and then reviews or closes. With changes it validates
// the page, builds the texts for the procedure and hands them to StoreChanges. The log is built
// first, because its result decides between the two paths.
void CTradeInfoModifyWindow::OnSave(const element& button) {
  const bool review = button.has_attribute(L"save_check");
  std::wstring log, recIdStr;
  const bool changed = BuildChangeLog(&log, &recIdStr);
  if (!changed) {
    try {
      // Nothing is written on this path, so the time is read without a lock. A different time
      // means the page shows an outdated order, which must be neither reviewed nor reported as
      // unchanged.
      if (TradeInfoCurrentModifyTime(TradeID, false) != loadedModifyTime_) {
        ShowMessage(false, kTradeInfoStale, hwnd());
        CloseWithResult(this, 2);
        return;
      }
    } catch (const std::exception& e) {
      ShowMessage(false, db::ErrorMessageW(e), hwnd());
      return;
    }
    if (review) {
      ReviewUnchanged();
      return;
    }
    CloseWithResult(this, tradeInfo_ && tradeInfo_.has_attribute(L"even_changed") ? 1 : 2);
    return;
  }

  // The row templates lie outside the list: only the lines are checked.
  if (!ValidateInputs(L"#tradegoods_list")) return;
  // The procedure takes counts with two and prices with four decimals: anything finer
  // would be stored other than the page shows it.
  for (const element& row : GoodsRows()) {
    struct Limit {
      const wchar_t* field;
      int places;
    } limits[] = {{L"SellCount", 2}, {L"SellPrice", 4}, {L"SellPriceDis", 4}};
    for (const Limit& l : limits) {
      const element cell = RowCell(row, l.field);
      // Cells that are not inputs can't hold typed digits and are skipped. For two places "1.250"
      // passes, since its trailing zero is dropped, while "1.255" is refused with the cell's own
      // tip.
      if (!cell || cell.tag() != L"input" || HasAtMostDecimals(::Trim(ElementValueText(cell, L"")), l.places)) continue;
      ShowMessage(false, cell.get_attribute(L"v_tip", L""), hwnd());
      return;
    }
  }
  // From here on each way out must either switch the buttons on again or close the window;
  // `refuse` does the first, and StoreChanges takes over the duty at the end.
  EnableSaveButtons(false);

  const std::wstring sndTo = GetCtrlText(this, "#edt_sndto", L"");
  const std::wstring adr = GetCtrlText(this, "#edt_snd_adr", L"");
  std::wstring tel = ::Trim(GetCtrlText(this, "#edt_snd_tel", L""));
  auto refuse = [&](const wchar_t* text) {
    ShowMessage(false, text, hwnd());
    EnableSaveButtons(true);
  };
  if (sndTo.empty()) return refuse(L"订单无收货人");
  if (adr.empty()) return refuse(L"订单无收货地址");
  if (tel.empty()) return refuse(L"收货人联系电话不能为空");
  // A star means the page still shows a masked number. The real one is sent in its place, or the
  // mask would be stored as the phone number.
  if (tel.find(L'*') != std::wstring::npos) tel = RealTel;
  const int shopId = GetCtrlInt(this, "#shop", 0);
  if (shopId <= 0) return refuse(L"店铺不能为空");

  // Stored and new lines are gathered apart so that the stored ones come first. If the list is not
  // marked as changed, both stay empty and no goods are sent.
  std::wstring existing, added;
  if (goodsList_ && goodsList_.has_attribute(L"changed")) {
    for (const element& row : GoodsRows()) {
      std::wstring remark = RowField(row, L"Remark", L"");
      // Fields and records are both separated by commas, so a comma in the remark would shift
      // every value after it. Only the copy that is sent is altered, not the page.
      ReplaceAll(L",", L" ", remark);
      const std::wstring recId = row.get_attribute(L"rec_id", L"0");
      // Six values per line, and no other mark between lines: record 15 of spec 820, two pieces at
      // 9.99, remark "gift" and discount 1.5 become "15,820,2.00,9.9900,gift,1.5000".
      const std::wstring record =
          recId + L"," + row.get_attribute(L"data-SpecID", L"0") + L"," +
          RowDecimal(row, L"SellCount", L"0.0000").ToWString(2) + L"," +
          RowDecimal(row, L"SellPrice", L"0.0000").ToWString(4) + L"," + remark + L"," +
          RowDecimal(row, L"DiscountMoney", L"0.0000").ToWString(4);
      std::wstring& target = recId == L"0" || recId.empty() ? added : existing;
      target += (target.empty() ? L"" : L",") + record;
    }
    // Tested inside the branch, because empty texts mean an order without goods only if the list
    // was changed.
    if (existing.empty() && added.empty()) return refuse(L"订单无货品");
  }
  // The comma is added only when both parts hold something; a stray one would read as an empty
  // value.
  const std::wstring specIdStr = existing + (!existing.empty() && !added.empty() ? L"," : L"") + added;
  if (tradeInfo_)
    for (const TradeInfoTextLimit& l : kTradeInfoTextLimits)
      if (const element e = tradeInfo_.find_first(std::wstring(L"[field=") + l.field + L"][ct]")) {
        const std::wstring why = TradeInfoTextRefusal(e.get_attribute(L"ct", L""), ElementValueText(e, L""), l.limit);
        if (!why.empty()) return refuse(why.c_str());
      }
  // The limit table covers only the order's own fields, so the line remarks are checked here, with
  // a fixed caption as they have none of their own.
  for (const element& row : GoodsRows()) {
    const std::wstring why = TradeInfoTextRefusal(L"货品备注", RowField(row, L"Remark", L""), kTradeInfoLineRemarkLimit);
    if (!why.empty()) return refuse(why.c_str());
  }

  // Places of 0 keep all the decimals here, as in MoneyText, so the amounts are sent as the page
  // holds them and not rounded to whole numbers.
  auto amount = [&](const char* selector) { return CtrlDecimal(this, selector, L"0.0000").ToWString(0); };
  // The values are told apart by position alone: user, order, the chosen ids, shop, the invoice
  // flag and four amounts. None of them can contain a comma, as they are numbers, so the text
  // needs no escaping.
  const std::wstring tradeStr =
      std::to_wstring(BasicTools::GetCurrentUserId()) + L"," + std::to_wstring(TradeID) + L"," +
      std::to_wstring(GetCtrlInt(this, "#warehouse", 0)) + L"," + std::to_wstring(GetCtrlInt(this, "#sel_regoperator", 0)) +
      L"," + std::to_wstring(GetCtrlInt(this, "#logistic", 0)) + L"," +
      std::to_wstring(GetCtrlInt(this, "#sd_chargetype", 0)) + L"," + std::to_wstring(GetCtrlInt(this, "#account", 0)) +
      L"," + std::to_wstring(shopId) + L"," +
      (GetCtrlBool(this, "#trade_info [field=bInvoice]") ? L"1" : L"0") + L"," + amount("#edit_goods_total") + L"," +
      amount("#edit_postage_total") + L"," + amount("#edit_favourable_total") + L"," + amount("#amount_changed");

  // Follows the placeholders of kTradeInfoModifyCall one by one. `tel` is the number after
  // unmasking, not the text on the page.
  const std::vector<std::wstring> args = {
      tradeStr,
      sndTo,
      DropdownCaption(FindCtrl(this, "#sd_snd_province")),
      DropdownCaption(FindCtrl(this, "#sd_snd_city")),
      DropdownCaption(FindCtrl(this, "#sd_snd_town")),
      tel,
      GetCtrlText(this, "#edt_snd_zip", L""),
      adr,
      GetCtrlText(this, "#trade_info [field=Remark]", L""),
      GetCtrlText(this, "#trade_info [field=AppendRemark]", L""),
      GetCtrlText(this, "#trade_info [field=InvoiceTitle]", L""),
      GetCtrlText(this, "#trade_info [field=InvoiceContent]", L""),
      specIdStr,
      recIdStr,
      log,
      GetCtrlText(this, "#trade_info [field=DistrictAlias]", L""),
  };
  StoreChanges(review, args, tel);
}

// Works in two phases. The loop ends either with the change stored, by a commit or by the check
// after a lost connection, or with a return that tells the user why not. What follows the loop
// runs only for a stored change and always closes the window.
void CTradeInfoModifyWindow::StoreChanges(bool review, const std::vector<std::wstring>& args,
                                          const std::wstring& newTel) {
  db::SqlValues values;
  for (const std::wstring& a : args) values.push_back(db::SqlValue(a));
  // The version check, the modification and its answer are one transaction: the row
  // stays locked from the check to the commit, so no change can slip in between.
  // A deadlock repeats the whole of it once. A lost connection is never repeated: the
  // order's last change time, read after reconnecting, tells whether it was stored.
  bool readBack = false;
  // The loop has no limit of its own: only a deadlock on attempt 0 continues it. A second deadlock
  // falls through to the ordinary failure message.
  for (int attempt = 0;; ++attempt) {
    try {
      // Created inside the try block, so it is destroyed before a handler runs and a repeat starts
      // with a new guard.
      CTransactionGuard guard(CreateDbConnection());
      // This has to come before the modification, which may itself move the change time;
      // afterwards a foreign change could not be told from our own.
      if (TradeInfoCurrentModifyTime(TradeID, true) != loadedModifyTime_) {
        guard.Rollback();
        ShowMessage(false, kTradeInfoStale, hwnd());
        CloseWithResult(this, 2);
        return;
      }
      ExecuteSql(kTradeInfoModifyCall, values);
      // Starts at -1, so an answer that yields no row counts as a failure and is not committed.
      long long code = -1;
      // User variables belong to one connection, so the answer must be read over the connection
      // that made the call.
      ForEachServerRow(" select @ResultCode", [&](const soci::row& r) {
        code = db::CellInt(r, 0, -1);
        return false;
      });
      if (code != 0) {
        std::string message;
        ForEachServerRow(" select @ErrorMsg", [&](const soci::row& r) {
          message = db::CellText(r, 0);
          return false;
        });
        guard.Rollback();
        ShowMessage(false, qv::Utf8ToWide(message), hwnd());
        // The procedure refused the content, not the version, so the window stays open for the
        // user to correct it and save again.
        EnableSaveButtons(true);
        return;
      }
      guard.Commit();
      break;
    } catch (const std::exception& e) {
      if (attempt == 0 && db::ErrorMessage(e).find("Deadlock found") != std::string::npos) {
        win::SleepOnClock(TradeInfoDeadlockPauseMs());
        continue;
      }
      if (db::IsLostReply(e)) {
        // A change time that differs from the loaded one counts as stored; the same time means the
        // modification did not arrive.
        const db::StoredCheck stored = db::CheckStoredAfterLoss(
            [&] { return TradeInfoCurrentModifyTime(TradeID, false) != loadedModifyTime_; });
        if (stored == db::StoredCheck::kStored) {
          readBack = true;
          // Leaves the loop just as a commit does, so the review and the phone log still follow.
          break;
        }
        // Not stored: the session is open again and the user may save once more (the
        // version check stops a second store of a change that did arrive).
        ShowMessage(false, stored == db::StoredCheck::kNotStored ? kTradeInfoLostNotStored : kTradeInfoLostUnknown,
                    hwnd());
        EnableSaveButtons(true);
        return;
      }
      ShowMessage(false, TradeInfoSaveFailure(e, tradeInfo_), hwnd());
      EnableSaveButtons(true);
      return;
    }
  }

  // Stored: whatever fails from here on, the modification is never sent again.
  if (goodsList_) goodsList_.remove_attribute(L"changed");
  // Clearing the marks makes the page count as saved, while even_changed remembers that this
  // window has stored something.
  if (tradeInfo_) {
    tradeInfo_.remove_attribute(L"changed");
    tradeInfo_.set_attribute(L"even_changed", L"");
  }
  try {
    soci::session& local = LocalConfigSession();
    // soci::use binds by reference, so both texts are named variables that live until their
    // statements have run.
    const std::string codeType = std::to_string(GetCtrlInt(this, "#sel_addgoods_type", 0));
    const std::string showPictures = GetCtrlBool(this, "#chk_bshow_goodspic") ? "1" : "0";
    local << "insert or replace into config(key, value)values('trade_infor_modify_codetype', ?)", soci::use(codeType);
    local << "insert or replace into config(key, value)values('trade_infor_modify_bshowgoodspic', ?)",
        soci::use(showPictures);
    // The review runs after the commit, so a refusal does not undo the modification: the user is
    // told that it was saved, sees the reasons, and the window closes with 1.
    if (review) {
      const std::vector<TradeInfoRefusal> refused = TradeInfoReview(TradeID);
      if (!refused.empty()) {
        ShowMessage(false, kTradeInfoStoredNotReviewed, hwnd());
        EnableSaveButtons(true);
        TradeInfoShowRefusals(refused, hwnd());
        CloseWithResult(this, 1);
        return;
      }
      if (IsEWaybill() && bManualLogisticsNo == 0) TradeUtils::DealLogisticPrintTrades(std::to_wstring(TradeID));
    }
    // OnSave has put RealTel in place of a masked number, so an untouched phone compares equal and
    // writes no log row.
    if (!SameTextIgnoringCase(newTel, RealTel))
      ExecuteSql("INSERT INTO g_sys_seetellog(CreateTime,modual,Tel , Uid)VALUES(NOW(),:modual, :Tel, :uid)",
                 {L"订单审核修改(新)" + newTel, RealTel, BasicTools::GetCurrentUserId()});
  } catch (const std::exception& e) {
    // The modification is already committed, so the window closes with 1 and offers no second
    // save.
    ShowMessage(false, std::wstring(kTradeInfoStoredNotReviewed) + L"\n" + db::ErrorMessageW(e), hwnd());
    CloseWithResult(this, 1);
    return;
  }
  const std::wstring done = review ? L"修改并自动审核成功!" : L"修改成功";
  // After a lost connection the message starts by saying that the store was confirmed by reading
  // back.
  ShowMessage(false, readBack ? kTradeInfoLostStored + done : done, hwnd());
  CloseWithResult(this, 1);
}
