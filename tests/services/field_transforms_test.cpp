// Named cell transforms, seen where users see them: in the cells of a list bound
// over the test peer.
#include <algorithm>
#include <fstream>
#include <functional>

#include "db/catalog/catalog_table.h"
#include "services/api_utils/stock_sync_mode.h"
#include "services/basic_tools/current_user.h"
#include "services/basic_tools/record_flag.h"
#include "services/field_transform/map_value.h"
#include "services/field_transform/transforms.h"
#include "widgets/db_list_fixture.h"
#include "widgets/layouts/cache_items.h"
#include "db/sql/statement_helpers.h"

using htmlayout::dom::element;

namespace qvtest {
namespace {

// Runs transforms through a real bind: a test puts values into the table cells, binds them to a
// one-column list and compares the texts of the cells. The small name tables filled here serve the
// transforms that turn ids into names.
class FieldTransforms : public DbListTest {
 protected:
  // The base set-up comes first because it provides db_. The login state is reset so that names
  // and settings kept by an earlier test can't answer here, which would upset the request counts
  // as well as the texts.
  void SetUp() override {
    DbListTest::SetUp();
    FieldTransform::RegisterTransforms();
    BasicTools::ResetLoginState();
    // Shop 2, warehouse 2 and carrier 8 have bBlockUp set. They are here to show that a blocked
    // entry still gives its name, since old rows go on referring to it.
    db_.Exec(R"(
      create table cells(Seq INTEGER PRIMARY KEY, V VARCHAR(255), FrequencyType INT, Frequency INT,
                         SendDate INT, OuterTradeType INT);
      create table g_cfg_shoplist(ShopID INTEGER PRIMARY KEY, ShopName VARCHAR(255), bBlockUp TINYINT DEFAULT 0);
      create table g_cfg_warehouselist(WarehouseID INTEGER PRIMARY KEY, WarehouseName VARCHAR(255),
                                       bBlockUp TINYINT DEFAULT 0);
      create table g_cfg_logisticlist(LogisticID INTEGER PRIMARY KEY, LogisticName VARCHAR(255),
                                      bBlockUp TINYINT DEFAULT 0);
      create table g_sys_userlist(Uid INTEGER PRIMARY KEY, UserName VARCHAR(255), bDispayTel TINYINT DEFAULT 0);
      create table g_customer_memberlevel(LevelID INT, LevelName VARCHAR(255), bBlockUp TINYINT DEFAULT 0);
      insert into g_cfg_shoplist values (1, '天猫店', 0), (2, '旧店', 1), (5, '京东店', 0);
      insert into g_cfg_warehouselist values (1, '总仓', 0), (2, '外仓', 1), (3, '退货仓', 0);
      insert into g_cfg_logisticlist values (7, '顺丰', 0), (8, '停用快递', 1);
      insert into g_sys_userlist values (1, 'admin', 1), (42, '张三', 0);
      insert into g_customer_memberlevel values (3, '金牌会员', 0);
    )");
    // The header is the list's first child and stays there as its one fixed row, so the data rows
    // start at child 1. The template cell carries field="V", which Show uses to find the text.
    Load(R"(<html><body><table class="listview" id="l" fixedrows="1" row_template="#tpl">
<tr class="header"><td>值</td></tr></table>
<table><tr id="tpl"><td field="V"></td></tr></table></body></html>)");
  }
  void TearDown() override {
    BasicTools::ResetLoginState();
    DbListTest::TearDown();
  }

  // Statements the peer ran that read `table`.
  size_t Asked(const char* table) {
    // Counts from the start of the test or the last ClearRequests, not for one bind, so a test
    // that wants one bind's share has to subtract. Statements run straight on db_ are not counted,
    // but a write sent through ExecuteSql that names the table is.
    size_t n = 0;
    for (const DtiRequest& q : Requests()) n += q.sql.find(table) != std::string::npos;
    return n;
  }

  // Binds the values (null: a null cell) as one column shown through `transform`
  // and gives the cell texts in order.
  std::vector<std::wstring> Show(const char* transform, const std::vector<const char*>& values,
                                 const char* extraColumns = "",
                                 const std::vector<std::string>& rowSets = {}) {
    // The table is emptied and refilled on each call, with Seq numbered from 1 in the order of the
    // values, so that text i of the result belongs to value i. Values are pasted between quotes
    // and so must not hold a quote themselves.
    db_.Exec("delete from cells");
    for (size_t i = 0; i < values.size(); ++i) {
      const std::string v = values[i] ? "'" + std::string(values[i]) + "'" : "NULL";
      db_.Exec("insert into cells(Seq, V) values (" + std::to_string(i + 1) + ", " + v + ")");
      // rowSets may be shorter than values; rows beyond it keep null in their other columns.
      if (i < rowSets.size())
        db_.Exec("update cells set " + rowSets[i] + " where Seq=" + std::to_string(i + 1));
    }
    // extraColumns has to begin with its own comma: ", OuterTradeType" gives "select Seq, V,
    // OuterTradeType from cells order by Seq".
    const std::string sql = std::string("select Seq, V") + extraColumns + " from cells order by Seq";
    // The transform list pairs a column with a name in brackets, so "shop" becomes "(V,shop)".
    const std::string list = std::string("(V,") + transform + ")";
    EXPECT_EQ(Call("#l", "xbind", {json::value(sql), json::value(list)}), json::value(true)) << transform;
    std::vector<std::wstring> out;
    element l = E("#l");
    // Starts at 1 to leave out the header row.
    for (unsigned i = 1; i < l.children_count(); ++i)
      out.push_back(l.child(i).find_first(L"[field=V]").text());
    return out;
  }
};

// A text without digits reads as code 0, so what it shows depends on the table: "x" gives 已取消
// under trade_status, but "abc" gives nothing under money_customertype, which has no text for 0.
// An unknown code shows empty, except where the stored value is kept, as for shop type 12.
struct CodeCase {
  const char* transform;
  std::vector<std::pair<const char*, const wchar_t*>> cells;  // value (null: null cell), shown text
};

// In range, out of range, a text without digits and a null cell for every table;
// the texts are the ones users know from the windows.
const CodeCase kCodeCases[] = {
    {"trade_status",
     {{"0", L"已取消"},
      {"1", L"预订单"},
      {"2", L"待审核"},
      {"4", L"待结算"},
      {"5", L"待发货"},
      {"8", L"发货在途"},
      {"9", L"供销"},
      {"10", L"委外发货"},
      {"11", L"已完成"},
      {"3", L""},
      {"x", L"已取消"},
      {nullptr, L""}}},
    {"tradetype", {{"1", L"零售业务"}, {"4", L"售后换货"}, {"0", L""}, {"5", L""}, {nullptr, L""}}},
    {"tradefrom", {{"1", L"API抓单"}, {"5", L"售后建单"}, {"6", L""}, {"", L""}}},
    {"trade_charge_type", {{"1", L"担保交易"}, {"6", L"客户预存款"}, {"7", L""}}},
    {"money_customertype", {{"1", L"供货商"}, {"6", L"分销商"}, {"0", L""}, {"abc", L""}}},
    {"money_operationtype", {{"1", L"销售发货"}, {"16", L""}, {"18", L"分销商结算"}, {"19", L""}}},
    {"money_inouttype", {{"3", L"其它收入"}, {"6", L"其它支出"}, {"7", L""}}},
    {"money_curstatus_chk", {{"0", L"待审核"}, {"3", L"已核销"}, {"4", L""}, {"-", L"待审核"}}},
    {"money_curstatus_settle", {{"0", L"待结算"}, {"1", L"已结算"}, {"9", L""}}},
    {"money_curstatus_alipay", {{"1", L"已对账"}, {"3", L"已核销"}, {"4", L""}}},
    {"money_log_billtype", {{"1", L"担保交易单"}, {"7", L"邮资结算单"}, {"8", L""}}},
    {"money_log_result", {{"-1", L"未知"}, {"0", L"成功"}, {"1", L"失败"}, {"2", L""}, {"none", L"成功"}}},
    {"money_status_alipay", {{"0", L"待对账"}, {"2", L"对账失败"}, {"3", L""}}},
    {"money_platform_type", {{"1", L"支付宝"}, {"0", L""}}},
    {"outersystrade_status", {{"0", L"待推送"}, {"3", L"手动设置推送成功"}, {"4", L""}}},
    {"logistic_status", {{"1", L"推送失败"}, {"-1", L""}}},
    {"stockin_push", {{"2", L"推送成功"}, {"x", L"待推送"}}},
    {"classcondition", {{"1", L"并且"}, {"2", L"或者"}, {"0", L""}}},
    {"goodstype", {{"1", L"相同"}, {"2", L"不同"}, {"3", L""}}},
    {"frequencytype",
     {{"0", L"按指定日期发货"}, {"1", L"按指定周期发货"}, {"2", L""}, {"每", L"按指定日期发货"}}},
    {"trade_curstatus", {{"0", L"待付款"}, {"7", L"已完成"}, {"10", L"已关闭(10)"}, {"3", L""}}},
    {"trade_synstatus", {{"0", L"未同步"}, {"2", L"同步成功"}, {"3", L""}}},
    {"interface_trade_synstatus", {{"1", L"同步成功"}, {"3", L"取消同步"}, {"4", L""}}},
    {"trade_paystatus", {{"0", L"未付款"}, {"1", L"已付款"}, {"2", L""}}},
    {"history_type", {{"0", L"订单数据"}, {"1", L""}}},
    {"traderefund_status", {{"0", L"买家申请退款,等待卖家同意"}, {"5", L"退款成功"}, {"6", L""}}},
    {"traderefund_tradestatus", {{"0", L"未创建支付宝交易"}, {"7", L"未付款"}, {"8", L""}}},
    {"traderefund_goodsstatus", {{"2", L"买家已退货"}, {"3", L""}}},
    {"logisticsno_status", {{"0", L"待使用"}, {"2", L"已使用"}, {"8", L"手工作废"}, {"9", L""}}},
    {"logistic_post_status", {{"7", L"已处理"}, {"99", L"推送失败"}, {"8", L""}}},
    {"shoptype",
     {{"1", L"淘宝网"}, {"7", L"当当网"}, {"15", L"易迅"}, {"39", L"拼多多"}, {"71", L"贝壳优品"}, {"12", L"12"},
      {nullptr, L""}}},
    {"goods_valid_status", {{"1", L"部分有效"}, {"3", L""}}},
    {"spec_valid_status", {{"0", L"无效"}, {"1", L"有效"}, {"2", L""}}},
    {"ucode_status", {{"0", L"已作废"}, {"4", L"已发货"}, {"5", L""}}},
    {"ucode_arrive_status", {{"1", L"已登记"}, {"2", L""}}},
    {"outertrade_type",
     {{"0", L"物流宝"}, {"3", L"顺丰"}, {"6", L""}, {"9", L"奇门仓储"}, {"10", L""}, {"?", L"物流宝"}}},
    {"trade_hg_orderstatus", {{"0", L"待认证确认"}, {"10", L"已关闭"}, {"11", L""}}},
    {"trade_hg_specmatch_status", {{"3", L"审批不通过"}, {"5", L""}, {"9", L"已锁定"}, {"", L"未申报"}}},
    {"trade_hg_orderfrom",
     {{"5", L"1号店"}, {"11", L""}, {"18", L"京东国际"}, {"1134", L"拼多多"}, {"20", L""}}},
    {"trade_hg_customer_regstatus", {{"2", L"认证未通过"}, {"3", L""}}},
    {"sn_status", {{"0", L"未使用"}, {"1", L"已使用"}, {"2", L""}}},
    {"outersn_status", {{"0", L"采购待入库"}, {"9", L"待处理"}, {"10", L""}}},
    {"outersn_type", {{"0", L""}, {"4", L"返厂丢失单"}}},
    {"barcode_type", {{"1", L"否"}, {"2", L"是"}, {"0", L""}}},
    {"wh_alarm", {{"2", L"按去年同期销售增长率刷新"}, {"3", L""}}},
    {"stockin_status", {{"-1", L"已取消"}, {"1", L"已审核"}, {"5", L"接单失败"}, {"6", L""}}},
    {"stockout_status", {{"-1", L"已取消"}, {"6", L"待推送"}, {"7", L"已中止"}, {"8", L""}}},
    {"stockin_opertype", {{"0", L"其它入库"}, {"7", L"保修入库"}, {"8", L""}}},
    {"stockout_opertype", {{"3", L""}, {"4", L"采购退货出库"}, {"9", L"丢失"}, {"10", L""}}},
    {"pd_status", {{"-1", L"已取消"}, {"1", L"已盘点"}, {"2", L""}}},
    {"transfer_status", {{"-1", L"已取消"}, {"8", L"部分入库"}, {"9", L""}}},
    {"pur_curstatus",
     {{"1", L"执行中"}, {"4", L"已到货"}, {"10", L"递交中"}, {"11", L""}, {"n/a", L"待审核"}}},
    {"pur_stockinstatus", {{"0", L"未入库"}, {"2", L"已入库"}, {"3", L""}}},
    {"pur_aorder_curstatus", {{"0", L"待审核"}, {"1", L"待结算"}, {"2", L"已完成"}, {"3", L"已取消"}, {"4", L""}}},
    {"pur_return_curstatus", {{"0", L"待执行"}, {"1", L"被取消"}, {"2", L"已完成"}, {"3", L""}}},
    {"sellback_status", {{"0", L"待收货"}, {"4", L"退换单待审核"}, {"5", L"退货入库待审核"}, {"11", L"已中止"}, {"12", L""}}},
    {"comment_Level", {{"1", L"中评"}, {"2", L"差评"}, {"0", L""}}},
    {"CommentCase_Status", {{"0", L"待处理"}, {"3", L"修改失败"}, {"4", L""}}},
    {"pur_return_flag", {{"0", L"否"}, {"1", L"是"}, {"2", L""}}},
    {"warehouse_type",
     {{"-1", L"残次品库"},
      {"6", L""},
      {"8", L"跨境购仓库(宁波)"},
      {"10", L"期货仓库"},
      {"11", L""},
      {"abc", L"普通仓库"}}},
    {"fault_source", {{"4", L"盘点单"}, {"5", L""}}},
    {"servicescase_curstatus", {{"3", L"被取消"}, {"4", L""}}},
    {"distri_balance_status", {{"0", L"未结算"}, {"1", L"已结算"}, {"2", L""}}},
    {"distri_balance_order_status", {{"-1", L"已取消"}, {"0", L""}, {"1", L"已结算"}}},
    {"distribalanceiotype", {{"1", L"增加"}, {"2", L""}, {"x", L"减少"}}},
    {"bBlack_Status", {{"2", L"黑名单客户"}, {"3", L""}}},
    {"stock_lock", {{"0", L"未锁定"}, {"1", L"已锁定"}, {"2", L""}}},
    {"interface_type", {{"0", L"U8"}, {"2", L"外部系统2"}, {"5", L"PDA"}, {"6", L"其他"}, {"7", L""}}},
    {"bproduct", {{"0", L"原料"}, {"1", L"成品"}}},
    {"crm_marketingtype", {{"1", L"邮件营销"}, {"2", L"短信营销"}, {"3", L""}, {"", L""}}},
    {"sms_type", {{"3", L"订单发货出库"}, {"11", L"催未付款"}, {"19", L"快递问题件"}, {"20", L""}}},
    // Outsourced orders: an empty cell stays empty, text that is no number reads as 0.
    {"outerstockorder_status",
     {{"0", L"待审核"}, {"12", L"已取消"}, {"14", L"部分执行"}, {"15", L""}, {"16", L""}, {"-1", L""},
      {"x", L"待审核"}, {"", L""}}},
    {"outerstockorder_type", {{"0", L"出库"}, {"1", L"入库"}, {"2", L""}, {"", L""}}},
    {"outerstockorder_subtype", {{"1", L"调拨"}, {"x", L"其他"}, {"2", L""}}},
    {"outerstockorder_stockstatus", {{"2", L"已完成"}, {"3", L""}, {"", L""}}},
    {"outerstock_binferior", {{"1", L"次品"}, {"abc", L"正品"}, {"2", L""}, {"", L""}}},
    {"money_writeoff_type", {{"1", L"往来对冲"}, {"2", L"冲销应收"}, {"3", L"冲销应付"}, {"4", L""}}},
    // Texts never settled: the stored value, so no code is hidden.
    {"sms_status", {{"1", L"1"}, {"abc", L"abc"}, {nullptr, L""}}},
};

TEST_F(FieldTransforms, CodeTablesShowTheirTextsInListCells) {
  // A whole table goes into one bind, and the texts are compared as one vector, so a missing or
  // extra row fails as well as a wrong text.
  for (const CodeCase& c : kCodeCases) {
    std::vector<const char*> values;
    std::vector<std::wstring> expected;
    for (const auto& [v, text] : c.cells) {
      values.push_back(v);
      expected.push_back(text);
    }
    EXPECT_EQ(Show(c.transform, values), expected) << c.transform;
  }
}

TEST_F(FieldTransforms, HostileCellsGiveATextNeverACrash) {
  const std::string longText(5000, '9');
  // The two twenty-digit numbers and the 5000 nines don't fit any integer type, and "1,,x," is a
  // list where a single code is expected.
  const std::vector<const char*> cells = {
      "99999999999999999999", "-99999999999999999999", longText.c_str(), " 1", "1,,x,", "2.9", nullptr};
  // Only the number of rows is compared here: it shows that the bind got through all the cells,
  // whatever text each one received.
  for (const char* name : {"trade_status", "warehouse_type", "shoptype", "interface_type", "flag"}) {
    EXPECT_EQ(Show(name, cells).size(), cells.size()) << name;
  }
  // Leading blanks and a fraction still read the integer; huge numbers fall outside every table.
  EXPECT_EQ(Show("trade_status", {" 1", "2.9", "99999999999999999999"}),
            (std::vector<std::wstring>{L"预订单", L"待审核", L""}));
}

TEST_F(FieldTransforms, EveryNamedTransformResolvesAndTheCatalogUsesOnlyKnownNames) {
  // The file is searched as plain text and not parsed. The quotes are part of the search, so
  // "shop" can't be satisfied by "shoptype".
  std::ifstream in(std::string(QV_SOURCE_DIR) + "/db/catalog/transform_names.json");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto registered = FieldTransform::RegisteredTransformNames();
  for (const std::string& name : registered) {
    EXPECT_NE(FindFieldTransform(name), nullptr) << name;
    EXPECT_NE(text.find("\"" + name + "\""), std::string::npos)
        << name << " missing from transform_names.json";
  }
  // And the other way round: every name the catalog check accepts as registered is.
  const std::size_t from = text.find('[', text.find("\"registered\"")), to = text.find(']', from);
  // A missing key, opening bracket or closing bracket all end here, because a search that starts
  // at npos gives npos again. Without this stop the substr below could be given a start outside
  // the text and throw.
  ASSERT_NE(to, std::string::npos);
  const std::string block = text.substr(from, to - from);
  // Walks from quote to quote: at stands on the opening one and end on the closing one. The next
  // search starts behind end, or the closing quote would be taken for the start of a name.
  for (std::size_t at = 0; (at = block.find('"', at)) != std::string::npos;) {
    const std::size_t end = block.find('"', at + 1);
    const std::string name = block.substr(at + 1, end - at - 1);
    EXPECT_NE(FindFieldTransform(name), nullptr) << name << " is listed as registered";
    at = end + 1;
  }

  // Every list of the compiled catalog names registered transforms, or names that
  // are known to show the default display.
  const std::vector<std::string> unregistered = {"logitics",       "float_foramt",    "float_format",
                                                 "format_postage", "message_type",    "message_dealtype",
                                                 "message_status", " download_status"};
  for (std::size_t i = 0; i < catalog_table::kRecordCount; ++i) {
    const SqlCatalogRecord& r = catalog_table::kRecords[i];
    // Records without a transform list, or whose text doesn't open with a bracket, have no pairs
    // to check.
    if (!r.Transforms || r.Transforms[0] != '(') continue;
    std::string list = r.Transforms;
    // For "(S,shop)(U,users)" the first round takes "shop", between the comma and the closing
    // bracket, and the second takes "users". Stepping at by one moves past the bracket just
    // handled.
    for (std::size_t at = 0; (at = list.find('(', at)) != std::string::npos; ++at) {
      const std::size_t comma = list.find(',', at), close = list.find(')', at);
      // A comma found only behind the closing bracket belongs to a later pair, so it can't mark
      // the start of this pair's name; the scan of this list ends there.
      if (comma == std::string::npos || close == std::string::npos || close < comma) break;
      const std::string name = list.substr(comma + 1, close - comma - 1);
      // Names are compared exactly, blanks included, which is why one of the tolerated names
      // begins with a blank.
      const bool known = FindFieldTransform(name) ||
                         std::find(unregistered.begin(), unregistered.end(), name) != unregistered.end();
      EXPECT_TRUE(known) << r.Key << ": " << name;
    }
  }
  // Names that stay on the default display must not be taken over by a registration.
  for (const char* name : {"float_foramt", "format_postage", "color_flag", "logitics"})
    EXPECT_EQ(FindFieldTransform(name), nullptr) << name;
}

TEST_F(FieldTransforms, IdsShowNamesWithOneRequestPerMapUntilLogout) {
  // each id read up to its comma only: blanks before it and text after it as ReadCellCode reads them
  const std::vector<const char*> cells = {"1", "2,3", "1,,x,", "9", "3,9,1", ",", "", nullptr, " 2,3x", "x1,1a"};
  // Parts that give no name leave no comma behind: "1,,x," shows one name and "," shows nothing.
  // In " 2,3x" the blank and the letter are passed over, giving 2 and 3, while "x1" gives no id at
  // all, so "x1,1a" shows just the name of 1.
  const std::vector<std::wstring> names = {L"总仓", L"外仓,退货仓", L"总仓", L"", L"退货仓,总仓", L"", L"",
                                           L"", L"外仓,退货仓", L"总仓"};
  EXPECT_EQ(Show("warehouse", cells), names);
  EXPECT_EQ(Asked("g_cfg_warehouselist"), 1u);
  // The same cells are bound again to show that the names outlive the bind: the count stays at
  // one.
  EXPECT_EQ(Show("warehouse", cells), names);
  EXPECT_EQ(Asked("g_cfg_warehouselist"), 1u) << "kept for the login";

  struct MapCase {
    const char* transform;
    const char* table;
    std::vector<std::pair<const char*, const wchar_t*>> cells;
  } cases[] = {
      {"shop",
       "g_cfg_shoplist",
       {{"1", L"天猫店"}, {"2", L"旧店"}, {"5", L"京东店"}, {"4", L""}, {"x", L""}}},
      {"users", "g_sys_userlist", {{"42", L"张三"}, {"1", L"admin"}, {"0", L""}, {"-1", L""}}},
      {"logistics", "g_cfg_logisticlist", {{"7", L"顺丰"}, {"8", L"停用快递"}, {"1", L""}}},
      {"goods_class", "g_goods_goodsclass", {{"1", L"服装"}, {"2", L"鞋"}, {"3", L""}}},
      {"goods_brand", "g_goods_goodsbrand", {{"1", L"品牌A"}, {"2", L""}}},
      {"member_level", "g_customer_memberlevel", {{"3", L"金牌会员"}, {"1", L""}}},
  };
  // Each map has its own table and is read once for all its cells. Unknown ids, 0, -1 and texts
  // without digits show empty instead of the id, because the map itself could be read.
  for (const MapCase& c : cases) {
    std::vector<const char*> values;
    std::vector<std::wstring> expected;
    for (const auto& [v, text] : c.cells) {
      values.push_back(v);
      expected.push_back(text);
    }
    EXPECT_EQ(Show(c.transform, values), expected) << c.transform;
    EXPECT_EQ(Asked(c.table), 1u) << c.transform;
  }

  // The next login may belong to another account: names are read again.
  db_.Exec("update g_cfg_warehouselist set WarehouseName='新总仓' where WarehouseID=1");
  // The rename above went straight to the database, so nothing told the client of it. The reset is
  // what drops the kept names and brings the second read.
  BasicTools::ResetLoginState();
  EXPECT_EQ(Show("warehouse", {"1"}), std::vector<std::wstring>{L"新总仓"});
  EXPECT_EQ(Asked("g_cfg_warehouselist"), 2u);
}

// A name changed through this client, or by a catalogue window, shows in the next bind;
// writes to other tables keep the names read.
TEST_F(FieldTransforms, NamesAreReadAgainAfterAWriteToTheirTableOrACatalogueChange) {
  // Has its own counter because the updates below go through the client and name the same table.
  // Asked would count them as reads, so statements that begin with "update" are left out.
  const auto reads = [this] {
    size_t n = 0;
    for (const DtiRequest& q : Requests())
      n += q.sql.find("g_cfg_warehouselist") != std::string::npos && q.sql.rfind("update", 0) != 0;
    return n;
  };
  EXPECT_EQ(Show("warehouse", {"1", "3"}), (std::vector<std::wstring>{L"总仓", L"退货仓"}));
  // Writes to the shop table while the warehouse names are kept. If a write dropped the names of
  // all maps, the read count below would become 2.
  ExecuteSql("update g_cfg_shoplist set ShopName='改名店' where ShopID=1");
  EXPECT_EQ(Show("warehouse", {"1"}), std::vector<std::wstring>{L"总仓"});
  EXPECT_EQ(reads(), 1u) << "another table's write";

  // The new name is passed as a bound value, so the table has to be recognised from a statement
  // with a placeholder in it.
  ExecuteSql("update g_cfg_warehouselist set WarehouseName=:n where WarehouseID=1", {std::string("新总仓")});
  EXPECT_EQ(Show("warehouse", {"1", "3"}), (std::vector<std::wstring>{L"新总仓", L"退货仓"}));
  EXPECT_EQ(reads(), 2u);
  // Binding once more shows that the write dropped the names a single time and didn't turn keeping
  // them off.
  EXPECT_EQ(Show("warehouse", {"1"}), std::vector<std::wstring>{L"新总仓"});
  EXPECT_EQ(reads(), 2u);

  // A change this client cannot see (a procedure's), once a catalogue window forgets.
  db_.Exec("update g_cfg_warehouselist set WarehouseName='再改名' where WarehouseID=1");
  // The old name is expected here: it proves that the direct change went unnoticed, so the new
  // name below can only come from RemoveRowCaches.
  EXPECT_EQ(Show("warehouse", {"1"}), std::vector<std::wstring>{L"新总仓"});
  htmlayout::RemoveRowCaches();
  EXPECT_EQ(Show("warehouse", {"1"}), std::vector<std::wstring>{L"再改名"});
  EXPECT_EQ(reads(), 3u);
}

// A fill takes each id column's names once, for all its rows (those whose cells wait
// until shown too); whatever refreshes or drops the names in between two fills shows
// in every row of the next.
TEST_F(FieldTransforms, AFillShowsTheNamesInForceWhenItStarts) {
  // Forty rows of the same id, so that a fill has both rows made at once and rows whose cells
  // wait, and a name that differs between the two kinds shows in the comparison.
  const std::vector<const char*> cells(40, "1");
  struct Refresh {
    const char* what;
    std::function<void()> run;
    const wchar_t* name;
  } refreshes[] = {
      {"a write through the client",
       [] { ExecuteSql("update g_cfg_warehouselist set WarehouseName='新总仓' where WarehouseID=1"); }, L"新总仓"},
      {"a catalogue window forgetting",
       [this] {
         // The change is made behind the client's back and the names are forgotten afterwards. In
         // the other order a read in between could keep the old name.
         db_.Exec("update g_cfg_warehouselist set WarehouseName='再改名' where WarehouseID=1");
         htmlayout::RemoveRowCaches();
       },
       L"再改名"},
      {"the logout",
       [this] {
         db_.Exec("update g_cfg_warehouselist set WarehouseName='三改' where WarehouseID=1");
         // Drops just the names of the maps, without resetting the rest of the login state.
         FieldTransform::ClearMapValues();
       },
       L"三改"},
  };
  // Sets the count back, so the single read checked below belongs to this fill alone.
  ClearRequests();
  EXPECT_EQ(Show("warehouse", cells), std::vector<std::wstring>(40, L"总仓"));
  EXPECT_EQ(Asked("g_cfg_warehouselist"), 1u) << "one read for the fill";
  for (const Refresh& r : refreshes) {
    SCOPED_TRACE(r.what);
    r.run();
    // Bound twice on purpose: the first fill has to fetch the new name, and the second has to show
    // it again when nothing was refreshed in between.
    EXPECT_EQ(Show("warehouse", cells), std::vector<std::wstring>(40, r.name));
    EXPECT_EQ(Show("warehouse", cells), std::vector<std::wstring>(40, r.name));
  }
}

// Every id column shows its own map's names: the same ids in columns of other maps, ids
// alike modulo a small power of two (where a per-column memo of names would mix them up),
// and names changed between two fills each show their own column's and fill's name, in
// the rows made at once and in those whose cells wait.
TEST_F(FieldTransforms, EachIdColumnShowsItsOwnMapsNamesInEveryRowOfAFill) {
  // Id 17 is given a different name in each of the three maps, so a name taken from the wrong map
  // can't pass unnoticed.
  db_.Exec(R"(create table ids(Seq INTEGER PRIMARY KEY, S INT, U INT, W VARCHAR(40));
              insert into g_cfg_shoplist values (17, '拼多多店', 0), (33, '抖音店', 0);
              insert into g_sys_userlist values (17, '李四', 0);
              insert into g_cfg_warehouselist values (17, '南仓', 0);)");
  // 1, 17 and 33 are alike modulo 16; -15 too, read as unsigned
  const char* const shops[] = {"1", "17", "33", "1", "-15", "5"};
  const char* const users[] = {"1", "17", "42", "17", "1", "0"};
  const char* const lists[] = {"1", "17,1", "1,17,1", "3,17", "17", ""};
  // Shops and users repeat after six rows and warehouse lists after five, so the combinations
  // change from row to row and start over after thirty. The sixty rows go through them twice.
  for (int i = 0; i < 60; ++i)
    db_.Exec("insert into ids values (" + std::to_string(i + 1) + ", " + shops[i % 6] + ", " + users[i % 6] +
             ", '" + lists[i % 5] + "')");
  // Replaces the page of the fixture with a list of four columns; from here on "#l" means this
  // one.
  Load(R"(<html><body><table class="listview" id="l" fixedrows="1" row_template="#tpl">
<tr class="header"><td>a</td><td>b</td><td>c</td><td>d</td></tr></table>
<table><tr id="tpl"><td field="S"></td><td field="U"></td><td field="W"></td><td field="V"></td></tr></table>
</body></html>)");
  // Binds the list afresh on each call and returns all its cells by row and column. S is selected
  // a second time as V, so that one value passes through two maps in the same row: 17 has to show
  // 拼多多店 in the first column and 李四 in the last.
  const auto shown = [this] {
    // the same shop ids once more through the users' map: a column of its own
    EXPECT_EQ(Call("#l", "xbind",
                   {json::value("select Seq, S, U, W, S as V from ids order by Seq"),
                    json::value("(S,shop)(U,users)(W,warehouse)(V,users)")}),
              json::value(true));
    std::vector<std::vector<std::wstring>> rows;
    element l = E("#l");
    for (unsigned i = 1; i < l.children_count(); ++i) {
      std::vector<std::wstring> row;
      for (unsigned c = 0; c < 4; ++c) row.push_back(l.child(i).child(c).text());
      rows.push_back(row);
    }
    return rows;
  };
  // Builds the sixty expected rows from one cycle of names for each column, stepping through them
  // with the same remainders as the insert loop above.
  const auto expected = [](const std::vector<std::wstring>& shopNames, const std::vector<std::wstring>& userNames,
                           const std::vector<std::wstring>& listNames, const std::vector<std::wstring>& shopsAsUsers) {
    std::vector<std::vector<std::wstring>> rows;
    for (int i = 0; i < 60; ++i) rows.push_back({shopNames[i % 6], userNames[i % 6], listNames[i % 5], shopsAsUsers[i % 6]});
    return rows;
  };
  // Shop -15 shows nothing: it must not borrow the name of shop 1, with which it agrees modulo 16.
  // Shop ids 33 and 5 are empty in the last column because no user has those ids.
  EXPECT_EQ(shown(), expected({L"天猫店", L"拼多多店", L"抖音店", L"天猫店", L"", L"京东店"},
                              {L"admin", L"李四", L"张三", L"李四", L"admin", L""},
                              {L"总仓", L"南仓,总仓", L"总仓,南仓,总仓", L"退货仓,南仓", L"南仓", L""},
                              {L"admin", L"李四", L"", L"admin", L"", L""}));

  // names changed between two fills show in every row of the next
  ExecuteSql("update g_cfg_shoplist set ShopName='新天猫店' where ShopID=1");
  // User 17 appears in two columns, once as a user and once as a shop id shown through the users'
  // map, so both have to change.
  ExecuteSql("update g_sys_userlist set UserName='王五' where Uid=17");
  // Warehouse 17 also stands inside lists, so "1,17,1" has to change in the middle while its
  // neighbours stay as they are.
  ExecuteSql("update g_cfg_warehouselist set WarehouseName='北仓' where WarehouseID=17");
  EXPECT_EQ(shown(), expected({L"新天猫店", L"拼多多店", L"抖音店", L"新天猫店", L"", L"京东店"},
                              {L"admin", L"王五", L"张三", L"王五", L"admin", L""},
                              {L"总仓", L"北仓,总仓", L"总仓,北仓,总仓", L"退货仓,北仓", L"北仓", L""},
                              {L"admin", L"王五", L"", L"admin", L"", L""}));
}

TEST_F(FieldTransforms, UnreadableMapShowsTheIdsAndAsksOncePerBind) {
  db_.Exec("drop table g_cfg_shoplist");
  // When the names can't be read the ids are shown, so the user still sees something. The failure
  // is remembered for the length of the bind: three rows cause one request, not three.
  EXPECT_EQ(Show("shop", {"1", "2", "3"}), (std::vector<std::wstring>{L"1", L"2", L"3"}));
  EXPECT_EQ(Asked("g_cfg_shoplist"), 1u);
  // Nothing failed is kept: once the table is back the next bind shows names.
  db_.Exec(
      "create table g_cfg_shoplist(ShopID INTEGER PRIMARY KEY, ShopName VARCHAR(255), bBlockUp TINYINT);"
      "insert into g_cfg_shoplist values (1, '天猫店', 0)");
  // Id 2 is now empty where it showed "2" before. An empty cell means that the map was read and
  // lacks the id; the bare id means that the map could not be read.
  EXPECT_EQ(Show("shop", {"1", "2"}), (std::vector<std::wstring>{L"天猫店", L""}));
}

// Forms and exports take a code's text or an id's name as a string of its own, a list has
// it written into the buffer its last cell left: the same texts either way, the map read
// or not, for cells with and without a slot of their fill.
TEST_F(FieldTransforms, TextsWrittenIntoABufferAreTheTextsReturned) {
  struct Case {
    const char* transform;
    std::vector<std::pair<const wchar_t*, const wchar_t*>> cells;  // value (null: null cell), shown
  };
  // Covers names looked up in a map, fixed code tables and tables that fall back to the stored
  // value, as shop type 6 does, so each way of making a text is compared in both forms.
  const Case read[] = {
      {"warehouse",
       {{L"1", L"总仓"}, {L"2,3", L"外仓,退货仓"}, {L"1,,x,", L"总仓"}, {L"9", L""}, {L",", L""},
        {L"", L""}, {nullptr, L""}, {L" 2,3x", L"外仓,退货仓"}}},
      {"shop", {{L"1", L"天猫店"}, {L"5", L"京东店"}, {L"4", L""}, {L"x", L""}, {nullptr, L""}}},
      {"users", {{L"42", L"张三"}, {L"99999999999999999999", L""}, {L"1", L"admin"}}},
      {"repair_fromtype", {{L"1", L"用户送修"}, {L"7", L""}, {L"x", L"用户邮寄"}, {nullptr, L""}, {L"2", L"顺丰取货"}}},
      {"shoptype", {{L"39", L"拼多多"}, {L"6", L"6"}, {nullptr, L""}, {L"abc", L"abc"}}},
      {"outerstockorder_type", {{L"1", L"入库"}, {L"", L""}, {L"x", L"出库"}, {nullptr, L""}}},
  };
  // The same two maps once their tables are gone. Here even "x" comes back as it was given, where
  // a readable map would show nothing for it.
  const Case unreadable[] = {
      {"warehouse", {{L"1", L"1"}, {L"2,3", L"2,3"}, {nullptr, L""}, {L"", L""}}},
      {"shop", {{L"1", L"1"}, {L"x", L"x"}, {nullptr, L""}}},
  };
  const auto check = [](const Case& c) {
    SCOPED_TRACE(c.transform);
    const FieldTransformFn fn = FindFieldTransform(c.transform);
    // The writing form is looked up by the function that returns the text, not by name, so the two
    // have to be registered as a pair.
    const FieldTransformIntoFn into = FindFieldTransformInto(fn);
    ASSERT_NE(into, nullptr);
    // The first round passes no slot at all. The second gives each form a slot of its own, kept
    // over all the cells as in a fill, so neither can profit from what the other has stored.
    for (const bool slotted : {false, true}) {
      wchar_t *byValue = nullptr, *written = nullptr;
      // The buffer starts with a long text and isn't cleared between cells. A form that appended,
      // or that left the buffer alone for a null cell, would show the remains of the cell before.
      std::wstring out = L"最后一格留下的一段很长的文字 1,2,3";
      for (const auto& [value, shown] : c.cells) {
        EXPECT_EQ(fn(value, "V", 4, nullptr, 0, slotted ? &byValue : nullptr), shown) << (value ? value : L"null");
        into(value, "V", 4, nullptr, 0, slotted ? &written : nullptr, out);
        EXPECT_EQ(out, shown) << (value ? value : L"null");
      }
      // A call without value and column but with a slot ends the fill. The slot has to be null
      // afterwards, which also holds in the round where nothing was put into it.
      fn(nullptr, nullptr, 0, nullptr, 0, &byValue);
      fn(nullptr, nullptr, 0, nullptr, 0, &written);
      EXPECT_EQ(written, nullptr);
    }
  };
  for (const Case& c : read) check(c);
  // Dropping the tables doesn't reach the names already read, so they have to be cleared as well;
  // otherwise the cells below would go on showing names.
  db_.Exec("drop table g_cfg_shoplist; drop table g_cfg_warehouselist");
  FieldTransform::ClearMapValues();
  for (const Case& c : unreadable) check(c);
}

// The order lists' state and flag columns.
TEST_F(FieldTransforms, OrderStateAndFlagShowTheirNames) {
  EXPECT_EQ(Show("trade_status2", {"0", "2", "4", "5", "8", "9", "10", "11", "3", nullptr}),
            (std::vector<std::wstring>{L"已取消", L"待审核", L"待结算", L"待发货", L"发货在途", L"供销", L"委外发货", L"已完成",
                                       L"", L""}));
  // Flags 3 and 4 share type 2, so reading flag 3 brings flag 4 along and its cell needs no
  // request. Flag 9 belongs to another type.
  db_.Exec(R"(
    create table g_cfg_recordflag(FlagID INTEGER PRIMARY KEY, FlagType INT, FlagName VARCHAR(255),
                                  BgColor VARCHAR(32));
    insert into g_cfg_recordflag values (3, 2, '加急', '#ff0000'), (4, 2, '缺货', ''), (9, 10, '盘点', '');
  )");
  // 0 is no flag; an id of no flag shows empty, as does one of another type's id not asked for.
  EXPECT_EQ(Show("flag", {"3", "0", "4", "7", "3", nullptr}),
            (std::vector<std::wstring>{L"加急", L"", L"缺货", L"", L"加急", L""}));
  EXPECT_EQ(Asked("g_cfg_recordflag"), 2u);  // 3 loads the type, 7 is looked up once

  // Flags that cannot be read show the ids, asked once in the bind.
  BasicTools::ClearRecordFlagCache();
  // The cache was emptied just before; with flags 3 and 4 still in it their names would show and
  // the missing table would never be noticed.
  db_.Exec("drop table g_cfg_recordflag");
  // The requests counted so far include those of the first bind, so the count is taken here and
  // subtracted below.
  const size_t before = Asked("g_cfg_recordflag");
  // 0 stays empty even when the flags can't be read, since it stands for no flag and there is no
  // id to show.
  EXPECT_EQ(Show("flag", {"3", "4", "0"}), (std::vector<std::wstring>{L"3", L"4", L""}));
  EXPECT_EQ(Asked("g_cfg_recordflag") - before, 1u);
}

TEST_F(FieldTransforms, CatalogListShowsStatusWarehouseAndUserTexts) {
  // The second record holds codes without a text: operation type 3 is a gap in its table and
  // warehouse 9 doesn't exist, so both cells have to be empty while status 7 still shows.
  db_.Exec(
      "insert into g_stock_stockout(StockoutNO, Status, OperationType, WarehouseID, OperatorID, "
      "CHKOperatorID, "
      "CreateTime) values ('CK1', 1, 4, 3, 42, 1, '2026-03-04 05:06:07'), ('CK2', 7, 3, 9, 0, 0, "
      "'2026-03-03 05:06:07')");
  Load(R"(<html><body><table class="listview" id="out" fixedrows="1"></table></body></html>)");
  // Only the catalogue key is passed. The transforms come from the catalogue record, so this
  // covers the way from a stored list of names to the cell, which Show goes round by giving its
  // own list.
  EXPECT_EQ(Call("#out", "bind", {json::value("stock_io__stockoutlist_all")}), json::value(true));
  element list = E("#out");
  // The header and the two records. The assertion stops the test here, because the lines below
  // reach for rows 1 and 2.
  ASSERT_EQ(list.children_count(), 3u);
  // Finds a cell by its field name, so the order of the columns in the catalogue doesn't matter.
  auto cell = [&](unsigned row, const wchar_t* field) {
    return list.child(row).find_first(std::wstring(L"[field=") + field + L"]").text();
  };
  EXPECT_EQ(cell(1, L"Status"), L"已审核");
  EXPECT_EQ(cell(1, L"OperationType"), L"采购退货出库");
  EXPECT_EQ(cell(1, L"WarehouseID"), L"退货仓");
  EXPECT_EQ(cell(1, L"OperatorID"), L"张三");
  EXPECT_EQ(cell(1, L"CHKOperatorID"), L"admin");
  EXPECT_EQ(cell(2, L"Status"), L"已中止");
  EXPECT_EQ(cell(2, L"OperationType"), L"");
  EXPECT_EQ(cell(2, L"WarehouseID"), L"");
  // The row data keeps the codes for the window's handlers.
  EXPECT_EQ(list.child(1).get_attribute(L"data-Status", L""), L"1");
}

TEST_F(FieldTransforms, QuantitiesFollowTheAccountsWholeCountSetting) {
  // With whole counts on, "12.50" shows as 12 and "-0.5" as 0 without a minus sign. With them off
  // the stored text stays as it is, closing zero included. Empty and null cells are never turned
  // into 0.
  const std::vector<const char*> cells = {"12.50", "3", "-0.5", "", nullptr};
  struct {
    const char* setting;  // null: no row
    std::vector<std::wstring> shown;
  } cases[] = {
      {nullptr, {L"12", L"3", L"0", L"", L""}},
      {"1", {L"12", L"3", L"0", L"", L""}},
      {"0", {L"12.50", L"3", L"-0.5", L"", L""}},
  };
  for (const auto& c : cases) {
    // The old row goes first, so each case has one setting or none. A missing row has to act like
    // "1".
    db_.Exec("delete from g_cfg_sys");
    if (c.setting)
      db_.Exec(std::string("insert into g_cfg_sys values ('sys_IntGoodsCount', '") + c.setting + "')");
    BasicTools::ResetLoginState();  // the setting is read once per login
    EXPECT_EQ(Show("trim_count", cells), c.shown) << (c.setting ? c.setting : "missing");
  }
}

TEST_F(FieldTransforms, AmountsFloatsAndSyncModes) {
  // Zeros are cut only behind the decimal point, and the point goes too when nothing is left
  // behind it: "3.000" gives 3 but "100" stays 100. Text that is no number is shown unchanged.
  EXPECT_EQ(Show("format_float", {"12.500", "3.000", "100", "1.05", "abc", nullptr}),
            (std::vector<std::wstring>{L"12.5", L"3", L"100", L"1.05", L"abc", L""}));
  // Blanks around the number are accepted and a negative amount gets a leading 负. "1e400" is too
  // large for a double and gives an empty text, as "abc" does, not a made-up amount.
  EXPECT_EQ(
      Show("to_bigmoney", {"1234.5", "0", " 2 ", "-0.05", "abc", "1e400", nullptr}),
      (std::vector<std::wstring>{L"壹仟贰佰叁拾肆元伍角整", L"零元整", L"贰元整", L"负伍分", L"", L"", L""}));
  // Compared with the function that owns the names, so their wording can change without touching
  // this test. 0 and 6 are the codes just outside the range.
  EXPECT_EQ(Show("syn_mode", {"1", "5", "0", "6", "x"}),
            (std::vector<std::wstring>{ApiUtils::GetStockSyncModeName(1), ApiUtils::GetStockSyncModeName(5),
                                       L"", L"", L""}));
}

TEST_F(FieldTransforms, PhoneNumbersWholeOnlyForUsersWithTheRight) {
  CurrentUserRecord u;
  u.UID = 1;
  u.bDispayTel = true;
  // The right is taken from the current user set here, so the test chooses it without a login.
  BasicTools::SetCurrentUser(u);
  EXPECT_EQ(Show("tel_transform", {"13812345678", nullptr}),
            (std::vector<std::wstring>{L"13812345678", L""}));
  // The next user of the same program lacks the right.
  BasicTools::ResetLoginState();
  u.UID = 42;
  u.bDispayTel = false;
  BasicTools::SetCurrentUser(u);
  // An eleven-digit number keeps its first three and last four digits. For the number with an area
  // code only two things are required: a star is present and the run 8888 no longer is. Its exact
  // form is left open.
  const auto shown = Show("tel_transform", {"13812345678", "0571-88886666"});
  EXPECT_EQ(shown[0], L"138****5678");
  EXPECT_NE(shown[1].find(L'*'), std::wstring::npos);
  EXPECT_EQ(shown[1].find(L"8888"), std::wstring::npos);
}

TEST_F(FieldTransforms, TransformsThatReadOtherColumnsOfTheRow) {
  // The text is built from the other columns, which therefore have to be in the select; the value
  // of V has no influence. Type 1 shows the 7 of Frequency as a number of days, type 0 shows the
  // 15 of SendDate as a day of the month, and a null type counts as 0.
  EXPECT_EQ(Show("send_frequency", {"", "", "x"}, ", FrequencyType, Frequency, SendDate",
                 {"FrequencyType=1, Frequency=7, SendDate=15", "FrequencyType=0, Frequency=7, SendDate=15",
                  "FrequencyType=NULL, Frequency=NULL, SendDate=3"}),
            (std::vector<std::wstring>{L"每7天", L"每月15日", L"每月3日"}));
  // The outer state's names depend on the row's kind of outer system; kinds without
  // a list of their own (科捷, none) share one, and a text that is no number counts as 0.
  EXPECT_EQ(Show("outertrade_status", {"10", "10", "2", "1", "3", "5", "11", "9", "3", "-1", "x", "11"},
                 ", OuterTradeType",
                 {"OuterTradeType=2", "OuterTradeType=4", "OuterTradeType=10", "OuterTradeType=10",
                  "OuterTradeType=3", "OuterTradeType=1", "OuterTradeType=3", "OuterTradeType=2",
                  "OuterTradeType=4", "OuterTradeType=1", "OuterTradeType=7", "OuterTradeType=9"}),
            (std::vector<std::wstring>{L"等待发货", L"等待发货", L"待发货", L"", L"已确认", L"已开发票", L"取消中",
                                       L"", L"", L"正在递交", L"待递交", L"称重"}));
}

// All six columns use the one name gift_setting, so the transform has to tell by the column which
// texts apply: 1 means 拍单时间 in TimeClass but 订单货品总数 in CountType.
TEST_F(FieldTransforms, GiftRuleColumnsEachShowTheirOwnTexts) {
  // The shop lists have commas at the end or the start and an unknown shop 9: '5,2,9,' gives two
  // names in the order of the ids, and ',1' gives one. In GoodsCount, 0 and -1 have texts of their
  // own, while 3 is shown as a number.
  db_.Exec(R"(create table gift(RuleID INTEGER PRIMARY KEY, TimeClass INT, MoneyType INT, CountType INT,
                                Priority INT, ShopIDList VARCHAR(255), GoodsCount VARCHAR(20));
              insert into gift values (1, 1, 2, 8, 4, '5,2,9,', '0'), (2, 0, 9, 0, 0, ',1', '-1'),
                                      (3, 3, 7, 1, 5, 'x', '3'))");
  Load(R"(<html><body><table class="listview" id="g" fixedrows="1" row_template="#tpl">
<tr class="header"><td>a</td><td>b</td><td>c</td><td>d</td><td>e</td><td>f</td></tr></table>
<table><tr id="tpl"><td field="TimeClass"></td><td field="MoneyType"></td><td field="CountType"></td>
<td field="Priority"></td><td field="ShopIDList"></td><td field="GoodsCount"></td></tr></table></body></html>)");
  EXPECT_EQ(
      Call("#g", "xbind",
           {json::value("select RuleID, TimeClass, MoneyType, CountType, Priority, ShopIDList, GoodsCount "
                        "from gift order by RuleID"),
            json::value("(TimeClass,gift_setting)(MoneyType,gift_setting)(CountType,gift_setting)"
                        "(Priority,gift_setting)(ShopIDList,gift_setting)(GoodsCount,gift_setting)")}),
      json::value(true));
  element g = E("#g");
  // The header and the three rules.
  ASSERT_EQ(g.children_count(), 4u);
  // Reads the cells by position, so the expected texts below follow the column order of the
  // template.
  auto row = [&](unsigned i) {
    std::vector<std::wstring> out;
    for (unsigned c = 0; c < g.child(i).children_count(); ++c) out.push_back(g.child(i).child(c).text());
    return out;
  };
  EXPECT_EQ(row(1), (std::vector<std::wstring>{L"拍单时间", L"实收合计（包含邮费）", L"指定平台货品ID",
                                               L"四级", L"京东店,旧店", L"不限"}));
  EXPECT_EQ(row(2), (std::vector<std::wstring>{L"付款时间", L"", L"", L"零级", L"天猫店", L"全部"}));
  EXPECT_EQ(row(3), (std::vector<std::wstring>{L"", L"按品牌(拆分前)", L"订单货品总数", L"", L"", L"3"}));
}

}  // namespace
}  // namespace qvtest
