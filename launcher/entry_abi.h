#pragma once
// The one call between the launcher `quorvane` and libQuorvane.so. Both sides include
// this header; it holds plain C types only, since no memory crosses between the two.
//
// The launcher loads the library by full path with dlopen, looks up QuorvEntry by
// name, calls it once on its main thread and dlcloses the library when it returns.
//
//   extern "C" int QuorvEntry(void* launcherInstance, void* libraryModule,
//                             int argc, wchar_t** argv, int showFlag);
//
//   launcherInstance  a QvLauncherInstance* (below), valid during the call
//   libraryModule     the handle dlopen returned for the library itself
//   argc, argv        the command line as wide strings, argv[0] the launcher's path;
//                     argv[argc] is a null pointer
//   showFlag          always QV_SHOW_NORMAL; the library does not use it
//
// Result: 0 end the program; 1 a newer version is prepared, load again; above 1 the
// version number to switch to (newer version folders are moved aside, then load
// again); negative: the library's start-up failed, the launcher ends.
#include <stdint.h>
#include <wchar.h>

#ifdef __cplusplus
extern "C" {
#endif

// What the launcher hands over as its module instance: who it is and where it lives.
// `size` lets a newer library read an older launcher's block safely.
typedef struct QvLauncherInstance {
  uint32_t size;                 // sizeof(QvLauncherInstance) as the launcher built it
  const wchar_t* programPath;    // absolute path of the launcher executable
  const wchar_t* programFolder;  // its folder, without a trailing '/'
  uint16_t fileVersion[4];       // launcher file version, major first
  uint16_t productVersion[4];    // launcher product version, major first
} QvLauncherInstance;

typedef int (*QuorvEntryFn)(void* launcherInstance, void* libraryModule, int argc, wchar_t** argv,
                            int showFlag);

#define QV_ENTRY_NAME "QuorvEntry"
#define QV_SHOW_NORMAL 1

#define QV_ENTRY_EXIT 0
#define QV_ENTRY_RELOAD 1
#define QV_ENTRY_STARTUP_FAILED (-1)

// The library's export. Declared here so both sides agree on it.
__attribute__((visibility("default"))) int QuorvEntry(void* launcherInstance, void* libraryModule, int argc,
                                                      wchar_t** argv, int showFlag);

#ifdef __cplusplus
}
#endif
