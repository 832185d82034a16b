#pragma once
// "ConfirmTradeGoodsWindow": the stock-out verification desk, a tab of the main
// window (订单 > 出库验货), without parameter or result. A packer scans an order or
// waybill number, then every piece; the order is stocked out as soon as every goods
// line's check count equals its ordered count (or on "确认出库", or with the order
// universal code). Sounds, result lines, order lookup and the stock-out are the
// shipping desks' shared pieces (services/shipping_desk/).
#include <memory>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/registry/window_classes.h"
#include "db/decimal.h"
#include "services/shipping_desk/desk_sounds.h"
#include "services/shipping_desk/order_lookup.h"
#include "services/shipping_desk/scan_result.h"

class CConfirmTradeGoodsWindow : public CBaseWindow {
 public:
  CConfirmTradeGoodsWindow();
  ~CConfirmTradeGoodsWindow() override;
  static const WindowClassRegistration& Registration();
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  void ScanTrade();
  void ScanGoods();
  void AppendGoodsCount();
  void ScanPicker();
  void ConfirmStockout();
  void ShowUnverifiedGoods();
  void UpdateScannedCount();
  void MarkGoodsLine(const htmlayout::dom::element& line);
  bool IsAllVerified() const;
  // The text a scan is cut to under the prefix/postfix extraction (mode 1).
  static std::wstring ExtractBarcode(const std::wstring& text, const std::wstring& prefix,
                                     const std::wstring& postfix);
  // The slice of extraction mode 2; empty when the start lies beyond the text.
  static std::wstring SliceBarcode(const std::wstring& text, const std::wstring& start, const std::wstring& length);

  struct Settings {
    bool allowZeroExpress = false;
    int scanPicker = 0;
    int outAfterScanningGun = 0;
    int useBarcode = 0;
    std::wstring orderCode, goodsCode;  // the universal codes, compared exactly
    int useBarcodeGoodsNum = 0;
    bool clearActive = false;
    std::wstring clearCode;
    int useSnCode = 0;
    int analysisMode = 0;
    std::wstring prefix, postfix;
    int inspectionLog = 0;
    int notRcvTotal = 0;
    int showBarcodeInfo = 0;
    int recordAddInfo = 0;
    int canChangeGoodsRemark = 0;
    int tgpDialogShow = 0;
  };
  const Settings& settings() const { return settings_; }

 private:
  void ReadServerSettings();
  void ReadLocalOptions();
  void ApplyOptions();
  htmlayout::dom::element LineOf(int specId) const;
  std::vector<htmlayout::dom::element> GoodsLines() const;
  std::vector<htmlayout::dom::element> BarcodeLines() const;
  std::vector<htmlayout::dom::element> AddInfoLines() const;
  void FillOrder(const ShippingDesk::DeskOrder& order);
  void LoadGoodsLines(int tradeId);
  void EmptyLists();
  void CountPickError(int tradeId);
  void ScanSingle(const std::wstring& text, const json::value& hit, int tradeId);
  void ScanPack(const json::value& hit);
  void CountUniversalGoods();
  void StartStockoutWhenComplete();
  bool RefusedWithBarcodeList(const wchar_t* text);
  void ClearDesk();
  bool LineNumberMode() const;
  int LoadedTradeId() const;
  int LocalOption(const char* key) const;
  void Fail(const std::wstring& text, bool goods);
  void OnConfirm();
  void OnResetCount();
  void OnPickError();
  void OnCountChanged(const htmlayout::dom::element& editor);
  void OnOption(const htmlayout::dom::element& box);
  void OnPickerChosen();
  void OnForceEdit();
  void OnClearBarcodeCount();
  void OnAddInfo();
  void OnDeleteAddInfo();
  void OnPanelSwitch(const htmlayout::dom::element& sw);
  void FocusLater(const char* selector);
  int PieceMultiplier(const json::value& hit) const;

  // A goods line's counts as the desk last wrote or read them, so that a scan touches
  // its own line and the totals instead of reading every line of the order.
  struct LineCounts {
    htmlayout::dom::element line;
    decimal check, sell;
  };
  LineCounts* CountsOf(int specId);
  LineCounts* CountsOf(const htmlayout::dom::element& line);
  void AddLineCounts(const htmlayout::dom::element& line, int specId);
  void SetLineCount(LineCounts& c, const decimal& count);
  void Recount(LineCounts& c, const decimal& check);
  void MarkLine(const LineCounts& c);
  void ForgetLines();

  Settings settings_;
  ShippingDesk::DeskSounds sounds_;
  int loadedOrder_ = 0;
  std::wstring orderText_;
  int printedFlag_ = 0;
  int scannedOrders_ = 0;
  int rememberedPicker_ = 0;
  std::wstring rememberedPickerNo_;
  int lastScannedLine_ = 0;
  bool universalCode_ = false;
  std::vector<std::pair<int, std::wstring>> scannedSn_;
  htmlayout::dom::element goodsList_, barcodeList_, addInfoList_;
  ShippingDesk::ScanResultLines results_;
  htmlayout::dom::element scanField_, tradeIdField_, scannedField_, lineNumberBox_;
  std::vector<LineCounts> lines_;
  // The line of each SpecID; kSeveralLines where the order has more than one, which
  // the page then decides.
  static constexpr std::size_t kSeveralLines = static_cast<std::size_t>(-1);
  std::unordered_map<int, std::size_t> lineBySpec_;
  decimal checkTotal_;
  int linesOpen_ = 0;  // lines whose check count differs from the ordered count
};
