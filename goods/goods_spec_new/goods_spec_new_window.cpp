/*
 * Shows one SKU in a form for creating, editing or viewing, as chosen by the json map given to
 * OnCreate. An existing SKU is bound by its id and its field values are kept for comparison; a new
 * one starts from the goods' prices, sizes and picture. OnSave runs CheckInput and
 * AskStopWithStock, then SaveInTransaction inside a guarded change that can check after a lost
 * connection whether the save was stored. specId_ decides between insert and update. The window
 * closes with 1 after a save or an unknown outcome, and with 2 on cancel or when nothing was
 * changed.
 */
#include "goods/goods_spec_new/goods_spec_new_window.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <optional>
#include <soci/soci.h>

#include "app/common/dialogs.h"
#include "app/elements/element_helpers.h"
#include "app/registry/window_registry.h"
#include "db/soci/db_error.h"
#include "db/sql/guarded_run.h"
#include "db/sql/row_cells.h"
#include "db/sql/run_sql.h"
#include "db/sql/statement_helpers.h"
#include "db/sql/thread_session.h"
#include "db/sql/transaction_guard.h"
#include "platform/base/fileutil.h"
#include "platform/base/textconv.h"
#include "platform/base/textfuncs.h"
#include "services/goods_utils/goods_queries.h"
#include "services/pictures/goods_pictures.h"

using htmlayout::dom::element;

namespace {

constexpr const wchar_t* kSkuCaption = L"雀洛管理系统";
constexpr const char* kSkuLogName = "db_error.log";
constexpr const char* kSkuDetailKey = "goods_mgr__get_spec_detail";
constexpr const char* kSkuSyncedStock = "select count(*) from g_stock_spec where SpecID = :SpecID and bSyncOuter <> 0";
// LoadDefaults reads these columns by position: 0 to 9 are prices and weight, 10 to 13 whole
// numbers, 14 and 15 the picture, so the order here and there must stay the same.
constexpr const char* kSkuGoodsDefaults =
    "SELECT PriceDetail, PriceWholesale, PriceMember, PriceBottom, PricePurchase, Price1, Price2, Price3, "
    "LastPurchasePrice, Weight, GoodsLength, GoodsWidth, GoodsHeight, PackGrades, PicUrl, PicName "
    "FROM g_goods_goodslist WHERE GoodsID=:GoodsID";
constexpr const char* kSkuActiveSkus = "select count(SpecID) from g_goods_goodsspec where bBlockUp=0 and GoodsID=:GoodsID";
// Another SKU holding the code; the first row alone could be this SKU while a second one
// also holds it.
constexpr const char* kSkuMerchantCode =
    "select SpecID from g_goods_goodsspec where SpecBarCode=:SpecBarCode and SpecID<>:SpecID LIMIT 1";
constexpr const char* kSkuSpecCode =
    "select SpecID from g_goods_goodsspec where GoodsID=:GoodsID and SpecCode=:SpecCode and SpecID<>:SpecID LIMIT 1";
constexpr const char* kSkuBarcodeAny = "select SpecID from g_goods_barcode where Barcode=:Barcode LIMIT 1";
constexpr const char* kSkuBarcodeMine = "select SpecID from g_goods_barcode where Barcode=:Barcode AND SpecID=:SpecID";
constexpr const char* kSkuBarcodeOther =
    "select SpecID from g_goods_barcode where Barcode=:Barcode AND SpecID<>:SpecID LIMIT 1";
// Counts stock rows over the whole goods, not just the SKU being edited. A SKU without a stock row
// has a NULL Stock, which the comparison drops.
constexpr const char* kSkuStockAbove =
    "SELECT COUNT(*) FROM g_goods_goodsspec gs LEFT JOIN g_stock_spec ss ON ss.SpecID=gs.SpecID "
    "WHERE gs.GoodsID=:goodsid AND ss.Stock>0";
constexpr const char* kSkuStockBelow =
    "SELECT COUNT(*) FROM g_goods_goodsspec gs LEFT JOIN g_stock_spec ss ON ss.SpecID=gs.SpecID "
    "WHERE gs.GoodsID=:goodsid AND ss.Stock<0";
constexpr const char* kSkuSetMultiSpec = "goods_mgr__update_goods_bmultispec";

// Gives the first column of the first row, or nothing when there is no row; the callback returns
// false to stop after it. The LIMIT 1 lookups need just this present-or-absent answer. Database
// errors pass on to the caller.
std::optional<long long> SkuFirstInt(const char* sql, const db::SqlValues& values) {
  std::optional<long long> out;
  ForEachServerRow(sql, [&](const soci::row& r) {
    out = db::CellInt(r, 0);
    return false;
  }, values);
  return out;
}

db::SqlValue SkuText(const std::wstring& w) { return db::SqlValue(qv::WideToUtf8(w)); }

std::wstring SkuTrimBlanks(const std::wstring& s) {
  const wchar_t* blanks = L" \t\r\n";
  const std::size_t b = s.find_first_not_of(blanks);
  // Text of blanks alone returns here, since the arithmetic below needs a real start. For two
  // spaces, "A1" and a tab, b is 2 and the last kept index is 3, so 2 characters are taken.
  if (b == std::wstring::npos) return {};
  return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

// A decimal with as many decimals as it needs: 129 -> "129", 0.30 -> "0.3".
std::wstring SkuShortDecimal(double v) {
  // Four decimals at most: 12.34567 becomes "12.3457", and 100 goes from "100.0000" over "100." to
  // "100", the point stopping the loop before the zeros of the whole part. A tiny negative such as
  // -0.00001 ends as "-0" and is turned into "0".
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return qv::Utf8ToWide(s);
}

// A missing map, a missing name and a value that isn't an integer give 0, so an absent SpecID
// stands for a new SKU.
int SkuMapInt(const json::value* map, const char* name) {
  if (!map || !map->is_map()) return 0;
  const json::value v = map->get_item(name);
  return v.is_int() ? v.get(0) : 0;
}

// A failed db-info call carries its server text; it is raised so the save rolls back.
void SkuRaiseOnFailure(const json::value& answer) {
  if (ValueToInt(answer.get_item("code"), -1) == 0) return;
  std::wstring text = ValueToText(answer.get_item("error"), L"", false);
  if (text.empty()) text = L"保存失败";
  throw std::runtime_error(qv::WideToUtf8(text));
}

}  // namespace

const WindowClassRegistration& CGoodsSpecNewWindow::Registration() {
  static const WindowClassRegistration r{"GoodsSpecNewWindow", "CGoodsSpecNewWindow",
                                         L"goods_mgr/goods_detail/goods_spec_new.html", L"货品规格", 800, 600,
                                         0x928C0000, 0x928C0000, 0};
  return r;
}

CGoodsSpecNewWindow::~CGoodsSpecNewWindow() = default;

void CGoodsSpecNewWindow::OnCreate(void* param) {
  // Kept after OnCreate because OnSave writes bMultiSpec back into it; the map has to live as long
  // as the window.
  param_ = static_cast<json::value*>(param);
  goodsId_ = SkuMapInt(param_, "GoodsID");
  specId_ = SkuMapInt(param_, "SpecID");
  multiSpec_ = SkuMapInt(param_, "bMultiSpec");
  view_ = SkuMapInt(param_, "view") != 0;
  form_ = FindCtrl(this, "#spec_detail");
  if (view_ || specId_ >= 1) {
    LoadSpec();
    SetCtrlAttr(this, "body", L"block", L"true");
    if (view_) {
      if (form_) form_.set_state(htmlayout::STATE_DISABLED);
      for (const element& e : FindCtrl(this, "body").select_all(L"#btn_save, .btn_cancel"))
        e.set_style_attribute(L"display", L"none");
    }
  } else {
    specId_ = 0;
    LoadDefaults();
  }
  if (form_) {
    // Filling the fields may itself have marked the form, so the marks are reset last; OnSave
    // takes a present changed attribute as an edit by the user.
    form_.set_attribute(L"bChange", L"0");
    form_.remove_attribute(L"changed");
  }
}

void CGoodsSpecNewWindow::LoadSpec() {
  if (!form_) return;
  json::value answer;
  form_.xcall("bind", {json::value(kSkuDetailKey), json::value(specId_)}, &answer);
  goods_common::ShowPicture(FindCtrl(this, "#goods_spec_picture"), form_.get_attribute(L"data-SpecPicName", L""),
                            form_.get_attribute(L"data-SpecPicUrl", L""));
  // Taken right after the bind, before the user can type: ChangeText later builds the log text
  // from these values, and loadedBarcode_ tells which barcode the save replaces.
  loaded_.clear();
  for (const element& e : form_.select_all(L"[field]")) loaded_.push_back({e, goods_detail::CompareText(e)});
  loadedBarcode_ = GetCtrlText(this, "[field=BarCode]", L"");
  try {
    if (SkuFirstInt(kSkuSyncedStock, {db::SqlValue(specId_)}).value_or(0) >= 1)
      SetCtrlState(this, "#specbarcode", htmlayout::STATE_READONLY, 0);
  } catch (const std::exception& e) {
    AppendLogLine(std::string("SKU editor\tsynced stock\t") + db::ErrorMessage(e), kSkuLogName);
  }
}

void CGoodsSpecNewWindow::LoadDefaults() {
  try {
    ForEachServerRow(kSkuGoodsDefaults, [&](const soci::row& r) {
      const char* decimals[] = {"SpecPriceDetail", "SpecPriceWholesale", "SpecPriceMember", "SpecPriceBottom",
                                "SpecPricePurchase", "SpecPrice1", "SpecPrice2", "SpecPrice3",
                                "SpecLastPurchasePrice", "SpecWeight"};
      for (int i = 0; i < 10; ++i)
        SetCtrlText(this, (std::string("[field=") + decimals[i] + "]").c_str(), SkuShortDecimal(std::strtod(db::CellText(r, i).c_str(), nullptr)));
      const char* whole[] = {"SpecLength", "SpecWidth", "SpecHeight", "PackGrades"};
      for (int i = 0; i < 4; ++i)
        SetCtrlInt(this, (std::string("[field=") + whole[i] + "]").c_str(), static_cast<int>(std::strtod(db::CellText(r, 10 + i).c_str(), nullptr)));
      const std::wstring url = qv::Utf8ToWide(db::CellText(r, 14));
      const std::wstring name = qv::Utf8ToWide(db::CellText(r, 15));
      if (form_) {
        form_.set_attribute(L"SpecPicUrl", url.c_str());
        form_.set_attribute(L"SpecPicName", name.c_str());
      }
      // The new SKU takes the goods' picture as the goods stores it: by name, else by address.
      if (!name.empty())
        picture_.storedName = name;
      else
        picture_.address = url;
      goods_common::ShowPicture(FindCtrl(this, "#goods_spec_picture"), name, url);
      return false;
    }, {db::SqlValue(goodsId_)});
  } catch (const std::exception& e) {
    AppendLogLine(std::string("SKU editor\tgoods defaults\t") + db::ErrorMessage(e), kSkuLogName);
    Say(L"加载异常!");
  }
}

bool CGoodsSpecNewWindow::HandleEvent(const element& he, unsigned group, void* prm) {
  using namespace htmlayout;
  using W = CGoodsSpecNewWindow;
  static const EventMapEntry map[] = {
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "#btn_save", BUTTON_CLICK, &W::OnSave),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, "[field=bBlockUp]", BUTTON_STATE_CHANGED, &W::OnBlockUpChanged),
      // The box round the picture: a picture without a source is not drawn, so it
      // could not be clicked on its own.
      QV_CLICK("#spec_pic_box", &W::OnPicture),
      QV_EVENT(HANDLE_BEHAVIOR_EVENT, ".btn_cancel", BUTTON_CLICK, &W::OnCancel),
      {},
  };
  if (group == HANDLE_BEHAVIOR_EVENT) MarkChanged(*static_cast<BEHAVIOR_EVENT_PARAMS*>(prm));
  return DispatchEventMap(this, map, he, group, prm) || CBaseWindow::HandleEvent(he, group, prm);
}

// Any value typed or ticked inside the form marks it changed, as the page's style
// sheet would.
void CGoodsSpecNewWindow::MarkChanged(const htmlayout::BEHAVIOR_EVENT_PARAMS& p) {
  if (!form_ || view_ || (p.cmd & htmlayout::SINKING)) return;
  const unsigned cmd = p.cmd & 0xFFF;
  if (cmd != htmlayout::EDIT_VALUE_CHANGED && cmd != htmlayout::SELECT_SELECTION_CHANGED &&
      cmd != htmlayout::BUTTON_STATE_CHANGED)
    return;
  for (element e = p.heTarget; e; e = e.parent())
    if (e == form_) return form_.set_attribute(L"changed", L"true");
}

// After the message the focus goes to the named control, or to the window when none is given.
// Callers write Say(...), false to report and refuse in one statement.
void CGoodsSpecNewWindow::Say(const std::wstring& text, const char* focus) {
  ShowMessage(false, text, hwnd());
  if (focus) {
    if (element e = FindCtrl(this, focus)) e.set_state(htmlayout::STATE_FOCUS);
  } else {
    win::SetFocus(hwnd());
  }
}

// Keeps the goods' single or multiple flag in step with its active SKUs. The count comes from the
// database, where this tick isn't stored yet: putting a stopped SKU back with 1 active makes 2, so
// the goods becomes multiple, and stopping one of 2 leaves 1. With 1 active, stopping is refused.
// The new flag is just noted here; SaveInTransaction writes it on an edit.
void CGoodsSpecNewWindow::OnBlockUpChanged() {
  if (settingBox_ || view_) return;
  const bool blocked = GetCtrlBool(this, "#chk_blockup", false);
  long long active = 0;
  try {
    active = SkuFirstInt(kSkuActiveSkus, {db::SqlValue(goodsId_)}).value_or(0);
  } catch (const std::exception& e) {
    AppendLogLine(std::string("SKU editor\tblock-up\t") + db::ErrorMessage(e), kSkuLogName);
    return Say(L"网络错误，请重试");
  }
  const auto setBox = [this](bool on) {
    // Setting the box from code can raise the same event again; the flag makes the handler ignore
    // that round.
    settingBox_ = true;
    SetCtrlBool(this, "#chk_blockup", on);
    settingBox_ = false;
  };
  if (!blocked) {
    if (active != 1) return;
    if (AskYesNo(kSkuCaption, hwnd(), L"货品目前是单规格的，增加此规格后，货品将变成多规格，你确定增加规格?")) {
      multiSpec_ = 1;
      multiSpecChanged_ = true;
    } else {
      setBox(true);
    }
    return;
  }
  if (active == 2) {
    if (AskYesNo(kSkuCaption, hwnd(), L"货品目前是多规格的，停用此规格后，货品将变成单规格，你确定停用规格?")) {
      multiSpec_ = 0;
      multiSpecChanged_ = true;
    } else {
      setBox(false);
    }
  } else if (active == 1) {
    Say(L"货品目前是单规格的，不能停用");
    setBox(false);
  }
}

void CGoodsSpecNewWindow::OnPicture() {
  if (view_) return;
  // A fresh choice: what was inherited or picked before is replaced, not mixed in.
  goods_common::PictureChoice chosen;
  // A choice that isn't completed returns here with picture_ unchanged. On an edit,
  // pictureChanged_ alone is enough to make OnSave go on.
  if (!goods_common::ChoosePicture(hwnd(), FindCtrl(this, "#goods_spec_picture"), chosen)) return;
  picture_ = chosen;
  pictureChanged_ = true;
  if (form_) form_.set_attribute(L"bChange", L"1");
}

void CGoodsSpecNewWindow::OnCancel() { htmlayout::CCoolWindow::CloseWithResult(this, 2); }

bool CGoodsSpecNewWindow::CheckInput() {
  const std::wstring specCode = SkuTrimBlanks(GetCtrlText(this, "[field=SpecCode]", L""));
  const std::wstring merchant = SkuTrimBlanks(GetCtrlText(this, "[field=SpecBarCode]", L""));
  const std::wstring barcode = SkuTrimBlanks(GetCtrlText(this, "[field=BarCode]", L""));
  const auto focus = [this](const char* sel) {
    if (element e = FindCtrl(this, sel)) e.set_state(htmlayout::STATE_FOCUS);
    return false;
  };
  // A merchant code held by another SKU stops the save, while a repeated spec code or an empty
  // barcode can be confirmed by the user. For a new SKU specId_ is 0, so the exclusion by id
  // leaves out none of the stored ones.
  try {
    if (SkuFirstInt(kSkuMerchantCode, {SkuText(merchant), db::SqlValue(specId_)}))
      return Say(L"系统中已存在该商家编码，请重新输入!", "[field=SpecBarCode]"), false;
    if (SkuFirstInt(kSkuSpecCode, {db::SqlValue(goodsId_), SkuText(specCode), db::SqlValue(specId_)}) &&
        !AskYesNo(kSkuCaption, hwnd(), L"该货品已存在同名的规格码，是否继续?"))
      return focus("[field=SpecCode]");
    if (barcode.empty()) {
      if (!AskYesNo(kSkuCaption, hwnd(), L"条码为空, 是否继续?")) return focus("[field=BarCode]");
    } else if (specId_ < 1) {
      if (SkuFirstInt(kSkuBarcodeAny, {SkuText(barcode)}) &&
          !AskYesNo(kSkuCaption, hwnd(), L"系统中其他货品已存在相同的条码, 是否继续?"))
        return focus("[field=BarCode]");
    } else if (GetCtrlText(this, "[field=BarCode]", L"") != loadedBarcode_) {
      // An unchanged barcode is not looked up, since it would find this SKU's own row. A changed
      // one is refused if this SKU already holds it and needs a yes if another does.
      if (SkuFirstInt(kSkuBarcodeMine, {SkuText(barcode), db::SqlValue(specId_)}))
        return Say(L"货品已存在相同的条码", "[field=BarCode]"), false;
      if (SkuFirstInt(kSkuBarcodeOther, {SkuText(barcode), db::SqlValue(specId_)}) &&
          !AskYesNo(kSkuCaption, hwnd(), L"系统中其他货品已存在相同的条码, 是否继续?"))
        return focus("[field=BarCode]");
    }
  } catch (const std::exception& e) {
    AppendLogLine(std::string("SKU editor\tchecks\t") + db::ErrorMessage(e), kSkuLogName);
    return Say(L"网络错误，请重试"), false;
  }
  return true;
}

bool CGoodsSpecNewWindow::AskStopWithStock() {
  if (!GetCtrlBool(this, "#chk_blockup", false)) return true;
  try {
    // Both signs are asked about because warehouses can differ: with 5 in one and -2 in another,
    // each count is 1 and the user answers two questions. A no to either keeps the editor open.
    if (SkuFirstInt(kSkuStockAbove, {db::SqlValue(goodsId_)}).value_or(0) >= 1 &&
        !AskYesNo(kSkuCaption, hwnd(), L"此货品有库存，是否停用?"))
      return false;
    if (SkuFirstInt(kSkuStockBelow, {db::SqlValue(goodsId_)}).value_or(0) >= 1 &&
        !AskYesNo(kSkuCaption, hwnd(), L"此货品有仓库为负库存，是否停用？"))
      return false;
  } catch (const std::exception& e) {
    return Say(db::ErrorMessageW(e)), false;
  }
  return true;
}

void CGoodsSpecNewWindow::OnSave() {
  if (!form_ || view_) return;
  // An untouched existing SKU closes as if cancelled. A new one goes on even with its defaults
  // unedited.
  if (specId_ >= 1 && !form_.has_attribute(L"changed") && !pictureChanged_)
    return htmlayout::CCoolWindow::CloseWithResult(this, 2);
  const std::wstring name = GetCtrlText(this, "[field=SpecName]", L"");
  if (!CheckInput() || !AskStopWithStock()) return;
  const int specBefore = specId_;
  const db::GuardedResult r = db::GuardedChange(
      specBefore >= 1 ? "SKU editor change" : "SKU editor save",
      [&] {
        // Each run starts from the same state. An insert sets specId_ to the new row's id, and
        // without the reset a second run would take the update branch for a row that was rolled
        // back; a log line left from the first run would mislead the check below.
        savedLogLine_ = 0;
        specId_ = specBefore;
        SaveInTransaction(name);
      },
      // The goods log line goes with the SKU: there, all of the save is.
      [&] {
          if (!(savedLogLine_ > 0)) return false;
          long long n = 0, line = savedLogLine_;
          int key = goodsId_;
          RunSql(*CreateDbConnection(), "SELECT COUNT(*) FROM g_goods_editlog WHERE RecID=:RecID AND GoodsID=:Key"),
              soci::into(n), soci::use(line, "RecID"), soci::use(key, "Key");
          return n > 0;
        });
  if (r.outcome == db::GuardedOutcome::kFailed) {
    // Rolled back; the user must learn that nothing was saved.
    specId_ = specBefore;
    if (r.readBack) return Say(L"网络中断，规格未保存，已重新连接，请重新保存");
    AppendLogLine("SKU editor\tsave\t" + r.message, kSkuLogName);
    return Say(qv::Utf8ToWide(r.message));
  }
  if (r.outcome != db::GuardedOutcome::kDone) {
    // May be stored: the editor ends so the list is read again, and nothing is sent twice.
    Say(L"操作结果未知，已重新读取，请核对");
    return htmlayout::CCoolWindow::CloseWithResult(this, 1);
  }
  if (r.readBack) Say(L"网络中断，已重新连接并核对：保存成功");
  if (specBefore >= 1 && param_ && param_->is_map()) param_->set_item("bMultiSpec", json::value(multiSpec_));
  htmlayout::CCoolWindow::CloseWithResult(this, 1);
}

long long CGoodsSpecNewWindow::LastGoodsLogLine() const {
  long long last = 0;
  // MAX over no rows gives one NULL row, which soci reports through the indicator; without one the
  // fetch would throw. A goods without log lines yields 0.
  soci::indicator ind = soci::i_null;
  int goods = goodsId_;
  RunSql(*CreateDbConnection(), "SELECT MAX(RecID) FROM g_goods_editlog WHERE GoodsID=:GoodsID"),
      soci::into(last, ind), soci::use(goods, "GoodsID");
  return ind == soci::i_ok ? last : 0;
}

void CGoodsSpecNewWindow::SaveInTransaction(const std::wstring& name) {
  // A throw anywhere below leaves before Commit, so the SKU, its barcode, the multi-spec flag and
  // the log line stand or fall together.
  CTransactionGuard guard(CreateDbConnection());
  const std::wstring barcode = GetCtrlText(this, "[field=BarCode]", L"");
  json::value answer;
  const bool isNew = specId_ < 1;
  if (isNew) {
    form_.xcall("insert", {json::value("goods_mgr__insert_spec_detail"), json::value(goodsId_)}, &answer);
    SkuRaiseOnFailure(answer);
    specId_ = ValueToInt(answer.get_item("insert_id"), 0);
    if (specId_ < 1) throw std::runtime_error("新建规格失败!");
    ExecuteSql("goods_mgr__insert_barcode", {db::SqlValue(specId_), SkuText(barcode)});
    GoodsUtils::InsertGoodsEditLog(goodsId_, L"新建规格：" + name);
  } else {
    if (multiSpecChanged_) ExecuteSql(kSkuSetMultiSpec, {db::SqlValue(multiSpec_), db::SqlValue(goodsId_)});
    std::wstring summary = L"更新规格 " + goods_detail::ChangeText(loaded_, false);
    if (pictureChanged_) summary += L"修改规格图片";
    form_.xcall("update", {json::value("goods_mgr__update_spec_detail"), json::value(specId_)}, &answer);
    SkuRaiseOnFailure(answer);
    // The barcode is replaced by deleting the loaded one and inserting the current one, even if
    // the two are equal. Mind the value order: the delete takes the barcode first, the insert the
    // SpecID first.
    ExecuteSql("goods_mgr__delete_barcode", {SkuText(loadedBarcode_), db::SqlValue(specId_)});
    ExecuteSql("goods_mgr__insert_barcode", {db::SqlValue(specId_), SkuText(barcode)});
    GoodsUtils::InsertGoodsEditLog(goodsId_, summary);
  }
  // A new SKU stores the picture it inherited or was given; an edit only a chosen one.
  if (isNew || pictureChanged_) goods_common::StoreGoodsPicture(picture_, goods_common::PictureTarget::kSku, specId_);
  // Read after the log insert and before the commit: if the connection breaks during the commit,
  // the check in OnSave looks for this very line.
  savedLogLine_ = LastGoodsLogLine();
  guard.Commit();
}

QV_REGISTER_WINDOW(CGoodsSpecNewWindow);
