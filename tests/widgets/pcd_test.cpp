// The province, city and district cascade on a real configuration file.
#include "widgets/pcd/pcd.h"
#include "widgets/fields/field_widgets.h"

#include <gtest/gtest.h>
#include <soci/sqlite3/soci-sqlite3.h>

#include <map>
#include <string>
#include <vector>

#include "db/localconfig/local_config.h"
#include "db/soci/soci_adapter.h"
#include "platform/htmlayout/dom.h"
#include "support/test_paths.h"

namespace {

using htmlayout::Document;
using htmlayout::dom::element;

class PcdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OpenLocalConfigDb("sqlite3://db=" + (dir_ / "config.qvx").string());
    auto& s = LocalConfigSession();
    s << "insert into province(SerialID, ProvinceID, ProvinceName) values(1, 11, '北京'), (2, 13, '河北')";
    // 新区 exists in both provinces; the one of 北京 comes first.
    s << "insert into city(RecID, CityID, CityName, ProvinceID) values(1, 1199, '新区', 11), "
         "(2, 1101, '北京市', 11), (3, 1301, '石家庄', 13), (4, 1302, '新区', 13)";
    s << "insert into district(RecID, DistrictID, DistrictName, CityID) values(1, 110101, '东城区', 1101), "
         "(2, 130102, '长安区', 1301), (3, 119901, '北新区', 1199), (4, 130201, '河新区', 1302)";
  }
  void TearDown() override {
    CloseLocalConfigDb();
    SetValueHookEnabled(true);
  }

  void Load(const std::wstring& province, const std::wstring& city, const std::wstring& districtAttrs) {
    doc_.LoadHtmlW(
        L"<html><head><style>tr.pcd { behavior: pcd }</style></head><body><table><tr class=pcd id=c>"
        L"<td><widget type=select-dropdown editable role=province id=p><caption>" + province +
        L"</caption></widget></td>"
        L"<td><widget type=select-dropdown editable field=city id=ct><caption>" + city + L"</caption></widget></td>"
        L"<td><widget type=select-dropdown role=district id=d " + districtAttrs +
        L"><caption>旧</caption></widget></td></tr></table></body></html>");
  }
  std::wstring Options(const wchar_t* id) {
    std::wstring out;
    for (const element& o : doc_.root().find_first(id).select_all(L"option")) {
      out += o.text() + L"=" + o.get_attribute(L"value", L"") + L" ";
    }
    return out;
  }
  element E(const wchar_t* id) { return doc_.root().find_first(id); }

  qvtest::TempDir dir_;
  Document doc_;
};

TEST_F(PcdTest, NamesOfABoundFormFillTheDependentLists) {
  Load(L"河北", L"石家庄", L"");
  EXPECT_EQ(Options(L"#p"), L"无=0 北京=11 河北=13 ");
  EXPECT_EQ(Options(L"#ct"), L"无=0 石家庄=1301 新区=1302 ");
  EXPECT_EQ(Options(L"#d"), L"无=0 长安区=130102 ");
  EXPECT_EQ(std::wstring(E(L"#ct").get_attribute(L"fixedrows")), L"1");
  // A district list the user cannot type into ends at the id 0.
  EXPECT_TRUE(E(L"#d").get_value().is_int());
  EXPECT_EQ(E(L"#d").get_value().get(-1), 0);
  EXPECT_TRUE(IsValueHookEnabled());

  // An editable one shows the none text.
  Load(L"北京", L"北京市", L"editable");
  EXPECT_EQ(Options(L"#d"), L"无=0 东城区=110101 ");
  EXPECT_EQ(E(L"#d").get_value().to_string(), L"无");
}

TEST_F(PcdTest, UnknownProvinceLeavesOnlyTheNoneOption) {
  Load(L"火星", L"石家庄", L"editable");
  EXPECT_EQ(Options(L"#ct"), L"无=0 ");
  EXPECT_EQ(Options(L"#d"), L"无=0 ");
  EXPECT_EQ(E(L"#ct").get_value().to_string(), L"无");
  EXPECT_EQ(E(L"#d").get_value().to_string(), L"无");
}

TEST_F(PcdTest, MethodsEventsAndTheValueHook) {
  Load(L"北京", L"", L"");
  // The hook is off while the cascade sets values, and on again afterwards.
  std::vector<bool> hookWhileSet;
  struct Recorder : htmlayout::event_handler {
    std::vector<bool>* seen;
    explicit Recorder(std::vector<bool>* s) : event_handler(htmlayout::HANDLE_METHOD_CALL), seen(s) {}
    bool handle_method_call(element, htmlayout::METHOD_PARAMS& p) override {
      if (p.methodID == htmlayout::SET_VALUE) seen->push_back(IsValueHookEnabled());
      return false;
    }
  } recorder(&hookWhileSet);
  E(L"#d").attach_event_handler(&recorder);

  element c = E(L"#c");
  EXPECT_FALSE(c.xcall("Province_Changed", {}));
  E(L"#p").set_value(json::value(L"河北"));
  E(L"#ct").set_value(json::value(L"石家庄"));
  EXPECT_TRUE(c.xcall("province_changed", {}));
  EXPECT_EQ(Options(L"#d"), L"无=0 长安区=130102 ");
  ASSERT_FALSE(hookWhileSet.empty());
  for (bool on : hookWhileSet) EXPECT_FALSE(on);
  EXPECT_TRUE(IsValueHookEnabled());

  // A city name set through the hook is looked up by name alone: 新区 of 北京 comes first.
  std::wstring text = L"新区";
  htmlayout::BEHAVIOR_EVENT_PARAMS p;
  p.cmd = htmlayout::FIRST_APPLICATION_EVENT_CODE + 11;
  p.heTarget = E(L"#ct");
  p.he = p.heTarget;
  p.reason = reinterpret_cast<uintptr_t>(&text);
  E(L"#ct").send_event(p);
  EXPECT_EQ(Options(L"#d"), L"无=0 北新区=119901 ");
  EXPECT_TRUE(IsValueHookEnabled());

  // A failed region query keeps what the lists hold (a row written, so the lists
  // remembered so far are read again).
  LocalConfigSession() << "drop table district";
  LocalConfigSession() << "update province set ProvinceName=ProvinceName";
  EXPECT_TRUE(c.xcall("city_changed", {}));
  EXPECT_EQ(Options(L"#d"), L"无=0 北新区=119901 ");
  EXPECT_TRUE(IsValueHookEnabled());
  E(L"#d").detach_event_handler(&recorder);
}

int CountRegionReads(unsigned, void* ctx, void* p, void*) {
  const std::string sql = sqlite_api::sqlite3_sql(static_cast<sqlite_api::sqlite3_stmt*>(p));
  if (sql.find("select provinceid, provincename") == 0 || sql.find("select cityid, cityname") == 0 ||
      sql.find("select districtid, districtname") == 0) {
    // The bound parent tells the lists of two provinces apart.
    char* expanded = sqlite_api::sqlite3_expanded_sql(static_cast<sqlite_api::sqlite3_stmt*>(p));
    ++(*static_cast<std::map<std::string, int>*>(ctx))[expanded ? expanded : sql];
    sqlite_api::sqlite3_free(expanded);
  }
  return 0;
}

// Every address form of a session shows the same lists: each is read from the file once,
// and a row written to it (the login's region copy) is seen by the next form.
TEST_F(PcdTest, EachRegionListIsReadOnceUntilTheFileChanges) {
  std::map<std::string, int> reads;
  auto* backend = static_cast<soci::sqlite3_session_backend*>(LocalConfigSession().get_backend());
  sqlite_api::sqlite3_trace_v2(backend->conn_, SQLITE_TRACE_STMT, &CountRegionReads, &reads);
  const std::string provinces = "select provinceid, provincename from province";
  const std::string hebei = "select cityid, cityname from city where provinceid=13";
  const std::string beijing = "select cityid, cityname from city where provinceid=11";

  Load(L"河北", L"石家庄", L"");
  Load(L"河北", L"石家庄", L"");
  Load(L"北京", L"北京市", L"");
  EXPECT_EQ(Options(L"#ct"), L"无=0 新区=1199 北京市=1101 ");
  EXPECT_EQ(reads[provinces], 1);
  EXPECT_EQ(reads[hebei], 1);
  EXPECT_EQ(reads[beijing], 1);
  for (const auto& [sql, n] : reads) EXPECT_EQ(n, 1) << sql;

  LocalConfigSession() << "insert into city(RecID, CityID, CityName, ProvinceID) values(5, 1303, '唐山', 13)";
  Load(L"河北", L"石家庄", L"");
  EXPECT_EQ(Options(L"#ct"), L"无=0 石家庄=1301 新区=1302 唐山=1303 ");
  EXPECT_EQ(reads[hebei], 2);

  // Another file is other regions, whatever it holds.
  sqlite_api::sqlite3_trace_v2(backend->conn_, 0, nullptr, nullptr);
  CloseLocalConfigDb();
  qvtest::TempDir other;
  OpenLocalConfigDb("sqlite3://db=" + (other / "config.qvx").string());
  Load(L"河北", L"石家庄", L"");
  EXPECT_EQ(Options(L"#p"), L"无=0 ");
  EXPECT_EQ(Options(L"#ct"), L"无=0 ");
}

}  // namespace
