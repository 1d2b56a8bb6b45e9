#pragma once
// One import request from query text to the answer line the game shows.
#include <set>
#include <string>

#include "result_store.h"

struct ImportAnswer {
  int Status = 200;
  std::string Text;  // one line, UTF-8
  bool Stored = false;  // the result became the player's best
  std::string Level;    // the level it was for, UTF-8, when the query parsed
};

// With `levels`, a level not among them is refused.
ImportAnswer HandleImport(ResultStore& store, const std::string& query,
                          const std::set<std::string>* levels = nullptr);
// "Anna 1:23 stored, rank 1 of 3 on Upper." or "Anna keeps 1:10, rank 2 of 3 on Upper."
std::string DescribeOutcome(const ImportRequest& result, const ImportOutcome& outcome);
