#pragma once
// The compiled catalog table (generated from db/catalog/ at build time). Only the
// catalog's own lookups use it.
#include <cstddef>

#include "db/catalog/sql_catalog.h"

namespace catalog_table {

// Records in byte order of their keys.
extern const SqlCatalogRecord kRecords[];
extern const std::size_t kRecordCount;
// Every key of the catalog, with or without a record, in byte order.
extern const char* const kKeys[];
extern const std::size_t kKeyCount;

}  // namespace catalog_table
