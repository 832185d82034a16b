#pragma once
// The print batch number of a print run: "PC" and the workstation's local time to
// the second (16 characters). Delivery notes, waybill printing and the print
// centre's own batch action share it.
#include <string>

// Never the same number twice in one process: a second run within the same second
// takes the next unused second, so two runs never merge into one batch.
std::wstring MakePrintBatchNo();
