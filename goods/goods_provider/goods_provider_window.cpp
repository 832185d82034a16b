#include "goods/goods_provider/goods_provider_window.h"

#include <soci/soci.h>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/sql_filter.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "widgets/db_list/page_bind.h"
#include "widgets/pickers/picker_common.h"
#include "goods/goods_spec/sku_list_actions.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/goods_utils/goods_imports.h"
#include "services/list_export/list_export.h"

using htmlayout::dom::element;

namespace goods_provider {

void DeletePairings(soci::session& session, const std::vector<Pairing>& pairings, int operatorId) {
  if (pairings.empty()) return;
  std::vector<int> ids;
  std::string logSql = "INSERT INTO g_goods_editlog(GoodsID, OperatorID, OperatorTime, Summary) VALUES ";
  db::SqlValues values;
  for (std::size_t i = 0; i < pairings.size(); ++i) {
    const Pairing& p = pairings[i];
    ids.push_back(p.recId);
    const std::string n = std::to_string(i);
    logSql += (i ? ", " : "") + std::string("(:g") + n + ", :o" + n + ", NOW(), :s" + n + ")";
    values.push_back(p.goodsId);
    values.push_back(operatorId);
    values.push_back(L"删除供货商：" + p.providerName);
  }
  CTransactionGuard guard(&session);
  ExecuteWithValues(session, "DELETE FROM g_goods_provider WHERE RecID IN (" + JoinIntsA(",", ids) + ")");
  ExecuteWithValues(session, logSql, values);
  guard.Commit();
}

}  // namespace goods_provider

namespace {

constexpr const char* kProviderListAll = "goods_spec__providerlist_all";

const element& SourceOf(void* prm) {
  return static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
}

// The option and every option beneath it, as a condition on `column`.
json::value TreeFilter(const char* column, const element& option) {
  db::SqlFilter f;
  f.Add(goods_spec::TreeCondition(column, option ? goods_pick::TreeIds(option) : std::vector<int>{}));
  return f.ToValue();
}

}  // namespace

const WindowClassRegistration& CGoodsProviderWindow::Registration() {
  static const WindowClassRegistration r{"GoodsProviderWindow",
                                         "CGoodsProviderWindow",
                                         L"goods_mgr/goods_provider/goods_provider.html",
                                         L"供货商列表",
                                         900,
                                         600,
                                         0x12000000,
                                         0x52000000,
                                         0};
  return r;
}

CGoodsProviderWindow::~CGoodsProviderWindow() = default;

void CGoodsProviderWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#spec_provider_list");
  Bind(kProviderListAll);
}

bool CGoodsProviderWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsProviderWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sel_search_type", SELECT_SELECTION_CHANGED, &W::OnSearchType),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_export", BUTTON_CLICK, &W::OnExport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_import", BUTTON_CLICK, &W::OnImport),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_new_provider", BUTTON_CLICK, &W::OnNew),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_chg_provider", BUTTON_CLICK, &W::OnEdit),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_del_provider", BUTTON_CLICK, &W::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#mnu_del_goodsprovider", MENU_ITEM_CLICK, &W::OnDelete),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search_cancel", BUTTON_CLICK, &W::OnSearchCancel),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_search", BUTTON_CLICK, &W::OnSearch),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#wigt_class", SELECT_SELECTION_CHANGED, &W::OnClassTree),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#wigt_brand", SELECT_SELECTION_CHANGED, &W::OnBrandTree),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_provider", SELECT_SELECTION_CHANGED, &W::OnProviderTree),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CGoodsProviderWindow::Bind(const char* key, const json::value& value) {
  if (!list_) return;
  PageBind(list_, key, value);
}

void CGoodsProviderWindow::Refresh() {
  if (list_) list_.xcall("refresh", {});
}

void CGoodsProviderWindow::Say(const std::wstring& text) {
  ShowMessage(false, text, hwnd());
  win::SetFocus(hwnd());
}

// --- Searches and trees ---------------------------------------------------------------

void CGoodsProviderWindow::OnSearchType() {
  SetCtrlAttrUtf8(this, "body", L"show_mode", "search");
  Bind(kProviderListAll);
}

void CGoodsProviderWindow::OnSearchCancel() {
  Bind(kProviderListAll);
}

void CGoodsProviderWindow::OnSearch() {
  const std::wstring text = Trim(GetCtrlText(this, "#search_item", L""));
  if (text.empty()) return Say(L"请输入要搜索的内容！");
  const json::value plain(qv::WideToUtf8(text));
  const json::value pattern(goods_pick::TypedLikePattern(text));
  switch (GetCtrlInt(this, "#sel_search_type", 0)) {
    case 1:
      return Bind("goods_spec__providerlist_bygoodsname", pattern);
    case 2:
      return Bind("goods_spec__providerlist_bygoodsno", plain);
    case 3:
      return Bind("goods_spec__providerlist_byspeccode", plain);
    case 4:
      return Bind("goods_spec__providerlist_byspecbarcode", plain);
    case 6:
      return Bind("goods_spec__providerlist_bygoodsname2", pattern);
    default:
      return Bind(kProviderListAll);
  }
}

// Conditions are written from option ids only.
bool CGoodsProviderWindow::OnClassTree(const element&, void* prm) {
  const element option = SourceOf(prm);
  const int v = option ? option.get_attribute_int(L"value", 0) : 0;
  if (v == -1) return Bind("goods_spec__providerlist_noclass"), true;
  if (v == 0) return Bind(kProviderListAll), true;
  Bind("goods_spec__providerlist_byclass", TreeFilter("g.ClassID", option));
  return true;
}

bool CGoodsProviderWindow::OnBrandTree(const element&, void* prm) {
  const element option = SourceOf(prm);
  const int v = option ? option.get_attribute_int(L"value", 0) : 0;
  if (v == 0) return Bind(kProviderListAll), true;
  if (v < 0) return Bind("goods_spec__providerlist_nobrand"), true;
  Bind("goods_spec__providerlist_bybrand", TreeFilter("g.BrandID", option));
  return true;
}

bool CGoodsProviderWindow::OnProviderTree(const element&, void* prm) {
  const element option = SourceOf(prm);
  const int v = option ? option.get_attribute_int(L"value", 0) : 0;
  if (v < 1)
    Bind(kProviderListAll);
  else
    Bind("goods_spec__providerlist_byprovider", json::value(v));
  return true;
}

// --- Add, edit, delete ----------------------------------------------------------------

void CGoodsProviderWindow::OnNew() {
  const element row = list_ ? list_.find_first(L":root > tr:checked") : element();
  if (!row) return Say(L"请选择要新增供货商的货品");
  json::value param = json::value::make_map();
  param.set_item("GoodsID", json::value(row.get_attribute_int(L"data-GoodsID", 0)));
  param.set_item("RecID", json::value(0));
  param.set_item("SpecName", json::value(""));
  param.set_item("SpecID", json::value(0));
  param.set_item("MultiSpec", json::value(row.get_attribute_int(L"data-bMultiSpec", 0)));
  if (RunWindowModalByName("GoodsProviderNewWindow", hwnd(), &param, nullptr) == 1) Refresh();
}

void CGoodsProviderWindow::OnEdit() {
  const element row = list_ ? list_.find_first(L":root > tr:checked") : element();
  if (!row) return Say(L"请选择要修改的信息");
  const wchar_t* specName = row.get_attribute(L"data-SpecName");
  json::value param = json::value::make_map();
  param.set_item("GoodsID", json::value(row.get_attribute_int(L"data-GoodsID", 0)));
  param.set_item("RecID", json::value(goods_pick::RowId(row)));
  param.set_item("SpecName", json::value(qv::WideToUtf8(specName ? specName : L"")));
  param.set_item("SpecID", json::value(row.get_attribute_int(L"data-SpecID", 0)));
  if (RunWindowModalByName("GoodsProviderNewWindow", hwnd(), &param, nullptr) == 1) Refresh();
}

void CGoodsProviderWindow::OnDelete() {
  const std::vector<element> rows = goods_pick::CheckedRows(list_);
  if (rows.empty()) return Say(L"请选择要删除的供货商");
  if (!goods_pick::Ask(hwnd(), L"确定删除所选中的供货商?")) return;
  std::vector<goods_provider::Pairing> pairings;
  for (const element& row : rows) {
    const element cell = row.find_first(L"td[field='ProviderName']");
    pairings.push_back({goods_pick::RowId(row), row.get_attribute_int(L"data-GoodsID", 0),
                        cell ? cell.text() : std::wstring()});
  }
  const db::GuardedResult r = db::GuardedChange(
      "provider pairing delete",
      [&] { goods_provider::DeletePairings(*CreateDbConnection(), pairings, BasicTools::GetCurrentUserId()); },
      [&] {
        std::vector<int> ids;
        for (const goods_provider::Pairing& p : pairings) ids.push_back(p.recId);
        bool left = false;
        ForEachServerRow("SELECT 1 FROM g_goods_provider WHERE RecID IN (" + JoinIntsA(",", ids) + ")",
                         [&](const soci::row&) { return left = true, false; });
        return !left;
      });
  const SaveTold told = TellSaveOutcome(r, L"", L"网络中断，供货商未删除，已重新连接，请重试", L"网络错误，请重试",
                                        [this](const std::wstring& t) { Say(t); });
  if (told == SaveTold::kSaved || told == SaveTold::kUnknown) Refresh();
}

// --- Import and export ----------------------------------------------------------------

// The import stages in the run's own copy of the import table, so nothing is emptied here.
// A done run leaves the list as it is until 刷新; one whose answer never came reads it again.
void CGoodsProviderWindow::OnImport() {
  if (GoodsUtils::ImportProviderGoods(hwnd()) == ListImport::ImportEnd::kNotKnown) Refresh();
}

void CGoodsProviderWindow::OnExport() {
  try {
    ListExport::ExportListData(list_, hwnd(), {}, nullptr);
  } catch (const std::exception& e) {
    Say(db::ErrorMessageW(e));
  }
}

QV_REGISTER_WINDOW(CGoodsProviderWindow);
