/*
 * Fills a form for one stock sync rule and writes it as an insert or an update. recId_ decides
 * which: it stays 0 for a new rule, and OnCreate sets it from the parameter for an existing one.
 * The order in OnCreate matters: options and boxes are built first, LoadRule then selects and
 * ticks them, and SaveOrigValues records the result, against which DescribeChanges compares at
 * save time. OnSave collects the form, checks it, and writes the rule together with its log line.
 * The close result tells the opening window whether to reload its list.
 */
#include "stock/stocksyn_special_setting/stocksyn_special_setting_window.h"

#include <soci/soci.h>

#include <exception>
#include <vector>

#include "app/base/validation.h"
#include "app/common/change_outcome.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/api_utils/stock_sync.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/system_log.h"
#include "stock/common/document_saves.h"

using htmlayout::dom::element;

namespace {

// The state bit that IsTicked tests and LoadRule sets or clears on check boxes and radio buttons.
constexpr unsigned kRuleTicked = 0x40;
const wchar_t kRuleLogModule[] = L"库存同步策略";
// The elements whose values are remembered and compared, in document order.
const wchar_t kValueElements[] = L"body input, body select";

// Converts UTF-8 to wide text and changes nothing else in it.
std::wstring Esc(const std::string& s) { return qv::Utf8ToWide(s); }

bool IsTicked(const element& e) { return e.get_state(kRuleTicked); }

// An element's value as the change description shows it.
std::wstring ShownValue(const element& e) {
  // A select is described by the text of its chosen option, not by its value, so the log shows a
  // class name and not its id. With nothing chosen the text is empty.
  if (e.tag() == L"select") {
    const element chosen = e.find_first(L"option:checked");
    return chosen ? chosen.text() : std::wstring();
  }
  // An input without a type attribute is treated as a text field.
  const std::wstring type = e.get_attribute(L"type", L"text");
  if (type == L"checkbox") return IsTicked(e) ? L"是" : L"否";
  if (type == L"radio") return IsTicked(e) ? L"选中" : L"未选中";
  // The element's own text comes first; its value is asked for only when that text is empty.
  return e.text().empty() ? ElementValueText(e, L"") : e.text();
}

// Builds one label with a check box and a caption per row, from the id in column 0 and the name in
// column 1. The attributes are what the other methods work by: field and value let LoadRule and
// TickedList find the box, and ct names it in the change description.
void AddBoxes(const element& box, const char* sql, const wchar_t* field) {
  ForEachServerRow(sql, [&](const soci::row& r) {
    const std::wstring id = Esc(db::CellText(r, 0)), name = Esc(db::CellText(r, 1));
    element label = element::create(*box.document(), L"label");
    box.append(label);
    element input = element::create(*box.document(), L"input");
    input.set_attribute(L"type", L"checkbox");
    input.set_attribute(L"field", field);
    input.set_attribute(L"value", id.c_str());
    // Without ct, DescribeChanges would pass over the box, and ticking it alone would not count as
    // a change.
    input.set_attribute(L"ct", name.c_str());
    label.append(input);
    label.append(element::create(*box.document(), L"span", name));
    return true;
  });
}

// The values of the ticked boxes of that field as a comma list.
std::string TickedList(const element& root, const wchar_t* field) {
  // Ids come in document order, so boxes 3 and 5 give "3,5" in the order they stand on the page.
  // With nothing ticked the list is empty, which OnSave tests for.
  std::vector<int> ids;
  root.select(std::wstring(L"[field=") + field + L"]:checked", [&](const element& e) {
    for (int id : ApiUtils::ParseIdList(e.get_attribute(L"value", L""))) ids.push_back(id);
    // For select, false means go on to the next match, the opposite of the row callbacks, where
    // true goes on.
    return false;
  });
  return ApiUtils::JoinIdList(ids);
}

// Reads one whole number through the list parser. Anything that does not give exactly one id
// becomes 0: an empty field, or "3,5", which gives two.
int RuleInt(const std::wstring& text) {
  const std::vector<int> v = ApiUtils::ParseIdList(Trim(text));
  return v.size() == 1 ? v[0] : 0;
}

}  // namespace

const WindowClassRegistration& CStockSynSpecialSettingWindow::Registration() {
  static const WindowClassRegistration r{"StockSynSpecialSettingWindow", "CStockSynSpecialSettingWindow",
                                         L"Stock/api_setting/stocksyn_special_setting.html", L"库存同步自定义设置", 800, 690,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

void CStockSynSpecialSettingWindow::OnCreate(void* param) {
  try {
    // Fills the class and brand lists with the same loop. This has to happen before LoadRule,
    // which can only select an option that exists.
    for (auto [sel, key] : {std::pair{"#sel_classlist", "common__get_classlist"}, {"#sel_brandlist", "common__get_brandlist"}}) {
      const element list = FindCtrl(this, sel);
      // A page without this list is accepted; the other list is still filled.
      if (!list) continue;
      ForEachServerRow(key, [&](const soci::row& r) {
        element option = element::create(*list.document(), L"option", Esc(db::CellText(r, 1)));
        list.append(option);
        option.set_attribute(L"value", Esc(db::CellText(r, 0)).c_str());
        return true;
      });
    }
    // Only unblocked, authorised shops get a box, and OnSave builds its shop list from the boxes
    // alone.
    AddBoxes(FindCtrl(this, "#div_shoplist"),
             "select ShopID, ShopName from g_cfg_shoplist where bBlockUp=0 and bAuthorize>0 ", L"ShopID");
    // Warehouses are narrowed in the same way, to unblocked ones with a type of 0 or more.
    AddBoxes(FindCtrl(this, "#div_warehouselist"),
             "select WarehouseID, WarehouseName from g_cfg_warehouselist where bBlockUp=0 and WarehouseType>=0 ",
             L"WarehouseID");
    // For a new rule recId_ keeps its 0 and no original values are recorded, since OnSave compares
    // only when changing an existing rule.
    if (!param) {
      SetTitle(L"新建同步规则");
      return;
    }
    // The id is copied, so the caller's variable is not needed after this call.
    recId_ = *static_cast<const int*>(param);
    SetTitle(L"修改同步规则");
    LoadRule();
    // Must follow LoadRule; recorded earlier, every loaded value would look like a change made by
    // the user.
    SaveOrigValues();
  } catch (const std::exception& e) {
    ShowMessage(false, Esc(db::ErrorMessage(e)), hwnd());
  }
}

// Puts the stored rule into the form. When no row has this id the callback does not run and the
// form keeps the page's defaults.
void CStockSynSpecialSettingWindow::LoadRule() {
  const element page = root();
  ForEachServerRow(
      "select SynRuleName, ShopID, ClassID, BrandID, bAutoSyn, WarehouseIDList, SynModeID, SynPercent, MinSynStock, "
      "bSynEmpty, bAutoListing, Priority, SaveStock  from g_stock_synrule where RecID=:RecID ",
      [&](const soci::row& r) {
        // Indexes follow the select above, where 1 is the shop list, 5 the warehouse list and 6
        // the mode.
        auto num = [&](std::size_t i) { return static_cast<int>(db::CellInt(r, i)); };
        SetCtrlText(this, "[field=SynRuleName]", Esc(db::CellText(r, 0)));
        SetCtrlInt(this, "#sel_classlist", num(2));
        SetCtrlInt(this, "#sel_brandlist", num(3));
        // The first argument of set_state sets bits and the second clears them, so each box is
        // forced one way or the other whatever the page's default: a stored 0 clears the bit, any
        // other value sets it.
        for (auto [field, i] : {std::pair{"[field=bAutoSyn]", 4}, {"[field=bSynEmpty]", 9}, {"[field=bAutoListing]", 10}})
          if (const element e = FindCtrl(this, field)) e.set_state(num(i) ? kRuleTicked : 0, num(i) ? 0 : kRuleTicked);
        SetCtrlText(this, "[field=SynPercent]", std::to_wstring(num(7)));
        SetCtrlText(this, "[field=MinSynStock]", std::to_wstring(num(8)));
        SetCtrlText(this, "[field=Priority]", std::to_wstring(num(11)));
        SetCtrlText(this, "[field=SaveStock]", std::to_wstring(num(12)));
        // All mode buttons are cleared first, so the page's default does not stay ticked beside
        // the stored mode.
        page.select(L"[name=SynModeID]", [&](const element& e) {
          e.set_state(0, kRuleTicked);
          return false;
        });
        // A stored mode without a button leaves none ticked, and OnSave then falls back to mode 1.
        if (const element mode = page.find_first(L"[name=SynModeID][value=\"" + std::to_wstring(num(6)) + L"\"]"))
          mode.set_state(kRuleTicked, 0);
        const std::string shops = db::CellText(r, 1);
        // Compares the whole value attribute, so id 5 ticks the box with value 5 and not the one
        // with 15. An id without a box is passed over.
        auto tick = [&](const wchar_t* field, const std::string& list) {
          for (int id : ApiUtils::ParseIdList(list))
            if (const element e = page.find_first(std::wstring(L"[field=") + field + L"][value=\"" +
                                                  std::to_wstring(id) + L"\"]"))
              e.set_state(kRuleTicked, 0);
        };
        // "0" stands for all shops and is not the id of one, so every shop box on the page is
        // ticked instead.
        if (shops == "0") {
          page.select(L"[field=ShopID]", [&](const element& e) {
            e.set_state(kRuleTicked, 0);
            return false;
          });
        } else {
          tick(L"ShopID", shops);
        }
        tick(L"WarehouseID", db::CellText(r, 5));
        // The id picks a single rule, so reading stops here.
        return false;
      },
      {recId_});
}

// Keeps each element's shown value on the element itself, in orig_value. The same ShownValue is
// used for the later comparison, so unchanged fields compare equal.
void CStockSynSpecialSettingWindow::SaveOrigValues() {
  root().select(kValueElements, [&](const element& e) {
    e.set_attribute(L"orig_value", ShownValue(e).c_str());
    return false;
  });
}

// Ticking the box of a shop named A adds: A从"否"修改为"是";  and so on for each changed field, in
// document order.
bool CStockSynSpecialSettingWindow::DescribeChanges(std::wstring& text) {
  bool changed = false;
  root().select(kValueElements, [&](const element& e) {
    // An element without ct is ignored entirely. A new form field needs that attribute: otherwise
    // editing it alone counts as no change, and OnSave closes without writing.
    const wchar_t* ct = e.get_attribute(L"ct");
    if (!ct) return false;
    const std::wstring now = ShownValue(e), before = e.get_attribute(L"orig_value", L"");
    if (now == before) return false;
    changed = true;
    // A password's values never reach the text.
    if (e.get_attribute(L"type", L"") == std::wstring(L"password"))
      text += std::wstring(ct) + L";  ";
    else
      text += std::wstring(ct) + L"从\"" + before + L"\"修改为\"" + now + L"\";  ";
    return false;
  });
  return changed;
}

// Reads the form, asks or refuses where a list is empty, then writes. Until the write has been
// told as stored or unknown, each early return but the unchanged case leaves the dialog open with
// the user's input.
void CStockSynSpecialSettingWindow::OnSave() {
  const element page = root();
  const std::wstring name = GetCtrlText(this, "[field=SynRuleName]", L"");
  const int classId = GetCtrlInt(this, "#sel_classlist", 0), brandId = GetCtrlInt(this, "#sel_brandlist", 0);
  auto ticked = [&](const char* sel) {
    const element e = FindCtrl(this, sel);
    // Gives the 1 or 0 the columns hold; a box missing from the page counts as 0.
    return e && IsTicked(e) ? 1 : 0;
  };
  const int autoSyn = ticked("[field=bAutoSyn]"), synEmpty = ticked("[field=bSynEmpty]"),
            autoListing = ticked("[field=bAutoListing]");
  // The number fields are not refused when empty or unreadable; RuleInt makes them 0.
  const int percent = RuleInt(GetCtrlText(this, "[field=SynPercent]", L""));
  const int minimum = RuleInt(GetCtrlText(this, "[field=MinSynStock]", L""));
  const int priority = RuleInt(GetCtrlText(this, "[field=Priority]", L""));
  const int save = RuleInt(GetCtrlText(this, "[field=SaveStock]", L""));
  const element radio = page.find_first(L"[name='SynModeID']:checked");
  // Mode 1 is the fallback when no button is ticked.
  const int mode = radio ? RuleInt(radio.get_attribute(L"value", L"")) : 1;
  const std::string shops = TickedList(page, L"ShopID"), houses = TickedList(page, L"WarehouseID");
  // An empty shop list needs the user's consent, while an empty warehouse list below is refused
  // outright.
  if (shops.empty() &&
      !AskYesNo(kProductCaption, hwnd(), L"未选择同步策略指定店铺，系统默认为全部选择！是否保存？"))
    return;
  if (houses.empty()) {
    ShowMessage(false, L"请选择需要同步的仓库", hwnd());
    return;
  }
  const std::string nameU8 = qv::WideToUtf8(name);
  // Values are matched to placeholders by position, so this order must stay the same as in kSet. A
  // new column has to be added at the same place in both.
  const db::SqlValues values{nameU8, shops, classId, brandId, autoSyn, houses, mode,
                             percent, minimum, synEmpty, autoListing, priority, save};
  // One assignment list serves both statements: "update" or "insert into" goes in front, which is
  // why it starts with a space. The insert relies on MySQL's "insert into ... set" form.
  const char kSet[] =
      " g_stock_synrule set SynRuleName=:SynRuleName, ShopID=:ShopIDList, ClassID=:ClassID, BrandID=:BrandID, "
      "bAutoSyn=:bAutoSyn, WarehouseIDList=:WarehouseIDList,  SynModeID=:SynModeID, SynPercent=:SynPercent, "
      "MinSynStock=:MinSynStock, bSynEmpty=:bSynEmpty, bAutoListing=:bAutoListing, Priority=:Priority,"
      "SaveStock=:SaveStock";
  std::wstring changes;
  // DescribeChanges runs only for an existing rule and also fills the text for the log line. When
  // nothing changed, the dialog closes with 2, without touching the database.
  if (recId_ > 0 && !DescribeChanges(changes)) {
    CloseWithResult(this, 2);
    return;
  }
  // The rule and its log line go in one transaction, read back by that line.
  const wchar_t kDuplicate[] = L"已存在相同的规则";
  std::wstring refused;
  const db::GuardedResult r = change_outcome::RunLogged(
      "stock sync rule", "g_sys_systemlog",
      [&]() -> std::wstring {
        soci::session& s = *CreateDbConnection();
        if (recId_ > 0) {
          // The id goes last because its placeholder stands in the where clause, after all those
          // of kSet.
          db::SqlValues withId = values;
          withId.push_back(recId_);
          ExecuteWithValues(s, std::string("update") + kSet + " where RecID=:RecID", withId);
          BasicTools::WriteSystemLog(kRuleLogModule, L"修改策略" + name + L": " + changes);
        } else {
          // A new rule is refused when another has the same shop list text, class and brand; name,
          // warehouses, mode and priority play no part. An existing rule is not checked when
          // changed.
          bool duplicate = false;
          ForEachRow(
              "select RecID from g_stock_synrule where ShopID=:ShopIDList and ClassID=:ClassID and "
              "BrandID=:BrandID",
              s, [&](const soci::row&) { return duplicate = true, false; }, {shops, classId, brandId});
          // The returned text is the refusal shown below; neither the rule nor a log line is
          // written.
          if (duplicate) return kDuplicate;
          ExecuteWithValues(s, std::string("insert into") + kSet, values);
          BasicTools::WriteSystemLog(kRuleLogModule, L"新建库存同步策略:" + name);
        }
        // No line is written without a user; the session's last insert would be another row.
        if (BasicTools::GetCurrentUserId() != -1) change_outcome::NoteLogRow();
        return std::wstring();
      },
      refused);
  // Checked before the outcome is told, so a refusal shows its own reason and leaves the dialog
  // open.
  if (!refused.empty()) return ShowMessage(false, refused, hwnd());
  // A failure leaves nothing the caller must reload: the dialog stays open for another try.
  const SaveTold told = stock_saves::TellSaveOutcome(
      hwnd(), r, L"", L"网络中断，规则未保存，已重新连接，请重新保存", L"保存失败");
  // Stored or maybe stored: the rule list reads what the server holds.
  if (told == SaveTold::kSaved || told == SaveTold::kUnknown) CloseWithResult(this, 1);
}

// The rule list reloads only on 1, so 2 leaves it as it is.
void CStockSynSpecialSettingWindow::OnCancel() { CloseWithResult(this, 2); }

bool CStockSynSpecialSettingWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CStockSynSpecialSettingWindow;
  // The buttons are matched by class and not by id, so any element of that class in the page
  // triggers the handler.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

QV_REGISTER_WINDOW(CStockSynSpecialSettingWindow);
