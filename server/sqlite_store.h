#pragma once
#include <memory>
#include <string>

#include "result_store.h"

// One file in WAL mode, created with its schema on first open. One connection shared
// under a lock: SQLite writes one transaction at a time anyway.
std::unique_ptr<ResultStore> OpenSqliteStore(const std::string& path, bool durable = false);
