// Row accessors over both forms of a row, and the after-bind decorators that colour
// and mark list cells, with the marker colours and settings they read.
#include <gtest/gtest.h>

#include "app/core/named_objects.h"
#include "app/entry/startup_steps.h"
#include "db/catalog/sql_catalog.h"
#include "db/soci/soci_adapter.h"
#include "db/sql/run_sql.h"
#include "db/sql/thread_session.h"
#include "platform/htmlayout/dom.h"
#include "platform/htmlayout/value.h"
#include "services/field_transform/transforms.h"
#include "support/peer_db.h"
#include "widgets/decorators/after_bind.h"
#include "widgets/decorators/decorator_services.h"
#include "widgets/rows/transform_row.h"

using htmlayout::dom::element;

namespace {

// Record flags as the services will serve them, read from the peer's table.
class PeerRecordFlags : public DecoratorServices {
 public:
  // The temporary connection lives to the end of the full expression, so it outlasts the query
  // that writes into f. The indicators are passed so that a null column is reported through them
  // and raises no error; they are not looked at afterwards.
  RecordFlagColour GetRecordFlag(int flagId) override {
    RecordFlagColour f;
    soci::indicator a = soci::i_ok, b = soci::i_ok;
    RunSql(*CreateDbConnection(), "SELECT BgColor, FlagName FROM g_cfg_recordflag where FlagID=:FlagID"),
        soci::use(flagId, "FlagID"), soci::into(f.BgColor, a), soci::into(f.FlagName, b);
    return f;
  }
  // The id 7 is the one the checkout tests put into CHECKOUTOPERATORID to mean the current user;
  // changing it here changes what those rows stand for.
  int CurrentUserId() override { return user; }
  int user = 7;
};

// A text that does not parse is reported without stopping the test, since gtest's fatal ASSERT
// macros cannot be used in a function that returns a value.
json::value Map(const char* json) {
  bool ok = false;
  json::value v = json::value::parse_json(json, &ok);
  EXPECT_TRUE(ok) << json;
  return v;
}

// Each test gets its own peer database and services, but the decorators reach them through
// process-wide state: the services pointer and the decorator caches. SetUp and TearDown must
// therefore stay a pair, or one test's colours and counts would show up in the next.
class Decorators : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clearing before the first decorator runs makes the load counts start from an empty cache,
    // whatever ran earlier in the process.
    ClearDecoratorCaches();
    SetDecoratorServices(&flags);
    // Flag 3 has type 1 and is reached only by its id; flags 4 and 5 have type 13, which the
    // markers look up by name. Flag 4 has an empty colour on purpose, and g_cfg_sys starts without
    // rows so that the weight test can add its own.
    peer.db().Exec(
        "create table g_cfg_recordflag(FlagID int default 0, BgColor varchar(255) default '',"
        " FlagName varchar(255) default '', FlagType int default 0);"
        "insert into g_cfg_recordflag(FlagID, FlagType, FlagName, BgColor) values(3, 1, '加急', '#ff0000'),"
        " (4, 13, '订单已退款', ''), (5, 13, '手工新建订单', '#123456');"
        "create table g_cfg_sys(RecID integer primary key, CfgKey varchar(255) default '',"
        " CfgValue varchar(255) default '', Description varchar(255) default '');");
  }
  void TearDown() override {
    // The pointer refers to a member of this fixture, so it has to be taken back before the
    // fixture is destroyed.
    SetDecoratorServices(nullptr);
    ClearDecoratorCaches();
  }

  // Runs a decorator on a fresh cell; `attrs` go on the cell.
  element Run(AfterBindHandlerFn fn, TransformRowRecord* row, const std::wstring& attrs = L"") {
    // The attributes are pasted into the tag as they are, so they must be valid HTML. Every call
    // loads a new page, which keeps the style or title set by one decorator from reaching the next
    // run.
    doc.LoadHtmlW(L"<html><body><table><tr><td id=c " + attrs + L">x</td></tr></table></body></html>");
    element c = doc.root().find_first(L"#c");
    // None of the rows in these tests has a column called "Field", so a decorator that passes here
    // takes its data from columns it names itself or from the cell's attributes.
    fn(c, "Field", row);
    return c;
  }
  element RunMap(AfterBindHandlerFn fn, const char* json, const std::wstring& attrs = L"") {
    // The record only points at the map, so both are members: they have to outlive this call's
    // decorator run, and the next RunMap overwrites them.
    map = Map(json);
    rec = TransformRowRecord{nullptr, &map};
    return Run(fn, &rec, attrs);
  }
  // The text ends in FlagType to count only loads of the whole marker table; the lookups of a
  // single flag in PeerRecordFlags say "where FlagID" and are left out.
  std::size_t ColourLoads() { return peer.CountStatements("FROM g_cfg_recordflag where FlagType"); }

  qvtest::PeerDb peer;
  PeerRecordFlags flags;
  htmlayout::Document doc;
  json::value map;
  TransformRowRecord rec;
};

struct Case {
  AfterBindHandlerFn fn;
  const char* row;
  const wchar_t* attrs;
  const wchar_t* property;  // style property checked
  // An empty text means the decorator must leave the property unset.
  const wchar_t* value;
  const wchar_t* title;  // null: no title attribute
};

TEST_F(Decorators, EachDecoratorSetsItsStyleAndTitleByTheRow) {
  // Titles are joined to one already on the cell: "a" plus 无效货品 gives "a、无效货品". The color_alarm
  // rows also fix the precedence: a named flag wins although MINSTOCK is 0, and stock 0 wins over
  // an alarm count of -2. With stock 5, a capacity of 2 is exceeded, while a capacity of 5 is not.
  const Case cases[] = {
      {&trade_bfreezed, R"({"BFREEZED":1})", L"title=已审核", L"background-color", L"pink",
       L"已审核、冻结订单"},
      {&trade_bfreezed, R"({"BFREEZED":1})", L"", L"background-color", L"pink", L"冻结订单"},
      {&trade_bfreezed, R"({"BFREEZED":0})", L"", L"background-color", L"", nullptr},
      {&goods_bgift, R"({"BGIFT":"2"})", L"", L"background-color", L"#98F898", L"赠品"},
      {&goods_binvalid, R"({"GOODSID":0})", L"title=a", L"background-color", L"#D3D3D3", L"a、无效货品"},
      {&goods_binvalid, R"({"GOODSID":12})", L"", L"background-color", L"", nullptr},
      {&invoice_bgcolor, R"({"BINVOICE":1})", L"", L"color", L"orange", L"需要开具发票"},
      {&invoice_bgcolor, R"({"BINVOICE":2})", L"", L"color", L"", nullptr},
      {&refund_status, R"({"REFUNDSTATUS":0})", L"", L"color", L"", nullptr},
      {&refund_status, R"({"REFUNDSTATUS":1})", L"", L"color", L"#b8860b", L"买家申请退款，客服还未同意"},
      {&refund_status, R"({"REFUNDSTATUS":2})", L"", L"color", L"pink", L"订单部分商品已退款，请与客服确认"},
      // A type-13 flag with an empty colour keeps the built-in one.
      {&refund_status, R"({"REFUNDSTATUS":3})", L"", L"color", L"red", L"订单已退款"},
      // A type-13 flag named after the marker gives its colour.
      {&trade_tradefrom, R"({"TRADEFROM":2})", L"", L"color", L"#123456", L"手工新建订单"},
      {&trade_tradefrom, R"({"TRADEFROM":5})", L"", L"color", L"LightBlue", L"售后换货订单"},
      {&trade_tradefrom, R"({"TRADEFROM":1})", L"", L"color", L"", nullptr},
      {&trade_bcodtrade, R"({"CHARGETYPE":4})", L"", L"color", L"#f70cdf", L"货到付款单"},
      {&logistic_post_error, R"({"POSTSTATUS":"4"})", L"", L"color", L"#990000", L"物流包裹问题件"},
      {&color_enough, R"({"ENOUGHSTOCK":"0"})", L"title=old", L"color", L"red", L"库存不足"},
      {&color_enough, R"({"ENOUGHSTOCK":"0.5"})", L"", L"color", L"", nullptr},
      // a goods list without stock (the review desk's goods tab) is not short of it
      {&color_enough, R"({"GOODSID":12,"SELLCOUNT":"1"})", L"", L"color", L"", nullptr},
      {&color_alarm, R"({"FLAGNAME":"缺货","BGCOLOR":"#eee","MINSTOCK":"0"})", L"", L"background", L"#eee",
       L"缺货"},
      {&color_alarm, R"({"FLAGNAME":"","MINSTOCK":"5","MINALARMCOUNT":"-2","MAXCAPACITYCOUNT":"0"})",
       L"title=t", L"color", L"#2d13ac", L"低于警戒库存"},
      {&color_alarm, R"({"FLAGNAME":"","MINSTOCK":"0","MINALARMCOUNT":"-2","MAXCAPACITYCOUNT":"3"})", L"",
       L"color", L"red", L"库存不足"},
      {&color_alarm, R"({"FLAGNAME":"","MINSTOCK":"5","MINALARMCOUNT":"1","MAXCAPACITYCOUNT":"2"})", L"",
       L"color", L"#b8860b", L"高于容量库存"},
      {&color_alarm, R"({"FLAGNAME":"","MINSTOCK":"5","MINALARMCOUNT":"1","MAXCAPACITYCOUNT":"5"})", L"",
       L"color", L"", nullptr},
      {&bgcolor, R"({"FLAGID":3})", L"title=单 style=\"-bgcolor-field: FlagID\"", L"background-color",
       L"#ff0000", L"单、加急"},
      {&bgcolor, R"({"FLAGID":0})", L"style=\"-bgcolor-field: FlagID\"", L"background-color", L"", nullptr},
      {&bgcolor, R"({"FLAGID":3})", L"", L"background-color", L"", nullptr},
  };
  // The caches are not cleared between the cases, which is what lets the load count after the loop
  // prove that the markers share one table.
  for (const Case& c : cases) {
    element e = RunMap(c.fn, c.row, c.attrs);
    SCOPED_TRACE(c.row);
    EXPECT_EQ(e.get_style_attribute(c.property), c.value);
    const wchar_t* title = e.get_attribute(L"title");
    if (c.title) {
      // A missing attribute comes back as a null pointer, and a wstring must not be built from
      // null, so it is replaced by a readable word for the failure message.
      EXPECT_EQ(title ? std::wstring(title) : L"<none>", c.title);
    } else if (!std::wstring(c.attrs).starts_with(L"title")) {
      // The absence of a title is demanded only where the case put none on the cell. The check
      // looks at the start of attrs, so a case with a title has to name it first.
      EXPECT_EQ(title, nullptr);
    }
  }
  EXPECT_EQ(ColourLoads(), 1u);  // read once for all the markers
  // No seeded flag is named "1", yet the entry is there after a successful load, while a failed
  // load leaves the table empty.
  EXPECT_EQ(MarkerColourTable().at(L"1"), L"1");
}

TEST_F(Decorators, CheckoutMarksWhoHoldsTheOrder) {
  // The services say the user is 7, so an order held by 7 is marked "1" and one held by 8 is
  // marked "2".
  EXPECT_EQ(RunMap(&checkio_status, R"({"CHECKOUTOPERATORID":7})").get_attribute(L"checkio", L""), L"1");
  EXPECT_EQ(RunMap(&checkio_status, R"({"CHECKOUTOPERATORID":8})").get_attribute(L"checkio", L""), L"2");
  // The cell starts with checkio=1, so this shows that an order nobody holds loses an old mark,
  // not merely that it gets no new one.
  EXPECT_FALSE(
      RunMap(&checkio_status, R"({"CHECKOUTOPERATORID":0})", L"checkio=1").has_attribute(L"checkio"));
  SetDecoratorServices(nullptr);  // before login nobody holds it as the user
  EXPECT_EQ(RunMap(&checkio_status, R"({"CHECKOUTOPERATORID":7})").get_attribute(L"checkio", L""), L"2");
}

TEST_F(Decorators, ColourFlagPutsAColouredBlockFirst) {
  // The row is empty: the flag id comes from the cell's value attribute, and 3 leads through
  // GetRecordFlag to the seeded #ff0000.
  element e = RunMap(&color_flag, "{}", L"value=3");
  ASSERT_EQ(e.children_count(), 1u);
  EXPECT_EQ(e.child(0).tag(), L"div");
  EXPECT_EQ(e.child(0).get_style_attribute(L"background-color"), L"#ff0000");
  EXPECT_EQ(e.text(), L"x");
  // Flag 99 has no record; the block is still inserted, only without a colour.
  element unknown = RunMap(&color_flag, "{}", L"value=99");
  EXPECT_EQ(unknown.child(0).get_style_attribute(L"background-color"), L"");
}

TEST_F(Decorators, ANullRowChangesNothing) {
  RegisterAfterBindHandlers();
  const char* names[] = {"color_flag",    "bgcolor",         "checkio_status",      "invoice_bgcolor",
                         "refund_status", "trade_tradefrom", "trade_bcodtrade",     "trade_bfreezed",
                         "goods_bgift",   "goods_binvalid",  "logistic_post_error", "color_enough",
                         "color_alarm",   "color_weight"};
  for (const char* name : names) {
    // Comparing with the answer for an unknown name proves that this name is registered; otherwise
    // whatever the lookup yields for a miss could be mistaken for the decorator.
    AfterBindHandlerFn fn = FindNamedFunction(name);
    ASSERT_NE(fn, FindNamedFunction("no such decorator")) << name;
    // The cell carries the attributes that decorators take as input or change, such as value,
    // title, checkio and the bgcolor field, so one that acted without a row would show in the
    // HTML.
    element e = Run(fn, nullptr, L"value=3 title=t checkio=1 style=\"-bgcolor-field: FlagID\"");
    EXPECT_EQ(e.html(),
              L"<td id=\"c\" value=\"3\" title=\"t\" checkio=\"1\" style=\"-bgcolor-field: FlagID\">x</td>")
        << name;
  }
  // A null row has to be noticed before the marker colours are asked for, so that it costs no
  // query.
  EXPECT_EQ(ColourLoads(), 0u);
  ClearNamedFunctions();
}

TEST_F(Decorators, AColourTableThatFailsToLoadIsLoadedAgain) {
  // With the table renamed the load's query fails, and the error passes through the decorator to
  // its caller.
  peer.db().Exec("alter table g_cfg_recordflag rename to moved");
  EXPECT_THROW(RunMap(&trade_bcodtrade, R"({"CHARGETYPE":4})"), soci::soci_error);
  EXPECT_TRUE(MarkerColourTable().empty());
  peer.db().Exec(
      "alter table moved rename to g_cfg_recordflag;"
      "insert into g_cfg_recordflag(FlagID, FlagType, FlagName, BgColor) values(9, 13, '货到付款单', "
      "'#00ff00')");
  // The colour now comes from the new row and not from the built-in #f70cdf, so the failed load
  // was not remembered as an empty result. The count of 2 below includes the failed statement.
  EXPECT_EQ(RunMap(&trade_bcodtrade, R"({"CHARGETYPE":4})").get_style_attribute(L"color"), L"#00ff00");
  EXPECT_EQ(ColourLoads(), 2u);
}

TEST_F(Decorators, WeightAlarmSettingsAreReadOnceAndAgainAfterAFailure) {
  peer.db().Exec("alter table g_cfg_sys rename to moved");
  // Unlike the marker colours, settings that cannot be read raise nothing here: the cell just
  // stays plain.
  EXPECT_EQ(RunMap(&color_weight, R"({"ESTIMATEWEIGHT":"3"})").get_style_attribute(L"color"), L"");
  peer.db().Exec(
      "alter table moved rename to g_cfg_sys;"
      "insert into g_cfg_sys(CfgKey, CfgValue) values('trade_bAlarmWeightColor', '1'), ('trade_AlarmWeight', "
      "'2.5')");
  // The limit itself counts as too heavy: 2.5 is marked at a limit of 2.5, and 2.4 below is not.
  EXPECT_EQ(RunMap(&color_weight, R"({"ESTIMATEWEIGHT":"2.5"})").get_attribute(L"title", L""),
            L"重量超出指定范围");
  EXPECT_EQ(RunMap(&color_weight, R"({"ESTIMATEWEIGHT":"2.4"})").get_style_attribute(L"color"), L"");
  EXPECT_EQ(RunMap(&color_weight, R"({"ESTIMATEWEIGHT":"9"})").get_style_attribute(L"color"), L"green");
  EXPECT_EQ(peer.CountStatements("trade_bAlarmWeightColor"), 2u);  // the failed read and one more
  // One read only, because the first attempt failed at the flag and never got to the weight. The
  // closing quote keeps longer keys with the same beginning from being counted.
  EXPECT_EQ(peer.CountStatements("trade_AlarmWeight'"), 1u);

  // Without the flag row the alarm is off for the run.
  ClearDecoratorCaches();
  peer.db().Exec("delete from g_cfg_sys where CfgKey='trade_bAlarmWeightColor'");
  // The weight setting is still stored, so it is the missing flag alone that switches the alarm
  // off. Two runs add a single read to the earlier 2, so the missing row is remembered as well.
  EXPECT_EQ(RunMap(&color_weight, R"({"ESTIMATEWEIGHT":"9"})").get_style_attribute(L"color"), L"");
  EXPECT_EQ(RunMap(&color_weight, R"({"ESTIMATEWEIGHT":"9"})").get_style_attribute(L"color"), L"");
  EXPECT_EQ(peer.CountStatements("trade_bAlarmWeightColor"), 3u);
}

class SociRows : public Decorators {
 protected:
  void SetUp() override {
    // The base set-up comes first, as it installs the services and clears the caches that these
    // tests rely on too.
    Decorators::SetUp();
    // Row 1 is the one to be marked: frozen, status 4, held by user 7, stock just below zero, with
    // a null remark. Row 2 has the null flag cell and otherwise harmless values.
    peer.db().Exec(
        "create table g_trade_tradelist(TradeID int, bFreezed int, PostStatus bigint, CheckoutOperatorID int,"
        " EnoughStock dectext, Remark varchar(20), Amount double);"
        "insert into g_trade_tradelist values(1, 1, 4, 7, '-0.0001', null, 1.5);"
        "insert into g_trade_tradelist values(2, null, 3, 0, '1', 'r', 2);");
  }
  TransformRowRecord* Fetch(int id) {
    // The query runs when the temporary statement ends with this line, so the row is filled before
    // the record points at it. There is one row and one record for the fixture: another Fetch
    // changes what an earlier returned pointer reads.
    peer.session() << "select * from g_trade_tradelist where TradeID=" + std::to_string(id), soci::into(row);
    rec = TransformRowRecord{&row, nullptr};
    return &rec;
  }
  soci::row row;
};

TEST_F(SociRows, DecoratorsReadServerRows) {
  element e = Run(&trade_bfreezed, Fetch(1), L"title=t");
  EXPECT_EQ(e.get_style_attribute(L"background-color"), L"pink");
  EXPECT_EQ(e.get_attribute(L"title", L""), L"t、冻结订单");
  // The status comes as a 64-bit integer: the 32-bit read fails and the 64-bit one is used.
  EXPECT_EQ(Run(&logistic_post_error, Fetch(1)).get_style_attribute(L"color"), L"#990000");
  EXPECT_EQ(Run(&logistic_post_error, Fetch(2)).get_style_attribute(L"color"), L"");
  EXPECT_EQ(Run(&checkio_status, Fetch(1)).get_attribute(L"checkio", L""), L"1");
  // The stock is -0.0001, kept as a decimal text, so a reading cut to fewer places would lose the
  // shortage's sign.
  EXPECT_EQ(Run(&color_enough, Fetch(1)).get_attribute(L"title", L""), L"库存不足");
  // A null flag cell is an error of the row, which the list catches around it.
  EXPECT_THROW(Run(&trade_bfreezed, Fetch(2)), soci::soci_error);
}

TEST_F(SociRows, AccessorsAreStrictAboutServerTypes) {
  TransformRowRecord* r = Fetch(2);
  // Column names are matched without regard to case.
  EXPECT_EQ(GetTransformRowInt("checkoutoperatorid", r), 0);
  EXPECT_EQ(GetTransformRowInt64("PostStatus", r), 3);
  EXPECT_EQ(GetTransformRowDecimal("EnoughStock", r).ToString(0), "1");
  EXPECT_EQ(GetTransformRowText("Remark", r), L"r");
  // Nothing is converted between types: a bigint is not read as int, nor an int as int64, a double
  // as decimal or a number as text. A decorator whose column may come in either width has to try
  // both.
  EXPECT_THROW(GetTransformRowInt("PostStatus", r), std::bad_cast);
  EXPECT_THROW(GetTransformRowInt64("TradeID", r), std::bad_cast);
  EXPECT_THROW(GetTransformRowDecimal("Amount", r), std::bad_cast);
  EXPECT_THROW(GetTransformRowText("TradeID", r), std::bad_cast);
  // A column that is not there raises an error on a server row, whereas a value map answers 0 or
  // an empty text.
  EXPECT_THROW(GetTransformRowInt("NoSuchColumn", r), soci::soci_error);
  // A try block is used because the error's code and message are checked, not just its type.
  try {
    GetTransformRowInt("bFreezed", r);
    ADD_FAILURE() << "a null cell must raise";
  } catch (const soci::soci_error& e) {
    EXPECT_EQ(db::ErrorCode(e), 41);
    EXPECT_EQ(db::ErrorMessage(e), "Null value not allowed for this type");
  }
  // This fetch replaces the row behind r, so it has to stay after the checks on row 2.
  EXPECT_EQ(GetTransformRowText("Remark", Fetch(1)), L"");  // a null text is empty
}

TEST(ValueMapRows, AccessorsReadTextsLeniently) {
  const json::value m = Map(R"({"A":"12abc","B":"abc","C":7,"D":"-3.75","E":2.5,"F":" 8"})");
  TransformRowRecord rec{nullptr, &m};
  // Numbers are read from the start of the text: "12abc" gives 12, " 8" gives 8 and "abc" gives 0.
  // Fractions are cut toward zero, so "-3.75" gives -3 and 2.5 gives 2. The missing G gives 0, and
  // "a" finds the key "A".
  const std::pair<const char*, int> ints[] = {{"a", 12}, {"B", 0}, {"c", 7}, {"D", -3},
                                              {"E", 2},  {"F", 8}, {"G", 0}};
  for (auto [name, v] : ints) EXPECT_EQ(GetTransformRowInt(name, &rec), v) << name;
  EXPECT_EQ(GetTransformRowInt64("C", &rec), 0);  // no 64-bit reads from value maps
  EXPECT_EQ(GetTransformRowDecimal("d", &rec).ToString(0), "-3.75");
  EXPECT_EQ(GetTransformRowDecimal("b", &rec).ToString(0), "0");
  EXPECT_EQ(GetTransformRowText("c", &rec), L"7");
  EXPECT_EQ(GetTransformRowText("missing", &rec), L"");
}

TEST(StartupSteps, StartUpRegistersTheDecorators) {
  // Emptying the registry first makes sure that the functions found below were registered by the
  // start-up itself.
  ClearNamedFunctions();
  // the start-up also registers the cell transforms, which would turn the codes of
  // later cases' lists into texts
  std::vector<std::string> added;
  // The names have to be collected before the start-up runs, since afterwards every transform it
  // registers would be found. Only those absent now are removed at the end, so transforms that
  // were registered earlier stay.
  for (const std::string& name : FieldTransform::RegisteredTransformNames())
    if (!FindFieldTransform(name)) added.push_back(name);
  qv::RunStartupSteps();
  EXPECT_EQ(FindNamedFunction("trade_bfreezed"), &trade_bfreezed);
  EXPECT_EQ(FindNamedFunction("color_weight"), &color_weight);
  ClearNamedFunctions();
  for (const std::string& name : added) UnregisterFieldTransform(name);
}

}  // namespace
