/*
 * Edits one SKU's stock record in one warehouse, or creates it, and can push the SKU to an
 * external warehouse. OnCreate picks the mode from the caller's map: recId_ of 1 or more means an
 * edit, anything less a new record. In edit mode it also snapshots the fields into loaded_, which
 * ChangeSummary later compares with the page to word the log entry. MarkChanged flags the form on
 * user input, and OnSave relies on that flag to skip untouched edits. Both kinds of save write
 * their data and a log row in one transaction.
 */
#include "goods/goods_warehouse_new/goods_warehouse_new_window.h"

#include <exception>
#include <stdexcept>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/common/progress_window.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/soci/json_values.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/stored_check.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "widgets/pickers/picker_common.h"
#include "platform/base/fileutil.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/basic_tools/lookups.h"
#include "services/ext_command/ext_command.h"
#include "services/goods_utils/goods_queries.h"

using htmlayout::dom::element;

namespace {

// A null map, a missing name or a value that is not an int all give 0, which the callers read as
// "none given".
int WareMapInt(const json::value* map, const char* name) {
  if (!map || !map->is_map()) return 0;
  const json::value v = map->get_item(name);
  return v.is_int() ? v.get(0) : 0;
}

std::wstring WareMapText(const json::value* map, const char* name) {
  if (!map || !map->is_map()) return {};
  return ValueToText(map->get_item(name), L"", false);
}

// Expects the id in column 0 and the name in column 1. The old options go before the query runs,
// so a failing query leaves the list empty, and its exception passes to the caller.
void WareFillOptions(const element& dropdown, const char* key, const db::SqlValues& values) {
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

// Takes the text the drop-down shows rather than its value, since the log entry is meant to be
// read by people.
std::wstring DropdownCaption(const element& dropdown) {
  const element c = dropdown ? dropdown.find_first(L"caption") : element();
  return c ? Trim(c.text()) : std::wstring();
}

// Words for the alarm mode as the page holds it, in text form. Any other value gives an empty
// text.
std::wstring ModeText(const std::wstring& mode) {
  if (mode == L"0") return L"不自动刷新";
  if (mode == L"1") return L"最近销售量";
  if (mode == L"2") return L"去年同期销售量";
  return {};
}

// Leading digits only: a typed "12.5" counts as 12, an empty box as 0.
int LeadingInt(const std::wstring& text) {
  const std::wstring t = Trim(text);
  long long v = 0;
  for (wchar_t c : t) {
    if (c < L'0' || c > L'9') break;
    v = v * 10 + (c - L'0');
    // The cap is tested after each digit, so v never nears the limit of long long and the result
    // fits an int: "99999999999" gives 1000000000. A leading minus stops the loop at once, so "-5"
    // gives 0.
    if (v > 1000000000) return 1000000000;
  }
  return static_cast<int>(v);
}

}  // namespace

const WindowClassRegistration& CGoodsWarehouseNewWindow::Registration() {
  static const WindowClassRegistration r{"GoodsWarehouseNewWindow", "CGoodsWarehouseNewWindow",
                                         L"goods_mgr/goods_detail/goods_warehouse_new.html", L"仓库详细", 600, 450,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

CGoodsWarehouseNewWindow::~CGoodsWarehouseNewWindow() = default;

// Handles three cases: no SKU given (the user picks one), a SKU with a record (edit), and a SKU
// without a record (new, with SKU and warehouse fixed by the caller). The param must point to a
// json::value or be null.
void CGoodsWarehouseNewWindow::OnCreate(void* param) {
  const auto* map = static_cast<const json::value*>(param);
  goodsId_ = WareMapInt(map, "GoodsID");
  specId_ = WareMapInt(map, "SpecID");
  form_ = FindCtrl(this, "#warehouse_detail");
  const element skus = FindCtrl(this, "#specname_list");
  const element warehouses = FindCtrl(this, "#warehouse_list");
  // A failure here is only logged, so the window still opens, possibly with empty lists.
  try {
    WareFillOptions(skus, "common__get_specnameselect_by_goodsid", {db::SqlValue(goodsId_)});
    WareFillOptions(warehouses, "common__get_warehousename_all", {});
  } catch (const std::exception& e) {
    AppendLogLine(std::string("SKU warehouse\toptions\t") + db::ErrorMessage(e), "db_error.log");
  }
  if (skus) skus.set_value(json::value(specId_));
  if (warehouses) warehouses.set_value(json::value(0));
  // This branch returns before recId_ and warehouseId_ are read. Both stay 0, so OnSave takes the
  // insert path and OnSync does nothing.
  if (specId_ == 0) {
    try {
      std::wstring name;
      // Starts at 1, so goods that are not found leave the SKU list open for choice.
      long long multi = 1;
      ForEachServerRow("select GoodsName,bMultiSpec from  g_goods_goodslist where GoodsID=:GoodsID", [&](const soci::row& r) {
        name = qv::Utf8ToWide(db::CellText(r, 0));
        multi = db::CellInt(r, 1);
        return false;
      }, {db::SqlValue(goodsId_)});
      // Goods without multiple specs have their SKU preselected and locked. If no SKU row is found
      // the value stays 0, and OnSave refuses it as not chosen.
      if (multi == 0) {
        long long only = 0;
        ForEachServerRow("select SpecID from g_goods_goodsspec where GoodsID=:GoodsID", [&](const soci::row& r) {
          only = db::CellInt(r, 0);
          return false;
        }, {db::SqlValue(goodsId_)});
        if (skus) skus.set_value(json::value(static_cast<int>(only)));
        SetCtrlState(this, "#specname_list", htmlayout::STATE_DISABLED, 0);
      }
      SetCtrlText(this, "[field=GoodsName]", name);
      SetCtrlText(this, "[field=Stock]", L"0");
    } catch (const std::exception& e) {
      AppendLogLine(std::string("SKU warehouse\tgoods\t") + db::ErrorMessage(e), "db_error.log");
      ShowMessage(false, L"网络错误，请重试", hwnd());
    }
    SetCtrlBool(this, "#unfresh", true);
    if (form_) form_.remove_attribute(L"changed");
    return;
  }
  // From here on the caller has named the SKU, so neither it nor the warehouse may be changed.
  // OnSave still reads both controls for a new record, which is why the warehouse value is set
  // below.
  SetCtrlState(this, "#specname_list", htmlayout::STATE_DISABLED, 0);
  SetCtrlState(this, "#warehouse_list", htmlayout::STATE_DISABLED, 0);
  recId_ = WareMapInt(map, "RecID");
  warehouseId_ = WareMapInt(map, "WarehouseID");
  specName_ = WareMapText(map, "SpecName");
  warehouseName_ = WareMapText(map, "WarehouseName");
  if (warehouses) warehouses.set_value(json::value(warehouseId_));
  if (recId_ >= 1 && form_) {
    json::value answer;
    form_.xcall("bind", {json::value("goods_mgr__get_ware_detail"), json::value(recId_)}, &answer);
    // The stored type and days sit in two cells filled by the bind, while the user works with
    // radio buttons that each have their own days box. Type 2 with 15 days checks #fresh_year and
    // puts 15 in its box; a type other than 1 or 2 checks #unfresh.
    const int mode = GetCtrlInt(this, "td[field=AlarmType]", 0);
    const std::wstring days = GetCtrlText(this, "td[field=AlarmDays]", L"");
    if (mode == 1) {
      SetCtrlBool(this, "#fresh_day", true);
      SetCtrlText(this, "#fresh_day_days", days);
    } else if (mode == 2) {
      SetCtrlBool(this, "#fresh_year", true);
      SetCtrlText(this, "#fresh_year_days", days);
    } else {
      SetCtrlBool(this, "#unfresh", true);
    }
    try {
      bool outer = false;
      // The sync button appears as soon as any warehouse of type above 2 exists, whichever
      // warehouse is being edited. OnSync checks the type of this one.
      ForEachServerRow("select warehouseid from g_cfg_warehouselist where warehousetype>2 limit 1", [&](const soci::row&) {
        outer = true;
        return false;
      });
      if (element sync = FindCtrl(this, "#btn_sync"); sync && outer) sync.set_attribute(L"style", L"display:inline-block");
    } catch (const std::exception& e) {
      AppendLogLine(std::string("SKU warehouse\touter\t") + db::ErrorMessage(e), "db_error.log");
    }
    // Has to follow the bind, or the values just loaded would later read as changes by the user.
    // Fields that are disabled or carry not_update are left out and so never appear in the log
    // text.
    for (const element& e : form_.select_all(L"[field]"))
      if (!e.get_state(htmlayout::STATE_DISABLED) && !e.has_attribute(L"not_update"))
        loaded_.push_back({e, goods_detail::CompareText(e)});
  } else {
    SetCtrlText(this, "[field=Stock]", L"0");
    SetCtrlBool(this, "#unfresh", true);
    try {
      // There is no stock record to bind, so the goods name is looked up through the SKU and stock
      // is shown as 0.
      ForEachServerRow("select g.GoodsName, s.SpecID from g_goods_goodsspec s left join g_goods_goodslist g "
                       "on s.GoodsID=g.GoodsID where s.SpecID=:SpecID",
                       [&](const soci::row& r) {
                         SetCtrlText(this, "[field=GoodsName]", qv::Utf8ToWide(db::CellText(r, 0)));
                         return false;
                       },
                       {db::SqlValue(specId_)});
    } catch (const std::exception& e) {
      AppendLogLine(std::string("SKU warehouse\tsku\t") + db::ErrorMessage(e), "db_error.log");
      ShowMessage(false, L"操作失败", hwnd());
    }
  }
  // Filling the controls may itself have raised change events. Clearing the mark last means only
  // later input counts as an edit.
  if (form_) form_.remove_attribute(L"changed");
}

bool CGoodsWarehouseNewWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsWarehouseNewWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_sync", BUTTON_CLICK, &W::OnSync),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  // Runs before the dispatch, so a change is noted even if a handler consumes the event. The cast
  // holds only for this event group, hence the test.
  if (group == HANDLE_BEHAVIOR_EVENT) MarkChanged(*static_cast<BEHAVIOR_EVENT_PARAMS*>(prm));
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CGoodsWarehouseNewWindow::MarkChanged(const htmlayout::BEHAVIOR_EVENT_PARAMS& p) {
  // The same event passes on its way down and again on its way up; only the upward pass is used.
  if (!form_ || (p.cmd & htmlayout::SINKING)) return;
  // Keeps the low 12 bits, which hold the event code, and drops the phase flags above them.
  const unsigned cmd = p.cmd & 0xFFF;
  if (cmd != htmlayout::EDIT_VALUE_CHANGED && cmd != htmlayout::SELECT_SELECTION_CHANGED &&
      cmd != htmlayout::BUTTON_STATE_CHANGED)
    return;
  // Climbs from the event's target to the root, so changes outside the form do not mark it.
  for (element e = p.heTarget; e; e = e.parent())
    if (e == form_) return form_.set_attribute(L"changed", L"true");
}

// Builds the log text for an edit from the fields that now differ from loaded_. OnSave must first
// copy the chosen alarm mode and days into their fields, or a change to them would be missing
// here.
std::wstring CGoodsWarehouseNewWindow::ChangeSummary() const {
  std::wstring text = L"规格名称为：" + specName_ + L",仓库名称为：" + warehouseName_;
  bool first = true;
  for (const goods_detail::LoadedValue& l : loaded_) {
    const std::wstring now = goods_detail::CompareText(l.element);
    if (now == l.value) continue;
    text += first ? L"" : L" ";
    first = false;
    const std::wstring type = l.element.get_attribute(L"type");
    // The field's type attribute selects the wording. For temp1 the codes become words, so "0" to
    // "1" is logged as 不自动刷新 changed to 最近销售量.
    if (type == L"temp1") {
      text += L"刷新警戒库存:“" + ModeText(l.value) + L"”修改为 “" + ModeText(now) + L"”";
    } else if (type == L"temp2") {
      text += L"警戒库存天数:“" + l.value + L"”修改为 “" + now + L"”";
    } else {
      // An ordinary field is named by its label: the walk goes up to the enclosing td and takes
      // the text of the cell before it. Without such a cell the label is left empty.
      element cell = l.element;
      while (cell && cell.tag() != L"td") cell = cell.parent();
      const element label = cell ? cell.prev_sibling() : element();
      text += (label ? Trim(label.text()) : std::wstring()) + L"“" + l.value + L"”修改为“" + now + L"”";
    }
  }
  return text;
}

void CGoodsWarehouseNewWindow::OnSave() {
  if (!form_) return;
  int spec = specId_;
  int warehouse = warehouseId_;
  // A new record takes SKU and warehouse from the controls; an edit keeps the ids it was opened
  // with.
  if (recId_ < 1) {
    spec = GetCtrlInt(this, "#specname_list", 0);
    warehouse = GetCtrlInt(this, "#warehouse_list", 0);
  } else if (!form_.has_attribute(L"changed")) {
    // Nothing was touched, so the window closes with the "not saved" result and no log row is
    // written.
    return htmlayout::CCoolWindow::CloseWithResult(this, 2);
  }
  if (spec == 0) return ShowMessage(false, L"没有选择规格！", hwnd());
  if (warehouse == 0) return ShowMessage(false, L"没有选择仓库！", hwnd());
  int mode = 0;
  int days = 0;
  // Only the days box beside the checked button counts. With neither checked, mode and days are
  // both 0 and the check for at least 1 day is passed over.
  if (GetCtrlBool(this, "#fresh_day")) {
    mode = 1;
    days = LeadingInt(GetCtrlText(this, "#fresh_day_days", L""));
  } else if (GetCtrlBool(this, "#fresh_year")) {
    mode = 2;
    days = LeadingInt(GetCtrlText(this, "#fresh_year_days", L""));
  }
  if (mode != 0 && days < 1) return ShowMessage(false, L"警戒库存天数请输入大于0的整数", hwnd());
  // Moves the choice from the radio buttons into the form's own fields, ahead of both
  // ChangeSummary and the form's update call.
  SetCtrlText(this, "[field='AlarmType']", std::to_wstring(mode));
  SetCtrlText(this, "[field='AlarmDays']", std::to_wstring(days));
  // Used by the insert path alone; an edit saves the alarm count through the form.
  const int alarm = LeadingInt(GetCtrlText(this, "[field='AlarmCount']", L""));
  const std::wstring summary =
      recId_ >= 1 ? ChangeSummary()
                  : DropdownCaption(FindCtrl(this, "#specname_list")) + L" 新建仓库：" +
                        DropdownCaption(FindCtrl(this, "#warehouse_list"));
  bool taken = false;
  long long logLine = 0;
  const db::GuardedResult r = db::GuardedChange(
      recId_ >= 1 ? "SKU warehouse edit" : "SKU warehouse add",
      [&] {
        // Reset on entry, so nothing left by an earlier run of this callback can be taken for this
        // one.
        taken = false;
        logLine = 0;
        if (recId_ >= 1) {
          // Update and log row together, so a refused update leaves no log row behind.
          CTransactionGuard guard(CreateDbConnection());
          json::value answer;
          form_.xcall("update", {json::value("goods_mgr__update_ware_detail"), json::value(recId_)}, &answer);
          goods_pick::RaiseOnFormFailure(answer);
          GoodsUtils::InsertGoodsEditLog(goodsId_, summary);
          // Must directly follow the log insert, because another insert on the session would
          // replace the id. The check callback looks for this row.
          logLine = BasicTools::GetLastInsertId();
          guard.Commit();
          return;
        }
        // The warehouse's temporary position is minus its id; stock row, position row and
        // log row stand or fall together.
        CTransactionGuard guard(CreateDbConnection());
        try {
          json::value row = json::value::make_map();
          SetJsonRowField("SpecID", row, json::value(spec));
          SetJsonRowField("WarehouseID", row, json::value(warehouse));
          SetJsonRowField("PositionsID", row, json::value(-warehouse));
          SetJsonRowField("AlarmDays", row, json::value(days));
          SetJsonRowField("AlarmType", row, json::value(mode));
          row.set_item("AlarmCount", json::value(alarm));
          // soci runs the statement at the end of this full expression, once the row has been
          // attached.
          RunSql(*CreateDbConnection(), "goods_mgr__insert_ware_detail"), soci::use(row);
          ExecuteSql("goods_mgr__insert_positions_detail",
                     {db::SqlValue(spec), db::SqlValue(-warehouse), db::SqlValue(warehouse)});
        } catch (const std::exception& e) {
          // After a lost reply the outcome is unknown, so the exception goes on to GuardedChange.
          // Any other failure is logged, sets taken and returns before the commit.
          if (db::IsLostReply(e)) throw;
          AppendLogLine(std::string("SKU warehouse\tinsert\t") + db::ErrorMessage(e), "db_error.log");
          taken = true;
          return;
        }
        GoodsUtils::InsertGoodsEditLog(goodsId_, summary);
        logLine = BasicTools::GetLastInsertId();
        guard.Commit();
      },
      // This save's log row, written in its transaction: there, all of the save is.
      [&] { return GoodsUtils::GoodsEditLogStored(logLine, goodsId_); });
  // In the taken case the callback returned normally, so the outcome reads as done although
  // nothing was committed. It has to be caught before TellSaveOutcome, or the window would close
  // as if saved.
  if (r.outcome == db::GuardedOutcome::kDone && !r.readBack && taken)
    return ShowMessage(false, L"规格已经有了记录不能再次添加，您可以选择修改", hwnd());
  if (r.outcome == db::GuardedOutcome::kFailed && !r.readBack)
    AppendLogLine(std::string("SKU warehouse\tsave\t") + r.message, "db_error.log");
  const SaveTold told = TellSaveOutcome(r, L"", L"网络中断，仓库设置未保存，已重新连接，请重新保存", L"",
                                        [this](const std::wstring& t) { ShowMessage(false, t, hwnd()); });
  if (told == SaveTold::kNotSaved || told == SaveTold::kFailed) return;
  // Stored, or it may be: the tab reads it again.
  htmlayout::CCoolWindow::CloseWithResult(this, 1);
}

void CGoodsWarehouseNewWindow::OnSync() {
  if (warehouseId_ == 0) return;
  try {
    const int type = BasicTools::GetWarehouseType(warehouseId_);
    // Other warehouse types are turned away before the worker starts.
    if (type != 3 && type != 9) return ShowMessage(false, L"此仓库不支持同步修改货品资料", hwnd());
    const int warehouse = warehouseId_;
    const int spec = specId_;
    std::wstring refusal;
    bool failed = false;
    // The worker has its own server session and touches no page element; what it
    // learnt is shown here once it is joined.
    const bool ok = RunWithProgress(
        [&](win::HWND) {
          // Failures are caught inside the worker and carried out in failed, so the window's own
          // thread can report them.
          try {
            int status = 0, flag = 0;
            std::wstring message;
            // The answers are read in this order. Only a flag of 1 counts as success; otherwise
            // the message is kept as the reason for the refusal.
            ExtCommand("outer", "modify_good").Arg(warehouse).Arg(spec).Answer(status).Answer(flag).Answer(message).Run();
            if (flag == 1) return true;
            refusal = message;
            return false;
          } catch (const std::exception& e) {
            AppendLogLine(std::string("SKU warehouse	sync	") + db::ErrorMessage(e), "db_error.log");
            failed = true;
            return false;
          }
        },
        L"正在同步...", hwnd());
    if (ok) return;
    // A refusal with text shows two messages, the reason and then the general one. An exception in
    // the worker shows the general one only.
    if (!failed && !refusal.empty()) ShowMessage(false, refusal, hwnd());
    ShowMessage(false, L"同步到外部仓库失败", hwnd());
  } catch (const std::exception& e) {
    AppendLogLine(std::string("SKU warehouse	sync	") + db::ErrorMessage(e), "db_error.log");
    ShowMessage(false, L"同步到外部仓库失败", hwnd());
  }
}

void CGoodsWarehouseNewWindow::OnCancel() { htmlayout::CCoolWindow::CloseWithResult(this, 2); }

QV_REGISTER_WINDOW(CGoodsWarehouseNewWindow);
