// Columns of lists: captions, the user's saved layouts, page templates and widths.
#include <functional>

#include "app/core/named_objects.h"
#include "db/sql/sql_filter.h"
#include "db_list_fixture.h"
#include "platform/base/textconv.h"
#include "widgets/db_list/list_events.h"
#include "widgets/db_list/list_internal.h"
#include "widgets/layouts/column_layout.h"

using htmlayout::dom::element;

namespace qvtest {
namespace {

std::string Fields(const element& row, const wchar_t* attr, bool withHidden = true) {
  std::string out;
  for (unsigned i = 0; i < row.children_count(); ++i) {
    element c = row.child(i);
    if (!withHidden && c.has_attribute(L"hidden")) continue;
    std::wstring v = c.get_attribute(attr, L"-");
    if (!out.empty()) out += ' ';
    out += std::string(v.begin(), v.end());
  }
  return out;
}

std::string Strings(const json::value& array) {
  std::string out;
  for (int i = 0; i < array.length(); ++i) out += (i ? " " : "") + array.get_item(i).to_utf8();
  return out;
}

class DbListColumns : public DbListTest {
 protected:
  void SetUp() override {
    DbListTest::SetUp();
    db_.SetSessionVariable("cur_user_id", 5);
  }
  void SaveLayout(const std::string& name, const std::string& data, int user = 5) {
    db_.Exec("insert into g_cfg_ui_layout(Type, UserID, LayoutName, LayoutData) values(0, " +
             std::to_string(user) + ", '" + name + "', '" + data + "')");
    RemoveTimedObject(name);
  }
  // The user's layout of that name as `data` says, or none for an empty text.
  void ReplaceLayout(const std::string& name, const char* data) {
    db_.Exec("delete from g_cfg_ui_layout where UserID=5 and LayoutName='" + name + "'");
    if (*data) SaveLayout(name, data);
    RemoveTimedObject(name);
  }
  // A list's rows as markup, then each header cell's width (a style set at run time,
  // which the markup does not show) and state.
  std::wstring Shown(const char* list) {
    std::wstring out;
    for (const element& row : E(list).select_all(L":root > tr")) out += row.html();
    const element header = E(list).child(0);
    for (unsigned i = 0; i < header.children_count(); ++i)
      out += L"|" + header.child(i).get_style_attribute(L"width") + L":" + std::to_wstring(header.child(i).get_state());
    return out;
  }
};

TEST_F(DbListColumns, CaptionsWithoutLayoutOrTemplate) {
  AddGoods(1);
  Load(R"(<html><body><table class="listview" id="goods" fixedrows="1"></table></body></html>)");
  Call("#goods", "bind", {json::value("goods_mgr__all_goodslist")});
  element header = E("#goods").child(0);
  EXPECT_EQ(Fields(header, L"hf", false),
            "GoodsNO GoodsName ClassName Brand bMultiSpec PriceDetail PricePurchase");
  EXPECT_EQ(header.child(1).text(), L"货品名称");
  EXPECT_TRUE(header.find_first(L"[hf=GWIDList]").has_attribute(L"hidden"));
  element row = E("#goods").child(1);
  EXPECT_EQ(Fields(row, L"field").substr(0, 16), "GoodsNO GoodsNam");
  EXPECT_TRUE(row.child(0).has_attribute(L"first"));
  EXPECT_TRUE(row.find_first(L"[field=Remark]").has_attribute(L"hidden"));

  json::value f = Call("#goods", "fields");
  EXPECT_EQ(Strings(f.get_item("fields")),
            "GoodsNO GoodsName ClassName Brand bMultiSpec PriceDetail PricePurchase");
  EXPECT_EQ(f.get_item("descs").get_item(0).to_string(), L"货品编号");
}

TEST_F(DbListColumns, UserLayoutOfTheKeyTheCaptionsName) {
  AddGoods(2);
  // The by-class list shows the captions, and so the layouts, of the plain list.
  SaveLayout(ColumnOrderLayoutName("goods_mgr__all_goodslist"),
             "(PriceDetail,价格)(GoodsNO,货品编号),(GoodsName,货品名称)");
  SaveLayout(ColumnWidthLayoutName("goods_mgr__all_goodslist"), "(GoodsNO,120)(PriceDetail,*)");
  SaveLayout(ColumnOrderLayoutName("goods_mgr__all_goodslist"), "(GoodsName,货品名称)", 6);  // another user's
  Load(R"(<html><body><table class="listview" id="goods" fixedrows="1"></table></body></html>)");
  db::SqlFilter filter;
  filter.AddIdList("g.ClassID", {1});
  Call("#goods", "page_bind", {json::value("goods_mgr__all_goodslist_byclass"), filter.ToValue()});
  element header = E("#goods").child(0);
  EXPECT_EQ(Fields(header, L"hf", false), "PriceDetail GoodsNO");
  EXPECT_TRUE(header.find_first(L"[hf=GoodsName]").has_attribute(L"hidden"));
  EXPECT_EQ(header.find_first(L"[hf=GoodsNO]").get_style_attribute(L"width"), L"120px");
  EXPECT_EQ(header.find_first(L"[hf=PriceDetail]").get_style_attribute(L"width"), L"*");
  element row = E("#goods").child(1);
  EXPECT_EQ(row.child(0).get_attribute(L"field", L""), L"PriceDetail");
  EXPECT_TRUE(row.child(0).has_attribute(L"first"));
  EXPECT_EQ(Strings(Call("#goods", "fields").get_item("fields")), "PriceDetail GoodsNO");
}

// Binds of one list again: each follows the saved order and widths of its moment, a bind
// of unchanged texts gives the header the first gave, and a header the fill marked
// (types, transforms) comes back as the layout made it.
TEST_F(DbListColumns, EveryBindFollowsTheLayoutSavedSinceTheLast) {
  AddGoods(2);
  const std::string order = ColumnOrderLayoutName("goods_mgr__all_goodslist");
  const std::string widths = ColumnWidthLayoutName("goods_mgr__all_goodslist");
  auto save = [&](const std::string& name, const std::string& data) {
    db_.Exec("delete from g_cfg_ui_layout where UserID=5 and LayoutName='" + name + "'");
    if (!data.empty()) SaveLayout(name, data);
    RemoveTimedObject(name);
  };
  struct Step {
    const char *order, *widths, *shown, *goodsNoWidth;
  };
  const Step steps[] = {
      {"", "", "GoodsNO GoodsName ClassName Brand bMultiSpec PriceDetail PricePurchase", ""},
      {"(PriceDetail,价格)(GoodsNO,货品编号),(GoodsName,货品名称)", "", "PriceDetail GoodsNO", ""},
      {"(PriceDetail,价格)(GoodsNO,货品编号),(GoodsName,货品名称)", "(GoodsNO,120)", "PriceDetail GoodsNO", "120px"},
      {"(PriceDetail,价格)(GoodsNO,货品编号),(GoodsName,货品名称)", "", "PriceDetail GoodsNO", ""},
      {"(PriceDetail,价格)(GoodsNO,货品编号),(GoodsName,货品名称)", "(GoodsNO,120)", "PriceDetail GoodsNO", "120px"},
      {"(GoodsNO,货品编号),(GoodsName,货品名称)", "(GoodsNO,80)", "GoodsNO", "80px"},
      {"", "", "GoodsNO GoodsName ClassName Brand bMultiSpec PriceDetail PricePurchase", ""},
  };
  Load(R"(<html><body><table class="listview" id="goods" fixedrows="1"></table></body></html>)");
  for (const Step& s : steps) {
    save(order, s.order);
    save(widths, s.widths);
    for (int again = 0; again < 2; ++again) {
      Call("#goods", "page_bind", {json::value("goods_mgr__all_goodslist")});
      const element header = E("#goods").child(0);
      EXPECT_EQ(Fields(header, L"hf", false), s.shown) << s.order << " " << again;
      EXPECT_EQ(header.find_first(L"[hf=GoodsNO]").get_style_attribute(L"width"),
                qv::Utf8ToWide(s.goodsNoWidth))
          << s.widths << " " << again;
      const element row = E("#goods").child(1);
      EXPECT_EQ(Fields(row, L"field", false), s.shown) << s.order << " " << again;
      EXPECT_EQ(E("#goods").children_count(), 3u);
    }
  }
}

// The user's layouts are read once for the session: a second page showing the same
// list reads none, until a save drops the one it wrote.
TEST_F(DbListColumns, ANewPageOfTheSameListReadsNoLayoutUntilOneIsSaved) {
  AddGoods(1);
  const std::string order = ColumnOrderLayoutName("goods_mgr__all_goodslist");
  SaveLayout(order, "(GoodsName,货品名称)(GoodsNO,货品编号)");
  auto layoutReads = [&] {
    std::size_t n = 0;
    for (const DtiRequest& r : Requests()) n += r.sql.find("g_cfg_ui_layout") != std::string::npos;
    return n;
  };
  const char* kPage = R"(<html><body><table class="listview" id="goods" fixedrows="1"></table></body></html>)";
  struct Step {
    const char* what;
    const char* saved;  // a layout saved before the page opens, or null
    std::size_t reads;  // by the page's bind
    const char* shown;
  };
  const Step steps[] = {
      {"the first page", nullptr, 2, "GoodsName GoodsNO"},
      {"a second page", nullptr, 0, "GoodsName GoodsNO"},
      {"a page after a save", "(GoodsNO,货品编号)(GoodsName,货品名称)", 1, "GoodsNO GoodsName"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.saved) {
      db_.Exec("delete from g_cfg_ui_layout where LayoutName='" + order + "'");
      SaveLayout(order, s.saved);
    }
    ClearRequests();
    Load(kPage);
    ASSERT_EQ(Call("#goods", "page_bind", {json::value("goods_mgr__all_goodslist")}), json::value(true));
    EXPECT_EQ(layoutReads(), s.reads);
    EXPECT_EQ(Fields(E("#goods").child(0), L"hf", false), s.shown);
  }
}

// A bind of the same texts keeps the header the list shows only while it is still what
// the last bind made: whatever the user or the window did to it (a width dragged, a sort
// mark, a state, a handle kept, a cell added) gives the header as made again.
TEST_F(DbListColumns, ABindOfTheSameTextsGivesTheHeaderAsMade) {
  AddGoods(2);
  SaveLayout(ColumnWidthLayoutName("goods_mgr__all_goodslist"), "(GoodsNO,120)");
  const char* kPage = R"(<html><body><table class="listview" id="goods" fixedrows="1"></table></body></html>)";
  auto bind = [&] { return Call("#goods", "page_bind", {json::value("goods_mgr__all_goodslist")}); };
  Load(kPage);
  ASSERT_EQ(bind(), json::value(true));
  const std::wstring made = E("#goods").child(0).html();
  const unsigned madeState = E("#goods").child(0).child(1).get_state();
  struct Case {
    const char* what;
    std::function<void(const element& header)> change;
    bool kept;  // the same element shows it
  };
  element held;
  const Case cases[] = {
      {"nothing", [](const element&) {}, true},
      {"a width dragged", [](const element& h) { h.child(1).set_style_attribute(L"width", L"90px"); }, false},
      {"a width as saved", [](const element& h) { h.child(0).set_style_attribute(L"width", L"120px"); }, true},
      {"a sort mark", [](const element& h) { h.child(1).set_attribute(L"sort", L"asc"); }, false},
      {"a type mark changed", [](const element& h) { h.child(1).set_attribute(L"data_type", L"float"); }, true},
      {"a state", [](const element& h) { h.child(1).set_state(htmlayout::STATE_CHECKED); }, false},
      {"a hover", [](const element& h) { h.child(1).set_state(htmlayout::STATE_HOVER); }, false},
      {"a handle kept", [&](const element& h) { held = h.child(2); }, false},
      {"a cell added", [](const element& h) { h.append(element::create(*h.document(), L"td", L"x")); }, false},
      {"a caption typed", [](const element& h) { h.child(1).set_text(L"名称"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    held = element();
    c.change(E("#goods").child(0));
    const unsigned before = E("#goods").child(0).uid();
    ASSERT_EQ(bind(), json::value(true));
    const element header = E("#goods").child(0);
    EXPECT_EQ(header.uid() == before, c.kept);
    EXPECT_EQ(header.html(), made);
    EXPECT_EQ(header.child(1).get_state(), madeState);
    EXPECT_EQ(E("#goods").children_count(), 3u);
    if (held) {
      EXPECT_FALSE(held.is_inside(E("#goods")));
    }
  }
}

// Whatever binds came before on the page (other layouts, a header the user changed, a
// statement of other columns), a bind shows the header and rows a fresh page shows.
TEST_F(DbListColumns, ARebindShowsTheHeaderAFreshPageShows) {
  AddGoods(2);
  const std::string order = ColumnOrderLayoutName("goods_mgr__all_goodslist");
  const std::string widths = ColumnWidthLayoutName("goods_mgr__all_goodslist");
  const char* kPage = R"(<html><body><table class="listview" id="goods" fixedrows="1"></table></body></html>)";
  auto bind = [&] { return Call("#goods", "page_bind", {json::value("goods_mgr__all_goodslist")}); };
  struct Step {
    const char *what, *order, *widths;
    std::function<void(const element& list)> before;  // done on the page bound so far
  };
  const auto none = [](const element&) {};
  const Step steps[] = {
      {"no layout", "", "", none},
      {"the same again", "", "", none},
      {"widths saved", "", "(GoodsNO,120)(GoodsName,*)", none},
      {"a width dragged", "", "(GoodsNO,120)(GoodsName,*)",
       [](const element& l) { l.child(0).child(0).set_style_attribute(L"width", L"60px"); }},
      {"an order saved", "(PriceDetail,价格)(GoodsNO,货品编号)", "(GoodsNO,120)", none},
      {"a sort mark", "(PriceDetail,价格)(GoodsNO,货品编号)", "(GoodsNO,120)",
       [](const element& l) { l.child(0).child(1).set_attribute(L"sort", L"desc"); }},
      {"widths dropped", "(PriceDetail,价格)(GoodsNO,货品编号)", "", none},
      {"after other columns", "(PriceDetail,价格)(GoodsNO,货品编号)", "",
       [this](const element&) {
         ASSERT_EQ(Call("#goods", "bind", {json::value("stock_io__stockoutlist_all")}), json::value(true));
       }},
      {"the order dropped", "", "(GoodsName,200)", none},
      {"emptied with its header", "", "(GoodsName,200)", [](const element& l) { l.clear_children(); }},
  };
  std::vector<std::wstring> fresh;
  for (const Step& s : steps) {
    ReplaceLayout(order, s.order);
    ReplaceLayout(widths, s.widths);
    Load(kPage);
    ASSERT_EQ(bind(), json::value(true)) << s.what;
    fresh.push_back(Shown("#goods"));
  }
  ReplaceLayout(order, "");
  ReplaceLayout(widths, "");
  Load(kPage);
  ASSERT_EQ(bind(), json::value(true));
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const Step& s = steps[i];
    SCOPED_TRACE(s.what);
    ReplaceLayout(order, s.order);
    ReplaceLayout(widths, s.widths);
    s.before(E("#goods"));
    ASSERT_EQ(bind(), json::value(true));
    EXPECT_EQ(Shown("#goods"), fresh[i]);
    ASSERT_EQ(bind(), json::value(true));
    EXPECT_EQ(Shown("#goods"), fresh[i]) << "bound once more";
  }
}

// Pages opened one after another, each bound once: every page shows the layout saved
// before it opened, whatever a page of other texts showed, whatever an earlier page did to
// its own header and template (a width dragged, a sort mark, its fill's marks), under its
// own sheets and for its own statement. The same steps again, each page now after pages of
// all the texts, show what they showed the first time.
TEST_F(DbListColumns, ANewPageShowsTheLayoutSavedBeforeItOpened) {
  AddGoods(2);
  const std::string order = ColumnOrderLayoutName("goods_mgr__all_goodslist");
  const std::string widths = ColumnWidthLayoutName("goods_mgr__all_goodslist");
  const char* kPlain = "goods_mgr__all_goodslist";
  const char* kByClass = "goods_mgr__all_goodslist_byclass";  // the plain list's captions and layouts
  const char* kAll = "GoodsNO GoodsName ClassName Brand bMultiSpec PriceDetail PricePurchase";
  const char* kOrder = "(PriceDetail,价格)(GoodsNO,货品编号),(GoodsName,货品名称)";
  struct Step {
    const char *what, *statement, *order, *widths, *sheet;
    std::function<void(const element& list)> after;  // done on the page once bound
    const char *shown, *goodsNoWidth;
  };
  const auto none = [](const element&) {};
  const auto drag = [](const element& l) {
    l.child(0).find_first(L"[hf=GoodsNO]").set_style_attribute(L"width", L"60px");
    l.child(0).child(0).set_attribute(L"sort", L"desc");
    l.child(1).child(0).set_attribute(L"class", L"picked");
  };
  const Step steps[] = {
      {"no layout", kPlain, "", "", "", drag, kAll, ""},
      {"an order saved", kPlain, kOrder, "", "", none, "PriceDetail GoodsNO", ""},
      {"widths saved", kPlain, kOrder, "(GoodsNO,120)(PriceDetail,*)", "", drag, "PriceDetail GoodsNO", "120px"},
      {"after a page whose widths were dragged", kPlain, kOrder, "(GoodsNO,120)(PriceDetail,*)", "", none,
       "PriceDetail GoodsNO", "120px"},
      {"the drag saved", kPlain, kOrder, "(GoodsNO,60)(PriceDetail,*)", "", none, "PriceDetail GoodsNO", "60px"},
      {"another sheet", kPlain, kOrder, "(GoodsNO,60)(PriceDetail,*)", "td[hf] { color: #c00 } td[first] { behavior: check }",
       drag, "PriceDetail GoodsNO", "60px"},
      {"another statement", kByClass, kOrder, "(GoodsNO,60)(PriceDetail,*)", "", none, "PriceDetail GoodsNO", "60px"},
      {"the order dropped", kPlain, "", "(GoodsNO,60)(PriceDetail,*)", "", none, kAll, "60px"},
      {"both dropped", kPlain, "", "", "", none, kAll, ""},
  };
  std::vector<std::wstring> first;
  for (int round = 0; round < 2; ++round) {
    for (std::size_t i = 0; i < std::size(steps); ++i) {
      const Step& s = steps[i];
      SCOPED_TRACE(std::string(s.what) + (round ? " (again)" : ""));
      ReplaceLayout(order, s.order);
      ReplaceLayout(widths, s.widths);
      Load(std::string("<html><head><style>") + s.sheet +
           R"(</style></head><body><table class="listview" id="goods" fixedrows="1"></table></body></html>)");
      std::vector<json::value> argv{json::value(s.statement)};
      if (s.statement == kByClass) {
        db::SqlFilter filter;
        filter.AddIdList("g.ClassID", {1});
        argv.push_back(filter.ToValue());
      }
      ASSERT_EQ(Call("#goods", "page_bind", argv), json::value(true));
      const element header = E("#goods").child(0);
      EXPECT_EQ(Fields(header, L"hf", false), s.shown);
      EXPECT_EQ(header.find_first(L"[hf=GoodsNO]").get_style_attribute(L"width"), qv::Utf8ToWide(s.goodsNoWidth));
      EXPECT_FALSE(header.find_first(L"[sort]"));
      EXPECT_EQ(Fields(E("#goods").child(1), L"field", false), s.shown);
      EXPECT_EQ(E("#goods").children_count(), 3u);
      if (round == 0)
        first.push_back(Shown("#goods"));
      else
        EXPECT_EQ(Shown("#goods"), first[i]);
      s.after(E("#goods"));
    }
  }
}

// A page whose header is a copy of another page's (the same statement, layouts and
// sheets) answers with the behaviors its sheets give the header row and cells, at the
// bind's closing event and after it, as the page that made the header does; a rule read
// by a class set later still gives its cell one.
TEST_F(DbListColumns, ACopiedHeaderAnswersWithTheBehaviorsItsSheetsGiveIt) {
  AddGoods(2);
  ReplaceLayout(ColumnOrderLayoutName("goods_mgr__all_goodslist"), "");
  ReplaceLayout(ColumnWidthLayoutName("goods_mgr__all_goodslist"), "");
  struct Answering : htmlayout::behavior {
    Answering() : behavior(htmlayout::HANDLE_METHOD_CALL, "test-header-answering") {}
    bool handle_method_call(element, htmlayout::METHOD_PARAMS& p) override {
      if (p.methodID != htmlayout::XCALL) return false;
      static_cast<htmlayout::XCALL_PARAMS&>(p).retval = json::value(L"answered");
      return true;
    }
  } answering;
  // The header's row and cells that answer, by their hf ("row" for the row).
  auto answers = [](const element& header) {
    std::string out;
    auto ask = [&](const element& e, const std::string& name) {
      json::value r;
      if (e.xcall("who", {}, &r) && r.to_string() == L"answered") out += name + " ";
    };
    ask(header, "row");
    for (unsigned i = 0; i < header.children_count(); ++i)
      ask(header.child(i), qv::WideToUtf8(header.child(i).get_attribute(L"hf", L"")));
    return out;
  };
  struct Closing : htmlayout::event_handler {
    std::function<std::string(const element&)> ask;
    std::string answered;
    Closing() : event_handler(htmlayout::HANDLE_BEHAVIOR_EVENT) {}
    bool handle_event(element, htmlayout::BEHAVIOR_EVENT_PARAMS& p) override {
      if ((p.cmd & htmlayout::SINKING) || p.cmd != htmlayout::kListReloadedEvent) return false;
      answered = ask(p.heTarget.child(0));
      return false;
    }
  } closing;
  closing.ask = answers;
  const struct {
    const char *what, *sheet;
    std::function<void(const element&)> then;  // given the header after the bind
    const char *atClose, *after;
  } cases[] = {
      {"no rule", "", [](const element&) {}, "", ""},
      {"the header row", "#goods tr.header { behavior: test-header-answering }", [](const element&) {}, "row ",
       "row "},
      {"one header cell", "#goods td[hf=GoodsName] { behavior: test-header-answering }", [](const element&) {},
       "GoodsName ", "GoodsName "},
      {"a class set after", "td.answers { behavior: test-header-answering }",
       [](const element& h) { h.find_first(L"[hf=Brand]").set_attribute(L"class", L"answers"); }, "", "Brand "},
  };
  for (const auto& c : cases) {
    for (const char* page : {"the page making the header", "a page copying it"}) {
      SCOPED_TRACE(std::string(c.what) + ", " + page);
      Load(std::string("<html><head><style>") + c.sheet +
           R"(</style></head><body><table class="listview" id="goods" fixedrows="1"></table></body></html>)");
      doc_->root().attach_event_handler(&closing);
      closing.answered = "-";
      ASSERT_EQ(Call("#goods", "page_bind", {json::value("goods_mgr__all_goodslist")}), json::value(true));
      const element header = E("#goods").child(0);
      ASSERT_TRUE(header.has_attribute(L"class"));
      EXPECT_EQ(closing.answered, c.atClose);
      c.then(header);
      EXPECT_EQ(answers(header), c.after);
      doc_->root().detach_event_handler(&closing);
      doc_.reset();  // before the behavior its header holds
    }
  }
}

TEST_F(DbListColumns, TemplateCellsFollowTheLayout) {
  db_.Exec("insert into g_stock_stockout(StockoutNO, Status) values('CK1', 2)");
  SaveLayout(ColumnOrderLayoutName("stock_io__stockoutlist_all"), "(StockoutNO,出库单号)(Status,当前状态)");
  Load(R"(<html><body><table class="listview" id="out" fixedrows="1" row_template="#tpl">
<tr class="header"><td>状态</td><td>单号</td><td>备注</td><td>操作</td></tr></table>
<table id="tpls"><tr id="tpl"><td field="Status"></td><td field="StockoutNO"></td><td field="Remark"></td>
<td not_bind>编辑</td></tr></table></body></html>)");
  EXPECT_EQ(Call("#out", "bind", {json::value("stock_io__stockoutlist_all")}), json::value(true));
  EXPECT_EQ(Fields(E("#tpl"), L"field"), "StockoutNO Status Remark -");
  EXPECT_EQ(Fields(E("#out").child(0), L"hidden"),
            "- - "
            " -")
      << "Remark's header is hidden";
  EXPECT_EQ(E("#out").child(0).child(0).text(), L"单号");
  element row = E("#out").child(1);
  EXPECT_EQ(row.child(0).text(), L"CK1");
  EXPECT_EQ(row.child(3).text(), L"编辑");
  json::value f = Call("#out", "fields");
  EXPECT_EQ(Strings(f.get_item("fields")), "StockoutNO Status");
  EXPECT_EQ(f.get_item("descs").get_item(0).to_string(), L"出库单号");
  // A page's own header texts win with udf_header.
  E("#out").set_attribute(L"udf_header", L"");
  EXPECT_EQ(Call("#out", "fields").get_item("descs").get_item(0).to_string(), L"单号");
}

// Which template cell takes a shown column: the first naming it exactly, never one
// marked not_bind; the bound cells the layout does not show are hidden.
TEST_F(DbListColumns, EachShownColumnTakesTheFirstBoundCellNamingItExactly) {
  db_.Exec("insert into g_stock_stockout(StockoutNO, Status) values('CK1', 2)");
  SaveLayout(ColumnOrderLayoutName("stock_io__stockoutlist_all"), "(StockoutNO,出库单号)(Status,当前状态)");
  struct Case {
    const char* what;
    const char* cells;
    std::string marked;  // each cell's class, then h when hidden and f when first
  };
  const Case cases[] = {
      {"two cells of one field", R"(<td field="Status" class="s"></td><td field="StockoutNO" class="n1"></td>)"
                                 R"(<td field="StockoutNO" class="n2"></td><td field="Remark" class="r"></td>)",
       "n1f s n2h rh"},
      {"a not_bind cell of the field",
       R"(<td field="StockoutNO" not_bind class="x"></td><td field="Status" class="s"></td>)"
       R"(<td field="StockoutNO" class="n"></td>)",
       "nf s x"},
      {"a field named in another case",
       R"(<td field="stockoutno" class="l"></td><td field="StockoutNO" class="n"></td>)"
       R"(<td field="Status" class="s"></td>)",
       "nf s lh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load(std::string(R"(<html><body><table class="listview" id="out" fixedrows="0" row_template="#tpl"></table>)"
                     R"(<table><tr id="tpl">)") +
         c.cells + "</tr></table></body></html>");
    ASSERT_EQ(Call("#out", "bind", {json::value("stock_io__stockoutlist_all")}), json::value(true));
    std::string marked;
    const element tpl = E("#tpl");
    for (unsigned i = 0; i < tpl.children_count(); ++i) {
      const element cell = tpl.child(i);
      marked += (i ? " " : "") + qv::WideToUtf8(cell.get_attribute(L"class", L"")) +
                (cell.has_attribute(L"hidden") ? "h" : "") + (cell.has_attribute(L"first") ? "f" : "");
    }
    EXPECT_EQ(marked, c.marked);
  }
}

// A layout naming a column the page's template has no cell for cannot be shown: the
// bind says so rather than answering true over an empty list.
TEST_F(DbListColumns, ALayoutColumnTheTemplateLacksFailsTheBind) {
  db_.Exec("insert into g_stock_stockout(StockoutNO, Status) values('CK1', 2)");
  SaveLayout(ColumnOrderLayoutName("stock_io__stockoutlist_all"), "(StockoutNO,出库单号)(Status,当前状态)");
  Load(R"(<html><body><table class="listview" id="out" fixedrows="1" row_template="#tpl">
<tr class="header"><td>单号</td></tr></table>
<table id="tpls"><tr id="tpl"><td field="StockoutNO"></td></tr></table></body></html>)");
  EXPECT_EQ(Call("#out", "bind", {json::value("stock_io__stockoutlist_all")}), json::value(false));
}

TEST_F(DbListColumns, TemplateWithoutHeaderRowGetsOne) {
  db_.Exec("insert into g_stock_stockout(StockoutNO, Status) values('CK1', 2)");
  Load(R"(<html><body><table class="listview" id="out" row_template="#tpl"><tr><td>旧内容</td></tr></table>
<table><tr id="tpl"><td field="StockoutNO"></td><td field="Remark"></td></tr></table></body></html>)");
  Call("#out", "bind", {json::value("stock_io__stockoutlist_all")});
  element header = E("#out").child(0);
  EXPECT_TRUE(header.test(L"tr.header"));
  EXPECT_EQ(header.child(0).text(), L"出库单号");
  EXPECT_EQ(E("#out").text().find(L"旧内容"), std::wstring::npos);
}

// A template named by its table's id is found again on each bind: one put in its place,
// or before it, makes the rows from then on.
TEST_F(DbListColumns, EachBindTakesTheTemplateThePageHasThen) {
  db_.Exec("insert into g_stock_stockout(StockoutNO, Status, Remark) values('CK1', 2, '加急')");
  SaveLayout(ColumnOrderLayoutName("stock_io__stockoutlist_all"), "(StockoutNO,出库单号)(Remark,备注)");
  Load(R"(<html><body><table class="listview" id="out" fixedrows="1" row_template="#tpls > tr">
<tr class="header"><td>单号</td><td>备注</td></tr></table>
<table id="tpls"><tr><td field="StockoutNO" class="a"></td><td field="Remark" class="a"></td></tr></table>
</body></html>)");
  auto firstRow = [&] { return Fields(E("#out").child(1), L"class") + " " + qv::WideToUtf8(E("#out").child(1).text()); };
  ASSERT_EQ(Call("#out", "bind", {json::value("stock_io__stockoutlist_all")}), json::value(true));
  EXPECT_EQ(firstRow(), "a a CK1加急");
  struct Case {
    const char* what;
    const wchar_t* cells;  // of the row put first in the template table
    enum { kSameTable, kNewTable, kIdMoved } table;
    std::string row;
  };
  const Case cases[] = {
      {"a row put before it", LR"(<td field="Remark" class="b"></td><td field="StockoutNO" class="b"></td>)",
       Case::kSameTable, "b b CK1加急"},
      {"a new table of that id", LR"(<td field="StockoutNO" class="c"></td><td field="Remark" class="c"></td>)",
       Case::kNewTable, "c c CK1加急"},
      {"the id moved to a later table", LR"(<td field="Remark" class="d"></td><td field="StockoutNO" class="d"></td>)",
       Case::kIdMoved, "d d CK1加急"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    element table = E("#tpls");
    if (c.table != Case::kSameTable) {
      element fresh = element::create(*doc_, L"table", L"");
      if (c.table == Case::kNewTable)
        table.destroy();
      else
        table.remove_attribute(L"id");
      fresh.set_attribute(L"id", L"tpls");
      doc_->root().find_first(L"body").append(fresh);
      table = fresh;
    }
    element row = element::create(*doc_, L"tr", L"");
    table.insert(row, 0);
    row.set_html(c.cells);
    ASSERT_EQ(Call("#out", "bind", {json::value("stock_io__stockoutlist_all")}), json::value(true));
    EXPECT_EQ(firstRow(), c.row);
  }
}

// A list of a row template bound again after its template, header or layout changed shows
// what a page opened with the same markup and layout shows when first bound: the template
// as marked, the header, the rows and the fields. Each step changes the page bound so far;
// the fresh page is given the same changes before its one bind.
TEST_F(DbListColumns, ARowTemplateRebindShowsWhatAFreshPageShows) {
  db_.Exec("insert into g_stock_stockout(StockoutNO, Status, Remark) values('CK1', 2, '加急'), ('CK2', 1, '')");
  const std::string order = ColumnOrderLayoutName("stock_io__stockoutlist_all");
  const char* kPage = R"(<html><body><table class="listview" id="out" fixedrows="1" row_template="#tpls > tr">
<tr class="header"><td>单号</td><td>状态</td><td>备注</td></tr></table>
<table id="tpls"><tr><td field="StockoutNO"></td><td field="Status"></td><td field="Remark"></td></tr></table>
</body></html>)";
  using Change = std::function<void(const element& list, const element& templ)>;
  struct Step {
    const char* what;
    const char* order;  // the template's three columns, or another layout
    Change change;
  };
  const Change none = [](const element&, const element&) {};
  const char* kAll = "(StockoutNO,出库单号)(Status,当前状态)(Remark,备注)";
  const Step steps[] = {
      {"bound again", kAll, none},
      {"a template cell hidden", kAll, [](const element&, const element& t) { t.child(1).set_attribute(L"hidden", L""); }},
      {"a header cell hidden", kAll, [](const element& l, const element&) { l.child(0).child(0).set_attribute(L"hidden", L""); }},
      {"a header cell's width", kAll, [](const element& l, const element&) { l.child(0).child(2).set_style_attribute(L"width", L"40px"); }},
      {"an order saved", "(Remark,备注)(StockoutNO,出库单号)", none},
      {"a cell added to the template", kAll, [](const element&, const element& t) {
         element td = element::create(*t.document(), L"td", L"");
         t.append(td);
         td.set_attribute(L"field", L"StockoutID");
       }},
      {"a field on the template row", kAll, [](const element&, const element& t) { t.set_attribute(L"field", L"Status"); }},
      {"the header's class dropped", kAll, [](const element& l, const element&) { l.child(0).remove_attribute(L"class"); }},
      {"the first layout again", kAll, none},
  };
  // Each cell's attributes (in any order: a rebind writes them in another) and text; a
  // header cell's text aside, as its cells move with the template's from the order of the
  // bind before.
  auto cells = [](const element& row, bool texts) {
    std::wstring out = L"[";
    for (unsigned i = 0; i < row.children_count(); ++i) {
      const element c = row.child(i);
      std::vector<std::wstring> attrs;
      for (unsigned a = 0; a < c.attribute_count(); ++a) attrs.push_back(c.attribute_name(a) + L"=" + c.get_attribute(c.attribute_name(a).c_str(), L""));
      std::sort(attrs.begin(), attrs.end());
      for (const std::wstring& a : attrs) out += a + L" ";
      out += L"width=" + c.get_style_attribute(L"width") + (texts ? L" " + c.text() : L"") + L"|";
    }
    return out + L"]";
  };
  auto shown = [&] {
    std::wstring out = cells(E("#tpls").child(0), true) + L"@" + E("#tpls").child(0).get_attribute(L"field", L"");
    for (const element& row : E("#out").select_all(L":root > tr")) out += cells(row, row.index() > 0);
    return out + qv::Utf8ToWide(Strings(Call("#out", "fields").get_item("fields")));
  };
  auto bind = [&] { return Call("#out", "bind", {json::value("stock_io__stockoutlist_all")}); };
  std::vector<std::wstring> fresh;
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    ReplaceLayout(order, steps[i].order);
    Load(kPage);
    for (std::size_t j = 0; j <= i; ++j) steps[j].change(E("#out"), E("#tpls").child(0));
    fresh.push_back(bind() == json::value(true) ? shown() : L"failed");
  }
  ReplaceLayout(order, kAll);
  Load(kPage);
  ASSERT_EQ(bind(), json::value(true));
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const Step& s = steps[i];
    SCOPED_TRACE(s.what);
    ReplaceLayout(order, s.order);
    s.change(E("#out"), E("#tpls").child(0));
    EXPECT_EQ(bind() == json::value(true) ? shown() : L"failed", fresh[i]);
    EXPECT_EQ(bind() == json::value(true) ? shown() : L"failed", fresh[i]) << "bound once more";
  }
}

TEST_F(DbListColumns, RefreshColumnsRearrangesShownRowsWithoutReading) {
  AddGoods(2);
  Load(R"(<html><body><table class="listview" id="goods" fixedrows="1"></table></body></html>)");
  Call("#goods", "bind", {json::value("goods_mgr__all_goodslist")});
  SaveLayout(ColumnOrderLayoutName("goods_mgr__all_goodslist"),
             "(GoodsName,货品名称)(Origin,产地),(GoodsNO,货品编号)");
  ClearRequests();
  EXPECT_EQ(Call("#goods", "refresh_columns"), json::value(true));
  EXPECT_TRUE(Sql().empty());
  for (unsigned r = 1; r < 3; ++r) {
    element row = E("#goods").child(r);
    EXPECT_EQ(row.child(0).get_attribute(L"field", L""), L"GoodsName");
    EXPECT_TRUE(row.child(0).has_attribute(L"first"));
    EXPECT_EQ(row.child(1).get_attribute(L"field", L""), L"Origin");
    EXPECT_FALSE(row.child(1).has_attribute(L"hidden"));
    EXPECT_TRUE(row.find_first(L"[field=GoodsNO]").has_attribute(L"hidden"));
  }
  // A list of a statement without captions has nothing to rearrange.
  Call("#goods", "bind", {json::value("select GoodsNO from g_goods_goodslist")});
  EXPECT_EQ(Call("#goods", "refresh_columns"), json::value(false));
}

TEST_F(DbListColumns, AttachPreparesColumnsWithoutRunning) {
  Load(R"(<html><body><table class="listview" id="goods" fixedrows="1"></table></body></html>)");
  Call("#goods", "attach", {json::value("stock_io__stockoutlist_all"), json::value(30)});
  EXPECT_TRUE(Sql().empty());
  EXPECT_EQ(E("#goods").child(0).child(0).text(), L"出库单号");
  EXPECT_EQ(htmlayout::db_list_behavior::GetQueryParams(E("#goods"))->page_size, 30);
  // Without captions the columns cannot be prepared.
  EXPECT_EQ(Call("#goods", "attach", {json::value("select 1")}), json::value(false));
}

// The first row and the header row as their selectors find them: the first child only,
// a row only, and "header" as a whole class among others.
TEST(DbListRows, FirstAndHeaderRowsAsTheirSelectorsFindThem) {
  const struct {
    const wchar_t* rows;
    bool first, header;
  } cases[] = {
      {L"<tr class=header><td>h</td></tr><tr><td>1</td></tr>", true, true},
      {L"<tr class=\"a  header\tb\"><td>h</td></tr>", true, true},
      {L"<tr class=headers><td>h</td></tr>", true, false},
      {L"<tr class=Header><td>h</td></tr>", true, false},
      {L"<tr><td>1</td></tr><tr class=header><td>h</td></tr>", true, false},
      {L"", false, false},
      {L"text<tr class=header><td>h</td></tr>", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(qv::WideToUtf8(c.rows));
    htmlayout::Document doc;
    doc.LoadHtmlW(std::wstring(L"<body><table id=list>") + c.rows + L"</table></body>");
    const element list = doc.root().find_first(L"#list");
    ASSERT_TRUE(list);
    EXPECT_EQ(dblist::FirstRow(list), list.find_first(L":root > tr:first-child"));
    EXPECT_EQ(dblist::FirstHeaderRow(list), list.find_first(L":root > tr:first-child.header"));
    EXPECT_EQ(bool(dblist::FirstRow(list)), c.first);
    EXPECT_EQ(bool(dblist::FirstHeaderRow(list)), c.header);
  }
}

}  // namespace
}  // namespace qvtest
