/*
 * Edits one member together with the customer behind it, or takes in a new member, and closes with
 * result 1 after a save. Loading leaves two kinds of snapshot: memberRecord_ and customerRecord_
 * hold the database rows, loaded_ holds the texts of the form fields. Save checks the rows to
 * notice another writer and the texts to notice the user's own edits, then writes customer,
 * address, member and log row in that order. An id below 1 in memberId_ or customerId_ means that
 * side is not stored yet, and the handlers branch on it. Linking a customer exchanges customerId_
 * and its snapshot while the member's own fields stay.
 */
#include "crm/customer_member_detail/customer_member_detail_window.h"

#include <soci/soci.h>

#include <exception>
#include <string>

#include "app/common/change_outcome.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "crm/common/customer_form.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/stored_check.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/lookups.h"
#include "services/crm_utils/crm_openers.h"

using htmlayout::dom::element;

namespace {

constexpr wchar_t kMdNetworkError[] = L"网络错误，请重试";
constexpr char kMdNickField[] = "[field='NickName']";
constexpr char kMdTotalField[] = "#edit_score";  // the first of the page's three
constexpr char kMdUsableField[] = "[field='PointsCanUsed']";

// Gives the first column of the first row as a number; the callback returns false to stop after
// that row. No row leaves 0, which callers read as "none" for ids as well as for counts.
long long MdCountOf(const char* sql, const std::vector<db::SqlValue>& values) {
  long long count = 0;
  ForEachServerRow(sql, [&](const soci::row& r) { return count = db::CellInt(r, 0), false; }, values);
  return count;
}

// A refusal inside the save's transaction: shown, and the transaction rolled back.
struct MdRefused {
  const wchar_t* message;
  const char* focus;
};

}  // namespace

namespace customer_member_detail {

// Words the log entry for a save; a null `before` stands for a new member. Both point pairs are
// written as soon as one differs: from 100/50 to 120/50 the text names 100 to 120 and also 50 to
// 50.
std::wstring LogText(const Points* before, const Points& after) {
  if (!before) {
    std::wstring text = L"手工新建会员";
    // A new member with 0 total and 0 usable points gets the plain sentence without figures.
    if (after.total >= 1 || after.usable >= 1)
      text += L"，总积分 " + std::to_wstring(after.total) + L" 可用积分 " + std::to_wstring(after.usable);
    return text;
  }
  std::wstring text = L"修改会员信息";
  if (before->total != after.total || before->usable != after.usable)
    text += L"，修改总积分 " + std::to_wstring(before->total) + L" 为 " + std::to_wstring(after.total) +
            L" 修改可用积分 " + std::to_wstring(before->usable) + L" 为 " + std::to_wstring(after.usable);
  return text;
}

}  // namespace customer_member_detail

const WindowClassRegistration& CCrmCustomerMemberDetailWindow::Registration() {
  static const WindowClassRegistration r{"CrmCustomerMemberDetailWindow",
                                         "CCrmCustomerMemberDetailWindow",
                                         L"crm/customer_archives/customer_member_detail.html",
                                         L"会员详细信息",
                                         800,
                                         600,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

// The element references are let go here, before the base class destructor runs.
CCrmCustomerMemberDetailWindow::~CCrmCustomerMemberDetailWindow() { form_ = notes_ = element(); }

void CCrmCustomerMemberDetailWindow::OnCreate(void* param) {
  customer_form::OpenForm(this, form_, notes_, !param);
  // The parameter points to the member id, and null opens a blank form. An id below 1 is kept but
  // loads nothing, so Save later takes the insert path.
  if (param && (memberId_ = *static_cast<const int*>(param)) >= 1) {
    try {
      // This must come first: LoadRecords builds the customer snapshot from customerId_. A member
      // row that is not found leaves it 0.
      customerId_ = static_cast<int>(MdCountOf("SELECT CustomerID FROM g_customer_memberlist WHERE MemberID=:MemberID",
                                             {db::SqlValue(memberId_)}));
      BindForm();
      LoadRecords();
      customer_form::FillCities(this, true);
      customer_form::ShowRecommender(this);
    } catch (const std::exception&) {
      ShowMessage(true, kMdNetworkError, hwnd());
    }
  }
  // Runs for new members too, and after a failed load. It has to follow BindForm, because the
  // member's own level is read from the form.
  try {
    HideBlockedLevels();
  } catch (const std::exception&) {
    ShowMessage(true, kMdNetworkError, hwnd());
  }
  // Taken last, so that values set by binding and filling the lists do not count as edits by the
  // user.
  loaded_ = FieldValues();
}

// The level list names blocked levels too (stored members still show theirs); a
// blocked level is no choice, unless it is the member's own.
void CCrmCustomerMemberDetailWindow::HideBlockedLevels() {
  const element levels = FindCtrl(this, "#sel_member_level");
  if (!levels) return;
  const int own = GetCtrlInt(this, "[field='LevelID']", 0);
  // The ids are gathered first and the options removed afterwards. With levels 2 and 5 blocked and
  // 5 the member's own, only option 2 is removed.
  std::vector<int> blocked;
  ForEachServerRow("SELECT LevelID FROM g_customer_memberlevel WHERE bBlockUp=1", [&](const soci::row& r) {
    blocked.push_back(static_cast<int>(db::CellInt(r, 0)));
    return true;
  });
  for (const int id : blocked)
    if (id != own)
      for (const element& option : levels.select_all((L"option[value='" + std::to_wstring(id) + L"']").c_str()))
        option.destroy();
}

// Every form field's value in page order: what the user has changed since loading.
std::wstring CCrmCustomerMemberDetailWindow::FieldValues() const {
  // The \x1f after each value keeps neighbours apart: "ab","c" and "a","bc" would otherwise join
  // to the same text and hide an edit.
  std::wstring out;
  if (form_)
    for (const element& e : form_.select_all(L"[field]")) out += ValueToText(e.get_value(), L"", false) + L'\x1f';
  return out;
}

// What the form shows of the stored member and customer, for the save to compare.
void CCrmCustomerMemberDetailWindow::LoadRecords() {
  // The columns listed here are the ones whose change by someone else stops the save. The rows are
  // read by the Load calls below, once both records are set up.
  memberRecord_ = change_outcome::LoadedRecord(
      "SELECT CustomerID, MemberClassID, Poits, PointsCanUsed, LevelID FROM g_customer_memberlist "
      "WHERE MemberID=:MemberID",
      {memberId_});
  customerRecord_ = customer_form::CustomerRecord(customerId_);
  memberRecord_.Load();
  customerRecord_.Load();
}

void CCrmCustomerMemberDetailWindow::BindForm() {
  if (!form_) return;
  json::value answer;
  form_.xcall("bind", {json::value("customer_member_detail__all_info"), json::value(memberId_)}, &answer);
  // An answer without a code counts as success. A non-zero code is shown and not thrown, so the
  // caller carries on with its next step.
  if (answer.is_map() && answer.get_item("code").get(0) != 0) ShowMessage(true, kMdNetworkError, hwnd());
}

// Sets the mark that Save tests. Changes such as a newly linked customer need it, since they may
// leave every field text as it was.
void CCrmCustomerMemberDetailWindow::MarkChanged() {
  if (form_) form_.set_attribute(L"changed", L"true");
}

bool CCrmCustomerMemberDetailWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  using W = CCrmCustomerMemberDetailWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_customer", BUTTON_CLICK, &W::OnRecommender),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_me_customer", BUTTON_CLICK, &W::OnLinkCustomer),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#province_dropdown", SELECT_SELECTION_CHANGED, &W::OnProvince),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#city_dropdown", SELECT_SELECTION_CHANGED, &W::OnCity),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_note", BUTTON_CLICK, &W::OnAddNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_modify_note", BUTTON_CLICK, &W::OnModifyNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del_note", BUTTON_CLICK, &W::OnDeleteNote),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#customer_panel", ACTIVATE_CHILD, &W::OnTab),
      {},
  };
  // The base class sees the event only when no entry of the map has handled it.
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

void CCrmCustomerMemberDetailWindow::OnSave() {
  // The button stays disabled while Save runs and shows its messages, so a second press cannot
  // start another save. It is enabled again whatever the result.
  SetCtrlState(this, "#btn_save", htmlayout::STATE_DISABLED, 0);
  const bool saved = Save();
  SetCtrlState(this, "#btn_save", 0, htmlayout::STATE_DISABLED);
  if (saved) CloseWithResult(this, 1);
}

// Returns true when the window may close: after a successful write, when nothing was changed, and
// when the outcome is unknown. On false the window stays open with the user's input.
bool CCrmCustomerMemberDetailWindow::Save() {
  if (!form_) return false;
  const auto refuse = [this](const wchar_t* message, const char* focus) {
    ShowMessage(true, message, hwnd());
    customer_form::FocusField(this, focus);
    return false;
  };
  // The field checks run in two groups, with the net name query between them; this order decides
  // which message the user sees first.
  if (const customer_form::FieldCheck* failed = customer_form::FirstFailedCheck(this, false))
    return customer_form::RefuseCheck(this, *failed), false;
  const std::wstring nick = Trim(GetCtrlText(this, kMdNickField, L""));
  try {
    // Asked only for a new member. A stored one would find its own net name here; its clash with
    // other customers is tested inside the run below.
    if (memberId_ < 1 &&
        MdCountOf("SELECT COUNT(1) FROM g_customer_memberlist cm LEFT JOIN g_customer_customerlist cc ON "
                "cm.CustomerID=cc.CustomerID WHERE NickName=:NickName",
                {db::SqlValue(nick)}) > 0)
      return refuse(L"已经有会员在使用这个网名!", kMdNickField);
  } catch (const std::exception&) {
    ShowMessage(true, kMdNetworkError, hwnd());
    return false;
  }
  if (const customer_form::FieldCheck* failed = customer_form::FirstFailedCheck(this, true)) {
    // The member's total points stand first under the shared id.
    if (std::string(failed->selector) == kMdTotalField) return refuse(L"客户积分输入不正确!", kMdTotalField);
    return customer_form::RefuseCheck(this, *failed), false;
  }
  const customer_member_detail::Points after{GetCtrlInt(this, kMdTotalField, 0), GetCtrlInt(this, kMdUsableField, 0)};
  // Equal values pass: 100 total with 100 usable is accepted, 100 total with 150 usable is
  // refused.
  if (after.total < after.usable) return refuse(L"会员总积分不得低于可用积分!", kMdTotalField);
  if (FieldValues() != loaded_) MarkChanged();
  // Nothing changed counts as saved: the window closes with result 1, and neither a row nor a log
  // entry is written.
  if (!form_.has_attribute(L"changed")) return true;

  // A refusal already told (the number generator's).
  static const std::wstring kTold = L"\x01";
  // The run works on copies. The window's own ids change only after a confirmed success, so a
  // failed insert leaves no id of a row that was not kept.
  int customerId = customerId_, memberId = memberId_;
  const char* focus = nullptr;
  std::wstring refused;
  const db::GuardedResult r = change_outcome::RunLogged(
      "member save", "g_customer_memberlog",
      [&]() -> std::wstring {
        // Set afresh at the start of the body, so that a repeated run would not go on with ids or
        // a focus from an earlier attempt.
        customerId = customerId_;
        memberId = memberId_;
        focus = nullptr;
        // Compared inside the run, just before the writes. A side without a stored id has nothing
        // to compare and is skipped.
        if ((memberId >= 1 && !memberRecord_.StillAsLoaded()) ||
            (customerId >= 1 && !customerRecord_.StillAsLoaded()))
          return L"会员资料已经被系统或者其它人员修改，请重新打开后再修改！";
        json::value answer;
        if (customerId >= 1) {
          // The customer's own id is passed so that its present net name does not count as taken;
          // the insert branch passes 0.
          if (customer_form::NickNameTaken(nick, customerId)) {
            focus = kMdNickField;
            return memberId < 1 ? L"该网名已存在!如需使用此网名请直接关联对应客户信息" : L"该网名已存在!";
          }
          form_.xcall("update", {json::value("customer_detail__update_customer"), json::value(customerId)},
                      &answer);
          // Turns a failed answer of the form call into an exception, so that no address or member
          // row is written after it.
          change_outcome::RaiseOnFormFailure(answer);
        } else {
          if (customer_form::NickNameTaken(nick, 0)) {
            focus = kMdNickField;
            return L"该网名已存在!";
          }
          form_.xcall("insert", {json::value("customer_detail__insert_customer")}, &answer);
          change_outcome::RaiseOnFormFailure(answer);
          // The new customer's id goes on into the address and the member row below.
          customerId = static_cast<int>(answer.get_item("insert_id").get(0));
        }
        try {
          customer_form::WriteAddress(this, customerId);
        } catch (const std::exception& e) {
          // After a lost reply it is not known whether the statement took effect, so it goes up to
          // the guarded run instead of being reported as a plain refusal. Other errors become the
          // refusal text.
          if (db::IsLostReply(e)) throw;
          return L"保存客户地址信息失败,操作失败!";
        }
        const int classId = GetCtrlInt(this, "[field='MemberClassID']", 0);
        const int levelId = GetCtrlInt(this, "[field='LevelID']", 0);
        std::wstring log;
        if (memberId >= 1) {
          customer_member_detail::Points before;
          // The old points are read from the database and must be read before the update, or the
          // log would show the new values on both sides.
          ForEachServerRow("SELECT Poits,PointsCanUsed FROM g_customer_memberlist WHERE MemberID=:MemberID",
                           [&](const soci::row& row) {
                             before = {db::CellInt(row, 0), db::CellInt(row, 1)};
                             return false;
                           },
                           {db::SqlValue(memberId)});
          ExecuteSql("customer_member_detail_update",
                     {db::SqlValue(customerId), db::SqlValue(classId), db::SqlValue(after.total),
                      db::SqlValue(after.usable), db::SqlValue(levelId), db::SqlValue(memberId)});
          log = customer_member_detail::LogText(&before, after);
        } else {
          // The generator has told the user; a member without a number is not stored.
          const std::wstring number = BasicTools::GenerateDocumentNo(L"g_customer_memberlist", L"MemberNO");
          // The marker is not empty, so the run ends as a refusal, yet the code after it shows no
          // second message.
          if (number.empty()) return kTold;
          ExecuteSql("customer_member_detail_insert",
                     {db::SqlValue(number), db::SqlValue(customerId), db::SqlValue(classId),
                      db::SqlValue(after.total), db::SqlValue(after.usable), db::SqlValue(levelId)});
          // Read straight after the member insert: LAST_INSERT_ID belongs to the connection, and
          // the log insert below could replace it.
          memberId = static_cast<int>(MdCountOf("SELECT LAST_INSERT_ID();", {}));
          log = customer_member_detail::LogText(nullptr, after);
        }
        ExecuteSql(
            "INSERT INTO g_customer_memberlog(MemberID,OperatorID,LogDetail) VALUES "
            "(:MemberID,FN_CUR_USER_ID(),:LogDetail)",
            {db::SqlValue(memberId), db::SqlValue(log)});
        // A lost reply is read back from this very row, so the member is never stored twice.
        change_outcome::NoteLogRow();
        // An empty text means that nothing was refused.
        return {};
      },
      refused);
  // A refused run also ends as kDone, so it must be sorted out before Tell, which would otherwise
  // announce a successful save.
  if (r.outcome == db::GuardedOutcome::kDone && !refused.empty()) {
    if (refused != kTold) ShowMessage(true, refused, hwnd());
    if (focus) customer_form::FocusField(this, focus);
    return false;
  }
  switch (change_outcome::Tell(
      hwnd(), r,
      {L"保存成功!", L"网络中断，会员资料未保存，已重新连接，请重新保存", kMdNetworkError, true})) {
    case change_outcome::Told::kDone:
      customerId_ = customerId;
      memberId_ = memberId;
      return true;
    case change_outcome::Told::kUnknown:
      // Perhaps stored: the list reads it again, and no second press can store it twice.
      return true;
    default:
      return false;
  }
}

void CCrmCustomerMemberDetailWindow::OnRecommender() {
  // The text is compared before and after, so a choice that was cancelled or repeated does not
  // mark the form as changed.
  const std::wstring before = GetCtrlText(this, "#recommend_customerid_edit", L"");
  customer_form::ToggleRecommender(this);
  if (GetCtrlText(this, "#recommend_customerid_edit", L"") != before) MarkChanged();
}

void CCrmCustomerMemberDetailWindow::OnLinkCustomer() {
  // The link is fixed once both sides are stored. A new member, or a member without a customer,
  // can still be linked.
  if (customerId_ >= 1 && memberId_ >= 1)
    return ShowMessage(true, L"已经绑定客户的情况下禁止修改关联关系!", hwnd());
  int chosen = 0;
  if (!CrmUtils::PickCustomer(hwnd(), chosen, false) || chosen == customerId_) return;
  try {
    // One customer belongs to at most one member, so a customer already in use is refused before
    // the form is touched.
    if (MdCountOf("SELECT COUNT(1) FROM g_customer_memberlist WHERE CustomerID=:CustomerID", {db::SqlValue(chosen)}) > 0)
      return ShowMessage(true, L"已经有会员在使用这个客户信息!", hwnd());
    ShowCustomer(chosen);
    customerRecord_ = customer_form::CustomerRecord(chosen);
    // The snapshot now describes the chosen customer; with the old one Save would compare the
    // wrong row.
    customerRecord_.Load();
  } catch (const std::exception&) {
    return ShowMessage(true, kMdNetworkError, hwnd());
  }
  // Assigned only after the check, the display and the snapshot have all succeeded; an exception
  // above leaves the former id in place.
  customerId_ = chosen;
  MarkChanged();
}

// The chosen customer's fields into the form; the member's own fields stay.
void CCrmCustomerMemberDetailWindow::ShowCustomer(int customerId) {
  ForEachServerRow(
      "customer_detail__all_info",
      [&](const soci::row& r) {
        const auto text = [&r](std::size_t i) {
          // A database null becomes an empty text.
          return r.get_indicator(i) == soci::i_null ? std::wstring() : qv::Utf8ToWide(db::CellText(r, i));
        };
        std::size_t pos = 0;
        // The region names go into the captions of the dropdowns, with a fixed word for an empty
        // one. The field loop below passes over these three columns for that reason.
        for (const auto& [column, dropdown] : {std::pair{"Province", "#province_dropdown"},
                                               std::pair{"City", "#city_dropdown"}, std::pair{"Town", "#district_dropdown"}})
          if (db::FindColumn(r, column, pos)) {
            const std::wstring region = text(pos);
            SetCtrlText(this, std::string(dropdown) + ">caption", region.empty() ? std::wstring(L"无") : region);
          }
        if (!form_) return false;
        for (const element& field : form_.select_all(L"[field]")) {
          const std::string name = qv::WideToUtf8(field.get_attribute(L"field", L""));
          // A field without a column of the same name in the row is left alone, which is how the
          // member's own values survive.
          if (name == "CustomerID" || name == "Province" || name == "City" || name == "Town" ||
              !db::FindColumn(r, name, pos))
            continue;
          // These four are set as integers, the rest as text; a missing number becomes 0.
          if (name == "RecommenderID" || name == "PowerID" || name == "ClassID" || name == "IsBlackCustomer")
            field.set_value(json::value(static_cast<int>(db::CellInt(r, pos, 0))));
          else
            field.set_value(json::value(text(pos)));
        }
        return false;
      },
      {db::SqlValue(customerId)});
  // Without a recommender, the id, name and button caption left by the previously shown customer
  // are cleared and the button is enabled again.
  if (GetCtrlInt(this, "#recommend_customerid_edit", 0) != 0) return customer_form::ShowRecommender(this);
  SetCtrlText(this, "#recommend_customerid_edit", L"");
  SetCtrlText(this, "#recommend_customername_edit", L"");
  SetCtrlCaption(this, "#btn_select_customer", L"选择推荐人");
  SetCtrlState(this, "#btn_select_customer", 0, htmlayout::STATE_DISABLED);
}

void CCrmCustomerMemberDetailWindow::OnProvince() { customer_form::FillCities(this, false); }
void CCrmCustomerMemberDetailWindow::OnCity() { customer_form::FillDistricts(this); }
void CCrmCustomerMemberDetailWindow::OnAddNote() { customer_form::AddNote(this, notes_, customerId_); }
void CCrmCustomerMemberDetailWindow::OnModifyNote() {
  // For a member not yet stored the id passed is 0, even when a linked customer has already set
  // customerId_.
  customer_form::ModifyNote(this, notes_, memberId_ < 1 ? 0 : customerId_);
}
void CCrmCustomerMemberDetailWindow::OnDeleteNote() {
  customer_form::DeleteNote(this, notes_, memberId_ < 1 ? 0 : customerId_);
}

bool CCrmCustomerMemberDetailWindow::OnTab(const element&, void* params) {
  const element tab = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(params)->he;
  if (!tab || !tab.has_attribute(L"panel")) return false;
  // A new member has no stored data to load, so the event is taken as handled and no query runs.
  if (memberId_ < 1) return true;
  const std::wstring panel = tab.get_attribute(L"panel", L"");
  try {
    // When LoadPanel does not take the panel and it is the basic data, the form is bound again.
    // The snapshots are renewed with it, because fresh fields beside old snapshots would make Save
    // report a foreign change.
    if (!customer_form::LoadPanel(this, panel, customerId_, notes_) && panel == L"p_baseinfo") {
      BindForm();
      LoadRecords();
    }
  } catch (const std::exception&) {
    ShowMessage(true, kMdNetworkError, hwnd());
  }
  return true;
}

QV_REGISTER_WINDOW(CCrmCustomerMemberDetailWindow);
