/*
 * Stores analytics events as rows of one SQLite table through a single connection. The constructor
 * opens the file, creates the table in a new one and verifies version and layout, so later calls
 * can rely on the columns. A null sent_at means unsent: Append leaves it null, MarkSent fills it
 * in, and the unsent queries test for it. The public calls that touch the database hold the mutex
 * while the private helpers do not lock, and SQLite failures surface as AnalyticsQueueError with
 * the path in the message.
 */
#include "engine/sdk/AnalyticsQueue.h"

#include <sqlite3.h>

#include <iterator>
#include <memory>

namespace bb::sdk {

namespace {
// A prepared statement that finalises itself.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    // If this throws, the destructor does not run, but a failed prepare leaves stmt null, so
    // nothing leaks.
    Statement(sqlite3* db, const char* sql, const AnalyticsQueue& q) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            throw AnalyticsQueueError(q.Path() + ": " + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
};

// Copies the text, as SQLite's pointer lasts only until the next step or finalise. NULL becomes an
// empty string.
std::string ColumnText(sqlite3_stmt* s, int i) {
    const unsigned char* t = sqlite3_column_text(s, i);
    return t ? reinterpret_cast<const char*>(t) : "";
}
}  // namespace

AnalyticsQueue::AnalyticsQueue(const std::string& path, bool readOnly) : path_(path.empty() ? ":memory:" : path) {
    const int flags =
        (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle, which carries the message and must be
        // closed; it is null only when memory ran out. The message is copied before the close.
        const std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw AnalyticsQueueError(path_ + ": cannot open the event queue: " + msg);
    }
    // A constructor that throws gets no destructor call, so the connection is closed in the catch
    // below. Statements are finalised by the unwinding before that, as sqlite3_close refuses while
    // any is open.
    try {
        // Waits up to 5 seconds for a lock held by another connection before giving up.
        sqlite3_busy_timeout(db_, 5000);
        // SQLite reports 0 for a database whose version was never set, which is how a new file is
        // recognised.
        const int64_t version = ScalarInt("PRAGMA user_version");
        // A read-only open changes nothing, so an empty file is refused here rather than set up.
        if (readOnly) {
            if (version != kSchemaVersion)
                Fail("not an event queue of version " + std::to_string(kSchemaVersion) + " (user_version " +
                     std::to_string(version) + ")");
            CheckLayout();
            return;
        }
        // WAL: a committed event survives a crash of the process at any later instant; NORMAL
        // syncs at checkpoints only, so only a power cut can take the newest events.
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=NORMAL");
        if (version == 0) {
            // Table and version are committed together, so a crash in between leaves neither.
            // IMMEDIATE takes the write lock at the start; if two processes find version 0, the
            // second waits and IF NOT EXISTS makes its turn harmless.
            Exec("BEGIN IMMEDIATE");
            Exec(
                "CREATE TABLE IF NOT EXISTS events("
                "id INTEGER PRIMARY KEY AUTOINCREMENT, status TEXT NOT NULL, progression TEXT NOT NULL, "
                "score INTEGER NOT NULL, queued_at REAL NOT NULL, sent_at REAL)");
            // The literal has to match kSchemaVersion, or the next open refuses the file.
            Exec("PRAGMA user_version=1");
            Exec("COMMIT");
        } else if (version != kSchemaVersion) {
            Fail("event queue of unknown version " + std::to_string(version));
        }
        // Also needed after creation, since IF NOT EXISTS keeps whatever events table was already
        // there.
        CheckLayout();
    } catch (...) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

// A file whose version says queue but whose table is another would fail every
// event of every run; it is refused here like a file that is no database.
void AnalyticsQueue::CheckLayout() {
    static constexpr const char* kColumns[][2] = {{"id", "INTEGER"},    {"status", "TEXT"},    {"progression", "TEXT"},
                                                  {"score", "INTEGER"}, {"queued_at", "REAL"}, {"sent_at", "REAL"}};
    // A missing table gives no rows rather than an error, which the count at the end reports as
    // "no events table".
    Statement s(db_, "SELECT name, type, pk FROM pragma_table_info('events') ORDER BY cid", *this);
    size_t n = 0;
    int rc;
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
        // The bound is tested first, so a seventh column fails without reading past kColumns. Only
        // the first column may be part of the primary key.
        if (n >= std::size(kColumns) || ColumnText(s.stmt, 0) != kColumns[n][0] ||
            ColumnText(s.stmt, 1) != kColumns[n][1] || (sqlite3_column_int(s.stmt, 2) != 0) != (n == 0))
            Fail("the events table is not laid out as an event queue of version " + std::to_string(kSchemaVersion) +
                 " (column " + std::to_string(n + 1) + ")");
        ++n;
    }
    if (rc != SQLITE_DONE) Fail(sqlite3_errmsg(db_));
    if (n != std::size(kColumns))
        Fail(n == 0 ? std::string("no events table")
                    : "the events table has " + std::to_string(n) + " columns, not " +
                          std::to_string(std::size(kColumns)));
}

AnalyticsQueue::~AnalyticsQueue() { sqlite3_close(db_); }

void AnalyticsQueue::Fail(const std::string& what) const { throw AnalyticsQueueError(path_ + ": " + what); }

void AnalyticsQueue::Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        // The message belongs to SQLite and is copied and freed before Fail throws.
        const std::string msg = err ? err : sqlite3_errmsg(db_);
        sqlite3_free(err);
        Fail(msg);
    }
}

// Returns the first column of the first row, or 0 if there is no row. Takes no lock, because
// callers already hold the mutex, which is not recursive.
int64_t AnalyticsQueue::ScalarInt(const char* sql) {
    Statement s(db_, sql, *this);
    const int rc = sqlite3_step(s.stmt);
    if (rc == SQLITE_ROW) return sqlite3_column_int64(s.stmt, 0);
    if (rc == SQLITE_DONE) return 0;
    Fail(sqlite3_errmsg(db_));
}

int64_t AnalyticsQueue::Append(const std::string& status, const std::string& progression, int32_t score,
                               double queuedAt) {
    // The lock covers the insert and the id read after it: the last row id belongs to the
    // connection, so another thread's insert in between would return the wrong one.
    const std::lock_guard lock(mutex_);
    Statement s(db_, "INSERT INTO events(status, progression, score, queued_at) VALUES(?1, ?2, ?3, ?4)", *this);
    // SQLITE_TRANSIENT makes SQLite take its own copy of the text.
    sqlite3_bind_text(s.stmt, 1, status.c_str(), int(status.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s.stmt, 2, progression.c_str(), int(progression.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(s.stmt, 3, score);
    sqlite3_bind_double(s.stmt, 4, queuedAt);
    if (sqlite3_step(s.stmt) != SQLITE_DONE) Fail(std::string("cannot store an event: ") + sqlite3_errmsg(db_));
    return sqlite3_last_insert_rowid(db_);
}

int AnalyticsQueue::MarkSent(int64_t upToId, double sentAt) {
    const std::lock_guard lock(mutex_);
    // With 3, 4 and 5 unsent and upToId 4, this marks 3 and 4 and returns 2; an event appended
    // during delivery stays unsent. Rows already sent keep their first time.
    Statement s(db_, "UPDATE events SET sent_at = ?1 WHERE sent_at IS NULL AND id <= ?2", *this);
    sqlite3_bind_double(s.stmt, 1, sentAt);
    sqlite3_bind_int64(s.stmt, 2, upToId);
    if (sqlite3_step(s.stmt) != SQLITE_DONE) Fail(std::string("cannot mark events sent: ") + sqlite3_errmsg(db_));
    return sqlite3_changes(db_);
}

int64_t AnalyticsQueue::LastUnsentId() {
    const std::lock_guard lock(mutex_);
    // MAX over no rows is NULL, which COALESCE turns into 0. Generated ids start at 1, so 0 is
    // free to mean none.
    return ScalarInt("SELECT COALESCE(MAX(id), 0) FROM events WHERE sent_at IS NULL");
}

int64_t AnalyticsQueue::Count() {
    const std::lock_guard lock(mutex_);
    return ScalarInt("SELECT COUNT(*) FROM events");
}

int64_t AnalyticsQueue::UnsentCount() {
    const std::lock_guard lock(mutex_);
    return ScalarInt("SELECT COUNT(*) FROM events WHERE sent_at IS NULL");
}

std::vector<QueuedEvent> AnalyticsQueue::All() {
    const std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT id, status, progression, score, queued_at, sent_at FROM events ORDER BY id", *this);
    std::vector<QueuedEvent> out;
    int rc;
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
        QueuedEvent e;
        e.id = sqlite3_column_int64(s.stmt, 0);
        e.status = ColumnText(s.stmt, 1);
        e.progression = ColumnText(s.stmt, 2);
        e.score = sqlite3_column_int(s.stmt, 3);
        e.queuedAt = sqlite3_column_double(s.stmt, 4);
        // The type is checked because a NULL read as a double gives 0.0, which would look like a
        // real time.
        if (sqlite3_column_type(s.stmt, 5) != SQLITE_NULL) e.sentAt = sqlite3_column_double(s.stmt, 5);
        out.push_back(std::move(e));
    }
    // The loop also ends on an error, so a partly read list is thrown away instead of returned.
    if (rc != SQLITE_DONE) Fail(std::string("cannot read the events: ") + sqlite3_errmsg(db_));
    return out;
}

}  // namespace bb::sdk
