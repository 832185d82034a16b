#include "settings/base_setting/base_setting_window.h"

#include <exception>

#include <soci/soci.h>

#include "app/elements/element_helpers.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "platform/base/textconv.h"
#include "app/registry/window_registry.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/pickers.h"
#include "services/basic_tools/catalog_helpers.h"
#include "widgets/layouts/cache_items.h"

using htmlayout::dom::element;

namespace {

struct Catalogue {
  const char* listKey;
  const char* editor;  // registry name of the row editor; it gets a pointer to the id
};

// Index: Type - 1.
const Catalogue kCatalogues[] = {
    {"setting_warehouse_list", "SetWareHouseWindow"},
    {"setting_shop_list", "SetShopDetailWindow"},
    {"setting_provider__list", "GoodsProviderDetailWindow"},
    // The company editor of the catalogues; "LogisticDetailWindow" is another window's name.
    {"setting_logistic_list", "cfg_logistic_detail"},
};
constexpr int kWarehouses = 1;
constexpr int kProviders = 3;
constexpr int kLogistics = 4;
// The waybill designer, opened with the company whose templates it shows.
constexpr char kWaybillTemplates[] = "listdesign";
// The company's e-waybill account, opened with the address of its id.
constexpr char kLogisticAuthorize[] = "LogisticAuthorizeWindow";

}  // namespace

const WindowClassRegistration& CBaseSeting::Registration() {
  static const WindowClassRegistration r{"BaseSettingWindow", "CBaseSeting", L"setting/base_setting.html",
                                         L"基础目录设置", 800, 600, 0x90CF0000, 0x90CF0000, 0};
  return r;
}

void CBaseSeting::OnCreate(void* param) {
  map_ = static_cast<json::value*>(param);
  int getData = 0;
  const bool valid = map_ && settings::IntMember(*map_, "Type", type_) && type_ >= 1 && type_ <= 4 &&
                     (map_->get_item("bGetData").is_undefined() || settings::IntMember(*map_, "bGetData", getData));
  if (!valid) {
    type_ = 0;
    if (element bar = FindCtrl(this, "#add_bar")) bar.destroy();
    settings::Warn(hwnd(), L"无效的传入参数！");
    win::PostMessageW(hwnd(), win::WM_CLOSE, 2, 0);
    return;
  }
  pick_ = getData == 1;
  if (type_ == kLogistics && !pick_) {
    win::SetWindowTextW(hwnd(), L"合作物流公司");
    SetCtrlText(this, "#title", L"合作物流公司");
  }
  // Only a provider needs no more than its name to exist; the other catalogues are
  // added through their own editors.
  if (type_ != kProviders) {
    if (element bar = FindCtrl(this, "#add_bar")) bar.destroy();
  } else if (element b = FindCtrl(this, "#btn_new")) {
    b.destroy();
  }
  if (type_ != kWarehouses)
    if (element b = FindCtrl(this, "#btn_warehouse_adr")) b.destroy();
  if (type_ != kLogistics) {
    if (element b = FindCtrl(this, "#btn_templates")) b.destroy();
    if (element b = FindCtrl(this, "#btn_logistic_authorize")) b.destroy();
  }
  Reload();
}

void CBaseSeting::Reload() {
  if (type_ < 1) return;
  settings::BindList(FindCtrl(this, "#displaylist"), kCatalogues[type_ - 1].listKey);
}

bool CBaseSeting::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_MOUSE, "#displaylist tr[rec_id]", MOUSE_DCLICK | SINKING, &CBaseSeting::OnRowDoubleClick),
      QV_CLICK("#displaylist tr[rec_id]", &CBaseSeting::OnRowClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_add", BUTTON_CLICK, &CBaseSeting::OnAdd),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new", BUTTON_CLICK, &CBaseSeting::OnNew),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_templates", BUTTON_CLICK, &CBaseSeting::OnTemplates),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_logistic_authorize", BUTTON_CLICK, &CBaseSeting::OnLogisticAuthorize),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_warehouse_adr", BUTTON_CLICK, &CBaseSeting::OnWarehouseAdr),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CBaseSeting::OnRowDoubleClick(const element& row) {
  int id = settings::RowId(row);
  if (id == 0 || type_ < 1) return;
  if (pick_) {
    BasicTools::UnselectAllRows(row);
    if (map_) map_->set_item("OperationID", json::value(id));
    CloseWithResult(this, 1);
    return;
  }
  // Editors of other areas may not be registered yet: the run then just ends.
  RunWindowModalByName(kCatalogues[type_ - 1].editor, hwnd(), &id, nullptr);
  htmlayout::RemoveRowCaches();
  Reload();
}

void CBaseSeting::OnAdd() {
  if (type_ != kProviders) return;
  const std::wstring name = settings::Trimmed(GetCtrlText(this, "#new_name"));
  if (name.empty()) {
    settings::Warn(hwnd(), L"名称不能为空!");
    return;
  }
  const int same = settings::CountRows(hwnd(), "setting_provider_byname", {name});
  if (same < 0) return;
  if (same > 0) {
    settings::Warn(hwnd(), L"该供应商已存在!");
    return;
  }
  if (!settings::RunChange(hwnd(), "setting_provider_insert", {name},
                           {settings::StoredRows::kSome, "setting_provider_byname", {name}}))
    return;
  SetCtrlText(this, "#new_name", L"");
  Reload();
}

bool CBaseSeting::OnRowClick(const element& row) {
  return settings::SelectRow(row);
}

// A new warehouse, shop or logistics company needs more than a name: its editor
// makes it (id 0 = new), then the catalogue is read again.
void CBaseSeting::OnNew() {
  if (type_ < 1 || type_ == kProviders) return;
  int id = 0;
  RunWindowModalByName(kCatalogues[type_ - 1].editor, hwnd(), &id, nullptr);
  htmlayout::RemoveRowCaches();
  Reload();
}

void CBaseSeting::OnTemplates() {
  if (type_ != kLogistics) return;
  const int id = settings::RowId(settings::CurrentRow(FindCtrl(this, "#displaylist")));
  if (id == 0) {
    settings::Warn(hwnd(), L"请先选择物流公司!");
    return;
  }
  std::wstring style;
  try {
    ForEachServerRow(
        "SELECT billStyle FROM g_cfg_logisticlist WHERE LogisticID=:LogisticID",
        [&](const soci::row& r) { return style = qv::Utf8ToWide(db::CellText(r, 0)), false; }, {id});
  } catch (const std::exception&) {
    // the designer then opens without the background; it still shows the layout
  }
  json::value m = json::value::make_map();
  m.set_item("logistic_id", json::value(id));
  m.set_item("bill_style", json::value(style));
  m.set_item("is_default", json::value(1));
  // the designer stores the picture name with the layout in one transaction
  if (RunWindowModalByName(kWaybillTemplates, hwnd(), &m, nullptr) == 1) Reload();
}

void CBaseSeting::OnLogisticAuthorize() {
  if (type_ != kLogistics) return;
  int id = settings::RowId(settings::CurrentRow(FindCtrl(this, "#displaylist")));
  if (id == 0) {
    settings::Warn(hwnd(), L"请先选择物流公司!");
    return;
  }
  if (RunWindowModalByName(kLogisticAuthorize, hwnd(), &id, nullptr) == 1) Reload();
}

void CBaseSeting::OnWarehouseAdr() {
  if (type_ != kWarehouses) return;
  RunWindowModalByName("WarehouseAdrWindow", hwnd(), nullptr, nullptr);
}

QV_REGISTER_WINDOW(CBaseSeting);
