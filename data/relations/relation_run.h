#pragma once
namespace rt {
// Installs RelationRun as the handler of FILEREL.
void InstallRelationRun();
}  // namespace rt
