#pragma once
// What the engine keeps for the library's whole life (interned names and styles, the
// node pools) is handed back when the library is unloaded, after every other static
// object of it has gone: an unload must not leave the last load's tables behind, and
// nothing that could still point into them outlives them.
namespace htmlayout {

// Runs `release` once when the library is unloaded (or the process ends), after the
// destructors of every other static object of the library, the last one registered
// first. At most 16 of them.
void ReleaseAtUnload(void (*release)());

}  // namespace htmlayout
