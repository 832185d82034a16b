#include "crm/common/customer_form.h"

#include <soci/soci.h>

#include <exception>
#include <string>

#include "app/common/dialogs.h"
#include "app/common/prompt.h"
#include "app/elements/element_helpers.h"
#include "db/decimal.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/text_tools.h"
#include "services/crm_utils/crm_openers.h"

using htmlayout::dom::element;

namespace customer_form {
namespace {

constexpr wchar_t kNetworkError[] = L"网络错误，请重试";
constexpr wchar_t kNoCustomer[] = L"客户不存在!";
constexpr wchar_t kEmptyNote[] = L"备注内容为空，请重新输入!";
constexpr wchar_t kPickNote[] = L"请选择一条备注信息!";

const FieldCheck kChecks[] = {
    {"edit[field='CustomerName'], input[field='CustomerName']", L"请输入客户姓名!", false},
    {"edit[field='NickName'], input[field='NickName']", L"请输入客户网名!", false},
    {"#edit_age", L"年龄输入不正确!", true},
    {"#edit_score", L"积分输入不正确!", true},
    {"#edit_rebate_coefficient", L"返利系数输入不正确!", true},
    {"#edit_balance", L"预存余额输入不正确!", true},
    // the page lets in only digits and a point, which no edit enforces while typing
    {"#edit_creditamount", L"信用额度输入不正确!", true},
};

int CurrentVal(CBaseWindow* w, const char* dropdown, bool& found) {
  const element list = FindCtrl(w, dropdown);
  const element option = list ? list.find_first(L":root > popup > option:current") : element();
  found = static_cast<bool>(option);
  return option ? static_cast<int>(std::wcstol(option.get_attribute(L"val", L"0").c_str(), nullptr, 10)) : 0;
}

void BindRegions(CBaseWindow* w, const char* dropdown, const char* key, int parentId) {
  if (const element list = FindCtrl(w, dropdown))
    list.xcall("bind_select", {json::value(key), json::value(parentId)});
}

element CheckedNote(const element& notes) {
  return notes ? notes.find_first(L"tr:checked") : element();
}

void RefreshNotes(const element& notes) {
  if (notes) notes.xcall("refresh", {});
}

}  // namespace

namespace {

bool Fails(CBaseWindow* w, const FieldCheck& c) {
  const std::wstring text = GetCtrlText(w, c.selector, L"");
  return c.number ? !BasicTools::IsDecimalText(text) : Trim(text).empty();
}

}  // namespace

const FieldCheck* FirstFailedCheck(CBaseWindow* w) {
  for (const FieldCheck& c : kChecks)
    if (Fails(w, c)) return &c;
  return nullptr;
}

const FieldCheck* FirstFailedCheck(CBaseWindow* w, bool numbers) {
  for (const FieldCheck& c : kChecks)
    if (c.number == numbers && Fails(w, c)) return &c;
  return nullptr;
}

bool LoadPanel(CBaseWindow* w, const std::wstring& panel, int customerId, const element& notes) {
  if (panel == L"p_cusinfo") {
    bool found = false;
    ForEachServerRow(
        "SELECT TradeTotal, TradeCount, CONCAT(LastTradeDate, '')AS LastTradeDate FROM g_customer_customerlist "
        "WHERE CustomerID=:CustomerID ",
        [&](const soci::row& r) {
          found = true;
          SetCtrlText(w, "[field='TradeCount']", std::to_wstring(db::CellInt(r, 1)));
          SetCtrlText(w, "[field='TradeTotal']", decimal(qv::Utf8ToWide(db::CellText(r, 0))).ToWString(4));
          SetCtrlText(w, "[field='LastTradeDate']", qv::Utf8ToWide(db::CellText(r, 2)));
          return false;
        },
        {customerId});
    if (found)
      if (const element list = FindCtrl(w, "#tb_goodslist"))
        list.xcall("bind", {json::value("customer_archives__get_goods_customerid"), json::value(customerId)});
    return true;
  }
  if (panel == L"p_commentinfo") {
    const std::wstring nick = GetCtrlText(w, "[field='NickName']", L"");
    bool found = false;
    ForEachServerRow(
        "SELECT COUNT(1) FROM g_sta_comment WHERE CustomerName = :CustomerName ",
        [&](const soci::row& r) {
          found = true;
          SetCtrlText(w, "[field='RateCount']", std::to_wstring(db::CellInt(r, 0)));
          return false;
        },
        {db::SqlValue(nick)});
    if (found)
      if (const element list = FindCtrl(w, "#tb_commentslist"))
        list.xcall("bind", {json::value("customer_archives__get_comment"), json::value(nick)});
    return true;
  }
  if (panel == L"p_noteinfo") {
    if (notes) notes.xcall("bind", {json::value("customer_detail__all_notes"), json::value(customerId)});
    return true;
  }
  return false;
}

void FocusField(CBaseWindow* w, const char* selector) {
  if (const element e = FindCtrl(w, selector)) e.set_state(htmlayout::STATE_FOCUS);
}

void RefuseCheck(CBaseWindow* w, const FieldCheck& check) {
  ShowMessage(true, check.message, w->hwnd());
  FocusField(w, check.selector);
}

void SetUpUserFields(CBaseWindow* w) {
  struct Field {
    int id;
    std::wstring name;
  };
  std::vector<Field> fields;
  ForEachServerRow(
      "setting_udf__get_allopen_byclass",
      [&](const soci::row& r) {
        fields.push_back({static_cast<int>(db::CellInt(r, 0)), qv::Utf8ToWide(db::CellText(r, 1))});
        return true;
      },
      {1, 1});
  for (const Field& f : fields) {
    const std::string id = std::to_string(f.id);
    const element slot = FindCtrl(w, "#div_udf_" + id);
    if (!slot) continue;  // a field without a slot on the page
    slot.set_style_attribute(L"display", L"inline");
    SetCtrlText(w, "#txt_udf_name_" + id, f.name);
    if (const element list = FindCtrl(w, "#sel_udf_" + id))
      list.xcall("bind_select", {json::value("setting_udf__get_optionvalue_byid"), json::value(f.id)});
  }
}

void OpenForm(CBaseWindow* w, element& form, element& notes, bool isNew) {
  notes = FindCtrl(w, "#all_customer_notes");
  if (const element province = FindCtrl(w, "#province_dropdown"))
    province.xcall("bind_select", {json::value("common__get_all_province")});
  form = FindCtrl(w, "#customer_base_info");
  try {
    SetUpUserFields(w);
  } catch (const std::exception&) {
    ShowMessage(true, kNetworkError, w->hwnd());
  }
  if (!isNew) return;
  for (const char* tab : {"#wp_cusinfo", "#wp_commentinfo", "#wp_noteinfo"})
    if (const element e = FindCtrl(w, tab)) e.set_attribute(L"style", L"display:none");
}

void FillCities(CBaseWindow* w, bool keepDistricts) {
  bool found = false;
  const int province = CurrentVal(w, "#province_dropdown", found);
  if (!found) return;
  BindRegions(w, "#city_dropdown", "common__get_city_by_provinceid", province);
  if (!keepDistricts) return BindRegions(w, "#district_dropdown", "common__get_district_by_cityid", 0);
  FillDistricts(w);
}

void FillDistricts(CBaseWindow* w) {
  bool found = false;
  const int city = CurrentVal(w, "#city_dropdown", found);
  if (found) return BindRegions(w, "#district_dropdown", "common__get_district_by_cityid", city);
  if (const element list = FindCtrl(w, "#district_dropdown")) list.xcall("clear_all", {});
}

std::wstring RegionText(CBaseWindow* w, const char* dropdown) {
  const std::wstring text = GetCtrlText(w, std::string(dropdown) + ">caption", L"");
  return text == L"无" ? std::wstring() : text;
}

void WriteAddress(CBaseWindow* w, int customerId) {
  ExecuteSql("customer_detail__update_adrinfo",
             {db::SqlValue(RegionText(w, "#province_dropdown")), db::SqlValue(RegionText(w, "#city_dropdown")),
              db::SqlValue(RegionText(w, "#district_dropdown")), db::SqlValue(customerId)});
}

change_outcome::LoadedRecord CustomerRecord(int customerId) {
  return change_outcome::LoadedRecord(
      "SELECT NickName, CustomerName, Tel, QQ, EMail, Remark, Adr, Zip, sex, BirthDay, age, PowerID, "
      "ScoreTotal, "
      "CreditAmount, RecommenderID, RebateCoefficient, bBlack, ClassID, UserDefineField1, UserDefineField2, "
      "UserDefineField3, UserDefineField4, UserDefineField5, UserDefineField6, Province, city, Town "
      "FROM g_customer_customerlist WHERE CustomerID=:CustomerID",
      {customerId});
}

bool NickNameTaken(const std::wstring& nickName, int customerId) {
  long long count = 0;
  const auto take = [&](const soci::row& r) { return count = db::CellInt(r, 0), false; };
  if (customerId < 1)
    ForEachServerRow("select count(*) from g_customer_customerlist where NickName=:p1", take,
                     {db::SqlValue(nickName)});
  else
    ForEachServerRow("select count(*) from g_customer_customerlist where NickName=:p1 AND CustomerID<>:CustomerID",
                     take, {db::SqlValue(nickName), db::SqlValue(customerId)});
  return count > 0;
}

namespace {

std::wstring CustomerName(int customerId) {
  std::wstring name;
  ForEachServerRow(
      "SELECT CustomerName FROM g_customer_customerlist WHERE CustomerID=:CustomerID",
      [&](const soci::row& r) { return name = qv::Utf8ToWide(db::CellText(r, 0)), false; }, {customerId});
  return name;
}

}  // namespace

void ShowRecommender(CBaseWindow* w) {
  const int id = GetCtrlInt(w, "#recommend_customerid_edit", 0);
  if (id == 0) return;
  SetCtrlText(w, "#recommend_customername_edit", CustomerName(id));
  SetCtrlCaption(w, "#btn_select_customer", L"清除推荐人");
}

void ToggleRecommender(CBaseWindow* w) {
  SetCtrlState(w, "#btn_select_customer", htmlayout::STATE_DISABLED, 0);
  if (GetCtrlInt(w, "#recommend_customerid_edit", 0) != 0) {
    SetCtrlText(w, "#recommend_customerid_edit", L"");
    SetCtrlText(w, "#recommend_customername_edit", L"");
    SetCtrlCaption(w, "#btn_select_customer", L"选择推荐人");
  } else {
    int chosen = 0;
    if (CrmUtils::PickCustomer(w->hwnd(), chosen, false)) {
      try {
        const std::wstring name = CustomerName(chosen);
        SetCtrlInt(w, "#recommend_customerid_edit", chosen);
        SetCtrlText(w, "#recommend_customername_edit", name);
        SetCtrlCaption(w, "#btn_select_customer", L"清除推荐人");
      } catch (const std::exception&) {
        ShowMessage(true, kNetworkError, w->hwnd());
      }
    }
  }
  SetCtrlState(w, "#btn_select_customer", 0, htmlayout::STATE_DISABLED);
}

void AddNote(CBaseWindow* w, const element& notes, int customerId) {
  if (customerId < 1) return ShowMessage(true, kNoCustomer, w->hwnd());
  const std::wstring now = GetNowText();
  const int uid = BasicTools::GetCurrentUserId();
  std::wstring text;
  for (;;) {
    text.clear();
    if (!PromptText(text, L"输入客户备注", w->hwnd(), L"添加备注", L"", kPromptLine, nullptr)) return;
    text = Trim(text);
    if (!text.empty()) break;
    ShowMessage(true, kEmptyNote, w->hwnd());
  }
  try {
    ExecuteSql(
        " insert into  g_note_list(NoteType,TargetID,CreateTime,RegOperator,NoteInfo) "
        "values(0,:TargetID,:wsOperatorTime,:OperatorID,:wsNote)",
        {db::SqlValue(customerId), db::SqlValue(now), db::SqlValue(uid), db::SqlValue(text)});
  } catch (const std::exception&) {
    ShowMessage(true, kNetworkError, w->hwnd());
  }
  RefreshNotes(notes);
}

void ModifyNote(CBaseWindow* w, const element& notes, int customerId) {
  const element row = CheckedNote(notes);
  if (!row) return ShowMessage(true, kPickNote, w->hwnd());
  if (customerId < 1) return ShowMessage(true, kNoCustomer, w->hwnd());
  const std::wstring now = GetNowText();
  const int uid = BasicTools::GetCurrentUserId();
  const std::wstring current = row.get_attribute(L"data-NoteInfo", L"");
  const int noteId = row.get_attribute_int(L"data-NoteID", 0);
  std::wstring text;
  if (!PromptText(text, L"输入客户备注", w->hwnd(), L"修改备注", current.c_str(), kPromptLine, nullptr)) return;
  text = Trim(text);
  if (text.empty()) return ShowMessage(true, kEmptyNote, w->hwnd());
  try {
    ExecuteSql(" UPDATE g_note_list SET CreateTime=:CreateTime,RegOperator=:RegOperator,NoteInfo=:NoteInfo "
               "WHERE NoteID=:NoteID ",
               {db::SqlValue(now), db::SqlValue(uid), db::SqlValue(text), db::SqlValue(noteId)});
  } catch (const std::exception&) {
    ShowMessage(true, kNetworkError, w->hwnd());
  }
  RefreshNotes(notes);
}

void DeleteNote(CBaseWindow* w, const element& notes, int customerId) {
  const element row = CheckedNote(notes);
  if (!row) return ShowMessage(true, kPickNote, w->hwnd());
  if (customerId < 1) return ShowMessage(true, kNoCustomer, w->hwnd());
  if (!AskYesNo(L"雀洛管理系统", w->hwnd(), L"你确定删除这条备注信息?")) return;
  try {
    ExecuteSql(" DELETE FROM g_note_list WHERE NoteID=:NoteID ",
               {db::SqlValue(row.get_attribute_int(L"data-NoteID", 0))});
  } catch (const std::exception& e) {
    ShowMessage(true, db::ErrorMessageW(e), w->hwnd());
  }
  RefreshNotes(notes);
}

}  // namespace customer_form
