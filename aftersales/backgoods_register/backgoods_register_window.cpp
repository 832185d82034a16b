// The returned-parcel registration: goods lines from the pickers and the scanner, the
// total, and the save of the pre-return, its lines and its stock-in in one transaction.
#include "aftersales/backgoods_register/backgoods_register_window.h"

#include <soci/soci.h>

#include <exception>
#include <set>
#include <string>
#include <vector>

#include "app/binding/record_binding.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/stored_check.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/events.h"
#include "platform/win/dialogs.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/pickers.h"
#include "services/basic_tools/text_tools.h"
#include "services/goods_utils/goods_queries.h"
#include "services/goods_utils/picker_params.h"
#include "services/goods_utils/pickers.h"
#include "services/stock_utils/stock_documents.h"

using htmlayout::dom::element;

namespace backgoods_register {

long long WholePieces(const std::wstring& raw) {
  const std::wstring text = Trim(raw);
  if (text.empty() || !BasicTools::IsDecimalText(text)) return 0;
  try {
    return decimal(text).Floor().ToInt();
  } catch (const std::exception&) {
    return 0;  // beyond what a count cell can hold
  }
}

bool StoredCount(const std::wstring& raw, decimal& out) {
  const std::wstring text = Trim(raw);
  if (text.empty()) {
    out = decimal(0);
    return true;
  }
  if (!BasicTools::IsDecimalText(text)) return false;
  out = decimal(text);
  return true;
}

namespace parcel_helpers {

constexpr wchar_t kParcelCaption[] = L"雀洛管理系统";
constexpr int kParcelFlagType = 12;

void ParcelTell(win::HWND owner, const std::wstring& text) { win::MessageBoxW(owner, text.c_str(), kParcelCaption, win::MB_OK); }
bool ParcelAsk(win::HWND owner, const std::wstring& text, unsigned icon = 0) {
  return win::MessageBoxW(owner, text.c_str(), kParcelCaption, win::MB_YESNO | icon) == win::IDYES;
}

element ParcelCell(const element& row, const wchar_t* field) {
  return row ? row.find_first(std::wstring(L"[field='") + field + L"']") : element();
}
std::wstring ParcelCellText(const element& row, const wchar_t* field) {
  const element e = ParcelCell(row, field);
  if (!e) return L"";
  return e.tag() == L"input" ? ElementValueText(e, L"") : e.text();
}
void SetCellText(const element& e, const std::wstring& text) {
  if (!e) return;
  if (e.tag() == L"input")
    e.set_value(json::value(text));
  else
    e.set_text(text);
}
void SetParcelCellText(const element& row, const wchar_t* field, const std::wstring& text) {
  SetCellText(ParcelCell(row, field), text);
}

std::vector<element> ParcelRows(const element& list) {
  std::vector<element> out;
  if (list)
    for (element row : list.select_all(L":root > tr:not(.header)")) out.push_back(row);
  return out;
}

int ParcelInt(const char* sql, const db::SqlValues& values = {}) {
  int out = 0;
  ForEachServerRow(
      sql,
      [&](const soci::row& r) {
        out = static_cast<int>(db::CellInt(r, 0));
        return false;
      },
      values);
  return out;
}

// A refusal inside the save: its message is shown, the transaction goes back.
struct ParcelRefused {};

struct ParcelLine {
  bool fit = false;
  int specId = 0;
  decimal count;
  std::wstring remark, goodsNo, goodsName, specCode, specName, barcode;
  bool multiSpec = false;
};

}  // namespace parcel_helpers
}  // namespace backgoods_register

using backgoods_register::StoredCount;
using backgoods_register::WholePieces;
using namespace backgoods_register::parcel_helpers;

const WindowClassRegistration& CBackGoodsRegisteWindow::Registration() {
  static const WindowClassRegistration r{"BackGoodsRegisteWindow", "CBackGoodsRegisteWindow",
                                         L"sales_service/sellback/backgoods_register.html", L"退货预入库", 1000, 600,
                                         0x120C0000, 0x520C0000, 0};
  return r;
}

CBackGoodsRegisteWindow::~CBackGoodsRegisteWindow() {
  lines_.clear();
  list_ = scanField_ = totalText_ = lastCodeText_ = element();
}

void CBackGoodsRegisteWindow::OnCreate(void*) {
  list_ = FindCtrl(this, "#tb_list");
  scanField_ = FindCtrl(this, "#edt_barcode");
  totalText_ = FindCtrl(this, "#sp_goodscount");
  lastCodeText_ = FindCtrl(this, "#td_hisbarcode");
  rowsKept_ = list_ ? list_.children_count() : 0;
}

bool CBackGoodsRegisteWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CBackGoodsRegisteWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_addgoods", BUTTON_CLICK, &W::OnAddGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_addfitgoods", BUTTON_CLICK, &W::OnAddFitGoods),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_delete", BUTTON_CLICK, &W::OnDeleteLine),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_barcode_input", BUTTON_CLICK, &W::OnScan),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#add_flag", BUTTON_CLICK, &W::OnNewFlag),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  if (DispatchEventMap(this, map, he, group, prm)) return true;
  if (group == HANDLE_BEHAVIOR_EVENT && prm && list_) {
    const auto* p = static_cast<const BEHAVIOR_EVENT_PARAMS*>(prm);
    // a count typed into a line: that line and the total change
    if (p->cmd == EDIT_VALUE_CHANGED && p->heTarget)
      if (const element cell = p->heTarget.find_nearest_parent(L"[field='SellCount']"); cell && cell.is_inside(list_)) {
        OnCountTyped(cell);
        return true;
      }
  }
  if (group == HANDLE_BEHAVIOR_EVENT && prm) {
    const auto* p = static_cast<const BEHAVIOR_EVENT_PARAMS*>(prm);
    if (p->cmd == TABLE_ROW_DBL_CLICK && p->heTarget)
      for (element up = p->heTarget; up; up = up.parent())
        if (up == list_) return OnDeleteLine(), true;
  }
  return CBaseWindow::HandleEvent(he, group, prm);
}

// ---- the kept lines ----

void CBackGoodsRegisteWindow::KeepLine(const element& row) {
  const std::pair<bool, int> key{row.get_attribute_int(L"data-bFit", 0) == 1, row.get_attribute_int(L"data-SpecID", 0)};
  KeptLine line{row, ParcelCell(row, L"SellCount"), 0};
  line.pieces = WholePieces(ParcelCellText(row, L"SellCount"));
  pieces_ += line.pieces;
  // the first line of a key is the one a scan counts up, as a search of the rows finds it
  lineOf_.emplace(key, lines_.size());
  lines_.push_back(std::move(line));
}

CBackGoodsRegisteWindow::KeptLine* CBackGoodsRegisteWindow::KeptLineOf(bool isPack, int id) {
  if (!list_) return nullptr;
  // rows that came or went behind the window's back: the page is read again
  if (list_.children_count() != rowsKept_) RecountParcelGoods();
  const auto it = lineOf_.find({isPack, id});
  if (it == lineOf_.end()) return nullptr;
  KeptLine& line = lines_[it->second];
  if (line.row.parent() == list_) return &line;
  RecountParcelGoods();
  const auto again = lineOf_.find({isPack, id});
  return again == lineOf_.end() ? nullptr : &lines_[again->second];
}

void CBackGoodsRegisteWindow::ShowTotal() {
  if (totalText_) totalText_.set_value(json::value(std::to_wstring(pieces_)));
}

void CBackGoodsRegisteWindow::OnCountTyped(const element& cell) {
  for (KeptLine& line : lines_)
    if (line.count == cell) {
      const long long pieces = WholePieces(cell.tag() == L"input" ? ElementValueText(cell, L"") : cell.text());
      pieces_ += pieces - line.pieces;
      line.pieces = pieces;
      return ShowTotal();
    }
  RecountParcelGoods();
}

void CBackGoodsRegisteWindow::AddParcelLine(int id, bool isPack) {
  if (id <= 0 || !list_) return;
  if (KeptLine* line = KeptLineOf(isPack, id)) {
    ++line->pieces;
    ++pieces_;
    SetCellText(line->count, std::to_wstring(line->pieces));
    line->row.scroll_to_view(false);
    BasicTools::UnselectAllRows(line->row);
    return;
  }
  const element templ = FindCtrl(this, ".temp tr");
  if (!templ) return;
  const char* key = isPack ? "sellback_backgoods_get_fitinfo_specid" : "sellback_backgoods_get_goodsinfo_specid";
  element row;
  try {
    ForEachServerRow(
        key,
        [&](const soci::row& r) {
          row = templ.clone();
          list_.append(row);
          std::vector<std::string> fields;
          std::set<std::string> dataColumns;
          CollectDataColumns(key, dataColumns);
          BindRowFields(fields, key, r, row, dataColumns);
          const bool multi = !isPack && db::CellInt(r, 9) == 1;
          SetParcelCellText(row, L"bFit", isPack ? L"是" : L"否");
          SetParcelCellText(row, L"bMultiSpec", multi ? L"是" : L"否");
          return false;
        },
        {id});
  } catch (const std::exception&) {
    if (row) row.destroy();
    ParcelTell(hwnd(), L"网络错误，请重试");
    return;
  }
  if (!row) return;
  KeepLine(row);
  rowsKept_ = list_.children_count();
  row.scroll_to_view(false);
  BasicTools::UnselectAllRows(row);
}

void CBackGoodsRegisteWindow::RecountParcelGoods() {
  lines_.clear();
  lineOf_.clear();
  pieces_ = 0;
  for (const element& row : ParcelRows(list_)) KeepLine(row);
  rowsKept_ = list_ ? list_.children_count() : 0;
  ShowTotal();
}

void CBackGoodsRegisteWindow::OnAddGoods() {
  std::vector<int> specs;
  if (!GoodsUtils::SelectSpecs(&specs, true, hwnd())) return;
  for (int spec : specs) AddParcelLine(spec, false);
  ShowTotal();
}

void CBackGoodsRegisteWindow::OnAddFitGoods() {
  std::vector<int> ids;
  GoodsFitPickParams params;
  params.bMulti = false;
  params.result = &ids;
  if (RunWindowModalByName("GoodsFitSelectWindow", hwnd(), &params, nullptr) != 1) return;
  for (int id : ids) AddParcelLine(id, true);
  ShowTotal();
}

void CBackGoodsRegisteWindow::OnDeleteLine() {
  const element row = list_ ? list_.find_first(L":root > tr:checked") : element();
  if (!row || !ParcelAsk(hwnd(), L"确定要删除该货品!", win::MB_ICONINFORMATION)) return;
  row.destroy();
  RecountParcelGoods();
}

void CBackGoodsRegisteWindow::OnScan() {
  const std::wstring text = Trim(scanField_ ? ValueToText(GetElementValue(scanField_), L"", false) : std::wstring());
  if (text.empty()) return;
  const json::value hit = GoodsUtils::ResolveBarcode(hwnd(), text, false);
  if (lastCodeText_) lastCodeText_.set_value(json::value(text));
  if (!hit.is_map()) {
    ParcelTell(hwnd(), L"没有找到该条码对应的货品!");
    if (scanField_) scanField_.set_focus();
    return;
  }
  // One piece per scan, whatever count the barcode stands for.
  AddParcelLine(ValueToInt(hit.get_item("SpecID"), 0), ValueToInt(hit.get_item("bFit"), 0) == 1);
  ShowTotal();
  if (scanField_) {
    scanField_.set_value(json::value(L""));
    scanField_.set_focus();
  }
}

void CBackGoodsRegisteWindow::OnNewFlag() {
  int type = kParcelFlagType;
  if (RunWindowModalByName("FlagWindow", hwnd(), &type, nullptr) != 1) return;
  if (element flag = FindCtrl(this, "#sel_flag")) flag.xcall("refresh", {});
}

void CBackGoodsRegisteWindow::OnCancel() { CloseWithResult(this, 2); }

void CBackGoodsRegisteWindow::LockRegisterForm() {
  SetCtrlState(this, "#div_main", htmlayout::STATE_DISABLED, 0);
  if (element save = FindCtrl(this, "#btn_save")) {
    save.set_text(L"新建");
    save.set_attribute(L"bsave", L"0");
  }
}

void CBackGoodsRegisteWindow::ResetRegisterForm() {
  SetCtrlState(this, "#div_main", 0, htmlayout::STATE_DISABLED);
  if (list_) list_.xcall("clear_all", {});
  ClearListElement(list_, true);
  lines_.clear();
  lineOf_.clear();
  pieces_ = 0;
  rowsKept_ = list_ ? list_.children_count() : 0;
  if (element main = FindCtrl(this, "#div_main"))
    for (element edit : main.select_all(L"input[type='text'], input:not([type])")) edit.set_value(json::value(L""));
  SetCtrlText(this, "#sp_goodscount", L"0");
  if (element save = FindCtrl(this, "#btn_save")) {
    save.set_text(L"保存");
    save.set_attribute(L"bsave", L"1");
  }
}

void CBackGoodsRegisteWindow::OnSave() {
  const element button = FindCtrl(this, "#btn_save");
  if (!button || button.get_attribute(L"bsave", L"1") != L"1") {
    ResetRegisterForm();
    return;
  }
  if (SaveParcel()) {
    LockRegisterForm();
    ParcelTell(hwnd(), L"保存成功!");
  }
}

bool CBackGoodsRegisteWindow::SaveParcel() {
  const int warehouse = GetCtrlInt(this, "#sel_warehouse", 0);
  const int logistic = GetCtrlInt(this, "#sel_logistic", 0);
  const std::wstring postId = GetCtrlText(this, "#edt_postid", L"");
  const int flag = GetCtrlInt(this, "#sel_flag", 0);
  const std::wstring remark = GetCtrlText(this, "#edt_remark", L"");
  const std::vector<element> rows = ParcelRows(list_);
  if (rows.empty()) return ParcelTell(hwnd(), L"货品列表为空!"), false;
  if (warehouse < 1) return ParcelTell(hwnd(), L"请选择仓库!"), false;
  // A typed freight or count that is no number is refused, not stored as 0.
  decimal postage(0);
  const std::wstring postageText = Trim(GetCtrlText(this, "#edt_postage", L""));
  if (!postageText.empty()) {
    if (!BasicTools::IsDecimalText(postageText)) {
      ParcelTell(hwnd(), L"到付邮资不是有效的数值,请重新输入.");
      if (element e = FindCtrl(this, "#edt_postage")) e.set_focus();
      return false;
    }
    postage = decimal(postageText);
  }
  std::vector<ParcelLine> lines;
  for (const element& row : rows) {
    ParcelLine l;
    if (!StoredCount(ParcelCellText(row, L"SellCount"), l.count)) {
      ParcelTell(hwnd(), L"货品数量不是有效的数字!");
      BasicTools::UnselectAllRows(row);
      if (element e = ParcelCell(row, L"SellCount")) e.set_focus();
      return false;
    }
    l.fit = row.get_attribute_int(L"data-bFit", 0) == 1;
    l.specId = row.get_attribute_int(L"data-SpecID", 0);
    l.remark = ParcelCellText(row, L"Remark");
    l.goodsNo = ParcelCellText(row, L"GoodsNo");
    l.goodsName = ParcelCellText(row, L"GoodsName");
    l.specCode = ParcelCellText(row, L"SpecCode");
    l.specName = ParcelCellText(row, L"SpecName");
    l.barcode = ParcelCellText(row, L"SpecBarCode");
    l.multiSpec = ParcelCellText(row, L"bMultiSpec") == L"是";
    lines.push_back(std::move(l));
  }
  if (Trim(postId).empty() &&
      !ParcelAsk(hwnd(), L"输入物流物流单号会方便后面引用该预入库单,确定不填写物流单号?"))
    return false;

  int registeId = 0, stockinId = 0;
  try {
    CTransactionGuard guard(CreateDbConnection());
    try {
      ExecuteSql(
          "INSERT INTO g_sellback_preback(RegOperator, WarehouseID, LogisticID, PostID, Postage, FlagID,Remark, "
          "CreateTime) VALUES(:RegOperator, :WarehouseID, :LogisticID, :PostID, :Postage,:FlagID, :Remark, NOW());",
          {BasicTools::GetCurrentUserId(), warehouse, logistic, postId, postage, flag, remark});
      registeId = ParcelInt("SELECT LAST_INSERT_ID();");
      if (registeId < 1) {
        ParcelTell(hwnd(), L"保存失败!");
        throw ParcelRefused{};
      }
      for (const ParcelLine& l : lines)
        ExecuteSql(
            "INSERT INTO g_sellback_prebackgoodslist(RegisteID, bFit, SpecID, SellCount, Remark, GoodsNo, GoodsName, "
            "SpecCode, SpecName, bMultiSpec, SpecBarCode) VALUES(:RegisteID, :bFit, :SpecID, :SellCount, :Remark, "
            ":GoodsNo, :GoodsName, :SpecCode, :SpecName, :bMultiSpec, :SpecBarCode)",
            {registeId, l.fit ? 1 : 0, l.specId, l.count, l.remark, l.goodsNo, l.goodsName, l.specCode, l.specName,
             l.multiSpec ? 1 : 0, l.barcode});
      StockinHeader header;
      header.WarehouseID = warehouse;
      header.OperationType = 3;
      header.Remark = remark;
      header.TargetID = 0;
      header.TheCause = L"售后退货预入库";
      header.OtherCost = decimal(0);
      header.ProviderID = 0;
      stockinId = StockUtils::CreateStockin(header, decimal(0));
      if (stockinId < 1) {
        ParcelTell(hwnd(), L"退货预入库开入库单失败!");
        throw ParcelRefused{};
      }
      for (const ParcelLine& l : lines) {
        struct Member {
          int spec;
          decimal count;
        };
        std::vector<Member> members;
        if (!l.fit) {
          members.push_back({l.specId, l.count});
        } else {
          ForEachServerRow(
              "SELECT SpecID, GoodsCount FROM g_goods_fitdetail WHERE FitID=:FitID",
              [&](const soci::row& r) {
                members.push_back({static_cast<int>(db::CellInt(r, 0)), decimal(db::CellText(r, 1)) * l.count});
                return true;
              },
              {l.specId});
        }
        // A line that cannot be written raises: the whole parcel goes back.
        for (const Member& m : members) {
          StockinLine line;
          line.StockinID = stockinId;
          line.SpecID = m.spec;
          line.GoodsCount = m.count;
          line.PositionsID = 0;
          StockUtils::AddStockinDetail(line, decimal(0));
        }
      }
      const StockOpResult checked = StockUtils::AutoCheckStockin(stockinId);
      if (ValueToInt(checked.get_item("code"), -1) < 0) {
        ParcelTell(hwnd(), ValueToText(checked.get_item("msg"), L"", false));
        throw ParcelRefused{};
      }
      ExecuteSql("UPDATE  g_sellback_preback SET StockInTime=NOW(), StockInID=:StockInID WHERE RegisteID=:RegisteID",
                 {stockinId, registeId});
      guard.Commit();
    } catch (const ParcelRefused&) {
      guard.Rollback();
      return false;
    }
  } catch (const std::exception& e) {
    if (!db::IsLostReply(e) || registeId < 1 || stockinId < 1) {
      if (db::IsLostReply(e))
        ParcelTell(hwnd(), L"网络中断，退货预入库单未保存，请在连接恢复后重新保存");
      else
        ParcelTell(hwnd(), L"保存中出现异常,保存失败!");
      return false;
    }
    // The commit may have arrived: the parcel carrying its stock-in tells, and
    // nothing is sent twice.
    const db::StoredCheck stored = db::CheckStoredAfterLoss([&] {
      return ParcelInt("SELECT COUNT(*) FROM g_sellback_preback WHERE RegisteID=:RegisteID AND StockInID=:StockInID",
                    {registeId, stockinId}) > 0;
    });
    if (stored == db::StoredCheck::kStored) return true;
    ParcelTell(hwnd(), stored == db::StoredCheck::kNotStored
                     ? L"网络中断，退货预入库单未保存，已重新连接，请重新保存"
                     : L"网络中断，无法确认退货预入库单是否已保存，请在连接恢复后到退货预入库查询中核对");
    return false;
  }
  return true;
}

QV_REGISTER_WINDOW(CBackGoodsRegisteWindow);
