// A record of the pixels a surface's drawing changes, for a backend that sends the screen exactly
// those. Sending a few thousand scattered pixels costs far less than finding them again by
// comparing the rows they lie in, which for a line across a large window means reading
// megabytes.
#pragma once

#include "forms/Types.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace forms::raster {

class Surface;

struct PixelChange {
    std::uint32_t index; // y * width + x
    TColor color;
};

// Where a drawing loop that notes its pixels itself writes its notes: the pixel's index and its
// colour before, the n-th note at [n] of each, from `used` on up to `capacity`.
struct NoteRoom {
    std::uint32_t* indices = nullptr;
    TColor* colors = nullptr;
    std::size_t used = 0;
    std::size_t capacity = 0;
};

class ChangedPixels {
  public:
    // The colour noted for a pixel whose colour before is not known: no pixel has it.
    static constexpr TColor kUnknownColor = 0xFF000000;

    // Room for that many changes between takes. Allocates; nothing else does.
    void Reserve(std::size_t capacity);

    // A pixel is about to change for the first time since the last take, from `before`. Past
    // the log's room, the log gives up until the next take.
    void Note(std::size_t index, TColor before) {
        if (count_ < capacity_) {
            indices_[count_] = std::uint32_t(index);
            befores_[count_] = before;
            ++count_;
        } else {
            overflowed_ = true;
        }
    }
    std::size_t Capacity() const { return capacity_; }
    // Whether n more notes fit; a caller about to change a large area asks first.
    bool HasRoomFor(std::size_t n) const { return !overflowed_ && capacity_ - count_ >= n; }
    // For a drawing loop that notes its pixels itself: the room for more notes; none when the
    // log has given up. The loop says how many of the room's notes it has used in the end.
    NoteRoom Room() {
        if (overflowed_)
            return {};
        return {indices_.data(), befores_.data(), count_, capacity_};
    }
    void NotedUpTo(std::size_t used) { count_ = used; }
    // Changes too many or too broad to note one by one (a whole fill, a copy).
    void GiveUp() { overflowed_ = true; }
    // The pixel of surface at index counts as changed, from a colour not known, unless it has
    // been noted with its colour before.
    void NoteUnknown(Surface& surface, std::size_t index);

    // The pixels of surface that differ from what they were at the last take, each once, with
    // its colour now, in the order they first changed; nothing when the log gave up. Afterwards
    // the log is empty, no pixel is marked, and the log notes again. The span stays valid until
    // the next take.
    std::optional<std::span<const PixelChange>> Take(Surface& surface);
    // The same take, handing each change to visit(index, colour now) as it finds it, in the same
    // order, instead of listing it: for a backend that turns each change into its request at
    // once. Nothing is visited when the log gave up. Defined with Surface, in Raster.h.
    template <class Visit> void TakeEach(Surface& surface, Visit&& visit);
    // A take whose changes no one reads: the log empty and no pixel marked.
    void Drop(Surface& surface);
    bool GaveUp() const { return overflowed_; }
    // The notes since the last take: at least as many as the changes the take finds.
    std::size_t Noted() const { return count_; }

  private:
    void Clear() {
        count_ = 0;
        overflowed_ = false;
    }

    // The notes, apart, so that a drawing loop writes each with two plain stores.
    std::vector<std::uint32_t> indices_;
    std::vector<TColor> befores_;
    std::vector<PixelChange> changes_; // the colour after
    std::size_t capacity_ = 0;
    std::size_t count_ = 0;
    bool overflowed_ = false;
};

} // namespace forms::raster
