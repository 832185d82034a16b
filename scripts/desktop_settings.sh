# The desktop settings (GSettings) of the program's toolkit: the file chooser keeps its
# folder, size and columns there. dconf saves them through the session's message bus;
# a session without one (a console, ssh or a container) warns on every save, so there
# they stay in memory for the run, as the tests' windows keep them. A backend chosen
# by the caller stays.
qv_desktop_settings() {
  [ -z "${GSETTINGS_BACKEND:-}" ] || return 0
  [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || return 0
  if [ -n "${XDG_RUNTIME_DIR:-}" ] && [ -S "$XDG_RUNTIME_DIR/bus" ]; then return 0; fi
  export GSETTINGS_BACKEND=memory
}
