// The process's one connection to the database server, and running
// statements on it with the runtime's error codes.
//
// Every failure gives 162 (SQLERROR) with an error text that names what
// failed and, for the connection, the host and database; it is latched for
// the "SQLCONNECT" or "SQLEXEC" module. No text ever holds the password.
#pragma once

#include <libpq-fe.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/codes.h"

namespace rt::pg {

struct Settings {
  std::string host;  // a name, an address, or a folder holding the server's socket
  std::string database;
  std::string user;      // empty: libpq's default
  std::string password;  // empty: PGPASSFILE or the usual libpq environment
};

void configure(const Settings& settings);
const Settings& settings();
// The connection, made on first use: 162 with message 0021's text, the host
// and database, and the server's reason when it cannot be made. `what`
// names the operation that needs it.
Code connect(PGconn** conn, const std::string& what = "connecting");
// configure, then connect.
Code connectTo(const Settings& settings);
// Closes the connection (a unit of work still open is taken back).
void disconnect();

// A statement's parameter: bytes, sent as they are (bytea, or int8 in
// network order).
struct Param {
  const char* data;
  int length;
};
// An int8 parameter's bytes.
std::string int8(int64_t value);
int64_t int8At(const PGresult* result, int row, int column);

// The result of a statement, freed with it.
struct Result {
  PGresult* res = nullptr;
  Result() = default;
  explicit Result(PGresult* r) : res(r) {}
  Result(Result&& other) noexcept : res(other.res) { other.res = nullptr; }
  Result& operator=(Result&& other) noexcept {
    std::swap(res, other.res);
    return *this;
  }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  ~Result() { PQclear(res); }
  int rows() const { return PQntuples(res); }
};

// Runs a statement without parameters (text results); `what` names the
// operation in the error text.
Code run(const std::string& sql, const std::string& what, Result* out = nullptr);
// Runs the statement prepared as `name` (prepared from `sql` on first use)
// with binary parameters and binary results.
Code runPrepared(const std::string& name, const std::string& sql, const std::vector<Param>& params,
                 const std::string& what, Result* out);
// Starts a COPY ... FROM STDIN; the data goes to the connection given.
Code beginCopy(const std::string& sql, const std::string& what, PGconn** conn);
// The rows a statement changed.
int changedRows(const Result& result);

// A unit of work: BEGIN, then COMMIT or ROLLBACK. While one is open, a
// connection lost is not made again until it ends: what the unit wrote
// before is gone with the connection, and nothing after may be kept alone.
Code beginWork();
// 162 when the server took the unit back (a statement in it failed).
Code commitWork();
void rollbackWork();
// Whether a unit of work is open.
bool inWork();

// The message of a table that does not exist.
inline constexpr char kTableMissing[] = "0054";

// 162 with the text of the message numbered `message` (as "0054"), then
// the detail, host and database in brackets; latched for "SQLEXEC".
Code messageFailure(const char* message, const std::string& detail);

// Runs `work` in a transaction opened by `begin` (kBegin, or kBeginSnapshot
// for reads that must see one snapshot throughout): committed when it gives
// 0, taken back otherwise, its code given.
inline constexpr char kBegin[] = "BEGIN";
inline constexpr char kBeginSnapshot[] = "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY";
Code inTransaction(const char* begin, const std::string& what, const std::function<Code()>& work);

// A quoted identifier.
std::string quoteName(const std::string& name);

}  // namespace rt::pg
