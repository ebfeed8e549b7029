#include "screens/geometry.h"

namespace rt {

namespace {
ScreenGeometry default_geometry;
}  // namespace

void SetDefaultGeometry(const ScreenGeometry& geometry) { default_geometry = geometry; }
const ScreenGeometry& DefaultGeometry() { return default_geometry; }

}  // namespace rt
