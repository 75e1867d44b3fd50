/*
 * Turns a recorded run into JSON lines and back. HeaderJson, FrameJson and EndJson each build one
 * line's value, and the code that writes the file adds the line break. ParseReplay goes the other
 * way: it cuts the text into lines, gives each a LineReader, and sends the first non-blank one to
 * ReadHeader and the later ones to ReadFrame, except the end line, which it reads itself. The
 * first bad field throws ReplayError, so a caller gets a complete log or none. Fields left out
 * when writing must have the reader's defaults, so the two sides have to change together.
 */
#include "play/tools/ReplayFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/FileIO.h"
#include "engine/core/Text.h"
#include "engine/platform/Devices.h"
#include "engine/serial/JsonDocument.h"
#include "play/tools/KeyNames.h"

namespace chowline::tools {

using nlohmann::json;

namespace {

// Saved files are raw bytes and a JSON string must be valid UTF-8, so each byte becomes two
// digits: 0xAB gives "ab".
std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // Unsigned matters: where char is signed, a byte from 0x80 up would be negative and index
    // before the digits.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::optional<std::string> Unhex(const std::string& text) {
    // An odd length cannot be whole bytes, and the loop would read past the last digit. Empty text
    // passes and gives an empty string, not nullopt.
    if (text.size() % 2) return std::nullopt;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        // Capital digits are refused too, since Hex writes only small ones.
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int hi = nibble(text[i]), lo = nibble(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // The first digit is the high half: "4f" gives 4 * 16 + 15 = 79.
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

json ScreenJson(const ReplayScreen& s) {
    const auto& a = s.safeArea;
    return json{{"size", {s.size.x, s.size.y}}, {"dpi", s.dpi}, {"safe_area", {a.x, a.y, a.width, a.height}}};
}

// Reads one line's fields; every failure names the file, the line and the field.
class LineReader {
public:
    // Keeps a reference to the name, so the string must outlive the reader.
    LineReader(const std::string& name, int line) : _name(name), _line(line) {}

    // Never returns, which lets the readers below use a value straight after its check, and lets
    // Flag end without a return.
    [[noreturn]] void Fail(const std::string& what) const {
        throw ReplayError(engine::PrintableText(fmt::format("{}, line {}: {}", _name, _line, what)));
    }
    const json& Field(const json& object, const char* key) const {
        auto it = object.find(key);
        if (it == object.end()) Fail(fmt::format("\"{}\" is missing", key));
        return *it;
    }
    float Float(const json& v, const std::string& what) const {
        if (!v.is_number()) Fail(fmt::format("{} is not a number", what));
        double d = v.get<double>();
        // Checked while still a double, because casting a value beyond float's range is undefined.
        // 1e39 is finite as a double but is refused here.
        if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max())
            Fail(fmt::format("{} is out of range", what));
        return static_cast<float>(d);
    }
    int Int(const json& v, const std::string& what) const {
        if (!v.is_number_integer()) Fail(fmt::format("{} is not a whole number", what));
        // Read as 64 bits first, so 3000000000 is reported as out of range instead of being cut
        // down to an int. A number written as 5.0 has already failed as not whole.
        auto i = v.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            Fail(fmt::format("{} is out of range", what));
        return static_cast<int>(i);
    }
    // FrameJson writes 0 or 1; true and false are accepted as well.
    bool Flag(const json& v, const std::string& what) const {
        if (v.is_boolean()) return v.get<bool>();
        if (v.is_number_integer() && (v.get<std::int64_t>() == 0 || v.get<std::int64_t>() == 1))
            return v.get<std::int64_t>() == 1;
        Fail(fmt::format("{} is not 0 or 1", what));
    }
    std::string String(const json& v, const std::string& what) const {
        if (!v.is_string()) Fail(fmt::format("{} is not a string", what));
        return v.get<std::string>();
    }
    // A size of 0 means a list of any length, including an empty one. The result refers to the
    // caller's value and lives only as long as that does.
    const json& Array(const json& v, std::size_t size, const std::string& what) const {
        if (!v.is_array() || (size && v.size() != size))
            Fail(size ? fmt::format("{} is not a list of {} values", what, size) : what + " is not a list");
        return v;
    }
    ReplayScreen Screen(const json& v) const {
        if (!v.is_object()) Fail("\"screen\" is not an object");
        ReplayScreen s;
        const json& size = Array(Field(v, "size"), 2, "\"screen.size\"");
        s.size = {Int(size[0], "\"screen.size\""), Int(size[1], "\"screen.size\"")};
        if (s.size.x <= 0 || s.size.y <= 0) Fail("\"screen.size\" is not a positive size");
        s.dpi = Float(Field(v, "dpi"), "\"screen.dpi\"");
        // Every device has a density; 0 would make the tablet rule's sizes infinite.
        if (!(s.dpi > 0.f)) Fail("\"screen.dpi\" is not a positive density");
        const json& a = Array(Field(v, "safe_area"), 4, "\"screen.safe_area\"");
        s.safeArea = {Float(a[0], "\"screen.safe_area\""), Float(a[1], "\"screen.safe_area\""),
                      Float(a[2], "\"screen.safe_area\""), Float(a[3], "\"screen.safe_area\"")};
        return s;
    }

private:
    const std::string& _name;
    int _line;
};

ReplayHeader ReadHeader(const json& j, const LineReader& r) {
    if (!j.is_object() || !j.contains("chowline_replay")) r.Fail("this is not a chowline replay (no header)");
    int format = r.Int(j["chowline_replay"], "\"chowline_replay\"");
    // Compared before the other fields are read, so a file in another format is reported as such
    // and not as having a missing field.
    if (format != ReplayHeader::Format)
        r.Fail(fmt::format("replay format {} is not known to this build (it reads format {})", format,
                           ReplayHeader::Format));
    ReplayHeader h;
    h.version = r.String(r.Field(j, "version"), "\"version\"");
    h.content = r.String(r.Field(j, "content"), "\"content\"");
    const json& seed = r.Field(j, "seed");
    // Int would refuse large seeds, which may use all 64 bits. The parser stores whole numbers of
    // 0 or more as unsigned, so 18446744073709551615 passes the first test, while -1 fails both.
    if (!seed.is_number_unsigned() && !(seed.is_number_integer() && seed.get<std::int64_t>() >= 0))
        r.Fail("\"seed\" is not a whole number of 0 or more");
    h.seed = seed.get<std::uint64_t>();
    h.device = r.String(r.Field(j, "device"), "\"device\"");
    // The run is replayed on that device's screen: one this build does not know cannot be.
    if (!engine::FindDevice(h.device))
        r.Fail(fmt::format("\"device\" names \"{}\", which is not a device this build knows ({})",
                           engine::serial::CutText(h.device), engine::KnownDeviceNames()));
    h.screen = r.Screen(r.Field(j, "screen"));
    const json& files = r.Field(j, "files");
    if (!files.is_object()) r.Fail("\"files\" is not an object");
    const auto& known = SavedFileNames();
    for (const auto& [name, bytes] : files.items()) {
        // Only the known saved files: a name from the file never picks a path.
        if (std::find(known.begin(), known.end(), name) == known.end())
            r.Fail(fmt::format("\"files\" names \"{}\", which is not a saved file of the game",
                               engine::serial::CutText(name)));
        // An empty string stands for a saved file with no bytes and still gets an entry, unlike a
        // file that was not recorded.
        auto raw = Unhex(r.String(bytes, "\"files." + name + "\""));
        if (!raw) r.Fail(fmt::format("\"files.{}\" is not hexadecimal bytes", name));
        h.files[name] = *raw;
    }
    return h;
}

// Only "dt" and "p" are required. FrameJson leaves out the other fields when they hold nothing,
// and their absence keeps ReplayFrame's defaults.
ReplayFrame ReadFrame(const json& j, const LineReader& r) {
    ReplayFrame f;
    f.dt = r.Float(r.Field(j, "dt"), "\"dt\"");
    // A duration of 0 is allowed.
    if (f.dt < 0.f) r.Fail("\"dt\" is negative");
    const json& p = r.Array(r.Field(j, "p"), 5, "\"p\"");
    f.pointer.down = r.Flag(p[0], "\"p\" (down)");
    f.pointer.held = r.Flag(p[1], "\"p\" (held)");
    f.pointer.up = r.Flag(p[2], "\"p\" (up)");
    f.pointer.position = {r.Float(p[3], "\"p\" (x)"), r.Float(p[4], "\"p\" (y)")};
    if (auto it = j.find("k"); it != j.end()) {
        for (const json& k : r.Array(*it, 0, "\"k\"")) {
            auto key = KeyFromName(r.String(k, "a key of \"k\""));
            if (!key) r.Fail(fmt::format("unknown key {} in \"k\"", engine::serial::ShortJson(k)));
            f.keys.push_back(*key);
        }
    }
    if (auto it = j.find("bg"); it != j.end()) f.background = r.Flag(*it, "\"bg\"");
    if (auto it = j.find("w"); it != j.end()) {
        for (const json& w : r.Array(*it, 0, "\"w\"")) {
            // Not read through Int, because nanoseconds since 1970 need 64 bits.
            if (!w.is_number_integer()) r.Fail("a wall-clock instant in \"w\" is not a whole number");
            f.wall.push_back(w.get<std::int64_t>());
        }
    }
    if (auto it = j.find("screen"); it != j.end()) f.screen = r.Screen(*it);
    return f;
}

}  // namespace

// The recorder and ReadHeader share this list: a file has to be named here to be recorded, and a
// header naming another one is refused.
const std::vector<std::string>& SavedFileNames() {
    static const std::vector<std::string> names{"prefs.json", "GameSettings"};
    return names;
}

std::int64_t WallNanoseconds(engine::WallClock::TimePoint t) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

// A clock with a tick coarser than a nanosecond drops the remainder: in microseconds, 16666668 ns
// becomes 16666.
engine::WallClock::TimePoint WallFromNanoseconds(std::int64_t ns) {
    return engine::WallClock::TimePoint(
        std::chrono::duration_cast<engine::WallClock::TimePoint::duration>(std::chrono::nanoseconds(ns)));
}

json HeaderJson(const ReplayHeader& h) {
    // Starts as an object because a default json value is null, which ReadHeader would refuse when
    // there are no saved files.
    json files = json::object();
    for (const auto& [name, bytes] : h.files) files[name] = Hex(bytes);
    return json{{"chowline_replay", ReplayHeader::Format},
                {"version", h.version},
                {"content", h.content},
                {"seed", h.seed},
                {"device", h.device},
                {"screen", ScreenJson(h.screen)},
                {"files", files}};
}

json FrameJson(const ReplayFrame& f) {
    const auto& p = f.pointer;
    // The order inside "p" is fixed, as ReadFrame picks the values by position. Floats widen to
    // double without loss and are printed with enough digits to read back as the same value.
    json j{{"dt", f.dt}, {"p", {int(p.down), int(p.held), int(p.up), p.position.x, p.position.y}}};
    if (!f.keys.empty()) {
        json keys = json::array();
        for (engine::Key k : f.keys) keys.push_back(std::string(KeyName(k)));
        j["k"] = keys;
    }
    if (f.background) j["bg"] = 1;
    if (!f.wall.empty()) j["w"] = f.wall;
    if (f.screen) j["screen"] = ScreenJson(*f.screen);
    return j;
}

// The "end" key is what tells this line from a frame, so no frame field may take that name.
json EndJson(const ReplayEnd& e) {
    return json{{"end", {{"frames", e.frames}, {"levels", e.levels}}}};
}

ReplayLog ParseReplay(std::string_view text, const std::string& name) {
    ReplayLog log;
    bool haveHeader = false;
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t eol = text.find('\n', pos);
        // A last line without a line break runs to the end of the text; pos then lands beyond the
        // size and the loop stops.
        if (eol == std::string_view::npos) eol = text.size();
        std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        // Blank lines are counted before they are skipped, so the number in a message matches the
        // file.
        ++lineNo;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        LineReader r(name, lineNo);
        json j = engine::serial::ParseJson(line, false);
        if (j.is_discarded()) r.Fail("not a JSON line (the file may be cut short or damaged)");
        if (!haveHeader) {
            log.header = ReadHeader(j, r);
            haveHeader = true;
            continue;
        }
        if (!j.is_object()) r.Fail("a frame line is not a JSON object");
        // Tested before looking for "end", so a second end line is refused as well. Blank lines
        // may still follow.
        if (log.end) r.Fail("a line after the end line");
        if (auto it = j.find("end"); it != j.end()) {
            if (!it->is_object()) r.Fail("\"end\" is not an object");
            ReplayEnd end;
            const json& frames = r.Field(*it, "frames");
            if (!frames.is_number_integer() || frames.get<std::int64_t>() < 0)
                r.Fail("\"end.frames\" is not a whole number of 0 or more");
            end.frames = frames.get<long>();
            for (const json& l : r.Array(r.Field(*it, "levels"), 0, "\"end.levels\""))
                end.levels.push_back(r.String(l, "a line of \"end.levels\""));
            // Shows up frame lines lost from the middle: with one of 4983 gone, 4982 come before
            // the end line and the parse fails. A recording without an end line skips this check
            // and leaves log.end empty.
            if (end.frames != static_cast<long>(log.frames.size()))
                r.Fail(fmt::format("the end line counts {} frames, but {} frame lines come before it",
                                   end.frames, log.frames.size()));
            log.end = std::move(end);
            continue;
        }
        log.frames.push_back(ReadFrame(j, r));
    }
    // Text with nothing but blank lines ends up here too.
    if (!haveHeader) throw ReplayError(engine::PrintableText(fmt::format("{}: the file is empty", name)));
    return log;
}

ReplayLog LoadReplay(const std::filesystem::path& file) {
    engine::FileRead read = engine::ReadWholeFile(file, MaxReplayBytes);
    if (!read.bytes) throw ReplayError(engine::PrintableText(fmt::format("{} {}", file.string(), read.why)));
    return ParseReplay(*read.bytes, file.string());
}

}  // namespace chowline::tools
