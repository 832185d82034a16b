# Settings of the demo workstation, written into the program's local configuration
# (<data folder>/Quorvane/config.qvx, README.md) only where the user has none:
# 打印前总提示选择打印机 is off (show_printer_dlg 0), so 打印发货单 prints on the printer
# chosen in 打印机设置 (the system's default until one is) without asking every time.
# A configuration still in its older place is left for the program to move first.
qv_demo_workstation() {
  local data="${XDG_DATA_HOME:-$HOME/.local/share}"
  local folder="$data/Quorvane"
  local config="$folder/config.qvx"
  if [ ! -e "$config" ]; then
    for old in "$folder/config.db" "${XDG_CONFIG_HOME:-$HOME/.config}/Quorvane/config.db"; do
      [ ! -f "$old" ] || return 0
    done
  fi
  mkdir -p "$folder"
  (umask 077 && sqlite3 "$config" \
    "CREATE TABLE IF NOT EXISTS config (key varchar(64) NOT NULL,value text,PRIMARY KEY(key));
     INSERT OR IGNORE INTO config(key, value) VALUES('show_printer_dlg', '0');")
}
