#include "data/relations/relation_run.h"
namespace rt {
void InstallRelationRun() {}
}  // namespace rt
