/*
 * Fills a modal list with the goods that share one scanned code and hands back the one the user
 * picks. OnCreate keeps a pointer to the caller's vector, and AddCandidate turns a usable entry
 * into a table row that carries its index in that vector. OnPick reads the index back from the
 * row, so the vector must keep its order and size while the window is open.
 */
#include "goods/goods_barcode_select/goods_barcode_select_window.h"

#include <set>
#include <soci/soci.h>

#include "app/binding/record_binding.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "widgets/pickers/picker_common.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

namespace {

// A member of a candidate as an integer; `def` when missing or no number.
int HitInt(const json::value& hit, const char* name, int def) {
  // Text is read by std::stoi: "12" and "12abc" both give 12, while text with no leading number,
  // or one too large for int, throws and falls through to `def`. A float loses its fraction, so
  // 2.9 gives 2.
  if (!hit.is_map()) return def;
  const json::value v = hit.get_item(name);
  if (v.is_int()) return v.get(def);
  if (v.is_float()) return static_cast<int>(v.get(0.0));
  if (v.is_bool()) return v.get(false) ? 1 : 0;
  if (v.is_string()) {
    try {
      return std::stoi(qv::WideToUtf8(v.get_chars()));
    } catch (const std::exception&) {
    }
  }
  return def;
}

}  // namespace

const WindowClassRegistration& CBarCodeSelectWindow::Registration() {
  static const WindowClassRegistration r{"BarCodeSelectWindow", "CBarCodeSelectWindow",
                                         L"goods_mgr/goods_select/goods_barcode_select.html", L"条码选择货品", 800,
                                         300, 0x928C0000, 0x928C0000, 0};
  return r;
}

CBarCodeSelectWindow::~CBarCodeSelectWindow() = default;

void CBarCodeSelectWindow::OnCreate(void* param) {
  // The vector stays the caller's; OnPick later writes the answer into it.
  hits_ = static_cast<std::vector<json::value>*>(param);
  list_ = FindCtrl(this, "#goods_barcode_list");
  if (hits_)
    for (std::size_t i = 0; i < hits_->size(); ++i) AddCandidate(i);
  if (list_) list_.set_focus();
}

bool CBarCodeSelectWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CBarCodeSelectWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goods_barcode_list", TABLE_ROW_DBL_CLICK, &W::OnPick),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// One row per candidate; a candidate that cannot be read says why and gets no row.
void CBarCodeSelectWindow::AddCandidate(std::size_t index) {
  const json::value& hit = (*hits_)[index];
  const int fit = HitInt(hit, "bFit", 0) != 0 ? 1 : 0;
  const int specId = HitInt(hit, "SpecID", 0);
  // A candidate without a positive SpecID has nothing to look up and is skipped without a message.
  if (specId < 1 || !list_) return;
  const char* key = fit ? "goods_select__barcode_fit" : "goods_select__barcode";
  try {
    ForEachServerRow(
        key,
        [&](const soci::row& r) {
          element row = goods_pick::AppendTemplateRow(list_);
          if (!row) return false;
          // The index is what OnPick finds the candidate by; the other attributes only describe
          // the row. A candidate without GoodsCount counts as 1.
          row.set_attribute(L"hit", std::to_wstring(index));
          row.set_attribute(L"SpecID", std::to_wstring(specId));
          row.set_attribute(L"bFit", fit ? L"1" : L"0");
          row.set_attribute(L"bSNCode", std::to_wstring(HitInt(hit, "bSNCode", 0)));
          row.set_attribute(L"GoodsCount", std::to_wstring(HitInt(hit, "GoodsCount", 1)));
          std::vector<std::string> fields;
          std::set<std::string> dataColumns;
          BindRowFields(fields, key, r, row, dataColumns);
          for (const char* name : {"GoodsID", "bMultiSpec"}) {
            std::size_t pos = 0;
            if (db::FindColumn(r, name, pos)) row.set_attribute(qv::Utf8ToWide(name).c_str(), qv::Utf8ToWide(db::CellText(r, pos)));
          }
          if (element cell = row.find_first(L"[field='bFit']")) cell.set_text(fit ? L"是" : L"否");
          return false;
        },
        {specId});
  } catch (const std::exception& e) {
    goods_pick::Say(hwnd(), db::ErrorMessageW(e));
  }
  list_.update();
}

bool CBarCodeSelectWindow::OnPick(const element&, void* prm) {
  // The event may come from a cell or something inside it, so the search climbs to the enclosing
  // row. A row without `hit` did not come from AddCandidate and is ignored.
  element row = static_cast<htmlayout::BEHAVIOR_EVENT_PARAMS*>(prm)->he;
  while (row && row.tag() != L"tr") row = row.parent();
  if (!row || !row.has_attribute(L"hit") || !hits_) return true;
  // An unreadable index gives -1, which becomes a huge unsigned number and fails the range check
  // below.
  const std::size_t index = static_cast<std::size_t>(row.get_attribute_int(L"hit", -1));
  if (index >= hits_->size()) return true;
  // This must be a copy: clear() destroys the element a reference would point to.
  const json::value chosen = (*hits_)[index];
  hits_->clear();
  hits_->push_back(chosen);
  CloseWithResult(this, 1);
  return true;
}

QV_REGISTER_WINDOW(CBarCodeSelectWindow);
