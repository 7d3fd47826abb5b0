// The rotation rule as a table: a night's requests and the host's actions against the play
// order they give and the turns sung.

#include "library/rotation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace syllabeat::library {
namespace {

// Steps, separated by commas: "+A" is a request by singer A (its entry is named A1, A2, ...
// by how many A has asked for), "next" sings the first entry, "move F T" and "remove P" take
// positions counted from 1, "clear" empties the queue.
struct Night {
    const char* name;
    const char* steps;
    const char* sung;   // the entries "next" took off, in order
    const char* order;  // the play order at the end
};

class NightRun {
public:
    explicit NightRun(const std::string& steps) {
        std::istringstream in(steps);
        std::string step;
        while (std::getline(in, step, ',')) {
            apply(step);
        }
    }
    std::string sung() const { return join(m_sung); }
    std::string order() const {
        std::vector<std::string> labels;
        for (const RotationEntry& entry : m_rotation.order()) labels.push_back(m_labels.at(entry.id));
        return join(labels);
    }

private:
    static std::string join(const std::vector<std::string>& words) {
        std::string text;
        for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
        return text;
    }
    void apply(const std::string& step) {
        std::istringstream words(step);
        std::string verb;
        words >> verb;
        if (verb.starts_with('+')) {
            const std::string singer = verb.substr(1);
            const std::int64_t id = static_cast<std::int64_t>(m_labels.size()) + 1;
            m_labels[id] = singer + std::to_string(++m_requests[singer]);
            m_rotation.request(id, singer);
        } else if (verb == "next") {
            const auto entry = m_rotation.next();
            m_sung.push_back(entry ? m_labels.at(entry->id) : "nothing");
        } else if (verb == "move") {
            std::size_t from = 0;
            std::size_t to = 0;
            words >> from >> to;
            EXPECT_TRUE(m_rotation.move(from - 1, to - 1)) << step;
        } else if (verb == "remove") {
            std::size_t position = 0;
            words >> position;
            EXPECT_TRUE(m_rotation.remove(position - 1)) << step;
        } else if (verb == "clear") {
            m_rotation.clear();
        } else {
            ADD_FAILURE() << "unknown step " << step;
        }
    }

    Rotation m_rotation;
    std::map<std::int64_t, std::string> m_labels;
    std::map<std::string, int> m_requests;
    std::vector<std::string> m_sung;
};

const Night kNights[] = {
    {"TurnsInOrderOfFirstRequest", "+A,+A,+A,+B,+B,+C", "", "A1 B1 C1 A2 B2 A3"},
    {"EachTurnIsTheOldestWaiting", "+B,+A,+B,+A,next,next,next", "B1 A1 B2", "A2"},
    {"LateJoinerEndsTheRoundInProgress", "+A,+B,+A,+B,next,+C", "A1", "B1 C1 A2 B2"},
    {"LateJoinerAfterAFullRoundSingsNext", "+A,+B,+A,+B,next,next,+C", "A1 B1", "C1 A2 B2"},
    {"SingerWithNothingWaitingIsSkipped", "+A,+B,+C,+A,+C", "", "A1 B1 C1 A2 C2"},
    {"ReturningSingerKeepsTurnNotYetPassed", "+A,+B,+C,+A,+C,next,next,next,next,+B", "A1 B1 C1 A2", "B2 C2"},
    {"ReturningSingerWaitsWhenTurnPassed", "+A,+B,+C,+A,+C,next,next,next,next,next,+B,+A", "A1 B1 C1 A2 C2", "A3 B2"},
    {"MoveSurvivesLaterRequests", "+A,+B,+C,move 3 1,+A,+C", "", "C1 A1 B1 A2 C2"},
    {"MoveDownSurvivesANewSinger", "+A,+B,+C,move 1 3,+D", "", "B1 C1 A1 D1"},
    {"PlayNextCountsAsThatSingersTurn", "+A,+B,+C,+A,move 3 1,next,+C,+D", "C1", "A1 B1 D1 A2 C2"},
    {"MovePastOwnSongSwapsTheirTurns", "+A,+A,+B,move 3 1,+B", "", "A2 B1 A1 B2"},
    {"MoveDownPastOwnSongSwapsTheirTurns", "+A,+B,+A,+C,move 1 4", "", "A2 B1 C1 A1"},
    {"MoveAcrossSeveralOwnSongsShiftsThemAlong", "+A,+B,+A,+C,+A,move 5 1", "", "A3 B1 C1 A1 A2"},
    {"MoveBetweenOwnSongsSwapsOnlyThoseJumped", "+A,+B,+A,+C,+A,move 5 3", "", "A1 B1 A3 C1 A2"},
    {"PlayNextOfASecondSongKeepsTheOthersTurns", "+A,+B,+A,move 3 1,next,next,next", "A2 B1 A1", ""},
    {"RemoveKeepsTheRestInOrder", "+A,+A,+B,remove 1,+B", "", "B1 A2 B2"},
    {"RemovedTurnGoesToTheSingersNextSong", "+A,+B,+A,+B,remove 1,next,next,+C", "B1 A2", "C1 B2"},
    {"ClearEmptiesButKeepsTheSingersOrder", "+A,+B,next,clear,+B,+A", "A1", "B2 A2"},
    {"NextOnAnEmptyQueueGivesNothing", "+A,next,next,+A", "A1 nothing", "A2"},
    {"OneSingerAloneSingsInRequestOrder", "+A,+A,next,+A,next,next,next", "A1 A2 A3 nothing", ""},
};

class RotationNight : public ::testing::TestWithParam<Night> {};

TEST_P(RotationNight, GivesThePlayOrder) {
    const NightRun run(GetParam().steps);
    EXPECT_EQ(run.sung(), GetParam().sung);
    EXPECT_EQ(run.order(), GetParam().order);
}

INSTANTIATE_TEST_SUITE_P(Nights, RotationNight, ::testing::ValuesIn(kNights),
                         [](const auto& night) { return std::string(night.param.name); });

TEST(Rotation, RefusesPositionsOutsideTheQueue) {
    Rotation rotation;
    rotation.request(1, "a");
    rotation.request(2, "b");
    EXPECT_FALSE(rotation.move(0, 2));
    EXPECT_FALSE(rotation.move(2, 0));
    EXPECT_FALSE(rotation.remove(2));
    ASSERT_EQ(rotation.order().size(), 2u);
    EXPECT_EQ(rotation.order()[0].id, 1);
    EXPECT_EQ(rotation.order()[1].id, 2);
}

TEST(Rotation, StateLoadedBackPlacesRequestsAsBefore) {
    // What the store writes and reads again: the same singers, waiting entries and last turn
    // place the next request where the live rotation would.
    Rotation live;
    live.request(1, "a");
    live.request(2, "b");
    live.request(3, "a");
    live.next();
    Rotation loaded(live.singers(), live.order(), live.lastSung());
    EXPECT_EQ(live.request(4, "c"), loaded.request(4, "c"));
    EXPECT_EQ(live.request(5, "b"), loaded.request(5, "b"));
    ASSERT_EQ(loaded.order().size(), live.order().size());
    for (std::size_t i = 0; i < live.order().size(); ++i) EXPECT_EQ(loaded.order()[i].id, live.order()[i].id);
}

// The rule without the host's overrides is the plain circle a host keeps on paper: singers
// round a table in the order they first asked; the next turn goes to the first singer after
// the one who sang last (round the table) with a song waiting, who sings their oldest.
class PaperCircle {
public:
    void request(std::int64_t id, const std::string& singer) {
        if (std::find(m_circle.begin(), m_circle.end(), singer) == m_circle.end()) m_circle.push_back(singer);
        m_waiting[singer].push_back(id);
    }
    std::optional<std::int64_t> next() {
        for (std::size_t step = 1; step <= m_circle.size(); ++step) {
            const std::size_t at = (m_last + step) % m_circle.size();
            std::vector<std::int64_t>& songs = m_waiting[m_circle[at]];
            if (songs.empty()) continue;
            const std::int64_t id = songs.front();
            songs.erase(songs.begin());
            m_last = at;
            return id;
        }
        return std::nullopt;
    }

private:
    std::vector<std::string> m_circle;
    std::map<std::string, std::vector<std::int64_t>> m_waiting;
    std::size_t m_last = static_cast<std::size_t>(-1);  // before the first seat
};

TEST(Rotation, WithoutOverridesSingsAsTheCircleOnPaper) {
    std::mt19937 random(20270103);
    for (int night = 0; night < 300; ++night) {
        Rotation rotation;
        PaperCircle paper;
        const int singers = 2 + static_cast<int>(random() % 6);
        std::int64_t nextId = 1;
        for (int step = 0; step < 80; ++step) {
            if (random() % 3 == 0) {
                const auto sung = rotation.next();
                const auto expected = paper.next();
                ASSERT_EQ(sung.has_value(), expected.has_value()) << "night " << night << " step " << step;
                if (sung) {
                    ASSERT_EQ(sung->id, *expected) << "night " << night << " step " << step;
                }
            } else {
                const std::string singer(1, static_cast<char>('a' + random() % singers));
                rotation.request(nextId, singer);
                paper.request(nextId, singer);
                ++nextId;
            }
        }
    }
}

}  // namespace
}  // namespace syllabeat::library
