/*
 * Creates or changes a customs filing from one form, with editing_ deciding between INSERT and
 * UPDATE. OnCreate sets that mode, loads the record and remembers its SpecID. OnSave settles the
 * SpecID first, then reads and checks the fields into a FilingFields, and opens the connection
 * only when all of them pass. The statements bind by position, so the column list, Values() and
 * the UPDATE's SET list must keep the same order.
 */
#include "orders/trade_hg_filing_edit/trade_hg_filing_edit_window.h"

#include <soci/soci.h>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "widgets/pickers/picker_common.h"
#include "orders/common/hg_bind_panel.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"

using htmlayout::dom::element;

namespace trade_hg {

namespace {

// Sixteen columns, matched by position with Values() and with the sixteen leading question marks
// of the INSERT. A new column has to go into the same place in all of these and in the UPDATE's
// SET list.
constexpr const char* kColumns =
    "ProductID, OrgID, TariffNO, HgGoodsName, HgGoodsEnName, HgStatus, bGjLock, HsCode, Property, HgBrand, "
    "OriginPlace, HgUnit, Tax, NetWeight, ValueAddedTax, ConsumptionTax";

db::SqlValues Values(const FilingFields& f) {
  return {f.productId, f.orgId,     f.tariffNo,      f.goodsName,     f.goodsEnName, f.hgStatus,
          f.gjLock,    f.hsCode,    f.property,      f.brand,         f.originPlace, f.unit,
          f.tax,       f.netWeight, f.valueAddedTax, f.consumptionTax};
}

}  // namespace

// Blanks around the number are dropped, so " 13 " gives 13 and a field of blanks gives 0. For
// "abc" it returns nullopt instead of throwing, which lets OnSave name the field at fault.
std::optional<decimal> ParseRate(const std::wstring& text) {
  const std::wstring t = Trim(text);
  if (t.empty()) return decimal(0);
  if (!decimal::IsDecimal(t)) return std::nullopt;
  return decimal(t);
}

void InsertFiling(soci::session& session, const FilingFields& f, int specId) {
  db::SqlValues v = Values(f);
  std::string sql = std::string("INSERT INTO g_hg_specmatch(") + kColumns;
  // A bound filing takes a seventeenth value, the SpecID, which must follow the sixteen fields.
  // Without a binding, SpecID and BindTime are left out of the statement and take the table's
  // defaults.
  if (specId > 0) {
    sql += ", SpecID, CreateTime, BindTime) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?, NOW(), NOW())";
    v.push_back(specId);
  } else {
    sql += ", CreateTime) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?, NOW())";
  }
  ExecuteWithValues(session, sql, v);
}

bool UpdateFiling(soci::session& session, int recId, const FilingFields& f, int specId) {
  db::SqlValues v = Values(f);
  std::string sql =
      "UPDATE g_hg_specmatch SET ProductID=?, OrgID=?, TariffNO=?, HgGoodsName=?, HgGoodsEnName=?, "
      "HgStatus=?, "
      "bGjLock=?, HsCode=?, Property=?, HgBrand=?, OriginPlace=?, HgUnit=?, Tax=?, NetWeight=?, "
      "ValueAddedTax=?, "
      "ConsumptionTax=?, ";
  if (specId > 0) {
    sql += "SpecID=?, CreateTime=NOW(), BindTime=NOW() WHERE RecID=?";
    v.push_back(specId);
  } else {
    // Without a specId the stored SpecID and BindTime stay as they are; this function does not
    // unbind.
    sql += "CreateTime=NOW() WHERE RecID=?";
  }
  // The RecID goes last because its placeholder stands in the WHERE clause, after the optional
  // SpecID.
  v.push_back(recId);
  if (ExecuteCountingRows(session, sql, v) > 0) return true;
  // A save within the same second changes nothing yet names an existing filing.
  int found = 0;
  // Tells the two reasons for a count of 0 apart. If the same values are saved twice in one
  // second, CreateTime is equal too and no row changes, but the count here is 1 and the result
  // true. If the filing was deleted meanwhile, the count is 0 and the result false.
  ForEachRow("SELECT COUNT(*) FROM g_hg_specmatch WHERE RecID=?", session,
             [&](const soci::row& r) {
               found = db::CellInt(r, 0) > 0 ? 1 : 0;
               return false;
             },
             {recId});
  return found != 0;
}

}  // namespace trade_hg

const WindowClassRegistration& CTradeHgSpecNewWindow::Registration() {
  static const WindowClassRegistration r{"TradeHgSpecNewWindow",
                                         "CTradeHgSpecNewWindow",
                                         L"trade/trade_hg/trade_hg_filing_edit.html",
                                         L"货品映射新建",
                                         800,
                                         600,
                                         0x928C0000,
                                         0x928C0000,
                                         0};
  return r;
}

CTradeHgSpecNewWindow::~CTradeHgSpecNewWindow() {
  form_ = element();
}

void CTradeHgSpecNewWindow::OnCreate(void* param) {
  form_ = FindCtrl(this, "#div_fullinfo");
  // With no parameter editing_ stays false, and OnSave then inserts a new filing.
  if (!param || !form_) return;
  editing_ = true;
  recId_ = *static_cast<int*>(param);
  try {
    form_.xcall("bind", {json::value("trade_hg_specmatch_recid"), json::value(recId_)});
  } catch (const std::exception&) {
  }
  // Read after the bind, so that it sees what the load left on the form. It is 0 when the
  // attribute is missing, for example after a failed load.
  loadedSpecId_ = form_.get_attribute_int(L"data-SpecID", 0);
  // The load writes the states' texts; the drop-downs take their codes back.
  RestoreCode("[field=HgStatus]", form_.get_attribute_int(L"data-HgStatus", 0));
  RestoreCode("[field=bGjLock]", form_.get_attribute_int(L"data-bGjLock", 0));
}

// A field that the page does not have is skipped.
void CTradeHgSpecNewWindow::RestoreCode(const char* field, int code) {
  const element e = FindCtrl(this, field);
  if (e) e.set_value(json::value(code));
}

bool CTradeHgSpecNewWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CTradeHgSpecNewWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_bindspec", BUTTON_CLICK, &W::OnBindSpec),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_bindfit", BUTTON_CLICK, &W::OnBindPack),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_cancelbind", BUTTON_CLICK, &W::OnClearBinding),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnClose),
      {},
  };
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

void CTradeHgSpecNewWindow::Say(const std::wstring& text) {
  ShowMessage(false, text, hwnd());
  win::SetFocus(hwnd());
}

void CTradeHgSpecNewWindow::OnBindSpec() {
  trade_hg::BindPanelSpec(hwnd(), FindCtrl(this, "#ft_bindinfo"));
}

void CTradeHgSpecNewWindow::OnBindPack() {
  trade_hg::BindPanelPack(hwnd(), FindCtrl(this, "#ft_bindinfo"));
}

void CTradeHgSpecNewWindow::OnClearBinding() {
  trade_hg::ClearPanelBinding(FindCtrl(this, "#ft_bindinfo"));
}

void CTradeHgSpecNewWindow::OnSave() {
  const std::optional<int> chosen = trade_hg::PanelSpecId(FindCtrl(this, "#ft_bindinfo"));
  // A SpecID in the panel wins; 0 or none falls back to the one loaded. With 12 loaded and nothing
  // chosen the save writes 12 again, and also renews BindTime. A new filing has 0 loaded, so
  // without a choice it comes to the question below.
  const int specId = chosen && *chosen != 0 ? *chosen : loadedSpecId_;
  if (specId <= 0 && !goods_pick::Ask(hwnd(), L"当前绑定货品信息为空,确定保存?")) return;
  trade_hg::FilingFields f;
  f.productId = GetCtrlText(this, "[field=ProductID]", L"");
  // The product number is the one text that must be filled; the other texts may be stored empty.
  if (f.productId.empty()) return Say(L"货号不能为空!");
  f.orgId = GetCtrlInt(this, "[field=OrgID]", 0);
  f.tariffNo = GetCtrlText(this, "[field=TariffNO]", L"");
  f.goodsName = GetCtrlText(this, "[field=HgGoodsName]", L"");
  f.goodsEnName = GetCtrlText(this, "[field=HgGoodsEnName]", L"");
  f.hgStatus = GetCtrlInt(this, "[field=HgStatus]", 0);
  f.gjLock = GetCtrlInt(this, "[field=bGjLock]", 0);
  f.hsCode = GetCtrlText(this, "[field=HsCode]", L"");
  f.property = GetCtrlText(this, "[field=Property]", L"");
  f.brand = GetCtrlText(this, "[field=HgBrand]", L"");
  f.originPlace = GetCtrlText(this, "[field=OriginPlace]", L"");
  f.unit = GetCtrlText(this, "[field=HgUnit]", L"");
  // Rates go to the server as numbers, so a stray text is named here instead of
  // being converted there.
  const struct {
    const char* field;
    const wchar_t* caption;
    decimal* out;
  } rates[] = {{"[field=Tax]", L"税率", &f.tax},
               {"[field=NetWeight]", L"净重(千克)", &f.netWeight},
               {"[field=ValueAddedTax]", L"增值税率", &f.valueAddedTax},
               {"[field=ConsumptionTax]", L"消费税率", &f.consumptionTax}};
  // Stops at the first text that is not a number and shows that field's caption. The statement
  // runs after this loop, so a bad last rate leaves the database untouched even though the earlier
  // ones are already in f.
  for (const auto& r : rates) {
    const std::optional<decimal> v = trade_hg::ParseRate(GetCtrlText(this, r.field, L""));
    if (!v) return Say(std::wstring(r.caption) + L"不是有效的数字!");
    *r.out = *v;
  }
  try {
    soci::session& s = *CreateDbConnection();
    if (!editing_) {
      trade_hg::InsertFiling(s, f, specId);
    } else if (!trade_hg::UpdateFiling(s, recId_, f, specId)) {
      // The row is gone, so the window stays open with the typed values instead of reporting a
      // save.
      return Say(L"保存失败，映射不存在");
    }
  } catch (const std::exception&) {
    return Say(L"保存发生异常!");
  }
  Say(L"保存成功!");
  CloseWithResult(this, 1);
}

// As the frame's close button: the modal run's default result.
void CTradeHgSpecNewWindow::OnClose() {
  // Posted, so the window is still whole while this click handler returns.
  win::PostMessageW(hwnd(), win::WM_CLOSE, 0, 0);
}

QV_REGISTER_WINDOW(CTradeHgSpecNewWindow);
