#pragma once
// Hands the login's rights to page initialisation (a start-up step runs it).
namespace BasicTools {

void InstallPageRights();

}  // namespace BasicTools
