/*
 * Keeps the syllable cells in one heap array of fixed size that is indexed directly by slot
 * number. Access to a single slot is checked with isSlot and reports a bad index through its
 * return value, while the operations over a range clamp their upper end to the last slot. Joining
 * and measuring start at slot 1 and leave slot 0 out. JoinTexts and SyllableStart count lengths
 * the same way, so a start offset is a valid position in the joined text.
 */
#include "syllable_table.h"

#include <algorithm>
#include <utility>

namespace syllabeat::lyrics {

Sylls::Sylls() : m_slots(std::make_unique<Slot[]>(kSlotCount)) {}

Sylls::Sylls(const Sylls& other) : m_slots(std::make_unique<Slot[]>(kSlotCount)) {
    std::copy(other.m_slots.get(), other.m_slots.get() + kSlotCount, m_slots.get());
}

Sylls& Sylls::operator=(const Sylls& other) {
    if (this != &other) {
        std::copy(other.m_slots.get(), other.m_slots.get() + kSlotCount, m_slots.get());
    }
    return *this;
}

// A moved-from table is given fresh empty slots, so it stays a usable table of 10001 slots.
Sylls::Sylls(Sylls&& other) noexcept : m_slots(std::move(other.m_slots)) {
    other.m_slots.reset(new (std::nothrow) Slot[kSlotCount]);
}

// Swapping needs no allocation and leaves the other table with this one's former contents. Cell
// pointers obtained earlier follow the array to its new owner.
Sylls& Sylls::operator=(Sylls&& other) noexcept {
    if (this != &other) {
        std::swap(m_slots, other.m_slots);
    }
    return *this;
}

Sylls::~Sylls() = default;

bool Sylls::SetText(int s, SlotValue value) {
    if (!isSlot(s)) {
        return false;
    }
    m_slots[s].text = std::move(value);
    return true;
}

bool Sylls::SetTime(int s, SlotValue value) {
    if (!isSlot(s)) {
        return false;
    }
    m_slots[s].time = std::move(value);
    return true;
}

// The pointer refers to the live cell, so a later SetText, DeleteSlot or ClearSlots changes what
// it shows.
const SlotValue* Sylls::TextAt(int s) const { return isSlot(s) ? &m_slots[s].text : nullptr; }
const SlotValue* Sylls::TimeAt(int s) const { return isSlot(s) ? &m_slots[s].time : nullptr; }

bool Sylls::DeleteSlot(int s) {
    if (!isSlot(s)) {
        return false;
    }
    // Without this return, the move below would start at slot 10001, past its own end.
    if (s == kLastSlot) {
        return true;  // the walk from s to 9999 is empty
    }
    // Slots s+1..9999 move down one; slot 10000 is copied, not moved, because it keeps its
    // own contents as well.
    std::move(m_slots.get() + s + 1, m_slots.get() + kLastSlot, m_slots.get() + s);
    // For s = 9999 the move above covers nothing and this copy does all the work.
    m_slots[kLastSlot - 1] = m_slots[kLastSlot];
    return true;
}

void Sylls::ClearSlots(int n) {
    // ClearSlots(3) resets slots 0 to 4, one beyond the last record.
    const int last = std::min(n + 1, kLastSlot);
    for (int i = 0; i <= last; ++i) {
        m_slots[i].text = SlotValue::fromText(std::string());
        // A cleared cell is not an empty one: its time is the number 0, which the writer stores as
        // " 0 ", whereas an empty time stores nothing.
        m_slots[i].time = SlotValue::fromNumber(0.0);
    }
}

long Sylls::textLength(int s) const {
    if (!isSlot(s)) {
        return -1;
    }
    const SlotValue& text = m_slots[s].text;
    if (text.isText()) {
        return static_cast<long>(text.text().size());
    }
    if (text.isEmpty()) {
        return 0;
    }
    return static_cast<long>(AsText(text).size());
}

std::string Sylls::JoinTexts(int n) const {
    const int last = std::min(n, kLastSlot);
    std::size_t total = 0;
    for (int s = 1; s <= last; ++s) {
        // The cast is sound because s stays within 1..kLastSlot, where textLength never returns
        // -1.
        total += static_cast<std::size_t>(textLength(s));
    }
    std::string joined;
    joined.reserve(total);
    for (int s = 1; s <= last; ++s) {
        const SlotValue& text = m_slots[s].text;
        if (text.isText()) {
            joined += text.text();
        } else if (text.isNumber()) {
            joined += AsText(text);
        }
    }
    return joined;
}

long Sylls::SyllableStart(int k) const {
    // For k = 1 the loop does not run and the start is 0. With lengths 2 and 3 in slots 1 and 2,
    // syllable 3 starts at 5.
    const int last = std::min(k - 1, kLastSlot);
    long start = 0;
    for (int s = 1; s <= last; ++s) {
        start += textLength(s);
    }
    return start;
}

}  // namespace syllabeat::lyrics
