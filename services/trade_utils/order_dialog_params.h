#pragma once
// What the order dialogs are run with by registry name (RunWindowModalByName(name,
// owner, &param, caption)). A result other than 1 leaves the caller's block as it
// was; an unregistered name (32000) counts as cancelled; the frame or `.btn_cancel`
// gives 2. "map" is a json::value map passed by address; no address ever travels
// as an integer inside a map.
//
//   TradeDetailWindow            int* TradeID                 nothing returned
//   TradeInputWindow             map {rec_id, type 0-12}      1: the type's key (5: PostID, bForce)
//   TradeCancelReasonWindow      map {title, tip, listtype, octype}
//                                                             1: reason, bclearexpress, bclearsendbill
//   TradeSelectWindow            TradeSelectParams            1: "tradeinfo" map gets TradeID, SpecID (-1: whole order);
//                                                             "tradeno" opens it searched for that number
//   AbnormalTradeCondiWindow     std::wstring*                1: the condition groups
//   DateTimeSelectorWindow       map {title, startdate}       1: date_/time_/datetime_ begin and end
//   EstimateGrossProfitWindow,
//   EstimateGrossWeightWindow    int* TradeID                 nothing returned
//   LogisticsTraceSearchWindow   map {TradeNO2, ShopID}       nothing returned
//   LogisticTraceOuterWindow     map {logisticid, postid}     nothing returned
//   ExpressOneHundredWindow      map {PostID, LogisticID}     nothing returned
//   TradeInfoModifyWindow        TradeInfoModifyParam         1: stored or reviewed
//   TradeMergeWindow             std::vector<int>* ascending, first = main    1: merged
//   TradeAddGoodsWindow          TradeAddGoodsParams          1: none refused
//   TradeChangeGoodsWindow       std::vector<int>*            1: none refused
//   TradeSplitWindow             int* TradeID                 1: saved
//   TradeCommonGoodsWindow,
//   TradeSplitGoodsWindow        std::vector<int>*            1: some split; 2: all refused
//   TradeGatherWindow            int* status 1, 2 or 5        nothing returned
//   CycleGoodsInfoSelectWindow   std::vector<json::value>*    1: maps appended
//   FieldMapWindow               FieldMapParams               1: out lists filled
//   TradeCommonInfoModifyWindow  TradeCommonInfoModifyParam   1: common fields changed
//   TradeGoodsSelectWindow       GoodsConditionPickParams     1: rows saved, condition and onlyinclude set
//   LogisticCoverWindow          LogisticCoverParams          nothing returned
//   FlagWindow                   int* flag kind (2 orders)    1: flags saved
//   TradeGoodsInfoWindow         TradeGoodsInfoParams         1: item linked
//   TradeQhAddUcode              UcodePickParams              1: codes appended
#include <map>
#include <string>
#include <vector>

#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/value.h"

// "TradeSelectWindow": "tradeinfo" -> json::value map the picker fills with "TradeID"
// and "SpecID"; "TradeStatus" -> the status to show, or null; "tradeno" -> the
// std::wstring order number the caller already holds (absent or empty: all orders),
// which the picker opens searched for.
using TradeSelectParams = std::map<std::string, void*>;

struct TradeInfoModifyParam {
  int TradeID = 0;
  std::wstring TradeFrom;
};

struct TradeAddGoodsParams {
  std::vector<int> TradeIDs;
  std::vector<int> SpecIDs;  // the first is used
  int Mode = 0;              // 0 add, above 0 delete
};

// "TradeSimpleGoodsSelectWindow": the goods-summary group chosen so far (0 none) and
// the caller's map from TypeID to the condition's pattern; on 1 `ClassID` is the
// chosen group and the map holds all its conditions (empty for none).
struct SimpleGoodsPickParams {
  int ClassID = 0;
  std::map<int, std::wstring>* mapsimplegoods = nullptr;
};

// The ids belong to the caller; the block holds its own references to the caller's
// order list and logistics choice (empty when there is none) and drops them with it.
struct TradeCommonInfoModifyParam {
  const std::vector<int>* TradeIDs = nullptr;
  htmlayout::dom::element TradeList;
  htmlayout::dom::element LogisticSelect;
};

// One goods condition of an order filter: how the order's quantity of the SKU
// compares (0 等于, 1 多于, 2 少于; anything else: no relation chosen) with the count.
struct GoodsConditionRow {
  int GoodsType = 0;
  int GoodsCount = 1;
};
using GoodsConditionRows = std::map<int, GoodsConditionRow>;  // by SpecID

// "TradeGoodsSelectWindow": the caller's rows are edited in place (deletions at once,
// every listed row on save); on 1 `condition` (0 并且, 1 或者) and `onlyinclude` are
// the dialog's choices. `onlyinclude` 2 on entry hides that checkbox.
struct GoodsConditionPickParams {
  GoodsConditionRows* mapspec = nullptr;
  int condition = 0;
  int onlyinclude = 0;
};

// "FieldMapWindow": the column names of the workbook's order and goods sheets (in
// column order) and, filled only on result 1, the chosen column index per order
// and goods field row (-1: none). The caller owns the four lists.
struct FieldMapParams {
  const std::vector<std::wstring>* trade_field = nullptr;
  const std::vector<std::wstring>* goods_field = nullptr;
  std::vector<int>* trade_fieldmap = nullptr;
  std::vector<int>* goods_fieldmap = nullptr;
};

// "LogisticCoverWindow": the region whose delivery-coverage notes are listed (a district
// id, or a city id when the district is unknown; 0 for neither) and the company whose
// row is marked.
struct LogisticCoverParams {
  int RegionID = 0;
  int LogisticID = 0;
  std::wstring RegionName;
};

// "TradeGoodsInfoWindow": the platform item (SkuID, NumIID, its spec code) to link to
// the SKU or pack with SpecBarcode; 1 after a successful link.
struct TradeGoodsInfoParams {
  std::wstring SkuID, NumIID, TradeSpecCode, SpecBarcode;
};

// "TradeQhAddUcode": the caller's list of unique codes; on 1 the chosen codes are
// appended to it in the order of the selection list.
struct UcodePickParams {
  std::vector<std::wstring> codes;
};
