// Data files as tables on a PostgreSQL server (pg_table.h has their layout),
// behind the same operations as native files (data_files.h), for many
// processes on many machines at once.
//
// What differs from native files: an update or delete first checks that the
// row still holds buffer 2 (the record as this process read it); when
// another process changed or deleted it meanwhile, the status is
// filestatus::kConcurrentChange and nothing is written. Units of work
// (beginFileWork) are transactions. Moves in key order fetch the following
// entries in batches, so a walk sees another process's changes a batch late.
// A lost connection gives 162 naming the operation; the next operation
// connects again, unless a unit of work was open (see pg_session.h).
#pragma once

#include "data/file_backend.h"
#include "data/postgres/pg_session.h"

namespace rt {

const FileBackend& postgresFileBackend();
// Connects with the settings and makes the server the back end of the
// public operations; 162 (nothing changed) when the connection fails.
Code usePostgres(const pg::Settings& settings);

}  // namespace rt
