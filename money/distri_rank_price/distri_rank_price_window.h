#pragma once
// "DistriRankPriceWindow" (分销级别价格管理), a tab: the distributor ranks and each SKU's
// price per rank, with the change log of the selected price. Topic files: the list
// and ranks (distri_rank_price_window.cpp), one price changed with its log row
// (distri_rank_price_edit.cpp) and the bulk operations (distri_rank_price_bulk.cpp).
#include <string>

#include "app/base/embedded_window.h"
#include "app/registry/window_classes.h"
#include "db/decimal.h"
#include "services/list_import/import_run.h"

namespace soci {
class session;
}

class CDistriRankPriceWindow : public CEmbeddedWindow {
 public:
  static const WindowClassRegistration& Registration();
  ~CDistriRankPriceWindow() override;
  void OnCreate(void* param) override;
  bool HandleEvent(const htmlayout::dom::element& he, unsigned group, void* params) override;

  // A price as typed into the prompt, written with two decimals (empty is 0.00); false
  // for text that is no plain number (a leading minus allowed).
  static bool PriceEntryText(const std::wstring& entered, std::wstring& priceText);
  // Sets one price and logs the change in one transaction; the refusal's text when the
  // price row is gone or no longer holds `oldText` (nothing written), nullptr when done.
  // Failures raise.
  static const wchar_t* ChangeRankPrice(soci::session& s, int rankId, int specId, const std::wstring& oldText,
                                        const std::wstring& newText, int operatorId);

  // The discount typed for a rank: nullptr and `discount` set, or the refusal's text.
  static const wchar_t* ReadDiscount(const std::wstring& text, decimal& discount);
  // The first prices of a rank at the retail prices of the usable SKUs, logged, in one
  // transaction; the refusal's text or nullptr when done. Failures raise.
  static const wchar_t* InitRankPrices(soci::session& s, int rankId, int operatorId);
  // Every price row of the rank whose SKU is usable set to retail price × discount,
  // logged, in one transaction. The rank must exist (checked by the caller).
  static void DiscountRankPrices(soci::session& s, int rankId, const decimal& discount,
                                 const std::wstring& discountText, int operatorId);
  // The sheet import of prices on the session's temporary staging table.
  static ListImport::ImportMember PriceImportMember(int operatorId);

 private:
  void OnSearch();
  void OnCancelSearch();
  bool OnRowClick(const htmlayout::dom::element& he, void* prm);
  void OnModifyPrice();
  void OnAddRank();
  void OnModifyRank();
  void OnDeleteRank();
  bool OnRankSelected(const htmlayout::dom::element& he, void* prm);
  void OnExport();
  void OnSpecDetail();
  void OnImportPrices();
  void OnInitRankPrices();
  void OnDiscountRankPrices();
  void OnSyncSpecs();

  void BindAll();
  void RefreshRankChoices();
  void Say(const std::wstring& text);

  htmlayout::dom::element priceLog_;
  htmlayout::dom::element priceList_;
  htmlayout::dom::element rankList_;
  htmlayout::dom::element searchRank_;
  htmlayout::dom::element rankInitPrice_;
};
