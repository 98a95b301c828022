// The index of file names a find reads: an FTS5 table of trigrams of each
// name's FindKey, kept by triggers on the files table.
#ifndef TABULON_PLATFORM_SQLITE_SQLITE_FIND_INDEX_H_
#define TABULON_PLATFORM_SQLITE_SQLITE_FIND_INDEX_H_

#include <sqlite3.h>

#include <string>
#include <vector>

namespace tabulon {

// The step of the layout that makes the index of the files already there.
extern const char* const kFindIndexMigration;

// The SQL function tabulon_find_key(name) the triggers call; every
// connection that writes files needs it. Returns SQLite's code.
int RegisterFindKey(sqlite3* db);

// The FTS5 query of names holding every fragment of one of the lists.
std::string FindIndexMatch(const std::vector<std::vector<std::string>>& any_of);

}  // namespace tabulon

#endif  // TABULON_PLATFORM_SQLITE_SQLITE_FIND_INDEX_H_
