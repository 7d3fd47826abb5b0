#pragma once
// The singers' rotation: where a new request goes in the play order, and what the host's
// overrides and a sung turn do to it. Plain data in, plain data out, so that the rule can be
// checked as a table; the queue store loads this state, applies one change and writes it back
// in one transaction.
//
// Singers take turns in the order of their first request (joinOrder). Every waiting entry has
// a turn key (round, joinOrder): a singer's first waiting entry in the play order is in the
// singer's nextRound, the second in the round after it, and so on. A new request goes right
// after the last waiting entry whose key is smaller than its own, so that the entries already
// there keep their order: a host's move or "play next" is never undone by later requests.
// A singer with nothing waiting comes back in the first round where their place is still ahead
// of the last turn sung; a singer who joins late is thereby at the end of the round in
// progress.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace syllabeat::library {

struct TurnKey {
    std::int64_t round = 0;
    std::int64_t joinOrder = 0;
    auto operator<=>(const TurnKey&) const = default;
};

struct RotationSinger {
    std::string name;            // the compared form (see singer_name.h)
    std::int64_t joinOrder = 0;  // 0 for the first singer of the night, then 1, 2, ...
    std::int64_t nextRound = 0;  // the round of this singer's next turn
};

struct RotationEntry {
    std::int64_t id = 0;
    std::string singer;  // a RotationSinger's name
};

class Rotation {
public:
    Rotation() = default;
    Rotation(std::vector<RotationSinger> singers, std::vector<RotationEntry> waiting, std::optional<TurnKey> lastSung);

    // Places a new request and returns its index in the play order. A singer not seen
    // before joins the rotation at its end.
    std::size_t request(std::int64_t id, const std::string& singer);

    // Host overrides. Indexes count from 0; false when one is out of range. An entry moved
    // past songs of its own singer trades turns with them (see rotation.cpp).
    bool move(std::size_t from, std::size_t to);
    bool remove(std::size_t index);
    void clear();

    // Takes the first entry off as sung: its singer's next turn is a round later, and the
    // rotation remembers where it stands. Nothing when no one is waiting.
    std::optional<RotationEntry> next();

    const std::vector<RotationEntry>& order() const { return m_waiting; }
    const std::vector<RotationSinger>& singers() const { return m_singers; }
    std::optional<TurnKey> lastSung() const { return m_lastSung; }

    // The turn key of each waiting entry, in play order.
    std::vector<TurnKey> keys() const;

private:
    RotationSinger& singer(const std::string& name);
    std::size_t countWaiting(const std::string& name) const;

    std::vector<RotationSinger> m_singers;
    std::vector<RotationEntry> m_waiting;
    std::optional<TurnKey> m_lastSung;
};

}  // namespace syllabeat::library
