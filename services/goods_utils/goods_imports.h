#pragma once
// The goods imports: barcodes, SN codes, goods with their SKUs, combination packs
// and the goods attributes (outer codes, sales points, providers, shipping
// warehouses per goods and per province). Each entry runs the common import run
// (services/list_import/import_run.h) with the calling window as owner; each row
// callback checks one sheet row and accepts or refuses it.
#include <string>
#include <vector>

#include "platform/win/win.h"
#include "services/list_import/import_run.h"

namespace GoodsUtils {

ListImport::ImportEnd ImportBarcodes(win::HWND parent);
ListImport::ImportEnd ImportSnCodes(win::HWND parent);
void ImportSpecs(win::HWND parent);
void ImportFitGoods(win::HWND parent);
void ImportOuterCodes(win::HWND parent);
void ImportSalesGrades(win::HWND parent);
ListImport::ImportEnd ImportProviderGoods(win::HWND parent);
void ImportGoodsWarehouses(win::HWND parent);
void ImportGoodsWarehouseProvinces(win::HWND parent);

void AppendBarcodeImportRow(ListImport::ImportRunContext& context, const ListImport::ImportRow& row);
void AppendSnCodeImportRow(ListImport::ImportRunContext& context, const ListImport::ImportRow& row);
void AppendSpecImportRow(ListImport::ImportRunContext& context, const ListImport::ImportRow& row);
void AppendFitGoodsImportRow(ListImport::ImportRunContext& context, const ListImport::ImportRow& row);
void AppendOuterCodeImportRow(ListImport::ImportRunContext& context, const ListImport::ImportRow& row);
void AppendSalesGradeImportRow(ListImport::ImportRunContext& context, const ListImport::ImportRow& row);
void AppendProviderGoodsImportRow(ListImport::ImportRunContext& context, const ListImport::ImportRow& row);
void AppendGoodsWarehouseImportRow(ListImport::ImportRunContext& context, const ListImport::ImportRow& row);
void AppendGoodsWarehouseProvinceImportRow(ListImport::ImportRunContext& context,
                                           const ListImport::ImportRow& row);

// The members as the run sees them (heading maps already chosen): for tests and
// benchmarks that drive a member's rows without the file choice.
ListImport::ImportMember BarcodeImport();
ListImport::ImportMember SnCodeImport();
ListImport::ImportMember SpecImport();
ListImport::ImportMember FitGoodsImport();
ListImport::ImportMember OuterCodeImport();
ListImport::ImportMember SalesGradeImport();
ListImport::ImportMember ProviderGoodsImport();
ListImport::ImportMember GoodsWarehouseImport();
ListImport::ImportMember GoodsWarehouseProvinceImport();

// The goods-and-SKU sheet's import-table columns in order and its own heading map
// ("(Brand,品牌)(ClassName,分类)..."), shared by the imports that stage SKUs.
std::vector<std::string> SpecImportColumns();
std::wstring SpecImportOwnHeadings();

}  // namespace GoodsUtils
