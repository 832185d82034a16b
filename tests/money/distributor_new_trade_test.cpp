// The distribution order window over the dti test peer with a SQLite file: the
// distributor check, the lists of the login's distributor, the nickname look-up, the
// picked goods read in one bound statement, the line arithmetic, apply-to-all and
// delete; then the save: its refusals and questions, the payment number, the customer
// step, the order with lines, counters and log in one transaction, and its faults.
#include <soci/soci.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/common/error_list.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/localconfig/local_config.h"
#include "money/distributor_new_trade/distributor_new_trade_window.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "platform/htmlayout/input.h"
#include "services/basic_tools/goods_count.h"
#include "services/field_transform/transforms.h"
#include "services/goods_utils/picker_params.h"
#include "support/stand_in_windows.h"
#include "support/test_paths.h"
#include "tests/services/export_fixture.h"

namespace in = htmlayout::input;
using htmlayout::dom::element;

namespace qvtest {
namespace {

// Distributor 5 (rank 50) with its login 1 and salesman 2, two shops and an account;
// distributor 6 with its own. SKU 101 has a rank price, 102 none, 103 is on the goods
// list too, 105 only on distributor 6's. Orders 90 and 91 hold pay numbers.
constexpr const char* kDistriTradeTables = R"(
create table g_sys_userlist(Uid INT, Username VARCHAR(255), bBlockUp INT DEFAULT 0, bDistribute INT DEFAULT 0,
  DistributorID INT DEFAULT 0);
insert into g_sys_userlist values(1, '星河录单', 0, 1, 5), (2, '星河业务', 0, 1, 5), (3, '停用业务', 1, 1, 5),
  (4, '总部', 0, 0, 0), (7, '海港录单', 0, 1, 6), (8, '无分销商', 0, 1, 0);
create table g_cfg_shoplist(ShopID INT, ShopName VARCHAR(255), OrderPos INT DEFAULT 0, bBlockUp INT DEFAULT 0,
  bDistribute INT DEFAULT 0, DistributorID INT DEFAULT 0);
insert into g_cfg_shoplist values(1, '总店', 9, 0, 0, 0), (11, '星河淘宝', 1, 0, 1, 5), (12, '星河京东', 2, 0, 1, 5),
  (13, '星河停用', 3, 1, 1, 5), (21, '海港店', 4, 0, 1, 6);
create table g_cfg_inoutaccountlist(AccountID INT, AccountName VARCHAR(255), OrderPos INT DEFAULT 0,
  bBlockUp INT DEFAULT 0, bDistribute INT DEFAULT 0, DistributorID INT DEFAULT 0);
insert into g_cfg_inoutaccountlist values(1, '总账户', 0, 0, 0, 0), (5, '星河账户', 0, 0, 1, 5), (6, '海港账户', 0, 0, 1, 6);
create table g_cfg_distributorlist(DistributorID INT, DistributorName VARCHAR(255), RankID INT);
insert into g_cfg_distributorlist values(5, '星河', 50), (6, '海港', 60);
create table g_distri_rankspec_price(RankID INT, SpecID INT, RankPrice DECIMAL);
insert into g_distri_rankspec_price values(50, 101, 8), (60, 101, 9), (60, 102, 7);
create table g_distri_speclist(RecID INTEGER PRIMARY KEY, DistributorID INT, SpecID INT, Remark VARCHAR(255) DEFAULT '');
insert into g_distri_speclist(DistributorID, SpecID) values(5, 101), (5, 102), (5, 103), (6, 105);
drop table g_goods_goodslist;
create table g_goods_goodslist(GoodsID INT, GoodsNO VARCHAR(255), GoodsName VARCHAR(255), bFit INT DEFAULT 0,
  bBlockUp INT DEFAULT 0);
insert into g_goods_goodslist values(11, 'G11', '保温杯', 0, 0), (21, 'G21', '杯垫', 0, 0);
drop table g_goods_goodsspec;
create table g_goods_goodsspec(SpecID INT, GoodsID INT, SpecName VARCHAR(255), SpecCode VARCHAR(255),
  SpecBarcode VARCHAR(255), bBlockUp INT DEFAULT 0, SpecWeight DECIMAL DEFAULT 0);
insert into g_goods_goodsspec values(101, 11, '蓝', 'C1', 'A-101', 0, 0.5), (102, 11, '红', 'C2', 'A-102', 0, 0.25),
  (103, 21, '默认', 'D1', 'B-103', 0, 1), (105, 21, '大', 'D2', 'B-105', 0, 1);
create table g_customer_customerlist(CustomerID INTEGER PRIMARY KEY, NickName VARCHAR(255), CustomerName VARCHAR(255),
  Tel VARCHAR(255) DEFAULT '', Zip VARCHAR(255) DEFAULT '', Province VARCHAR(255) DEFAULT '',
  City VARCHAR(255) DEFAULT '', Town VARCHAR(255) DEFAULT '', Adr VARCHAR(255) DEFAULT '',
  Remark VARCHAR(255) DEFAULT '', TradeCount INT DEFAULT 0, RegTime DATETIME);
insert into g_customer_customerlist(CustomerID, NickName, CustomerName, Tel, Zip, Province, Adr, Remark, RegTime)
  values(7, 'buyer7', '王五', '13900000007', '310000', '浙江省', '文三路7号', '老客户', '2020-01-01 08:00:00');
drop table g_trade_tradelist;
create table g_trade_tradelist(TradeID INTEGER PRIMARY KEY, TradeNO VARCHAR(255), TradeNO2 VARCHAR(255) DEFAULT '',
  TradeStatus INT DEFAULT 0, ShopID INT DEFAULT 0, RegOperatorID INT DEFAULT 0, SalesManID INT DEFAULT 0,
  SalesManName VARCHAR(255) DEFAULT '', TradeType INT DEFAULT 0, TradeFrom INT DEFAULT 0, ChargeType INT DEFAULT 0,
  ChargeID VARCHAR(255) DEFAULT '', AccountID INT DEFAULT 0, CustomerID INT DEFAULT 0, SndTo VARCHAR(255) DEFAULT '',
  Tel VARCHAR(255) DEFAULT '', Zip VARCHAR(255) DEFAULT '', Province VARCHAR(255) DEFAULT '',
  City VARCHAR(255) DEFAULT '', Town VARCHAR(255) DEFAULT '', Adr VARCHAR(255) DEFAULT '',
  bInvoice INT DEFAULT 0, InvoiceTitle VARCHAR(255) DEFAULT '', InvoiceContent VARCHAR(255) DEFAULT '',
  CustomerRemark VARCHAR(255) DEFAULT '', Remark VARCHAR(255) DEFAULT '', GoodsTotal DECIMAL DEFAULT 0,
  PostageTotal DECIMAL DEFAULT 0, RcvTotal DECIMAL DEFAULT 0, FavourableTotal DECIMAL DEFAULT 0,
  alltotal VARCHAR(255) DEFAULT '', TradeTime DATETIME, RegTime DATETIME, PayTime DATETIME,
  DistrictAlias VARCHAR(255) DEFAULT '', SellSkuCount DECIMAL DEFAULT 0, GoodsTypeCount INT DEFAULT 0,
  EstimateWeight DECIMAL DEFAULT 0);
insert into g_trade_tradelist(TradeID, TradeNO, TradeStatus, ChargeID) values (90, 'JY0090', 2, 'PAY-WAIT'),
  (91, 'JY0091', 0, 'PAY-VOID');
create table g_trade_goodslist(RecID INTEGER PRIMARY KEY, TradeID INT, GoodsID INT, SpecID INT, SellCount DECIMAL,
  SellPrice DECIMAL, DiscountMoney DECIMAL DEFAULT 0, Remark VARCHAR(255) DEFAULT '', UpdateOrderCount INT DEFAULT -1);
create table g_trade_log(RecID INTEGER PRIMARY KEY, TradeID INT, OperatorID INT, LogDetail TEXT, LogTime DATETIME);
create table refused_spec(SpecID INT);
create table summary_runs(TradeID INT);
)";

class DistributorNewTradeTest : public ServicesWindowTest {
 protected:
  void SetUp() override {
    ServicesWindowTest::SetUp();
    FieldTransform::RegisterTransforms();
    // Three tables are dropped without "if exists", so they must be there already: the base SetUp
    // has to run first.
    db_.Exec(kDistriTradeTables);
    Setting("sys_IntGoodsCount", "0");
    LogIn(1);
    // The region lists come from a second SQLite file, apart from db_. The three rows hang
    // together by id, district 330106 in city 3301 in province 33, so one full province, city and
    // district path can be chosen.
    OpenLocalConfigDb("sqlite3://db=" + (dir_.path() / "config.qvx").string());
    LocalConfigSession() << "insert into province(SerialID, ProvinceID, ProvinceName) values(1, 33, '浙江省')";
    LocalConfigSession() << "insert into city(RecID, CityID, CityName, ProvinceID) values(1, 3301, '杭州市', 33)";
    LocalConfigSession() << "insert into district(RecID, DistrictID, DistrictName, CityID) values(1, 330106, "
                            "'西湖区', 3301)";
    // The rows are copied out while the window call runs, because param belongs to the caller.
    // They add up over several runs, so a test that looks at a later pick clears errorRows_ first.
    standIns_.Register("ErrorListWindow", 1, [this](const StandInRun&, void* param) {
      for (const std::wstring& r : static_cast<const CErrorList*>(param)->Rows) errorRows_.push_back(r);
    });
    // Answers as the goods picker would: it notes which distributor the window asked for and
    // writes pick_ into the caller's vector. Nothing is filtered here, so a test can hand back
    // SKUs the real list would not offer.
    standIns_.Register("DistributorNewTradeAddGoods", 1, [this](const StandInRun&, void* param) {
      auto* p = static_cast<DistriSpecPickParams*>(param);
      pickedFor_ = p->DistributorID;
      *p->SpecVector = pick_;
    });
    // The procedure call becomes a plain insert. As values are bound by position, the placeholders
    // have to stay in the order in which the request passes its parameters.
    RewriteWhen("SP_INSERT_TRADE_GOODS",
                "INSERT INTO g_trade_goodslist(TradeID, GoodsID, SpecID, SellCount, SellPrice, DiscountMoney, Remark, "
                "UpdateOrderCount) VALUES(:TradeID, :GoodsID, :SpecID, :SellCount, :SellPrice, :DiscountMoney, :Remark, "
                ":bUpdateOrderCount)");
    // Plays the procedure's verdict on a line: 1 as soon as a stored line has a SpecID listed in
    // refused_spec, otherwise 0. The table starts empty, so lines are accepted until a test
    // inserts a SKU there.
    RewriteWhen("select @ResultCode",
                "SELECT CASE WHEN EXISTS(SELECT 1 FROM g_trade_goodslist g JOIN refused_spec r ON r.SpecID=g.SpecID) "
                "THEN 1 ELSE 0 END");
    RewriteWhen("select @ErrorMsg", "SELECT '货品已停用'");
    SummaryWorks(true);
    // The test peer binds by position: the server's one name in two places, spelled once.
    RewriteWhen("SET SellSkuCount",
                "UPDATE g_trade_tradelist SET SellSkuCount=(SELECT IFNULL(SUM(SellCount),0) FROM g_trade_goodslist g "
                "WHERE g.TradeID=g_trade_tradelist.TradeID) WHERE TradeID=:TradeID");
    // Counts lines, not distinct goods: two SKUs of the same GoodsID would give 2.
    RewriteWhen("SET GoodsTypeCount",
                "UPDATE g_trade_tradelist SET GoodsTypeCount=(SELECT COUNT(RecID) FROM g_trade_goodslist g "
                "WHERE g.TradeID=g_trade_tradelist.TradeID) WHERE TradeID=:TradeID");
    // Weight is SpecWeight times count, summed over the order's lines. A line whose SKU has no row
    // in g_goods_goodsspec yields NULL, which SUM passes over, and IFNULL turns an order without
    // any weight into 0.
    RewriteWhen("SET EstimateWeight",
                "UPDATE g_trade_tradelist SET EstimateWeight=(SELECT IFNULL(SUM(gs.SpecWeight*tg.SellCount),0) FROM "
                "g_trade_goodslist tg LEFT JOIN g_goods_goodsspec gs ON gs.SpecID=tg.SpecID WHERE "
                "tg.TradeID=g_trade_tradelist.TradeID) WHERE TradeID=:TradeID");
  }
  // The config file lies in dir_, a member that is destroyed only after TearDown. Closing the
  // session here means the file is no longer open when its folder's owner goes away.
  void TearDown() override {
    CloseLocalConfigDb();
    ServicesWindowTest::TearDown();
  }
  // Key and value are pasted into the statement unescaped, so neither may hold a single quote.
  void Setting(const char* key, const char* value) {
    db_.Exec(std::string("insert or replace into g_cfg_sys(CfgKey, CfgValue) values('") + key + "', '" + value + "')");
  }
  // Chooses whether the goods summary after a save succeeds. The failing form names a table that
  // does not exist, so the error comes from the database itself, and it keeps :TradeID so that the
  // binding still fits. A test calls this after SetUp has already done so, and counts on the later
  // rewrite taking over.
  void SummaryWorks(bool works) {
    RewriteWhen("I_TRADE_SIMPLEGOODS", works ? "INSERT INTO summary_runs(TradeID) VALUES(:TradeID)"
                                             : "INSERT INTO no_such_table(TradeID) VALUES(:TradeID)");
  }

  // Gives nullptr when the window refuses to open, is not found afterwards or is of another class,
  // so callers assert on the result before using it. Whoever opens a window also destroys it, and
  // the tests that loop rely on this to begin with a fresh form.
  CDistributorNewTradeWindow* OpenTab() {
    if (!OpenWindowByName(nullptr, nullptr, "DistributorNewTradeWindow", nullptr, true, nullptr)) return nullptr;
    qvview::Pump();
    return dynamic_cast<CDistributorNewTradeWindow*>(FindOpenWindow("DistributorNewTradeWindow", false));
  }
  // The picker's answer, through 选择货品.
  void Pick(htmlayout::CCoolWindow* w, std::vector<int> ids) {
    pick_ = std::move(ids);
    ASSERT_TRUE(in::Click(Find(w, L"#btn_select_goods")));
    qvview::Pump();
  }
  // Reads the goods rows from the page as they are now, without the header. Tests call it again
  // after a change rather than keep the vector, whose indexes no longer fit once a line is added
  // or deleted.
  static std::vector<element> Lines(htmlayout::CCoolWindow* w) {
    return Find(w, L"#tradegoods").select_all(L":root > tr:not(.header)");
  }
  static element Cell(const element& line, const wchar_t* field) {
    return line.find_first((std::wstring(L"[field='") + field + L"']").c_str());
  }
  // Editable cells are inputs and carry their figure as a value, the others as text. A cell that
  // is not there reads as "?", so a renamed field shows up as a plain mismatch in the compared
  // strings.
  static std::wstring CellText(const element& line, const wchar_t* field) {
    const element c = Cell(line, field);
    if (!c) return L"?";
    return c.tag() == L"input" ? ElementValueText(c, L"") : c.text();
  }
  // "SpecID/GoodsID:code:count:rank price:price:total" of every line.
  static std::vector<std::string> LineFigures(htmlayout::CCoolWindow* w) {
    // A freshly picked SKU 101 gives "101/11:A-101:1:8.0000:0:0". SKU 102, without a price for
    // rank 50, gives "102/11:A-102:1::0:0", where the empty place between two colons is the
    // missing rank price.
    std::vector<std::string> out;
    for (const element& l : Lines(w))
      out.push_back(qv::WideToUtf8(l.get_attribute(L"data-SpecID", L"") + L"/" + l.get_attribute(L"data-GoodsID", L"") +
                                   L":" + CellText(l, L"SpecBarCode") + L":" + CellText(l, L"SellCount") + L":" +
                                   CellText(l, L"RankPrice") + L":" + CellText(l, L"SellPrice") + L":" +
                                   CellText(l, L"SellTotal")));
    return out;
  }
  static std::wstring Ctrl(htmlayout::CCoolWindow* w, const char* sel) { return GetCtrlText(w, sel, L""); }
  static void Edit(const element& e, const std::wstring& text) {
    ASSERT_TRUE(in::SetEditValue(e, text));
    qvview::Pump();
  }
  // Keeps the order of the drop-down, so comparing the vector checks the sorting as well as the
  // content.
  static std::vector<std::string> Options(htmlayout::CCoolWindow* w, const wchar_t* sel) {
    std::vector<std::string> out;
    for (const element& o : Find(w, sel).select_all(L"popup > option"))
      out.push_back(qv::WideToUtf8(o.get_attribute(L"value", L"") + L" " + o.text()));
    return out;
  }
  // Has to be called before the click that raises the box, since the box is answered while that
  // click is still being handled. With several boxes, the calls are made in the order in which
  // they appear.
  void ExpectBox(const std::wstring& text, int answer = win::IDOK) { boxes_.ExpectMessageBox(answer).Text(text); }
  // Counts over the whole test, including what opening the window sent. To measure one step, take
  // the count before it and subtract, as the picked goods test does.
  std::size_t Sent(const std::string& part) const {
    std::size_t n = 0;
    for (const DtiRequest& r : Requests()) n += r.sql.find(part) != std::string::npos;
    return n;
  }
  // Empty text also reads as 0, so an expected 0 is only telling for a query that always returns a
  // row, such as count(*).
  int Count(const std::string& sql) { return std::atoi(db_.FirstText(sql).c_str()); }
  std::string Text(const std::string& sql) { return db_.FirstText(sql); }
  // The saved state is read from the body's show_mode attribute. A form that has not been saved
  // yet, or one cleared with the new button, does not carry the value "new".
  bool Locked(htmlayout::CCoolWindow* w) { return Find(w, L"body").get_attribute(L"show_mode", L"") == L"new"; }

  TempDir dir_;
  StandInWindows standIns_;
  std::vector<int> pick_;
  // The distributor the window last passed to the picker, 0 as long as the picker has not run.
  int pickedFor_ = 0;
  std::vector<std::wstring> errorRows_;
};

// The two logins fail in different ways: 4 is no distributor login at all, while 8 is flagged as
// one but has DistributorID 0. The flag alone is therefore not enough to open the window.
TEST_F(DistributorNewTradeTest, ALoginOfNoDistributorIsToldAndNothingOpens) {
  for (int uid : {4, 8}) {
    SCOPED_TRACE(uid);
    LogIn(uid);
    ExpectBox(L"当前登录账号不是分销商账号，不能建立分销订单");
    EXPECT_EQ(OpenTab(), nullptr);
    EXPECT_EQ(FindOpenWindow("DistributorNewTradeWindow", false), nullptr);
    EXPECT_TRUE(standIns_.Runs().empty());
  }
  // The two orders are the seeded 90 and 91, so the refused logins added none.
  EXPECT_EQ(Count("select count(*) from g_trade_tradelist"), 2);
}

// The rows left out cover both reasons: shop 13 and user 3 are blocked, while shops 1 and 21,
// users 4, 7 and 8 and accounts 1 and 6 do not belong to distributor 5. Without one of the two
// filters an extra option would appear.
TEST_F(DistributorNewTradeTest, ListsHoldOnlyTheLoginsDistributorsUsableRows) {
  CDistributorNewTradeWindow* w = OpenTab();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->distributorId(), 5);
  // Shop 12 has OrderPos 2 and shop 11 has 1, so the higher position comes first; sorting by id or
  // by rising position would turn the pair round.
  EXPECT_EQ(Options(w, L"#shop"), (std::vector<std::string>{"12 星河京东", "11 星河淘宝"}));
  EXPECT_EQ(Options(w, L"#sel_seller"), (std::vector<std::string>{"1 星河录单", "2 星河业务"}));
  EXPECT_EQ(Options(w, L"#account"), (std::vector<std::string>{"5 星河账户"}));
  // The invoice fields stay read-only until the invoice box is ticked.
  EXPECT_TRUE(Find(w, L"#invoice").get_state(htmlayout::STATE_READONLY));
  ASSERT_TRUE(in::Click(Find(w, L"#binvoice")));
  qvview::Pump();
  EXPECT_FALSE(Find(w, L"#invoice").get_state(htmlayout::STATE_READONLY));
  EXPECT_FALSE(Find(w, L"#invoice_content").get_state(htmlayout::STATE_READONLY));
  win::DestroyWindow(w->hwnd());
}

TEST_F(DistributorNewTradeTest, NicknameLookupLinksTheCustomerAndResetForgetsIt) {
  CDistributorNewTradeWindow* w = OpenTab();
  ASSERT_NE(w, nullptr);
  ExpectBox(L"网名为空");
  ASSERT_TRUE(in::Click(Find(w, L"#btn_nickname")));
  Edit(Find(w, L"#edt_nickname"), L"nobody");
  ExpectBox(L"网名不存在");
  ASSERT_TRUE(in::Click(Find(w, L"#btn_nickname")));
  // A failed look-up leaves no customer linked, so the form does not point to a customer who was
  // never found.
  EXPECT_EQ(w->customerId(), 0);
  // Typed with a quote the name is only a value.
  Edit(Find(w, L"#edt_nickname"), L"x' or '1'='1");
  // Pasted into the SQL, this text would end the literal after x and add a condition that is true
  // for every row, and buyer7 would be linked. The "does not exist" box proves it was compared as
  // one whole name.
  ExpectBox(L"网名不存在");
  ASSERT_TRUE(in::Click(Find(w, L"#btn_nickname")));
  Edit(Find(w, L"#edt_nickname"), L"buyer7");
  ASSERT_TRUE(in::Click(Find(w, L"#btn_nickname")));
  qvview::Pump();
  EXPECT_EQ(w->customerId(), 7);
  EXPECT_EQ(qv::WideToUtf8(Ctrl(w, "#edt_customername") + L"|" + Ctrl(w, "#edt_tel") + L"|" + Ctrl(w, "#edt_zip") +
                           L"|" + Ctrl(w, "#edt_adr") + L"|" + Ctrl(w, "#edt_customerremark")),
            "王五|13900000007|310000|文三路7号|老客户");
  // Reset has to drop the link together with the visible fields: customerId() goes from 7 back to
  // 0, not just the name and the region.
  ASSERT_TRUE(in::Click(Find(w, L"#btn_reset")));
  qvview::Pump();
  EXPECT_EQ(w->customerId(), 0);
  EXPECT_EQ(Ctrl(w, "#edt_customername"), L"");
  EXPECT_EQ(Ctrl(w, "#province"), L"无");
  win::DestroyWindow(w->hwnd());
}

// The look-up's connection drops: the session is reopened and the name read again; when
// that fails too the user is told in words, never the driver's text.
TEST_F(DistributorNewTradeTest, ANicknameLookUpOnADroppedConnectionReadsAgainOrSaysSo) {
  // The two cases mark the limit of the repetition. With one drop the second read succeeds and
  // links customer 7; with two drops the second read fails as well, there is no third, and the
  // user gets the box.
  const struct {
    const char* what;
    int drops;
    const wchar_t* told;  // nullptr: linked silently
    int customer;
  } cases[] = {
      {"dropped once", 1, nullptr, 7},
      {"dropped again after the reconnection", 2, L"网络错误，请重试", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CDistributorNewTradeWindow* w = OpenTab();
    ASSERT_NE(w, nullptr);
    Edit(Find(w, L"#edt_nickname"), L"buyer7");
    // The true means the statement had already run when the connection went. Reading twice changes
    // nothing, so the look-up may be repeated in either case.
    DropWhen("from g_customer_customerlist where NickName", true, c.drops);
    if (c.told) ExpectBox(c.told);
    ASSERT_TRUE(in::Click(Find(w, L"#btn_nickname")));
    qvview::Pump();
    EXPECT_EQ(w->customerId(), c.customer);
    // No step left over means the announced box really appeared; without this line a silent
    // failure in the second case would pass.
    EXPECT_EQ(boxes_.PendingSteps(), 0u);
    win::DestroyWindow(w->hwnd());
  }
}

// Follows three picks: new SKUs, a mixture of held, unknown, foreign and new ones, and one that is
// held already. The number of reads of the distributor's goods list shows how the window asks for
// them.
TEST_F(DistributorNewTradeTest, PickedGoodsComeInOneBoundStatementAndMissingOnesAreListed) {
  CDistributorNewTradeWindow* w = OpenTab();
  ASSERT_NE(w, nullptr);
  // Opening the window may already have sent such a request, so the later counts are taken as
  // differences from here.
  const std::size_t before = Sent("g_distri_speclist ds");
  Pick(w, {102, 101});
  // The window passes on the login's distributor, and the lines then come in the order picked, 102
  // before 101, not in the order of their ids.
  EXPECT_EQ(pickedFor_, 5);
  // 102 has no price of rank 50; the distributor's rank price, never another rank's.
  EXPECT_EQ(LineFigures(w), (std::vector<std::string>{"102/11:A-102:1::0:0", "101/11:A-101:1:8.0000:0:0"}));
  EXPECT_TRUE(errorRows_.empty());
  // Lines already held add nothing; 104 exists nowhere and 105 is another
  // distributor's: one report line each, the rest still added.
  Pick(w, {101, 104, 103, 105});
  EXPECT_EQ(LineFigures(w), (std::vector<std::string>{"102/11:A-102:1::0:0", "101/11:A-101:1:8.0000:0:0",
                                                      "103/21:B-103:1::0:0"}));
  // Two rows for the two SKUs that could not be added, 104 and 105. Held SKU 101 is left out
  // silently and earns no row.
  EXPECT_EQ(errorRows_, (std::vector<std::wstring>{L"*******单品不存在", L"*******单品不存在"}));
  // Two picks, two reads: the second pick still had three ids to look up, and they went in one
  // statement instead of one each.
  EXPECT_EQ(Sent("g_distri_speclist ds") - before, 2u);
  for (const DtiRequest& r : Requests())
    if (r.sql.find("g_distri_speclist ds") != std::string::npos) {
      // 104 was among the ids of the second pick. If ids were written into the SQL text it would
      // be found here; bound values do not show in the text.
      EXPECT_EQ(r.sql.find("104"), std::string::npos);
    }
  errorRows_.clear();
  Pick(w, {101});  // all held: not even read
  EXPECT_EQ(Sent("g_distri_speclist ds") - before, 2u);
  EXPECT_TRUE(errorRows_.empty());
  win::DestroyWindow(w->hwnd());
}

// The figures would expose binary rounding or too few decimals: 3 x 2.5 is 7.5000, 1 x 0.3333 is
// 0.3333, and the order shows 7.8333. The amount to be received follows the goods total, and the
// count adds up to 3 + 1 = 4.
TEST_F(DistributorNewTradeTest, LineAndOrderArithmeticIsExact) {
  CDistributorNewTradeWindow* w = OpenTab();
  ASSERT_NE(w, nullptr);
  Pick(w, {101, 103});
  ASSERT_EQ(Lines(w).size(), 2u);
  Edit(Cell(Lines(w)[0], L"SellCount"), L"3");
  Edit(Cell(Lines(w)[0], L"SellPrice"), L"2.5");
  EXPECT_EQ(CellText(Lines(w)[0], L"SellTotal"), L"7.5000");
  Edit(Cell(Lines(w)[1], L"SellPrice"), L"0.3333");
  EXPECT_EQ(CellText(Lines(w)[1], L"SellTotal"), L"0.3333");
  EXPECT_EQ(Ctrl(w, "#edt_goodstotal"), L"7.8333");
  EXPECT_EQ(Ctrl(w, "#alltotal"), L"7.8333");
  EXPECT_EQ(Ctrl(w, "#goodstotalcount"), BasicTools::GoodsCountText(decimal(4)));
  // An unreadable count counts as nothing.
  Edit(Cell(Lines(w)[1], L"SellCount"), L"");
  // With the second line's count empty only 7.5000 remains. This holds for the figures on the
  // screen; when the order is saved, an empty count is stored as 1.
  EXPECT_EQ(Ctrl(w, "#edt_goodstotal"), L"7.5000");
  win::DestroyWindow(w->hwnd());
}

// Covers the quick way of typing down a column. The middle SKU has no rank price, which must not
// matter for where the focus goes.
TEST_F(DistributorNewTradeTest, EnterInACountOrPriceGoesToTheSameCellOfTheNextLine) {
  CDistributorNewTradeWindow* w = OpenTab();
  ASSERT_NE(w, nullptr);
  Pick(w, {101, 102, 103});
  for (const wchar_t* field : {L"SellCount", L"SellPrice"}) {
    SCOPED_TRACE(qv::WideToUtf8(field));
    Cell(Lines(w)[0], field).set_focus();
    EXPECT_TRUE(in::Key(*Find(w, L"body").document(), htmlayout::VK_RETURN, 0, L'\r'));
    qvview::Pump();
    EXPECT_TRUE(Cell(Lines(w)[1], field).get_state(htmlayout::STATE_FOCUS));
    // The last line keeps the focus where it is.
    Cell(Lines(w)[2], field).set_focus();
    EXPECT_TRUE(in::Key(*Find(w, L"body").document(), htmlayout::VK_RETURN, 0, L'\r'));
    qvview::Pump();
    EXPECT_TRUE(Cell(Lines(w)[2], field).get_state(htmlayout::STATE_FOCUS));
  }
  win::DestroyWindow(w->hwnd());
}

// The button repeats the last edit, and only if that was a count. The three cases separate "no
// edit yet", "count last" and "price last"; the last one must leave the other line alone although
// a count was changed before it.
TEST_F(DistributorNewTradeTest, ApplyToAllCopiesACountOnly) {
  struct Case {
    const char* what;
    std::function<void(CDistributorNewTradeWindow*)> before;
    std::vector<std::string> lines;
    std::wstring total;
  } cases[] = {
      {"nothing changed yet", [](CDistributorNewTradeWindow*) {},
       {"101/11:A-101:1:8.0000:0:0", "103/21:B-103:1::0:0"}, L"0.0000"},
      {"a count changed",
       [](CDistributorNewTradeWindow* w) {
         // The price is set first so that the count is the latest edit when the button is clicked.
         // The count 3 then reaches the second line and gives 3 x 2 = 6.0000, while the first
         // line, still at price 0, is recalculated to 0.0000.
         Edit(Cell(Lines(w)[1], L"SellPrice"), L"2");
         Edit(Cell(Lines(w)[0], L"SellCount"), L"3");
       },
       {"101/11:A-101:3:8.0000:0:0.0000", "103/21:B-103:3::2:6.0000"}, L"6.0000"},
      {"a price changed last",
       [](CDistributorNewTradeWindow* w) {
         // Same count, but a price follows it. The first line becomes 3 x 2 = 6.0000 and the
         // second keeps its count of 1.
         Edit(Cell(Lines(w)[0], L"SellCount"), L"3");
         Edit(Cell(Lines(w)[0], L"SellPrice"), L"2");
       },
       {"101/11:A-101:3:8.0000:2:6.0000", "103/21:B-103:1::0:0"}, L"6.0000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CDistributorNewTradeWindow* w = OpenTab();
    ASSERT_NE(w, nullptr);
    Pick(w, {101, 103});
    c.before(w);
    ASSERT_TRUE(in::Click(Find(w, L"#aplay_all")));
    qvview::Pump();
    EXPECT_EQ(LineFigures(w), c.lines);
    EXPECT_EQ(Ctrl(w, "#edt_goodstotal"), c.total);
    win::DestroyWindow(w->hwnd());
  }
}

TEST_F(DistributorNewTradeTest, DeleteTakesTheFirstCheckedLineAfterAsking) {
  CDistributorNewTradeWindow* w = OpenTab();
  ASSERT_NE(w, nullptr);
  Pick(w, {101, 102, 103});
  ASSERT_TRUE(in::Click(Find(w, L"#btn_delete_goods")));  // none checked: no question
  EXPECT_EQ(Lines(w).size(), 3u);
  // Two lines are checked on purpose: one confirmed deletion removes only the upper one, 102, and
  // 103 stays although it was checked too.
  Lines(w)[1].set_state(htmlayout::STATE_CHECKED, 0);
  Lines(w)[2].set_state(htmlayout::STATE_CHECKED, 0);
  // Answering No must leave the lines and their check marks alone, since the next click asks again
  // without anything being checked anew.
  ExpectBox(L"确认删除该条货品记录?", win::IDNO);
  ASSERT_TRUE(in::Click(Find(w, L"#btn_delete_goods")));
  EXPECT_EQ(Lines(w).size(), 3u);
  ExpectBox(L"确认删除该条货品记录?", win::IDYES);
  ASSERT_TRUE(in::Click(Find(w, L"#btn_delete_goods")));
  qvview::Pump();
  ASSERT_EQ(Lines(w).size(), 2u);
  EXPECT_EQ(Lines(w)[0].get_attribute(L"data-SpecID", L""), L"101");
  EXPECT_EQ(Lines(w)[1].get_attribute(L"data-SpecID", L""), L"103");
  win::DestroyWindow(w->hwnd());
}

// Saving.

class DistributorNewTradeSaveTest : public DistributorNewTradeTest {
 protected:
  // A form that passes every check: shop 11, salesman 2, account 5, customer buyer7
  // looked up, SKUs 101 (2 x 10) and 103 (3 x 2.5).
  CDistributorNewTradeWindow* FilledForm(bool lookup = true) {
    // The goods come to 2 x 10 + 3 x 2.5 = 27.5, a figure later tests build on. The checks in here
    // are EXPECT because ASSERT cannot be used in a function that returns a value. With lookup
    // false the customer fields stay empty, and the test has to fill them or expect the questions
    // about them.
    CDistributorNewTradeWindow* w = OpenTab();
    if (!w) return nullptr;
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#shop"), json::value(11)));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#sel_seller"), json::value(2)));
    EXPECT_TRUE(in::ChooseOption(Find(w, L"#account"), json::value(5)));
    Pick(w, {101, 103});
    Edit(Cell(Lines(w)[0], L"SellCount"), L"2");
    Edit(Cell(Lines(w)[0], L"SellPrice"), L"10");
    Edit(Cell(Lines(w)[1], L"SellCount"), L"3");
    Edit(Cell(Lines(w)[1], L"SellPrice"), L"2.5");
    if (lookup) {
      Edit(Find(w, L"#edt_nickname"), L"buyer7");
      EXPECT_TRUE(in::Click(Find(w, L"#btn_nickname")));
      qvview::Pump();
    }
    return w;
  }
  // The boxes the save will raise must be announced before this call.
  void Save(htmlayout::CCoolWindow* w) {
    ASSERT_TRUE(in::Click(Find(w, L"#btn_save")));
    qvview::Pump();
  }
  // TradeFrom=2 marks the orders made by this window. The seeded orders 90 and 91 have 0 there and
  // are not counted.
  int Orders() { return Count("select count(*) from g_trade_tradelist where TradeFrom=2"); }
};

// Starts from a form that passes, spoils one thing and expects one box. Answered with OK it is a
// refusal; answered with No it is a question the user could also have confirmed. Either way
// nothing is stored and the form stays open for correction.
TEST_F(DistributorNewTradeSaveTest, ChecksRefuseAndAsk) {
  struct Case {
    const char* what;
    std::function<void(CDistributorNewTradeWindow*)> spoil;
    std::vector<std::pair<std::wstring, int>> boxes;  // text, answer
  } cases[] = {
      {"no shop", [](CDistributorNewTradeWindow* w) { Find(w, L"#shop").xcall("clear_all", {}); },
       {{L"所在店铺为空!", win::IDOK}}},
      {"no account", [](CDistributorNewTradeWindow* w) { Find(w, L"#account").xcall("clear_all", {}); },
       {{L"收款账户为空!", win::IDOK}}},
      {"no date", [](CDistributorNewTradeWindow* w) { SetCtrlText(w, "#trade_date", L""); },
       {{L"无效的日期,请重新选择!", win::IDOK}}},
      {"no goods", [](CDistributorNewTradeWindow* w) { Find(w, L"#tradegoods").xcall("clear_all", {}); },
       {{L"订单货品为空!", win::IDOK}}},
      {"count 0", [](CDistributorNewTradeWindow* w) { Edit(Cell(Lines(w)[1], L"SellCount"), L"0"); },
       {{L"订单货品数量不能为0", win::IDOK}}},
      {"no number", [](CDistributorNewTradeWindow* w) { Edit(Cell(Lines(w)[0], L"SellPrice"), L"1.2.3"); },
       {{L"输入不是有效的数字!", win::IDOK}}},
      {"no nickname, No", [](CDistributorNewTradeWindow* w) { Edit(Find(w, L"#edt_nickname"), L""); },
       {{L"客户网名为空,确定继续新建订单?", win::IDNO}}},
      {"no name, No", [](CDistributorNewTradeWindow* w) { Edit(Find(w, L"#edt_customername"), L" "); },
       {{L"客户姓名为空,确定继续新建订单?", win::IDNO}}},
      {"no telephone, No", [](CDistributorNewTradeWindow* w) { Edit(Find(w, L"#edt_tel"), L""); },
       {{L"客户电话为空,确定继续新建订单?", win::IDNO}}},
      {"no address, No", [](CDistributorNewTradeWindow* w) { Edit(Find(w, L"#edt_adr"), L""); },
       {{L"客户地址为空,确定继续新建订单?", win::IDNO}}},
      {"nothing received, No", [](CDistributorNewTradeWindow* w) { Edit(Find(w, L"#alltotal"), L"0"); },
       {{L"实收金额小于等于零,确定继续新建订单?", win::IDNO}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CDistributorNewTradeWindow* w = FilledForm();
    ASSERT_NE(w, nullptr);
    // The form is filled again for each case, so a case cannot inherit what an earlier one
    // spoiled.
    c.spoil(w);
    for (const auto& [text, answer] : c.boxes) ExpectBox(text, answer);
    Save(w);
    EXPECT_EQ(Orders(), 0);
    // A refused save has to give the button back, otherwise the user could not try again after
    // correcting the form.
    EXPECT_FALSE(Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED));
    EXPECT_FALSE(Locked(w));
    // For a count of 0 the window also checks the offending line, here the second, to show where
    // the mistake is.
    if (std::string(c.what) == "count 0") {
      EXPECT_TRUE(Lines(w)[1].get_state(htmlayout::STATE_CHECKED));
      EXPECT_FALSE(Lines(w)[0].get_state(htmlayout::STATE_CHECKED));
    }
    win::DestroyWindow(w->hwnd());
  }
}

// Checks the stored order column by column, then its lines, counters, log and summary, and at the
// end that the form is locked until a new order is begun.
TEST_F(DistributorNewTradeSaveTest, StoresTheOrderAwaitingReviewWithLinesCountersAndLog) {
  CDistributorNewTradeWindow* w = FilledForm();
  ASSERT_NE(w, nullptr);
  // Chosen from the top down, because city and district depend on the choice above them.
  ASSERT_TRUE(in::ChooseOption(Find(w, L"#province"), json::value(L"浙江省")));
  ASSERT_TRUE(in::ChooseOption(Find(w, L"#city"), json::value(L"杭州市")));
  ASSERT_TRUE(in::ChooseOption(Find(w, L"#district"), json::value(L"西湖区")));
  Edit(Find(w, L"#edt_origtradeno"), L"TB-1");
  // Half a unit less than the goods total of 27.5, so that the stored amounts show which figure
  // went where.
  Edit(Find(w, L"#alltotal"), L"27");
  Edit(Find(w, L"#edt_remark"), L"客服说明");
  ExpectBox(L"新建订单成功!");
  Save(w);
  const std::string id = Text("select max(TradeID) from g_trade_tradelist where TradeFrom=2");
  ASSERT_FALSE(id.empty());
  EXPECT_EQ(w->tradeId(), std::atoi(id.c_str()));
  // RegOperatorID is 2, the chosen salesman, although login 1 saved the order. The last column
  // only checks that a document number was given, as its text is not fixed.
  EXPECT_EQ(Text("select TradeStatus || '|' || TradeType || '|' || TradeFrom || '|' || ShopID || '|' || CustomerID || "
                 "'|' || SndTo || '|' || Province || '|' || City || '|' || Town || '|' || RegOperatorID || '|' || "
                 "SalesManID || '|' || SalesManName || '|' || AccountID || '|' || ChargeType || '|' || TradeNO2 || "
                 "'|' || Remark || '|' || (TradeNO <> '') from g_trade_tradelist where TradeID=" + id),
            "2|1|2|11|7|王五|浙江省|杭州市|西湖区|2|2|星河业务|5|1|TB-1|客服说明|1");
  // The goods total stays 27.5 beside the 27 received, and the difference of 0.5 is not booked as
  // a discount. RcvTotal is a number, while alltotal is text with two decimals.
  EXPECT_EQ(Text("select GoodsTotal || '|' || RcvTotal || '|' || alltotal || '|' || FavourableTotal || '|' || "
                 "PostageTotal from g_trade_tradelist where TradeID=" + id),
            "27.5|27|27.00|0|0");
  // The final 0 of each line is UpdateOrderCount. The column's default is -1, so a value the
  // window failed to pass on would be noticed.
  EXPECT_EQ(Text("select group_concat(SpecID || ':' || GoodsID || ':' || SellCount || ':' || SellPrice || ':' || "
                 "DiscountMoney || ':' || UpdateOrderCount, ',') from g_trade_goodslist where TradeID=" + id),
            "101:11:2:10:0:0,103:21:3:2.5:0:0");
  // 2 + 3 = 5 pieces, 2 lines, and 2 x 0.5 + 3 x 1 = 4 in weight.
  EXPECT_EQ(Text("select SellSkuCount || '|' || GoodsTypeCount || '|' || EstimateWeight from g_trade_tradelist where "
                 "TradeID=" + id),
            "5|2|4");
  EXPECT_EQ(Text("select group_concat(LogDetail) from g_trade_log where TradeID=" + id), "手工新建分销订单");
  EXPECT_EQ(Count("select count(*) from summary_runs where TradeID=" + id), 1);
  EXPECT_TRUE(Locked(w));
  // A successful save also forgets the customer link, so customer 7 does not carry over into the
  // next order.
  EXPECT_EQ(w->customerId(), 0);
  // The locked form offers no second save.
  EXPECT_FALSE(in::Click(Find(w, L"#btn_save")));
  EXPECT_EQ(Orders(), 1);
  // Only the new button unlocks the form, and it empties the goods lines at the same time.
  ASSERT_TRUE(in::Click(Find(w, L"#btn_new")));
  qvview::Pump();
  EXPECT_FALSE(Locked(w));
  EXPECT_TRUE(Lines(w).empty());
  win::DestroyWindow(w->hwnd());
}

// The seeded orders give the two sides of the rule: PAY-WAIT is held by order 90 with status 2 and
// blocks, while PAY-VOID is held by order 91 with status 0 and may be used again.
TEST_F(DistributorNewTradeSaveTest, BankPaymentNumberOfAnOrderInUseRefuses) {
  struct Case {
    const char* what;
    // With style 2 the payment number is checked; style 3 is the cash case, which stores even the
    // number held by order 90.
    int style;
    const wchar_t* payNo;
    // Makes the duplicate check itself fail. The order is then refused, since an unanswered check
    // must not pass for a free number.
    bool failCheck;
    std::vector<std::pair<std::wstring, int>> boxes;
    int orders;
  } cases[] = {
      {"awaiting review", 2, L"PAY-WAIT", false,
       {{L"支付单号已存在,编号为:JY0090的订单已有该支付单号,请注意检查!", win::IDOK}}, 0},
      {"cancelled", 2, L" PAY-VOID ", false, {{L"新建订单成功!", win::IDOK}}, 1},
      {"empty, No", 2, L"", false, {{L"支付单号为空,是否继续建单?", win::IDNO}}, 0},
      {"empty, Yes", 2, L"", false, {{L"支付单号为空,是否继续建单?", win::IDYES}, {L"新建订单成功!", win::IDOK}}, 1},
      {"check fails", 2, L"PAY-NEW", true, {{L"网络错误，请重试", win::IDOK}}, 0},
      {"cash skips the check", 3, L"PAY-WAIT", false, {{L"新建订单成功!", win::IDOK}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Some cases store an order, and Orders() counts them over the whole table, so each round
    // begins without those of the round before.
    db_.Exec("delete from g_trade_tradelist where TradeFrom=2");
    CDistributorNewTradeWindow* w = FilledForm();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(in::ChooseOption(Find(w, L"#cleaningstyle"), json::value(c.style)));
    Edit(Find(w, L"#payno"), c.payNo);
    if (c.failCheck) FailWhen("ChargeID=:ChargeID AND TradeStatus>0");
    for (const auto& [text, answer] : c.boxes) ExpectBox(text, answer);
    Save(w);
    // Replaces the failing pattern with one that matches no request, so the fault does not reach
    // into the next case.
    FailWhen("no request holds this");
    EXPECT_EQ(Orders(), c.orders);
    EXPECT_EQ(Locked(w), c.orders == 1);
    win::DestroyWindow(w->hwnd());
  }
}

// Without a nickname the window builds one from the telephone: "SG" and the first 11 digits, so "
// 13912345678901 " becomes SG13912345678. The second round arrives at the same key and has to find
// the customer of the first instead of adding another.
TEST_F(DistributorNewTradeSaveTest, WithoutNicknameTheTelephoneKeysTheCustomerRegisteredNow) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    CDistributorNewTradeWindow* w = FilledForm();
    ASSERT_NE(w, nullptr);
    // The look-up left buyer7's old registration time in the form.
    Edit(Find(w, L"#edt_nickname"), L"");
    Edit(Find(w, L"#edt_customername"), L"新客户");
    Edit(Find(w, L"#edt_tel"), L" 13912345678901 ");
    ExpectBox(L"客户网名为空,确定继续新建订单?", win::IDYES);
    ExpectBox(L"新建订单成功!");
    Save(w);
    win::DestroyWindow(w->hwnd());
  }
  // One customer and, below, two orders pointing to it: the key was found again in the second
  // round.
  EXPECT_EQ(Count("select count(*) from g_customer_customerlist where NickName like 'SG%'"), 1);
  const std::string customer = Text("select CustomerID from g_customer_customerlist where NickName='SG13912345678'");
  ASSERT_FALSE(customer.empty());
  EXPECT_EQ(Count("select count(*) from g_trade_tradelist where TradeFrom=2 and CustomerID=" + customer), 2);
  // The form was first filled from buyer7, who registered in 2020. The new customer must get the
  // present time, not that leftover value.
  EXPECT_NE(Text("select RegTime from g_customer_customerlist where CustomerID=" + customer), "2020-01-01 08:00:00");
  // Only the year is compared, because the clock moves on between the save and this check.
  EXPECT_EQ(Text("select substr(RegTime, 1, 4) from g_customer_customerlist where CustomerID=" + customer),
            qv::WideToUtf8(GetNowText().substr(0, 4)));
}

// The screen and the stored order treat an empty count differently. On the screen both lines come
// to 0, one for want of a count and one for want of a price, so the question about the received
// amount appears; stored are 1 x 10 and 3 x 0.
TEST_F(DistributorNewTradeSaveTest, EmptyCountIsOneAndEmptyPriceIsZero) {
  CDistributorNewTradeWindow* w = FilledForm();
  ASSERT_NE(w, nullptr);
  Edit(Cell(Lines(w)[0], L"SellCount"), L"");
  Edit(Cell(Lines(w)[1], L"SellPrice"), L"");
  ExpectBox(L"实收金额小于等于零,确定继续新建订单?", win::IDYES);
  ExpectBox(L"新建订单成功!");
  Save(w);
  EXPECT_EQ(Text("select group_concat(SpecID || ':' || SellCount || ':' || SellPrice, ',') from g_trade_goodslist"),
            "101:1:10,103:3:0");
  win::DestroyWindow(w->hwnd());
}

// Shows where the transaction begins: the customer is registered before it and survives, while
// order, lines, log and summary go together.
TEST_F(DistributorNewTradeSaveTest, ARefusedLineKeepsNothingOfTheOrderButTheCustomer) {
  // The refusal is found by looking at stored lines, so the row of 103 is already in the table
  // when it is refused. The empty tables expected below therefore need a real rollback.
  db_.Exec("insert into refused_spec values(103)");
  CDistributorNewTradeWindow* w = FilledForm(false);
  ASSERT_NE(w, nullptr);
  Edit(Find(w, L"#edt_nickname"), L"newbuyer");
  Edit(Find(w, L"#edt_customername"), L"新买家");
  Edit(Find(w, L"#edt_tel"), L"13700000001");
  Edit(Find(w, L"#edt_adr"), L"新路2号");
  // Two boxes in this order: first the reason given by the database, then the window's own message
  // that the order failed.
  ExpectBox(L"货品已停用");
  ExpectBox(L"插入货品失败,新建分销订单失败!");
  Save(w);
  EXPECT_EQ(Orders(), 0);
  EXPECT_EQ(Count("select count(*) from g_trade_goodslist"), 0);
  EXPECT_EQ(Count("select count(*) from g_trade_log"), 0);
  EXPECT_EQ(Count("select count(*) from summary_runs"), 0);
  EXPECT_EQ(Count("select count(*) from g_customer_customerlist where NickName='newbuyer'"), 1);
  EXPECT_FALSE(Locked(w));
  EXPECT_FALSE(Find(w, L"#btn_save").get_state(htmlayout::STATE_DISABLED));
  // Once the line is accepted the retry finds the same customer.
  db_.Exec("delete from refused_spec");
  ExpectBox(L"新建订单成功!");
  Save(w);
  EXPECT_EQ(Orders(), 1);
  // The retry uses the customer left by the first attempt; registering anew would make this 2.
  EXPECT_EQ(Count("select count(*) from g_customer_customerlist where NickName='newbuyer'"), 1);
  win::DestroyWindow(w->hwnd());
}

TEST_F(DistributorNewTradeSaveTest, NoDocumentNumberStoresNothing) {
  // The request succeeds but its one row holds NULL. Both parameters are still mentioned so that
  // the binding fits the rewritten statement.
  RewriteWhen("FN_GENERATE_SYS_NO", "SELECT NULL WHERE :TradeNO IS NOT NULL AND :FieldName IS NOT NULL");
  CDistributorNewTradeWindow* w = FilledForm();
  ASSERT_NE(w, nullptr);
  ExpectBox(L"生成编号失败!");
  Save(w);
  // Also looks for orders with an empty or missing number, so one stored without it would be found
  // whatever its TradeFrom.
  EXPECT_EQ(Count("select count(*) from g_trade_tradelist where TradeFrom=2 or TradeNO is null or TradeNO=''"), 0);
  EXPECT_EQ(Count("select count(*) from g_trade_goodslist"), 0);
  EXPECT_EQ(Count("select count(*) from g_trade_log"), 0);
  EXPECT_FALSE(Locked(w));
  win::DestroyWindow(w->hwnd());
}

// A connection lost inside the order's transaction takes the uncommitted order with it,
// whether the statement ran or not: the whole order is saved once more, and exactly one
// order with one log line comes of it.
TEST_F(DistributorNewTradeSaveTest, ALostConnectionBeforeTheCommitSavesTheWholeOrderOnce) {
  // False drops the connection before the statement has run, true after it. The window cannot tell
  // the two apart, so the result has to be the same.
  for (bool ran : {false, true}) {
    SCOPED_TRACE(ran);
    db_.Exec("delete from g_trade_tradelist where TradeFrom=2; delete from g_trade_log; delete from g_trade_goodslist");
    CDistributorNewTradeWindow* w = FilledForm();
    ASSERT_NE(w, nullptr);
    // The statement hit here belongs to the order's transaction, so what was written before it is
    // still uncommitted when the connection goes.
    DropWhen("SalesManID=RegOperatorID", ran);
    ExpectBox(L"新建订单成功!");
    Save(w);
    EXPECT_EQ(Orders(), 1);
    EXPECT_EQ(Count("select count(*) from g_trade_log"), 1);
    // Two lines, not four: had the first attempt survived beside the second, the lines would have
    // doubled along with the order and the log.
    EXPECT_EQ(Count("select count(*) from g_trade_goodslist"), 2);
    EXPECT_TRUE(Locked(w));
    win::DestroyWindow(w->hwnd());
  }
}

// The summary comes after the order is safely stored, so its failure must not look like a failed
// save. A user told of an error would save again and create a second order; hence the single
// success box and the locked form.
TEST_F(DistributorNewTradeSaveTest, AFailingSummaryStillTellsSuccessOnceAndLocks) {
  // Set before the form is saved, and it replaces the working rewrite from SetUp.
  SummaryWorks(false);
  CDistributorNewTradeWindow* w = FilledForm();
  ASSERT_NE(w, nullptr);
  ExpectBox(L"新建订单成功!");
  Save(w);
  EXPECT_EQ(Orders(), 1);
  EXPECT_TRUE(Locked(w));
  EXPECT_FALSE(in::Click(Find(w, L"#btn_save")));
  EXPECT_EQ(Orders(), 1);
  win::DestroyWindow(w->hwnd());
}

}  // namespace
}  // namespace qvtest
