/*
 * Keeps the waiting entries in one vector, whose order is the play order, and the singers with
 * their rounds in another. No turn key is stored with an entry: keys() works it out from the
 * singer's nextRound and the entry's place among that singer's own entries, so a moved or removed
 * entry needs no further bookkeeping. request() places by these keys, next() advances the singer's
 * round and the last turn sung, and the host's overrides change the waiting order alone.
 */
#include "library/rotation.h"

#include <algorithm>
#include <map>
#include <utility>

namespace syllabeat::library {

Rotation::Rotation(std::vector<RotationSinger> singers, std::vector<RotationEntry> waiting,
                   std::optional<TurnKey> lastSung)
    : m_singers(std::move(singers)), m_waiting(std::move(waiting)), m_lastSung(lastSung) {}

// A new singer gets a joinOrder one past the highest so far, or 0 in an empty list. The reference
// points into m_singers, so it holds only until another singer is added.
RotationSinger& Rotation::singer(const std::string& name) {
    auto found = std::find_if(m_singers.begin(), m_singers.end(), [&](const auto& s) { return s.name == name; });
    if (found != m_singers.end()) {
        return *found;
    }
    std::int64_t joinOrder = 0;
    for (const RotationSinger& s : m_singers) {
        joinOrder = std::max(joinOrder, s.joinOrder + 1);
    }
    // Joining the round in progress: the key's round is settled in request().
    m_singers.push_back(RotationSinger{name, joinOrder, 0});
    return m_singers.back();
}

std::size_t Rotation::countWaiting(const std::string& name) const {
    return static_cast<std::size_t>(
        std::count_if(m_waiting.begin(), m_waiting.end(), [&](const auto& e) { return e.singer == name; }));
}

std::vector<TurnKey> Rotation::keys() const {
    std::map<std::string, const RotationSinger*> byName;
    for (const RotationSinger& s : m_singers) {
        byName[s.name] = &s;
    }
    std::map<std::string, std::int64_t> seen;
    std::vector<TurnKey> keys;
    keys.reserve(m_waiting.size());
    for (const RotationEntry& entry : m_waiting) {
        auto found = byName.find(entry.singer);
        const std::int64_t nextRound = found != byName.end() ? found->second->nextRound : 0;
        const std::int64_t joinOrder = found != byName.end() ? found->second->joinOrder : 0;
        // The counter steps after use: with nextRound 2, a singer's three waiting entries get
        // rounds 2, 3 and 4.
        keys.push_back(TurnKey{nextRound + seen[entry.singer]++, joinOrder});
    }
    return keys;
}

std::size_t Rotation::request(std::int64_t id, const std::string& name) {
    const std::vector<TurnKey> existing = keys();
    RotationSinger& s = singer(name);
    const std::size_t waiting = countWaiting(name);
    if (waiting == 0 && m_lastSung) {
        // Back after a time with nothing waiting (or new): the first round in which this
        // singer's place has not gone by yet.
        s.nextRound = std::max(s.nextRound, m_lastSung->round);
        // If the last turn sung was round 3, place 2, a singer of place 1 comes back in round 4,
        // while one of place 4 can still sing in round 3.
        if (TurnKey{s.nextRound, s.joinOrder} <= *m_lastSung) {
            ++s.nextRound;
        }
    }
    const TurnKey key{s.nextRound + static_cast<std::int64_t>(waiting), s.joinOrder};
    std::size_t index = 0;
    for (std::size_t i = 0; i < existing.size(); ++i) {
        // The scan goes on to the end, since a host's move can leave the keys unsorted. With
        // Anna's keys (0,0) and (1,0) waiting, Ben's (0,1) is above the first only and goes in at
        // index 1, between her songs.
        if (existing[i] < key) {
            index = i + 1;
        }
    }
    m_waiting.insert(m_waiting.begin() + static_cast<std::ptrdiff_t>(index), RotationEntry{id, name});
    return index;
}

bool Rotation::move(std::size_t from, std::size_t to) {
    if (from >= m_waiting.size() || to >= m_waiting.size()) {
        return false;
    }
    // An entry moved past songs of its own singer swaps places with them along that singer's
    // turns: playing Anna's second song first leaves her first song in her second turn, not
    // right after, so the others' turns between stay as they were.
    const std::string name = m_waiting[from].singer;
    std::vector<std::size_t> slots;
    for (std::size_t i = 0; i < m_waiting.size(); ++i) {
        if (m_waiting[i].singer == name) slots.push_back(i);
    }
    const auto mine = static_cast<std::size_t>(std::find(slots.begin(), slots.end(), from) - slots.begin());
    // Copied before the loops below overwrite its slot. Moving index 4 to 0 in A1 B1 A2 C1 A3
    // shifts A2 and A1 one slot later each, frees slot 0 and gives A3 B1 A1 C1 A2.
    RotationEntry entry = m_waiting[from];
    std::size_t freed = mine;
    if (to < from) {
        while (freed > 0 && slots[freed - 1] >= to) --freed;
        for (std::size_t q = mine; q > freed; --q) m_waiting[slots[q]] = m_waiting[slots[q - 1]];
    } else {
        while (freed + 1 < slots.size() && slots[freed + 1] <= to) ++freed;
        for (std::size_t q = mine; q < freed; ++q) m_waiting[slots[q]] = m_waiting[slots[q + 1]];
    }
    m_waiting.erase(m_waiting.begin() + static_cast<std::ptrdiff_t>(slots[freed]));
    m_waiting.insert(m_waiting.begin() + static_cast<std::ptrdiff_t>(to), std::move(entry));
    return true;
}

bool Rotation::remove(std::size_t index) {
    if (index >= m_waiting.size()) {
        return false;
    }
    m_waiting.erase(m_waiting.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

void Rotation::clear() { m_waiting.clear(); }

std::optional<RotationEntry> Rotation::next() {
    if (m_waiting.empty()) {
        return std::nullopt;
    }
    RotationEntry entry = std::move(m_waiting.front());
    m_waiting.erase(m_waiting.begin());
    RotationSinger& s = singer(entry.singer);
    m_lastSung = TurnKey{s.nextRound, s.joinOrder};
    // The singer's remaining entries keep their keys: what was second in round n + 1 is now first
    // in that same round.
    ++s.nextRound;
    return entry;
}

}  // namespace syllabeat::library
