#pragma once
// The on-disk queue of events waiting for the server, in the folder `analytics_queue/` of the data
// folder. Events are appended as JSON lines to numbered segment files (`00000001.jsonl`, ...); the
// file `acked` holds "<segment> <line>", the first stored position not yet delivered or dropped.
// Nothing is ever rewritten in place: a launch appends to a fresh segment, full segments are
// replaced by new ones, and segments wholly behind `acked` are deleted. So a kill at any moment
// loses at most a torn last line of a segment, which the next launch skips; every whole record
// before it is loaded again and sent (again, if its delivery was not yet recorded in `acked`).
// Copies of one event (the same insert_id) load once. A segment number too large to count on from
// (only damage makes one) moves the queued events into segment 0 and starts the numbering again.
//
// Not locked: the owner serialises every call but CarryOut under its own lock. CarryOut does the
// slow file work (fsync, create, delete) on files the appender no longer touches, so a caller that
// appends on the main thread never waits for it.
#include <compare>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/analytics/AppendFile.h"
#include "engine/analytics/EventRecord.h"

namespace engine {

class EventQueue {
public:
    struct Position {
        std::uint64_t segment = 0, line = 0;
        friend auto operator<=>(const Position&, const Position&) = default;
    };
    struct Entry {
        std::uint64_t seq = 0;  // increases by one per event kept, in queue order
        Position pos;
        EventRecord record;
        bool stored = true;  // written whole to a segment file (false: kept in memory only)
    };

    EventQueue(std::filesystem::path folder, std::size_t capacity, std::size_t segmentLines = 512);

    // Loads every whole undelivered record, newest `capacity` only, and opens a fresh segment for
    // appends. Damaged records are skipped with an error line. False when the folder or the new
    // segment cannot be made (events are still kept in memory then).
    bool Load();

    // Writes the record to the current segment (one write) and keeps it. Past the capacity the
    // oldest events are dropped and counted (see TakeDropped).
    void Append(EventRecord record);
    bool Empty() const { return _entries.empty(); }
    std::size_t Size() const { return _entries.size(); }
    // The events a later launch loads again: those written to a segment file. The rest (the folder
    // or the file could not be written) live in memory only and go when the queue does.
    std::size_t StoredCount() const;
    // Copies of the first `n` events.
    std::vector<Entry> Front(std::size_t n) const { return Slice(0, n); }
    // Copies of up to `n` events from queue position `from` (0: the oldest).
    std::vector<Entry> Slice(std::size_t from, std::size_t n) const;
    // Forgets every event up to and including `seq` (delivered or given up).
    void RemoveThrough(std::uint64_t seq);
    // Events dropped for the capacity since the last call.
    std::size_t TakeDropped() { return std::exchange(_dropped, 0); }
    bool HasDropped() const { return _dropped > 0; }

    // File upkeep: planned under the owner's lock, carried out without it, committed under it.
    struct Upkeep {
        std::optional<Position> ack;              // to store in `acked`
        std::vector<std::uint64_t> deadSegments;  // wholly behind `ack`, to delete
        std::optional<std::uint64_t> newSegment;  // to create and append to from now on
        AppendFile newFile;
        bool failed = false;
    };
    std::optional<Upkeep> PlanUpkeep() const;
    void CarryOut(Upkeep& upkeep) const;
    void Commit(Upkeep& upkeep);

private:
    // Moves every loaded event into segment 0 and points `acked` at it, so numbering can start
    // again at 1. False (with `error`) when the files could not be written; nothing is lost then.
    bool Renumber(std::string* error);
    Position Head() const;
    std::filesystem::path SegmentPath(std::uint64_t segment) const;

    std::filesystem::path _folder;
    std::size_t _capacity;
    std::size_t _segmentLines;
    std::deque<Entry> _entries;
    std::uint64_t _nextSeq = 1;
    std::size_t _dropped = 0;

    AppendFile _file;            // the current segment
    std::uint64_t _current = 0;  // its number
    std::uint64_t _currentLines = 0;
    std::set<std::uint64_t> _onDisk;  // segment files that exist
    Position _persisted;              // what `acked` holds
    bool _upkeepBlocked = false;      // an upkeep step failed; wait for the queue to change
};

}  // namespace engine
