// The order edit window: registration, event map, loading and the order fields'
// handlers. Money is in trade_info_money_events.cpp, the save in trade_info_save.cpp,
// the goods lines in trade_info_goods.cpp.
#include "orders/trade_info/trade_info_window.h"

#include <cwchar>
#include <exception>
#include <optional>
#include <set>
#include <stdexcept>

#include "app/binding/record_binding.h"
#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "db/localconfig/local_config.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "orders/trade_info/trade_info_shared.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/goods_count.h"
#include "services/basic_tools/lookups.h"
#include "services/basic_tools/sys_config.h"
#include "services/pictures/goods_pictures.h"
#include "services/trade_utils/order_dialog_params.h"

using htmlayout::dom::element;
using namespace trade_info;

namespace trade_info {

namespace {
// Settings kept from their first reading until the program ends; a reload of the
// library starts with an empty holder.
struct TradeInfoOnceSettings {
  // Zero leaves the SellCount cells open to every user; with another value, Load asks
  // CheckCountRight unless the user's group list is exactly "0".
  std::optional<int> modifySellCount;     // trade_check_bmodify_sellcount
  // A comma-separated list of group ids. CheckCountRight splits it again on each load, but the
  // text itself is fetched only once.
  std::optional<std::wstring> countGroups;  // trade_check_bmodify_user_group
  std::optional<int> manualLogisticsNo;   // trade_Get_LogisticsNo_Manual
  // A value other than 0 makes Load mark the goods list as multiple and checkable.
  std::optional<int> batchGoods;          // trade_infomodify_batchgoods
  std::optional<int> modifyPriceForAdds;  // trade_bModifySellPriceAndDiscount of the line adders
};
// Shared by all windows of this type in the process, so a setting changed on the server reaches
// these values only after a restart.
TradeInfoOnceSettings g_tradeInfoSettings;

// Whether a value was read is told by the optional being filled, not by the value, so a stored 0
// is not fetched again. If the fetch throws, the slot stays empty and the next call tries once
// more.
int TradeInfoOnceInt(std::optional<int>& slot, const char* key) {
  if (!slot) slot = BasicTools::GetSysConfigInt(key);
  return *slot;
}
}  // namespace

// Load reads the same key without this holder when it picks the row template, so a change of the
// setting reaches new windows there but not here.
int ModifyPriceSettingForAdds() {
  return TradeInfoOnceInt(g_tradeInfoSettings.modifyPriceForAdds, "trade_bModifySellPriceAndDiscount");
}

// Looks at the row's direct children and one level below them, in document order, and returns the
// first match. A td that carries the field itself wins over an input inside it, and a control
// nested deeper is not found.
element RowCell(const element& row, const wchar_t* field) {
  // Walked by hand: a lookup by attribute value indexes the whole page again after
  // every change, which made a long order load in quadratic time.
  const std::wstring_view name(field);
  for (unsigned i = 0; row && i < row.children_count(); ++i) {
    const element td = row.child(i);
    const wchar_t* own = td.get_attribute(L"field");
    // Compares the characters, not the pointers; a child without the attribute gives null and must
    // be skipped before the comparison.
    if (own && name == own) return td;
    for (unsigned k = 0; k < td.children_count(); ++k) {
      const element inner = td.child(k);
      const wchar_t* f = inner.get_attribute(L"field");
      if (f && name == f) return inner;
    }
  }
  // A null element stands for "no such cell" and also for a null row; RowField and SetRowField
  // both test for it.
  return element();
}

// Tries the control's value, then the cell's plain text, then `def`, so a missing cell and an
// empty one look the same to the caller. The text is not trimmed here: a cell holding only blanks
// is returned as blanks, not as `def`.
std::wstring RowField(const element& row, const wchar_t* field, const wchar_t* def) {
  const element cell = RowCell(row, field);
  if (!cell) return def;
  std::wstring text = ElementValueText(cell, L"");
  if (text.empty()) text = cell.text();
  return text.empty() ? std::wstring(def) : text;
}

// Trims after the default was chosen, so a cell of blanks ends as an empty text and counts as 0
// even when `def` is another number. CtrlDecimal does it the other way round.
decimal RowDecimal(const element& row, const wchar_t* field, const wchar_t* def) {
  return decimal(::Trim(RowField(row, field, def)));
}

// A row without the field is passed over silently, so the same call works for row templates that
// lack a column.
void SetRowField(const element& row, const wchar_t* field, const std::wstring& text) {
  if (const element cell = RowCell(row, field)) cell.set_value(json::value(text));
}

// Trims first and then looks for emptiness, so a field of blanks yields `def`.
decimal CtrlDecimal(const CtrlWindow& w, const char* selector, const wchar_t* def) {
  std::wstring text = ::Trim(GetCtrlText(w, selector, L""));
  return decimal(text.empty() ? std::wstring(def) : text);
}

// The first argument of set_state is the bits to set and the second the bits to clear, hence the
// swapped order in the two branches. A null element is accepted, so callers can pass a lookup's
// result directly.
void EnableElement(const element& e, bool on) {
  if (!e) return;
  if (on) {
    e.remove_attribute(L"disabled");
    e.set_state(0, htmlayout::STATE_DISABLED);
  } else {
    e.set_attribute(L"disabled", L"");
    e.set_state(htmlayout::STATE_DISABLED, 0);
  }
}

// Reads the `val` attribute of the chosen option, not the dropdown's value. The region code takes
// 0 as "nothing chosen", whether the dropdown, the option or the attribute is missing.
int CurrentOptionVal(const element& dropdown) {
  const element option = dropdown ? dropdown.find_first(L"popup > option:current, popup > option:checked")
                                   : element();
  return option ? option.get_attribute_int(L"val", 0) : 0;
}

// Gives the region's shown name rather than its id, because the district alias table is searched
// by names.
std::wstring DropdownCaption(const element& dropdown) {
  const element caption = dropdown ? dropdown.find_first(L":root > caption") : element();
  return caption ? caption.text() : std::wstring();
}

}  // namespace trade_info

void ResetTradeInfoSettingsForTest() {
  trade_info::g_tradeInfoSettings = {};
}

// 650 high: placed below the main window's menu bar it fits a 768-line screen, frame and
// all (its goods list takes what height there is).
const WindowClassRegistration& CTradeInfoModifyWindow::Registration() {
  static const WindowClassRegistration r{"TradeInfoModifyWindow", "CTradeInfoModifyWindow",
                                         L"trade/trade_check/trade_info.html", L"修改订单", 1000, 650,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

CTradeInfoModifyWindow::~CTradeInfoModifyWindow() {
  tradeInfo_ = goodsList_ = element();
}

// Collects the handles into a vector first, so a caller can change rows while looping over them.
// With fixedrows="1" the walk starts at child 1; header and filter rows further down are still
// dropped by the class test.
std::vector<element> CTradeInfoModifyWindow::GoodsRows() const {
  std::vector<element> rows;
  if (!goodsList_) return rows;
  const int fixed = goodsList_.get_attribute_int(L"fixedrows", 0);
  // A negative attribute must become 0 before the cast, otherwise it would turn into a huge
  // unsigned start index and no row would be found.
  for (unsigned i = static_cast<unsigned>(fixed > 0 ? fixed : 0); i < goodsList_.children_count(); ++i) {
    element row = goodsList_.child(i);
    if (row.tag() == L"tr" && !row.test(L".header, .filter")) rows.push_back(row);
  }
  return rows;
}

// The two elements are looked up before the parameter is tested, so they are set even when nothing
// is loaded. The parameter is only read during this call and its pointer is not kept.
void CTradeInfoModifyWindow::OnCreate(void* param) {
  tradeInfo_ = FindCtrl(this, "#trade_info");
  goodsList_ = FindCtrl(this, "#tradegoods_list");
  const auto* p = static_cast<const TradeInfoModifyParam*>(param);
  if (!p) return;
  TradeID = p->TradeID;
  // TradeFrom arrives as text; one that does not start with a number becomes 0, which is not the
  // value 2 that opens extra fields in Load.
  Load(std::wcstol(p->TradeFrom.c_str(), nullptr, 10));
}

// `key` names the query whose data columns and cell bindings apply, and `fields` is owned by the
// caller so that one vector serves all rows of a query. The query must return the record id as its
// first column. Without a template or a list nothing is appended and the result is null.
element CTradeInfoModifyWindow::AppendBoundRow(const element& templ, const soci::row& r, const char* key,
                                               std::vector<std::string>& fields) {
  if (!templ || !goodsList_) return element();
  element row = templ.clone();
  goodsList_.append(row);
  std::set<std::string> dataColumns;
  CollectDataColumns(key, dataColumns);
  BindRowFields(fields, key, r, row, dataColumns);
  row.set_attribute(L"rec_id", qv::Utf8ToWide(db::CellText(r, 0)));
  return row;
}

void CTradeInfoModifyWindow::CheckCountRight() {
  if (!g_tradeInfoSettings.countGroups)
    g_tradeInfoSettings.countGroups = qv::Utf8ToWide(BasicTools::GetSysConfig("trade_check_bmodify_user_group"));
  // Starts from "no", since the member's default is 1; the loop below can only grant the right.
  bMayEditCount = 0;
  std::vector<std::wstring> mine, allowed;
  Split(L",", BasicTools::GetCurrentUser().GroupIds, mine, false);
  Split(L",", *g_tradeInfoSettings.countGroups, allowed, false);
  // One shared group is enough: a user in "3,7" with the setting "5,7" gets the right through 7.
  // Group "0" gets it whatever the setting says.
  for (const std::wstring& g : mine) {
    if (g == L"0") bMayEditCount = 1;
    for (const std::wstring& a : allowed)
      if (!g.empty() && g == a) bMayEditCount = 1;
  }
}

// The order of the steps matters: settings and row template first, then the order's fields, its
// status, the goods rows, the dropdowns, and last the snapshot and sums that build on them. An
// exception at any step ends the load there with a message; the window stays open with what was
// filled so far.
void CTradeInfoModifyWindow::Load(int tradeFrom) {
  try {
    const std::wstring groups = BasicTools::GetCurrentUser().GroupIds;
    const int modifySellCount = TradeInfoOnceInt(g_tradeInfoSettings.modifySellCount, "trade_check_bmodify_sellcount");
    // This shortcut is for a group list that is exactly "0". A list such as "0,3" goes through
    // CheckCountRight and is granted there when the setting restricts the counts.
    if (groups != L"0" && modifySellCount != 0)
      CheckCountRight();
    else
      bMayEditCount = 1;
    TradeFrom = tradeFrom;
    // The count right and TradeFrom are already set at this point, but without a valid id no order
    // is read and the page stays as it is.
    if (TradeID < 1) return;
    bManualLogisticsNo = TradeInfoOnceInt(g_tradeInfoSettings.manualLogisticsNo, "trade_Get_LogisticsNo_Manual");
    // The key ends in the user's id, so user 12 reads trade_Change_GoodsSpec_ADD_12. It is fetched
    // at every load and not kept in the once-only settings.
    bAddToCount = BasicTools::GetSysConfigInt("trade_Change_GoodsSpec_ADD_" +
                                              std::to_string(BasicTools::GetCurrentUserId())) != 0;
    SetCtrlBool(this, "#chk_goodspic_add", bAddToCount);
    if (TradeFrom == 2) {
      EnableElement(FindCtrl(this, "#shop"), true);
      EnableElement(FindCtrl(this, "#edit_postage_total"), true);
      EnableElement(FindCtrl(this, "#edit_trade_alltotal"), true);
      SetCtrlAttr(this, "#chk_brefresh_rcvtotal", L"style", L"display:block");
    }
    // Must come before the rows are filled, because the template is looked up through this
    // attribute below.
    if (BasicTools::GetSysConfigInt("trade_bModifySellPriceAndDiscount") < 1 && goodsList_)
      goodsList_.set_attribute(L"row_template", L".temp_goods >tr");

    // The stored phone and change time are read before the page is: a change that
    // lands in between then shows as a stale order at the save, never as lost.
    ForEachServerRow(
        "SELECT Tel, CAST(LastModifyTime AS CHAR) FROM g_trade_tradelist WHERE TradeID=:TradeID",
        [&](const soci::row& r) {
          // Both values are kept as the server's text; the cast in the query makes the change time
          // a plain string, so the later comparison does not depend on a date conversion.
          RealTel = qv::Utf8ToWide(db::CellText(r, 0));
          loadedModifyTime_ = db::CellText(r, 1);
          return false;
        },
        {TradeID});

    json::value result;
    if (tradeInfo_) tradeInfo_.xcall("bind", {json::value("trade_modify__get_tradeinfo"), json::value(TradeID)}, &result);
    // A result map with a `code` entry is how the page script reports a failed bind. Throwing
    // takes it to the catch below, so its error text is shown like that of a database error.
    if (result.is_map() && !result.get_item("code").is_undefined())
      throw std::runtime_error(qv::WideToUtf8(result.get_item("error").to_string()));
    // Read only after the bind has filled the page; the cash-on-delivery questions quote this
    // number.
    tradeNo_ = GetCtrlText(this, "#trade_info [field=TradeNO]", L"");

    const int warehouseId = GetCtrlInt(this, "#warehouse", 0);
    if (warehouseId != 0) {
      WarehouseType = BasicTools::GetWarehouseType(warehouseId);
      if (WarehouseType == 8) {
        EnableElement(FindCtrl(this, "#edit_postage_total"), true);
        EnableElement(FindCtrl(this, "#edit_trade_alltotal"), true);
      }
    }

    // An empty status field reads as 0 and so ends in the "status has changed" branch. Status 1
    // keeps the window but hides the save-and-review button; only status 2 leaves both.
    const int status = std::wcstol(GetCtrlText(this, "#trade_info [field=TradeStatus]", L"0").c_str(), nullptr, 10);
    if (status == 1) {
      SetCtrlAttr(this, "#btn_save_check", L"style", L"display:none");
    } else if (status != 2) {
      ShowMessage(false, L"订单状态已发生变更!", hwnd());
      // Posted rather than sent, because this still runs inside OnCreate: the close is handled
      // after creation has returned. The 2 is the number OnCancel gives for an order that was not
      // changed.
      win::PostMessageW(hwnd(), win::WM_CLOSE, 2, 0);
      return;
    }

    if (goodsList_) {
      // Rows are filled here rather than by the list binding: the editable cells are
      // inputs inside the cells, which the binding of whole cells leaves empty.
      const element templ = FindCtrl(this, qv::WideToUtf8(goodsList_.get_attribute(L"row_template", L"")));
      // Lives across the whole query, so every row is bound with the same vector.
      std::vector<std::string> fields;
      ForEachServerRow(
          "trade_chk__get_tradegoods",
          [&](const soci::row& r) {
            AppendBoundRow(templ, r, "trade_chk__get_tradegoods", fields);
            return true;
          },
          {TradeID});
      // Runs once all rows are in the list, since each row is a fresh copy of the template and has
      // its own SellCount cell.
      if (bMayEditCount != 1)
        for (const element& row : GoodsRows()) EnableElement(RowCell(row, L"SellCount"), false);
    }

    // Taken after the bind and before the user can act: these are the values the handlers go back
    // to when a change is refused.
    OrigLogisticID = GetCtrlInt(this, "#logistic", 0);
    OrigChargeType = GetCtrlInt(this, "#sd_chargetype", 0);
    LoadRegions();

    // Stays 0 when the local config has no such entry, so pictures are hidden by default.
    int showPictures = 0;
    ForEachRow(
        "select value from config where key='trade_infor_modify_bshowgoodspic'", LocalConfigSession(),
        [&](const soci::row& r) {
          showPictures = static_cast<int>(db::CellInt(r, 0));
          return false;
        });
    SetCtrlBool(this, "#chk_bshow_goodspic", showPictures != 0);
    // The list's `nopic` attribute hides the pictures; in that case the loop below is skipped too,
    // and they are fetched when the user first ticks the box.
    if (showPictures == 0 && goodsList_) goodsList_.set_attribute(L"nopic", L"");

    LoadSpecDropdowns();
    if (showPictures != 0)
      for (const element& row : GoodsRows()) LoadRowPicture(row);

    // Taken after the rows, regions and spec dropdowns are filled, so that what the load itself
    // writes into the page is in place before the originals are recorded.
    SnapshotOriginals();
    RefreshSums(false);

    if (TradeInfoOnceInt(g_tradeInfoSettings.batchGoods, "trade_infomodify_batchgoods") != 0 && goodsList_) {
      goodsList_.set_attribute(L"multiple", L"");
      goodsList_.set_attribute(L"checkable", L"");
    }
    int codeType = 0;
    ForEachRow(
        "select value from config where key='trade_infor_modify_codetype'", LocalConfigSession(),
        [&](const soci::row& r) {
          codeType = static_cast<int>(db::CellInt(r, 0));
          return false;
        });
    SetCtrlInt(this, "#sel_addgoods_type", codeType);
    // Read after RefreshSums, as the last step; an empty total field counts as 0.0000.
    OrigGoodsTotal = CtrlDecimal(this, "#edit_goods_total", L"0.0000");
  } catch (const std::exception& e) {
    ShowMessage(false, L"订单加载失败:" + db::ErrorMessageW(e), hwnd());
  }
}

// Each level needs the id chosen in the one above, so a list is bound first and its current option
// read afterwards. The walk stops at the first level without a choice: an order with a province
// but no city gets its city list and no district list.
void CTradeInfoModifyWindow::LoadRegions() {
  const element province = FindCtrl(this, "#sd_snd_province");
  const element city = FindCtrl(this, "#sd_snd_city");
  const element town = FindCtrl(this, "#sd_snd_town");
  if (!province) return;
  province.xcall("bind_select", {json::value("common__get_all_province")});
  const int provinceId = CurrentOptionVal(province);
  if (!provinceId || !city) return;
  city.xcall("bind_select", {json::value("common__get_city_by_provinceid"), json::value(provinceId)});
  const int cityId = CurrentOptionVal(city);
  if (!cityId || !town) return;
  town.xcall("bind_select", {json::value("common__get_district_by_cityid"), json::value(cityId)});
}

// The map keys must stay the same as those built in LoadSpecDropdowns, as FillSpecDropdown reads
// both. The columns differ: here the spec id is column 0, there it is column 1 behind the goods
// id.
std::vector<json::value> CTradeInfoModifyWindow::ReadGoodsSpecs(int goodsId) {
  std::vector<json::value> specs;
  ForEachServerRow(
      "trade_chk__goods_spec",
      [&](const soci::row& r) {
        json::value m = json::value::make_map();
        m.set_item("SpecID", json::value(static_cast<int>(db::CellInt(r, 0))));
        m.set_item("SpecName", json::value(qv::Utf8ToWide(db::CellText(r, 1))));
        m.set_item("SpecCode", json::value(qv::Utf8ToWide(db::CellText(r, 2))));
        m.set_item("SpecBarCode", json::value(qv::Utf8ToWide(db::CellText(r, 3))));
        specs.push_back(m);
        return true;
      },
      {goodsId});
  return specs;
}

void CTradeInfoModifyWindow::FillSpecDropdown(const element& row, const std::vector<json::value>& specs) {
  const element dropdown = RowCell(row, L"TradeSpecName");
  if (!dropdown) return;
  // Read before the options are replaced, and put back at the end, so refilling the list does not
  // lose the line's own spec.
  const std::wstring current = RowField(row, L"TradeSpecName", L"");
  // The caption is made read-only so that a spec can be picked but not typed.
  if (element caption = dropdown.find_first(L":root > caption")) caption.set_attribute(L"readonly", L"");
  element popup = dropdown.find_first(L"popup");
  if (!popup) return;
  while (popup.children_count() > 0) popup.child(0).destroy();
  for (const json::value& s : specs) {
    const std::wstring name = s.get_item("SpecName").get(L"");
    element option = element::create(*dropdown.document(), L"option", name);
    popup.append(option);
    // The name doubles as the option's value, which lets the text saved in `current` be set as the
    // dropdown's value below.
    option.set_attribute(L"value", name);
    option.set_attribute(L"specid", std::to_wstring(s.get_item("SpecID").get(0)));
    option.set_attribute(L"speccode", s.get_item("SpecCode").get(L""));
    option.set_attribute(L"specbarcode", s.get_item("SpecBarCode").get(L""));
  }
  dropdown.set_value(json::value(current));
  // With no spec or a single one there is nothing to choose, so the dropdown is opened only from
  // two specs on.
  EnableElement(dropdown, specs.size() >= 2);
}

void CTradeInfoModifyWindow::LoadSpecDropdowns() {
  // One query for the SKUs of all goods of the order, not one per line.
  std::map<int, std::vector<json::value>> byGoods;
  ForEachServerRow(
      "SELECT GoodsID, SpecID, SpecName, SpecCode, SpecBarCode FROM g_goods_goodsspec WHERE GoodsID "
      "IN(SELECT DISTINCT GoodsID FROM g_trade_goodslist WHERE TradeID=:TradeID AND GoodsID>0) AND bBlockUp=0",
      [&](const soci::row& r) {
        json::value m = json::value::make_map();
        m.set_item("SpecID", json::value(static_cast<int>(db::CellInt(r, 1))));
        m.set_item("SpecName", json::value(qv::Utf8ToWide(db::CellText(r, 2))));
        m.set_item("SpecCode", json::value(qv::Utf8ToWide(db::CellText(r, 3))));
        m.set_item("SpecBarCode", json::value(qv::Utf8ToWide(db::CellText(r, 4))));
        // Groups by column 0, the goods id, so lines with the same goods share one list.
        byGoods[static_cast<int>(db::CellInt(r, 0))].push_back(m);
        return true;
      },
      {TradeID});
  for (const element& row : GoodsRows()) {
    const std::wstring goodsText = row.get_attribute(L"data-GoodsID", L"");
    if (!goodsText.empty()) {
      // The index operator creates an empty list for goods without an unblocked spec; the dropdown
      // then ends up without options and disabled.
      FillSpecDropdown(row, byGoods[std::wcstol(goodsText.c_str(), nullptr, 10)]);
      continue;
    }
    // Lines whose row carries no goods id are resolved by their goods number, at the cost of up to
    // two queries each. A number that is not found leaves the dropdown untouched.
    int goodsId = 0;
    ForEachServerRow(
        "SELECT GoodsID FROM g_goods_goodslist WHERE GoodsNO=:GoodsNO",
        [&](const soci::row& r) {
          goodsId = static_cast<int>(db::CellInt(r, 0));
          return false;
        },
        {RowField(row, L"TradeGoodsNO", L"")});
    if (goodsId) FillSpecDropdown(row, ReadGoodsSpecs(goodsId));
  }
}

// Can be called repeatedly for the same row: the `loaded` mark lets each picture be requested
// once.
void CTradeInfoModifyWindow::LoadRowPicture(const element& row) {
  element picture = row.find_first(L"picture[field='PicName']");
  if (!picture || picture.has_attribute(L"loaded")) return;
  const std::wstring ref = ::Trim(ElementValueText(picture, L""));
  if (!ref.empty()) GetLocalPicturePath(ref, picture, true, true, true);
  // Set also when the line has no picture reference, so such a row is not looked at again.
  picture.set_attribute(L"loaded", L"");
}

void CTradeInfoModifyWindow::OnShowPicturesChanged() {
  if (!goodsList_) return;
  if (!GetCtrlBool(this, "#chk_bshow_goodspic")) {
    // Hiding only marks the list; pictures already loaded stay in their rows and reappear when the
    // mark is removed.
    goodsList_.set_attribute(L"nopic", L"");
    return;
  }
  goodsList_.remove_attribute(L"nopic");
  // Goes over all rows, but those already marked `loaded` return at once, so only rows not yet
  // handled cost anything.
  for (const element& row : GoodsRows()) LoadRowPicture(row);
}

// The old district belongs to the old province, so the district list is bound again with city 0
// instead of being left as it was.
void CTradeInfoModifyWindow::OnProvinceChanged() {
  const element province = FindCtrl(this, "#sd_snd_province");
  if (element city = FindCtrl(this, "#sd_snd_city"))
    city.xcall("bind_select", {json::value("common__get_city_by_provinceid"), json::value(CurrentOptionVal(province))});
  if (element town = FindCtrl(this, "#sd_snd_town"))
    town.xcall("bind_select", {json::value("common__get_district_by_cityid"), json::value(0)});
}

void CTradeInfoModifyWindow::OnCityChanged() {
  const element city = FindCtrl(this, "#sd_snd_city");
  if (element town = FindCtrl(this, "#sd_snd_town")) {
    // The old districts are cleared before the new ones are asked for, so they do not stay on show
    // if the city has none.
    town.xcall("clear_all", {});
    town.xcall("bind_select", {json::value("common__get_district_by_cityid"), json::value(CurrentOptionVal(city))});
  }
}

// Looks at the charge type the order was loaded with, where 4 is cash on delivery, not at the one
// now selected. A refusal therefore always returns to the loaded type, and each further change
// asks again.
void CTradeInfoModifyWindow::OnChargeTypeChanged() {
  if (OrigChargeType != 4) return;
  if (!AskYesNo(kTradeInfoCaption, hwnd(), L"订单" + tradeNo_ + L"是货到付款订单，你确定要修改该订单的结算方式？"))
    SetCtrlInt(this, "#sd_chargetype", OrigChargeType);
}

// Works in three steps: the question for cash-on-delivery orders, the ban on one carrier for split
// or merged orders, then the district alias for the new carrier. The first two put the loaded
// carrier back and leave before the alias is touched.
void CTradeInfoModifyWindow::OnLogisticChanged() {
  try {
    if (OrigChargeType == 4 &&
        !AskYesNo(kTradeInfoCaption, hwnd(), L"订单" + tradeNo_ + L"是货到付款订单，你确定要修改该订单的物流？")) {
      SetCtrlInt(this, "#logistic", OrigLogisticID);
      return;
    }
    const int logisticId = GetCtrlInt(this, "#logistic", 0);
    if (BasicTools::GetErpLogisticCode(logisticId) == L"JBD") {
      std::wstring tradeNo2;
      int split = 0;
      ForEachServerRow(
          "SELECT TradeNO2,bSplit FROM g_trade_tradelist WHERE TradeID=:TradeID",
          [&](const soci::row& r) {
            tradeNo2 = qv::Utf8ToWide(db::CellText(r, 0));
            split = static_cast<int>(db::CellInt(r, 1));
            return false;
          },
          {TradeID});
      // A comma in TradeNO2, as in "A1,A2", or a nonzero bSplit counts as merged or split. Both
      // are read from the server at this moment, not from the page.
      if (tradeNo2.find(L',') != std::wstring::npos || split != 0) {
        // Goes back to the carrier the order was loaded with, not to the one selected just before:
        // loaded with 5, changed to 8 and then to this carrier, it returns to 5.
        SetCtrlInt(this, "#logistic", OrigLogisticID);
        ShowMessage(false, L"拆分合并的订单物流不允许修改为京邦达", hwnd());
        return;
      }
    }
    const std::wstring province = DropdownCaption(FindCtrl(this, "#sd_snd_province"));
    const std::wstring city = DropdownCaption(FindCtrl(this, "#sd_snd_city"));
    const std::wstring town = DropdownCaption(FindCtrl(this, "#sd_snd_town"));
    std::wstring alias;
    ForEachServerRow(
        "SELECT DistrictAlias FROM g_cfg_districtalias WHERE Province=:Province AND City=:City AND "
        "District=:District AND LogisticID=:LogisticID",
        [&](const soci::row& r) {
          alias = qv::Utf8ToWide(db::CellText(r, 0));
          return false;
        },
        {province, city, town, logisticId});
    // Without an alias for this carrier the field gets city and district joined by a blank, so a
    // text left from the previous carrier never stays.
    if (alias.empty()) alias = city + L" " + town;
    SetCtrlText(this, "#trade_info [field=DistrictAlias]", alias);
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
  }
}

// Refreshes the stock shown in each goods line for the new warehouse, with one query per line. A
// failure stops the loop, so lines before it already show the new figure and the rest the old one.
void CTradeInfoModifyWindow::OnWarehouseChanged() {
  const int warehouseId = GetCtrlInt(this, "#warehouse", 0);
  if (warehouseId <= 0) return;
  try {
    for (const element& row : GoodsRows()) {
      // Declared inside the loop so that a line without a stock record does not show the figure of
      // the line before it.
      decimal stock;
      auto take = [&](const soci::row& r) {
        stock = decimal(db::CellText(r, 0));
        return false;
      };
      // A pack line has its stock worked out by a named query from its FitID; other lines read the
      // stock table by SpecID. The named query gets the warehouse id as text, the plain one as a
      // number.
      if (row.get_attribute(L"data-bFit", L"") == L"1")
        ForEachServerRow("common__getfitgoods_stock", take,
                         {row.get_attribute_int(L"data-FitID", 0), std::to_string(warehouseId)});
      else
        ForEachServerRow("select Stock from g_stock_spec where SpecID=:SpecID and WarehouseID=:WarehouseID ", take,
                         {row.get_attribute_int(L"data-SpecID", 0), warehouseId});
      BasicTools::SetGoodsCountValue("[field=Stock]", stock, row);
    }
  } catch (const std::exception&) {
    ShowMessage(false, L"网络错误，请重试", hwnd());
  }
}

// A remark has no effect on amounts, so the list is only marked as changed and nothing is
// recalculated.
void CTradeInfoModifyWindow::OnLineRemarkEdited() {
  if (goodsList_) goodsList_.set_attribute(L"changed", L"true");
}

// Cancelling can still return 1: the `even_changed` mark on the order's element tells the caller
// that the order was changed before the dialog was closed. Without the element the result is 2.
void CTradeInfoModifyWindow::OnCancel() {
  CloseWithResult(this, tradeInfo_ && tradeInfo_.has_attribute(L"even_changed") ? 1 : 2);
}

bool CTradeInfoModifyWindow::HandleEvent(const element& he, unsigned group, void* params) {
  using namespace htmlayout;
  using W = CTradeInfoModifyWindow;
  // Static because the table holds only selectors and member pointers, the same for every window;
  // the instance comes in at the dispatch. New entries go before the empty one that closes the
  // table.
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[btn_save]", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[field='SellCount'],[field='SellPrice'],[field='Discount']",
               EDIT_VALUE_CHANGED, &W::OnAmountEdited),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tradegoods_list", TABLE_ROW_DBL_CLICK, &W::OnRowDoubleClick),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_goods", BUTTON_CLICK, &W::OnSelectGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_select_goodsfit", BUTTON_CLICK, &W::OnSelectGoodsFit),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_delete_goods", BUTTON_CLICK, &W::OnDeleteGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#aplay_all", BUTTON_CLICK, &W::OnApplyAll),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sd_snd_province", SELECT_SELECTION_CHANGED, &W::OnProvinceChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sd_snd_city", SELECT_SELECTION_CHANGED, &W::OnCityChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#logistic", SELECT_SELECTION_CHANGED, &W::OnLogisticChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#sd_chargetype", SELECT_SELECTION_CHANGED, &W::OnChargeTypeChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#warehouse", SELECT_SELECTION_CHANGED, &W::OnWarehouseChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#cmd_quick_lack_servicescase", MENU_ITEM_CLICK, &W::OnLackServiceCase),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[field='PostageTotal'], [field='RcvTotal']", EDIT_VALUE_CHANGED,
               &W::OnPostageEdited),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[field=TradeSpecName]", SELECT_SELECTION_CHANGED, &W::OnSpecChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_share_favourable", BUTTON_CLICK, &W::OnShareFavourable),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#tradegoods_list [field=Remark]", EDIT_VALUE_CHANGED, &W::OnLineRemarkEdited),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[field=SellPriceDis]", EDIT_VALUE_CHANGED, &W::OnDiscountedPriceEdited),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_barcode_addgoods", BUTTON_CLICK, &W::OnAddByCode),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#chk_bshow_goodspic", BUTTON_STATE_CHANGED, &W::OnShowPicturesChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#chk_goodspic_add", BUTTON_STATE_CHANGED, &W::OnAddModeChanged),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  // The base class sees an event only when no entry of the map has handled it.
  return DispatchEventMap(this, map, he, group, params) || CBaseWindow::HandleEvent(he, group, params);
}

QV_REGISTER_WINDOW(CTradeInfoModifyWindow);
