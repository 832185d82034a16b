// Column layouts: the one reader of layout and Captions texts, the names layouts
// are saved under, and the per-process cache of the server's rows.
#include <gtest/gtest.h>

#include "app/base/base_window.h"
#include "app/base/layout_text.h"
#include "app/core/named_objects.h"
#include "db/catalog/sql_catalog.h"
#include "db/soci/soci_adapter.h"
#include "support/peer_db.h"
#include "widgets/layouts/cache_items.h"
#include "widgets/layouts/column_layout.h"

namespace {

// Flattens the groups into one string so a case compares order, visibility, field and value at
// once; "+" is shown, "-" hidden.
std::wstring Show(const std::vector<LayoutGroup>& groups) {
  std::wstring out;
  for (const auto& g : groups) out += (g.hidden ? L"-" : L"+") + g.field + L"=" + g.value + L";";
  return out;
}

TEST(LayoutText, GroupsBeforeTheFirstCommaAreShownTheRestHidden) {
  // In "(a,1),(b,2),(c,3)" the first comma turns hiding on, so b is hidden, and the second ends
  // reading, so c is lost. In "(,1)(a,)(b,2)" the field needs one character, takes the comma
  // itself and runs to the next one, giving ",1)(a"; the value likewise takes ")" and runs on to
  // give ")(b,2".
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"(GoodsNO,货品编号)(GoodsName,名称),(Remark,备注)",
       L"+GoodsNO=货品编号;+GoodsName=名称;-Remark=备注;"},
      {L"(a,1)(b,2)(c,3)", L"+a=1;+b=2;+c=3;"},  // no comma: every column shown
      {L"(a,120)(b,*)", L"+a=120;+b=*;"},        // a width layout
      {L"(a,1),(b,2),(c,3)", L"+a=1;-b=2;"},     // a second comma is no group: reading stops
      {L"(a,x)y)(b,2)", L"+a=x;"},               // a caption cannot hold ")"
      {L"(a,b,c)(d,e)", L"+a=b,c;+d=e;"},        // a field runs to the first ","
      {L"(a,1)trailing(b,2)", L"+a=1;"},
      {L"(,1)(a,)(b,2)", L"+,1)(a=)(b,2;"},  // groups take one character at least, then stretch
      {L"x(a,1)", L""},
      {L"goods_mgr__all_goodslist", L""},
      {L"", L""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Show(ParseLayoutText(text)), expected) << text;
}

TEST(LayoutNames, CaptionsThatNameAnotherKeyNameTheLayout) {
  // The digest is taken from the whole captions text, so a change to the captions in the catalog
  // gives new layout names, and rows saved under the old ones are no longer found.
  const std::string digest = LayoutDigest(GetCatalogCaptions("goods_mgr__all_goodslist"));
  ASSERT_EQ(digest.size(), 32u);
  for (const char* key : {"goods_mgr__all_goodslist", "goods_mgr__all_goodslist_byclass"}) {
    // Both keys end at one name because the second key's captions refer to the first. The prefix
    // keeps the two kinds apart: "sql_" for the column order, "lo_" for the widths.
    EXPECT_EQ(ColumnOrderLayoutName(key), "sql_goods_mgr__all_goodslist_" + digest) << key;
    EXPECT_EQ(ColumnWidthLayoutName(key), "lo_goods_mgr__all_goodslist_" + digest) << key;
  }
  // A statement without captions: its own key and the digest of the empty text.
  EXPECT_EQ(ColumnWidthLayoutName("select 1"), "lo_select 1_d41d8cd98f00b204e9800998ecf8427e");
}

// Two users have a row under the same layout name, and the session variable decides which is read.
// Tests change the table directly through db().Exec and compare what LoadColumnLayout returns with
// the number of statements that reached the peer.
class LayoutCache : public ::testing::Test {
 protected:
  void SetUp() override {
    peer.db().Exec(
        "create table g_cfg_ui_layout(RecID integer primary key, UserID int default 0, LayoutData text,"
        " LayoutName varchar(255) default '', Type int default 0);"
        "insert into g_cfg_ui_layout(UserID, LayoutName, LayoutData) values"
        " (5, 'sql_k_1', '(GoodsNO,货品编号),(Remark,备注)'), (6, 'sql_k_1', '(Remark,备注)');");
    peer.db().SetSessionVariable("cur_user_id", 5);
  }
  // The cache outlives the fixture, and several tests load the same name, so entries must not
  // carry over.
  void TearDown() override { ClearTimedObjects(); }
  // Counts loads by a part of their text. Statements run directly through db().Exec are not
  // counted: the delete in a later test has the same words and adds nothing.
  std::size_t Loads() { return peer.CountStatements("from g_cfg_ui_layout"); }

  qvtest::PeerDb peer;
};

TEST_F(LayoutCache, ASecondLoadOfANameAsksNobody) {
  EXPECT_EQ(LoadColumnLayout("sql_k_1"), L"(GoodsNO,货品编号),(Remark,备注)");
  EXPECT_EQ(LoadColumnLayout("sql_k_1"), L"(GoodsNO,货品编号),(Remark,备注)");
  EXPECT_EQ(Loads(), 1u);
  // A name never saved is cached as empty too.
  EXPECT_EQ(LoadColumnLayout("lo_k_1"), L"");
  // The repeat must be answered from the cached empty text, or the count below would be 3.
  EXPECT_EQ(LoadColumnLayout("lo_k_1"), L"");
  EXPECT_EQ(Loads(), 2u);
  // The cache hands out its base type, hence the cast. An item with empty data means "known to
  // have no layout", while a null pointer means "not loaded yet".
  auto* item = dynamic_cast<htmlayout::CLayoutItem*>(GetTimedObject("lo_k_1"));
  ASSERT_TRUE(item);
  EXPECT_EQ(item->data(), L"");
  // The name is bound, never spliced.
  EXPECT_EQ(peer.Statements().front(),
            "select LayoutData from g_cfg_ui_layout where UserID=@cur_user_id and LayoutName=:LayoutName");
}

TEST_F(LayoutCache, AFailedLoadIsNotCached) {
  peer.db().Exec("alter table g_cfg_ui_layout rename to moved");
  // A failure returns the same empty text as a layout that was never saved; only the missing cache
  // entry tells them apart.
  EXPECT_EQ(LoadColumnLayout("sql_k_1"), L"");
  EXPECT_EQ(GetTimedObject("sql_k_1"), nullptr);
  peer.db().Exec("alter table moved rename to g_cfg_ui_layout");
  EXPECT_EQ(LoadColumnLayout("sql_k_1"), L"(GoodsNO,货品编号),(Remark,备注)");
  // The failed statement counts too: one failed load and one that succeeded.
  EXPECT_EQ(Loads(), 2u);
}

TEST_F(LayoutCache, AWritersRemovalMakesTheNextLoadReadTheServer) {
  EXPECT_EQ(LoadColumnLayout("sql_k_1"), L"(GoodsNO,货品编号),(Remark,备注)");
  peer.db().Exec("update g_cfg_ui_layout set LayoutData='(Remark,备注)(GoodsNO,货品编号)' where UserID=5");
  EXPECT_EQ(LoadColumnLayout("sql_k_1"), L"(GoodsNO,货品编号),(Remark,备注)");  // another client's save
  // Removal has to follow the write. Done first, a load between the two could put the old row back
  // in the cache.
  RemoveTimedObject("sql_k_1");
  EXPECT_EQ(LoadColumnLayout("sql_k_1"), L"(Remark,备注)(GoodsNO,货品编号)");
  peer.db().Exec("delete from g_cfg_ui_layout where UserID=5");
  RemoveTimedObject("sql_k_1");
  EXPECT_EQ(LoadColumnLayout("sql_k_1"), L"");
  // One load at the start and one after each removal; the repeated load in between was answered
  // from the cache.
  EXPECT_EQ(Loads(), 3u);
}

TEST_F(LayoutCache, ANewUserGetsTheirOwnLayouts) {
  // An item that is no layout but is stored under a name with the "lo_" prefix, so clearing must
  // go by the item's type and not by its name.
  struct Other : CCacheItem {};
  PutTimedObject("lo_other", new Other);
  EXPECT_EQ(LoadColumnLayout("sql_k_1"), L"(GoodsNO,货品编号),(Remark,备注)");
  peer.db().SetSessionVariable("cur_user_id", 6);
  // Layout names hold no user, so without this call user 6 would get the text cached for user 5.
  ClearUserCaches();
  EXPECT_EQ(LoadColumnLayout("sql_k_1"), L"(Remark,备注)");
  EXPECT_NE(GetTimedObject("lo_other"), nullptr);  // what is not a layout stays
  EXPECT_EQ(Loads(), 2u);
}

TEST(CacheRecords, RowCopiesKeepTypesAndValuesAfterTheRowIsGone) {
  qvtest::PeerDb peer;
  peer.db().Exec(
      "create table t(a varchar(9), b dectext, c unsigned int, d datetime, e double);"
      "insert into t values('x', '12345678901234.56789', 7, '2024-01-02 03:04:05', null);");
  auto data = std::make_unique<htmlayout::CACHE_DATA>();
  data->digest = "d";
  {
    // The row dies at the end of this block, so the checks below read only what the copies hold
    // themselves.
    soci::row r;
    peer.session() << "select * from t", soci::into(r);
    data->rows.push_back(std::make_unique<htmlayout::CachedRow>(htmlayout::CopyCachedRow(r)));
  }
  const htmlayout::CachedRow& row = *data->rows[0];
  ASSERT_EQ(row.size(), 5u);
  // The column was created as "a"; the copied name is in upper case.
  EXPECT_EQ(row[0].column, "A");
  EXPECT_EQ(std::get<std::wstring>(row[0].value), L"x");
  EXPECT_EQ(row[1].type, db::dt_decimal);
  // All 19 digits must survive, more than a double can hold, so the value may not pass through one
  // on the way.
  EXPECT_EQ(std::get<decimal>(row[1].value).ToString(0), "12345678901234.56789");
  EXPECT_EQ(row[2].type, db::dt_unsigned_long);
  // An unsigned column is kept as long long, and std::get throws when the variant holds another
  // type.
  EXPECT_EQ(std::get<long long>(row[2].value), 7);
  EXPECT_EQ(std::get<std::tm>(row[3].value).tm_mday, 2);
  EXPECT_TRUE(row[4].null);
  // The cache takes over ownership here, so the reference row is no longer usable once the entry
  // is removed.
  PutTimedObject("rows", data.release());
  RemoveTimedObject("rows");  // deleted through the base class
}

}  // namespace
