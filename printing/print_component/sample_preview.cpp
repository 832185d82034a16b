/*
 * Builds the print task that previews a template on made-up sample data, and works out where the
 * resulting picture can be found. BuildSamplePreviewRequest puts two contents into one document,
 * the platform's standard waybill and the user's custom area, whose data CustomData derives from
 * the template's field list. The remaining functions serve the reply: PddPreviewFolder supplies
 * the folder that PddPreviewLocalFile joins with the file name of an answered address, and
 * IsWebAddress filters what may be loaded from the web. Nothing here keeps state between calls.
 */
#include "printing/print_component/sample_preview.h"

#include <soci/soci.h>

#include <cwctype>
#include <filesystem>

#include "db/localconfig/local_config.h"
#include "platform/base/textconv.h"
#include "platform/base/user_folders.h"
#include "services/print_component/print_component_task.h"

namespace fs = std::filesystem;

namespace PlatformTemplatePreview {

namespace {

// The goods marker below begins with this same prefix, so CustomData has to test for the marker
// first; otherwise goods fields would land among the order fields.
constexpr wchar_t kPreviewOrderPrefix[] = L"_data.";
constexpr wchar_t kPreviewGoodsMarker[] = L"_data.goods.detail[i]";

// Lets nested JSON be written as nested braces, which keeps the sample data below in the shape in
// which it is sent.
json::value PreviewMap(std::initializer_list<std::pair<const char*, json::value>> members) {
  json::value m = json::value::make_map();
  for (const auto& [k, v] : members) m.set_item(k, v);
  return m;
}

json::value PreviewAddress(const char* district, const char* detail) {
  return PreviewMap({{"city", json::value("杭州市")},
              {"detail", json::value(detail)},
              {"district", json::value(district)},
              {"province", json::value("浙江省")},
              {"town", json::value("")}});
}

json::value PreviewPerson(const char* name, const char* district, const char* detail, const char* mobile) {
  return PreviewMap({{"address", PreviewAddress(district, detail)},
              {"mobile", json::value(mobile)},
              {"name", json::value(name)},
              {"phone", json::value("0571-88886666")}});
}

// Used both as the waybillCode of either standard content and as the documentID of the document
// that holds them.
constexpr char kPreviewSampleWaybill[] = "9890000160004";

json::value PreviewCainiaoStandard(const std::wstring& templateUrl) {
  json::value service = PreviewMap({{"value", json::value("200.00")}});
  json::value services = json::value::make_map();
  services.set_item("SVC-COD", service);
  json::value data = PreviewMap({
      {"recipient", PreviewPerson("张三", "西湖区", "文三路100号", "13800000001")},
      {"routingInfo", PreviewMap({{"consolidation", PreviewMap({{"name", json::value("杭州")}, {"code", json::value("hz")}})},
                           {"origin", PreviewMap({{"code", json::value("POSTB")}})},
                           {"sortation", PreviewMap({{"name", json::value("杭州转运中心")}})},
                           {"routeCode", json::value("380D-56-04")}})},
      {"sender", PreviewPerson("李四", "滨江区", "江南大道200号", "13900000002")},
      {"shippingOption", PreviewMap({{"code", json::value("COD")},
                              {"services", services},
                              {"title", json::value("代收货款")}})},
      {"waybillCode", json::value(kPreviewSampleWaybill)},
  });
  // Here templateURL and signature stand beside data; the PDD form puts both of them inside data.
  return PreviewMap({{"templateURL", json::value(templateUrl)},
              {"signature", json::value("MDQ5MDE5OTk5OTk5OTk5OQ==SAMPLESIGNATURE")},
              {"data", data}});
}

// The PDD content has an outer level with userid and data, and the waybill, with its templateURL
// and signature, lies within that data.
json::value PreviewPddStandard(const std::wstring& templateUrl) {
  json::value data = PreviewMap({
      {"data", PreviewMap({{"packageInfo", PreviewMap({{"items", json::value("样品 x1")}})}})},
      {"recipient", PreviewPerson("张三", "西湖区", "文三路100号", "13800000001")},
      {"routingInfo", PreviewMap({{"bigShotCode", json::value("A01")},
                           {"bigShotName", json::value("杭州")},
                           {"endBranchCode", json::value("571001")},
                           {"endBranchName", json::value("西湖网点")},
                           {"objectId", json::value(1)},
                           {"threeSegmentCode", json::value("380-56-04")}})},
      {"sender", PreviewPerson("李四", "滨江区", "江南大道200号", "13900000002")},
      {"waybillCode", json::value(kPreviewSampleWaybill)},
      {"wpCode", json::value("YUNDA")},
      {"templateURL", json::value(templateUrl)},
      {"signature", json::value("0123456789abcdef0123456789abcdef")},
  });
  return PreviewMap({{"userid", json::value("1234")}, {"data", data}});
}

}  // namespace

// Turns the field list of the custom area into data with a filler text for each field, so that
// every field shows up in the preview. For example "_data.buyer" gives buyer "XXXXXX", and
// "_data.goods.detail[i].num" gives a goods line with num "xxxx". Text that is not a JSON array
// gives an empty map, and entries without a text key_name are skipped.
json::value CustomData(Platform platform, const std::wstring& customFields) {
  bool ok = false;
  const json::value fields = json::value::parse_json(qv::WideToUtf8(customFields), &ok);
  json::value data = json::value::make_map();
  json::value line = json::value::make_map();
  if (ok && fields.is_array()) {
    const std::wstring goodsPrefix = std::wstring(kPreviewGoodsMarker) + L".";
    for (int i = 0; i < fields.length(); ++i) {
      const json::value f = fields.get_item(i);
      const json::value k = f.is_map() ? f.get_item("key_name") : json::value();
      if (!k.is_string()) continue;
      const std::wstring& key = k.get_chars();
      if (key.find(kPreviewGoodsMarker) != std::wstring::npos) {
        // A name shorter than its prefix names no field: skipped.
        if (key.size() <= goodsPrefix.size()) continue;
        // The prefix with its dot is 22 characters long, so what follows "_data.goods.detail[i]."
        // becomes the member name.
        line.set_item(key.substr(goodsPrefix.size()), json::value("xxxx"));
      } else {
        const std::size_t n = std::char_traits<wchar_t>::length(kPreviewOrderPrefix);
        // The prefix has six characters and is cut by length, not compared; a bare "_data." leaves
        // no name and is skipped.
        if (key.size() <= n) continue;
        data.set_item(key.substr(n), json::value("XXXXXX"));
      }
    }
  }
  // All goods fields share one sample line, sent as an array of one element; without goods fields
  // the goods member is left out.
  if (line.length() > 0) {
    json::value detail = json::value::make_array();
    detail.append(line);
    data.set_item("goods", PreviewMap({{"detail", detail}}));
  }
  // Only PDD gets an empty userdata member in place of empty data; for Cainiao the map stays
  // empty.
  if (data.length() == 0 && platform == Platform::kPdd) data.set_item("userdata", json::value(""));
  return data;
}

json::value BuildSamplePreviewRequest(Platform platform, win::HWND window, const std::string& taskId,
                                      const std::wstring& stdUrl, const std::wstring& customUrl,
                                      const std::wstring& customFields) {
  json::value contents = json::value::make_array();
  // The standard waybill comes first and the custom area second, each with its own template
  // address.
  contents.append(platform == Platform::kCainiao ? PreviewCainiaoStandard(stdUrl) : PreviewPddStandard(stdUrl));
  contents.append(PreviewMap({{"templateURL", json::value(customUrl)}, {"data", CustomData(platform, customFields)}}));
  json::value doc = PreviewMap({{"documentID", json::value(kPreviewSampleWaybill)}, {"contents", contents}});
  json::value documents = json::value::make_array();
  documents.append(doc);
  PrintComponent::TaskOptions o;
  // These two flags make the task a preview delivered as an image instead of a printout.
  o.preview = true;
  o.previewTypeImage = true;
  return PrintComponent::BuildTask(window, taskId, o, documents);
}

// Only the last part of the address is used: one ending in /img/a.png gives a.png directly under
// folder. An empty result means no acceptable name or path; a non-empty one does not prove that
// the file exists, as weakly_canonical accepts missing files.
std::wstring PddPreviewLocalFile(const std::wstring& folder, const std::wstring& previewUrl) {
  if (folder.empty()) return {};
  const std::size_t cut = previewUrl.find_last_of(L"/\\");
  const std::wstring name = cut == std::wstring::npos ? previewUrl : previewUrl.substr(cut + 1);
  if (name.empty() || name == L"." || name == L"..") return {};
  std::error_code ec;
  fs::path base = fs::weakly_canonical(fs::path(qv::WideToUtf8(folder)), ec);
  if (ec) return {};
  // A folder written with a closing slash can keep an empty last part, and would then never equal
  // file.parent_path() below.
  if (base.filename().empty()) base = base.parent_path();
  const fs::path file = fs::weakly_canonical(base / qv::WideToUtf8(name), ec);
  // The path is resolved first, so a name that leads out of the folder, for instance through a
  // symbolic link, has another parent and is refused.
  if (ec || file.parent_path() != base) return {};
  return qv::Utf8ToWide(file.string());
}

// A folder set in the local config wins; the default under the local data folder is used when the
// entry is missing, null or empty, or when the database throws. The result is empty only if there
// is no data folder either.
std::wstring PddPreviewFolder() {
  try {
    soci::session& s = LocalConfigSession();
    std::string v;
    soci::indicator ind = soci::i_null;
    // soci::use binds by reference, so the key needs a named variable that lives until the
    // statement has run.
    const std::string key = kPddPreviewFolderKey;
    s << "select value from config where key=:k", soci::use(key), soci::into(v, ind);
    if (s.got_data() && ind == soci::i_ok && !v.empty()) return qv::Utf8ToWide(v);
  } catch (const std::exception&) {
  }
  const std::string data = qv::LocalDataFolder();
  if (data.empty()) return {};
  return qv::Utf8ToWide(data + "/PrintClient/HttpRoot/");
}

bool IsWebAddress(const std::wstring& url) {
  auto starts = [&](const wchar_t* p) {
    const std::size_t n = std::char_traits<wchar_t>::length(p);
    if (url.size() <= n) return false;
    for (std::size_t i = 0; i < n; ++i)
      if (static_cast<wchar_t>(std::towlower(url[i])) != p[i]) return false;
    return true;
  };
  return starts(L"http://") || starts(L"https://");
}

}  // namespace PlatformTemplatePreview
