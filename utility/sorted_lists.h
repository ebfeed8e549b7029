#pragma once
namespace rt {
// Installs the sorted-list store as the handler of SORT$.
void InstallSortedLists();
}  // namespace rt
