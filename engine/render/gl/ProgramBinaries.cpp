#include "engine/render/gl/ProgramBinaries.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/FileIO.h"

namespace engine::gl {
namespace {

thread_local ProgramBinaries* g_current = nullptr;

// A file: the magic, the key's length and the key, the binary's format, its length and the binary;
// numbers are 32-bit little-endian.
constexpr std::string_view Magic = "CHOWLINE-PROGRAM-1\n";
constexpr std::size_t MaxFileBytes = 16u << 20;  // a program's binary is a few kilobytes to a megabyte

void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Reads the fields of a file in order; any read past the end makes it bad for good.
class Reader {
public:
    explicit Reader(std::string_view bytes) : _bytes(bytes) {}
    bool ok() const { return _ok; }
    bool AtEnd() const { return _at == _bytes.size(); }
    std::string_view Take(std::size_t n) {
        if (!_ok || _bytes.size() - _at < n) {
            _ok = false;
            return {};
        }
        std::string_view out = _bytes.substr(_at, n);
        _at += n;
        return out;
    }
    std::uint32_t U32() {
        std::string_view b = Take(4);
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < b.size(); ++i)
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[i])) << (8 * i);
        return v;
    }

private:
    std::string_view _bytes;
    std::size_t _at = 0;
    bool _ok = true;
};

std::string GlString(GLenum which) {
    const auto* s = reinterpret_cast<const char*>(glGetString(which));
    return s ? s : "";
}

// The program's name as a file name: lower-case letters, digits and dashes.
std::string FileStem(const std::string& name) {
    std::string out;
    for (char c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (keep)
            out.push_back(c);
        else if (!out.empty() && out.back() != '-')
            out.push_back('-');
    }
    while (!out.empty() && out.back() == '-') out.pop_back();
    return out.empty() ? "program" : out;
}

// The driver's side; WebGL 2 has no program binaries (and a store there is never available).
#ifndef __EMSCRIPTEN__
bool BinariesOffered() {
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

// Loads `binary` into `program`: true when the driver took it and the program is linked.
bool GiveBinary(GLuint program, GLenum format, std::string_view binary) {
    // Only a format this context offers: another one would be a GL error, not a refusal.
    GLint count = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &count);
    std::vector<GLint> offered(static_cast<std::size_t>(std::max(count, 0)));
    if (!offered.empty()) glGetIntegerv(GL_PROGRAM_BINARY_FORMATS, offered.data());
    if (std::find(offered.begin(), offered.end(), static_cast<GLint>(format)) == offered.end()) return false;
    glProgramBinary(program, format, binary.data(), static_cast<GLsizei>(binary.size()));
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked == GL_TRUE;
}

void KeepBinary(GLuint program) {
    glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
}

// The linked program's binary and its format; empty when the driver gives none.
std::string TakeBinary(GLuint program, GLenum& format) {
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return {};
    std::string binary(static_cast<std::size_t>(length), '\0');
    GLsizei got = 0;
    glGetProgramBinary(program, length, &got, &format, binary.data());
    binary.resize(static_cast<std::size_t>(std::max(got, 0)));
    return binary;
}
#else
bool BinariesOffered() {
    return false;
}
bool GiveBinary(GLuint, GLenum, std::string_view) {
    return false;
}
void KeepBinary(GLuint) {}
std::string TakeBinary(GLuint, GLenum&) {
    return {};
}
#endif

}  // namespace

ProgramBinaries::ProgramBinaries(std::filesystem::path folder) : _folder(std::move(folder)) {
    _available = !_folder.empty() && BinariesOffered();
    _driver = GlString(GL_VENDOR) + "\n" + GlString(GL_RENDERER) + "\n" + GlString(GL_VERSION) + "\n" +
              GlString(GL_SHADING_LANGUAGE_VERSION) + "\n";
    _previous = std::exchange(g_current, this);
}

ProgramBinaries::~ProgramBinaries() {
    g_current = _previous;
}

ProgramBinaries* ProgramBinaries::Current() {
    return g_current;
}

std::filesystem::path ProgramBinaries::FileFor(const std::string& name) const {
    return _folder / (FileStem(name) + ".bin");
}

std::string ProgramBinaries::Key(const std::string& name, const std::string& vertex,
                                 const std::string& fragment) const {
    std::string key = _driver + name + "\n";
    PutU32(key, static_cast<std::uint32_t>(vertex.size()));
    key += vertex;
    PutU32(key, static_cast<std::uint32_t>(fragment.size()));
    key += fragment;
    return key;
}

bool ProgramBinaries::Load(const std::string& name, const std::string& key, GLuint program) const {
    if (!_available) return false;
    auto bytes = ReadFile(FileFor(name), MaxFileBytes, Links::Refuse);
    if (!bytes) return false;
    Reader in(*bytes);
    if (in.Take(Magic.size()) != Magic) return false;
    std::uint32_t keySize = in.U32();
    if (in.Take(keySize) != key) return false;
    auto format = static_cast<GLenum>(in.U32());
    std::uint32_t size = in.U32();
    std::string_view binary = in.Take(size);
    if (!in.ok() || !in.AtEnd() || size == 0 || !GiveBinary(program, format, binary)) return false;
    ++_loaded;
    return true;
}

void ProgramBinaries::PrepareForSave(GLuint program) const {
    if (_available) KeepBinary(program);
}

void ProgramBinaries::Save(const std::string& name, const std::string& key, GLuint program) const {
    if (!_available) return;
    GLenum format = 0;
    std::string binary = TakeBinary(program, format);
    if (binary.empty()) return;
    std::string file(Magic);
    PutU32(file, static_cast<std::uint32_t>(key.size()));
    file += key;
    PutU32(file, static_cast<std::uint32_t>(format));
    PutU32(file, static_cast<std::uint32_t>(binary.size()));
    file += binary;
    std::string error;
    if (!EnsureDirectory(_folder, &error) || !WriteFileAtomic(FileFor(name), file, &error)) {
        ReportSaveFailure(SaveKind::ShaderCache, _folder,
                          "Shader program " + name + " not kept for the next start: " + error);
        return;
    }
    ++_saved;
}

}  // namespace engine::gl
