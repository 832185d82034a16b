// The SKU generator: slots of spec classes with their options, rows generated from the
// ticked options, and a save of the kept rows (SKU, barcode, log line) in one
// transaction that a failure rolls back whole.
#include "goods/goods_spec_auto/goods_spec_auto_window.h"

#include <algorithm>

#include <exception>
#include <string>
#include <vector>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "db/decimal.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "goods/common/spec_combinations.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "platform/win/dialogs.h"
#include "services/basic_tools/lookups.h"
#include "services/goods_utils/goods_queries.h"
#include "widgets/list_rows/row_reading.h"
#include "widgets/checklists/check_lists.h"

using htmlayout::dom::element;

namespace goods_spec_auto {
namespace {
constexpr wchar_t kCaption[] = L"雀洛管理系统";
constexpr int kSlots = 10;
// The default-value edits and the row cells they fill, in the order of the goods' figures.
constexpr const char* kDecimalFields[] = {"SpecPriceDetail", "SpecPriceWholesale", "SpecPriceMember", "SpecPriceBottom",
                                         "SpecPricePurchase", "SpecPrice1", "SpecPrice2", "SpecPrice3",
                                         "SpecLastPurchasePrice", "SpecWeight"};
constexpr const char* kSizeFields[] = {"SpecLength", "SpecWidth", "SpecHeight"};

void SpecTell(win::HWND owner, const std::wstring& text) { win::MessageBoxW(owner, text.c_str(), kCaption, win::MB_OK); }
bool SpecAsk(win::HWND owner, const std::wstring& text) {
  return win::MessageBoxW(owner, text.c_str(), kCaption, win::MB_YESNO | win::MB_ICONINFORMATION) == win::IDYES;
}
std::string EditSelector(const char* field) { return std::string(".defaults [field='") + field + "']"; }

element Cell(const element& row, const char* field) {
  return row.find_first(L"[field=" + qv::Utf8ToWide(field) + L"]");
}
std::wstring CellText(const element& row, const char* field) {
  const element e = Cell(row, field);
  if (!e) return std::wstring();
  return ::Trim(e.tag() == L"td" ? e.text() : ElementValueText(e, L""));
}
void SetCell(const element& row, const char* field, const std::wstring& text) {
  const element e = Cell(row, field);
  if (!e) return;
  if (e.tag() == L"td") e.set_text(text);
  else e.set_value(json::value(text));
}
std::wstring DecimalText(const std::wstring& text) {
  const std::wstring t = ::Trim(text);
  return decimal(t.empty() ? std::wstring(L"0.0") : t).ToWString(4);
}
}  // namespace
}  // namespace goods_spec_auto

const WindowClassRegistration& CGoodsSpecAutoWindow::Registration() {
  static const WindowClassRegistration r{"GoodsSpecAutoWindow", "CGoodsSpecAutoWindow",
                                         L"goods_mgr/goods_detail/goods_spec_auto.html", L"生成规格", 1024, 750,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

CGoodsSpecAutoWindow::~CGoodsSpecAutoWindow() { specs_ = element(); }

void CGoodsSpecAutoWindow::OnCreate(void* param) {
  using namespace goods_spec_auto;
  if (const auto* p = static_cast<const json::value*>(param); p && p->is_map()) {
    goodsId_ = p->get_item("GoodsID").get(0);
    specId_ = p->get_item("SpecID").get(0);
    multiSpec_ = p->get_item("bMultiSpec").get(0);
  }
  specs_ = FindCtrl(this, "#goodsspec_list");
  try {
    ForEachServerRow(
        "SELECT PriceDetail, PriceWholesale, PriceMember, PriceBottom, PricePurchase, Price1, Price2, Price3, "
        "LastPurchasePrice, Weight, GoodsLength, GoodsWidth, GoodsHeight FROM g_goods_goodslist WHERE GoodsID=:GoodsID",
        [&](const soci::row& r) {
          for (int i = 0; i < 10; ++i) {
            const std::string t = db::CellText(r, static_cast<std::size_t>(i));
            SetCtrlText(this, EditSelector(kDecimalFields[i]).c_str(),
                        decimal(t.empty() ? std::string("0") : t).ToWString(0));
          }
          for (int i = 0; i < 3; ++i)
            SetCtrlInt(this, EditSelector(kSizeFields[i]).c_str(),
                       static_cast<int>(db::CellInt(r, static_cast<std::size_t>(10 + i))));
          return false;
        },
        {goodsId_});
    int slot = 0;
    ForEachServerRow("common__get_specclassname", [&](const soci::row& r) {
      const element box = FindCtrl(this, ("[pos=" + std::to_string(slot++) + "]").c_str());
      if (!box) return false;  // classes after the tenth have no slot
      if (const element label = box.find_first(L"span")) label.set_text(qv::Utf8ToWide(db::CellText(r, 2)));
      const element list = box.find_first(L"widget widget");
      if (!list) return true;
      for (const json::value& o : BasicTools::GetSpecOptions(static_cast<int>(db::CellInt(r, 0)))) {
        element option = element::create(*list.document(), L"option");
        list.append(option);
        option.set_text(o.get_item("optionname").to_string());
        option.set_attribute(L"value", std::to_wstring(o.get_item("optionid").get(0)));
        option.set_attribute(L"OptNO", o.get_item("optionno").to_string());
      }
      return true;
    });
  } catch (const std::exception&) {
    SpecTell(hwnd(), L"操作失败！");
  }
}

bool CGoodsSpecAutoWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsSpecAutoWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_auto", BUTTON_CLICK, &W::OnGenerate),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#goodsspec_list", TABLE_ROW_DBL_CLICK, &W::OnRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CGoodsSpecAutoWindow::OnCancel() { CloseWithResult(this, 2); }

void CGoodsSpecAutoWindow::OnGenerate() {
  using namespace goods_spec_auto;
  try {
    std::wstring goodsNo, goodsName;
    ForEachServerRow(
        "SELECT GoodsNO, GoodsName FROM g_goods_goodslist WHERE GoodsID=:GoodsID",
        [&](const soci::row& r) {
          goodsNo = qv::Utf8ToWide(db::CellText(r, 0));
          goodsName = qv::Utf8ToWide(db::CellText(r, 1));
          return false;
        },
        {goodsId_});
    std::vector<std::vector<SpecOptionRecord>> slots;
    for (int pos = 0; pos < kSlots; ++pos) {
      const element box = FindCtrl(this, ("[pos=" + std::to_string(pos) + "]").c_str());
      const element dd = box ? box.find_first(L"widget[type='select-dropdown']") : element();
      if (!dd) continue;
      const json::value ids = htmlayout::dd_checks_behavior::GetValue(dd);
      std::vector<SpecOptionRecord> ticked;
      for (int i = 0; ids.is_array() && i < ids.length(); ++i) {
        SpecOptionRecord o;
        o.OptionID = ids.get_item(i).get(0);
        for (const element& option : dd.select_all(L"widget[type='select'] > option"))
          if (option.get_attribute_int(L"value", 0) == o.OptionID) {
            o.OptionName = option.text();
            o.OptionNO = option.get_attribute(L"OptNO", L"");
            break;
          }
        ticked.push_back(o);
      }
      // A name holding "," or a blank reads as several in the caption: the rows could
      // not be told apart by name, so the generation stops as before.
      const element caption = dd.find_first(L"caption");
      if (spec_combinations::CaptionNames(caption ? caption.text() : L"").size() != ticked.size()) {
        SpecTell(hwnd(), L"生成失败!");
        return;
      }
      slots.push_back(std::move(ticked));
    }
    const element templ = FindCtrl(this, "table.temp > tr");
    if (!specs_ || !templ) return;
    for (const spec_combinations::Combination& c : spec_combinations::Combine(slots)) {
      const std::wstring merchantCode = goodsNo + c.code;
      bool listed = false;
      for (const element& row : specs_.select_all(L":root > tr:not(.header)"))
        listed = listed || row.get_attribute(L"SpecBarCode", L"") == merchantCode;
      if (listed) continue;
      const element row = templ.clone();
      specs_.append(row);
      SetCell(row, "SpecBarCode", merchantCode);
      SetCell(row, "GoodsName", goodsName);
      SetCell(row, "SpecCode", c.code);
      SetCell(row, "SpecName", c.name);
      SetCell(row, "BarCode", merchantCode);
      for (const char* f : kDecimalFields) SetCell(row, f, GetCtrlText(this, EditSelector(f).c_str(), L""));
      for (const char* f : kSizeFields) SetCell(row, f, GetCtrlText(this, EditSelector(f).c_str(), L""));
      row.set_attribute(L"SpecOptionID", c.ids);
      row.set_attribute(L"SpecBarCode", merchantCode);
    }
  } catch (const std::exception&) {
    SpecTell(hwnd(), L"操作失败！");
  }
}

bool CGoodsSpecAutoWindow::OnRowDoubleClick(const element&, void* prm) {
  const element row = list_rows::EventRow(prm);
  if (!row || row.get_attribute(L"class", L"") == L"header") return true;
  if (goods_spec_auto::SpecAsk(hwnd(), L"是否删除该条记录?")) row.destroy();
  return true;
}

bool CGoodsSpecAutoWindow::RowAccepted(const std::wstring& merchantCode, const std::wstring& specCode,
                                       const std::wstring& barcode) {
  using namespace goods_spec_auto;
  soci::session& s = *CreateDbConnection();
  bool found = false;
  ForEachRow("SELECT SpecID FROM g_goods_goodsspec WHERE SpecBarcode=:SpecBarcode", s,
             [&](const soci::row&) { return found = true, false; }, {merchantCode});
  if (found) {
    SpecTell(hwnd(), L"系统中已存在该商家编码" + merchantCode);
    return false;
  }
  ForEachRow("SELECT SpecID FROM g_goods_goodsspec WHERE GoodsID=:GoodsID AND SpecCode=:SpecCode", s,
             [&](const soci::row&) { return found = true, false; }, {goodsId_, specCode});
  if (found && !SpecAsk(hwnd(), L"该货品已存在同名的规格码，是否继续?" + specCode)) return false;
  if (barcode.empty()) return SpecAsk(hwnd(), L"条码为空, 是否继续?");
  found = false;
  ForEachRow("SELECT RecID FROM g_goods_barcode WHERE Barcode=:Barcode LIMIT 1", s,
             [&](const soci::row&) { return found = true, false; }, {barcode});
  return !found || AskYesNo(kCaption, hwnd(), L"系统中其他货品已存在相同的条码, 是否继续?");
}

void CGoodsSpecAutoWindow::OnSave() {
  using namespace goods_spec_auto;
  const std::vector<element> rows = specs_ ? specs_.select_all(L":root > tr:not(.header)") : std::vector<element>();
  if (rows.empty()) {
    SpecTell(hwnd(), L"列表中无记录!");
    return;
  }
  // Each row is checked and asked about before anything is written, so a save that runs
  // again after a reconnection asks nothing twice; a code taken by a row before it in the
  // list counts as taken, as it would inside the save.
  struct Accepted {
    std::wstring specName;
    db::SqlValues values;
    std::wstring barcode;
  };
  std::vector<Accepted> accepted;
  std::vector<std::wstring> merchantCodes, specCodes, barcodes;
  const auto listed = [](const std::vector<std::wstring>& v, const std::wstring& t) {
    return std::find(v.begin(), v.end(), t) != v.end();
  };
  for (const element& row : rows) {
    const std::wstring specCode = CellText(row, "SpecCode"), merchantCode = CellText(row, "SpecBarCode"),
                       barcode = CellText(row, "BarCode"), specName = CellText(row, "SpecName"),
                       remark = CellText(row, "SpecRemark");
    bool ok = false;
    if (listed(merchantCodes, merchantCode)) {
      SpecTell(hwnd(), L"系统中已存在该商家编码" + merchantCode);
    } else if (listed(specCodes, specCode) && !SpecAsk(hwnd(), L"该货品已存在同名的规格码，是否继续?" + specCode)) {
    } else if (!barcode.empty() && listed(barcodes, barcode) &&
               !AskYesNo(kCaption, hwnd(), L"系统中其他货品已存在相同的条码, 是否继续?")) {
    } else {
      try {
        ok = RowAccepted(merchantCode, specCode, barcode);
      } catch (const std::exception&) {
        SpecTell(hwnd(), L"网络错误，请重试");
      }
    }
    if (!ok) continue;
    merchantCodes.push_back(merchantCode);
    specCodes.push_back(specCode);
    if (!barcode.empty()) barcodes.push_back(barcode);
    db::SqlValues values{specName, specCode, merchantCode, barcode, remark, goodsId_,
                         row.get_attribute(L"SpecOptionID", L"")};
    for (const char* f : kDecimalFields) values.push_back(DecimalText(CellText(row, f)));
    for (const char* f : kSizeFields) values.push_back(static_cast<int>(std::wcstol(CellText(row, f).c_str(), nullptr, 10)));
    accepted.push_back({specName, std::move(values), barcode});
  }
  // This save's last log row, read in its transaction: there, all of the save is.
  long long logLine = 0;
  const db::GuardedResult r = db::GuardedChange(
      "SKU generation",
      [&] {
        logLine = 0;
        soci::session& s = *CreateDbConnection();
        CTransactionGuard guard(&s);
        for (const Accepted& a : accepted) {
          ExecuteWithValues(s, ResolveSql("goods_mgr__insert_auto_spec_detail"), a.values);
          specId_ = BasicTools::GetLastInsertId();
          ExecuteSql("goods_mgr__insert_barcode", {specId_, a.barcode});
          GoodsUtils::InsertGoodsEditLog(goodsId_, L"新建规格：" + a.specName);
          logLine = BasicTools::GetLastInsertId();
        }
        if (multiSpec_ == 0 && !accepted.empty())
          ExecuteSql("goods_mgr__update_goods_bmultispec", {1, goodsId_});
        guard.Commit();
      },
      [&] { return GoodsUtils::GoodsEditLogStored(logLine, goodsId_); });
  const SaveTold told = TellSaveOutcome(r, L"", L"网络中断，规格未保存，已重新连接，请重新保存", L"操作失败!",
                                        [this](const std::wstring& t) { SpecTell(hwnd(), t); });
  if (told == SaveTold::kNotSaved || told == SaveTold::kFailed) return;
  if (!accepted.empty()) multiSpec_ = 1;
  // Stored, or it may be: the editor reads the SKUs again.
  CloseWithResult(this, 1);
}

QV_REGISTER_WINDOW(CGoodsSpecAutoWindow);
