#pragma once
// Catalogue windows opened by name from the embedded page archive, over the dti test
// peer whose SQLite tables carry the reference schema's columns of the catalogues.

#include <functional>
#include <string>

#include "app/core/gui_task.h"
#include "app/core/named_objects.h"
#include "app/framework/view.h"
#include "app/loaders/res_loader.h"
#include "app/registry/window_registry.h"
#include "db/catalog/sql_catalog.h"
#include "platform/htmlayout/input.h"
#include "support/stand_in_windows.h"
#include "tests/app/app_fixture.h"
#include "tests/services/export_fixture.h"

namespace qvtest {

inline const char* kCatalogueTables = R"(
drop table g_cfg_warehouselist;
drop table g_cfg_logisticlist;
create table g_cfg_ui_layout(RecID INTEGER PRIMARY KEY AUTOINCREMENT, Type INT DEFAULT 0, UserID INT DEFAULT 0,
  LayoutName VARCHAR(255), LayoutData VARCHAR(4000));
create table g_cfg_warehouselist(WarehouseID INTEGER PRIMARY KEY AUTOINCREMENT, bBlockUp TINYINT DEFAULT 0,
  OrderPos INT DEFAULT 0, WarehouseName VARCHAR(255) DEFAULT '', WarehouseType INT DEFAULT 0);
create table g_cfg_shoplist(ShopID INTEGER PRIMARY KEY AUTOINCREMENT, bBlockUp TINYINT DEFAULT 0,
  OrderPos INT DEFAULT 0, PlatformAccount VARCHAR(255) DEFAULT '', ShopName VARCHAR(255) DEFAULT '',
  ShopType INT DEFAULT 0);
create table g_cfg_providerlist(ProviderID INTEGER PRIMARY KEY AUTOINCREMENT, Adr VARCHAR(255) DEFAULT '',
  Balance DECIMAL DEFAULT 0, bBlockUp TINYINT DEFAULT 0, Email VARCHAR(255) DEFAULT '',
  LinkMan VARCHAR(255) DEFAULT '', OrderPos INT DEFAULT 0, ProviderName VARCHAR(255) DEFAULT '',
  ProviderNO VARCHAR(255) DEFAULT '', Remark VARCHAR(255) DEFAULT '', Tel VARCHAR(255) DEFAULT '');
create table g_cfg_logisticlist(LogisticID INTEGER PRIMARY KEY AUTOINCREMENT, bBlockUp TINYINT DEFAULT 0,
  LogisticCode VARCHAR(255) DEFAULT '', LogisticName VARCHAR(255) DEFAULT '', OrderPos INT DEFAULT 0);
create table g_cfg_otherlist(RecID INTEGER PRIMARY KEY AUTOINCREMENT, ExtraID INT DEFAULT 0,
  Extra VARCHAR(255) DEFAULT '', ListNO VARCHAR(255) DEFAULT '', ListType INT DEFAULT 0,
  ListValue VARCHAR(255) DEFAULT '', OrderPos INT DEFAULT 0, OtherListType INT DEFAULT 0);
create table g_cfg_inoutitemlist(ItemID INTEGER PRIMARY KEY AUTOINCREMENT, bBlockUp TINYINT DEFAULT 0,
  bCost TINYINT DEFAULT 0, bOtherIn TINYINT DEFAULT 0, ItemName VARCHAR(255) DEFAULT '', ItemType INT DEFAULT 0);
create table g_cfg_otherunits(UnitID INT DEFAULT 0, Balance DECIMAL DEFAULT 0, bBlockUp TINYINT DEFAULT 0,
  UnitName VARCHAR(255) DEFAULT '');
create table g_cfg_shelflist(ShelfID INTEGER PRIMARY KEY AUTOINCREMENT, WarehouseID INT DEFAULT 0,
  ShelfName VARCHAR(255) DEFAULT '');
create table g_cfg_positionslist(PositionsID INTEGER PRIMARY KEY AUTOINCREMENT, ShelfID INT DEFAULT 0,
  PositionsName VARCHAR(255) DEFAULT '');
)";

class SettingsTest : public ServicesWindowTest {
 protected:
  void SetUp() override {
    ServicesWindowTest::SetUp();
    db_.Exec(kCatalogueTables);
  }

  // Runs the window modally; `act` runs inside it once it is open.
  int Run(const char* name, void* param, std::function<void(htmlayout::CCoolWindow*)> act) {
    PostGuiTask([act] {
      htmlayout::CCoolWindow* w = FirstOpenWindow();
      act(w);
      // A step that did not end the window (or failed) must not leave the modal
      // loop waiting for ever.
      if (w && FirstOpenWindow() == w) win::PostMessageW(w->hwnd(), win::WM_CLOSE, 0, 0);
    });
    return RunWindowModalByName(name, owner, param, nullptr);
  }

  // The list's data rows, as "id:text of the cells" joined by "|".
  static std::wstring Rows(const htmlayout::dom::element& list) {
    std::wstring out;
    for (const htmlayout::dom::element& row : list.select_all(L"tr[rec_id]")) {
      if (!out.empty()) out += L'|';
      out += row.get_attribute(L"rec_id", L"") + L":" + row.text();
    }
    return out;
  }
  // The data row whose text holds `text`.
  static htmlayout::dom::element RowWith(const htmlayout::dom::element& list, const std::wstring& text) {
    for (const htmlayout::dom::element& row : list.select_all(L"tr[rec_id]"))
      if (row.text().find(text) != std::wstring::npos) return row;
    return {};
  }

  // First cell of the first row of a query on the peer's tables, as text.
  std::string Query(const std::string& sql) { return db_.FirstText(sql); }

  win::HWND owner = nullptr;
  StandInWindows standIns;
};

}  // namespace qvtest
