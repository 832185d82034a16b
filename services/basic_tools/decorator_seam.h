#pragma once
// Serves the list decorators (widgets/) the record flags and the logged-in user of
// these services. Installed as a start-up step; tests install it themselves.
namespace BasicTools {

void InstallDecoratorServices();

}  // namespace BasicTools
