// The province, city and district cascade on a real configuration file.
#include "widgets/pcd/pcd.h"
#include "widgets/fields/field_widgets.h"

#include <gtest/gtest.h>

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

  // A failed region query keeps what the lists hold.
  LocalConfigSession() << "drop table district";
  EXPECT_TRUE(c.xcall("city_changed", {}));
  EXPECT_EQ(Options(L"#d"), L"无=0 北新区=119901 ");
  EXPECT_TRUE(IsValueHookEnabled());
  E(L"#d").detach_event_handler(&recorder);
}

}  // namespace
