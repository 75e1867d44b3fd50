#include "engine/analytics/EventQueue.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <string_view>
#include <unordered_set>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* AckFileName = "acked";
constexpr const char* RenumberedName = "00000000.jsonl";
// "<segment> <line>\n": two numbers.
constexpr std::size_t MaxAckBytes = 64;
// 512 lines of up to 32 KiB each; a launch never writes more into one segment.
constexpr std::size_t MaxSegmentBytes = 16u << 20;
// Segment numbers grow by one per launch and per 512 events, so no game comes near this; a larger
// number on disk comes from damage, and the queue starts its numbering again (see Renumber).
constexpr std::uint64_t MaxSegmentNumber = std::uint64_t{1} << 62;

// The number of a segment file name ("00000012.jsonl"), or nullopt for any other file.
std::optional<std::uint64_t> SegmentNumber(const std::string& name) {
    constexpr std::string_view ext = ".jsonl";
    if (name.size() <= ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
        return std::nullopt;
    std::uint64_t n = 0;
    const char* end = name.data() + name.size() - ext.size();
    auto [ptr, ec] = std::from_chars(name.data(), end, n);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return n;
}

// `acked` as CarryOut writes it: "<segment> <line>" and a newline. A sign (which a stream read
// would wrap round to a huge number), any other character, or the last segment number (no later
// segment could be opened after it) mean a damaged file.
std::optional<EventQueue::Position> ParseAck(const std::string& text) {
    EventQueue::Position p;
    const char* end = text.data() + text.size();
    auto [afterSegment, segmentError] = std::from_chars(text.data(), end, p.segment);
    if (segmentError != std::errc() || afterSegment == end || *afterSegment != ' ') return std::nullopt;
    auto [afterLine, lineError] = std::from_chars(afterSegment + 1, end, p.line);
    if (lineError != std::errc()) return std::nullopt;
    const std::string_view rest(afterLine, static_cast<std::size_t>(end - afterLine));
    if (!(rest.empty() || rest == "\n")) return std::nullopt;
    if (p.segment == std::numeric_limits<std::uint64_t>::max()) return std::nullopt;
    return p;
}

}  // namespace

EventQueue::EventQueue(std::filesystem::path folder, std::size_t capacity, std::size_t segmentLines)
    : _folder(std::move(folder)), _capacity(capacity), _segmentLines(segmentLines) {}

std::filesystem::path EventQueue::SegmentPath(std::uint64_t segment) const {
    char name[32];
    std::snprintf(name, sizeof name, "%08llu.jsonl", static_cast<unsigned long long>(segment));
    return _folder / name;
}

bool EventQueue::Load() {
    std::string error;
    if (!EnsureDirectory(_folder, &error)) {
        ReportSaveFailure(SaveKind::AnalyticsQueue, _folder.parent_path(),
                          "Analytics queue: " + error + "; events are kept in memory only");
        return false;
    }
    auto ackPath = _folder / AckFileName;
    FileRead ack = ReadWholeFile(ackPath, MaxAckBytes, Links::Refuse);
    if (ack.bytes) {
        if (auto p = ParseAck(*ack.bytes))
            _persisted = *p;
        else
            Log::Error("Analytics queue {}: damaged; sending every stored event again", ackPath.string());
    } else if (!ack.missing) {
        Log::Error("Analytics queue: {}; sending every stored event again", ack.error);
    }

    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(_folder, ec)) {
        std::string name = item.path().filename().string();
        if (auto n = SegmentNumber(name))
            _onDisk.insert(*n);
        else if (name.find(".tmp") != std::string::npos)
            std::filesystem::remove(item.path(), ec);  // left by a crash while `acked` was replaced
    }

    std::size_t damaged = 0;
    bool unreadable = false;
    std::unordered_set<std::string> ids;
    for (std::uint64_t segment : _onDisk) {
        if (segment < _persisted.segment) continue;
        auto path = SegmentPath(segment);
        FileRead read = ReadWholeFile(path, MaxSegmentBytes, Links::Refuse);
        if (!read.bytes) {
            Log::Error("Analytics queue: {}; its events are skipped", read.error);
            unreadable = true;
            continue;
        }
        const std::string& text = *read.bytes;
        std::uint64_t line = 0;
        std::size_t start = 0;
        for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1, ++line) {
            if (segment == _persisted.segment && line < _persisted.line) continue;
            auto record = ParseEventRecord(text.substr(start, nl - start));
            if (!record)
                ++damaged;
            else if (ids.insert(record->insertId).second)  // a copy left by a cut-off renumbering
                _entries.push_back({_nextSeq++, {segment, line}, std::move(*record)});
        }
        if (start < text.size()) ++damaged;  // a last record torn by a crash
    }
    if (damaged > 0)
        Log::Error("Analytics queue {}: skipped {} damaged record(s)", _folder.string(), damaged);
    if (_entries.size() > _capacity) {
        std::size_t over = _entries.size() - _capacity;
        _entries.erase(_entries.begin(), _entries.begin() + static_cast<std::ptrdiff_t>(over));
        Log::Error("Analytics queue holds more than {} events: dropped the oldest {}", _capacity, over);
    }

    std::uint64_t last = std::max(_onDisk.empty() ? 0 : *_onDisk.rbegin(), _persisted.segment);
    if (last >= MaxSegmentNumber) {
        if (unreadable || !Renumber(&error)) {
            Log::Error(
                "Analytics queue {}: the segment number {} leaves no room after it{}; new events are "
                "kept in memory only",
                _folder.string(), last, error.empty() ? "" : " (" + error + ")");
            return false;
        }
        Log::Error(
            "Analytics queue {}: the segment number {} left no room after it; the {} queued events "
            "were moved to {} and the numbers start again",
            _folder.string(), last, _entries.size(), RenumberedName);
        last = 0;
    }
    _current = last + 1;
    _currentLines = 0;
    if (!_file.Open(SegmentPath(_current), /*createNew=*/true, &error)) {
        ReportSaveFailure(SaveKind::AnalyticsQueue, _folder.parent_path(),
                          "Analytics queue: " + error + "; new events are kept in memory only");
        return false;
    }
    _onDisk.insert(_current);
    return true;
}

bool EventQueue::Renumber(std::string* error) {
    // 1. Every queued event, in order, into segment 0 (no launch ever appends there). 2. `acked`
    // points at its start. 3. The old segments go. A cut before 2 leaves segment 0 behind `acked`
    // and the old files in force; a cut after it loads copies, which Load drops by insert_id.
    std::string text;
    for (const Entry& e : _entries) text += e.record.json + '\n';
    if (!WriteFileAtomic(_folder / RenumberedName, text, error) ||
        !WriteFileAtomic(_folder / AckFileName, "0 0\n", error))
        return false;
    std::error_code ec;
    for (std::uint64_t segment : _onDisk)
        if (segment != 0) std::filesystem::remove(SegmentPath(segment), ec);
    _onDisk = {0};
    _persisted = {0, 0};
    std::uint64_t line = 0;
    for (Entry& e : _entries) e.pos = {0, line++};
    return true;
}

void EventQueue::Append(EventRecord record) {
    Position pos{_current, _currentLines};
    bool stored = false;
    if (_file.IsOpen()) {
        bool wasBroken = _file.Broken();
        stored = _file.Append(record.json);
        if (stored)
            ++_currentLines;
        else if (!wasBroken)
            ReportSaveFailure(SaveKind::AnalyticsQueue, _folder.parent_path(),
                              "Analytics queue: cannot write to " + SegmentPath(_current).string() +
                                  "; keeping events in memory");
    }
    _entries.push_back({_nextSeq++, pos, std::move(record), stored});
    while (_entries.size() > _capacity) {
        _entries.pop_front();
        ++_dropped;
    }
    _upkeepBlocked = false;
}

std::size_t EventQueue::StoredCount() const {
    return static_cast<std::size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return e.stored; }));
}

std::vector<EventQueue::Entry> EventQueue::Slice(std::size_t from, std::size_t n) const {
    from = std::min(from, _entries.size());
    n = std::min(n, _entries.size() - from);
    const auto first = _entries.begin() + static_cast<std::ptrdiff_t>(from);
    return {first, first + static_cast<std::ptrdiff_t>(n)};
}

void EventQueue::RemoveThrough(std::uint64_t seq) {
    while (!_entries.empty() && _entries.front().seq <= seq) _entries.pop_front();
    _upkeepBlocked = false;
}

EventQueue::Position EventQueue::Head() const {
    return _entries.empty() ? Position{_current, _currentLines} : _entries.front().pos;
}

std::optional<EventQueue::Upkeep> EventQueue::PlanUpkeep() const {
    if (_upkeepBlocked || _current == 0) return std::nullopt;
    Upkeep u;
    Position head = Head();
    if (head != _persisted) u.ack = head;
    for (std::uint64_t segment : _onDisk)
        if (segment < head.segment && segment != _current) u.deadSegments.push_back(segment);
    if ((_file.Broken() || !_file.IsOpen() || _currentLines >= _segmentLines) &&
        _current < std::numeric_limits<std::uint64_t>::max())
        u.newSegment = _current + 1;
    if (!u.ack && u.deadSegments.empty() && !u.newSegment) return std::nullopt;
    return u;
}

void EventQueue::CarryOut(Upkeep& u) const {
    std::string error;
    if (u.ack) {
        std::string text = std::to_string(u.ack->segment) + " " + std::to_string(u.ack->line) + "\n";
        if (!WriteFileAtomic(_folder / AckFileName, text, &error)) {
            ReportSaveFailure(SaveKind::AnalyticsQueue, _folder.parent_path(), "Analytics queue: " + error);
            u.failed = true;
            return;  // keep everything as it is until the deliveries are on record
        }
    }
    std::error_code ec;
    for (std::uint64_t segment : u.deadSegments) std::filesystem::remove(SegmentPath(segment), ec);
    if (u.newSegment && !u.newFile.Open(SegmentPath(*u.newSegment), /*createNew=*/true, &error)) {
        ReportSaveFailure(SaveKind::AnalyticsQueue, _folder.parent_path(), "Analytics queue: " + error);
        u.failed = true;
    }
}

void EventQueue::Commit(Upkeep& u) {
    // After a failure, try again once the queue has changed rather than in a tight loop.
    if (u.failed) _upkeepBlocked = true;
    if (u.failed && u.ack) return;  // the ack was not stored, so nothing else was done
    if (u.ack) _persisted = *u.ack;
    for (std::uint64_t segment : u.deadSegments) _onDisk.erase(segment);
    if (u.newSegment && u.newFile.IsOpen()) {
        _file = std::move(u.newFile);
        _current = *u.newSegment;
        _currentLines = 0;
        _onDisk.insert(_current);
    }
}

}  // namespace engine
