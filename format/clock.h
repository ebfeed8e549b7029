// Today's date and the time of day, from the local system clock or the run's
// settings.
//
// CORVANE_TODAY (eight digits YYYYMMDD, a valid date) and CORVANE_NOW (six
// digits HHMMSS, 00..23, 00..59, 00..59) replace the clock for a run, so that
// an application's date logic can be tested and its reports reproduced. A
// setting of any other form is ignored and the clock is read. Both are read
// at every call.
#pragma once

#include <cstdint>

namespace rt {

// Today as year x 10000 + month x 100 + day; 0 when the clock is before 1970.
int32_t Today();

// Milliseconds since local midnight, in whole seconds.
int32_t TimeOfDay();

}  // namespace rt
