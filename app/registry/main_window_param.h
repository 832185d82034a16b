#pragma once

// The parameter with which the login opens the main window: only then does it show its
// welcome tab, so windows and tests that open "main" by name start with no tabs.
inline constexpr char kMainWindowAtLogin[] = "login";
