#include "platform/sqlite/sqlite_catalog_store.h"

#include <sqlite3.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/sqlite/sqlite_find_index.h"
#include "text/messages.h"

namespace tabulon {
namespace {

// Marks the file as ours, so another program's database is not taken for
// an empty catalogs file.
constexpr int kApplicationId = 0x5441424C;  // "TABL"

// Another program writing makes this one wait this long before it gives up.
constexpr int kBusyMilliseconds = 5000;

// Each step from one version to the next; the first makes an empty file.
// Names are BLOBs: the bytes a directory holds, never altered. File ids are
// kept as rowids so an index of names can refer to them.
const char* const kMigrations[] = {
    R"(
CREATE TABLE catalogs(
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE,
  root BLOB NOT NULL,
  drive BLOB NOT NULL,
  drive_type INTEGER NOT NULL,
  label TEXT NOT NULL, uuid TEXT NOT NULL, fs_type TEXT NOT NULL,
  device TEXT NOT NULL, mount_point BLOB NOT NULL,
  capacity INTEGER, free INTEGER,
  scanned INTEGER NOT NULL,
  details INTEGER NOT NULL,
  pattern BLOB NOT NULL,
  folders INTEGER NOT NULL DEFAULT 0,
  files INTEGER NOT NULL DEFAULT 0,
  bytes INTEGER NOT NULL DEFAULT 0);
CREATE TABLE folders(
  id INTEGER PRIMARY KEY,
  catalog INTEGER NOT NULL REFERENCES catalogs(id) ON DELETE CASCADE,
  path BLOB NOT NULL,
  state INTEGER NOT NULL,
  UNIQUE(catalog, path));
CREATE TABLE files(
  id INTEGER PRIMARY KEY,
  folder INTEGER NOT NULL REFERENCES folders(id) ON DELETE CASCADE,
  name BLOB NOT NULL,
  size INTEGER,
  modified INTEGER,
  track INTEGER, duration REAL, bitrate INTEGER,
  title BLOB, artist BLOB, album BLOB);
CREATE INDEX files_of_folder ON files(folder);
)",
    kFindIndexMigration,
    // A folder reached again through a link names the one it is.
    "ALTER TABLE folders ADD COLUMN alias BLOB;",
    // Why a folder could not be read, as its listing said when it was made.
    "ALTER TABLE folders ADD COLUMN reason TEXT NOT NULL DEFAULT '';",
};

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// A path the library reads as the UTF-8 it is; on Windows a narrow path
// would be read in the ANSI code page.
std::filesystem::path FilePath(const std::string& path) {
#ifdef _WIN32
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
#else
  return std::filesystem::path(path);
#endif
}

// The folder that holds the file, and its journal, is read-only.
bool FolderIsReadOnly(const std::string& path) {
#ifdef _WIN32
  (void)path;
  return false;
#else
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return access(folder.empty() ? "." : folder.c_str(), W_OK) != 0;
#endif
}

// Words for the user for what SQLite said of the file.
std::string Explain(sqlite3* db, int code, const std::string& path) {
  switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Fill(Tr("the catalogs file %s is in use by another program; try "
                     "again once it is done"),
                  {Quoted(path)});
    case SQLITE_NOTADB:
      return Fill(Tr("%s is not a catalogs file"), {Quoted(path)});
    case SQLITE_CORRUPT:
      return Fill(Tr("the catalogs file %s is damaged (cut short or "
                     "overwritten)"),
                  {Quoted(path)});
    case SQLITE_FULL:
      return Fill(Tr("the disk that holds %s is full"), {Quoted(path)});
    case SQLITE_READONLY:
      return Fill(Tr("cannot write the catalogs file %s: it or its folder is "
                     "read-only"),
                  {Quoted(path)});
    case SQLITE_CANTOPEN: {
      // Its journal beside it is made in the folder too.
      if (FolderIsReadOnly(path)) {
        return Fill(Tr("cannot open the catalogs file %s: its folder is "
                       "read-only"),
                    {Quoted(path)});
      }
      const int error = db ? sqlite3_system_errno(db) : 0;
      return error != 0
                 ? Fill(Tr("cannot open the catalogs file %s: %s"),
                        {Quoted(path), std::strerror(error)})
                 : Fill(Tr("cannot open the catalogs file %s"), {Quoted(path)});
    }
    case SQLITE_IOERR:
      return Fill(
          Tr("cannot read or write the catalogs file %s: %s"),
          {Quoted(path), db ? sqlite3_errmsg(db) : sqlite3_errstr(code)});
    default:
      return Fill(
          Tr("the catalogs file %s: %s"),
          {Quoted(path), db ? sqlite3_errmsg(db) : sqlite3_errstr(code)});
  }
}

class Connection {
 public:
  Connection(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}
  ~Connection() { sqlite3_close_v2(db_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  sqlite3* db() const { return db_; }
  const std::string& path() const { return path_; }

  [[noreturn]] void Fail(int code) const {
    throw CatalogError(Explain(db_, code, path_));
  }
  void Check(int code) const {
    if (code != SQLITE_OK && code != SQLITE_ROW && code != SQLITE_DONE) {
      Fail(code);
    }
  }
  void Execute(const char* sql) const {
    Check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr));
  }

 private:
  sqlite3* db_;
  std::string path_;
};

// One prepared statement, reset for each use.
class Statement {
 public:
  Statement(const Connection& connection, const char* sql)
      : connection_(connection) {
    connection_.Check(
        sqlite3_prepare_v2(connection_.db(), sql, -1, &statement_, nullptr));
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    next_ = 1;
    return *this;
  }
  Statement& Bind(std::int64_t value) {
    connection_.Check(sqlite3_bind_int64(statement_, next_++, value));
    return *this;
  }
  Statement& Bind(double value) {
    connection_.Check(sqlite3_bind_double(statement_, next_++, value));
    return *this;
  }
  Statement& BindText(std::string_view text) {
    connection_.Check(sqlite3_bind_text(statement_, next_++, text.data(),
                                        static_cast<int>(text.size()),
                                        SQLITE_TRANSIENT));
    return *this;
  }
  Statement& BindBlob(std::string_view bytes) {
    // An empty name is still a BLOB, not NULL.
    connection_.Check(sqlite3_bind_blob(
        statement_, next_++, bytes.empty() ? "" : bytes.data(),
        static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
    return *this;
  }
  Statement& BindNull() {
    connection_.Check(sqlite3_bind_null(statement_, next_++));
    return *this;
  }
  template <typename T>
  Statement& BindOptional(const std::optional<T>& value) {
    return value ? Bind(*value) : BindNull();
  }
  Statement& BindTag(const std::string& text) {
    return text.empty() ? BindNull() : BindBlob(text);
  }

  // True while there is a row.
  bool Step() {
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    connection_.Fail(code);
  }
  void Run() {
    while (Step()) {
    }
  }
  // The step's own result, to tell a broken constraint from other faults.
  int StepCode() { return sqlite3_step(statement_); }

  bool IsNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
  }
  std::int64_t Int(int column) const {
    return sqlite3_column_int64(statement_, column);
  }
  double Real(int column) const {
    return sqlite3_column_double(statement_, column);
  }
  std::string Bytes(int column) const {
    const void* data = sqlite3_column_blob(statement_, column);
    const int size = sqlite3_column_bytes(statement_, column);
    if (data == nullptr || size <= 0) return {};
    return std::string(static_cast<const char*>(data),
                       static_cast<std::size_t>(size));
  }

 private:
  const Connection& connection_;
  sqlite3_stmt* statement_ = nullptr;
  int next_ = 1;
};

std::int64_t QueryInt(const Connection& connection, const char* sql) {
  Statement statement(connection, sql);
  return statement.Step() ? statement.Int(0) : 0;
}

constexpr const char* kCatalogColumns =
    "SELECT id, name, root, drive, drive_type, label, uuid, fs_type, device, "
    "mount_point, capacity, free, scanned, details, pattern, folders, files, "
    "bytes FROM catalogs ";

CatalogInfo ReadCatalog(const Statement& row) {
  CatalogInfo info;
  info.id = row.Int(0);
  info.name = row.Bytes(1);
  info.root = row.Bytes(2);
  info.drive = row.Bytes(3);
  info.drive_type = static_cast<std::uint32_t>(row.Int(4));
  info.volume.label = row.Bytes(5);
  info.volume.uuid = row.Bytes(6);
  info.volume.fs_type = row.Bytes(7);
  info.volume.device = row.Bytes(8);
  info.volume.mount_point = row.Bytes(9);
  if (!row.IsNull(10)) {
    info.volume.capacity = static_cast<std::uint64_t>(row.Int(10));
  }
  if (!row.IsNull(11)) {
    info.volume.free = static_cast<std::uint64_t>(row.Int(11));
  }
  info.scanned = row.Int(12);
  info.details = static_cast<CatalogDetails>(row.Int(13));
  info.pattern = row.Bytes(14);
  info.folders = row.Int(15);
  info.files = row.Int(16);
  info.bytes = row.Int(17);
  return info;
}

std::optional<std::int64_t> AsInt(const std::optional<std::uint64_t>& value) {
  if (!value) return std::nullopt;
  return static_cast<std::int64_t>(*value);
}

// The columns ReadFile reads, in its order.
constexpr const char* kFileColumns =
    "files.name, files.size, files.modified, files.track, files.duration, "
    "files.bitrate, files.title, files.artist, files.album";

// The file of a row whose kFileColumns start at `first`.
CatalogFile ReadFile(const Statement& row, int first) {
  CatalogFile file;
  file.name = row.Bytes(first);
  if (!row.IsNull(first + 1)) {
    file.size = static_cast<std::uint64_t>(row.Int(first + 1));
    file.modified_ns = row.Int(first + 2);
  }
  if (!row.IsNull(first + 3)) {
    AudioInfo audio;
    audio.track = static_cast<std::uint32_t>(row.Int(first + 3));
    if (!row.IsNull(first + 4)) audio.duration_seconds = row.Real(first + 4);
    if (!row.IsNull(first + 5)) {
      audio.bitrate_kbps = static_cast<std::int32_t>(row.Int(first + 5));
    }
    audio.title = row.Bytes(first + 6);
    audio.artist = row.Bytes(first + 7);
    audio.album = row.Bytes(first + 8);
    file.audio = std::move(audio);
  }
  return file;
}

class SqliteSession : public CatalogSession {
 public:
  SqliteSession(const Connection& connection, CatalogStore::Access access)
      : connection_(connection) {
    connection_.Execute(
        access == CatalogStore::Access::kWrite ? "BEGIN IMMEDIATE" : "BEGIN");
    open_ = true;
    if (access == CatalogStore::Access::kRead) {
      // Takes the snapshot now, so every read sees the same state.
      QueryInt(connection_, "SELECT count(*) FROM catalogs");
    }
  }
  ~SqliteSession() override {
    if (open_)
      sqlite3_exec(connection_.db(), "ROLLBACK", nullptr, nullptr, nullptr);
  }

  std::vector<CatalogInfo> Catalogs() override {
    WriteFiles();
    Statement all(connection_, (std::string(kCatalogColumns) +
                                "ORDER BY name COLLATE NOCASE, name")
                                   .c_str());
    std::vector<CatalogInfo> catalogs;
    while (all.Step()) catalogs.push_back(ReadCatalog(all));
    return catalogs;
  }

  std::optional<CatalogInfo> Find(const std::string& name) override {
    WriteFiles();
    Statement one(connection_,
                  (std::string(kCatalogColumns) + "WHERE name = ?").c_str());
    one.BindText(name);
    if (!one.Step()) return std::nullopt;
    return ReadCatalog(one);
  }

  std::vector<CatalogFolderRow> Folders(std::int64_t catalog) override {
    WriteFiles();
    Statement all(connection_,
                  "SELECT id, path, state, alias, reason FROM folders WHERE "
                  "catalog = ?");
    all.Bind(catalog);
    std::vector<CatalogFolderRow> rows;
    while (all.Step()) {
      CatalogFolderRow row{all.Int(0), all.Bytes(1),
                           static_cast<FolderState>(all.Int(2)), std::nullopt};
      if (!all.IsNull(3)) row.alias = all.Bytes(3);
      row.reason = all.Bytes(4);
      rows.push_back(std::move(row));
    }
    return rows;
  }

  std::vector<CatalogFile> Files(std::int64_t folder) override {
    WriteFiles();
    Statement& files = Prepared(files_, (std::string("SELECT ") + kFileColumns +
                                         " FROM files WHERE folder = ?")
                                            .c_str());
    files.Reset().Bind(folder);
    std::vector<CatalogFile> read;
    while (files.Step()) read.push_back(ReadFile(files, 0));
    return read;
  }

  void EachFile(
      std::int64_t catalog,
      const std::function<void(std::int64_t, CatalogFile&&)>& each) override {
    WriteFiles();
    Statement files(connection_,
                    (std::string("SELECT files.folder, ") + kFileColumns +
                     " FROM files JOIN folders ON files.folder = folders.id "
                     "WHERE folders.catalog = ?")
                        .c_str());
    files.Bind(catalog);
    while (files.Step()) each(files.Int(0), ReadFile(files, 1));
  }

  std::int64_t Version() override {
    WriteFiles();
    return QueryInt(connection_, "PRAGMA data_version");
  }

  bool FindFiles(const NameQuery& query,
                 const std::function<bool(const IndexedFile&)>& each) override {
    WriteFiles();
    std::string sql =
        "SELECT folders.catalog, folders.id, folders.path, files.name, "
        "files.size, files.modified FROM ";
    sql += query.any_of.empty()
               ? "folders JOIN files ON files.folder = folders.id"
               : "file_names JOIN files ON files.id = file_names.rowid "
                 "JOIN folders ON folders.id = files.folder "
                 "WHERE file_names MATCH ?";
    sql += CatalogFilter(query, query.any_of.empty());
    Statement rows(connection_, sql.c_str());
    if (!query.any_of.empty()) rows.BindText(FindIndexMatch(query.any_of));
    for (std::int64_t id : query.catalogs) rows.Bind(id);
    IndexedFile found;
    std::int64_t folder = -1;
    while (rows.Step()) {
      found.catalog = rows.Int(0);
      // A folder's files come together: its path is read once.
      if (rows.Int(1) != folder) {
        folder = rows.Int(1);
        found.folder_path = rows.Bytes(2);
      }
      found.file.name = rows.Bytes(3);
      found.file.size.reset();
      found.file.modified_ns = 0;
      if (!rows.IsNull(4)) {
        found.file.size = static_cast<std::uint64_t>(rows.Int(4));
        found.file.modified_ns = rows.Int(5);
      }
      if (!each(found)) return false;
    }
    return true;
  }

  bool FindFolders(const NameQuery& query,
                   const std::function<bool(const CatalogFolderRow&,
                                            std::int64_t)>& each) override {
    WriteFiles();
    const std::string sql = "SELECT id, path, state, catalog FROM folders" +
                            CatalogFilter(query, true);
    Statement rows(connection_, sql.c_str());
    for (std::int64_t id : query.catalogs) rows.Bind(id);
    while (rows.Step()) {
      const CatalogFolderRow row{rows.Int(0), rows.Bytes(1),
                                 static_cast<FolderState>(rows.Int(2))};
      if (!each(row, rows.Int(3))) return false;
    }
    return true;
  }

  std::int64_t AddCatalog(const CatalogInfo& info) override {
    WriteFiles();
    Statement add(connection_,
                  "INSERT INTO catalogs(name, root, drive, drive_type, label, "
                  "uuid, fs_type, device, mount_point, capacity, free, "
                  "scanned, details, pattern) "
                  "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    BindCatalog(add, info);
    const int code = add.StepCode();
    if ((code & 0xFF) == SQLITE_CONSTRAINT) {
      throw CatalogError(
          Fill(Tr("there is a catalog named '%s' already"), {info.name}));
    }
    if (code != SQLITE_DONE) connection_.Fail(code);
    const std::int64_t id = sqlite3_last_insert_rowid(connection_.db());
    touched_.insert(id);
    return id;
  }

  void UpdateCatalog(const CatalogInfo& info) override {
    WriteFiles();
    Statement update(connection_,
                     "UPDATE catalogs SET name = ?, root = ?, drive = ?, "
                     "drive_type = ?, label = ?, uuid = ?, fs_type = ?, "
                     "device = ?, mount_point = ?, capacity = ?, free = ?, "
                     "scanned = ?, details = ?, pattern = ? WHERE id = ?");
    BindCatalog(update, info);
    update.Bind(info.id);
    const int code = update.StepCode();
    if ((code & 0xFF) == SQLITE_CONSTRAINT) {
      throw CatalogError(
          Fill(Tr("there is a catalog named '%s' already"), {info.name}));
    }
    if (code != SQLITE_DONE) connection_.Fail(code);
    touched_.insert(info.id);
  }

  void RemoveCatalog(std::int64_t catalog) override {
    WriteFiles();
    Statement remove(connection_, "DELETE FROM catalogs WHERE id = ?");
    remove.Bind(catalog).Run();
    touched_.erase(catalog);
  }

  std::int64_t AddFolder(std::int64_t catalog,
                         const CatalogFolderRow& row) override {
    Statement& add =
        Prepared(add_folder_,
                 "INSERT INTO folders(catalog, path, state, alias, reason) "
                 "VALUES(?, ?, ?, ?, ?)");
    add.Reset().Bind(catalog).BindBlob(row.path).Bind(
        static_cast<std::int64_t>(row.state));
    (row.alias ? add.BindBlob(*row.alias) : add.BindNull())
        .BindText(row.reason)
        .Run();
    touched_.insert(catalog);
    return sqlite3_last_insert_rowid(connection_.db());
  }

  void SetFolder(const CatalogFolderRow& row) override {
    WriteFiles();
    Statement set(connection_,
                  "UPDATE folders SET state = ?, alias = ?, reason = ? WHERE "
                  "id = ?");
    set.Bind(static_cast<std::int64_t>(row.state));
    (row.alias ? set.BindBlob(*row.alias) : set.BindNull())
        .BindText(row.reason)
        .Bind(row.id)
        .Run();
  }

  void RemoveFolder(std::int64_t folder) override {
    WriteFiles();
    Statement& remove =
        Prepared(remove_folder_, "DELETE FROM folders WHERE id = ?");
    remove.Reset().Bind(folder).Run();
  }

  // Files wait and go in many rows a statement: the name index flushes what
  // it holds at every statement, so a statement a file costs several times
  // the rest of the scan.
  void AddFiles(std::int64_t folder,
                const std::vector<CatalogFile>& files) override {
    for (const CatalogFile& file : files) {
      waiting_.emplace_back(folder, file);
      if (waiting_.size() == RowsAStatement()) WriteFiles();
    }
  }

  void RemoveFiles(std::int64_t folder) override {
    WriteFiles();
    Statement& remove =
        Prepared(remove_files_, "DELETE FROM files WHERE folder = ?");
    remove.Reset().Bind(folder).Run();
  }

  void SetCounts(const CatalogInfo& info) override {
    WriteFiles();
    Statement set(connection_,
                  "UPDATE catalogs SET folders = ?, files = ?, bytes = ? "
                  "WHERE id = ?");
    set.Bind(info.folders).Bind(info.files).Bind(info.bytes).Bind(info.id);
    set.Run();
    touched_.erase(info.id);
  }

  void Commit() override {
    WriteFiles();
    Statement count(
        connection_,
        "UPDATE catalogs SET "
        "folders = (SELECT count(*) FROM folders WHERE catalog = ?1 AND "
        "state <> 1), "
        "(files, bytes) = (SELECT count(*), coalesce(sum(size), 0) FROM "
        "files JOIN folders ON files.folder = folders.id WHERE "
        "folders.catalog = ?1) "
        "WHERE id = ?1");
    for (std::int64_t id : touched_) count.Reset().Bind(id).Run();
    add_folder_.reset();
    add_file_.reset();
    remove_files_.reset();
    remove_folder_.reset();
    files_.reset();
    connection_.Execute("COMMIT");
    open_ = false;
  }

 private:
  // "folders.catalog IN (?, ...)" for the catalogs of a query, after a
  // WHERE or an AND.
  static std::string CatalogFilter(const NameQuery& query, bool first) {
    if (query.catalogs.empty()) return "";
    std::string filter = first ? " WHERE " : " AND ";
    filter += "folders.catalog IN (";
    for (std::size_t i = 0; i < query.catalogs.size(); ++i) {
      filter += i == 0 ? "?" : ", ?";
    }
    return filter + ")";
  }
  static void BindCatalog(Statement& statement, const CatalogInfo& info) {
    statement.BindText(info.name)
        .BindBlob(info.root)
        .BindBlob(info.drive)
        .Bind(static_cast<std::int64_t>(info.drive_type))
        .BindText(info.volume.label)
        .BindText(info.volume.uuid)
        .BindText(info.volume.fs_type)
        .BindText(info.volume.device)
        .BindBlob(info.volume.mount_point)
        .BindOptional(AsInt(info.volume.capacity))
        .BindOptional(AsInt(info.volume.free))
        .Bind(info.scanned)
        .Bind(static_cast<std::int64_t>(info.details))
        .BindBlob(info.pattern);
  }
  std::size_t RowsAStatement() const {
    constexpr std::size_t kRows = 200, kColumns = 10;
    const int limit =
        sqlite3_limit(connection_.db(), SQLITE_LIMIT_VARIABLE_NUMBER, -1);
    return std::max<std::size_t>(
        1, std::min(kRows, static_cast<std::size_t>(limit) / kColumns));
  }
  static std::string AddFilesSql(std::size_t rows) {
    std::string sql =
        "INSERT INTO files(folder, name, size, modified, track, duration, "
        "bitrate, title, artist, album) VALUES";
    for (std::size_t i = 0; i < rows; ++i) {
      sql += i == 0 ? "(?,?,?,?,?,?,?,?,?,?)" : ",(?,?,?,?,?,?,?,?,?,?)";
    }
    return sql;
  }
  // The files waiting, in the order they came, so their ids are as before.
  void WriteFiles() {
    if (waiting_.empty()) return;
    std::unique_ptr<Statement> part;
    Statement& add =
        waiting_.size() == RowsAStatement()
            ? Prepared(add_file_, AddFilesSql(waiting_.size()).c_str())
            : *(part = std::make_unique<Statement>(
                    connection_, AddFilesSql(waiting_.size()).c_str()));
    add.Reset();
    for (const auto& [folder, file] : waiting_) {
      add.Bind(folder).BindBlob(file.name);
      if (file.size) {
        add.Bind(static_cast<std::int64_t>(*file.size)).Bind(file.modified_ns);
      } else {
        add.BindNull().BindNull();
      }
      if (file.audio) {
        const AudioInfo& audio = *file.audio;
        add.Bind(std::int64_t{audio.track})
            .BindOptional(audio.duration_seconds)
            .BindOptional(audio.bitrate_kbps
                              ? std::optional<std::int64_t>(*audio.bitrate_kbps)
                              : std::nullopt)
            .BindTag(audio.title)
            .BindTag(audio.artist)
            .BindTag(audio.album);
      } else {
        add.BindNull().BindNull().BindNull().BindNull().BindNull().BindNull();
      }
    }
    waiting_.clear();
    add.Run();
  }
  Statement& Prepared(std::unique_ptr<Statement>& kept, const char* sql) {
    if (!kept) kept = std::make_unique<Statement>(connection_, sql);
    return *kept;
  }

  const Connection& connection_;
  bool open_ = false;
  std::set<std::int64_t> touched_;
  std::unique_ptr<Statement> add_folder_;
  std::unique_ptr<Statement> add_file_;
  std::vector<std::pair<std::int64_t, CatalogFile>> waiting_;
  std::unique_ptr<Statement> remove_files_;
  std::unique_ptr<Statement> remove_folder_;
  std::unique_ptr<Statement> files_;
};

class SqliteStore : public CatalogStore {
 public:
  explicit SqliteStore(std::unique_ptr<Connection> connection)
      : connection_(std::move(connection)) {}

  std::unique_ptr<CatalogSession> Begin(Access access) override {
    return std::make_unique<SqliteSession>(*connection_, access);
  }

 private:
  std::unique_ptr<Connection> connection_;
};

// Brings the file to the newest layout, or refuses it.
void Migrate(const Connection& connection) {
  constexpr int kNewest = static_cast<int>(std::size(kMigrations));
  static_assert(kNewest == kCatalogSchemaVersion);
  // Reading the header is where a file that is no database shows it.
  int version = static_cast<int>(QueryInt(connection, "PRAGMA user_version"));
  if (version > kNewest) {
    throw CatalogError(Fill(
        Tr("the catalogs file '%s' was written by a newer "
           "Tabulon (layout %s; this one reads up to %s)"),
        {connection.path(), std::to_string(version), std::to_string(kNewest)}));
  }
  if (version == kNewest) return;
  connection.Execute("BEGIN IMMEDIATE");
  try {
    // Looked at again under the lock: another program may have done it.
    version = static_cast<int>(QueryInt(connection, "PRAGMA user_version"));
    const std::int64_t id = QueryInt(connection, "PRAGMA application_id");
    const std::int64_t tables =
        QueryInt(connection, "SELECT count(*) FROM sqlite_schema");
    if (version == 0 && (tables > 0 || (id != 0 && id != kApplicationId))) {
      throw CatalogError(Fill(Tr("'%s' is not a catalogs file (another "
                                 "program's database)"),
                              {connection.path()}));
    }
    for (int step = version; step < kNewest; ++step) {
      connection.Execute(kMigrations[step]);
    }
    connection.Execute(
        ("PRAGMA application_id = " + std::to_string(kApplicationId) +
         "; PRAGMA user_version = " + std::to_string(kNewest))
            .c_str());
    connection.Execute("COMMIT");
  } catch (...) {
    sqlite3_exec(connection.db(), "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

}  // namespace

std::unique_ptr<CatalogStore> OpenSqliteCatalogStore(const std::string& path,
                                                     bool create) {
  std::error_code error;
  if (create) {
    const std::filesystem::path folder = FilePath(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
  } else if (!std::filesystem::exists(FilePath(path), error)) {
    throw CatalogError(Fill(Tr("there is no catalogs file '%s'"), {path}));
  }
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) |
                    SQLITE_OPEN_NOMUTEX;
  const int code = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  auto connection = std::make_unique<Connection>(db, path);
  if (code != SQLITE_OK) connection->Fail(code);
  sqlite3_extended_result_codes(db, 0);
  sqlite3_busy_timeout(db, kBusyMilliseconds);
  connection->Execute("PRAGMA foreign_keys = ON");
  // The triggers of the find index call it.
  connection->Check(RegisterFindKey(db));
  Migrate(*connection);
  // Readers and one writer at once; each commit a small append.
  {
    Statement wal(*connection, "PRAGMA journal_mode = WAL");
    wal.Run();
  }
  connection->Execute("PRAGMA synchronous = NORMAL");
  return std::make_unique<SqliteStore>(std::move(connection));
}

}  // namespace tabulon
