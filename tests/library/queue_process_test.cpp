// The queue across processes: one killed in the middle of its changes loses nothing it said
// was done and leaves a sound database; two changing the queue at once both succeed.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "library/database.h"
#include "library/queue.h"
#include "queue_songs.h"
#include "temp_dir.h"

namespace syllabeat::library {
namespace {

const std::string kWriter = std::string(SYLLABEAT_BINARY_DIR) + "/tests/library/queue_writer";

// A queue_writer child with its standard output on a pipe.
class Writer {
public:
    Writer(const std::string& db, const std::string& singer, std::int64_t songId, int count) {
        int fds[2];
        if (pipe(fds) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            const std::string song = std::to_string(songId);
            const std::string n = std::to_string(count);
            execl(kWriter.c_str(), kWriter.c_str(), db.c_str(), singer.c_str(), song.c_str(), n.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        m_out = fdopen(fds[0], "r");
    }
    ~Writer() {
        if (m_out) std::fclose(m_out);
        if (m_pid > 0 && !m_reaped) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    // The next id it says it committed; -1 at the end of its output.
    std::int64_t nextCommitted() {
        long long id = -1;
        if (!m_out || std::fscanf(m_out, "added %lld\n", &id) != 1) return -1;
        return id;
    }
    void killNow() { kill(m_pid, SIGKILL); }
    // The exit status, or -1 when it did not exit by itself.
    int wait() {
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_reaped = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
    FILE* m_out = nullptr;
    bool m_reaped = false;
};

class QueueProcesses : public ::testing::Test {
protected:
    void SetUp() override {
        Result<Database> db = Database::open(m_path);
        ASSERT_TRUE(db.ok()) << db.error();
        m_song = test::insertSong(db->handle(), "Alpha", "Band", 180000);
        ASSERT_GT(m_song, 0);
        ASSERT_TRUE(Queue::open(db.value()).ok());
    }
    // What the database holds after the children: its check and the waiting entries' ids.
    std::set<std::int64_t> waitingIds(std::string& integrity, std::string& positions) {
        Result<Database> db = Database::open(m_path);
        EXPECT_TRUE(db.ok()) << db.error();
        if (!db) return {};
        integrity = test::firstText(db->handle(), "PRAGMA integrity_check");
        // Positions are 1..n without a gap or a repeat.
        positions = test::firstText(db->handle(),
                                    "SELECT COUNT(*) = COUNT(DISTINCT position) AND MIN(position) = 1 AND "
                                    "MAX(position) = COUNT(*) FROM queue_entries WHERE state = 'waiting'");
        Result<Queue> queue = Queue::open(db.value());
        EXPECT_TRUE(queue.ok());
        std::set<std::int64_t> ids;
        if (!queue) return ids;
        Result<std::vector<QueueEntry>> list = queue.value().list();
        EXPECT_TRUE(list.ok()) << list.error();
        for (const QueueEntry& e : list ? *list : std::vector<QueueEntry>{}) ids.insert(e.id);
        return ids;
    }

    test::TempDir m_dir;
    std::string m_path = m_dir.file("library.sqlite3");
    std::int64_t m_song = 0;
};

TEST_F(QueueProcesses, AKilledWriterLosesNothingItReportedDone) {
    std::vector<std::int64_t> reported;
    {
        Writer writer(m_path, "Anna", m_song, 100000);
        while (reported.size() < 40) {
            const std::int64_t id = writer.nextCommitted();
            ASSERT_GT(id, 0) << "the writer stopped after " << reported.size() << " entries";
            reported.push_back(id);
        }
        writer.killNow();  // somewhere inside the next change
        EXPECT_EQ(writer.wait(), -1);
    }
    std::string integrity;
    std::string positions;
    const std::set<std::int64_t> ids = waitingIds(integrity, positions);
    EXPECT_EQ(integrity, "ok");
    EXPECT_EQ(positions, "1");
    for (const std::int64_t id : reported) EXPECT_TRUE(ids.count(id)) << "entry " << id << " was lost";
    EXPECT_LE(ids.size(), reported.size() + 1);  // at most the change it was killed in
}

TEST_F(QueueProcesses, TwoWritersAtOnceBothGetEveryEntryIn) {
    constexpr int kEach = 150;
    std::vector<std::int64_t> reported;
    {
        Writer anna(m_path, "Anna", m_song, kEach);
        Writer ben(m_path, "Ben", m_song, kEach);
        for (std::int64_t id = anna.nextCommitted(); id > 0; id = anna.nextCommitted()) reported.push_back(id);
        for (std::int64_t id = ben.nextCommitted(); id > 0; id = ben.nextCommitted()) reported.push_back(id);
        EXPECT_EQ(anna.wait(), 0);  // a "database is locked" would have ended it with 1
        EXPECT_EQ(ben.wait(), 0);
    }
    EXPECT_EQ(reported.size(), 2u * kEach);
    std::string integrity;
    std::string positions;
    const std::set<std::int64_t> ids = waitingIds(integrity, positions);
    EXPECT_EQ(integrity, "ok");
    EXPECT_EQ(positions, "1");
    EXPECT_EQ(ids, std::set<std::int64_t>(reported.begin(), reported.end()));
}

}  // namespace
}  // namespace syllabeat::library
