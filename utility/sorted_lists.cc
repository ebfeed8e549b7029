#include "utility/sorted_lists.h"
namespace rt {
void InstallSortedLists() {}
}  // namespace rt
