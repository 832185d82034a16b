/*
 * Edits how platform goods matches sync their stock: for one match its system goods and settings,
 * for several the settings alone. OnParams stores the ids in ids_, and Single() then decides both
 * how the page is loaded and which statement OnSave runs. Between loading and saving the page
 * itself holds the values: the pickers and the rule choice write into it, and OnSave reads it
 * back. The warehouse boxes must exist before they can be ticked, so they are built first. The
 * window closes with 1 after a successful save and with 2 on cancel; a failed or uncertain save
 * leaves it open.
 */
#include "stock/api_match_detail/api_match_detail_window.h"

#include <soci/soci.h>

#include <charconv>
#include <exception>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/api_utils/stock_sync.h"
#include "services/goods_utils/picker_params.h"
#include "services/goods_utils/pickers.h"

using htmlayout::dom::element;

namespace {

// State bits for set_state, which takes the bits to turn on first and the bits to turn off second.
constexpr unsigned kDisabled = 0x80;
constexpr unsigned kTicked = 0x40;
// The first key goes to the page's bind call, the second is resolved to the update statement in
// OnSave. The placeholders of that statement must match the order of the values listed there.
const char kDetailKey[] = "api_goods__match_detail";
const char kUpdateKey[] = "api_goods__update_match_detail";

// The parts that are locked while a match follows the shared rule instead of its own settings.
const char* const kSettingFieldsets[] = {"#div_syndetail", "#match_syn_rule", "#match_syn_config"};

void DetailTell(win::HWND owner, const std::wstring& text) { ShowMessage(false, text, owner); }

// For WarehouseID and 12 this gives [name=WarehouseID][value="12"].
std::wstring IdSelector(const wchar_t* name, int value) {
  return std::wstring(L"[name=") + name + L"][value=\"" + std::to_wstring(value) + L"\"]";
}

// Turns on the radio of that name and value; the others of the name go off.
void CheckRadio(const element& root, const wchar_t* name, int value) {
  // Clearing the group first also covers a value that no radio has: the group then ends with none
  // ticked, and CheckedRadioValue reads it as 0.
  root.select(std::wstring(L"[name=") + name + L"]", [&](const element& r) {
    r.set_state(0, kTicked);
    return false;
  });
  if (const element r = root.find_first(IdSelector(name, value))) r.set_state(kTicked, 0);
}

// The value attribute of the ticked radio of that name as an integer; 0 when none.
int CheckedRadioValue(const element& root, const wchar_t* name) {
  // For bUseCustomerRule a result of 0 can mean either the ticked shared rule or no tick at all;
  // callers test for 1.
  const element r = root.find_first(std::wstring(L"[name=") + name + L"]:checked");
  const std::vector<int> v = ApiUtils::ParseIdList(r ? r.get_attribute(L"value", L"") : std::wstring());
  return v.size() == 1 ? v[0] : 0;
}

// Gives 0 for a missing field or for text that does not hold exactly one number, without telling
// the user. That suits ids shown by the page; numbers typed by the user go through ParseTypedInt,
// which can tell a wrong entry from 0.
int FieldInt(const element& root, const char* field) {
  const std::vector<int> v = ApiUtils::ParseIdList(Trim(GetElemText(root, field, L"")));
  return v.size() == 1 ? v[0] : 0;
}

// A field that is not on the page counts as not ticked.
int Ticked(const element& root, const char* field) {
  const element e = FindElem(root, field);
  return e && e.get_state(kTicked) ? 1 : 0;
}

}  // namespace

// Built on the first call and kept, so the returned reference stays valid.
const WindowClassRegistration& CApiMatchDetailWindow::Registration() {
  static const WindowClassRegistration r{"ApiMatchDetailWindow", "CApiMatchDetailWindow",
                                         L"Stock/stock_syn/api_match_detail.html", L"修改平台货品对应关系", 1000,
                                         750, 0x928C0000, 0x928C0000, 0};
  return r;
}

// Returns 0 only when both barcodes are the same and not empty. "A1" with "A1" gives 0; "A1" with
// "a1", and two empty barcodes, give 1.
int CApiMatchDetailWindow::ForcedBindFlag(const std::wstring& platBarcode, const std::wstring& specBarcode) {
  return !platBarcode.empty() && platBarcode == specBarcode ? 0 : 1;
}

// Accepts a whole number with blanks around it. " 12 " gives 12 and "-3" gives -3; an empty text,
// "1.5", "12a" and a number beyond int give nullopt, so a real 0 stays distinct from a bad entry.
std::optional<int> CApiMatchDetailWindow::ParseTypedInt(const std::wstring& text) {
  const std::string t = qv::WideToUtf8(Trim(text));
  if (t.empty()) return std::nullopt;
  const char* b = t.data();
  const char* e = t.data() + t.size();
  // from_chars takes a minus sign but no plus sign, so a leading plus is stepped over here.
  if (*b == '+') ++b;
  int v = 0;
  const auto r = std::from_chars(b, e, v);
  // The test against e refuses trailing characters: from_chars alone would read "12a" as 12.
  if (b == e || r.ec != std::errc() || r.ptr != e) return std::nullopt;
  return v;
}

// The warehouse list is set only for own settings and its placeholder then comes first; under the
// shared rule each match keeps the list it has. The other placeholders follow the order in which
// ReadSettings fills its values. Goods and rule columns are not touched, as they differ from match
// to match.
std::string CApiMatchDetailWindow::BatchUpdateSql(bool ownSettings, const std::vector<int>& ids) {
  std::string sql = ownSettings ? "update g_api_specmatch set WarehouseIDList=:WarehouseIDList, " : "update g_api_specmatch set  ";
  sql +=
      "bAutoSyn=:bAutoSyn, SynModeID=:SynModeID, SynPercent=:SynPercent, bSynEmpty=:bSynEmpty, "
      "bAutoListing=:bAutoListing, MinSynStock=:MinSynStock,  bUseCustomerRule=:bUseCustomerRule,SaveStock=:SaveStock, "
      "LastModifyTime=NOW() where RecID IN ( ";
  return sql + ApiUtils::JoinIdList(ids) + ")";
}

void CApiMatchDetailWindow::OnCreate(void* param) {
  CBaseWindowT<ApiMatchDetailParams>::OnCreate(param);
  // Without a block the editor opens empty in batch mode, whose save changes nothing.
  if (!param) {
    ApiMatchDetailParams none;
    OnParams(none);
  }
}

// For one match the bind call has to come first, because the radios, the rule name and the
// warehouse ticks below are set from the fields it fills.
void CApiMatchDetailWindow::OnParams(ApiMatchDetailParams& params) {
  ids_ = params.RecIDs;
  const element root = this->root();
  try {
    if (Single()) {
      const element info = FindCtrl(this, "#match_info");
      if (info) info.xcall("bind", {json::value(kDetailKey), json::value(ids_[0])});
      // The page shows this flag as text. A missing field falls back to 否, the shared rule; any
      // other text counts as own settings.
      const bool own = GetElemText(root, "[field='bUseCustomerRule']", L"否") != L"否";
      CheckRadio(root, L"bUseCustomerRule", own ? 1 : 0);
      if (FieldInt(root, "[field=SynRuleID]") < 1) SetElemText(root, "[field='SynRuleName']", L"无同步策略");
      if (!own) EnableSettings(false);
      CheckRadio(root, L"SynModeID", FieldInt(root, "[field=SynModeID]"));
    } else {
      // Several matches have no common goods to show, so those parts are hidden, and the choice
      // starts on the shared rule.
      for (const char* part : {"#match_goods", "#match_sys_method", "#goods_info"})
        SetCtrlAttr(this, part, L"style", L"display:none");
      CheckRadio(root, L"bUseCustomerRule", 0);
      SetCtrlState(this, "#div_syndetail", kDisabled, 0);
    }
    FillWarehouses();
    // Needs the boxes built by the line above; with an empty list nothing is ticked.
    TickWarehouses(GetElemText(root, "[field='WarehouseIDList']", L""));
  } catch (const std::exception& e) {
    DetailTell(hwnd(), db::ErrorMessageW(e));
  }
}

// Offers only warehouses that are in use and not of a negative type. An id stored for another
// warehouse gets no box, so TickWarehouses passes over it and CheckedWarehouses does not return
// it. The boxes are appended, so a second call would show each warehouse twice.
void CApiMatchDetailWindow::FillWarehouses() {
  const element box = FindCtrl(this, "#div_warehouselist");
  if (!box) return;
  ForEachServerRow("select WarehouseID, WarehouseName from g_cfg_warehouselist where bBlockUp=0 and WarehouseType>=0 ",
                   [&](const soci::row& r) {
                     element house = element::create(*box.document(), L"span");
                     house.set_attribute(L"class", L"house");
                     element w = element::create(*box.document(), L"input");
                     w.set_attribute(L"type", L"checkbox");
                     // TickWarehouses and CheckedWarehouses find the boxes by this name and read
                     // the id from the value attribute.
                     w.set_attribute(L"name", L"WarehouseID");
                     w.set_attribute(L"value", std::to_wstring(db::CellInt(r, 0)));
                     house.append(w);
                     house.append(element::create(*box.document(), L"span", qv::Utf8ToWide(db::CellText(r, 1))));
                     box.append(house);
                     return true;
                   });
}

// Only adds ticks. A caller that wants exactly this list must clear the old ticks first, as
// OnRuleChoiceChanged does.
void CApiMatchDetailWindow::TickWarehouses(const std::wstring& list) {
  const element root = this->root();
  for (int id : ApiUtils::ParseIdList(list))
    if (const element box = root.find_first(IdSelector(L"WarehouseID", id))) box.set_state(kTicked, 0);
}

// The ids come in the order of the boxes on the page, not in that of the stored list.
std::string CApiMatchDetailWindow::CheckedWarehouses() const {
  std::vector<int> ids;
  root().select(L"[name=WarehouseID]:checked", [&](const element& box) {
    for (int id : ApiUtils::ParseIdList(box.get_attribute(L"value", L""))) ids.push_back(id);
    return false;
  });
  return ApiUtils::JoinIdList(ids);
}

// Locks the parts against editing but keeps their contents, so OnSave still reads the values shown
// in them.
void CApiMatchDetailWindow::EnableSettings(bool on) {
  for (const char* part : kSettingFieldsets) SetCtrlState(this, part, on ? 0 : kDisabled, on ? kDisabled : 0);
}

// Only the first chosen spec is used. The choice changes the page alone; the match itself is
// written by OnSave.
void CApiMatchDetailWindow::OnSelectSpec() {
  try {
    std::vector<int> specs;
    if (!GoodsUtils::SelectSpecs(&specs, false, hwnd()) || specs.empty()) return;
    if (const element goods = FindCtrl(this, "#goods_info"))
      goods.xcall("bind", {json::value("api_goods__match_spec"), json::value(specs[0])});
  } catch (const std::exception& e) {
    DetailTell(hwnd(), db::ErrorMessageW(e));
  }
}

void CApiMatchDetailWindow::OnSelectFit() {
  try {
    std::vector<int> packs;
    // The picker gets a pointer to packs, which lives until the modal call has returned. Any
    // result but 1 leaves the page as it was.
    GoodsFitPickParams params{false, &packs};
    if (RunWindowModalByName("GoodsFitSelectWindow", hwnd(), &params, nullptr) != 1 || packs.empty()) return;
    if (const element goods = FindCtrl(this, "#goods_info"))
      goods.xcall("bind", {json::value("api_goods__match_fit"), json::value(packs[0])});
  } catch (const std::exception& e) {
    DetailTell(hwnd(), db::ErrorMessageW(e));
  }
}

// Switching to own settings only unlocks the fields, so the values shown become the starting
// point. Switching to the shared rule locks them and loads the values of that rule from the
// server.
bool CApiMatchDetailWindow::OnRuleChoiceChanged(const element& he, void*) {
  // Both radios report the change; the one now on decides.
  if (!he.get_state(kTicked)) return true;
  const element root = this->root();
  if (CheckedRadioValue(root, L"bUseCustomerRule") == 1) {
    EnableSettings(true);
    return true;
  }
  EnableSettings(false);
  const int ruleId = FieldInt(root, "[field=SynRuleID]");
  // Without a rule there is nothing to load; the locked fields keep what they show.
  if (ruleId < 1) return true;
  struct RuleRow {
    int bAutoSyn = 0, SynModeID = 0, SynPercent = 0, MinSynStock = 0, bSynEmpty = 0, bAutoListing = 0, SaveStock = 0;
    std::wstring WarehouseIDList;
  };
  // Optional, so that a missing rule can be told from a rule whose values are all 0.
  std::optional<RuleRow> rule;
  const db::GuardedResult r = db::GuardedRead("stock sync rule", [&] {
    // Starts from nothing, so the result does not depend on an earlier run of this lambda.
    rule.reset();
    ForEachServerRow(
        "SELECT bAutoSyn,WarehouseIDList,SynModeID,SynPercent,MinSynStock,bSynEmpty,bAutoListing,SaveStock FROM "
        "g_stock_synrule WHERE RecID=:RecID",
        [&](const soci::row& c) {
          auto cell = [&](std::size_t i) { return static_cast<int>(db::CellInt(c, i)); };
          // Filled in the order in which RuleRow declares its members, not in that of the SELECT:
          // column 1, the warehouse list, comes last, so the second member takes column 2.
          rule = RuleRow{cell(0), cell(2), cell(3), cell(4), cell(5), cell(6), cell(7),
                         qv::Utf8ToWide(db::CellText(c, 1))};
          return false;
        },
        {ruleId});
  });
  if (r.outcome != db::GuardedOutcome::kDone) {
    DetailTell(hwnd(), L"读取数据出现异常");
    return true;
  }
  // A rule that is gone leaves the shown settings as they are.
  if (!rule) return true;
  SetElemInt(root, "[field=bAutoSyn]", rule->bAutoSyn);
  // The ticks of the earlier settings must go first, or the result would be both lists together.
  root.select(L"[name=WarehouseID]:checked", [](const element& box) {
    box.set_state(0, kTicked);
    return false;
  });
  TickWarehouses(rule->WarehouseIDList);
  CheckRadio(root, L"SynModeID", rule->SynModeID);
  // The three typed numbers are written as text, which is how ReadSettings reads them back.
  SetElemText(root, "[field=SynPercent]", std::to_wstring(rule->SynPercent));
  SetElemText(root, "[field=MinSynStock]", std::to_wstring(rule->MinSynStock));
  SetElemInt(root, "[field=bSynEmpty]", rule->bSynEmpty);
  SetElemInt(root, "[field=bAutoListing]", rule->bAutoListing);
  SetElemText(root, "[field=SaveStock]", std::to_wstring(rule->SaveStock));
  return true;
}

// Stops at the first bad number, tells the user and puts the focus there; out and ownSettings are
// then left unchanged, and the caller must not save.
bool CApiMatchDetailWindow::ReadSettings(db::SqlValues& out, int& ownSettings) {
  const element root = this->root();
  std::optional<int> numbers[3];
  // This order differs from that of out. Typed values of 5, 80 and 2 here end up as out[7], out[2]
  // and out[5].
  const char* const fields[3] = {"[field=SaveStock]", "[field=SynPercent]", "[field=MinSynStock]"};
  for (int i = 0; i < 3; ++i) {
    numbers[i] = ParseTypedInt(GetElemText(root, fields[i], L""));
    if (!numbers[i]) {
      DetailTell(hwnd(), L"输入有误,请重新输入");
      if (const element e = FindElem(root, fields[i])) e.set_focus();
      return false;
    }
  }
  ownSettings = CheckedRadioValue(root, L"bUseCustomerRule");
  // bAutoSyn, SynModeID, SynPercent, bSynEmpty, bAutoListing, MinSynStock, bUseCustomerRule, SaveStock.
  out = {Ticked(root, "[field=bAutoSyn]"),     CheckedRadioValue(root, L"SynModeID"), *numbers[1],
         Ticked(root, "[field=bSynEmpty]"),    Ticked(root, "[field=bAutoListing]"),  *numbers[2],
         ownSettings,                          *numbers[0]};
  return true;
}

void CApiMatchDetailWindow::OnSave() {
  db::SqlValues settings;
  int own = 0;
  if (!ReadSettings(settings, own)) return;
  const element root = this->root();
  std::string sql;
  db::SqlValues values;
  if (Single()) {
    const int goodsId = FieldInt(root, "[field='GoodsID']");
    const int specId = FieldInt(root, "[field='SpecID']");
    // The page shows the pack flag as 是; any other text is saved as 0.
    const int fit = GetElemText(root, "[field='bFit']", L"") == L"是" ? 1 : 0;
    const int bind = ForcedBindFlag(GetElemText(root, "[field='PlatBarcode']", L""),
                                    GetElemText(root, "[field='SpecBarcode']", L""));
    sql = ResolveSql(kUpdateKey);
    // The order must follow the placeholders of the stored statement. settings[6] is left out
    // because it repeats own, which is already passed as the fifth value.
    values = {goodsId,
              specId,
              fit,
              CheckedWarehouses(),
              own,
              FieldInt(root, "[field=SynRuleID]"),
              qv::WideToUtf8(GetElemText(root, "[field='SynRuleName']", L"")),
              settings[0],
              settings[1],
              settings[2],
              settings[3],
              settings[4],
              settings[5],
              bind,
              settings[7],
              ids_[0]};
  } else {
    // Reached when the window was opened without ids: BatchUpdateSql would end in an empty IN
    // list, which is not valid SQL.
    if (ids_.empty()) {
      DetailTell(hwnd(), L"保存失败");
      return;
    }
    sql = BatchUpdateSql(own == 1, ids_);
    // Must use the same test as the BatchUpdateSql call above: the extra value and its
    // placeholder, both in first place, come and go together.
    if (own == 1) values.push_back(CheckedWarehouses());
    values.insert(values.end(), settings.begin(), settings.end());
  }
  long long changed = 0, present = 0;
  const db::GuardedResult r = db::GuardedChange("platform goods match", [&] {
    soci::session& s = *CreateDbConnection();
    changed = ExecuteCountingRows(s, sql, values);
    // The server counts only rows whose values changed: a save of the same values
    // still succeeds when the matches are there.
    if (changed == 0)
      ForEachRow(
          "SELECT COUNT(*) FROM g_api_specmatch WHERE RecID IN (" + ApiUtils::JoinIdList(ids_) + ")", s,
          [&](const soci::row& c) {
            present = db::CellInt(c, 0);
            return false;
          });
  });
  switch (r.outcome) {
    case db::GuardedOutcome::kDone: break;
    case db::GuardedOutcome::kFailed: DetailTell(hwnd(), L"保存失败"); return;
    // The change may have reached the server, so the user is told to check the list instead of
    // being told that it failed.
    case db::GuardedOutcome::kUnknown:
    case db::GuardedOutcome::kUnknownDown: DetailTell(hwnd(), L"操作结果未知，请关闭后在列表中核对"); return;
  }
  // Fails only when no row changed and none of the ids exists any more. In a batch, one remaining
  // match is enough for success.
  if (changed == 0 && present == 0) {
    DetailTell(hwnd(), L"保存失败");
    return;
  }
  DetailTell(hwnd(), L"修改成功");
  // The opener gets 1 only here, after a confirmed save.
  CloseWithResult(this, 1);
}

void CApiMatchDetailWindow::OnCancel() { CloseWithResult(this, 2); }

bool CApiMatchDetailWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CApiMatchDetailWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_spec", BUTTON_CLICK, &W::OnSelectSpec),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_fit", BUTTON_CLICK, &W::OnSelectFit),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "input[name='bUseCustomerRule']", BUTTON_STATE_CHANGED, &W::OnRuleChoiceChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  // The window's own entries are tried first; the base class sees the event only when the map
  // returns false.
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

QV_REGISTER_WINDOW(CApiMatchDetailWindow);
