#pragma once
// The syllable table: a fixed 10001 slots (0 to 10000), each a text cell and a time cell.

#include <memory>
#include <string>

#include "slot_value.h"

namespace syllabeat::lyrics {

constexpr int kLastSlot = 10000;
constexpr int kSlotCount = kLastSlot + 1;
constexpr int kMaxRecords = 10000;  // records occupy slots 1..N, N <= kMaxRecords

class Sylls {
public:
    Sylls();  // one allocation, every cell empty
    Sylls(const Sylls&);
    Sylls& operator=(const Sylls&);
    Sylls(Sylls&&) noexcept;
    Sylls& operator=(Sylls&&) noexcept;
    ~Sylls();

    static bool isSlot(int s) { return s >= 0 && s <= kLastSlot; }

    // Each fails (returns false) and changes nothing for a slot outside 0..10000.
    bool SetText(int s, SlotValue value);
    bool SetTime(int s, SlotValue value);
    // nullptr for a slot outside 0..10000.
    const SlotValue* TextAt(int s) const;
    const SlotValue* TimeAt(int s) const;

    // Slots s..9999 take the contents of the slot above; slot 10000 keeps its own.
    bool DeleteSlot(int s);
    // Slots 0..n+1 get the text "" and the time 0 (a number); clamps at slot 10000.
    void ClearSlots(int n);
    // AsText of the text cells of slots 1..n joined with nothing between them.
    std::string JoinTexts(int n) const;
    // Sum of the text lengths of slots 1..k-1, in characters (bytes); CR and LF count one each.
    long SyllableStart(int k) const;
    // Length in characters of AsText(TextAt(s)); -1 for a slot that does not exist.
    long textLength(int s) const;

private:
    struct Slot {
        SlotValue text;
        SlotValue time;
    };
    std::unique_ptr<Slot[]> m_slots;
};

}  // namespace syllabeat::lyrics
