/*
 * Shows, chooses and stores the picture of a goods or SKU, which is either a file name below the
 * picture folder or an address. ChoosePicture only collects the user's pick in a PictureChoice and
 * updates the page; nothing reaches the database until StoreGoodsPicture is called with the row's
 * id. That function turns a full file path into a relative name through StoredPictureName.
 * ShowPicture later joins the name to the folder again and prefers it over the address.
 */
#include "goods/common/goods_picture.h"

#include <filesystem>
#include <system_error>

#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "platform/base/textconv.h"
#include "platform/htmlayout/value.h"
#include "services/pictures/goods_pictures.h"

namespace fs = std::filesystem;

namespace goods_common {

namespace {

struct TargetColumns {
  const char* table;
  const char* address;
  const char* name;
  const char* id;
};

// The two SKU targets write the same columns and differ only in the id column: SpecID reaches one
// SKU, GoodsID reaches every SKU of the goods.
TargetColumns ColumnsOf(PictureTarget t) {
  switch (t) {
    case PictureTarget::kGoodsRow: return {"g_goods_goodslist", "PicUrl", "PicName", "GoodsID"};
    case PictureTarget::kSku: return {"g_goods_goodsspec", "SpecPicUrl", "SpecPicName", "SpecID"};
    case PictureTarget::kSkusOfGoods: return {"g_goods_goodsspec", "SpecPicUrl", "SpecPicName", "GoodsID"};
  }
  return {"g_goods_goodsspec", "SpecPicUrl", "SpecPicName", "SpecID"};
}

fs::path PathOf(const std::wstring& w) { return fs::path(qv::WideToUtf8(w)); }

}  // namespace

void ShowPicture(const htmlayout::dom::element& picture, const std::wstring& name, const std::wstring& address) {
  if (!picture) return;
  std::error_code ec;
  const std::wstring folder = GetGoodsPictureFolder();
  // Folder and name are joined as plain text, so the folder text must end in a separator. The
  // error code overload makes a failed lookup count as "no such file", and the address is tried
  // instead of an exception being raised.
  if (!name.empty() && !folder.empty() && fs::is_regular_file(PathOf(folder + name), ec)) {
    GetLocalPicturePath(name, picture, true, true, true);
    return;
  }
  if (!address.empty()) GetLocalPicturePath(address, picture, true, true, true);
}

bool ChoosePicture(win::HWND owner, const htmlayout::dom::element& picture, PictureChoice& choice) {
  json::value map = json::value::make_map();
  // Any result but 1, or an empty source, returns false with the choice untouched, so an earlier
  // pick stays valid.
  if (RunWindowModalByName("GoodsPicSelectWindow", owner, &map, nullptr) != 1) return false;
  const int type = ValueToInt(map.get_item("nType"), 0);
  const std::wstring src = ValueToText(map.get_item("picSrc"), L"", false);
  if (src.empty()) return false;
  if (type == 2) {
    choice.folderFile = src;
    // The element may show a thumbnail; the chosen file is what gets stored.
    if (picture) GetLocalPicturePath(src, picture, true, true, true, true);
  } else {
    choice.address = src;
    if (picture) GetLocalPicturePath(src, picture, true, true, true);
  }
  return true;
}

std::wstring StoredPictureName(const std::wstring& folder, const std::wstring& file) {
  if (folder.empty() || file.empty()) return {};
  std::error_code ec;
  // Both paths are made canonical first, so links and ".." parts are resolved before they are
  // compared.
  const fs::path base = fs::weakly_canonical(PathOf(folder), ec);
  if (ec) return {};
  const fs::path real = fs::weakly_canonical(PathOf(file), ec);
  if (ec) return {};
  auto b = base.begin(), r = real.begin();
  // Compares whole path components, so a folder "pics" doesn't match a file in "pics2". A trailing
  // separator on the folder yields an empty last component, where the loop stops.
  for (; b != base.end() && !b->empty(); ++b, ++r)
    if (r == real.end() || *b != *r) return {};
  // The path is the folder itself, which has no name below it.
  if (r == real.end()) return {};
  const fs::path rel = real.lexically_relative(base);
  if (rel.empty() || *rel.begin() == "..") return {};
  // Stored with forward slashes: folder /pics/ and file /pics/a/1.jpg give "a/1.jpg".
  return qv::Utf8ToWide(rel.generic_string());
}

void StoreGoodsPicture(const PictureChoice& choice, PictureTarget target, int id) {
  if (choice.empty()) return;
  const TargetColumns c = ColumnsOf(target);
  soci::session& s = *CreateDbConnection();
  // A name copied from another row takes precedence and skips the folder test.
  const std::wstring name =
      choice.storedName.empty() ? StoredPictureName(GetGoodsPictureFolder(), choice.folderFile) : choice.storedName;
  if (!name.empty())
    ExecuteWithValues(s, std::string("UPDATE ") + c.table + " SET " + c.name + " =:PicName WHERE " + c.id + " =:ColID",
                      {db::SqlValue(qv::WideToUtf8(name)), db::SqlValue(id)});
  // Runs after the name update and empties the name as well, because ShowPicture would otherwise
  // go on preferring the old file over the new address.
  if (!choice.address.empty())
    ExecuteWithValues(s,
                      std::string("UPDATE ") + c.table + " SET " + c.name + " =''," + c.address + " =:PicUrl WHERE " +
                          c.id + " =:ColID",
                      {db::SqlValue(qv::WideToUtf8(choice.address)), db::SqlValue(id)});
}

}  // namespace goods_common
