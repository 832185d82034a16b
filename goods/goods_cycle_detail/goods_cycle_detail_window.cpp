// The cycle goods editor. Every value is bound; the per-period rows arrive as values
// from the per-period dialog and are written with the id the insert returned, so no
// statement text travels between the windows.
#include "goods/goods_cycle_detail/goods_cycle_detail_window.h"

#include <exception>
#include <optional>
#include <soci/soci.h>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/lookups.h"
#include "services/goods_utils/picker_params.h"
#include "services/goods_utils/pickers.h"

using htmlayout::dom::element;

namespace goods_cycle {

// Fills the cycle goods form from the database or prepares a blank one, then checks the input and
// writes the record, its period rows and one log line in a single transaction. The period goods
// are held in rows_, and a nonzero bclick_ says the per-period dialog has handed some back. The
// texts shown at opening are kept on the elements as orig_value and compared at save time, which
// yields both the log text and the decision whether the record itself is updated. The number of
// log lines acts as the record's version: it is taken at loading and compared again under a row
// lock.
std::wstring CycleChangeText(const std::vector<CycleInput>& inputs) {
  std::wstring out;
  for (const CycleInput& in : inputs) {
    if (in.before == in.now) continue;
    if (in.password) {
      out += in.label + L";  ";
      continue;
    }
    out += in.label + L"从\"" + in.before + L"\"修改为\"" + in.now + L"\";  ";
  }
  return out;
}

}  // namespace goods_cycle

namespace {

// Control texts are wide while the statements bind UTF-8, so the typed texts pass through here on
// their way to a statement.
db::SqlValue CycleUtf8(const std::wstring& w) { return db::SqlValue(qv::WideToUtf8(w)); }

// An empty optional means that no row came back, which differs from a stored 0. The COUNT callers
// fold both into 0, but the SpecID lookup in OnSave needs the difference to refuse an unknown
// code.
std::optional<long long> CycleFirstInt(const char* sql, const db::SqlValues& values) {
  std::optional<long long> out;
  ForEachServerRow(sql, [&](const soci::row& r) {
    out = db::CellInt(r, 0);
    return false;
  }, values);
  return out;
}

// No row gives an empty text, not an error, so looking up an unknown id blanks the barcode field.
std::wstring CycleFirstText(const char* sql, const db::SqlValues& values) {
  std::wstring out;
  ForEachServerRow(sql, [&](const soci::row& r) {
    out = qv::Utf8ToWide(db::CellText(r, 0));
    return false;
  }, values);
  return out;
}

bool IsDropdownInput(const element& e) { return e.get_attribute(L"type", L"") == std::wstring(L"select-dropdown"); }

// A drop-down's shown text: its current option's.
std::wstring DropdownText(const element& e) {
  const json::value v = GetElementValue(e);
  if (v.is_undefined() || v.is_null()) return {};
  // The option is found by its value attribute: a value of 2 looks for option[value="2"]. When the
  // list has no such option, for instance because it is not filled yet, the text is empty.
  const element o = e.find_first(L"option[value=\"" + ValueToText(v, L"", false) + L"\"]");
  return o ? Trim(o.text()) : std::wstring();
}

// A temporary table belongs to one database connection. IF NOT EXISTS lets the per-period dialog
// be opened again in the same session without losing the rows already staged.
constexpr const char* kCycleTempTable =
    "CREATE TEMPORARY TABLE IF NOT EXISTS tmp_goodscycle_detail (CycleID int(11) DEFAULT '0', SpecID int(11) DEFAULT "
    "'0', CycleNumber int(11) DEFAULT '0', GoodsCount int(11) DEFAULT '0')";
// DELETE, not TRUNCATE: inside the save's transaction a TRUNCATE may commit on its own.
constexpr const char* kCycleTempEmpty = "DELETE FROM tmp_goodscycle_detail";

}  // namespace

const WindowClassRegistration& CGoodsCycleDetailWindow::Registration() {
  static const WindowClassRegistration r{"GoodsCycleDetailWindow", "CGoodsCycleDetailWindow",
                                         L"goods_mgr/goods_cycle/goods_cycle_detail.html", L"周期货品信息", 500, 400,
                                         0x92CF0000, 0x92CF0000, 0};
  return r;
}

void CGoodsCycleDetailWindow::Say(const std::wstring& text) {
  ShowMessage(false, text, hwnd());
  win::SetFocus(hwnd());
}

// A null style value removes the inline display setting, so the row returns to what the style
// sheet gives it and keeps its own layout type. An id that is not on the page is ignored.
void CGoodsCycleDetailWindow::ShowRow(const char* id, bool show) {
  if (element e = FindCtrl(this, id)) e.set_style_attribute(L"display", show ? nullptr : L"none");
}

void CGoodsCycleDetailWindow::OnCreate(void* param) {
  if (param) {
    // The id is copied out here, so the caller's variable is not needed after OnCreate.
    cycleId_ = *static_cast<const int*>(param);
    SetTitle(L"修改周期货品");
    try {
      LoadRecord();
    } catch (const std::exception& e) {
      Say(db::ErrorMessageW(e));
    }
    // Must follow LoadRecord: the texts are taken from the controls as they stand now, and taken
    // earlier, every loaded field would later be logged as changed. A new record needs none, as
    // its log text is fixed.
    RecordOpeningValues();
    return;
  }
  SetTitle(L"新建周期货品");
  ShowRow("#tr_senddata", false);
  ShowRow("#tr_btn", false);
  ShowRow("#tr_info", false);
  // The number is shown only as the field's placeholder and its value stays empty. If the user
  // types nothing, the save asks for a number again, so the stored one may differ from the one
  // shown here.
  const std::wstring next = BasicTools::GenerateDocumentNo(L"g_goods_cyclelist", L"CycleNO");
  if (element no = FindCtrl(this, "[field=CycleNO]")) no.set_attribute(L"novalue", next.c_str());
}

void CGoodsCycleDetailWindow::LoadRecord() {
  int specId = 0, goodsCount = 0, frequencyType = 0, goodsType = 0;
  bool found = false;
  // Columns are read by position, so the select list and the indexes below must change together.
  // Positions 5 and 6, Frequency and SendDate, are not taken here; the one that applies is queried
  // further down.
  ForEachServerRow("select SpecID,CycleNO,CycleName,GoodsCount,FrequencyType,Frequency,SendDate,GoodsType,Remark "
                   "from g_goods_cyclelist where CycleID=:CycleID",
                   [&](const soci::row& r) {
                     found = true;
                     specId = static_cast<int>(db::CellInt(r, 0));
                     SetCtrlTextUtf8(this, "#sd_cycleno", db::CellText(r, 1));
                     SetCtrlTextUtf8(this, "#sd_cyclename", db::CellText(r, 2));
                     goodsCount = static_cast<int>(db::CellInt(r, 3));
                     frequencyType = static_cast<int>(db::CellInt(r, 4));
                     goodsType = static_cast<int>(db::CellInt(r, 7));
                     SetCtrlTextUtf8(this, "#sd_remark", db::CellText(r, 8));
                     return false;
                   },
                   {cycleId_});
  if (!found) return;
  // The baseline for the stale check in SaveInTransaction. With 3 lines now and 4 at save time,
  // someone else's save came in between and this one is refused.
  loadedLogLines_ = LogLines(cycleId_);
  SetCtrlInt(this, "#sd_goodstype", goodsType);
  SetCtrlInt(this, "#sd_frequencytype", frequencyType);
  // The stored type is kept apart from the drop-down, which the user may change before saving. The
  // save compares the two to see a switch between one fixed goods (1) and goods per period (2).
  openedGoodsType_ = goodsType;
  if (goodsType == 1) {
    SetCtrlText(this, "#sd_specbarcode",
                CycleFirstText("select SpecBarCode from g_goods_goodsspec where SpecID=:SpecID", {specId}));
    SetCtrlText(this, "#sd_goodscount", std::to_wstring(goodsCount));
    ShowRow("#tr_btn", false);
    ShowRow("#tr_info", false);
  } else {
    ShowRow("#tr_specbarcode", false);
    ShowRow("#tr_goodscount", false);
    // Counts the stored period rows, not the staged ones; nothing has been staged in this window
    // yet.
    const long long n =
        CycleFirstInt("select COUNT(1) from g_goods_cycle_extend where CycleID=:CycleID", {cycleId_}).value_or(0);
    SetCtrlText(this, "#txt_goodsinfo", L"已添加" + std::to_wstring(n) + L"期货品");
    SetCtrlCaption(this, "#btn_add", L"查看每期货品");
  }
  if (frequencyType == 1) {
    ShowRow("#tr_senddata", false);
    SetCtrlText(this, "#sd_frequency",
                std::to_wstring(CycleFirstInt("select Frequency from g_goods_cyclelist where CycleID=:CycleID",
                                              {cycleId_}).value_or(0)));
  } else {
    ShowRow("#tr_frequency", false);
    // The options must exist before a day is selected, since both the selection and DropdownText
    // work by option value.
    FillSendDays();
    SetCtrlInt(this, "#sd_senddate",
               static_cast<int>(CycleFirstInt("select SendDate from g_goods_cyclelist where CycleID=:CycleID",
                                              {cycleId_}).value_or(0)));
  }
}

// Reads each element the same way as Inputs() does: the value text for inputs, the option text for
// drop-downs. If the two differed, untouched fields would appear in the change log.
void CGoodsCycleDetailWindow::RecordOpeningValues() {
  for (const element& e : root().select_all(L"[ct]")) {
    if (e.tag() == L"input") e.set_attribute(L"orig_value", ElementValueText(e, L"").c_str());
    else if (IsDropdownInput(e)) e.set_attribute(L"orig_value", DropdownText(e).c_str());
  }
}

// Pairs the opening text of each element carrying a ct attribute with its present text; ct is also
// the label used in the log. Hidden rows are included, because visibility is not looked at.
// Elements that are neither an input nor a drop-down are left out.
std::vector<goods_cycle::CycleInput> CGoodsCycleDetailWindow::Inputs() const {
  std::vector<goods_cycle::CycleInput> out;
  const int frequencyType = GetCtrlInt(this, "#sd_frequencytype", -1);
  for (const element& e : root().select_all(L"[ct]")) {
    goods_cycle::CycleInput in;
    in.label = e.get_attribute(L"ct", L"");
    in.before = e.get_attribute(L"orig_value", L"");
    if (e.tag() == L"input") {
      in.password = e.get_attribute(L"type", L"") == std::wstring(L"password");
      in.now = ElementValueText(e, L"");
    } else if (IsDropdownInput(e)) {
      in.now = DropdownText(e);
      // The send day stays "每月1日" while days are not used; it counts as unset then.
      if (in.now == L"每月1日" && frequencyType == 1) in.now = L" ";
    } else {
      continue;
    }
    out.push_back(std::move(in));
  }
  return out;
}

// The empty entry ends the map. Events that no entry handles go on to the base class, which the
// short-circuit skips once a handler has taken the event.
bool CGoodsCycleDetailWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsCycleDetailWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sd_goodstype", SELECT_SELECTION_CHANGED, &W::OnGoodsType),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sd_frequencytype", SELECT_SELECTION_CHANGED, &W::OnFrequencyType),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_goods", BUTTON_CLICK, &W::OnSelectGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_goodsfit", BUTTON_CLICK, &W::OnSelectPack),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add", BUTTON_CLICK, &W::OnPeriods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CGoodsCycleDetailWindow::OnCancel() { CloseWithResult(this, 2); }

// The list is emptied first, so it may be filled again on each switch without doubling the days.
// Day 15 becomes an option with value "15" and text "每月15日".
void CGoodsCycleDetailWindow::FillSendDays() {
  const element box = FindCtrl(this, "#sd_senddate");
  const element popup = box ? box.find_first(L"popup") : element();
  if (!popup) return;
  popup.clear_children();
  for (int i = 1; i <= 31; ++i) {
    element o = element::create(*popup.document(), L"option", L"每月" + std::to_wstring(i) + L"日");
    o.set_attribute(L"value", std::to_wstring(i).c_str());
    popup.append(o);
  }
}

void CGoodsCycleDetailWindow::OnGoodsType() {
  const int type = GetCtrlInt(this, "#sd_goodstype", 0);
  if (type == 1) {
    ShowRow("#tr_btn", false);
    ShowRow("#tr_info", false);
    ShowRow("#tr_specbarcode", true);
    ShowRow("#tr_goodscount", true);
    // bclick_ is taken over only after OnPeriods has created the temporary table, so the DELETE is
    // not sent for an editor that never staged anything.
    if (bclick_ != 0) {
      try {
        ExecuteWithValues(*CreateDbConnection(), kCycleTempEmpty);
      } catch (const std::exception& e) {
        // Leaving here keeps bclick_ and the captions as they were, so they still match the rows
        // that were not deleted.
        return Say(db::ErrorMessageW(e));
      }
      bclick_ = 0;
      SetCtrlText(this, "#txt_goodsinfo", L"（未选择货品）");
      SetCtrlCaption(this, "#btn_add", L"添加每期货品");
    }
  } else if (type == 2) {
    ShowRow("#tr_btn", true);
    ShowRow("#tr_info", true);
    ShowRow("#tr_specbarcode", false);
    ShowRow("#tr_goodscount", false);
    // Emptied as well as hidden, because Inputs() compares hidden fields too and would otherwise
    // treat the old goods as kept.
    SetCtrlText(this, "#sd_specbarcode", L"");
    SetCtrlText(this, "#sd_goodscount", L"");
  }
}

void CGoodsCycleDetailWindow::OnFrequencyType() {
  const json::value v = GetCtrlValue(this, "#sd_frequencytype");
  // No selection counts as 0, a fixed day of the month. A value that cannot be read as a number
  // becomes -1, which matches neither branch and leaves the rows as they are.
  const int type = v.is_undefined() || v.is_null() ? 0 : ValueToInt(v, -1);
  if (type == 1) {
    ShowRow("#tr_senddata", false);
    ShowRow("#tr_frequency", true);
    // 0 is outside the values 1 to 31 that FillSendDays creates, so no real day is meant while a
    // number of days is used.
    SetCtrlInt(this, "#sd_senddate", 0);
    SetCtrlText(this, "#sd_frequency", L"");
  } else if (type == 0) {
    ShowRow("#tr_senddata", true);
    ShowRow("#tr_frequency", false);
    FillSendDays();
    SetCtrlInt(this, "#sd_senddate", 1);
    SetCtrlText(this, "#sd_frequency", L"");
  }
}

// Only the barcode goes into the form. OnSave looks the SpecID up from that text, so a picked code
// and a typed one pass the same check.
void CGoodsCycleDetailWindow::OnSelectGoods() {
  std::vector<json::value> picked;
  if (!GoodsUtils::SelectSpecsWithPrice(&picked, 2, false, hwnd(), 0) || picked.empty()) return;
  // The last picked entry wins. A missing SpecID becomes 0, and the lookup then gives whatever
  // that id finds, normally an empty text.
  const int specId = ValueToInt(picked.back().get_item("SpecID"), 0);
  try {
    SetCtrlText(this, "#sd_specbarcode",
                CycleFirstText("select SpecBarCode from g_goods_goodsspec where SpecID=:SpecID", {specId}));
  } catch (const std::exception& e) {
    Say(db::ErrorMessageW(e));
  }
}

void CGoodsCycleDetailWindow::OnSelectPack() {
  std::vector<int> ids;
  GoodsFitPickParams params;
  params.bMulti = false;
  // The picker writes through this pointer, so ids has to live until the modal call returns.
  params.result = &ids;
  if (RunWindowModalByName("GoodsFitSelectWindow", hwnd(), &params, nullptr) != 1 || ids.empty()) return;
  try {
    // The picker returns a GoodsID and not a SpecID, hence the other column here; if several specs
    // share it, the first row returned is used.
    SetCtrlText(this, "#sd_specbarcode",
                CycleFirstText("select SpecBarCode from g_goods_goodsspec where GoodsID=:GoodsID", {ids.front()}));
  } catch (const std::exception& e) {
    Say(db::ErrorMessageW(e));
  }
}

// Result 1 is the condition for taking anything over: when the dialog ends otherwise, rows_,
// bclick_ and the captions keep the earlier choice.
void CGoodsCycleDetailWindow::OnPeriods() {
  goods_cycle::CyclePeriodHandoff handoff{cycleId_, bclick_, rows_};
  try {
    // The table must exist before the dialog runs, as the checked rows are staged in it.
    ExecuteWithValues(*CreateDbConnection(), kCycleTempTable);
  } catch (const std::exception& e) {
    return Say(db::ErrorMessageW(e));
  }
  if (RunWindowModalByName("GoodsCycleAddWindow", hwnd(), &handoff, nullptr) != 1) return;
  try {
    const long long n = CycleFirstInt("select COUNT(1) from tmp_goodscycle_detail", {}).value_or(0);
    SetCtrlText(this, "#txt_goodsinfo", n < 1 ? std::wstring(L"（未选择货品）") : L"已添加" + std::to_wstring(n) + L"期货品");
    SetCtrlCaption(this, "#btn_add", n < 1 ? L"添加每期货品" : L"查看每期货品");
  } catch (const std::exception& e) {
    Say(db::ErrorMessageW(e));
  }
  // Placed after the try block so that a failed count costs only the caption: the rows come from
  // the handoff and not from the table.
  rows_ = handoff.rows;
  bclick_ = handoff.bclick;
}

// The plain input checks come first, outside the transaction. Those that must hold at the moment
// of writing, such as a unique number and name, are made in SaveInTransaction.
void CGoodsCycleDetailWindow::OnSave() {
  const int goodsType = GetCtrlInt(this, "#sd_goodstype", 0);
  const int frequencyType = GetCtrlInt(this, "#sd_frequencytype", -1);
  if (GetCtrlText(this, "[field='CycleName']", L"").empty())
    return Say(L"请输入周期货品名称!");
  int specId = 0, goodsCount = 0, frequency = 0, sendDate = 0;
  try {
    if (goodsType == 1) {
      const std::wstring code = GetCtrlText(this, "[field='SpecBarCode']", L"");
      if (code.empty()) return Say(L"请输入货品商家编码!");
      goodsCount = goods_cycle::LeadingInt(GetCtrlText(this, "[field='GoodsCount']", L""));
      if (goodsCount <= 0) return Say(L"请正确输入货品个数!");
      const auto spec =
          CycleFirstInt("select SpecID from g_goods_goodsspec where SpecBarCode=:SpecBarCode", {CycleUtf8(code)});
      if (!spec) return Say(L"货品档案中不存在此货品!");
      specId = static_cast<int>(*spec);
    }
  } catch (const std::exception& e) {
    return Say(db::ErrorMessageW(e));
  }
  // Of sendDate and frequency only the one that fits the type is filled; the other is stored as 0.
  if (frequencyType == 0) sendDate = GetCtrlInt(this, "#sd_senddate", 0);
  if (frequencyType == 1) {
    // A negative number becomes 0, so the single check below refuses it together with an empty
    // field.
    frequency = std::max(0, goods_cycle::LeadingInt(GetCtrlText(this, "#sd_frequency", L"")));
    if (frequency == 0) return Say(L"请填写周期天数!");
  }
  bool stale = false;
  const db::GuardedResult r = db::GuardedChange(
      cycleId_ != 0 ? "cycle goods change" : "cycle goods save",
      [&] {
        // These members outlive a failed attempt. Cleared here, they keep the check below from
        // judging a new save by the record and count of an earlier one.
        savedLogLines_ = 0;
        savedCycleId_ = 0;
        stale = false;
        SaveInTransaction(goodsType, frequencyType, specId, goodsCount, frequency, sendDate, stale);
      },
      // The log line goes with the record: there, all of the save is.
      [&] { return savedCycleId_ > 0 && savedLogLines_ > 0 && LogLines(savedCycleId_) >= savedLogLines_; });
  // Handled before the outcome, since a stale record is refused by a normal return and not by an
  // exception. Closing makes the user reopen the record, which takes a new baseline.
  if (stale) {
    Say(L"周期货品已经被系统或者其它人员修改，请重新打开后再修改！");
    return CloseWithResult(this, 2);
  }
  switch (r.outcome) {
    case db::GuardedOutcome::kDone:
      // Without a read-back there is nothing left to do: SaveInTransaction has either closed the
      // window itself or shown why it refused and left it open. After a read-back its closing part
      // may not have been reached, so it is done here.
      if (r.readBack) {
        ShowMessage(false, L"网络中断，已重新连接并核对：保存成功!", hwnd());
        CloseWithResult(this, 1);
      }
      return;
    case db::GuardedOutcome::kFailed:
      // Rolled back: the rows handed back and the staged ones are kept for a second save.
      return Say(r.readBack ? L"网络中断，周期货品未保存，已重新连接，请重新保存" : L"保存失败！");
    default:
      // May be stored: the editor ends so the list is read again, and nothing is sent twice.
      Say(L"操作结果未知，已重新读取，请核对");
      return CloseWithResult(this, 1);
  }
}

long long CGoodsCycleDetailWindow::LogLines(int cycleId) {
  return CycleFirstInt("SELECT COUNT(*) FROM g_goods_cycle_log WHERE CycleID=:CycleID", {cycleId}).value_or(0);
}

// Commit is reached only at the very end; each refusal returns false before it. An edit with
// nothing to write rolls back, closes with 2 and still returns true. Database errors are not
// caught here but go up to the guarded call in OnSave.
bool CGoodsCycleDetailWindow::SaveInTransaction(int goodsType, int frequencyType, int specId, int goodsCount,
                                                int frequency, int sendDate, bool& stale) {
  std::wstring number = GetCtrlText(this, "[field='CycleNO']", L"");
  const std::wstring name = GetCtrlText(this, "[field='CycleName']", L"");
  const std::wstring remark = GetCtrlText(this, "[field='Remark']", L"");
  soci::session& s = *CreateDbConnection();
  CTransactionGuard guard(&s);
  std::wstring summary;
  int id = cycleId_;
  if (cycleId_ != 0) {
    // Locked first, so a second editor's save waits for this one or came before it; a
    // record saved elsewhere since opening is never overwritten unseen.
    ExecuteWithValues(s, "SELECT CycleID FROM g_goods_cyclelist WHERE CycleID=:CycleID FOR UPDATE", {cycleId_});
    // Counted after the lock on purpose: counted before it, another save could commit between the
    // count and the update and be overwritten.
    if (LogLines(cycleId_) != loadedLogLines_) {
      guard.Rollback();
      stale = true;
      return false;
    }
    // The record's own id is excluded, otherwise keeping the number unchanged would clash with
    // itself.
    if (CycleFirstInt("SELECT COUNT(1) FROM g_goods_cyclelist WHERE CycleNO=:CycleNO AND NOT CycleID=:CycleID;",
                      {CycleUtf8(number), cycleId_}).value_or(0) > 0)
      return Say(L"周期货品编号已存在!"), false;
    if (CycleFirstInt("SELECT COUNT(1) FROM g_goods_cyclelist WHERE CycleName=:CycleName AND NOT CycleID=:CycleID;",
                      {CycleUtf8(name), cycleId_}).value_or(0) > 0)
      return Say(L"周期货品名称已存在!"), false;
    // Applies only to a switch from 1 to 2, where no period rows are stored yet. A record opened
    // as type 2 may be saved without visiting the dialog and keeps its stored rows.
    if (goodsType == 2 && openedGoodsType_ == 1 && bclick_ == 0) return Say(L"请添加每期货品！"), false;
    // A record with one fixed goods has no use for period rows, so the old ones go in the same
    // transaction as the type change.
    if (goodsType == 1 && openedGoodsType_ == 2)
      ExecuteWithValues(s, "delete from g_goods_cycle_extend where CycleID=:p1", {cycleId_});
    // The text is also the test for an update. If only period rows were handed back it is empty,
    // the record's own row is left alone, and just the rows and the log line are written.
    const std::wstring changes = goods_cycle::CycleChangeText(Inputs());
    if (!changes.empty()) {
      ExecuteWithValues(s,
                        "update g_goods_cyclelist set CycleNO=:CycleNO, CycleName=:CycleName, GoodsType=:GoodsType, "
                        "SpecID=:SpecID, GoodsCount=:GoodsCount, FrequencyType=:FrequencyType,  Frequency=:Frequency, "
                        "SendDate=:SendDate, Remark=:Remark where CycleID=:CycleID",
                        {CycleUtf8(number), CycleUtf8(name), goodsType, specId, goodsCount, frequencyType, frequency,
                         sendDate, CycleUtf8(remark), cycleId_});
      summary = L"修改周期货品:" + changes;
    } else if (bclick_ == 0) {
      guard.Rollback();
      CloseWithResult(this, 2);
      return true;
    }
    // The stored set is replaced as a whole, so periods dropped in the dialog disappear and kept
    // ones are not doubled.
    if (goodsType == 2 && bclick_ != 0) {
      ExecuteWithValues(s, "delete from g_goods_cycle_extend where CycleID=:p1", {cycleId_});
      goods_cycle::InsertPeriodRows(s, "g_goods_cycle_extend", cycleId_, rows_);
      // Appended, because summary may already hold the field changes; after a change of periods
      // alone this is the entire log text.
      summary += L"修改每期货品;";
    }
  } else {
    if (CycleFirstInt("SELECT COUNT(1) FROM g_goods_cyclelist WHERE CycleNO=:CycleNO;", {CycleUtf8(number)}).value_or(0) > 0)
      return Say(L"周期货品编号已存在!"), false;
    if (CycleFirstInt("SELECT COUNT(1) FROM g_goods_cyclelist WHERE CycleName=:CycleName;", {CycleUtf8(name)})
            .value_or(0) > 0)
      return Say(L"周期货品名称已存在!"), false;
    if (goodsType == 2 && rows_.empty()) return Say(L"请添加每期货品!"), false;
    if (number.empty()) {
      number = BasicTools::GenerateDocumentNo(L"g_goods_cyclelist", L"CycleNO");
      // "生成编号失败!" is shown; a record without a number is never stored.
      if (number.empty()) return false;
    }
    ExecuteSql("goods_mgr__goodslist_cycle_insert", {CycleUtf8(number), CycleUtf8(name), goodsType, specId, goodsCount,
                                                     frequencyType, frequency, sendDate, CycleUtf8(remark)});
    // Has to be read directly after the insert on the same connection: the period rows and the log
    // line are inserts too and could replace the value.
    id = static_cast<int>(CycleFirstInt("SELECT LAST_INSERT_ID();", {}).value_or(0));
    if (goodsType == 2) goods_cycle::InsertPeriodRows(s, "g_goods_cycle_extend", id, rows_);
    summary = L"新建周期货品";
  }
  // This line is more than a record for people: it raises the count that other open editors
  // compare. Without it their stale check would pass and they could overwrite this save.
  ExecuteWithValues(s, "INSERT INTO g_goods_cycle_log(CycleID,OperatorID,Summary) VALUES (:CycleID,FN_CUR_USER_ID(),:Summary)",
                    {id, CycleUtf8(summary)});
  if (bclick_ != 0) ExecuteWithValues(s, kCycleTempEmpty);
  // Noted before the commit so that a connection lost during it can be judged. If the count here
  // is 4, finding 4 after reconnecting means stored and 3 means not. A failure further up leaves
  // savedCycleId_ at 0, which reads as not stored.
  savedLogLines_ = LogLines(id);
  savedCycleId_ = id;
  // Committed before the message, so the row lock is not held while the user reads it.
  guard.Commit();
  ShowMessage(false, L"保存成功!", hwnd());
  CloseWithResult(this, 1);
  return true;
}

QV_REGISTER_WINDOW(CGoodsCycleDetailWindow);
