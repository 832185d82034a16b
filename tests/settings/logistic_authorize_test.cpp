// The e-waybill authorisation of a logistics company: the form each interface code
// shows and loads, the saves with their platform-code copies, the passwords that never
// reach the page, the pool's read-only form and the sender address dialog.
#include <gtest/gtest.h>

#include "app/elements/element_helpers.h"
#include "platform/base/textconv.h"
#include "settings_fixture.h"

using htmlayout::dom::element;
namespace in = htmlayout::input;

namespace qvtest {
namespace {

// Opens the authorisation window on companies with different interface codes and checks which form
// appears, which columns it loads and what a save leaves in the company's row. Company inserts a
// row, Open runs the window on it, Choose and Type act on the form, and Row reads columns back as
// one text. SentExactly and SentWith look at the statements the server received, for effects that
// the stored row cannot show. This column list names the platform codes that a save copies from a
// reference row; its order must match the expected text it is compared with.
constexpr char kPlatformColumns[] =
    "LogisticCode,JosLogisticID,PPLogisticsCode,ALogisticsCode,YhdLogisticsCode,DDLogisticsCode,"
    "Coo8LogisticsCode,"
    "AliLogisticsCode,EcshopLogisticsCode,VipshopLogisticsCode,VjiaLogisticsCode,SosLogisticsCode,"
    "MklLogisticsCode,"
    "JumeiLogisticsCode,JdLogisticsCode,RegMailNO";

// One entry per form. The first test walks through them to prove that a code shows its own form
// and hides the other seven.
const wchar_t* const kTables[] = {L"#table_authorize_type1", L"#table_authorize_type2",
                                  L"#table_authorize_type3", L"#table_authorize_type4",
                                  L"#table_authorize_type5", L"#table_authorize_type6",
                                  L"#table_authorize_type7", L"#table_authorize_type8"};

// Besides the companies a test adds, the list holds the reference rows 90 to 92, so a test must
// not use those ids.
class LogisticAuthorizeTest : public SettingsTest {
 protected:
  // Rebuilds the company list with the columns the forms read and write; the plain drop needs the
  // base SetUp to have created it. The reference rows are blocked and carry a different value in
  // each platform column, so a code copied into the wrong column or from the wrong row is noticed.
  // The unique LogisticID in the address table allows one sender address per company.
  void SetUp() override {
    SettingsTest::SetUp();
    db_.Exec(R"(
      drop table g_cfg_logisticlist;
      create table g_cfg_logisticlist(LogisticID INTEGER PRIMARY KEY AUTOINCREMENT, LogisticName VARCHAR(255) DEFAULT '',
        bBlockUp TINYINT DEFAULT 0, OrderPos INT DEFAULT 0, ErpLogisticCode VARCHAR(255) DEFAULT '',
        LogisticCode VARCHAR(255) DEFAULT '', CustomerID VARCHAR(255) DEFAULT '', CustomerPwd VARCHAR(255) DEFAULT '',
        CustomerCode VARCHAR(255) DEFAULT '', MonthCard VARCHAR(255) DEFAULT '', PayType INT DEFAULT 0,
        TransmitGoods VARCHAR(255) DEFAULT '', LogisticType INT DEFAULT 0, ShopID INT DEFAULT 0, bSendStyle INT DEFAULT 0,
        InsureAmount DECIMAL DEFAULT 0, JosLogisticID INT DEFAULT 0, PPLogisticsCode VARCHAR(255) DEFAULT '',
        ALogisticsCode VARCHAR(255) DEFAULT '', YhdLogisticsCode VARCHAR(255) DEFAULT '', DDLogisticsCode VARCHAR(255) DEFAULT '',
        Coo8LogisticsCode VARCHAR(255) DEFAULT '', AliLogisticsCode VARCHAR(255) DEFAULT '',
        EcshopLogisticsCode VARCHAR(255) DEFAULT '', VipshopLogisticsCode VARCHAR(255) DEFAULT '',
        VjiaLogisticsCode VARCHAR(255) DEFAULT '', SosLogisticsCode VARCHAR(255) DEFAULT '',
        MklLogisticsCode VARCHAR(255) DEFAULT '', JumeiLogisticsCode VARCHAR(255) DEFAULT '',
        JdLogisticsCode VARCHAR(255) DEFAULT '', RegMailNO VARCHAR(255) DEFAULT '');
      create table g_logistic_postlist(RecID INTEGER PRIMARY KEY AUTOINCREMENT, LogisticID INT DEFAULT 0, PostID VARCHAR(64));
      create table g_logistic_address(LogisticID INT UNIQUE, LLinkMan VARCHAR(255) DEFAULT '', LPhone VARCHAR(255) DEFAULT '',
        LZip VARCHAR(255) DEFAULT '', LProvince VARCHAR(255) DEFAULT '', LCity VARCHAR(255) DEFAULT '',
        LTown VARCHAR(255) DEFAULT '', LAdr VARCHAR(255) DEFAULT '');
      insert into g_cfg_shoplist(ShopID, ShopName) values (1, '雀洛旗舰店'), (2, '雀洛京东店');
      insert into g_cfg_logisticlist(LogisticID, LogisticName, ErpLogisticCode, LogisticCode, JosLogisticID, PPLogisticsCode,
        ALogisticsCode, YhdLogisticsCode, DDLogisticsCode, Coo8LogisticsCode, AliLogisticsCode, EcshopLogisticsCode,
        VipshopLogisticsCode, VjiaLogisticsCode, SosLogisticsCode, MklLogisticsCode, JumeiLogisticsCode, JdLogisticsCode,
        RegMailNO, bBlockUp) values
        (90, 'EMS参考', 'EMS', 'EMS', 465, 'pp-ems', 'a-ems', 'yhd-ems', 'dd-ems', 'coo8-ems', 'ali-ems', 'ec-ems',
         'vip-ems', 'vjia-ems', 'sos-ems', 'mkl-ems', 'jm-ems', 'jd-ems', '^E[0-9]+$', 1),
        (91, 'BEST参考', 'BEST', 'BEST', 3046, 'pp-best', 'a-best', 'yhd-best', 'dd-best', 'coo8-best', 'ali-best',
         'ec-best', 'vip-best', 'vjia-best', 'sos-best', 'mkl-best', 'jm-best', 'jd-best', '^B[0-9]+$', 1),
        (92, 'WX参考', 'WX-RM', 'WXWL', 2096, 'pp-wx', 'a-wx', 'yhd-wx', 'dd-wx', 'coo8-wx', 'ali-wx', 'ec-wx',
         'vip-wx', 'vjia-wx', 'sos-wx', 'mkl-wx', 'jm-wx', 'jd-wx', '^W[0-9]+$', 1);
    )");
  }
  // Both optional parts must begin with a comma, because they are appended to lists already begun:
  // ", MonthCard" goes with ", '0571001'". Columns left out keep their defaults, which are empty
  // texts and zeros. The values are raw SQL, so texts need their own quotes.
  void Company(int id, const std::string& code, const std::string& columns = "",
               const std::string& values = "") {
    db_.Exec("insert into g_cfg_logisticlist(LogisticID, LogisticName, ErpLogisticCode" + columns +
             ") values (" + std::to_string(id) + ", '公司" + std::to_string(id) + "', '" + code + "'" +
             values + ")");
  }
  // Turns each comma into a joining expression: "LogisticCode,MonthCard" becomes LogisticCode ||
  // '|' || MonthCard and reads back like "ZTO|杭州西湖网点". Only plain column names fit, as a comma
  // inside a function call would be replaced too.
  std::string Row(int id, const std::string& cols) {
    std::string expr;
    for (char c : cols) expr += c == ',' ? std::string(" || '|' || ") : std::string(1, c);
    return Query("select " + expr + " from g_cfg_logisticlist where LogisticID=" + std::to_string(id));
  }
  // The window gets the address of a local copy, which lives until Run returns.
  int Open(int id, std::function<void(htmlayout::CCoolWindow*)> act) {
    int param = id;
    return Run("LogisticAuthorizeWindow", &param, std::move(act));
  }
  // Compares whole statements and counts over all connections since the peer began recording, so a
  // test that repeats a statement has to take the difference.
  std::size_t SentExactly(const std::string& sql) const {
    std::size_t n = 0;
    for (const auto& c : peer_->Connections())
      for (const auto& q : c.decoded) n += q.sql == sql;
    return n;
  }
  // Finds part of a statement. The search is case sensitive, which matters because statements
  // occur with both "update" and "UPDATE".
  std::size_t SentWith(const std::string& part) const {
    std::size_t n = 0;
    for (const auto& c : peer_->Connections())
      for (const auto& q : c.decoded) n += q.sql.find(part) != std::string::npos;
    return n;
  }
  // A selector that matches nothing also reads as not shown.
  static bool Shown(htmlayout::CCoolWindow* w, const wchar_t* sel) {
    element e = Find(w, sel);
    return e && e.is_visible();
  }
  static std::wstring Value(htmlayout::CCoolWindow* w, const wchar_t* sel) {
    return ElementValueText(Find(w, sel), L"");
  }
  static void Type(htmlayout::CCoolWindow* w, const wchar_t* sel, const std::wstring& text) {
    element e = Find(w, sel);
    ASSERT_TRUE(e) << qv::WideToUtf8(sel);
    in::SetEditValue(e, text);
  }
  // Fails when the drop-down does not offer the value, so a later check cannot pass on the choice
  // that was there before.
  static void Choose(htmlayout::CCoolWindow* w, const wchar_t* sel, const json::value& v) {
    element e = Find(w, sel);
    ASSERT_TRUE(e) << qv::WideToUtf8(sel);
    EXPECT_TRUE(in::ChooseOption(e, v)) << qv::WideToUtf8(sel);
  }
};

// Some codes share a form but not its rows: AN-RM uses the same form and load statement as JBD,
// yet shows the customer row and hides the shop. Codes are matched with their case, so "jbd" is
// not JBD and falls to the second form, as does an empty code.
TEST_F(LogisticAuthorizeTest, EachCodeShowsItsFormAndLoadsItsColumns) {
  struct Case {
    const char* code;
    const wchar_t* table;
    // Lists only the rows that tell one code from another; rows named in neither list are left
    // unchecked.
    std::vector<const wchar_t*> shown, hidden;
    const char* load;
  } cases[] = {
      {"JBD",
       L"#table_authorize_type1",
       {L"#tr_shopid", L"#tr_warehouseno", L"#tr_markword", L"#change_logistic"},
       {L"#tr_receiveflag", L"#tr_customerid", L"#tr_insureamount_an"},
       "select CustomerCode,ShopID,TransmitGoods,CustomerID,PayType,CustomerPwd,InsureAmount,MonthCard from "
       "g_cfg_logisticlist where LogisticID=:LogisticID"},
      {"JBD-RM",
       L"#table_authorize_type1",
       {L"#tr_shopid", L"#tr_warehouseno", L"#tr_receiveflag"},
       {L"#tr_markword", L"#change_logistic", L"#tr_customerid"},
       "select CustomerCode,ShopID,TransmitGoods,CustomerID,PayType,CustomerPwd,InsureAmount,MonthCard from "
       "g_cfg_logisticlist where LogisticID=:LogisticID"},
      {"AN-RM",
       L"#table_authorize_type1",
       {L"#tr_receiveflag", L"#tr_paytype_ankd", L"#tr_customerid", L"#tr_insureamount_styles"},
       {L"#tr_shopid", L"#tr_insureamount_an", L"#tr_warehouseno"},
       "select CustomerCode,ShopID,TransmitGoods,CustomerID,PayType,CustomerPwd,InsureAmount,MonthCard from "
       "g_cfg_logisticlist where LogisticID=:LogisticID"},
      {"TOP",
       L"#table_authorize_type3",
       {L"#tr_send_adr_top"},
       {L"#tr_logistic_type_sf_top", L"#tr_prior_delivery_zt_top", L"#tr_insureamount_styles_top",
        L"#btn_pdd"},
       "select "
       "CustomerPwd,ShopID,LogisticType,PayType,CustomerCode,InsureAmount,TransmitGoods,CustomerID,"
       "bSendStyle "
       "from g_cfg_logisticlist where LogisticID=:LogisticID"},
      {"YTO-RM",
       L"#table_authorize_type4",
       {},
       {},
       "select CustomerID,CustomerCode,TransmitGoods from g_cfg_logisticlist where LogisticID=:LogisticID"},
      {"STO-RM-DJ",
       L"#table_authorize_type5",
       {},
       {L"#tr_monthcard_jy"},
       "select CustomerID,MonthCard,CustomerCode from g_cfg_logisticlist where LogisticID=:LogisticID"},
      {"JY-RM",
       L"#table_authorize_type5",
       {L"#tr_monthcard_jy"},
       {},
       "select CustomerID,MonthCard,CustomerCode from g_cfg_logisticlist where LogisticID=:LogisticID"},
      {"WX-RM",
       L"#table_authorize_type6",
       {},
       {},
       "select ShopID,CustomerID,CustomerCode from g_cfg_logisticlist where LogisticID=:LogisticID"},
      {"JD",
       L"#table_authorize_type7",
       {L"#tr_sender_adr_jd", L"#tr_pay_type_jd"},
       {L"#tr_logistic_type_jd", L"#tr_monthcard_jd"},
       "select CustomerID,CustomerCode,CustomerPwd,LogisticType,ShopID,PayType from g_cfg_logisticlist where "
       "LogisticID=:LogisticID"},
      {"PDD",
       L"#table_authorize_type8",
       {L"#tr_send_adr_pdd"},
       {L"#tr_transport_type", L"#btn_pdd"},
       "select CustomerPwd,ShopID,bSendStyle,CustomerCode from g_cfg_logisticlist where "
       "LogisticID=:LogisticID"},
      {"SF-RM",
       L"#table_authorize_type2",
       {L"#tr_monthcard", L"#tr_paytype", L"#tr_transmitgoods", L"#tr_insureamount_styles_sf"},
       {L"#tr_insureamount"},
       "select CustomerID,MonthCard,PayType,TransmitGoods,CustomerCode,InsureAmount from g_cfg_logisticlist "
       "where "
       "LogisticID=:LogisticID"},
      {"ZT-RM",
       L"#table_authorize_type2",
       {L"#tr_transmitgoods"},
       {L"#tr_monthcard", L"#tr_paytype"},
       "select CustomerID,MonthCard,PayType,TransmitGoods,CustomerCode,InsureAmount from g_cfg_logisticlist "
       "where "
       "LogisticID=:LogisticID"},
      {"jbd",
       L"#table_authorize_type2",
       {},
       {L"#tr_monthcard", L"#tr_paytype", L"#tr_transmitgoods", L"#tr_insureamount_styles_sf",
        L"#tr_insureamount"},
       "select CustomerID,MonthCard,PayType,TransmitGoods,CustomerCode,InsureAmount from g_cfg_logisticlist "
       "where "
       "LogisticID=:LogisticID"},
      {"",
       L"#table_authorize_type2",
       {},
       {L"#tr_monthcard", L"#tr_paytype", L"#tr_transmitgoods"},
       "select CustomerID,MonthCard,PayType,TransmitGoods,CustomerCode,InsureAmount from g_cfg_logisticlist "
       "where "
       "LogisticID=:LogisticID"},
  };
  int id = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Company(++id, c.code);
    // Several cases expect the same statement, for instance the first three, so only the growth
    // during this opening counts, and it must be exactly one.
    const std::size_t loadsBefore = SentExactly(c.load);
    Open(id, [&](htmlayout::CCoolWindow* w) {
      for (const wchar_t* t : kTables)
        EXPECT_EQ(Shown(w, t), std::wstring(t) == c.table) << qv::WideToUtf8(t);
      for (const wchar_t* r : c.shown) EXPECT_TRUE(Shown(w, r)) << qv::WideToUtf8(r);
      for (const wchar_t* r : c.hidden) EXPECT_FALSE(Shown(w, r)) << qv::WideToUtf8(r);
      // A code without rules of its own gets the plain form, and counting its visible rows catches
      // extra ones that the hidden list does not name.
      if (std::string(c.code).empty() || std::string(c.code) == "jbd") {
        // Customer number and password only.
        int visibleRows = 0;
        for (const element& tr : Find(w, c.table).select_all(L"tr")) visibleRows += tr.is_visible();
        EXPECT_EQ(visibleRows, 2);
      }
    });
    EXPECT_EQ(SentExactly(c.load) - loadsBefore, 1u);
  }
}

TEST_F(LogisticAuthorizeTest, JbdRmOffersTenTransportTypesUnderItsOwnLabel) {
  // The stored 7 must come back as the chosen option, which ties the column TransmitGoods to this
  // drop-down.
  Company(7, "JBD-RM", ", TransmitGoods", ", '7'");
  Open(7, [&](htmlayout::CCoolWindow* w) {
    EXPECT_EQ(Find(w, L"#trans_type").text(), L"运输类型:");
    std::wstring options;
    for (const element& o : Find(w, L"#opt_select").select_all(L"option"))
      options += o.get_attribute(L"value", L"") + L"=" + o.text() + L";";
    EXPECT_EQ(
        options,
        L"0=特惠送（陆运）;1=特快送（空运）;2=同城配;3=城际闪送;4=同城当日达;5=次晨达;6=微小件;7=生鲜速达;"
        L"8=生鲜惠达;9=生鲜专送;");
    EXPECT_EQ(Value(w, L"#opt_select"), L"7");
  });
}

TEST_F(LogisticAuthorizeTest, CarrierAndInsuranceChoicesShowTheirRows) {
  // For these three codes CustomerPwd holds the chosen carrier, not a password. CustomerCode has a
  // meaning per form as well: "1" on TOP brings up the insured amount, while on PDD it holds the
  // transport type, 5 below.
  Company(8, "TOP", ", CustomerPwd, CustomerCode", ", 'SF', '1'");
  Company(9, "JD", ", CustomerPwd, MonthCard", ", 'SF', '0571001'");
  Company(10, "PDD", ", CustomerPwd, bSendStyle, CustomerCode", ", 'SF', 1, '5'");
  Open(8, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(Shown(w, L"#tr_logistic_type_sf_top"));
    EXPECT_TRUE(Shown(w, L"#tr_pay_type_sf_top"));
    EXPECT_TRUE(Shown(w, L"#tr_insureamount_top"));  // SF with a fixed insured value
    // Leaving SF must also hide the insurance rows, although the stored CustomerCode still asks
    // for a fixed value; the carrier decides first.
    Choose(w, L"#logistic_list_top", json::value(L"ZTO"));
    EXPECT_FALSE(Shown(w, L"#tr_logistic_type_sf_top"));
    EXPECT_TRUE(Shown(w, L"#tr_prior_delivery_zt_top"));
    EXPECT_TRUE(Shown(w, L"#tr_vip_zt_top"));
    EXPECT_FALSE(Shown(w, L"#tr_insureamount_styles_top"));
    EXPECT_FALSE(Shown(w, L"#tr_insureamount_top"));
    EXPECT_FALSE(Shown(w, L"#btn_pdd"));
    // The address button follows the sender address choice and not the carrier.
    Choose(w, L"#send_adr_top", json::value(1));
    EXPECT_TRUE(Shown(w, L"#btn_pdd"));
  });
  Open(9, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(Shown(w, L"#tr_logistic_type_jd"));
    EXPECT_TRUE(Shown(w, L"#tr_monthcard_jd"));
    EXPECT_EQ(Value(w, L"#monthcard"), L"0571001");
    // A carrier other than SF swaps the service type and monthly card rows for the sending branch.
    Choose(w, L"#logistic_list", json::value(L"YTO"));
    EXPECT_FALSE(Shown(w, L"#tr_logistic_type_jd"));
    EXPECT_FALSE(Shown(w, L"#tr_monthcard_jd"));
    EXPECT_TRUE(Shown(w, L"#tr_sender_adr_jd"));
  });
  Open(10, [&](htmlayout::CCoolWindow* w) {
    EXPECT_TRUE(Shown(w, L"#tr_transport_type"));
    EXPECT_EQ(Value(w, L"#opt_select_tran"), L"5");
    EXPECT_TRUE(Shown(w, L"#btn_pdd"));
    Choose(w, L"#logistic_list_pdd", json::value(L"STO"));
    EXPECT_FALSE(Shown(w, L"#tr_transport_type"));
    // Here bSendStyle was stored as 1, so the button was there from the start and goes when the
    // choice becomes 0.
    Choose(w, L"#send_adr_pdd", json::value(0));
    EXPECT_FALSE(Shown(w, L"#btn_pdd"));
  });
}

// A save on TOP looks for the reference row of the chosen carrier, and some carriers share one:
// EYB takes the codes of EMS, BESTQJT those of BEST.
TEST_F(LogisticAuthorizeTest, TopSavesCopyThePlatformCodesOfTheCarriersReferenceRow) {
  struct Case {
    const wchar_t* carrier;
    const char* copied;  // LogisticCode|JosLogisticID|RegMailNO after the save
  } cases[] = {
      {L"EYB", "EMS|465|^E[0-9]+$"},
      {L"EMS", "EMS|465|^E[0-9]+$"},
      {L"BESTQJT", "BEST|3046|^B[0-9]+$"},
      {L"YUNDA", "OLD|0|"},  // no reference row: nothing copied, the form still saved
  };
  int id = 200;
  for (const Case& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.carrier));
    // The old LogisticCode makes "not copied" visible: for YUNDA the row keeps OLD, 0 and an empty
    // pattern, which could not be told from a cleared code if it had started empty.
    Company(++id, "TOP", ", LogisticCode", ", 'OLD'");
    const int result = Open(id, [&](htmlayout::CCoolWindow* w) {
      Choose(w, L"#logistic_list_top", json::value(c.carrier));
      Choose(w, L"#table_authorize_type3 [field=ShopID]", json::value(1));
      in::Click(Find(w, L"#btn_save"));
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Row(id, "LogisticCode,JosLogisticID,RegMailNO"), c.copied);
    // The form's own fields are stored in each case, with the carrier in CustomerPwd, whether or
    // not codes were copied.
    EXPECT_EQ(Row(id, "CustomerPwd,ShopID"), qv::WideToUtf8(c.carrier) + "|1");
  }
  // WX-RM copies the codes of its own code's reference row.
  Company(250, "WX-RM");
  // This form has no carrier to choose, so the company's own code WX-RM leads to reference row 92.
  // All sixteen columns are compared, and the typed customer number shows that the copy and the
  // form's own update were both kept.
  EXPECT_EQ(Open(250,
                 [&](htmlayout::CCoolWindow* w) {
                   Type(w, L"#table_authorize_type6 [field=CustomerID]", L"quorv_ww");
                   in::Click(Find(w, L"#btn_save"));
                 }),
            1);
  EXPECT_EQ(Row(250, std::string(kPlatformColumns) + ",CustomerID"),
            "WXWL|2096|pp-wx|a-wx|yhd-wx|dd-wx|coo8-wx|ali-wx|ec-wx|vip-wx|vjia-wx|sos-wx|mkl-wx|jm-wx|jd-wx|"
            "^W[0-9]+$|"
            "quorv_ww");
}

TEST_F(LogisticAuthorizeTest, JdSavesTheCarrierAndItsSettlementText) {
  // The carrier is SF but LogisticType is 0, which counts as no service type chosen, so the save
  // has to stop before anything is written.
  Company(30, "JD", ", CustomerPwd, LogisticType, MonthCard", ", 'SF', 0, 'CARD-1'");
  // SF needs its service type.
  boxes_.ExpectMessageBox(win::IDOK).Text(L"请选择物流类型！");
  bool open = false;
  Open(30, [&](htmlayout::CCoolWindow* w) {
    in::Click(Find(w, L"#btn_save"));
    open = FirstOpenWindow() == w;
  });
  EXPECT_TRUE(open);
  // Both spellings are looked for because SentWith tells capitals from small letters.
  EXPECT_EQ(SentWith("update g_cfg_logisticlist"), 0u);
  EXPECT_EQ(SentWith("UPDATE g_cfg_logisticlist"), 0u);

  // Another carrier: the sending branch goes into MonthCard, the service type is cleared.
  db_.Exec("update g_cfg_logisticlist set LogisticType=4 where LogisticID=30");
  // MonthCard serves two purposes: a card number for SF, the sending branch for another carrier.
  // CARD-1 must therefore give way to the typed branch, and the LogisticType of 4 set just before
  // must drop to 0, since it belongs to SF only.
  EXPECT_EQ(Open(30,
                 [&](htmlayout::CCoolWindow* w) {
                   Choose(w, L"#logistic_list", json::value(L"ZTO"));
                   Type(w, L"#senderadr", L"杭州西湖网点");
                   Type(w, L"#table_authorize_type7 [field=CustomerID]", L"jd-30");
                   in::Click(Find(w, L"#btn_save"));
                 }),
            1);
  // The chosen carrier code itself also becomes the LogisticCode; no reference row exists for ZTO.
  EXPECT_EQ(Row(30, "LogisticCode,MonthCard,LogisticType,CustomerPwd,CustomerID"),
            "ZTO|杭州西湖网点|0|ZTO|jd-30");
}

TEST_F(LogisticAuthorizeTest, ARefusedSaveShowsItsErrorAndChangesNothing) {
  Company(40, "TOP", ", LogisticCode, CustomerPwd", ", 'OLD', 'SF'");
  // Refuses the form's own update, not the copying of the platform codes. Choosing EMS would set
  // LogisticCode to EMS and JosLogisticID to 465, so finding OLD and 0 afterwards shows that the
  // copy was taken back.
  FailWhen("update g_cfg_logisticlist set CustomerPwd=:CustomerPwd");
  boxes_.ExpectMessageBox(win::IDOK);
  bool open = false;
  const int result = Open(40, [&](htmlayout::CCoolWindow* w) {
    Choose(w, L"#logistic_list_top", json::value(L"EMS"));
    in::Click(Find(w, L"#btn_save"));
    open = FirstOpenWindow() == w;
  });
  EXPECT_NE(result, 1);
  EXPECT_TRUE(open);
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  EXPECT_FALSE(boxes_.Boxes()[0].text.empty());
  // The copy ran in the same transaction and went with it.
  EXPECT_EQ(Row(40, "LogisticCode,CustomerPwd,JosLogisticID"), "OLD|SF|0");

  // An insured value that is no number never reaches the decimal column.
  Company(41, "SF-RM", ", CustomerCode, InsureAmount", ", '1', 100");
  boxes_.ExpectMessageBox(win::IDOK).Text(L"保价声明价值只能填写数字");
  Open(41, [&](htmlayout::CCoolWindow* w) {
    // The amount row is on show because CustomerCode is '1'. The stored 100 must survive, as it
    // would not if "12a" were cut to 12 or turned into 0.
    Type(w, L"#tr_insureamount [field=InsureAmount]", L"12a");
    in::Click(Find(w, L"#btn_save"));
  });
  EXPECT_EQ(Row(41, "InsureAmount"), "100");
}

// The password field opens empty on these forms, so a save has to tell "left alone" from
// "replaced": an empty field keeps old-secret, typed text takes its place. The customer number is
// loaded normally and must come through either way.
TEST_F(LogisticAuthorizeTest, StoredPasswordsStayOutOfThePageAndAnEmptyFieldKeepsThem) {
  struct Case {
    const char* code;
    const wchar_t* table;
    const wchar_t* typed;  // empty: left as opened
    const char* stored;
  } cases[] = {
      {"YTO-RM", L"#table_authorize_type4", L"", "old-secret"},
      {"YTO-RM", L"#table_authorize_type4", L"new-secret", "new-secret"},
      {"STO-RM-DJ", L"#table_authorize_type5", L"", "old-secret"},
      {"JY-RM", L"#table_authorize_type5", L"new-secret", "new-secret"},
      {"SF-RM", L"#table_authorize_type2", L"", "old-secret"},
      {"QV-LOCAL", L"#table_authorize_type2", L"new-secret", "new-secret"},
  };
  int id = 300;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " " + qv::WideToUtf8(c.typed));
    Company(++id, c.code, ", CustomerID, CustomerPwd", ", 'acct', 'old-secret'");
    const std::wstring table = c.table;
    const int result = Open(id, [&](htmlayout::CCoolWindow* w) {
      // Searches the whole markup, so the password may not sit in a hidden row or an attribute
      // either.
      EXPECT_EQ(Find(w, L"body").html().find(L"old-secret"), std::wstring::npos);
      EXPECT_EQ(Value(w, (table + L" [field=CustomerPwd]").c_str()), L"");
      EXPECT_EQ(Value(w, (table + L" [field=CustomerID]").c_str()), L"acct");
      // The field is not touched at all when there is nothing to type, so the save sees it just as
      // it was opened.
      if (*c.typed) Type(w, (table + L" [field=CustomerPwd]").c_str(), c.typed);
      in::Click(Find(w, L"#btn_save"));
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Row(id, "CustomerID,CustomerPwd"), std::string("acct|") + c.stored);
  }
}

TEST_F(LogisticAuthorizeTest, APooledCompanyOpensReadOnlyAndItsSaveKeepsTheLoadedValues) {
  Company(50, "SF-RM",
          ", CustomerID, CustomerPwd, MonthCard, PayType, TransmitGoods, CustomerCode, InsureAmount",
          ", 'sf-50', 'sf-secret', '0571000050', 2, '1', '1', 300");
  // Entries in the post list are what make the company a pooled one; without them the same SF-RM
  // form can be edited.
  db_.Exec("insert into g_logistic_postlist(LogisticID, PostID) values (50, 'P1'), (50, 'P2')");
  const std::string before =
      Row(50, "CustomerID,CustomerPwd,MonthCard,PayType,TransmitGoods,CustomerCode,InsureAmount");
  bool disabled = false;
  EXPECT_EQ(Open(50,
                 [&](htmlayout::CCoolWindow* w) {
                   disabled = Find(w, L"#table_authorize_type2").get_state(htmlayout::STATE_DISABLED);
              const element account = Find(w, L"#table_authorize_type2 [field=CustomerID]");
              in::Click(account);
              in::TypeText(account, L"typed");  // refused: the form is read only
                   EXPECT_TRUE(Shown(w, L"#tr_insureamount"));
                   // Saving is still possible on the disabled form and returns 1. The update is
                   // really sent, once, and writes the loaded values back, so a field that a
                   // disabled form failed to deliver would show up as a changed column.
                   in::Click(Find(w, L"#btn_save"));
                 }),
            1);
  EXPECT_TRUE(disabled);
  EXPECT_EQ(SentWith("update g_cfg_logisticlist set CustomerID=:CustomerID"), 1u);
  // CustomerPwd is part of the comparison: the page never received it, yet the save must not empty
  // it.
  EXPECT_EQ(Row(50, "CustomerID,CustomerPwd,MonthCard,PayType,TransmitGoods,CustomerCode,InsureAmount"),
            before);
}

TEST_F(LogisticAuthorizeTest, TheAddressDialogInsertsTheFirstTimeAndUpdatesAfterwards) {
  Company(60, "PDD", ", CustomerPwd, bSendStyle", ", 'YTO', 1");
  // The click that opens the address dialog returns only after the dialog is closed, so the
  // filling has to be queued beforehand and run from the dialog's own message loop. The texts are
  // captured by value because the task runs after this helper has returned.
  const auto fillAddress = [](const std::wstring& man, const std::wstring& adr) {
    PostGuiTask([man, adr] {
      // At that moment the dialog is the active window, and its window object is taken from the
      // window's user data.
      auto* d = reinterpret_cast<htmlayout::CCoolWindow*>(
          win::GetWindowLongPtrW(win::GetActiveWindow(), win::GWLP_USERDATA));
      ASSERT_NE(d, nullptr);
      in::SetEditValue(Find(d, L"[field=LLinkMan]"), man);
      in::SetEditValue(Find(d, L"[field=LProvince]"), L"浙江省");
      in::SetEditValue(Find(d, L"[field=LAdr]"), adr);
      in::Click(Find(d, L"#btn_save"));
    });
  };
  // The first pass finds no address and inserts one, the second must update it. With LogisticID
  // unique, a second insert would be refused and 王发货 would remain; the expected text has one row
  // with the second name and street.
  for (const auto& [man, adr] : {std::pair<std::wstring, std::wstring>{L"王发货", L"文三路 1 号"},
                                 std::pair<std::wstring, std::wstring>{L"李发货", L"文三路 2 号"}}) {
    Open(60, [&](htmlayout::CCoolWindow* w) {
      ASSERT_TRUE(Shown(w, L"#btn_pdd"));
      // Has to be queued before the click below, which does not return while the dialog is open.
      fillAddress(man, adr);
      in::Click(Find(w, L"#btn_pdd"));
    });
  }
  EXPECT_EQ(
      Query("select count(*) || '|' || LLinkMan || '|' || LProvince || '|' || LAdr from g_logistic_address"),
      "1|李发货|浙江省|文三路 2 号");
  // Reopened, it shows the stored address.
  int id = 60;
  // Opens the dialog directly with the company id, so the stored address is shown without going
  // through the authorisation window.
  Run("LogisticAddressWindow", &id, [&](htmlayout::CCoolWindow* d) {
    EXPECT_EQ(Value(d, L"[field=LLinkMan]"), L"李发货");
    EXPECT_EQ(Value(d, L"[field=LAdr]"), L"文三路 2 号");
  });
}

}  // namespace
}  // namespace qvtest
