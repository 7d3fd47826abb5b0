#pragma once
// A song library of a few songs in a folder of its own, scanned, and the guests' server over
// it on 127.0.0.1 at a free port.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <memory>
#include <optional>

#include "library/library.h"
#include "library/queue.h"
#include "remote/guest_api.h"
#include "remote/guest_server.h"
#include "tests/library/song_tree.h"
#include "tests/library/temp_dir.h"
#include "tests/remote/guest_client.h"

namespace syllabeat::remote::test {

class GuestServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::vector<std::pair<std::string, std::string>> songs = {{"Alpha Song", "Band Alpha"},
                                                                        {"Beta Song", "Band Beta"},
                                                                        {"Gamma Song", "Band Gamma"},
                                                                        {"Ünter Wasser", "Die Tiefe"}};
        for (const auto& [title, artist] : songs) {
            library::test::writeFile(m_dir.path() / "songs" / (title + ".sbt"), library::test::sbtBytes(title, artist));
            library::test::writeFile(m_dir.path() / "songs" / (title + ".mp3"), library::test::audioBytes());
        }
        auto opened = library::Library::open(databasePath().toStdString());
        ASSERT_TRUE(opened.ok()) << opened.error();
        m_host.emplace(std::move(opened).value());
        ASSERT_TRUE(m_host->addFolder((m_dir.path() / "songs").string()).ok());
        ASSERT_TRUE(m_host->scan().ok());
        auto queue = library::Queue::open(m_host->database());
        ASSERT_TRUE(queue.ok()) << queue.error();
        m_queue.emplace(std::move(queue).value());

        m_server = std::make_unique<GuestServer>(databasePath());
        const QString failure = m_server->start(0, QHostAddress::LocalHost);
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        m_port = m_server->port();
    }

    QString databasePath() const { return QString::fromStdString(m_dir.file("library.sqlite3")); }
    QByteArray code() const { return m_server->code(); }
    QByteArray bearer() const { return "Authorization: Bearer " + code() + "\r\n"; }

    std::int64_t songId(const std::string& title) {
        auto hits = m_host->search(title, 1);
        EXPECT_TRUE(hits.ok() && !hits->empty()) << title;
        return hits.ok() && !hits->empty() ? hits->front().id : 0;
    }
    static QByteArray requestBody(std::int64_t song, const QString& singer) {
        return QJsonDocument(QJsonObject{{"song", static_cast<double>(song)}, {"singer", singer}})
            .toJson(QJsonDocument::Compact);
    }
    Reply ask(std::int64_t song, const QString& singer, const QHostAddress& from = QHostAddress::LocalHost) {
        return call(m_port, "POST", "/api/requests", requestBody(song, singer), bearer(), from);
    }
    // The queue as the host's own connection reads it: "singer:title" in play order.
    std::string hostOrder() {
        std::string order;
        const auto entries = m_queue->list();
        if (!entries) return entries.error();
        for (const auto& entry : entries.value()) {
            order += (order.empty() ? "" : " ") + entry.singer + ":" + entry.title;
        }
        return order;
    }

    library::test::TempDir m_dir;
    std::optional<library::Library> m_host;
    std::optional<library::Queue> m_queue;
    std::unique_ptr<GuestServer> m_server;
    quint16 m_port = 0;
};

}  // namespace syllabeat::remote::test
