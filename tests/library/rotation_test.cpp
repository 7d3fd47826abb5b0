// The rotation rule as a table: a night's requests and the host's actions against the play
// order they give and the turns sung.

#include "library/rotation.h"

#include <gtest/gtest.h>

#include <map>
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

}  // namespace
}  // namespace syllabeat::library
