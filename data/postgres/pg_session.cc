/*
 * Keeps one process-wide libpq connection, opened lazily by connect from the configured settings
 * and reused by run, runPrepared and beginCopy. Every failure goes through Fail, which sets the
 * error text and latches SqlError under a module. A statement failure that finds the connection
 * gone closes it; if a unit of work was open, g_work_lost makes connect refuse until beginWork,
 * commitWork or rollbackWork clears it, since the server discards an open transaction when the
 * connection drops. Prepared statement names are tracked per connection and forgotten on every
 * reconnect.
 */
#include "data/postgres/pg_session.h"

#include <cstdlib>
#include <cstring>
#include <set>

#include "foundation/error_latch.h"
#include "foundation/messages.h"
#include "foundation/string_area.h"
#include "foundation/text.h"

namespace rt::pg {

namespace {

Settings g_settings;
PGconn* g_conn = nullptr;
// Names prepared on the current connection; prepared statements live in the server session, so
// this is cleared whenever the connection changes.
std::set<std::string> g_prepared;
// Set only by beginWork; inTransaction leaves it alone.
bool g_in_work = false;
bool g_work_lost = false;  // the connection went while a unit of work was open

constexpr char kConnectionFail[] = "0021";
// The SQLSTATE for an undefined table.
constexpr char kUndefinedTable[] = "42P01";

std::string Message(const char* number) {
  AreaMark mark;
  const TextSlice message = MessageText(T(number));
  return message.is_error() ? std::string() : std::string(message.ptr, message.len);
}

// The server's message without its trailing line break.
std::string Reason(const PGconn* conn) {
  // A null connection means libpq could not allocate one, hence the fixed text.
  std::string text = conn != nullptr ? PQerrorMessage(conn) : "out of memory";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

Code Fail(uint16_t module, const std::string& text) {
  SetErrorText(err::SqlError, TextOf(text), false);
  LatchError(1, module, err::SqlError, err::SqlError);
  return err::SqlError;
}

std::string Where() {
  return "host " + (g_settings.host.empty() ? std::string("(default)") : g_settings.host) +
         ", database " + g_settings.database;
}

// A failed statement; a connection found lost is closed, so the next
// operation tries to connect again.
Code ExecFailure(const std::string& what, const PGresult* result) {
  std::string reason = result != nullptr ? PQresultErrorMessage(result) : "";
  if (reason.empty()) reason = Reason(g_conn);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
  // A table dropped under a running process: message 0054 before the reason.
  const char* state = result != nullptr ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  if (state != nullptr && std::strcmp(state, kUndefinedTable) == 0) {
    reason = Message(kTableMissing) + ": " + reason;
  }
  // Checked after every failed statement, since a dropped connection surfaces only as a failure.
  const bool lost = PQstatus(g_conn) != CONNECTION_OK;
  if (lost) {
    disconnect();
    if (g_in_work) g_work_lost = true;
  }
  return Fail(mod::SqlExec,
              what + ": " + (lost ? "connection lost (" + Where() + "): " : "") + reason);
}

bool Succeeded(const PGresult* result) {
  const ExecStatusType status = PQresultStatus(result);
  return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

}  // namespace

// Disconnecting first makes the next operation connect with the new settings.
void configure(const Settings& settings) {
  disconnect();
  g_settings = settings;
}

const Settings& settings() {
  return g_settings;
}

Code connect(PGconn** conn, const std::string& what) {
  if (g_conn != nullptr) {
    *conn = g_conn;
    return err::Ok;
  }
  // Reconnecting here would let later statements run outside the transaction the server already
  // discarded.
  if (g_work_lost) {
    return Fail(mod::SqlExec, what + ": connection lost (" + Where() +
                                  ") during a unit of work: nothing of it was written");
  }
  const char* keys[] = {"host", "dbname", "user", "password", nullptr};
  const char* values[] = {g_settings.host.c_str(), g_settings.database.c_str(),
                          g_settings.user.c_str(), g_settings.password.c_str(), nullptr};
  // Empty values are left to libpq's environment and password file.
  for (int i = 0; i < 4; i++) {
    if (values[i][0] == '\0') values[i] = nullptr;
  }
  PGconn* made = PQconnectdbParams(keys, values, 0);
  if (made == nullptr || PQstatus(made) != CONNECTION_OK) {
    const Code code =
        Fail(mod::SqlConnect, Message(kConnectionFail) + " (" + Where() + "): " + Reason(made));
    PQfinish(made);
    return code;
  }
  // The server's notices (a table dropped with its companions, ...) are not
  // the operator's business.
  PQsetNoticeProcessor(
      made, [](void*, const char*) {}, nullptr);
  // Every statement is prepared once and always wants its key index in
  // order; planning it again at each run, as the server does while it
  // weighs a LIMIT parameter, costs more than running it.
  Result tuned(PQexec(made, "SET plan_cache_mode = force_generic_plan"));
  if (!Succeeded(tuned.res)) {
    const Code code = Fail(mod::SqlConnect, "setting up the connection (" + Where() +
                                                "): " + PQresultErrorMessage(tuned.res));
    PQfinish(made);
    return code;
  }
  g_conn = made;
  g_prepared.clear();
  *conn = g_conn;
  return err::Ok;
}

Code connectTo(const Settings& settings) {
  configure(settings);
  PGconn* conn;
  return connect(&conn);
}

void disconnect() {
  if (g_conn != nullptr) PQfinish(g_conn);
  g_conn = nullptr;
  g_prepared.clear();
}

// Big-endian, as PostgreSQL's binary int8: 1 gives seven zero bytes then 01, and -1 gives eight FF
// bytes.
std::string int8(int64_t value) {
  std::string bytes(8, '\0');
  auto v = static_cast<uint64_t>(value);
  for (int i = 7; i >= 0; i--, v >>= 8) bytes[i] = static_cast<char>(v & 0xFF);
  return bytes;
}

// The column must be an 8-byte binary int8, as runPrepared's results are; run's results are text.
int64_t int8At(const PGresult* result, int row, int column) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(PQgetvalue(result, row, column));
  uint64_t v = 0;
  for (int i = 0; i < 8; i++) v = v << 8 | bytes[i];
  return static_cast<int64_t>(v);
}

// PQexec accepts several statements separated by semicolons and returns the last one's result.
Code run(const std::string& sql, const std::string& what, Result* out) {
  PGconn* conn;
  if (Code code = connect(&conn, what)) return code;
  Result result(PQexec(conn, sql.c_str()));
  if (!Succeeded(result.res)) return ExecFailure(what, result.res);
  if (out != nullptr) *out = std::move(result);
  return err::Ok;
}

// A name is prepared only once per connection, so each name must always carry the same SQL;
// parameters are sent and results received in binary.
Code runPrepared(const std::string& name, const std::string& sql, const std::vector<Param>& params,
                 const std::string& what, Result* out) {
  PGconn* conn;
  if (Code code = connect(&conn, what)) return code;
  if (!g_prepared.count(name)) {
    Result prepared(PQprepare(conn, name.c_str(), sql.c_str(), 0, nullptr));
    if (!Succeeded(prepared.res)) return ExecFailure(what, prepared.res);
    g_prepared.insert(name);
  }
  std::vector<const char*> values(params.size());
  std::vector<int> lengths(params.size()), formats(params.size(), 1);
  for (size_t i = 0; i < params.size(); i++) {
    values[i] = params[i].data;
    lengths[i] = params[i].length;
  }
  Result result(PQexecPrepared(conn, name.c_str(), static_cast<int>(params.size()), values.data(),
                               lengths.data(), formats.data(), 1));
  if (!Succeeded(result.res)) return ExecFailure(what, result.res);
  if (out != nullptr) *out = std::move(result);
  return err::Ok;
}

Code beginWork() {
  if (Code code = run("BEGIN", "beginning a unit of work")) return code;
  g_in_work = true;
  g_work_lost = false;
  return err::Ok;
}

Code commitWork() {
  Result result;
  Code code = run("COMMIT", "ending a unit of work", &result);
  // The server answers COMMIT of an aborted transaction with the status ROLLBACK instead of an
  // error.
  if (code == err::Ok && std::strcmp(PQcmdStatus(result.res), "ROLLBACK") == 0) {
    code = Fail(mod::SqlExec, "ending a unit of work: the server took it back");
  }
  g_in_work = false;
  g_work_lost = false;
  return code;
}

// With no connection the server has already discarded the transaction, so only the flags are
// cleared.
void rollbackWork() {
  if (g_conn != nullptr) run("ROLLBACK", "taking back a unit of work");
  g_in_work = false;
  g_work_lost = false;
}

bool inWork() {
  return g_in_work;
}

Code beginCopy(const std::string& sql, const std::string& what, PGconn** conn) {
  if (Code code = connect(conn, what)) return code;
  Result result(PQexec(*conn, sql.c_str()));
  // Only PGRES_COPY_IN counts as success; the caller then streams the rows on the returned
  // connection.
  if (PQresultStatus(result.res) != PGRES_COPY_IN) return ExecFailure(what, result.res);
  return err::Ok;
}

int changedRows(const Result& result) {
  // An empty command count, as for statements that change no rows, reads as 0.
  return std::atoi(PQcmdTuples(result.res));
}

// The begin text chooses the transaction mode, such as kBeginSnapshot; a failed work is rolled
// back only while the connection remains, and its code, not the rollback's, is returned.
Code inTransaction(const char* begin, const std::string& what, const std::function<Code()>& work) {
  if (Code code = run(begin, what)) return code;
  const Code code = work();
  if (code != err::Ok) {
    if (g_conn != nullptr) run("ROLLBACK", what);
    return code;
  }
  return run("COMMIT", what);
}

Code messageFailure(const char* message, const std::string& detail) {
  return Fail(mod::SqlExec, Message(message) + " (" + detail + ", " + Where() + ")");
}

// Embedded quotes are doubled: a"b becomes "a""b".
std::string quoteName(const std::string& name) {
  std::string quoted = "\"";
  for (char c : name) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace rt::pg
