// Picks the back end from the --db text.
#include "postgres_store.h"
#include "result_store.h"
#include "sqlite_store.h"

std::unique_ptr<ResultStore> OpenResultStore(const std::string& spec, int connections) {
  if (spec.rfind("sqlite:", 0) == 0) {
    std::string path = spec.substr(7);
    if (path.empty()) throw StoreError("--db sqlite: needs a file name.");
    return OpenSqliteStore(path);
  }
  if (spec.rfind("postgresql://", 0) == 0 || spec.rfind("postgres://", 0) == 0)
    return OpenPostgresStore(spec, connections);
  throw StoreError("--db must be sqlite:FILE or postgresql://...: " + spec);
}
