#pragma once
// Per-user column layouts of lists, kept on the server in g_cfg_ui_layout and
// cached per name for the process. Writers (column chooser, header menu) remove
// the cache entry of every name they write or delete.
#include <string>

// "sql_" + layout key + "_" + digest of the captions: which columns a list shows.
std::string ColumnOrderLayoutName(const std::string& listKey);
// "lo_" + layout key + "_" + digest of the captions: the widths of its columns.
std::string ColumnWidthLayoutName(const std::string& listKey);

// The current user's LayoutData of the name, or an empty text. A result (also an
// empty one) is cached until a writer removes it; a failed read returns an empty
// text and is not cached, so the next load asks the server again.
std::wstring LoadColumnLayout(const std::string& name);

// Drops what the cache holds for the logged-in user (the layouts and the cached
// rows of choice lists; names carry no user id). The login calls it when a different user logs in.
void ClearUserCaches();
