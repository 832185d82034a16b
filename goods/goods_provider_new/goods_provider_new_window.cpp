/*
 * Adds or edits the pairing of one SKU with one provider. OnCreate reads the ids from a JSON map,
 * where a RecID below 1 means a new pairing, then fills the lists and, for an edit, binds the row
 * and keeps its values in loaded_. OnSave checks the input, looks for the same pairing under
 * another record, and writes the row and an edit-log entry in one transaction. The log entry's id
 * then serves as proof of the save when the outcome is in doubt. OnAddProvider opens the provider
 * dialog and refills the list.
 */
#include "goods/goods_provider_new/goods_provider_new_window.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <soci/soci.h>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/decimal.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/fileutil.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/lookups.h"
#include "services/goods_utils/goods_queries.h"
#include "widgets/pickers/picker_common.h"

using htmlayout::dom::element;

namespace {

constexpr const wchar_t* kProvCaption = L"雀洛管理系统";

// A null map, a missing name or a value that is not an integer all give 0, which callers treat as
// "not given".
int ProvMapInt(const json::value* map, const char* name) {
  if (!map || !map->is_map()) return 0;
  const json::value v = map->get_item(name);
  return v.is_int() ? v.get(0) : 0;
}

// Empty when no row came back, so an absent record is not confused with an id.
std::optional<long long> ProvFirstId(const char* sql, const db::SqlValues& values) {
  std::optional<long long> out;
  ForEachServerRow(sql, [&](const soci::row& r) {
    out = db::CellInt(r, 0);
    return false;
  }, values);
  return out;
}

// Fills a drop-down's option group from (id, name) rows.
void ProvFillOptions(const element& dropdown, const char* key, const db::SqlValues& values) {
  const element group = dropdown ? dropdown.find_first(L"optgroup") : element();
  if (!group) return;
  group.clear_children();
  ForEachServerRow(key, [&](const soci::row& r) {
    element o = element::create(*group.document(), L"option", qv::Utf8ToWide(db::CellText(r, 1)));
    o.set_attribute(L"value", std::to_wstring(db::CellInt(r, 0)).c_str());
    group.append(o);
    return true;
  }, values);
}

}  // namespace

const WindowClassRegistration& CGoodsProviderNewWindow::Registration() {
  static const WindowClassRegistration r{"GoodsProviderNewWindow", "CGoodsProviderNewWindow",
                                         L"goods_mgr/goods_detail/goods_provider_new.html", L"供货商详细", 600, 300,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

CGoodsProviderNewWindow::~CGoodsProviderNewWindow() = default;

void CGoodsProviderNewWindow::OnCreate(void* param) {
  const auto* map = static_cast<const json::value*>(param);
  goodsId_ = ProvMapInt(map, "GoodsID");
  recId_ = ProvMapInt(map, "RecID");
  if (map && map->is_map()) specName_ = ValueToText(map->get_item("SpecName"), L"", false);
  form_ = FindCtrl(this, "#provider_detail");
  const element skus = FindCtrl(this, "#specname_list");
  try {
    ProvFillOptions(FindCtrl(this, "#sel_provider"), "goods_mgr_all_provider", {});
    ProvFillOptions(skus, "common__get_specnameselect_by_goodsid", {db::SqlValue(goodsId_)});
    // The options are filled first, so that the SKU passed by the opener has an entry to select.
    if (skus) skus.set_value(json::value(ProvMapInt(map, "SpecID")));
    // For a new pairing of goods without several SKUs, the SKU is looked up, selected and locked.
    // If the goods have none, 0 is selected and OnSave stops with its message.
    if (ProvMapInt(map, "MultiSpec") == 0 && recId_ < 1) {
      const auto only = ProvFirstId("select SpecID from g_goods_goodsspec where GoodsID=:GoodsID", {db::SqlValue(goodsId_)});
      if (skus) skus.set_value(json::value(static_cast<int>(only.value_or(0))));
      SetCtrlState(this, "#specname_list", htmlayout::STATE_DISABLED, 0);
    }
  } catch (const std::exception& e) {
    AppendLogLine(std::string("SKU provider\tload\t") + db::ErrorMessage(e), "db_error.log");
  }
  if (element p = FindCtrl(this, "#sel_provider"); p && recId_ < 1) p.set_value(json::value(0));
  if (recId_ >= 1 && form_) {
    // An existing pairing keeps its SKU; only the other fields can be edited.
    SetCtrlState(this, "#specname_list", htmlayout::STATE_DISABLED, 0);
    json::value answer;
    form_.xcall("bind", {json::value("goods_mgr__get_provider_detail"), json::value(recId_)}, &answer);
    // The values are captured after the bind, as the "before" side of the change text that OnSave
    // logs. Fields disabled by then are left out, since the user cannot edit them.
    for (const element& e : form_.select_all(L"[field]"))
      if (!e.get_state(htmlayout::STATE_DISABLED)) loaded_.push_back({e, goods_detail::CompareText(e)});
  }
  // Comes last, because filling the form can itself set the mark.
  if (form_) form_.remove_attribute(L"changed");
}

bool CGoodsProviderNewWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsProviderNewWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add_provider", BUTTON_CLICK, &W::OnAddProvider),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  // Marks first and dispatches second, so that a handler consuming the event cannot hide an edit.
  if (group == HANDLE_BEHAVIOR_EVENT) MarkChanged(*static_cast<BEHAVIOR_EVENT_PARAMS*>(prm));
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Counts text, selection and button-state changes that come from inside the form, and ignores the
// sinking pass so that only the bubbling one is examined.
void CGoodsProviderNewWindow::MarkChanged(const htmlayout::BEHAVIOR_EVENT_PARAMS& p) {
  if (!form_ || (p.cmd & htmlayout::SINKING)) return;
  const unsigned cmd = p.cmd & 0xFFF;
  if (cmd != htmlayout::EDIT_VALUE_CHANGED && cmd != htmlayout::SELECT_SELECTION_CHANGED &&
      cmd != htmlayout::BUTTON_STATE_CHANGED)
    return;
  for (element e = p.heTarget; e; e = e.parent())
    if (e == form_) return form_.set_attribute(L"changed", L"true");
}

void CGoodsProviderNewWindow::OnSave() {
  if (!form_) return;
  const int spec = GetCtrlInt(this, "[field=SpecID]", 0);
  if (spec == 0) return ShowMessage(false, L"未选择规格", hwnd());
  // The negated test sends each price that is not above zero to the question, negative ones
  // included; answering no returns to the form.
  if (!(decimal(Trim(GetCtrlText(this, "[field=Price]", L""))) > decimal(0)) &&
      !AskYesNo(kProvCaption, hwnd(), L" 请输入货品进货价确定为0 ？"))
    return;
  const int provider = GetCtrlInt(this, "[field=ProviderID]", 0);
  // An edit without changes closes with 2 before any database work.
  if (recId_ >= 1 && !form_.has_attribute(L"changed")) return htmlayout::CCoolWindow::CloseWithResult(this, 2);
  std::optional<long long> holder;
  const db::GuardedResult read = db::GuardedRead("SKU provider check", [&] {
    holder = ProvFirstId("SELECT RecID FROM g_goods_provider WHERE SpecID =:SpecID AND ProviderID = :ProviderID",
                         {db::SqlValue(spec), db::SqlValue(provider)});
  });
  if (read.outcome != db::GuardedOutcome::kDone) {
    if (!read.reconnectFailed) ShowMessage(false, qv::Utf8ToWide(read.message), hwnd());
    return;
  }
  // The record's own row is no duplicate: editing RecID 5, a holder of 5 passes and a holder of 8
  // is refused. For a new pairing recId_ is below 1, so an existing row with a positive id blocks
  // it.
  if (holder && *holder != recId_)
    return ShowMessage(false, recId_ < 1 ? L"该货品已存在此供货商，请重新输入!" : L"该供应商在单品中已存在!", hwnd());
  // The log text is built from the form before the write: a new pairing records the provider's
  // caption, an edit the SKU name and the differences from loaded_.
  std::wstring summary;
  if (recId_ < 1) {
    const element caption = FindCtrl(this, "#sel_provider>caption");
    summary = L"新建供货商：" + (caption ? Trim(caption.text()) : std::wstring());
  } else {
    summary = L"规格名称为：" + (specName_.empty() ? std::wstring(L" ") : specName_);
    const std::wstring changes = goods_detail::ChangeText(loaded_, false);
    if (!changes.empty()) summary += L" " + changes;
  }
  long long logLine = 0;
  const db::GuardedResult r = db::GuardedChange(
      recId_ < 1 ? "SKU provider add" : "SKU provider edit",
      [&] {
        // Cleared at the start of the run, so the check below never uses an id left from a run
        // that did not finish.
        logLine = 0;
        // Row and log row together; a refused write is shown, and the dialog stays.
        CTransactionGuard guard(CreateDbConnection());
        json::value answer;
        if (recId_ < 1)
          form_.xcall("insert", {json::value("goods_mgr__insert_provider_detail")}, &answer);
        else
          form_.xcall("update", {json::value("goods_mgr__update_provider_detail"), json::value(recId_)}, &answer);
        // Has to come before the log entry and the commit: a refusal raised here leaves the
        // transaction uncommitted.
        goods_pick::RaiseOnFormFailure(answer);
        GoodsUtils::InsertGoodsEditLog(goodsId_, summary);
        // Must directly follow the log insert, because another insert in between would change the
        // id it reads.
        logLine = BasicTools::GetLastInsertId();
        guard.Commit();
      },
      // This save's log row, written in its transaction: there, all of the save is.
      [&] { return GoodsUtils::GoodsEditLogStored(logLine, goodsId_); });
  if (r.outcome == db::GuardedOutcome::kFailed && !r.readBack)
    AppendLogLine(std::string("SKU provider\tsave\t") + r.message, "db_error.log");
  const SaveTold told = TellSaveOutcome(r, L"", L"网络中断，供货商未保存，已重新连接，请重新保存", L"",
                                        [this](const std::wstring& t) { ShowMessage(false, t, hwnd()); });
  // Only these two outcomes keep the dialog open for another try; an unknown one goes on to close
  // with 1.
  if (told == SaveTold::kNotSaved || told == SaveTold::kFailed) return;
  // Stored, or it may be: the list reads it again.
  htmlayout::CCoolWindow::CloseWithResult(this, 1);
}

void CGoodsProviderNewWindow::OnAddProvider() {
  const int before = GetCtrlInt(this, "[field=ProviderID]", 0);
  // The provider dialog reads this int as the ProviderID, and 0 makes it create a new one.
  int none = 0;
  // Any result but 1 means no provider was saved, so the list stays as it is.
  if (RunWindowModalByName("GoodsProviderDetailWindow", hwnd(), &none, nullptr) != 1) return;
  try {
    ProvFillOptions(FindCtrl(this, "#sel_provider"), "goods_mgr_all_provider", {});
  } catch (const std::exception& e) {
    AppendLogLine(std::string("SKU provider	providers	") + db::ErrorMessage(e), "db_error.log");
  }
  // Refilling replaced the options, so the earlier choice is selected again, also after a failed
  // reload. The provider just added is listed but not chosen.
  if (element p = FindCtrl(this, "#sel_provider")) p.set_value(json::value(before));
}

void CGoodsProviderNewWindow::OnCancel() { htmlayout::CCoolWindow::CloseWithResult(this, 2); }

QV_REGISTER_WINDOW(CGoodsProviderNewWindow);
