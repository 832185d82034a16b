#pragma once
// "ApiGoodsMatchSearchWindow" (平台货品管理, menu 库 存, a tab): the platform goods matches of
// all shops, one row per platform SKU with the system item it stands for and its stock
// synchronisation settings. Searched by shop and eight keys, filtered by a tree; rows are
// deleted, edited one by one or together in "ApiMatchDetailWindow", the rules applied to
// all matches and the list exported. No parameter.
//
// Pushes, forced-push flags and the barcode copy live in match_push.cpp, the push
// records in match_records.cpp, the stock check in match_check.cpp, the download bar
// and its pushed answers (type 9) in match_download.cpp.
#include <functional>
#include <string>
#include <vector>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "platform/htmlayout/value.h"
#include "services/api_utils/stock_sync.h"

class CApiGoodsMatchSearchWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CApiGoodsMatchSearchWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // What a list binds: a record key and its values in order, or a refusal.
  struct ListBind {
    const char* key = nullptr;
    std::vector<json::value> values;
    const wchar_t* refusal = nullptr;
  };
  // A keyword search of kind 1-8 in one shop (below 1: all shops). Equality searches
  // bind the keyword as typed (trimmed); LIKE searches bind a pattern with the typed
  // "\", "%" and "_" taken literally and blanks matching anything.
  static ListBind BuildSearch(int type, int shopId, const std::wstring& typed);
  // The record key of a filter tree value; the whole list for any unknown value.
  static const char* FilterKey(int value);
  // The delete of those matches as one statement; ids come only from integers.
  static std::string DeleteSql(const std::vector<int>& ids);
  // A match's settings as the stock check reads them.
  struct CheckSettings {
    std::wstring SpecBarcode, SkuOuterID;
    int SynModeID = 0, SynPercent = 100, MinSynStock = 0, bSynEmpty = 0;
    std::string WarehouseIDList;  // re-joined from its integers only
    int SpecID = 0, GoodsID = 0, bFit = 0, SaveStock = 0;
  };
  // What the stock check reads from the server beyond the settings.
  struct CheckReads {
    std::function<int(const std::string& houses)> defectiveCount, blockedCount;
    std::function<ApiUtils::StockFigures(int specId, const std::string& houses)> sums;
    std::function<decimal(int goodsId, const std::string& houses, int mode)> packQuantity;
  };
  // The explanation of the quantity a match pushes, line by line, as the server
  // computes it. Raises what the reads raise.
  static std::wstring StockSyncCheckText(const CheckSettings& s, const CheckReads& reads);
  // The download bar's values.
  struct GoodsDownloadInput {
    int shop = 0, goodsType = 0;
    bool byTitle = false, byDays = false;
    std::wstring title, days;
  };
  // The goods download command's values, or the refusal. Times are Unix seconds in
  // 64 bits; start is 0 without the day box.
  struct GoodsDownload {
    const wchar_t* refusal = nullptr;
    int shop = 0, goodsType = 0;
    std::wstring title;
    long long start = 0, end = 0;
  };
  static GoodsDownload BuildGoodsDownload(const GoodsDownloadInput& in, long long now);

  // `text` with every "$WHERE$" replaced by the ids joined with ",".
  static std::string IdListSql(const char* text, const std::vector<int>& ids);

 protected:
  // The ids of the rows a batch operation takes ("tr:checked,tr[check=1]"), in row
  // order; rows without a readable rec_id are left out.
  std::vector<int> SelectedIds() const;
  // The first selected row ("tr:checked"), or none.
  htmlayout::dom::element CurrentRow() const;
  void BindByShop(int shopId);
  void Bind(const ListBind& bind);
  void Refresh();
  // Handler of pushed JSON messages: shows a goods download answer and reads the list
  // again.
  void OnPushMessage(const json::value& message);

  htmlayout::dom::element list_;

 private:
  // A selected row to push: its match id and the cells its refusal is reported with
  // (ShopName, NumIID, OuterID, Title, SkuID, SkuOuterID, SkuName).
  struct PushRow {
    int id;
    std::wstring cells[7];
  };
  std::vector<PushRow> SelectedPushRows() const;
  void OnManualSync();
  void OnSyncAll();
  void OnClearForceUpdate();
  void OnSyncGoodsBarcode();
  void OnShowSyncRecords();
  void OnCheckStock();
  bool OnShopFilterChanged(const htmlayout::dom::element& he, void* params);
  void OnSearch();
  void OnSearchCancel();
  bool OnMatchClassChanged(const htmlayout::dom::element& he, void* params);
  void OnDelete();
  void OnRefreshMatch();
  bool OnEditMatch(const htmlayout::dom::element& he, void* params);
  void OnModifySyncSettings();
  void OnExport();
  void OnDownload();
  void OnShowDownloadResult();
};
