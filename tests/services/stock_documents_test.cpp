// Stock-in and stock-out documents on the wire: statement texts and bind order,
// position choice, which check runs by type and setting, the cancel refusals, and
// what a failure midway leaves: the own transaction rolled back (a caller's left
// alone) and the error reaching the caller as each operation promises.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "services/stock_utils/stock_documents.h"
#include "support/win_responder.h"
#include "tests/services/stock_script_fixture.h"

namespace stock_documents_test {
namespace {

using qvtest::DtiResultSet;
using qvtest::DtiValue;
using Texts = std::vector<std::string>;

// The scripts name each expected statement by one of these constants. Blanks count as part of the
// text: some statements carry a double space inside, and the reads of the procedure's variables
// start and end with a blank. Each is written out here rather than taken from the production code,
// so a changed statement has to be changed in both places.
const char kNo[] = "SELECT FN_GENERATE_SYS_NO(:TradeNO, :FieldName)";
// Read right after the header insert, because the log line that follows needs the new id as its
// StockID and the create functions return it: an answer of 41 shows up as "=3:41" in the log and
// as the result of CreateStockin.
const char kLastId[] = "select last_insert_id()";
// Status is the literal 0, the state the cancels still accept, and CreateTime comes from the
// server's NOW(). Neither is bound, so twelve columns take ten values.
const char kInsertIn[] =
    "insert into g_stock_stockin(StockinNO,WarehouseID, OperatorID, Remark, Status,GoodsTotal, OtherCost, "
    "TargetID, TheCause, OperationType, ProviderID, CreateTime) values(:StockinNO,:WarehouseID, :OperatorID, "
    ":Remark, 0, :GoodsTotal,:OtherCost, :TargetID, :TheCause, :OperationType, :ProviderID, NOW())";
// Unlike the stock-in header this one has no goods total, other cost, target or provider, but it
// carries BillID. Seven values are bound for eight columns, since Status is again a literal 0.
const char kInsertOut[] =
    "insert into g_stock_stockout(StockoutNO,WarehouseID, OperatorID, Remark, Status, TheCause, OperationType, "
    "BillID) values(:StockoutNO,:WarehouseID, :OperatorID, :Remark, 0, :TheCause, :OperationType, :BillID)";
// Content receives the header's TheCause, not its Remark, when a document is created.
const char kInLog[] = "insert into g_stockin_log(StockID, Content, OperatorID) values (:nStockID, :Content, :OperatorID)";
const char kOutLog[] =
    "insert into g_stockout_log(StockID, Content, OperatorID) values (:nStockID, :Content, :OperatorID)";
// A line holds no warehouse of its own, so it is read from the document first. The 12 found here
// is then bound in the position query and, failing that, gives the temporary position.
const char kInWarehouse[] = "select WarehouseID from g_stock_stockin where StockinID=:StockinID";
const char kDefaultPosition[] = "select PositionsID from g_stock_spec where SpecID=:SpecID and WarehouseID=:WarehouseID";
// MySQL evaluates these assignments from left to right, so Price has to come before GoodsCount to
// be averaged with the old count. With 2 pieces at 10 stored and 3 at 20 added, Price becomes
// (10*2+20*3)/5 = 16; with the count raised first it would be (10*5+20*3)/8 = 13.75. :Price and
// :GoodsCount recur in the text, yet the script expects each name bound once, in order of first
// appearance.
const char kInLine[] =
    "insert into g_stock_stockindetail(StockinID, SpecID, GoodsCount, Price, Remark,PositionsID)  values(:StockinID, "
    ":SpecID, :GoodsCount, :Price, :Remark, :PositionsID)  on duplicate key update "
    "Price=(Price*GoodsCount+:Price*:GoodsCount)/(GoodsCount+:GoodsCount), GoodsCount=GoodsCount+:GoodsCount ";
const char kOutWarehouse[] = "select WarehouseID from g_stock_stockout where StockoutID=:StockoutID";
// Only positions that hold stock qualify, and the smallest Priority value wins. A spec whose
// positions are all empty gives no row, just like a spec without positions.
const char kStockedPosition[] =
    "select PositionsID from g_stock_positions  WHERE SpecID=:SpecID and WarehouseID=:WarehouseID and Stock>0  "
    "order by Priority asc limit 1";
// A repeated line only adds to the count: Price keeps the value of the first line, where the
// stock-in statement averages it.
const char kOutLine[] =
    "insert into g_stock_stockoutdetail(StockoutID, SpecID, GoodsCount, Remark,PositionsID,Price)  "
    "values(:StockoutID, :SpecID, :GoodsCount, :Remark,:PositionsID,:Price)  on duplicate key update "
    "GoodsCount=GoodsCount+:GoodsCount ";
const char kInType[] = "select OperationType from g_stock_stockin where StockinID=:StockinID";
const char kOutType[] = "select OperationType from g_stock_stockout where stockoutID=:stockoutID";
const char kCfg[] = "SELECT CfgValue FROM g_cfg_sys WHERE CfgKey=:CfgKey";
// The first three arguments are MySQL user variables that the procedure fills, so only the
// operator and the document id are bound, in that order.
const char kInCheck[] = "call SP_STOCKIN_CHECK(@Code, @ErrorMsg, @StockinNO, :OperatorID, :StockinID)";
const char kOutCheck[] = "call SP_STOCKOUT_CHECK(@Code, @ErrorMsg, @StockinNO, :OperatorID, :StockoutID, 0)";
// User variables belong to the connection, so this read must follow the procedure call on the same
// one. Zero means the check passed.
const char kCode[] = " select @Code ";
// Asked for only after a nonzero @Code; its text becomes the msg of the answer.
const char kErrorMsg[] = " select @ErrorMsg ";
// One row serves three decisions: Status says whether the document may be cancelled, bUseSN
// whether the code checks run, and StockinNO is the batch number under which this document's codes
// are found.
const char kInHead[] = "select Status,bUseSN,StockinNO from g_stock_stockin where StockinID=:StockinID";
// A single code with SNStatus 1 is enough to refuse the cancel, because cancelling deletes the
// codes of the batch.
const char kInUsed[] = "SELECT COUNT(1) FROM g_goods_sncode WHERE StockinBatchNO=:StockinBatchNO AND SNStatus=1";
const char kInCodes[] = "SELECT COUNT(1) FROM g_goods_sncode WHERE StockinBatchNO=:StockinBatchNO";
// The sum of the lines is compared with the number of codes found, so a document with codes added
// or removed since is refused.
const char kInSum[] = "SELECT SUM(GoodsCount) FROM g_stock_stockindetail WHERE StockinID=:StockinID";
const char kInDeleteCodes[] = "DELETE FROM g_goods_sncode WHERE StockinBatchNO=:StockinBatchNO";
const char kInCancel[] = "update g_stock_stockin set Status=-1, Remark=:Remark where StockinID=:StockinID";
const char kInCancelLog[] =
    "INSERT INTO g_stockin_log(StockID, Content, OperatorID) VALUES (:StockID,:Content,FN_CUR_USER_ID())";
// No document number is needed here: the codes of a stock-out are found by StockoutID, not by a
// batch number.
const char kOutHead[] = "select Status,bUseSN from g_stock_stockout where StockoutID=:StockoutID";
// The mirror of the stock-in test: a code of this document that already has SNStatus 0 refuses the
// cancel.
const char kOutBack[] = "SELECT COUNT(1) FROM g_goods_sncode WHERE StockoutID=:StockoutID AND SNStatus=0";
const char kOutCodes[] = "SELECT COUNT(1) FROM g_goods_sncode WHERE StockoutID=:StockoutID";
const char kOutSum[] = "SELECT SUM(GoodsCount) FROM g_stock_stockoutdetail WHERE StockoutID=:StockoutID";
// This has to run before the release below. It picks the codes by their StockoutID, which the
// release sets to 0, so afterwards it would find none and log nothing. The document number is
// joined in on the server and put behind the bound LogDetail.
const char kOutSnLog[] =
    "INSERT INTO g_goods_snlog(SNID,SNcode,OperatorID,LogDetail) SELECT "
    "sn.SNID,sn.SNcode,FN_CUR_USER_ID(),CONCAT(:LogDetail,ss.StockoutNO) FROM g_goods_sncode sn LEFT JOIN "
    "g_stock_stockout ss ON ss.StockoutID=sn.StockoutID WHERE sn.StockoutID=:StockoutID";
// Codes of a stock-out are freed and kept, while those of a cancelled stock-in are deleted.
const char kOutRelease[] =
    "UPDATE g_goods_sncode SET SNStatus=0,StockoutID=0,StockoutTime='0000-00-00 00:00:00' WHERE "
    "StockoutID=:StockoutID";
const char kOutCancel[] = "update g_stock_stockout set Status=-1, Remark=:Remark where StockoutID=:StockoutID";
// The operator comes from FN_CUR_USER_ID() on the server, so the cancel logs bind two values where
// the create logs bind three.
const char kOutCancelLog[] =
    "INSERT INTO g_stockout_log(StockID, Content, OperatorID) VALUES (:StockID,:Content,FN_CUR_USER_ID())";
// Each script holds at most one start and one matching end. A second pair from a nested call would
// be a statement the script does not list.
const char kStart[] = "START TRANSACTION";
const char kCommit[] = "COMMIT";
const char kRollback[] = "ROLLBACK";

DtiValue I(long long v) {
  return qvtest::IntCell(v);
}
DtiValue S(std::string v) {
  return qvtest::TextCell(std::move(v));
}
// The answer to a query that reads a single value, such as a count, an id or a setting.
DtiResultSet One(DtiValue v) {
  return qvtest::RowOf({std::move(v)});
}
DtiResultSet Row(std::vector<DtiValue> cells) {
  return qvtest::RowOf(std::move(cells));
}
// Stands for a query that matched nothing, as for a missing document or a spec without a usable
// position.
DtiResultSet NoRow() {
  return qvtest::RowOf({});
}
// The server's answer is a deadlock error instead of a result, which lets a script break off at
// any chosen statement.
DtiResultSet Fails() {
  return qvtest::Deadlock();
}
using Req = qvtest::StockReq;
using qvtest::InCallerGuard;

// The whole numbers differ from one another and from the operator id 7 (12, 3, 88 and 4), so two
// swapped binds cannot pass unnoticed. Remark and TheCause differ for the same reason, and to show
// which of them reaches the log.
StockinHeader InHeader() {
  StockinHeader h;
  h.WarehouseID = 12;
  h.OperationType = 3;
  h.Remark = L"备注";
  h.TargetID = 88;
  h.TheCause = L"售后退货预入库";
  h.OtherCost = decimal("1.50");
  h.ProviderID = 4;
  return h;
}
StockoutHeader OutHeader() {
  StockoutHeader h;
  h.WarehouseID = 12;
  h.OperationType = 4;
  h.TheCause = L"采购退货出库";
  h.Remark = L"r";
  h.BillID = 31;
  return h;
}
// A positionsId of 0 means the line names no position and one has to be looked up; 7 stands for a
// position given by the caller.
StockinLine InLine(int positionsId) {
  StockinLine l;
  l.StockinID = 5;
  l.SpecID = 9;
  l.GoodsCount = decimal("2.5");
  l.Remark = L"l";
  l.PositionsID = positionsId;
  return l;
}
// No position is set, so each stock-out case goes through the lookup.
StockoutLine OutLine() {
  StockoutLine l;
  l.StockoutID = 6;
  l.SpecID = 9;
  l.GoodsCount = decimal(3);
  l.Remark = L"o";
  return l;
}

// Answers are compared as text, so code and msg are checked together in one expectation.
std::string Show(const json::value& v) {
  return qvtest::ShowValue(v);
}

// Adds nothing to the shared fixture but the suite name. Its Run takes a call and the ordered
// statements, each with the binds expected and the answer the server is to give.
class StockDocumentsTest : public qvtest::StockScriptTest {};

// Covers the successful paths. Binds are written as type:value, with 1 for text, 3 for whole
// numbers and 8 for decimals; a name before the equals sign is checked too, and a leading equals
// sign leaves it out.
TEST_F(StockDocumentsTest, CreatesAndLinesSendTheirStatementsInOrder) {
  // Follows the placeholders of the insert, not the fields of the header: number, warehouse,
  // operator, remark, goods total, other cost, target, cause, type, provider. The decimals keep
  // their trailing zeros, 99.90 and 1.50.
  const Texts inHeader = {"=1:RK01", "=3:12", "=3:7", "=1:备注", "=8:99.90", "=8:1.50",
                          "=3:88",   "=1:售后退货预入库", "=3:3", "=3:4"};
  const Texts inLineNamed = {"StockinID=3:5", "SpecID=3:9", "GoodsCount=8:2.5", "Price=8:10", "Remark=1:l"};
  // Only the last bind differs between the stock-in line cases, so the expected position shows
  // which rule chose it.
  auto inLine = [&](int position) {
    Texts t = inLineNamed;
    t.push_back("=3:" + std::to_string(position));
    return t;
  };
  struct Case {
    const char* what;
    std::function<void()> call;
    std::vector<Req> reqs;
  };
  // A request with {} leaves its binds unchecked, as with kNo in the second case, while Texts{}
  // expects none. In the caller's case the single start and commit belong to the caller's guard,
  // so the script is the same length as for a call on its own. The temporary position is the
  // negated warehouse id: warehouse 12 gives -12.
  const std::vector<Case> cases = {
      {"a stock-in: number, header, id, first log line, one transaction",
       [] { EXPECT_EQ(StockUtils::CreateStockin(InHeader(), decimal("99.90")), 41); },
       {{kStart},
        {kNo, Texts{"TradeNO=1:g_stock_stockin", "FieldName=1:StockinNO"}, One(S("RK01"))},
        {kInsertIn, inHeader},
        {kLastId, Texts{}, One(I(41))},
        {kInLog, Texts{"=3:41", "=1:售后退货预入库", "=3:7"}},
        {kCommit}}},
      {"inside a caller's transaction: no transaction of its own",
       InCallerGuard([] { EXPECT_EQ(StockUtils::CreateStockin(InHeader(), decimal("99.90")), 41); }),
       {{kStart}, {kNo, {}, One(S("RK01"))}, {kInsertIn}, {kLastId, {}, One(I(41))}, {kInLog}, {kCommit}}},
      {"a stock-out likewise, without a goods total",
       [] { EXPECT_EQ(StockUtils::CreateStockout(OutHeader()), 42); },
       {{kStart},
        {kNo, Texts{"TradeNO=1:g_stock_stockout", "FieldName=1:StockoutNO"}, One(S("CK01"))},
        {kInsertOut, Texts{"=1:CK01", "=3:12", "=3:7", "=1:r", "=1:采购退货出库", "=3:4", "=3:31"}},
        {kLastId, Texts{}, One(I(42))},
        {kOutLog, Texts{"=3:42", "=1:采购退货出库", "=3:7"}},
        {kCommit}}},
      {"stock-in line without position: the SKU's default position",
       [] { StockUtils::AddStockinDetail(InLine(0), decimal(10)); },
       {{kStart},
        {kInWarehouse, Texts{"=3:5"}, One(I(12))},
        {kDefaultPosition, Texts{"=3:9", "=3:12"}, One(I(4))},
        {kInLine, inLine(4)},
        {kCommit}}},
      {"stock-in line of a spec without stock row: the temporary position",
       [] { StockUtils::AddStockinDetail(InLine(0), decimal(10)); },
       {{kStart}, {kInWarehouse, {}, One(I(12))}, {kDefaultPosition, {}, NoRow()}, {kInLine, inLine(-12)}, {kCommit}}},
      {"stock-in line with its position asks nothing",
       [] { StockUtils::AddStockinDetail(InLine(7), decimal(10)); },
       {{kStart}, {kInLine, inLine(7)}, {kCommit}}},
      {"stock-out line: the stocked position of lowest priority",
       [] { StockUtils::AddStockoutDetail(OutLine(), decimal("8.8")); },
       {{kStart},
        {kOutWarehouse, Texts{"=3:6"}, One(I(12))},
        {kStockedPosition, Texts{"=3:9", "=3:12"}, One(I(3))},
        {kOutLine, Texts{"StockoutID=3:6", "SpecID=3:9", "GoodsCount=8:3", "Remark=1:o", "=3:3", "=8:8.8"}},
        {kCommit}}},
      {"stock-out line without a stocked position: the temporary position",
       [] { StockUtils::AddStockoutDetail(OutLine(), decimal("8.8")); },
       {{kStart},
        {kOutWarehouse, {}, One(I(12))},
        {kStockedPosition, {}, NoRow()},
        {kOutLine, Texts{"StockoutID=3:6", "SpecID=3:9", "GoodsCount=8:3", "Remark=1:o", "=3:-12", "=8:8.8"}},
        {kCommit}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run(c.call, c.reqs);
  }
}

// The document's type is read first and decides between three ways: check at once, ask a setting,
// or leave the document unchecked. A document left unchecked still answers success and commits, so
// success does not prove that the check ran.
TEST_F(StockDocumentsTest, AutoCheckRunsByTypeAndSetting) {
  struct Case {
    const char* what;
    bool stockin;
    int type;
    std::optional<std::string> setting;  // the key asked, with the value "1"/"0" after ':'
    // Empty means the procedure must not be called at all, which differs from 0, a call that
    // passed.
    std::optional<int> code;             // the procedure's @Code when it runs
    std::string expected;
  };
  // Stock-in types 1 and 2 and stock-out type 1 ask no setting; types 6 and 7 ask none either and
  // run no check. The value 2 for processing stock-ins shows that the switch is not limited to
  // "1". The procedure's own number is not passed on: @Code 5 and 3 both become code -1.
  const Case cases[] = {
      {"purchase stock-in always", true, 1, {}, 0, R"({"code":0,"msg":"success"})"},
      {"transfer stock-in always", true, 2, {}, 0, R"({"code":0,"msg":"success"})"},
      {"other stock-in, setting on", true, 0, "stock_bStockinOtherAutoCheck:1", 0, R"({"code":0,"msg":"success"})"},
      {"other stock-in, setting off", true, 0, "stock_bStockinOtherAutoCheck:0", {}, R"({"code":0,"msg":"success"})"},
      {"return stock-in", true, 3, "stock_bStockinSellbackAutoCheck:1", 0, R"({"code":0,"msg":"success"})"},
      {"processing stock-in", true, 4, "stock_bStockinProcessAutoCheck:2", 0, R"({"code":0,"msg":"success"})"},
      {"stocktaking stock-in", true, 5, "stock_bStockinPdAutoCheck:0", {}, R"({"code":0,"msg":"success"})"},
      {"repair stock-in never", true, 7, {}, {}, R"({"code":0,"msg":"success"})"},
      {"pushed stock-in never", true, 6, {}, {}, R"({"code":0,"msg":"success"})"},
      {"refused stock-in check", true, 1, {}, 5, R"({"code":-1,"msg":"单据已审核"})"},
      {"sale stock-out always", false, 1, {}, 0, R"({"code":0,"msg":"success"})"},
      {"other stock-out", false, 0, "stock_bStockoutOtherAutoCheck:1", 0, R"({"code":0,"msg":"success"})"},
      {"purchase return stock-out", false, 4, "stock_bStockoutPurchaseReturnAutoCheck:1", 3,
       R"({"code":-1,"msg":"单据已审核"})"},
      {"processing stock-out, setting off", false, 5, "stock_bStockoutProcessAutoCheck:0", {},
       R"({"code":0,"msg":"success"})"},
      {"repair stock-out never", false, 7, {}, {}, R"({"code":0,"msg":"success"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The script is built from the case in the order the statements must arrive: type, setting,
    // procedure, its code, its message, end of transaction.
    std::vector<Req> reqs = {{kStart}, {c.stockin ? kInType : kOutType, Texts{"=3:77"}, One(I(c.type))}};
    // Splits at the colon: "stock_bStockinPdAutoCheck:0" expects the key stock_bStockinPdAutoCheck
    // to be bound and answers it with the text "0".
    if (c.setting) {
      const size_t colon = c.setting->find(':');
      reqs.push_back({kCfg, Texts{"CfgKey=1:" + c.setting->substr(0, colon)}, One(S(c.setting->substr(colon + 1)))});
    }
    if (c.code) {
      reqs.push_back({c.stockin ? kInCheck : kOutCheck, Texts{"=3:7", "=3:77"}});
      reqs.push_back({kCode, Texts{}, One(I(*c.code))});
      if (*c.code != 0) reqs.push_back({kErrorMsg, Texts{}, One(S("单据已审核"))});
    }
    // Only a check that ran and returned nonzero rolls back; a skipped check commits like a passed
    // one.
    reqs.push_back({c.code && *c.code != 0 ? kRollback : kCommit});
    json::value got;
    Run([&] { got = c.stockin ? StockUtils::AutoCheckStockin(77) : StockUtils::AutoCheckStockout(77); }, reqs);
    EXPECT_EQ(Show(got), c.expected);
  }
}

// The refusals come in a fixed order: a bad id, a missing row, the status, then the code checks
// for documents with bUseSN set. Each script ends at the first refusal, so no later query may be
// sent.
TEST_F(StockDocumentsTest, CancelsRefuseWhatTheyMayNotTouch) {
  struct Case {
    const char* what;
    std::function<json::value()> call;
    std::vector<Req> reqs;
    std::string expected;
  };
  // Ids of 0 and below have an empty script: they are refused with -1 before a transaction is
  // opened. A missing row gives -2 and every other refusal -3, so callers can tell those apart
  // only by the text. The sum arrives as decimal text, so "2.0000" must count as equal to 2 codes,
  // while 4 codes against "5.0000" are refused. A checked SN stock-out stops at its status and
  // asks nothing about codes.
  const Case cases[] = {
      {"stock-in id 0", [] { return StockUtils::CancelStockin(0, L"x"); }, {}, R"({"code":-1,"msg":"入库单不存在"})"},
      {"stock-in missing",
       [] { return StockUtils::CancelStockin(5, L"x"); },
       {{kStart}, {kInHead, Texts{"=3:5"}, NoRow()}, {kRollback}},
       R"({"code":-2,"msg":"入库单不存在"})"},
      {"checked stock-in",
       [] { return StockUtils::CancelStockin(5, L"x"); },
       {{kStart}, {kInHead, {}, Row({I(1), I(0), S("RK5")})}, {kRollback}},
       R"({"code":-3,"msg":"入库单不是待审核状态, 不能取消"})"},
      {"SN stock-in with a used code",
       [] { return StockUtils::CancelStockin(5, L"x"); },
       {{kStart}, {kInHead, {}, Row({I(0), I(1), S("RK5")})}, {kInUsed, Texts{"=1:RK5"}, One(I(1))}, {kRollback}},
       R"({"code":-3,"msg":"SN码入库单所录入的SN码已经被使用，不能取消"})"},
      {"SN stock-in of 5 with 4 codes",
       [] { return StockUtils::CancelStockin(5, L"x"); },
       {{kStart},
        {kInHead, {}, Row({I(0), I(1), S("RK5")})},
        {kInUsed, {}, One(I(0))},
        {kInCodes, Texts{"=1:RK5"}, One(I(4))},
        {kInSum, Texts{"=3:5"}, One(DtiValue::Str("5.0000", 3))},
        {kRollback}},
       R"({"code":-3,"msg":"SN码如库单所录入的SN码数量发生变更，不能取消"})"},
      {"SN stock-in: codes deleted, status and log",
       [] { return StockUtils::CancelStockin(5, L"不要了"); },
       {{kStart},
        {kInHead, {}, Row({I(0), I(1), S("RK5")})},
        {kInUsed, {}, One(I(0))},
        {kInCodes, {}, One(I(2))},
        {kInSum, {}, One(DtiValue::Str("2.0000", 3))},
        {kInDeleteCodes, Texts{"=1:RK5"}},
        {kInCancel, Texts{"=1:不要了", "=3:5"}},
        {kInCancelLog, Texts{"=3:5", "=1:取消入库单"}},
        {kCommit}},
       R"({"code":0,"msg":"success"})"},
      {"plain stock-in: status and log only",
       [] { return StockUtils::CancelStockin(5, L""); },
       {{kStart}, {kInHead, {}, Row({I(0), I(0), S("RK5")})}, {kInCancel}, {kInCancelLog}, {kCommit}},
       R"({"code":0,"msg":"success"})"},
      {"stock-out id -3", [] { return StockUtils::CancelStockout(-3, L"x"); }, {}, R"({"code":-1,"msg":"出库单不存在"})"},
      {"stock-out missing",
       [] { return StockUtils::CancelStockout(6, L"x"); },
       {{kStart}, {kOutHead, Texts{"=3:6"}, NoRow()}, {kRollback}},
       R"({"code":-2,"msg":"出库单不存在"})"},
      {"checked stock-out",
       [] { return StockUtils::CancelStockout(6, L"x"); },
       {{kStart}, {kOutHead, {}, Row({I(1), I(1)})}, {kRollback}},
       R"({"code":-3,"msg":"出库单不是待审核状态, 不能取消"})"},
      {"SN stock-out with a code back in stock",
       [] { return StockUtils::CancelStockout(6, L"x"); },
       {{kStart}, {kOutHead, {}, Row({I(0), I(1)})}, {kOutBack, Texts{"=3:6"}, One(I(1))}, {kRollback}},
       R"({"code":-3,"msg":"SN码出库单所录入的SN码状态已经变更，不能取消"})"},
      {"SN stock-out of 3 with 2 codes",
       [] { return StockUtils::CancelStockout(6, L"x"); },
       {{kStart},
        {kOutHead, {}, Row({I(0), I(1)})},
        {kOutBack, {}, One(I(0))},
        {kOutCodes, Texts{"=3:6"}, One(I(2))},
        {kOutSum, Texts{"=3:6"}, One(DtiValue::Str("3.0000", 3))},
        {kRollback}},
       R"({"code":-3,"msg":"SN码出库单所录入的SN码数量发生变更，不能取消"})"},
      {"SN stock-out: codes logged and freed, status and log",
       [] { return StockUtils::CancelStockout(6, L"退回"); },
       {{kStart},
        {kOutHead, {}, Row({I(0), I(1)})},
        {kOutBack, {}, One(I(0))},
        {kOutCodes, {}, One(I(2))},
        {kOutSum, {}, One(DtiValue::Str("2.0000", 3))},
        {kOutSnLog, Texts{"=1:取消SN出库单", "=3:6"}},
        {kOutRelease, Texts{"=3:6"}},
        {kOutCancel, Texts{"=1:退回", "=3:6"}},
        {kOutCancelLog, Texts{"=3:6", "=1:取消出库单"}},
        {kCommit}},
       R"({"code":0,"msg":"success"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json::value got;
    Run([&] { got = c.call(); }, c.reqs);
    EXPECT_EQ(Show(got), c.expected);
  }
}

// The operations report a failure differently, and callers rely on it: CreateStockin returns 0,
// while CreateStockout, the line functions and the cancels throw. The auto checks answer code -1
// once the type is known, but throw when the type query itself fails.
TEST_F(StockDocumentsTest, AFailureMidwayLeavesNothingHalfDone) {
  struct Case {
    const char* what;
    std::function<void()> call;  // checks the returned value itself
    std::vector<Req> reqs;
    // Expected when the number query gives NULL or an empty text; the create then stops before its
    // header insert.
    int boxes = 0;  // "生成编号失败!" shown
  };
  // In each script the request before the ROLLBACK is the one that broke, or gave no number, so
  // any further statement sent after a failure would be off script. The case ending in COMMIT is
  // the exception: there the refused check is an answer and not an error.
  const std::vector<Case> cases = {
      {"stock-in: failing log line rolls back, 0",
       [] { EXPECT_EQ(StockUtils::CreateStockin(InHeader(), decimal(1)), 0); },
       {{kStart}, {kNo, {}, One(S("RK01"))}, {kInsertIn}, {kLastId, {}, One(I(41))}, {kInLog, {}, Fails()}, {kRollback}}},
      {"stock-in without a number writes no header",
       [] { EXPECT_EQ(StockUtils::CreateStockin(InHeader(), decimal(1)), 0); },
       {{kStart}, {kNo, {}, One(DtiValue::Null(0))}, {kRollback}},
       1},
      {"stock-out without a number raises and writes nothing",
       [] { EXPECT_THROW(StockUtils::CreateStockout(OutHeader()), std::exception); },
       {{kStart}, {kNo, {}, One(S(""))}, {kRollback}},
       1},
      {"stock-out: failing header rolls back and raises",
       [] { EXPECT_THROW(StockUtils::CreateStockout(OutHeader()), std::exception); },
       {{kStart}, {kNo, {}, One(S("CK01"))}, {kInsertOut, {}, Fails()}, {kRollback}}},
      {"stock-in line: failing insert rolls back and reaches the caller",
       [] { EXPECT_THROW(StockUtils::AddStockinDetail(InLine(7), decimal(1)), std::exception); },
       {{kStart}, {kInLine, {}, Fails()}, {kRollback}}},
      {"stock-in line in a caller's transaction: the caller sees it and rolls back",
       [] {
         // The throw is expected outside the guard, so the exception has to pass through the
         // caller's transaction. The one ROLLBACK in the script is therefore the caller's.
         EXPECT_THROW(InCallerGuard([] { StockUtils::AddStockinDetail(InLine(0), decimal(1)); })(), std::exception);
       },
       {{kStart}, {kInWarehouse, {}, Fails()}, {kRollback}}},
      {"stock-out line: failing position query rolls back and raises",
       [] { EXPECT_THROW(StockUtils::AddStockoutDetail(OutLine(), decimal(1)), std::exception); },
       {{kStart}, {kOutWarehouse, {}, One(I(12))}, {kStockedPosition, {}, Fails()}, {kRollback}}},
      {"check: failing procedure rolls back, answered",
       [] {
         // A failing call is answered with a fixed text instead of the server's error, unlike a
         // refusal, which passes @ErrorMsg on.
         EXPECT_EQ(Show(StockUtils::AutoCheckStockin(77)), R"({"code":-1,"msg":"自动审核入库单出错"})");
       },
       {{kStart}, {kInType, {}, One(I(1))}, {kInCheck, {}, Fails()}, {kRollback}}},
      {"check: failing code read rolls back, answered",
       [] {
         // Type 2 reaches the procedure without a setting being asked, so this also covers a
         // stock-out type that the table of the check test leaves out.
         EXPECT_EQ(Show(StockUtils::AutoCheckStockout(77)), R"({"code":-1,"msg":"自动审核出库单出错"})");
       },
       {{kStart}, {kOutType, {}, One(I(2))}, {kOutCheck}, {kCode, {}, Fails()}, {kRollback}}},
      {"refused check in a caller's transaction leaves the roll-back to the caller",
       InCallerGuard([] {
         // Nothing is thrown here, so the caller's guard commits. A caller that wants its own work
         // undone after a refusal has to look at the code in the answer.
         EXPECT_EQ(Show(StockUtils::AutoCheckStockin(77)), R"({"code":-1,"msg":"库存不足"})");
       }),
       {{kStart}, {kInType, {}, One(I(1))}, {kInCheck}, {kCode, {}, One(I(2))}, {kErrorMsg, {}, One(S("库存不足"))},
        {kCommit}}},
      {"check: failing type query rolls back and raises",
       [] { EXPECT_THROW(StockUtils::AutoCheckStockout(77), std::exception); },
       {{kStart}, {kOutType, {}, Fails()}, {kRollback}}},
      {"stock-in cancel: failing log line undoes codes and status",
       [] { EXPECT_THROW(StockUtils::CancelStockin(5, L"x"), std::exception); },
       {{kStart},
        {kInHead, {}, Row({I(0), I(1), S("RK5")})},
        {kInUsed, {}, One(I(0))},
        {kInCodes, {}, One(I(2))},
        {kInSum, {}, One(I(2))},
        {kInDeleteCodes},
        {kInCancel},
        {kInCancelLog, {}, Fails()},
        {kRollback}}},
      {"stock-out cancel: failing release undoes the SN log",
       [] { EXPECT_THROW(StockUtils::CancelStockout(6, L"x"), std::exception); },
       {{kStart},
        {kOutHead, {}, Row({I(0), I(1)})},
        {kOutBack, {}, One(I(0))},
        {kOutCodes, {}, One(I(2))},
        {kOutSum, {}, One(I(2))},
        {kOutSnLog},
        {kOutRelease, {}, Fails()},
        {kRollback}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set up before Run, because the box appears during the call and must already find its reply.
    // Each case gets a new responder, so no step carries over to the next one.
    qvtest::ScriptedResponder boxes;
    for (int i = 0; i < c.boxes; ++i) boxes.ExpectMessageBox(1).Text(L"生成编号失败!");
    Run(c.call, c.reqs);
    // A step still pending would mean that an expected box was never shown.
    EXPECT_EQ(boxes.PendingSteps(), 0u);
  }
}

}  // namespace
}  // namespace stock_documents_test
