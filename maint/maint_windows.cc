#include "maint/maint_windows.h"

#include "foundation/removed_feature.h"

namespace rt {

// Maintenance windows are still to come.
Code MantWindow(TextSlice, uint16_t) { return FeatureRemoved("MantWindow"); }
Code DocumentEntry(TextSlice) { return FeatureRemoved("DocumentEntry"); }

}  // namespace rt
