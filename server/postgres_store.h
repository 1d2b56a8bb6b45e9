#pragma once
#include <memory>
#include <string>

#include "result_store.h"

// A PostgreSQL database given by a libpq connection string, with a pool of
// `connections` connections (one per server thread), schema applied on open. Commits are
// answered once on disk unless `asyncCommit`.
std::unique_ptr<ResultStore> OpenPostgresStore(const std::string& connection, int connections,
                                               bool asyncCommit = false);
