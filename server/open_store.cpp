// Picks the back end from the --db text.
#include "postgres_store.h"
#include "result_store.h"
#include "sqlite_store.h"

std::unique_ptr<ResultStore> OpenResultStore(const std::string& dbArg, int connections,
                                             bool durable, bool asyncCommit) {
  if (dbArg.rfind("sqlite:", 0) == 0) {
    std::string path = dbArg.substr(7);
    if (path.empty()) throw StoreError("--db sqlite: needs a file name.");
    return OpenSqliteStore(path, durable);
  }
  if (dbArg.rfind("postgresql://", 0) == 0 || dbArg.rfind("postgres://", 0) == 0)
    return OpenPostgresStore(dbArg, connections, asyncCommit && !durable);
  throw StoreError("--db must be sqlite:FILE or postgresql://...: " + dbArg);
}
