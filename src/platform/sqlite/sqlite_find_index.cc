#include "platform/sqlite/sqlite_find_index.h"

#include <string_view>

#include "text/find_key.h"

namespace tabulon {

// Contentless: the names are in the files table, the index keeps only the
// trigrams and the file's id as its rowid. Trigrams of the key, which is
// folded already, so the tokenizer folds nothing more.
const char* const kFindIndexMigration = R"(
CREATE VIRTUAL TABLE file_names USING fts5(
  key, content='', columnsize=0, tokenize='trigram case_sensitive 1');
INSERT INTO file_names(rowid, key) SELECT id, tabulon_find_key(name) FROM files;
CREATE TRIGGER file_named AFTER INSERT ON files BEGIN
  INSERT INTO file_names(rowid, key) VALUES(new.id, tabulon_find_key(new.name));
END;
CREATE TRIGGER file_unnamed AFTER DELETE ON files BEGIN
  INSERT INTO file_names(file_names, rowid, key)
    VALUES('delete', old.id, tabulon_find_key(old.name));
END;
CREATE TRIGGER file_renamed AFTER UPDATE OF name ON files BEGIN
  INSERT INTO file_names(file_names, rowid, key)
    VALUES('delete', old.id, tabulon_find_key(old.name));
  INSERT INTO file_names(rowid, key) VALUES(new.id, tabulon_find_key(new.name));
END;
)";

namespace {

void FindKeyFunction(sqlite3_context* context, int, sqlite3_value** values) {
  const void* data = sqlite3_value_blob(values[0]);
  const int size = sqlite3_value_bytes(values[0]);
  const std::string key =
      data == nullptr
          ? std::string()
          : FindKey(std::string_view(static_cast<const char*>(data),
                                     static_cast<std::size_t>(size)));
  sqlite3_result_text(context, key.data(), static_cast<int>(key.size()),
                      SQLITE_TRANSIENT);
}

}  // namespace

int RegisterFindKey(sqlite3* db) {
  return sqlite3_create_function_v2(
      db, "tabulon_find_key", 1,
      SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
      FindKeyFunction, nullptr, nullptr, nullptr);
}

std::string FindIndexMatch(
    const std::vector<std::vector<std::string>>& any_of) {
  std::string match;
  for (const std::vector<std::string>& all_of : any_of) {
    if (!match.empty()) match += " OR ";
    match += '(';
    for (std::size_t i = 0; i < all_of.size(); ++i) {
      if (i > 0) match += " AND ";
      // A phrase: its trigrams one after the other.
      match += '"';
      for (char c : all_of[i]) {
        if (c == '"') match += '"';
        match += c;
      }
      match += '"';
    }
    match += ')';
  }
  return match;
}

}  // namespace tabulon
