/*
 * Turns a ContentData into one byte string and back. The bytes are a text tag, a format number and
 * then the fields, in the order the Fields templates pass them; one such template per type serves
 * both PackWriter and PackReader, so the two directions cannot drift apart. UnpackContent checks
 * the tag and the format before it reads any content, and a failure of the reader leaves it as a
 * ContentError.
 */
#include "content/ContentPack.h"

#include <fmt/format.h>

#include "engine/serial/Pack.h"

namespace engine::serial {
template <>
inline constexpr chowline::content::FoodShape LastEnumValue<chowline::content::FoodShape> =
    chowline::content::FoodShape::Cone;
template <>
inline constexpr chowline::content::LookShape LastEnumValue<chowline::content::LookShape> =
    chowline::content::LookShape::Cone;
}  // namespace engine::serial

namespace chowline {

using engine::serial::Is;

// Stands in chowline, not in content, because argument-dependent lookup searches the namespace of
// the type being packed.
template <class Io, class T>
requires Is<T, CameraPreset>
void Fields(Io& io, T& c) {
    io(c.Position, c.Rotation, c.FieldOfView);
}

namespace content {

// `parts` holds LookParts again, so packing one part goes down through its whole tree.
template <class Io, class T>
requires Is<T, LookPart>
void Fields(Io& io, T& p) {
    io(p.name, p.shape, p.size, p.at, p.turn, p.ownColor, p.color, p.tint, p.scale, p.detail, p.parts);
}

template <class Io, class T>
requires Is<T, FoodSpec>
void Fields(Io& io, T& f) {
    io(f.name, f.poisoned, f.weight, f.affectTime, f.destroyTimer, f.shape, f.size, f.colliderRadius, f.color,
       f.look);
}

template <class Io, class T>
requires Is<T, Timings>
void Fields(Io& io, T& t) {
    io(t.startupDisplayDelay, t.multiplierDisplayTime, t.multiplierTargetCPS, t.multiplierSmoothSpeed,
       t.completeDisplayTime, t.loadingDelay, t.blinkDelay);
}

template <class Io, class T>
requires Is<T, SceneSpec>
void Fields(Io& io, T& s) {
    io(s.menu, s.stage, s.head, s.beltPosition, s.beltLength, s.beltWidth, s.spawnPoints, s.headPosition,
       s.mouthCenter, s.mouthSize, s.timings, s.contactUsUrl, s.privacyPolicyUrl, s.termsOfUseUrl,
       s.poisonCaption, s.loadingText, s.startupHint, s.tapFastText, s.poisonHint, s.linkFailedText,
       s.musicOn, s.soundOn, s.vibrOn);
}

template <class Io, class T>
requires Is<T, ContentData>
void Fields(Io& io, T& d) {
    io(d.levels, d.good, d.bad, d.scene, d.fingerprint, d.warnings);
}

namespace {
// The pack's first bytes; the number goes up whenever a packed type gains, loses or reorders a field.
constexpr std::string_view Tag = "CHOWLINE CONTENT PACK ";
constexpr std::int32_t Format = 1;
}  // namespace

std::string PackContent(const ContentData& data) {
    engine::serial::PackWriter out;
    // Written without a length in front, since UnpackContent compares the leading bytes with Tag
    // directly.
    out.Raw(Tag);
    out(Format, data);
    return out.Bytes();
}

ContentData UnpackContent(std::string_view bytes, const std::string& file) {
    if (!bytes.starts_with(Tag)) throw ContentError(fmt::format("{}: not a content pack of this game", file));
    engine::serial::PackReader in(bytes);
    try {
        in.Take(Tag.size());
        std::int32_t format = 0;
        // Read before the content, because the fields carry no names: a pack of format 2 must stop
        // here with both numbers in the message, not be read in the order of format 1.
        in(format);
        if (format != Format)
            throw ContentError(
                fmt::format("{}: a content pack of format {}; this build reads format {} (build "
                            "the page again)",
                            file, format, Format));
        ContentData data;
        in(data);
        in.End();
        return data;
    } catch (const engine::serial::PackError& e) {
        throw ContentError(fmt::format("{}: a damaged content pack: {}", file, e.what()));
    }
}

}  // namespace content
}  // namespace chowline
