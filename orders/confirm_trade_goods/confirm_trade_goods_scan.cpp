// The goods scan of the verification desk: codes to counts on the goods lines (and
// the barcode lines), colours, the piece total, the clear and universal codes, and
// the stock-out that a complete order starts.
#include <soci/soci.h>

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "app/common/dialogs.h"
#include "app/common/error_list.h"
#include "app/elements/element_helpers.h"
#include "db/decimal.h"
#include "db/soci/db_error.h"
#include "db/sql/row_cells.h"
#include "db/sql/statement_helpers.h"
#include "orders/confirm_trade_goods/confirm_trade_goods_window.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/win/dialogs.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/goods_count.h"
#include "services/basic_tools/sys_config.h"
#include "services/basic_tools/text_tools.h"
#include "services/goods_utils/goods_queries.h"
#include "services/sendbill_print/send_bill_print.h"
#include "services/shipping_desk/scan_result.h"
#include "services/shipping_desk/stockout.h"

using htmlayout::dom::element;

namespace {

// A count as the page holds it; what is no finite number counts 0.
decimal CountOf(const std::wstring& text) {
  if (!decimal::IsDecimal(text)) return decimal(0);
  const decimal d(text);
  return d.IsFinite() ? d : decimal(0);
}

element CheckEditor(const element& line) { return line ? line.find_first(L"[field=CheckCount]") : element(); }

decimal CheckCount(const element& line) { return CountOf(ElementValueText(CheckEditor(line), L"")); }
decimal SellCount(const element& line) { return CountOf(GetElemText(line, "[field=SellCount]")); }

void SetCheckCount(const element& line, const decimal& count) {
  BasicTools::SetGoodsCountValue(L"[field=CheckCount]", count, line);
}

void EnableControl(const element& e, bool on) {
  const unsigned disabled = htmlayout::STATE_DISABLED;
  if (e) e.set_state(on ? 0u : disabled, on ? disabled : 0u);
}

void ShowPlain(const wchar_t* text, win::HWND owner) {
  win::MessageBoxW(owner, text, L"雀洛管理系统", win::MB_OK);
}

}  // namespace

std::wstring CConfirmTradeGoodsWindow::ExtractBarcode(const std::wstring& text, const std::wstring& prefix,
                                                      const std::wstring& postfix) {
  // Prefix and postfix are sets of characters, not substrings.
  const std::size_t at = text.find_first_of(prefix);
  if (at == std::wstring::npos || prefix.empty()) return {};
  const std::size_t from = at + prefix.size();
  if (from >= text.size()) return {};
  const std::wstring rest = text.substr(from);
  const std::size_t end = rest.find_first_of(postfix);
  if (end == std::wstring::npos || postfix.empty()) return {};
  return rest.substr(0, end);
}

std::wstring CConfirmTradeGoodsWindow::SliceBarcode(const std::wstring& text, const std::wstring& start,
                                                    const std::wstring& length) {
  const long long first = std::max(0LL, static_cast<long long>(CountOf(start).Floor().ToDouble()) - 1);
  const long long n = static_cast<long long>(CountOf(length).Floor().ToDouble());
  // A start beyond the text leaves nothing to scan.
  if (first >= static_cast<long long>(text.size())) return {};
  if (n <= 0) return text.substr(static_cast<std::size_t>(first));
  return text.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(n));
}

// ---- the kept counts ----

void CConfirmTradeGoodsWindow::ForgetLines() {
  lines_.clear();
  lineBySpec_.clear();
  checkTotal_ = decimal();
  linesOpen_ = 0;
}

void CConfirmTradeGoodsWindow::AddLineCounts(const element& line, int specId) {
  const auto [it, added] = lineBySpec_.emplace(specId, lines_.size());
  if (!added) it->second = kSeveralLines;
  lines_.push_back({line, CheckCount(line), SellCount(line)});
  checkTotal_ += lines_.back().check;
  if (lines_.back().check != lines_.back().sell) ++linesOpen_;
}

CConfirmTradeGoodsWindow::LineCounts* CConfirmTradeGoodsWindow::CountsOf(const element& line) {
  if (!line) return nullptr;
  const auto it = lineBySpec_.find(line.get_attribute_int(L"data-SpecID", 0));
  if (it != lineBySpec_.end() && it->second != kSeveralLines && lines_[it->second].line == line)
    return &lines_[it->second];
  for (LineCounts& c : lines_)
    if (c.line == line) return &c;
  return nullptr;
}

CConfirmTradeGoodsWindow::LineCounts* CConfirmTradeGoodsWindow::CountsOf(int specId) {
  return CountsOf(LineOf(specId));
}

void CConfirmTradeGoodsWindow::Recount(LineCounts& c, const decimal& check) {
  if (c.check != c.sell) --linesOpen_;
  checkTotal_ = checkTotal_ - c.check + check;
  c.check = check;
  if (c.check != c.sell) ++linesOpen_;
}

void CConfirmTradeGoodsWindow::SetLineCount(LineCounts& c, const decimal& count) {
  SetCheckCount(c.line, count);
  // What the page shows is what the next scan adds to.
  Recount(c, CountOf(BasicTools::GoodsCountText(count)));
}

void CConfirmTradeGoodsWindow::UpdateScannedCount() {
  if (scannedField_) scannedField_.set_value(json::value(BasicTools::GoodsCountText(checkTotal_)));
}

void CConfirmTradeGoodsWindow::MarkLine(const LineCounts& c) {
  const int order = decimal::Compare(c.check, c.sell);
  c.line.set_style_attribute(L"background", order < 0 ? L"white" : order == 0 ? L"green" : L"red");
  (order > 0 ? sounds_.fail : sounds_.normal).Play();
}

void CConfirmTradeGoodsWindow::MarkGoodsLine(const element& line) {
  if (!line) return;
  if (const LineCounts* c = CountsOf(line)) return MarkLine(*c);
  // A barcode line: its own counts decide.
  const int order = decimal::Compare(CheckCount(line), SellCount(line));
  line.set_style_attribute(L"background", order < 0 ? L"white" : order == 0 ? L"green" : L"red");
  (order > 0 ? sounds_.fail : sounds_.normal).Play();
}

bool CConfirmTradeGoodsWindow::IsAllVerified() const { return linesOpen_ == 0; }

int CConfirmTradeGoodsWindow::PieceMultiplier(const json::value& hit) const {
  if (!settings_.useBarcodeGoodsNum) return 1;
  const json::value n = hit.get_item("GoodsCount");
  if (n.is_int()) return n.get(1);
  if (n.is_float()) return static_cast<int>(n.get(1.0));
  const std::wstring text = n.to_string();
  return text.empty() ? 1 : static_cast<int>(CountOf(text).Floor().ToDouble());
}

void CConfirmTradeGoodsWindow::StartStockoutWhenComplete() {
  if (IsAllVerified()) ConfirmStockout();
}

bool CConfirmTradeGoodsWindow::RefusedWithBarcodeList(const wchar_t* text) {
  if (!barcodeList_) return false;
  ShowPlain(text, nullptr);
  return true;
}

void CConfirmTradeGoodsWindow::ClearDesk() {
  results_.ShowScan(L"", true);
  results_.ShowGoods(L"请扫描新订单号或物流单号", true);
  if (LocalOption("stockout_opengoods_clear") != 0) EmptyLists();
  if (const element e = FindCtrl(this, "#edt_tradeno")) e.set_focus();
  SetCtrlText(this, "#txt_tradeid", L"");
  SetCtrlText(this, "#txt_scan_goodscount", L"0");
  SetCtrlText(this, "#rcv_total", L" ");
  SetCtrlText(this, "#customer_trade_count", L" ");
}

void CConfirmTradeGoodsWindow::CountUniversalGoods() {
  // In the order the page shows the lines.
  for (const element& line : GoodsLines()) {
    LineCounts* c = CountsOf(line);
    if (!c || c->check >= c->sell) continue;
    SetLineCount(*c, c->check + 1);
    line.scroll_to_view();
    MarkLine(*c);
    break;
  }
  UpdateScannedCount();
  StartStockoutWhenComplete();
}

void CConfirmTradeGoodsWindow::ScanGoods() {
  results_.ShowGoods(L"", true);
  std::wstring text = Trim(ValueToText(GetElementValue(scanField_), L"", false));
  if (text.empty()) return Fail(L"输入不能为空", true);
  if (scanField_) scanField_.set_value(json::value(std::wstring()));
  const int tradeId = LoadedTradeId();
  if (tradeId <= 0) return Fail(L"请先扫描订单", true);

  if (LineNumberMode()) {
    long long specId = 0;
    try {
      ForEachServerRow(
          "SELECT IFNULL(SpecID, 0) FROM g_trade_goodslist WHERE RecID = :RecID AND TradeID = :TradeID ",
          [&](const soci::row& r) {
            specId = db::CellInt(r, 0);
            return false;
          },
          {qv::WideToUtf8(text), tradeId});
    } catch (const std::exception&) {
      ShowMessage(false, L"网络错误，请重试", hwnd());
      return;
    }
    if (specId > 0) {
      lastScannedLine_ = static_cast<int>(specId);
      if (LineCounts* c = CountsOf(lastScannedLine_)) SetLineCount(*c, c->check + 1);
      return;
    }
  }

  if (settings_.clearActive && text == settings_.clearCode) return ClearDesk();

  if (settings_.useBarcode) {
    if (!settings_.goodsCode.empty() && text == settings_.goodsCode) {
      if (RefusedWithBarcodeList(L"当前开启统计订单条码信息功能，无法使用万能条码出库验货。请重试！")) return;
      return CountUniversalGoods();
    }
    if (!settings_.orderCode.empty() && text == settings_.orderCode) {
      if (RefusedWithBarcodeList(L"当前开启统计订单条码信息功能，无法使用万能条码出库验货。请重试！")) return;
      universalCode_ = true;
      return ConfirmStockout();
    }
  }

  if (settings_.analysisMode == 1) text = ExtractBarcode(text, settings_.prefix, settings_.postfix);
  if (settings_.analysisMode == 2) text = SliceBarcode(text, settings_.prefix, settings_.postfix);
  if (text.empty()) return results_.ShowGoods(L"输入不能为空", false);

  json::value hit;
  if (settings_.useSnCode) {
    if (RefusedWithBarcodeList(L"当前开启统计订单条码信息功能，无法扫描SN码。请重试！")) return;
    for (const auto& sn : scannedSn_)
      if (sn.second == text) return Fail(L"该SN码已使用:" + text, true);
    try {
      hit = GoodsUtils::ResolveSnCode(nullptr, text);
    } catch (const std::exception&) {
      hit = json::value(0);
    }
  } else {
    hit = GoodsUtils::ResolveBarcode(hwnd(), text, settings_.useBarcodeGoodsNum != 0);
  }
  if (scanField_) scanField_.set_focus();
  if (!hit.is_map()) return Fail(L"该输入码不存在:" + text, true);
  if (hit.get_item("bFit").get(0) < 1)
    ScanSingle(text, hit, tradeId);
  else
    ScanPack(hit);
}

void CConfirmTradeGoodsWindow::ScanSingle(const std::wstring& text, const json::value& hit, int tradeId) {
  const int specId = hit.get_item("SpecID").get(0);
  LineCounts* counts = CountsOf(specId);
  if (!counts) {
    Fail(L"不包含该货品:" + text, true);
    CountPickError(tradeId);
    return;
  }
  const int isSn = hit.get_item("bSNCode").get(0);
  if (hit.get_item("bNeedSNcode").get(0) == 1 && isSn == 0) return ShowPlain(L"该货品必须用SN码出库", nullptr);
  if (isSn == 1) scannedSn_.emplace_back(specId, text);
  const element line = counts->line;
  line.set_attribute(L"data-bScan", L"1");
  if (settings_.outAfterScanningGun > 0 && !barcodeList_) EnableControl(CheckEditor(line), true);
  SetLineCount(*counts, counts->check + PieceMultiplier(hit));
  if (barcodeList_) {
    const std::wstring md5 = BasicTools::Md5Hex(text);
    const element b = barcodeList_.find_first(L":root > tr[data-SpecID=\"" + std::to_wstring(specId) +
                                              L"\"][data-BarCode=\"" + md5 + L"\"]");
    if (b) {
      SetCheckCount(b, CheckCount(b) + 1);
      b.scroll_to_view();
    } else if (const element templ = root().find_first(L".barcodetmp > tr")) {
      const element same = barcodeList_.find_first(L":root > tr[data-SpecID=\"" + std::to_wstring(specId) + L"\"]");
      const std::wstring merchantCode = same ? GetElemText(same, "[field='SpecBarCode']") : L"";
      element row = templ.clone();
      barcodeList_.append(row);
      row.set_attribute(L"rec_id", std::to_wstring(specId));
      row.set_attribute(L"data-SpecID", std::to_wstring(specId));
      row.set_attribute(L"data-TradeID", std::to_wstring(tradeId));
      row.set_attribute(L"data-BarCode", md5);
      SetElemText(row, "[field=SpecBarCode]", merchantCode);
      SetElemText(row, "[field=BarCode]", text);
      SetCheckCount(row, decimal(1));
      row.scroll_to_view();
    }
  }
  UpdateScannedCount();
  line.scroll_to_view();
  MarkLine(*counts);
  lastScannedLine_ = specId;
  StartStockoutWhenComplete();
}

void CConfirmTradeGoodsWindow::ScanPack(const json::value& hit) {
  if (barcodeList_) return ShowPlain(L"组合装货品不支持统计订单条码信息，请重试!", nullptr);
  // Indices: the kept counts do not move while the members are counted.
  std::vector<std::pair<std::size_t, decimal>> members;
  bool missing = false;
  try {
    ForEachServerRow(
        "select SpecID,GoodsCount from g_goods_fitdetail where FitID=:FitID",
        [&](const soci::row& r) {
          const LineCounts* c = CountsOf(static_cast<int>(db::CellInt(r, 0)));
          if (!c) return missing = true, false;
          members.emplace_back(static_cast<std::size_t>(c - lines_.data()),
                               CountOf(qv::Utf8ToWide(db::CellText(r, 1))).Floor());
          return true;
        },
        {hit.get_item("SpecID").get(0)});
  } catch (const std::exception& e) {
    ShowMessage(false, db::ErrorMessageW(e), hwnd());
    return;
  }
  if (missing) return ShowMessage(false, L"组合装中单品在订单中不存在", hwnd());
  const int multiplier = PieceMultiplier(hit);
  for (const auto& [at, count] : members) {
    LineCounts& c = lines_[at];
    SetLineCount(c, c.check + count * multiplier);
    c.line.set_attribute(L"data-bScan", L"1");
    c.line.scroll_to_view();
    MarkLine(c);
  }
  UpdateScannedCount();
  StartStockoutWhenComplete();
}

void CConfirmTradeGoodsWindow::AppendGoodsCount() {
  const int n = GetCtrlInt(this, "#edt_goodscount", 0);
  LineCounts* last = lastScannedLine_ ? CountsOf(lastScannedLine_) : nullptr;
  if (n == 0 && last) {
    if (const element e = FindCtrl(this, "#edt_goodscount")) e.set_focus();
    return;
  }
  SetCtrlText(this, "#edt_goodscount", L"");
  if (LoadedTradeId() <= 0) return Fail(L"请先扫描订单", true);
  if (lastScannedLine_ == 0) return Fail(L"请先扫描货品", true);
  if (!last) return;
  SetLineCount(*last, last->check + n);
  MarkLine(*last);
  if (const element e = FindCtrl(this, "#edt_scanno")) e.set_focus();
}

void CConfirmTradeGoodsWindow::OnCountChanged(const element& editor) {
  element line = editor;
  while (line && line.tag() != L"tr") line = line.parent();
  if (LineCounts* c = CountsOf(line)) Recount(*c, CheckCount(line));
  MarkGoodsLine(line);
  UpdateScannedCount();
}

void CConfirmTradeGoodsWindow::OnForceEdit() {
  if (barcodeList_ || !goodsList_) return;
  const element line = goodsList_.find_first(L":root > tr:current");
  if (!line || line.test(L".header")) return;
  if (line.get_attribute_int(L"bNOScan", 0) == 0 && settings_.outAfterScanningGun != 0) EnableControl(CheckEditor(line), true);
}

void CConfirmTradeGoodsWindow::ShowUnverifiedGoods() {
  CErrorList list(L"未校验货品列表");
  list.SetHeader(L"商家编码", L"待验量", L"已验量", L"未验量");
  for (const element& line : GoodsLines()) {
    const decimal sell = SellCount(line), check = CheckCount(line);
    if (sell == check) continue;
    list.AddRow(GetElemText(line, "[field=SpecBarCode]"), sell.ToWString(4), check.ToWString(4),
                (sell - check).ToWString(4));
  }
  if (!list.Rows.empty()) ShowErrorList(list, hwnd());
}

void CConfirmTradeGoodsWindow::OnClearBarcodeCount() {
  const element b = barcodeList_ ? barcodeList_.find_first(L":root > tr:current") : element();
  if (!b || b.test(L".header")) return ShowMessage(false, L"请选择需要清空数量的条码！", hwnd());
  if (!AskYesNo(nullptr, hwnd(), L"确定清空该条码的数量吗？")) return;
  const decimal n = CheckCount(b);
  SetCheckCount(b, decimal(0));
  LineCounts* c = CountsOf(b.get_attribute_int(L"data-SpecID", 0));
  if (!c) return;
  SetLineCount(*c, c->check - n);
  UpdateScannedCount();
  MarkLine(*c);
}

// ---- stock-out ----

void CConfirmTradeGoodsWindow::OnConfirm() {
  if (IsAllVerified()) return ConfirmStockout();
  ShowMessage(false, L"请确认是否校验完毕!", hwnd());
}

void CConfirmTradeGoodsWindow::ConfirmStockout() {
  const int tradeId = LoadedTradeId();
  if (tradeId <= 0) return results_.ShowGoods(L"请选择订单", false);
  ShippingDesk::StockoutRequest q;
  q.tradeId = tradeId;
  q.scannerId = BasicTools::GetCurrentUserId();
  q.pickerId = GetCtrlInt(this, "#sel_pickerlist", 0);
  q.universalCode = universalCode_;
  // The flag belongs to this attempt only, whatever comes of it.
  universalCode_ = false;
  for (const element& b : BarcodeLines())
    q.barcodes.push_back({b.get_attribute_int(L"data-SpecID", 0), GetElemText(b, "[field=BarCode]"),
                          CheckEditor(b) ? ElementValueText(CheckEditor(b), L"") : std::wstring(L"-1")});
  for (const element& a : AddInfoLines())
    q.addInfos.push_back({a.get_attribute_int(L"data-SpecID", 0), GetElemText(a, "[field=AddInfo]")});
  const ShippingDesk::StockoutResult done = ShippingDesk::StockoutTrade(q);
  if (done.outcome == ShippingDesk::StockoutOutcome::kRefused) {
    sounds_.fail.Play();
    return results_.ShowGoods(done.message, false);
  }
  if (done.outcome == ShippingDesk::StockoutOutcome::kFailed) {
    sounds_.fail.Play();
    return ShowMessage(false, done.message, hwnd());
  }
  sounds_.success.Play();

  ShippingDesk::StockoutFollowUp f;
  f.tradeId = tradeId;
  f.operatorId = q.scannerId;
  f.orderText = orderText_;
  for (const auto& [specId, code] : scannedSn_) f.snCodes.push_back({specId, code});
  for (const element& line : GoodsLines()) {
    ShippingDesk::StockoutGoodsLine g;
    g.recId = line.get_attribute_int(L"data-RecID", 0);
    g.bScan = line.get_attribute(L"data-bScan", L"0");
    const element remark = line.find_first(L"[field=Remark]");
    g.remark = ElementValueText(remark, L"");
    g.oldRemark = remark ? remark.get_attribute(L"old_remark", L"") : L"";
    g.specBarcode = GetElemText(line, "[field = 'SpecBarCode']");
    f.goodsLines.push_back(std::move(g));
    EnableControl(CheckEditor(line), false);
  }
  const std::wstring followUpError = ShippingDesk::RunStockoutFollowUp(f);

  results_.ShowScan(L"", true);
  if (followUpError.empty())
    results_.ShowGoods(L"出库完毕", true);
  else
    results_.ShowGoods(L"出库完毕，但出库记录保存失败：" + followUpError, false);
  if (LocalOption("stockout_opengoods_clear") != 0) EmptyLists();
  if (LocalOption("PrintSndBillAfterStockout") != 0) {
    bool printedBefore = false;
    try {
      printedBefore = printedFlag_ > 0 && BasicTools::GetSysConfigInt("trade_bPreventPrintTwice") != 0;
    } catch (const std::exception&) {
    }
    if (!printedBefore) {
      std::vector<int> ids{tradeId};
      PrintSendBills(element(), hwnd(), ids, false, GetCtrlInt(this, "#sendbill_template", -1));
    }
  }
  if (const element e = FindCtrl(this, "#edt_tradeno")) e.set_focus();
  orderText_.clear();
  SetCtrlText(this, "#txt_tradeid", L"");
  SetCtrlText(this, "#txt_scan_goodscount", L"0");
  SetCtrlText(this, "#rcv_total", L" ");
  SetCtrlText(this, "#customer_trade_count", L" ");
  if (GetCtrlBool(this, "#qvx_scanpickerafterstockout")) {
    SetCtrlText(this, "#edt_pickerno", L"");
    SetCtrlText(this, "#span_userno_picker", L"");
    const element picker = FindCtrl(this, "#sel_pickerlist");
    if (picker) picker.set_value(json::value(0));
    EnableControl(FindCtrl(this, "#edt_pickerno"), true);
    EnableControl(picker, true);
    if (const element e = FindCtrl(this, "#edt_pickerno")) e.set_focus();
  }
}
