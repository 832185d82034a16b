#pragma once
// The workstation's copy of the server's province, city and district tables, which
// the address pickers read without asking the server.

// Copies the three region tables from the calling thread's server session into
// LocalConfigSession when the server's region version (g_cfg_sys
// 'version_location', none or 0: always) is newer than the local one, then stores
// that version. The copy is one local transaction: any error (soci_error, such as
// 41 for a null cell, or std::bad_cast for a cell of another type) rolls it back,
// keeps the old tables and version, and propagates, so the next login tries again.
void SyncRegionTables();
